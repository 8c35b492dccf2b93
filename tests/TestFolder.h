#pragma once
// A folder of the running test's own, for files the test writes.
#include <gtest/gtest.h>

#include <filesystem>

// The folder named after the running test under the test temporary folder, made empty.
inline std::filesystem::path FreshTestFolder()
{
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
