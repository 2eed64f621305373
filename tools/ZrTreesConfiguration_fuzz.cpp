// ZrTreesConfiguration_fuzz: libFuzzer target for the trees configuration file. The input is the XML file. No input
// may end the process; an accepted file leaves the grass atlas within 1 to 16 cells a side with one cell record per
// atlas cell, the grass target size within 16 to 4096 and no shadow maps.
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "render/trees/ZrTreesConfiguration.h"
#include "tests/ZrFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static const bool s_bReady = [] {
        ZrLogger::Create();
        return true;
    }();
    (void)s_bReady;
    if (size > (1u << 20))
        return 0;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, u32(size), &line);
    if (!root)
        return 0;
    ZrTreesConfiguration config;
    if (config.ParseRoot(root.Get())) {
        const i32 side = ZrTreesConfiguration::MAX_GRASS_ATLAS_SIDE;
        ZR_FUZZ_CHECK(config.m_iGrassTextureRows >= 1 && config.m_iGrassTextureRows <= side);
        ZR_FUZZ_CHECK(config.m_iGrassTextureCols >= 1 && config.m_iGrassTextureCols <= side);
        ZR_FUZZ_CHECK(config.m_aGrassCells.size() == size_t(config.m_iGrassTextureRows * config.m_iGrassTextureCols));
        ZR_FUZZ_CHECK(config.m_iGrassRtSize >= ZrTreesConfiguration::MIN_GRASS_RT_SIZE &&
                      config.m_iGrassRtSize <= ZrTreesConfiguration::MAX_GRASS_RT_SIZE);
        ZR_FUZZ_CHECK(config.m_kRenderInfo.m_iShadowMapCount == 0);
    }
    return 0;
}
