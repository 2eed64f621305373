// ZrMatchKitClash: the four outfield combinations tried in order with their goalkeepers, the fallback choices, and the
// referee kit scored against both sides.
#include "match/ZrMatchKitClash.h"

#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "data/ZrSquadData.h"
#include "match/ZrMatchManagerSettings.h"
#include "season/simulation/ZrMatchSimulatorSettings.h"

namespace
{
constexpr u32 COLOUR_0 = 2;
constexpr u32 COLOUR_1 = 4;
constexpr u32 SHARE = 6;

f32 LowerBound()
{
    return ZrSettings::GetFloatUnsafe("ZR_SIMULATION_KITCLASH_LOWERBOUND_COLORDISTANCE");
}

const ZrColor REFEREE_COLOURS[ZrMatchKitClash::REFEREE_KIT_COUNT] = {
    ZrColor(0.0f, 0.0f, 0.0f), ZrColor(1.0f, 1.0f, 0.0f), ZrColor(1.0f, 0.0f, 1.0f), ZrColor(0.0f, 1.0f, 0.0f),
    ZrColor(0.0f, 1.0f, 1.0f)};
} // namespace

void ZrMatchKitClash::ApplyMinorColourRule(ZrKitColorClash::Kit* kit, u8 share)
{
    // The share of colour 1 in per cent; the threshold is compared with that percentage as it stands.
    ZrKitColorClash::IgnoreMinorColor(&kit->m_kFirst, &kit->m_kSecond, 100.0f - 100.0f * (f32(share) / 255.0f));
}

ZrKitColorClash::Kit ZrMatchKitClash::ReadVariant(const u8* description)
{
    ZrKitColorClash::Kit kit{ZrSquadData::DecodeKitColour(description + COLOUR_0),
                             ZrSquadData::DecodeKitColour(description + COLOUR_1)};
    ApplyMinorColourRule(&kit, description[SHARE]);
    return kit;
}

ZrMatchKitClash::Variants ZrMatchKitClash::ReadVariants(const ZrSquadData& side0, const ZrSquadData& side1)
{
    Variants variants;
    const ZrSquadData* squads[2] = {&side0, &side1};
    for (u32 side = 0; side < 2; ++side) {
        for (u32 kit = 0; kit < 2; ++kit) {
            for (u32 goalkeeper = 0; goalkeeper < 2; ++goalkeeper) {
                u8 description[ZrSquadData::KIT_BYTES] = {};
                squads[side]->ReadKitDescription(kit, goalkeeper != 0, description, ZrSquadData::KIT_BYTES);
                variants.m_akKit[side][kit][goalkeeper] = ReadVariant(description);
            }
        }
    }
    return variants;
}

bool ZrMatchKitClash::Resolve(const Variants& v, Choice* choice)
{
    struct Valid
    {
        bool m_bValid = false;
        f32 m_fDistance = 0.0f;
        u32 m_auGoalkeeper[2] = {};
    };
    Valid valid[4];
    for (u32 c = 0; c < 4; ++c) {
        const u32 k0 = c / 2, k1 = c % 2;
        ZrKitColorClash::GoalkeeperChoice goalkeepers{};
        if (ZrKitColorClash::ChooseGoalkeeperKits(v.m_akKit[0][k0][0], v.m_akKit[1][k1][0], v.m_akKit[0][0][1],
                                                  v.m_akKit[0][1][1], v.m_akKit[1][0][1], v.m_akKit[1][1][1],
                                                  &goalkeepers)) {
            valid[c].m_bValid = true;
            valid[c].m_fDistance = goalkeepers.m_fDistance;
            valid[c].m_auGoalkeeper[0] = goalkeepers.m_uHomeKit;
            valid[c].m_auGoalkeeper[1] = goalkeepers.m_uAwayKit;
        }
    }
    auto take = [choice](u32 c, u32 goalkeeper0, u32 goalkeeper1) {
        choice->m_auKit[0] = c / 2;
        choice->m_auKit[1] = c % 2;
        choice->m_auGoalkeeperKit[0] = goalkeeper0;
        choice->m_auGoalkeeperKit[1] = goalkeeper1;
    };
    const f32 upper = g_fSimKitClashUpperBoundColorDistance;
    for (u32 c = 0; c < 4; ++c) {
        if (valid[c].m_bValid && valid[c].m_fDistance >= upper) {
            take(c, valid[c].m_auGoalkeeper[0], valid[c].m_auGoalkeeper[1]);
            return true;
        }
    }
    for (u32 c = 0; c < 4; ++c) {
        if (valid[c].m_bValid) {
            take(c, valid[c].m_auGoalkeeper[0], valid[c].m_auGoalkeeper[1]);
            return true;
        }
    }
    // No goalkeeper fits: the first outfield pair far enough apart, each goalkeeper in his side's kit.
    const f32 lower = LowerBound();
    for (u32 c = 0; c < 4; ++c) {
        if (ZrKitColorClash::MinDistance(v.m_akKit[0][c / 2][0], v.m_akKit[1][c % 2][0]) > lower) {
            take(c, c / 2, c % 2);
            return true;
        }
    }
    take(1, 0, 1);
    return false;
}

u32 ZrMatchKitClash::ChooseRefereeKit(const Variants& v, const Choice& choice)
{
    const f32 w = g_fSimulationKitclashRefereeGoalkeeperImportance;
    const ZrKitColorClash::Kit& outfield0 = v.m_akKit[0][choice.m_auKit[0] & 1][0];
    const ZrKitColorClash::Kit& outfield1 = v.m_akKit[1][choice.m_auKit[1] & 1][0];
    const ZrKitColorClash::Kit& goalkeeper0 = v.m_akKit[0][choice.m_auGoalkeeperKit[0] & 1][1];
    const ZrKitColorClash::Kit& goalkeeper1 = v.m_akKit[1][choice.m_auGoalkeeperKit[1] & 1][1];
    f32 best = 0.0f;
    u32 index = 0;
    for (u32 c = 0; c < REFEREE_KIT_COUNT; ++c) {
        const ZrKitColorClash::Kit candidate{REFEREE_COLOURS[c], REFEREE_COLOURS[c]};
        const f32 side0 = w * ZrKitColorClash::MinDistance(goalkeeper0, candidate) +
                          (1.0f - w) * ZrKitColorClash::MinDistance(outfield0, candidate);
        const f32 side1 = w * ZrKitColorClash::MinDistance(goalkeeper1, candidate) +
                          (1.0f - w) * ZrKitColorClash::MinDistance(outfield1, candidate);
        const f32 score = side0 < side1 ? side0 : side1;
        if (score > best) {
            best = score;
            index = c;
        }
    }
    return index;
}
