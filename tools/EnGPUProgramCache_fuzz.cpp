// EnGPUProgramCache_fuzz: libFuzzer target for the program cache file reader, whose files live in a user-writable
// folder. The input is a cache file read through the test cache (payload = source text). Whatever is read stays
// consistent: a file that loads is saved and loads again into the same maps.
#include "core/ZrLogger.h"
#include "engine/main/EnBlockPoolAllocator.h"
#include "tests/EnTestProgramCache.h"
#include "tests/ZrFuzzCheck.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
const std::string& Folder()
{
    static const std::string s_kFolder = [] {
        std::filesystem::path kPath =
            std::filesystem::temp_directory_path() / ("btv_fuzz_programcache_" + std::to_string(getpid()));
        std::filesystem::create_directories(kPath);
        return kPath.string();
    }();
    return s_kFolder;
}

void Place(EnTestProgramCache& kCache)
{
    kCache.SetFileName("fuzz.cache");
    ZR_FUZZ_CHECK(kCache.SetWorkingDirectory(Folder().c_str()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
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
    const std::string kPath = Folder() + "/fuzz.cache";
    if (FILE* file = std::fopen(kPath.c_str(), "wb")) {
        if (size != 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }

    u32 uPrograms = 0;
    u32 uFailures = 0;
    bool bLoaded = false;
    {
        EnTestProgramCache kCache(4, true);
        Place(kCache);
        bLoaded = kCache.Load();
        ZR_FUZZ_CHECK(bLoaded == kCache.IsLoaded());
        uPrograms = kCache.GetProgramCount();
        uFailures = kCache.GetFailureCount();
        if (bLoaded)
            ZR_FUZZ_CHECK(kCache.Save());
    }
    if (bLoaded) {
        EnTestProgramCache kAgain(4, false);
        Place(kAgain);
        ZR_FUZZ_CHECK(kAgain.Load());
        ZR_FUZZ_CHECK(kAgain.GetProgramCount() == uPrograms);
        ZR_FUZZ_CHECK(kAgain.GetFailureCount() == uFailures);
    }
    std::remove(kPath.c_str());
    return 0;
}
