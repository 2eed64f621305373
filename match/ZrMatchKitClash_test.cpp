// ZrMatchKitClash tests: the minor colour rule at its shares, the outfield combinations with their goalkeepers and the
// fallbacks, and the referee kit with its ties.
#include "match/ZrMatchKitClash.h"

#include "core/ZrColor.h"
#include "data/ZrSquadData.h"

#include <gtest/gtest.h>

namespace
{
const ZrColor kBlack(0, 0, 0), kWhite(1, 1, 1), kRed(1, 0, 0), kBlue(0, 0, 1), kYellow(1, 1, 0), kGreen(0, 1, 0);

ZrKitColorClash::Kit Plain(const ZrColor& colour)
{
    return ZrKitColorClash::Kit{colour, colour};
}

// Every variant of both clubs in one colour; tests change the ones they are about.
ZrMatchKitClash::Variants AllOf(const ZrColor& colour)
{
    ZrMatchKitClash::Variants v;
    for (auto& side : v.m_akKit)
        for (auto& kit : side)
            for (auto& variant : kit)
                variant = Plain(colour);
    return v;
}

bool Same(const ZrColor& a, const ZrColor& b)
{
    return a.m_fR == b.m_fR && a.m_fG == b.m_fG && a.m_fB == b.m_fB;
}
} // namespace

TEST(ZrMatchKitClashTest, TheMinorColourRuleKeepsOneColourAtTheExtremeShares)
{
    struct Row
    {
        u8 m_uShare;
        bool m_bFirstTwice;
        bool m_bSecondTwice;
    };
    const Row rows[] = {{255, true, false}, {0, false, true}, {128, false, false}, {254, false, false}};
    for (const Row& row : rows) {
        u8 description[ZrSquadData::KIT_BYTES] = {};
        ZrSquadData::EncodeKitColour(kRed, description + 2);
        ZrSquadData::EncodeKitColour(kBlue, description + 4);
        description[6] = row.m_uShare;
        const ZrKitColorClash::Kit kit = ZrMatchKitClash::ReadVariant(description);
        EXPECT_EQ(Same(kit.m_kFirst, kRed) && Same(kit.m_kSecond, kRed), row.m_bFirstTwice) << int(row.m_uShare);
        EXPECT_EQ(Same(kit.m_kFirst, kBlue) && Same(kit.m_kSecond, kBlue), row.m_bSecondTwice) << int(row.m_uShare);
    }
}

TEST(ZrMatchKitClashTest, TheOutfieldCombinationsAreTriedInOrderWithTheirGoalkeepers)
{
    // Identical first kits, different second kits: side 1 wears its second kit; goalkeepers in green and yellow.
    ZrMatchKitClash::Variants v = AllOf(kRed);
    v.m_akKit[1][1][0] = Plain(kWhite);
    v.m_akKit[0][0][1] = Plain(kGreen);
    v.m_akKit[0][1][1] = Plain(kGreen);
    v.m_akKit[1][0][1] = Plain(kYellow);
    v.m_akKit[1][1][1] = Plain(kYellow);
    ZrMatchKitClash::Choice choice;
    ASSERT_TRUE(ZrMatchKitClash::Resolve(v, &choice));
    EXPECT_EQ(choice.m_auKit[0], 0u);
    EXPECT_EQ(choice.m_auKit[1], 1u);
    EXPECT_EQ(choice.m_auGoalkeeperKit[0], 0u);
    EXPECT_EQ(choice.m_auGoalkeeperKit[1], 0u);

    // Side 0's first goalkeeper kit clashes with side 1's white: his second kit is taken.
    v.m_akKit[0][0][1] = Plain(kWhite);
    ASSERT_TRUE(ZrMatchKitClash::Resolve(v, &choice));
    EXPECT_EQ(choice.m_auGoalkeeperKit[0], 1u);
    EXPECT_EQ(choice.m_auGoalkeeperKit[1], 0u);

    // No goalkeeper fits anywhere: the first outfield pair far enough apart, goalkeepers in their sides' kits.
    ZrMatchKitClash::Variants noKeeper = AllOf(kRed);
    noKeeper.m_akKit[0][1][0] = Plain(kWhite);
    ASSERT_TRUE(ZrMatchKitClash::Resolve(noKeeper, &choice));
    EXPECT_EQ(choice.m_auKit[0], 1u);
    EXPECT_EQ(choice.m_auKit[1], 0u);
    EXPECT_EQ(choice.m_auGoalkeeperKit[0], 1u);
    EXPECT_EQ(choice.m_auGoalkeeperKit[1], 0u);

    // Everything alike: the default choice, reported as a failure.
    EXPECT_FALSE(ZrMatchKitClash::Resolve(AllOf(kRed), &choice));
    EXPECT_EQ(choice.m_auKit[0], 0u);
    EXPECT_EQ(choice.m_auKit[1], 1u);
    EXPECT_EQ(choice.m_auGoalkeeperKit[0], 0u);
    EXPECT_EQ(choice.m_auGoalkeeperKit[1], 1u);
}

TEST(ZrMatchKitClashTest, AValidCombinationClearlyApartWinsOverAnEarlierOneThatIsOnlyApart)
{
    // (0, 0) is only just apart (red against orange-red); (0, 1) red against white is clearly apart.
    ZrMatchKitClash::Variants v = AllOf(kRed);
    v.m_akKit[1][0][0] = Plain(ZrColor(1.0f, 0.5f, 0.0f));
    v.m_akKit[1][1][0] = Plain(kWhite);
    for (u32 side = 0; side < 2; ++side)
        for (u32 kit = 0; kit < 2; ++kit)
            v.m_akKit[side][kit][1] = Plain(kBlue);
    ZrMatchKitClash::Choice choice;
    const f32 near = ZrKitColorClash::MinDistance(v.m_akKit[0][0][0], v.m_akKit[1][0][0]);
    ASSERT_GT(near, 0.8f);
    ASSERT_LT(near, 1.2f);
    ASSERT_TRUE(ZrMatchKitClash::Resolve(v, &choice));
    EXPECT_EQ(choice.m_auKit[0], 0u);
    EXPECT_EQ(choice.m_auKit[1], 1u);
}

TEST(ZrMatchKitClashTest, TheRefereeKitIsTheCandidateFarthestFromBothSidesTheLowerOnATie)
{
    const ZrMatchKitClash::Choice choice;
    const ZrColor kMagenta(1, 0, 1), kCyan(0, 1, 1), kPink(1, 0.5f, 0.5f);
    struct Row
    {
        ZrKitColorClash::Kit m_kSide0;
        ZrKitColorClash::Kit m_kSide1;
        u32 m_uKit;
    };
    const Row rows[] = {
        // Black stands farthest from white.
        {Plain(kWhite), Plain(kWhite), 0},
        // Black and yellow score 0 on side 0, magenta and green on side 1: cyan is left.
        {{kBlack, kYellow}, {kMagenta, kGreen}, 4},
        // Black, green and cyan score 0; yellow and magenta tie at the pink's distance: the lower index.
        {{kPink, kBlack}, {kGreen, kCyan}, 1},
    };
    for (const Row& row : rows) {
        ZrMatchKitClash::Variants v = AllOf(kBlack);
        for (u32 kit = 0; kit < 2; ++kit) {
            for (u32 variant = 0; variant < 2; ++variant) {
                v.m_akKit[0][kit][variant] = row.m_kSide0;
                v.m_akKit[1][kit][variant] = row.m_kSide1;
            }
        }
        EXPECT_EQ(ZrMatchKitClash::ChooseRefereeKit(v, choice), row.m_uKit) << row.m_uKit;
    }
}
