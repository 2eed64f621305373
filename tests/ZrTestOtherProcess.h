// ZrTestOtherProcess: a test run again, alone, by another process of its own binary, for what must hold when the game
// starts afresh from a save: the parent names its data folder and what to expect in the other process's environment
// and waits for its end and its report; the other process copies that folder into its own before loading from it.
#pragma once

#include "platform/ZrPlatformProcess.h"
#include "platform/ZrTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

// Set in the other process only: the parent's data folder.
inline constexpr const char* ZR_TEST_PARENT_DATA = "ZR_TEST_PARENT_DATA";

// The parent's data folder when this process is the other one, else null.
inline const char* ZrTestParentData()
{
    const char* folder = ZrPlatformGetEnvironment(ZR_TEST_PARENT_DATA);
    return folder && *folder ? folder : nullptr;
}

// The other process's first step: the parent's data folder, saves and all, copied into this process's own.
inline testing::AssertionResult ZrTestCopyParentData(const std::filesystem::path& data)
{
    const char* parent = ZrTestParentData();
    if (!parent)
        return testing::AssertionFailure() << "no parent's data folder in " << ZR_TEST_PARENT_DATA;
    std::error_code error;
    std::filesystem::create_directories(data, error);
    if (!error)
        std::filesystem::copy(parent, data,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              error);
    if (error)
        return testing::AssertionFailure() << "copying " << parent << ": " << error.message();
    return testing::AssertionSuccess();
}

// Runs the current test alone in another process of this binary, its environment naming the data folder and
// changed by the entries ("NAME=value"), its output written to the report file, and waits for it to end. Success
// when it exits with 0 having passed the test; otherwise its exit code and the end of its report.
inline testing::AssertionResult ZrTestRunInOtherProcess(const std::filesystem::path& data,
                                                        const std::filesystem::path& report,
                                                        std::vector<std::string> environment)
{
    const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
    if (!self)
        return testing::AssertionFailure() << "no test is running";
    environment.push_back(std::string(ZR_TEST_PARENT_DATA) + "=" + data.string());
    // The other process runs the whole test, whatever share of a sharded run this one has, and never writes over the
    // parent's result file.
    for (const char* name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
        environment.emplace_back(name);
    i32 exitCode = -1;
    double cpu = 0.0;
    if (!ZrPlatformRunProcess(
            {"/proc/self/exe", std::string("--gtest_filter=") + self->test_suite_name() + "." + self->name()},
            nullptr, environment, report.c_str(), &exitCode, &cpu))
        return testing::AssertionFailure() << "the other process did not start";
    std::ifstream in(report, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string tail = text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
    if (exitCode != 0)
        return testing::AssertionFailure() << "the other process ended with " << exitCode << ":\n" << tail;
    if (text.find("[  PASSED  ] 1 test") == std::string::npos)
        return testing::AssertionFailure() << "the other process passed no test:\n" << tail;
    return testing::AssertionSuccess();
}
