// ZrKitColorClash tests: the distance's fixed points, clashes straight and crossed, the strict thresholds and the
// goalkeeper choice, and the minor-colour rules at their percentages.
#include "data/ZrKitColorClash.h"

#include "core/ZrSettings.h"

#include "tests/ZrTestColors.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
const char* const kLowerBound = "ZR_SIMULATION_KITCLASH_LOWERBOUND_COLORDISTANCE";

// Restores the clash bound a test changes.
struct BoundScope
{
    f32 m_fSaved = ZrSettings::GetFloatUnsafe(kLowerBound);
    ~BoundScope() { ZrSettings::SetFloatUnsafe(kLowerBound, m_fSaved); }
};
} // namespace

TEST(ZrKitColorClash, DistanceFixedPoints)
{
    EXPECT_FLOAT_EQ(ZrKitColorClash::Distance(kRed, kRed), 0.0f);
    EXPECT_FLOAT_EQ(ZrKitColorClash::Distance(kBlack, kWhite), 3.0f);
    EXPECT_NEAR(ZrKitColorClash::Distance(kRed, kWhite), std::sqrt(6.0f), 1e-6f);
    EXPECT_FLOAT_EQ(ZrKitColorClash::Distance(kWhite, kRed), ZrKitColorClash::Distance(kRed, kWhite));
    // Red weighs more where the pair is red: the mean red term moves weight from blue to red.
    EXPECT_NEAR(ZrKitColorClash::Distance(kRed, ZrColor(1, 0, 1)), std::sqrt(1.0f * 2.0f), 1e-6f);
}

TEST(ZrKitColorClash, CloseIsStrictlyBelow)
{
    f32 d = ZrKitColorClash::Distance(kBlack, ZrColor(0, 0.4f, 0));
    EXPECT_FALSE(ZrKitColorClash::IsClose(kBlack, ZrColor(0, 0.4f, 0), d));
    EXPECT_TRUE(ZrKitColorClash::IsClose(kBlack, ZrColor(0, 0.4f, 0), std::nextafter(d, 10.0f)));
    const f32 a[3] = {0, 0, 0}, b[3] = {0, 0.4f, 0};
    EXPECT_FALSE(ZrKitColorClash::IsClose(a, b, d));
}

TEST(ZrKitColorClash, KitsClashOnlyWhenBothColoursMatch)
{
    struct Case
    {
        ZrKitColorClash::Kit x, y;
        bool distinct;
    } cases[] = {
        {{kRed, kWhite}, {kWhite, kRed}, false},  // crossed
        {{kRed, kWhite}, {kRed, kWhite}, false},  // straight
        {{kRed, kWhite}, {kRed, kBlue}, true},    // one shared colour
        {{kRed, kWhite}, {kBlue, kBlack}, true},
        {{kRed, kRed}, {kRed, kBlue}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZrKitColorClash::AreKitsDistinct(c.x, c.y), c.distinct);
        EXPECT_EQ(ZrKitColorClash::AreKitsDistinct(c.y, c.x), c.distinct);
    }
    EXPECT_TRUE(ZrKitColorClash::IsDistinctFromBoth({kGreen, kGreen}, {kRed, kWhite}, {kBlue, kBlack}));
    EXPECT_FALSE(ZrKitColorClash::IsDistinctFromBoth({kBlack, kBlue}, {kRed, kWhite}, {kBlue, kBlack}));
}

TEST(ZrKitColorClash, MinDistanceSkipsColoursWithoutNumber)
{
    ZrColor nan(NAN, 0, 0);
    EXPECT_FLOAT_EQ(ZrKitColorClash::MinDistance({kRed, kWhite}, {kRed, kBlue}), 0.0f);
    EXPECT_NEAR(ZrKitColorClash::MinDistance({nan, kRed}, {kWhite, nan}), std::sqrt(6.0f), 1e-6f);
    EXPECT_EQ(ZrKitColorClash::MinDistance({nan, nan}, {nan, nan}), FLT_MAX);
}

TEST(ZrKitColorClash, GoalkeeperKits)
{
    ZrKitColorClash::Kit home{kRed, kWhite}, away{kBlue, kBlue};
    ZrKitColorClash::Kit clashing{kWhite, kRed}, green{kGreen, kGreen}, black{kBlack, kBlack};

    ZrKitColorClash::GoalkeeperChoice choice{0, 7, 7};
    // The first home kit clashes with the home outfield kit; the second fits, as does the first away kit.
    ASSERT_TRUE(ZrKitColorClash::ChooseGoalkeeperKits(home, away, clashing, green, black, green, &choice));
    EXPECT_EQ(choice.m_uHomeKit, 1u);
    EXPECT_EQ(choice.m_uAwayKit, 0u);
    EXPECT_FLOAT_EQ(choice.m_fDistance, ZrKitColorClash::MinDistance(home, away));

    // No home kit fits: false, the largest float, indices untouched.
    choice = {0, 7, 7};
    EXPECT_FALSE(ZrKitColorClash::ChooseGoalkeeperKits(home, away, clashing, clashing, black, green, &choice));
    EXPECT_EQ(choice.m_fDistance, FLT_MAX);
    EXPECT_EQ(choice.m_uHomeKit, 7u);

    // Outfield kits exactly the bound apart are too close.
    BoundScope scope;
    ZrKitColorClash::Kit near{kBlack, kBlack}, far{ZrColor(0, 0.4f, 0), ZrColor(0, 0.4f, 0)};
    ZrSettings::SetFloatUnsafe(kLowerBound, ZrKitColorClash::MinDistance(near, far));
    EXPECT_FALSE(ZrKitColorClash::ChooseGoalkeeperKits(near, far, green, green, home, home,
                                                       &choice));
    EXPECT_EQ(choice.m_fDistance, FLT_MAX);
}

TEST(ZrKitColorClash, MinorColourShares)
{
    struct Case
    {
        f32 share;
        bool changed;
        bool firstBecomesSecond; // else the second becomes the first
        bool loose;
    } cases[] = {
        {0.2f, true, false, false},  {99.8f, true, true, false}, {50.0f, false, false, false},
        {0.33f, false, false, false}, {0.2f, true, false, true},  {0.25f, false, false, true},
        {99.79f, true, true, true},
    };
    for (const Case& c : cases) {
        ZrColor first = kRed, second = kBlue;
        bool changed = c.loose ? ZrKitColorClash::IgnoreMinorColorLoose(&first, &second, c.share)
                               : ZrKitColorClash::IgnoreMinorColor(&first, &second, c.share);
        EXPECT_EQ(changed, c.changed) << c.share;
        const ZrColor& expectFirst = c.changed && c.firstBecomesSecond ? kBlue : kRed;
        const ZrColor& expectSecond = c.changed && !c.firstBecomesSecond ? kRed : kBlue;
        EXPECT_EQ(first.m_fB, expectFirst.m_fB) << c.share;
        EXPECT_EQ(second.m_fB, expectSecond.m_fB) << c.share;
    }
}
