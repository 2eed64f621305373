// EnDX9ProgramCacheFile_fuzz: libFuzzer target for the Direct3D 9 program cache files, which live in a
// user-writable folder: the input is loaded as "F_vs_3_0_DX9.cache" (entries of compiled code with their class
// names, read through the blob reader). Whatever loads saves and loads again into the same maps.
#include "engine/dx9/EnDX9ProgramCache.h"
#include "tests/ZrFuzzProgramCacheFile.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    return ZrFuzzProgramCacheFile(data, size, "btv_fuzz_dx9programcache_", "F_vs_3_0_DX9.cache",
                                  [](const char* pcFolder, bool bAutoWrite) -> EnGPUProgramCache* {
                                      return new EnDX9ProgramCache(3, pcFolder, EnGPUProgram::PROGRAM_VERTEX, "vs_3_0",
                                                                   "F", bAutoWrite, false, true, true);
                                  });
}
