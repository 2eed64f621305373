// ZrSquadDataKits_fuzz: libFuzzer target for kit descriptions as a database image may hold them, and for the names
// short names are made from. Any 64 bytes summarise without reading past the pattern table, a second summary
// changes nothing, an unsupported description stays as it was, and the colours the clash tests read lie in 0..1.
#include "data/ZrSquadData.h"

#include "core/ZrLogger.h"
#include "tests/ZrFuzzCheck.h"

#include <cstring>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (!ZrLogger::s_pSingleton)
        ZrLogger::Create();
    if (size < ZrSquadData::KIT_BYTES)
        return 0;
    u8 kit[ZrSquadData::KIT_BYTES];
    std::memcpy(kit, data, sizeof(kit));

    // Tables from the bytes after the kit, fractions possibly outside 0..1 as a broken configuration would give.
    ZrKitTables tables;
    for (u32 i = 0; i < ZrKitTables::PATTERNS; ++i) {
        size_t at = sizeof(kit) + i;
        tables.m_afPatternFractions[i] = at < size ? (f32(data[at]) - 64.0f) / 96.0f : 0.5f;
    }
    for (u32 i = 0; i < 4; ++i) {
        tables.m_akArmbands[i] = ZrColor(f32(i & 1), f32(i >> 1), 0.5f);
        tables.m_akVests[i] = ZrColor(0.5f, f32(i & 1), f32(i >> 1));
    }

    u8 before[ZrSquadData::KIT_BYTES];
    std::memcpy(before, kit, sizeof(kit));
    ZrSquadData::GenerateKitSummary(kit, tables);
    bool supported = kit[0] == 0 && kit[1] == 0 && (kit[62] & 7) == 0 && kit[63] == ZrSquadData::KIT_GENERATION_CODE;
    if (!supported) {
        ZR_FUZZ_CHECK(std::memcmp(kit, before, sizeof(kit)) == 0);
    } else {
        ZR_FUZZ_CHECK(kit[7] == 0);
        ZR_FUZZ_CHECK((kit[61] >> 4) < 4 && (kit[61] & 15) < 4);
        u8 once[ZrSquadData::KIT_BYTES];
        std::memcpy(once, kit, sizeof(kit));
        ZrSquadData::GenerateKitSummary(kit, tables);
        ZR_FUZZ_CHECK(std::memcmp(kit, once, sizeof(kit)) == 0);
    }
    for (bool outfield : {true, false}) {
        ZrKitColorClash::Kit pair = ZrSquadData::KitClashPairOf(kit, outfield);
        for (const ZrColor& c : {pair.m_kFirst, pair.m_kSecond})
            ZR_FUZZ_CHECK(c.m_fR >= 0.0f && c.m_fR <= 1.0f && c.m_fG >= 0.0f && c.m_fG <= 1.0f && c.m_fB >= 0.0f &&
                          c.m_fB <= 1.0f);
    }

    // The rest as a name: a short name never holds more than the setting's letters.
    ZrString16 name;
    for (size_t i = sizeof(kit); i + 1 < size; i += 2)
        name.AppendChar(char16_t(data[i] | data[i + 1] << 8));
    ZR_FUZZ_CHECK(ZrSquadData::MakeShortName(name).m_uLength <= 3);
    return 0;
}
