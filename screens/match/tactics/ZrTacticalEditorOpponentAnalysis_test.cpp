// ZrTacticalEditorOpponentAnalysis's rules: the arrows cycle over the first four coming matches, the areas' choice
// with its ties, and the earlier of two equal players stays best or weakest.
#include "screens/match/tactics/ZrTacticalEditorOpponentAnalysis.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Analysis = ZrTacticalEditorOpponentAnalysis;
}

TEST(TacticalEditorOpponentAnalysisTest, TheArrowsCycleOverTheFirstFourComingMatches)
{
    const struct
    {
        i32 m_iIndex, m_iMatches, m_iShown;
    } cases[] = {
        {0, 0, 0},  {-1, 0, 0},                          // none: nothing to show
        {1, 6, 1},  {3, 6, 3},  {4, 6, 0}, {-1, 6, 3},  // five or more: the first four, left on the first the fourth
        {2, 2, 0},  {-1, 2, 1}, {1, 2, 1},              // two: the last is the second
        {-1, 1, 0}, {1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Analysis::NormaliseOpponentIndex(c.m_iIndex, c.m_iMatches), c.m_iShown)
            << c.m_iIndex << " of " << c.m_iMatches;
    // Stepping right from the first of six shows 0, 1, 2, 3, then 0 again.
    i32 index = 0;
    std::string shown;
    for (int step = 0; step < 5; ++step) {
        shown += std::to_string(index);
        index = Analysis::NormaliseOpponentIndex(index + 1, 6);
    }
    EXPECT_EQ(shown, "01230");
}

TEST(TacticalEditorOpponentAnalysisTest, TheAreasComeFromTheFiguresWithTiesLeavingDefenceOut)
{
    using A = Analysis::EArea;
    const struct
    {
        f32 m_fDefence, m_fMidfield, m_fAttack;
        A m_eBest, m_eWeakest;
    } cases[] = {
        // Equal attack and midfield with a higher defence: defence best, attack weakest.
        {70.0f, 60.0f, 60.0f, Analysis::AREA_DEFENCE, Analysis::AREA_ATTACK},
        {50.0f, 60.0f, 60.0f, Analysis::AREA_MIDFIELD, Analysis::AREA_DEFENCE},
        {60.0f, 60.0f, 60.0f, Analysis::AREA_MIDFIELD, Analysis::AREA_ATTACK},
        {65.0f, 60.0f, 70.0f, Analysis::AREA_ATTACK, Analysis::AREA_MIDFIELD},
        {70.0f, 60.0f, 70.0f, Analysis::AREA_ATTACK, Analysis::AREA_MIDFIELD},
        {80.0f, 70.0f, 60.0f, Analysis::AREA_DEFENCE, Analysis::AREA_ATTACK},
    };
    for (const auto& c : cases) {
        A best = Analysis::AREA_ATTACK, weakest = Analysis::AREA_ATTACK;
        Analysis::ChooseAreas(c.m_fDefence, c.m_fMidfield, c.m_fAttack, &best, &weakest);
        EXPECT_EQ(best, c.m_eBest) << c.m_fDefence << " " << c.m_fMidfield << " " << c.m_fAttack;
        EXPECT_EQ(weakest, c.m_eWeakest) << c.m_fDefence << " " << c.m_fMidfield << " " << c.m_fAttack;
    }
    EXPECT_STREQ(Analysis::AreaTextId(Analysis::AREA_DEFENCE), "ZR_GUI_PREMATCH_DEFENSE_VALUE");
    EXPECT_STREQ(Analysis::AreaTextId(Analysis::AREA_MIDFIELD), "ZR_GUI_PREMATCH_MIDFIELD_VALUE");
    EXPECT_STREQ(Analysis::AreaTextId(7), "ZR_GUI_PREMATCH_ATTACK_VALUE");
}

TEST(TacticalEditorOpponentAnalysisTest, EqualRatingsKeepTheEarlierPlayerAsBestOrWeakest)
{
    i32 best = 9, weakest = 9;
    Analysis::ChooseBestAndWeakest({0.6f, 0.8f, 0.8f, 0.4f, 0.4f}, &best, &weakest);
    EXPECT_EQ(best, 1);
    EXPECT_EQ(weakest, 3);
    // A new best is not tested as the weakest: the first stays weakest when the rest only rise.
    Analysis::ChooseBestAndWeakest({0.5f, 0.6f, 0.7f}, &best, &weakest);
    EXPECT_EQ(best, 2);
    EXPECT_EQ(weakest, 0);
    Analysis::ChooseBestAndWeakest({0.5f, 0.5f}, &best, &weakest);
    EXPECT_EQ(best, 0);
    EXPECT_EQ(weakest, 0);
    Analysis::ChooseBestAndWeakest({}, &best, &weakest);
    EXPECT_EQ(best, -1);
    EXPECT_EQ(weakest, -1);
}
