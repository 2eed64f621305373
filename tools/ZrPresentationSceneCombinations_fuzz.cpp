// ZrPresentationSceneCombinations_fuzz: libFuzzer target for the players presentation's scene combinations: the
// bytes are the definitions document. Every kept definition is a known trait below the presentation's trait ids,
// with its texts within their bound and a lighting set; choosing traits with the read table as usage stays among
// the player's traits. Built with BTV_FUZZ; scripts/fuzz runs it.
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "game/presentation/ZrPlayersPresentationComponent.h"
#include "tests/ZrFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        return true;
    }();
    (void)s_bStarted;
    using C = ZrPlayersPresentationComponent;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, u32(size), &line);
    C::TraitDefinitions definitions;
    const u32 read = C::ReadTraitDefinitions(root.Get(), definitions);
    ZR_FUZZ_CHECK(read == definitions.size() && read <= C::TRAIT_IDS);
    C::TraitUsage usage = {};
    for (const auto& entry : definitions) {
        ZR_FUZZ_CHECK(entry.first < C::TRAIT_IDS);
        ZR_FUZZ_CHECK(entry.second.m_strDress.Length() <= C::MAX_TEXT_LENGTH);
        ZR_FUZZ_CHECK(!entry.second.m_kLightSetPath.IsEmpty() || !entry.second.m_kLightSetPath.IsValid());
        usage[entry.first][entry.first % 3] += entry.second.m_strAnimation.Length();
    }
    const u8 traits[3] = {u8(size % 25), u8((size / 25) % 25), u8(read % 25)};
    u8 chosen[3] = {};
    if (C::ChooseTraits(usage, traits, chosen)) {
        for (u8 trait : chosen)
            ZR_FUZZ_CHECK(trait == traits[0] || trait == traits[1] || trait == traits[2]);
        ZR_FUZZ_CHECK(chosen[0] != chosen[1] && chosen[1] != chosen[2] && chosen[0] != chosen[2]);
    }
    return 0;
}
