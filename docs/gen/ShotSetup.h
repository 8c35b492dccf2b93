#pragma once
// What the picture generators share: the window layer set up as the tests set it up, and the
// program started silent on the virtual clock.
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "app/MirvantaApp.h"
#include "platform/mm/Clock.h"
#include "platform/mm/MidiOutput.h"
#include "res/Resources.h"
#include "tests/support/UiScripts.h"

// Offscreen unless a platform is asked for; before the QApplication is made.
inline void UseOffscreenByDefault()
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// Resources and the layer's handlers behind the scripts; a box or dialog nobody scripted is
// reported, and clears *pbOk when given.
inline void InstallShotHandlers(bool* pbOk = nullptr)
{
    InstallResources();
    uitest::InstallUiScripts();
    uitest::SetUnscriptedHandler([pbOk](const CString& what) {
        std::fprintf(stderr, "unexpected %s\n", what.c_str());
        if (pbOk) *pbOk = false;
    });
}

// No sound, and time that moves only when the picture needs it.
inline void UseSilentVirtualTime()
{
    mm::SetOutputSpec("null");
    mm::UseVirtualClock(true);
}

// The program as started with no file, its window at the pictures' size; false when it cannot
// start.
inline bool StartProgramForShots(CMirvantaApp& app, char* argv0)
{
    UseSilentVirtualTime();
    static char* args[2];
    args[0] = argv0;
    app.m_argc = 1;
    app.m_argv = args;
    if (!app.InitInstance()) return false;
    app.m_pMainWnd->GetWidget()->resize(1180, 620);
    return true;
}
