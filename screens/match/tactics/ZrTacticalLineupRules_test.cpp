// ZrTacticalSettingTexts and ZrTacticalLineupRules tests: the setting texts, the formation check in the three
// situations, the substitutions counted, the repair before a match and the line-up and formation look-ups.
#include "screens/match/tactics/ZrTacticalLineupRules.h"
#include "screens/match/tactics/ZrTacticalSettingTexts.h"

#include "core/ZrLogger.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTacticsTestWorld.h"

#include <string>

namespace
{
namespace LR = ZrTacticalLineupRules;
namespace Texts = ZrTacticalSettingTexts;

class TacticalLineupRulesTest : public ZrTacticsTestWorld
{
protected:
    void SetUp() override
    {
        ZrTacticsTestWorld::SetUp();
        SetText("ZR_GUI_TACTICAL_EDITOR_FORMATION_ERROR_INJURED_GOALKEEPER", u"injured keeper");
        SetText("ZR_GUI_TACTICAL_EDITOR_FORMATION_ERROR_SENTOFF_GOALKEEPER", u"suspended keeper");
        SetText("ZR_GUI_TACTICAL_EDITOR_FORMATION_ERROR_UNAVAILABLE_PLAYERS", u"unavailable");
    }
    // The check's answer and its text ("-" when untouched).
    std::string Check(i32 situation, const ZrFormationData& formation)
    {
        ZrString16 error(u"-");
        const bool ok = LR::ValidateFormation(situation, nullptr, Squad(), formation, &error);
        return std::string(ok ? "ok " : "refused ") + ZrNarrow(error).CStr();
    }
};

std::string Text(const char* id)
{
    return id ? id : "null";
}
} // namespace

TEST(TacticalSettingTextsTest, ValuesReadTheirTextsAndOthersLogAndAnswerNull)
{
    // Run alone, no earlier test has made the logger the lines are counted in.
    ZrLogger::Create();
    struct Case
    {
        const char* (*m_pFunction)(i32);
        i32 m_iValue;
        const char* m_pExpected;
        const char* m_pError;
    };
    const Case cases[] = {
        {Texts::GetPassingTypeTextId, 0, "ZR_GUI_TACTICAL_EDITOR_SLIDER_PASSING_SHORT", nullptr},
        {Texts::GetPassingTypeTextId, 3, "ZR_GUI_TACTICAL_EDITOR_SLIDER_PASSING_MIXED", nullptr},
        {Texts::GetPassingTypeTextId, 4, nullptr, "Invalid passing type"},
        {Texts::GetPassingTypeTextId, -1, nullptr, "Invalid passing type"},
        {Texts::GetMentalityTypeTextId, 2, "ZR_GUI_TACTICAL_EDITOR_OFFENSIVE", nullptr},
        {Texts::GetMentalityTypeTextId, 3, "ZR_GUI_TACTICAL_EDITOR_TEAM", nullptr},
        {Texts::GetMentalityTypeTextId, 4, nullptr, "Invalid mentality type"},
        {Texts::GetTacklingTypeTextId, 0, "ZR_GUI_SUB_SETTINGS1", nullptr},
        {Texts::GetTacklingTypeTextId, 1, "ZR_GUI_TACTICAL_EDITOR_SLIDER_STANDARD_SETTING", nullptr},
        {Texts::GetTacklingTypeTextId, 9, nullptr, "Invalid tackling type"},
        {Texts::GetMarkingTypeTextId, 1, "ZR_GUI_TACTICAL_EDITOR_MAN_TO_MAN", nullptr},
        {Texts::GetAttackingZoneTextId, 7, "ZR_GUI_TACTICAL_EDITOR_SLIDER_PASSING_MIXED", nullptr},
        {Texts::GetAttackingZoneTextId, 2, "ZR_GUI_TACTICAL_EDITOR_CENTRAL", nullptr},
        {Texts::GetAttackingZoneTextId, 3, "ZR_GUI_TACTICAL_EDITOR_CENTRAL", nullptr},
        {Texts::GetAttackingZoneTextId, 6, "ZR_GUI_TACTICAL_EDITOR_CENTRAL", nullptr},
        {Texts::GetAttackingZoneTextId, 1, "ZR_GUI_TACTICAL_EDITOR_SIDE", nullptr},
        {Texts::GetAttackingZoneTextId, 4, "ZR_GUI_TACTICAL_EDITOR_SIDE", nullptr},
        {Texts::GetAttackingZoneTextId, 5, "ZR_GUI_TACTICAL_EDITOR_SIDE", nullptr},
        {Texts::GetAttackingZoneTextId, 0, nullptr, "Invalid attacking zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iValue);
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(Text(c.m_pFunction(c.m_iValue)), Text(c.m_pExpected));
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, c.m_pError ? c.m_pError : "Invalid"),
                  c.m_pError ? 1u : 0u);
    }
}

TEST_F(TacticalLineupRulesTest, TheGoalkeeperChecksComeFirstInEverySituation)
{
    // No goalkeeper: refused with no text.
    ZrFormationData none = AddTactic(1, u"", 0);
    for (u32 slot = 1; slot < 11; ++slot)
        none.SetPlayerOfPosition(slot, m_vPlayers[slot]);
    for (i32 situation : {0, 1, 2}) {
        SCOPED_TRACE(situation);
        EXPECT_EQ(Check(situation, none), "refused -");
        EXPECT_EQ(Check(situation, m_kCurrent), "ok -");
    }
    P::SetInjuryDuration(m_vPlayers[0], 4);
    EXPECT_EQ(Check(0, m_kCurrent), "refused injured keeper");
    P::SetInjuryDuration(m_vPlayers[0], 0);
    SetMayPlay(m_vPlayers[0], false);
    EXPECT_EQ(Check(1, m_kCurrent), "refused suspended keeper");
    EXPECT_EQ(LR::GetPlayerCardCode(1, nullptr, ZrPlayerData(m_vPlayers[0])), LR::CARD_SUSPENDED);
    // In a match the card comes from the match entity; without one there is none.
    EXPECT_EQ(LR::GetPlayerCardCode(2, nullptr, ZrPlayerData(m_vPlayers[0])), LR::CARD_NONE);
    EXPECT_EQ(LR::GetPlayerCardCode(-1, nullptr, ZrPlayerData(m_vPlayers[0])), LR::CARD_NONE);
}

TEST_F(TacticalLineupRulesTest, UnavailablePlayersAreRefusedOnlyWhileABetterChoiceIsLeft)
{
    struct Case
    {
        const char* m_pName;
        i32 m_iSituation;
        u32 m_uInjured;       // fixture player index
        u32 m_uOutsideInjured; // also injured: players 18 and 19 stand outside the eighteen
        const char* m_pExpected;
    };
    const Case cases[] = {
        {"injured on the bench, a fit player outside", 1, 12, 0, "refused unavailable"},
        {"injured on the bench, nobody fit outside", 1, 12, 2, "ok -"},
        {"injured on the field, fit bench", 1, 3, 2, "refused unavailable"},
        {"away from a match only the keeper counts", 0, 3, 0, "ok -"},
        {"in a match the players outside do not count", 2, 12, 0, "ok -"},
        {"in a match an injured field player with a fit bench", 2, 3, 0, "refused unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pName);
        for (u32 player : m_vPlayers)
            P::SetInjuryDuration(player, 0);
        P::SetInjuryDuration(m_vPlayers[c.m_uInjured], 5);
        for (u32 i = 0; i < c.m_uOutsideInjured; ++i)
            P::SetInjuryDuration(m_vPlayers[18 + i], 5);
        EXPECT_EQ(Check(c.m_iSituation, m_kCurrent), c.m_pExpected);
    }
}

TEST_F(TacticalLineupRulesTest, WithEverySubstitutionUsedTheMatchLineUpIsAccepted)
{
    AddDivision(2);
    // The kick-off line-up, then two substitutions: 9 and 10 off for 15 and 16.
    ZrFormationData reference = AddTactic(ZrFormationData::TYPE_MATCH_REFERENCE, u"", 18);
    ZrFormationData now = AddTactic(1, u"", 18);
    EXPECT_EQ(LR::CountSubstitutionsMade(now), 0u);
    now.SetPlayerOfPosition(9, m_vPlayers[15]);
    now.SetPlayerOfPosition(15, m_vPlayers[9]);
    EXPECT_EQ(LR::CountSubstitutionsMade(now), 1u);
    P::SetInjuryDuration(m_vPlayers[3], 5);
    EXPECT_EQ(Check(2, now), "refused unavailable");
    now.SetPlayerOfPosition(10, m_vPlayers[16]);
    now.SetPlayerOfPosition(16, m_vPlayers[10]);
    EXPECT_EQ(LR::CountSubstitutionsMade(now), 2u);
    EXPECT_EQ(Check(2, now), "ok -");
    EXPECT_EQ(reference.GetPlayerOfPosition(9), m_vPlayers[9]);
}

TEST_F(TacticalLineupRulesTest, ApplyLineupClearsThePositionsItHasNoPlayerFor)
{
    ZrPlayerList field, bench;
    for (u32 i = 0; i < 9; ++i)
        field.push_back(ZrPlayerData(m_vPlayers[17 - i]));
    bench.push_back(ZrPlayerData(m_vPlayers[0]));
    LR::ApplyLineup(m_kCurrent, field, bench);
    for (u32 slot = 0; slot < 9; ++slot)
        EXPECT_EQ(m_kCurrent.GetPlayerOfPosition(slot), m_vPlayers[17 - slot]);
    for (u32 slot : {9u, 10u, 12u, 17u})
        EXPECT_EQ(m_kCurrent.GetPlayerOfPosition(slot), 0u) << slot;
    EXPECT_EQ(m_kCurrent.GetPlayerOfPosition(11), m_vPlayers[0]);
}

TEST_F(TacticalLineupRulesTest, RepairBeforeTheMatchTakesTheBestFittingCandidateForTheRole)
{
    // The keeper is suspended: the better keeper outside the eighteen (18) comes in, the bench keeper stays.
    SetMayPlay(m_vPlayers[0], false);
    // An injured defender on the field: the best fit from the bench or outside comes in.
    P::SetInjuryDuration(m_vPlayers[2], 3);
    LR::ReplaceUnavailablePlayers(m_kCurrent, nullptr, Squad());
    EXPECT_EQ(m_kCurrent.GetPlayerOfPosition(0), m_vPlayers[18]);
    EXPECT_EQ(m_kCurrent.GetPlayerOfPosition(11), m_vPlayers[11]);
    const u32 defender = m_kCurrent.GetPlayerOfPosition(2);
    EXPECT_NE(defender, 0u);
    EXPECT_NE(defender, m_vPlayers[2]);
    for (u32 slot = 0; slot < 11; ++slot) {
        if (slot == 2)
            continue;
        EXPECT_NE(defender, m_vPlayers[slot]) << slot;
    }
    EXPECT_EQ(m_kCurrent.GetPositionOfPlayer(m_vPlayers[2]), ZrFormationData::NO_POSITION);
    EXPECT_EQ(m_kCurrent.GetPositionOfPlayer(m_vPlayers[0]), ZrFormationData::NO_POSITION);
    // Nobody stands twice, and no used mark is left.
    for (u32 player : m_vPlayers) {
        u32 count = 0;
        for (u32 slot = 0; slot < 18; ++slot)
            count += m_kCurrent.GetPlayerOfPosition(slot) == player;
        EXPECT_LE(count, 1u);
        EXPECT_EQ(ZrPlayerData(player).GetVolatile()->m_uFlags & ZrPlayerDataVolatile::FLAG_USED, 0);
    }
}

TEST_F(TacticalLineupRulesTest, FormationIdsAndLineTotalsAreFoundInTheTable)
{
    EXPECT_EQ(LR::GetNextFormationId(), F::GetFormationId(m_kCurrent.GetRecord()) + 1);
    F::SetFormationId(AddTactic(1, u"", 0).GetRecord(), 40);
    EXPECT_EQ(LR::GetNextFormationId(), 41u);
    ZrFormationData three = AddTactic(1, u"", 0);
    F::SetTotDefensivePlayers(three.GetRecord(), 3);
    F::SetTotMidfieldersPlayers(three.GetRecord(), 5);
    F::SetTotAttackingPlayers(three.GetRecord(), 2);
    EXPECT_EQ(LR::FindFormationByLines(3, 5, 2).GetRecord(), three.GetRecord());
    EXPECT_TRUE(LR::FindFormationByLines(9, 0, 1).IsNull());
}
