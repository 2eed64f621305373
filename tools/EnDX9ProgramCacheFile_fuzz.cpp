// EnDX9ProgramCacheFile_fuzz: libFuzzer target for the Direct3D 9 program cache files, which live in a
// user-writable folder: the input is loaded as "F_vs_3_0_DX9.cache" (entries of compiled code with their class
// names, read through the blob reader). Whatever loads saves and loads again into the same maps.
#include "core/ZrLogger.h"
#include "engine/dx9/EnDX9ProgramCache.h"
#include "engine/main/EnBlockPoolAllocator.h"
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
            std::filesystem::temp_directory_path() / ("btv_fuzz_dx9programcache_" + std::to_string(getpid()));
        std::filesystem::create_directories(kPath);
        return kPath.string();
    }();
    return s_kFolder;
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
    const std::string kPath = Folder() + "/F_vs_3_0_DX9.cache";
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
        EnPointer<EnDX9ProgramCache> spCache = new EnDX9ProgramCache(3, Folder().c_str(), EnGPUProgram::PROGRAM_VERTEX,
                                                                     "vs_3_0", "F", true, false, true, true);
        bLoaded = spCache->IsLoaded();
        uPrograms = spCache->GetProgramCount();
        uFailures = spCache->GetFailureCount();
        if (bLoaded)
            ZR_FUZZ_CHECK(spCache->Save());
    }
    if (bLoaded) {
        EnPointer<EnDX9ProgramCache> spAgain = new EnDX9ProgramCache(
            3, Folder().c_str(), EnGPUProgram::PROGRAM_VERTEX, "vs_3_0", "F", false, false, true, true);
        ZR_FUZZ_CHECK(spAgain->IsLoaded());
        ZR_FUZZ_CHECK(spAgain->GetProgramCount() == uPrograms);
        ZR_FUZZ_CHECK(spAgain->GetFailureCount() == uFailures);
    }
    std::remove(kPath.c_str());
    return 0;
}
