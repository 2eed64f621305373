// ZrFuzzProgramCacheFile: the program-cache fuzz targets' one round: the input written as the cache's file in a
// scratch folder of the process, loaded by a cache the caller makes; whatever loads saves and loads again into the
// same maps.
#pragma once

#include "core/ZrLogger.h"
#include "engine/main/EnBlockPoolAllocator.h"
#include "engine/material/EnGPUProgramCache.h"
#include "tests/ZrFuzzCheck.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

// make(folder, autoWrite) answers a new locked cache that loads its file at once.
template <class TMake>
int ZrFuzzProgramCacheFile(const u8* data, size_t size, const char* pcScratch, const char* pcFileName, TMake&& make)
{
    ZrLogger::Create();
    static EnBlockPoolAllocator s_kAllocator;
    if (!EnMemGetInstalledAllocator())
        EnMemInstallAllocator(&s_kAllocator);
    static bool s_bStrings = false;
    if (!s_bStrings) {
        EnSharedStringTable::Create();
        s_bStrings = true;
    }
    if (size > 262144)
        return 0;
    static const std::string s_kFolder = [pcScratch] {
        std::filesystem::path kPath =
            std::filesystem::temp_directory_path() / (std::string(pcScratch) + std::to_string(getpid()));
        std::filesystem::create_directories(kPath);
        return kPath.string();
    }();
    const std::string kPath = s_kFolder + "/" + pcFileName;
    if (FILE* file = std::fopen(kPath.c_str(), "wb")) {
        if (size != 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    u32 uPrograms = 0, uFailures = 0;
    bool bLoaded = false;
    {
        EnPointer<EnGPUProgramCache> spCache = make(s_kFolder.c_str(), true);
        bLoaded = spCache->IsLoaded();
        uPrograms = spCache->GetProgramCount();
        uFailures = spCache->GetFailureCount();
        if (bLoaded)
            ZR_FUZZ_CHECK(spCache->Save());
    }
    if (bLoaded) {
        EnPointer<EnGPUProgramCache> spAgain = make(s_kFolder.c_str(), false);
        ZR_FUZZ_CHECK(spAgain->IsLoaded());
        ZR_FUZZ_CHECK(spAgain->GetProgramCount() == uPrograms);
        ZR_FUZZ_CHECK(spAgain->GetFailureCount() == uFailures);
    }
    std::remove(kPath.c_str());
    return 0;
}
