// ZrD3D10ProgramCache_fuzz: libFuzzer target for the Direct3D 10 program cache files, which live in a
// user-writable folder: the input is loaded as "F_ps_4_0_D3D10.cache" (entries of byte code with their class names;
// no renderer, so no program is made). Whatever loads saves and loads again into the same maps.
#include "core/ZrLogger.h"
#include "engine/d3d10/EnD3D10GPUProgramCache.h"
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
            std::filesystem::temp_directory_path() / ("btv_fuzz_d3d10programcache_" + std::to_string(getpid()));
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
    const std::string kPath = Folder() + "/F_ps_4_0_D3D10.cache";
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
        EnPointer<EnD3D10GPUProgramCache> spCache = new EnD3D10GPUProgramCache(
            5, Folder().c_str(), EnGPUProgram::PROGRAM_PIXEL, "ps_4_0", "F", true, false, true, true);
        bLoaded = spCache->IsLoaded();
        uPrograms = spCache->GetProgramCount();
        uFailures = spCache->GetFailureCount();
        if (bLoaded)
            ZR_FUZZ_CHECK(spCache->Save());
    }
    if (bLoaded) {
        EnPointer<EnD3D10GPUProgramCache> spAgain = new EnD3D10GPUProgramCache(
            5, Folder().c_str(), EnGPUProgram::PROGRAM_PIXEL, "ps_4_0", "F", false, false, true, true);
        ZR_FUZZ_CHECK(spAgain->IsLoaded());
        ZR_FUZZ_CHECK(spAgain->GetProgramCount() == uPrograms);
        ZR_FUZZ_CHECK(spAgain->GetFailureCount() == uFailures);
    }
    std::remove(kPath.c_str());
    return 0;
}
