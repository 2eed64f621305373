// ZrFuzzFolder: a fuzz target's own scratch folder, made the current directory with the file system's drives started
// on it, so that readers which take paths see files made from the fuzz input. Removed when the process ends.
#pragma once

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrPlatformProcess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

class ZrFuzzFolder
{
public:
    // Created on first use; aborts when no folder can be made, since no input could then run.
    static ZrFuzzFolder& Get()
    {
        static ZrFuzzFolder* s_pFolder = new ZrFuzzFolder();
        return *s_pFolder;
    }

    // Empties the folder before the next input.
    void Clear()
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_kRoot, error))
            std::filesystem::remove_all(entry.path(), error);
    }

    bool Write(const std::string& name, const void* data, size_t size)
    {
        FILE* file = std::fopen((m_kRoot / name).c_str(), "wb");
        if (!file)
            return false;
        bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && written;
    }

    // The program form of a file in the folder (absolute, backslashes).
    ZrPath Path(const std::string& name) const
    {
        std::u16string text = (m_kRoot / name).u16string();
        for (char16_t& c : text)
            if (c == u'/')
                c = u'\\';
        return ZrPath(ZrString16(text.c_str()));
    }

    const std::filesystem::path& Root() const { return m_kRoot; }

private:
    ZrFuzzFolder()
    {
        ZrLogger::Create();
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_kRoot.empty(); ++attempt) {
            std::filesystem::path folder =
                std::filesystem::temp_directory_path() / ("btv_fuzz_" + std::to_string(random()) + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(folder, error))
                m_kRoot = folder;
        }
        if (m_kRoot.empty())
            std::abort();
        std::filesystem::create_directories(m_kRoot.parent_path() / (m_kRoot.filename().string() + "_home"));
        ZrPlatformSetEnvironment("HOME", (m_kRoot.parent_path() / (m_kRoot.filename().string() + "_home")).c_str());
        std::filesystem::current_path(m_kRoot);
        ZrFileSystem::SetArchives(nullptr);
        if (!ZrFileSystem::InitDrives())
            std::abort();
        s_kRemove = m_kRoot;
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(s_kRemove, error);
            std::filesystem::remove_all(s_kRemove.parent_path() / (s_kRemove.filename().string() + "_home"), error);
        });
    }

    std::filesystem::path m_kRoot;
    static inline std::filesystem::path s_kRemove;
};
