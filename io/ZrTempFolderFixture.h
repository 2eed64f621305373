// ZrTempFolderFixture: test fixture giving each file-system test its own working directory, HOME and XDG data
// folder under a fresh temporary folder, with the drives started on it. Log counts see only this test's lines.
#pragma once

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrPlatformProcess.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

class ZrTempFolderFixture : public ::testing::Test
{
public:
    // A new folder under the temporary folder, empty path on failure. Test processes run side by side and may see
    // the same seed and fixture address (a sanitizer's allocator hands out the same addresses every run): a folder
    // counts as ours only if this process created it.
    static std::filesystem::path CreateUniqueFolder(const char* prefix)
    {
        static std::atomic<int> s_iCounter{0};
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                           (prefix + std::to_string(random()) + "_" + std::to_string(random()) + "_" +
                                            std::to_string(s_iCounter++));
            std::error_code error;
            if (std::filesystem::create_directory(folder, error))
                return folder;
        }
        return std::filesystem::path();
    }

protected:
    void SetUp() override
    {
        ZrLogger::Create();
        // Earlier tests of the process (and a system they started) share the logger's rings.
        m_uLogMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        m_kOriginal = std::filesystem::current_path();
        m_kRoot = CreateUniqueFolder("btv_fs_");
        ASSERT_FALSE(m_kRoot.empty());
        std::filesystem::create_directories(m_kRoot / "work");
        std::filesystem::create_directories(m_kRoot / "home");
        std::filesystem::current_path(m_kRoot / "work");
        const char* home = ZrPlatformGetEnvironment("HOME");
        const char* data = ZrPlatformGetEnvironment("XDG_DATA_HOME");
        m_strHome = home ? home : "";
        m_strData = data ? data : "";
        ZrPlatformSetEnvironment("HOME", (m_kRoot / "home").c_str());
        ZrPlatformSetEnvironment("XDG_DATA_HOME", (m_kRoot / "data").c_str());
        ZrFileSystem::ShutdownDrives();
        // Disk only, whatever registered itself at start-up; archive tests register their reader again. The start-up's
        // reader comes back after the test, for the later tests of this process.
        m_pArchives = ZrFileSystem::GetArchives();
        ZrFileSystem::SetArchives(nullptr);
        ASSERT_TRUE(ZrFileSystem::InitDrives());
    }

    void TearDown() override
    {
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::SetArchives(m_pArchives);
        ZrPath::SetBaseDirectory(ZrPath(u"disk:\\"));
        std::filesystem::current_path(m_kOriginal);
        std::filesystem::remove_all(m_kRoot);
        ZrPlatformSetEnvironment("HOME", m_strHome.c_str());
        ZrPlatformSetEnvironment("XDG_DATA_HOME", m_strData.c_str());
    }

    std::filesystem::path Work() const { return m_kRoot / "work"; }
    std::filesystem::path Data() const { return m_kRoot / "data"; }
    std::filesystem::path Saves() const { return Data() / "Saved Games" / "Zorvane" / "Application"; }

    static void WriteFile(const std::filesystem::path& path, const std::string& content)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << content;
    }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Occurrences of text in the logger's ring of that level, logged since this test set up.
    int CountLogged(u32 level, const std::string& text) const
    {
        return static_cast<int>(ZrTestCountLogAfter(level, m_uLogMark, text));
    }

    // Later counts leave out what was logged so far (the logger is shared: it is never destroyed under others).
    void ForgetLogged() { m_uLogMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton); }

    static std::u16string Text(const ZrPath& path) { return std::u16string(path.CStr(), path.Length()); }

    // The program form of a native path: backslashes.
    static std::u16string Program(const std::filesystem::path& path)
    {
        std::u16string text = path.u16string();
        for (char16_t& c : text)
            if (c == u'/')
                c = u'\\';
        return text;
    }

    std::filesystem::path m_kRoot;
    std::filesystem::path m_kOriginal;
    ZrFileSystem::Archives* m_pArchives = nullptr;
    std::string m_strHome;
    std::string m_strData;
    u32 m_uLogMark = 0;
};
