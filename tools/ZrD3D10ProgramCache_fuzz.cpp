// ZrD3D10ProgramCache_fuzz: libFuzzer target for the Direct3D 10 program cache files, which live in a
// user-writable folder: the input is loaded as "F_ps_4_0_D3D10.cache" (entries of byte code with their class names;
// no renderer, so no program is made). Whatever loads saves and loads again into the same maps.
#include "engine/d3d10/EnD3D10GPUProgramCache.h"
#include "tests/ZrFuzzProgramCacheFile.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    return ZrFuzzProgramCacheFile(data, size, "btv_fuzz_d3d10programcache_", "F_ps_4_0_D3D10.cache",
                                  [](const char* pcFolder, bool bAutoWrite) -> EnGPUProgramCache* {
                                      return new EnD3D10GPUProgramCache(5, pcFolder, EnGPUProgram::PROGRAM_PIXEL,
                                                                        "ps_4_0", "F", bAutoWrite, false, true, true);
                                  });
}
