// ZrSimulationConfig_fuzz: libFuzzer target for the simulation configuration file. Whatever the document holds, a
// load that succeeds leaves every row summing to one and every fraction and colour within 0..1, and the bounded
// accessors answer for any index.
#include "data/ZrSimulationConfig.h"

#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrFuzzCheck.h"

#include <cmath>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > 65536)
        return 0;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, u32(size), &line);
    if (!root)
        return 0;
    ZrSimulationConfig config;
    const bool loaded = config.LoadRoot(root.Get());
    for (u32 code = 0; code < 256; ++code) {
        const ZrSimulationConfig::WeightSet& set = config.GetRoleWeights(code);
        f32 sum = 0.0f;
        for (u32 k = 0; k <= ZrSimulationConfig::SKILL_COUNT; ++k) {
            const f32 w = set.Get(k);
            ZR_FUZZ_CHECK(w >= 0.0f && w <= 1.0f / 0.99f + 1e-5f);
            sum += w;
        }
        if (loaded && ZrSimulationConfig::GetRoleId(code) != ZrSimulationConfig::NO_ROLE)
            ZR_FUZZ_CHECK(std::fabs(sum - 1.0f) < 1e-4f);
        const f32 fraction = config.GetKitFraction(code);
        ZR_FUZZ_CHECK(fraction >= 0.0f && fraction <= 1.0f);
        const ZrVec3 armband = config.GetArmbandColor(code);
        const ZrVec3 vest = config.GetScrimmageVestColor(code);
        for (f32 c : {armband.m_fX, armband.m_fY, armband.m_fZ, vest.m_fX, vest.m_fY, vest.m_fZ})
            ZR_FUZZ_CHECK(c >= 0.0f && c <= 1.0f);
        ZR_FUZZ_CHECK(config.GetCriterionWeights(code).Get(code) >= 0.0f);
    }
    return 0;
}
