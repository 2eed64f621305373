// ZrTexDescription_fuzz: libFuzzer target for zrtex's description reader: any bytes are read as a description;
// whatever it accepts must store as DDS files. Built with BTV_FUZZ; scripts/fuzz runs it.
#include "core/ZrLogger.h"
#include "engine/main/EnSystem.h"
#include "tests/ZrFuzzCheck.h"
#include "tools/tex/ZrTexDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        EnEngineStartup();
        return true;
    }();
    (void)s_bStarted;
    // Descriptions are small, and a large one only slows the search.
    if (size > (1u << 16))
        return 0;
    std::vector<ZrTexDescription::Texture> textures;
    std::string error;
    if (!ZrTexDescription::Read(data, u32(size), textures, error))
        return 0;
    for (const ZrTexDescription::Texture& texture : textures)
        ZR_FUZZ_CHECK(!ZrTexDescription::BuildFile(texture).empty());
    return 0;
}
