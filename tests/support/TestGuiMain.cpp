/*
 * Test entry point that makes tests run offscreen, puts the scripted answers in front of the
 * window layer's boxes and dialogs, and fails a test on any unscripted one.
 */
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/support/UiScripts.h"

int main(int argc, char** argv)
{
    // Test discovery runs the binary without the test's environment.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    uitest::InstallUiScripts();
    uitest::SetUnscriptedHandler([](const CString& what) { ADD_FAILURE() << "unscripted " << what.c_str(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
