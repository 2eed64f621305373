// Match attitude tests: the squad's prediction, ease, acceptability, openness and collective point, the result and
// expectation classes, and the players' points, classes, changes and performance actions.
#include "data/ZrSquadData.h"

#include "core/ZrSettings.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrSquadDataVolatile.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrPersonData.h"
#include "tests/ZrTestDataWorld.h"

#include <cmath>

namespace
{
class MatchAttitudeTest : public ZrTestDataWorld
{
protected:
    ZrSquadData NewAttitudeSquad()
    {
        const u32 squad = m_pData->GetSquadsTable()->CreateRow().m_uRecord;
        ZrSquadsDataTable::SetDataValidated(squad, 1);
        return ZrSquadData(squad);
    }

    // A player of the squad with a person (traits 0) and a last performance of 60.
    ZrPlayerData NewAttitudePlayer(const ZrSquadData& squad)
    {
        ZrPlayerData player(AddPlayer(++m_uAttitudeIds));
        ZrPlayersDataTable::SetSquad(player.GetRecord(), squad.GetRow());
        ZrPlayersDataTable::SetPerson(player.GetRecord(), m_pData->GetPersonsTable()->CreateRow());
        ZrPlayersDataTable::SetLastPerformance(player.GetRecord(), 60);
        return player;
    }

    u32 m_uAttitudeIds = 0;
};
} // namespace

TEST_F(MatchAttitudeTest, SquadAttitudeFollowsTheMatchState)
{
    const struct
    {
        f32 m_fExpectation;
        i32 m_iTarget, m_iResult, m_iTime;
        f32 m_fPrediction, m_fEase, m_fAcceptability, m_fOpen, m_fX, m_fY;
    } cases[] = {
        {1.0f, 1, 0, 0, 1.0f, 0.15f, -0.4f, 0.0f, 0.275f, 0.17f},
        {-1.0f, 0, 0, 0, -1.0f, -0.15f, 1.0f, 0.0f, 0.275f, -0.425f},
        {0.5f, 1, 1, 45, 1.0595f, 0.2811f, 1.0f, 0.2025f, 0.1232f, -0.5393f},
        {0.5f, 1, 1, 90, 1.019f, 0.5761f, 1.0f, 0.81f, 0.1738f, -0.3830f},
        {0.5f, 1, 2, 80, 2.028f, 1.0f, 1.0f, 0.0f, -1.0f, -1.0f},
    };
    ZrSquadData squad = NewAttitudeSquad();
    ZrSquadDataVolatile* data = squad.GetVolatileData();
    ASSERT_NE(data, nullptr);
    for (const auto& c : cases) {
        data->m_fMatchExpectation = c.m_fExpectation;
        data->m_iMatchTarget = c.m_iTarget;
        data->m_iMatchResult = c.m_iResult;
        data->m_iMatchTime = c.m_iTime;
        squad.UpdateMatchAttitude();
        const std::string at = std::to_string(c.m_fExpectation) + " R " + std::to_string(c.m_iResult);
        EXPECT_NEAR(data->m_fMatchPrediction, c.m_fPrediction, 1e-4f) << at;
        EXPECT_NEAR(data->m_fEaseResult, c.m_fEase, 1e-4f) << at;
        EXPECT_NEAR(data->m_fAcceptabilityResult, c.m_fAcceptability, 1e-4f) << at;
        EXPECT_NEAR(data->m_fOpenMatch, c.m_fOpen, 1e-4f) << at;
        EXPECT_NEAR(data->m_vAttitudeBase.m_fX, c.m_fX, 1e-4f) << at;
        EXPECT_NEAR(data->m_vAttitudeBase.m_fY, c.m_fY, 1e-4f) << at;
    }
}

TEST_F(MatchAttitudeTest, KickOffSetsTargetAndAttitudeOfEveryPlayerWithoutRows)
{
    ZrSquadData home = NewAttitudeSquad();
    ZrSquadData away = NewAttitudeSquad();
    ZrPlayerData homePlayer = NewAttitudePlayer(home);
    NewAttitudePlayer(away); // the away squad needs a player of its own
    ZrPlayersDataTable::SetUserPlayer(homePlayer.GetRecord(), m_pData->GetUserPlayersTable()->CreateRow());
    const u32 userPersons = m_pData->GetUserPersonsTable()->GetLiveRowCount();

    // Equal squads: expectation 0, so the home side plays to win.
    home.StartMatchAttitude(away);
    ZrSquadDataVolatile* data = home.GetVolatileData();
    EXPECT_EQ(data->m_fMatchExpectation, 0.0f);
    EXPECT_EQ(data->m_iMatchTarget, 1);
    EXPECT_EQ(data->m_fMatchWeight, 1.0f);
    for (const ZrPlayerData& player : {homePlayer}) {
        const ZrPlayerDataVolatile* v = player.GetVolatile();
        EXPECT_GE(v->m_eAttitudeClass, 0);
        EXPECT_LE(v->m_eAttitudeClass, 8);
        EXPECT_LE(std::fabs(v->m_fX), 1.0f);
        EXPECT_LE(std::fabs(v->m_fY), 1.0f);
    }
    EXPECT_EQ(m_pData->GetUserPersonsTable()->GetLiveRowCount(), userPersons);
    EXPECT_EQ(homePlayer.GetVolatile()->m_fMoodBiasHigh, 0.0f);

    // The expectation threshold itself is not enough to play for the win.
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_ATTITUDE_TARGET_EXPECTATIONFORWIN", ZrSettings::RIGHTS_CONFIG, 0.0f));
    home.StartMatchAttitude(away);
    EXPECT_EQ(data->m_iMatchTarget, 0);
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_ATTITUDE_TARGET_EXPECTATIONFORWIN", ZrSettings::RIGHTS_CONFIG, -0.5f));
}

TEST_F(MatchAttitudeTest, UserMoodPointBiasesTheAttitude)
{
    ZrSquadData squad = NewAttitudeSquad();
    ZrPlayerData player = NewAttitudePlayer(squad);
    ZrPlayersDataTable::SetUserPlayer(player.GetRecord(), m_pData->GetUserPlayersTable()->CreateRow());
    ZrUserPersonData user = player.GetPerson().GetUserPersonData();
    user.GetState()->SetMoodPoint(ZrVec2(0.4f, -0.2f));
    player.SetMoodBiases();
    EXPECT_FLOAT_EQ(player.GetVolatile()->m_fMoodBiasHigh, -0.4f);
    EXPECT_FLOAT_EQ(player.GetVolatile()->m_fMoodBiasLow, 0.2f);
}

TEST_F(MatchAttitudeTest, AllInputsZeroIsConcentratedAndASquadWithoutCaptainUsesTheCentre)
{
    ZrSquadData squad = NewAttitudeSquad();
    ZrPlayerData player = NewAttitudePlayer(squad);
    squad.GetVolatileData()->SetCaptainPlayerData(ZrPlayerData());
    player.StartAttitude();
    const ZrPlayerDataVolatile* v = player.GetVolatile();
    EXPECT_EQ(v->m_fX, 0.0f);
    EXPECT_EQ(v->m_fY, 0.0f);
    EXPECT_EQ(v->m_eAttitudeClass, ZrPlayerData::ATTITUDE_CONCENTRATED);
    EXPECT_EQ(v->m_fIntensity, 1.0f);
    f32 x = 1.0f, y = 1.0f;
    player.GetCaptainAttitude(&x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST(ZrMatchAttitude, PointsClassesAndChanges)
{
    const struct
    {
        f32 m_fX, m_fY, m_fPreviousX, m_fPreviousY;
        i32 m_iClass;
        f32 m_fIntensity;
        i32 m_iDirection;
    } cases[] = {
        {0.45f, 0.0f, 0.45f, 0.0f, ZrPlayerData::ATTITUDE_TENSE, 0.05f / 0.6f, 0},
        {-0.5f, 0.5f, -0.5f, 0.5f, ZrPlayerData::ATTITUDE_FRUSTRATED, 0.1f / 0.6f, 0},
        {-0.5f, -0.5f, -0.5f, -0.5f, ZrPlayerData::ATTITUDE_RELAXED, 0.1f / 0.6f, 0},
        {0.0f, -0.5f, 0.0f, -0.5f, ZrPlayerData::ATTITUDE_SOFT, 0.1f / 0.6f, 0},
        {0.4f, 0.0f, 0.4f, 0.0f, ZrPlayerData::ATTITUDE_CONCENTRATED, 0.5f, 0},
        {0.5f, 0.5f, 0.5f, 0.5f, ZrPlayerData::ATTITUDE_NERVOUS, 0.1f / 0.6f, 0},
        {0.5f, -0.5f, 0.5f, -0.5f, ZrPlayerData::ATTITUDE_APPREHENSIVE, 0.1f / 0.6f, 0},
        {0.1f, 0.1f, 0.0f, 0.0f, ZrPlayerData::ATTITUDE_CONCENTRATED, 0.75f, 3},
        {-0.1f, -0.1f, 0.0f, 0.0f, ZrPlayerData::ATTITUDE_CONCENTRATED, 0.75f, 7},
        {0.0f, 0.2f, 0.0f, 0.0f, ZrPlayerData::ATTITUDE_CONCENTRATED, 0.75f, 4},
        {-0.2f, 0.0f, 0.0f, 0.0f, ZrPlayerData::ATTITUDE_CONCENTRATED, 0.75f, 6},
        {0.1f, -0.3f, 0.0f, 0.0f, ZrPlayerData::ATTITUDE_CONCENTRATED, 0.5f, 8},
    };
    for (const auto& c : cases) {
        ZrPlayerData::AttitudeClass a = ZrPlayerData::ClassifyAttitudePoint(c.m_fX, c.m_fY, c.m_fPreviousX, c.m_fPreviousY);
        EXPECT_EQ(a.m_eClass, c.m_iClass) << c.m_fX << "," << c.m_fY;
        EXPECT_NEAR(a.m_fIntensity, c.m_fIntensity, 1e-5f) << c.m_fX << "," << c.m_fY;
        EXPECT_EQ(a.m_eDirection, c.m_iDirection) << c.m_fX << "," << c.m_fY;
    }
}

TEST(ZrMatchAttitude, ResultAndExpectationClasses)
{
    ZrSquadDataVolatile data;
    EXPECT_EQ(data.m_eResultClass, 5);
    EXPECT_EQ(data.m_eExpectationClass, 3);
    for (auto [result, resultClass] : {std::pair{3, 0}, {2, 1}, {1, 1}, {0, 2}, {-1, 3}, {-2, 3}, {-3, 4}, {-7, 4}}) {
        data.m_iMatchResult = result;
        data.ClassifyResult();
        EXPECT_EQ(data.m_eResultClass, resultClass) << result;
    }
    const struct
    {
        f32 m_fExpectation;
        i32 m_iResult, m_iClass;
    } expectations[] = {{0.5f, -1, 0}, {-0.5f, 0, 2}, {0.1f, -1, 1}, {0.2f, -1, 0}, {-0.5f, -1, 1}, {0.5f, 0, 1}};
    for (const auto& e : expectations) {
        data.m_fMatchExpectation = e.m_fExpectation;
        data.m_iMatchResult = e.m_iResult;
        data.ClassifyExpectation();
        EXPECT_EQ(data.m_eExpectationClass, e.m_iClass) << e.m_fExpectation << " " << e.m_iResult;
    }
}

TEST_F(MatchAttitudeTest, PerformanceActionsAreWeightedClampedAndRangeChecked)
{
    ZrSquadData squad = NewAttitudeSquad();
    ZrPlayerData player = NewAttitudePlayer(squad);
    ZrPlayerDataVolatile* v = player.GetVolatile();
    const struct
    {
        u32 m_uMode, m_uAction;
        f32 m_fBefore, m_fAfter;
    } cases[] = {
        {1, 0, 0.0f, 0.4f},  {0, 0, 0.0f, 0.2f},  {2, 4, 0.0f, -0.6f}, {1, 0, 1.0f, 1.0f},
        {1, 8, 0.0f, -0.04f}, {1, 9, 0.3f, 0.3f}, {1, 1000, 0.3f, 0.3f},
    };
    for (const auto& c : cases) {
        v->m_fPerformanceFeedback = c.m_fBefore;
        player.ApplyPerformanceAction(c.m_uMode, c.m_uAction);
        EXPECT_NEAR(v->m_fPerformanceFeedback, c.m_fAfter, 1e-6f) << c.m_uMode << " " << c.m_uAction;
    }
}
