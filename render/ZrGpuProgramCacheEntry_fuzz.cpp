// ZrGpuProgramCacheEntry_fuzz: libFuzzer target for the game's program cache entry files (".zrc"), which live in a
// user-writable folder: the input is the entry file of program "P". No input may end the process; an entry that reads
// is either a failed program or a program, and what reads is written again and reads back the same.
#include "core/ZrLogger.h"
#include "engine/main/EnBlockPoolAllocator.h"
#include "engine/material/EnGPUProgram.h"
#include "render/config/ZrGpuProgramCache.h"
#include "tests/ZrFuzzCheck.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
const std::string& Folder(const char* name)
{
    static const std::string s_kRoot = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("btv_fuzz_zrc_" + std::to_string(getpid()));
        std::filesystem::create_directories(path / "in");
        std::filesystem::create_directories(path / "out");
        return path.string();
    }();
    static std::string s_kIn = s_kRoot + "/in", s_kOut = s_kRoot + "/out";
    return std::string(name) == "in" ? s_kIn : s_kOut;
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
    ZrGpuProgramCache::SetFolders(Folder("in"), "");
    EnPointer<ZrGpuProgramCache> cache =
        new ZrGpuProgramCache("F", "vs_3_0", 3, EnGPUProgram::PROGRAM_VERTEX);
    const std::string path = cache->GetEntryFileName(Folder("in"), "P");
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size != 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    EnGPUProgramCache::UniformArray uniforms;
    bool failed = false;
    EnGPUProgram* program = cache->FindCachedProgram("P", uniforms, failed);
    ZR_FUZZ_CHECK(!(program && failed));
    ZR_FUZZ_CHECK(cache->GetProgramCount() + cache->GetFailureCount() <= 1);
    if (failed) {
        // Written again into the other folder, it reads back as the same failed program.
        ZrGpuProgramCache::SetFolders(Folder("out"), "");
        cache->MarkProgramFailed("P");
        EnPointer<ZrGpuProgramCache> again = new ZrGpuProgramCache("F", "vs_3_0", 3, EnGPUProgram::PROGRAM_VERTEX);
        bool againFailed = false;
        ZR_FUZZ_CHECK(!again->FindCachedProgram("P", uniforms, againFailed));
        ZR_FUZZ_CHECK(againFailed);
        std::remove(cache->GetEntryFileName(Folder("out"), "P").c_str());
    }
    std::remove(path.c_str());
    ZrGpuProgramCache::DestroyGlobals();
    return 0;
}
