// ZrMatchActionManager tests: the log and its subscribers, and the managers that follow it: the investigator's
// wait for a restart and its kind sets, the replay due after a goal, the mood facts of goals and cards, the crowd
// and the computer side.
#include "match/ZrMatchActionManager.h"

#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "data/ZrDataTables.h"
#include "data/ZrMatchSetup.h"
#include "data/ZrSquadData.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchAITacticsManager.h"
#include "match/ZrMatchInvestigator.h"
#include "match/ZrMatchMoodManager.h"
#include "match/ZrMatchReplayManager.h"
#include "match/ZrMatchSupporterManager.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestMatchDay.h"
#include "tests/ZrTestMatchLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const FREEZE_MESSAGE = "An end of play action action occurred a while ago without restarting play";

class MatchActionsTest : public testing::Test, protected ZrTestMatchLevel
{
protected:
    void SetUp() override
    {
        m_kActions = new ZrMatchActionManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kActions.Get()));
    }
    void TearDown() override
    {
        m_kLevel->DetachAll();
        ZrTestDispatchEvents();
    }
    template <class T> T* Attach()
    {
        ZrRefPtr<T> component(new T());
        EXPECT_TRUE(m_kLevel->AttachComponent(component.Get()));
        return component.Get();
    }
    void Log(u32 kind, f32 time, ZrPlayerEntity* player = nullptr, bool successful = true)
    {
        m_kActions->AddAction(ZrMatchAction(player, time, kind, ZrVec2(0.0f, 0.0f), successful));
    }
    // One update of the component at match clock t.
    void UpdateAt(ZrComponent* component, u32 t)
    {
        m_kActivity->SetMatchTime(t);
        ZrUpdateContext context;
        component->Update(context);
    }

    ZrRefPtr<ZrMatchActionManager> m_kActions;
};

struct Heard
{
    std::vector<u32> m_kKinds;
    static void On(void* object, void* manager, void* action)
    {
        EXPECT_NE(manager, nullptr);
        static_cast<Heard*>(object)->m_kKinds.push_back(static_cast<const ZrMatchAction*>(action)->m_uKind);
    }
};
} // namespace

TEST_F(MatchActionsTest, TheLogStoresKnownKindsAndTellsEverySubscriber)
{
    Heard first, second;
    m_kActions->Subscribe(&first, &Heard::On);
    m_kActions->Subscribe(&second, &Heard::On);
    EXPECT_EQ(m_kActions->GetLastAction().m_uKind, ZrMatchAction::KIND_NONE);
    Log(36, 10.0f);
    Log(56, 11.0f);
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "No parser because of unknown Match Action type");
    EXPECT_FALSE(m_kActions->AddAction(ZrMatchAction(nullptr, 12.0f, 57, ZrVec2(0.0f, 0.0f), false)));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "No parser because of unknown Match Action type") - before, 1u);
    m_kActions->Unsubscribe(&second, &Heard::On);
    Log(28, 13.0f);
    EXPECT_EQ(first.m_kKinds, (std::vector<u32>{36, 56, 28}));
    EXPECT_EQ(second.m_kKinds, (std::vector<u32>{36, 56}));
    ASSERT_EQ(m_kActions->GetActions().size(), 3u);
    EXPECT_EQ(m_kActions->GetLastAction().m_fTime, 13.0f);
    m_kActions->Unsubscribe(&first, &Heard::On);
}

TEST(MatchInvestigatorKinds, EachSetHoldsItsKindsOnly)
{
    const struct
    {
        bool (*m_pTest)(u32);
        std::vector<u32> m_kKinds;
    } sets[] = {
        {&ZrMatchInvestigator::IsEndOfPlayKind, {33, 34, 35, 36, 42, 43}},
        {&ZrMatchInvestigator::IsMatchEventKind, {22, 23, 37, 38, 39, 40, 41, 46, 47, 48}},
        {&ZrMatchInvestigator::IsRestartKind, {2, 5, 7, 8, 25, 26, 27, 28, 29, 30, 44}},
        {&ZrMatchInvestigator::IsStillOpenKind, {14, 15}},
        {&ZrMatchInvestigator::IsSetPieceKind, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 20, 25, 26, 27, 28, 29, 30}},
        {&ZrMatchInvestigator::IsInjuryKind, {49, 50, 51, 52, 53, 54}},
        {&ZrMatchInvestigator::IsDirectShotKind, {0, 1, 2, 27}},
        {&ZrMatchInvestigator::IsGoalkeeperBallKind, {15, 16, 17}},
        {&ZrMatchInvestigator::IsPlayerBallActionKind, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                        15, 16, 17, 18, 19, 20, 25, 26, 27, 28, 29, 30, 31, 32}},
        {&ZrMatchInvestigator::IsSuccessTestSetPieceKind, {0, 2, 3, 5, 6, 7, 8, 11, 25, 26, 27, 28, 29, 30}},
    };
    for (u32 s = 0; s < sizeof(sets) / sizeof(sets[0]); ++s) {
        for (u32 kind = 0; kind <= 70; ++kind) {
            bool listed = false;
            for (u32 k : sets[s].m_kKinds)
                listed |= k == kind;
            EXPECT_EQ(sets[s].m_pTest(kind), listed) << "set " << s << " kind " << kind;
        }
    }
}

TEST_F(MatchActionsTest, TheInvestigatorReportsPlayThatNeverRestartedUntilARestartOrASkip)
{
    ZrMatchInvestigator* investigator = Attach<ZrMatchInvestigator>();
    const auto logged = [] { return ZrTestCountLog(ZrLogger::ERROR, FREEZE_MESSAGE); };
    // A goal at 100 s: from 1100 s on, every update reports it.
    Log(36, 100.0f);
    u32 before = logged();
    UpdateAt(investigator, 1099);
    EXPECT_EQ(logged(), before);
    UpdateAt(investigator, 1100);
    UpdateAt(investigator, 1101);
    EXPECT_EQ(logged() - before, 2u);
    // Kinds 42 and 43 neither end nor start the wait; a restart ends it.
    Log(42, 1102.0f);
    Log(43, 1103.0f);
    EXPECT_TRUE(investigator->IsPending());
    Log(28, 1104.0f);
    EXPECT_FALSE(investigator->IsPending());
    before = logged();
    UpdateAt(investigator, 5000);
    EXPECT_EQ(logged(), before);
    // After the skip event nothing is reported, whatever the log holds.
    Log(33, 5000.0f);
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGameMatchSkip, nullptr));
    ZrTestDispatchEvents();
    EXPECT_TRUE(investigator->IsSkipped());
    UpdateAt(investigator, 9000);
    EXPECT_EQ(logged(), before);
}

TEST_F(MatchActionsTest, AGoalMakesAReplayDueAfterTheDelayAndASecondGoalMovesIt)
{
    ZrMatchReplayManager* replays = Attach<ZrMatchReplayManager>();
    std::vector<u32> parameters;
    const auto record = [](void* object, const ZrEventMessage& message) {
        static_cast<std::vector<u32>*>(object)->push_back(message.GetParameter());
    };
    ZrEventsManager* events = ZrEventsManager::Instance();
    const ZrEventDelegate d{&parameters, record};
    events->Subscribe(&g_kEventGameMatchReplayStart, d);
    ZrTestDispatchEvents();

    Log(36, 1200.0f);
    EXPECT_EQ(replays->GetAutoReplayState(), ZrMatchReplayManager::AUTO_REPLAY_DUE);
    EXPECT_FLOAT_EQ(replays->GetAutoReplayTime(), 1233.3f);
    EXPECT_FLOAT_EQ(replays->GetStopRecordingTime(), 1200.5f);
    // A second goal before the replay is posted moves both times.
    Log(36, 1210.0f);
    EXPECT_FLOAT_EQ(replays->GetAutoReplayTime(), 1243.3f);
    UpdateAt(replays, 1243);
    ZrTestDispatchEvents();
    EXPECT_TRUE(parameters.empty());
    EXPECT_EQ(replays->GetStopRecordingTime(), 0.0f) << "the recording ended";
    UpdateAt(replays, 1244);
    UpdateAt(replays, 1245);
    ZrTestDispatchEvents();
    EXPECT_EQ(parameters, (std::vector<u32>{1}));
    EXPECT_EQ(replays->GetAutoReplayState(), ZrMatchReplayManager::AUTO_REPLAY_NONE);

    // The screen's replays: one at a time, and a stop clears a due replay.
    replays->StartReplay(true);
    replays->StartReplay(false);
    EXPECT_TRUE(replays->IsReplaying());
    EXPECT_TRUE(replays->IsPlayOnce());
    Log(36, 1300.0f);
    replays->StopReplay();
    EXPECT_FALSE(replays->IsReplaying());
    EXPECT_EQ(replays->GetAutoReplayState(), ZrMatchReplayManager::AUTO_REPLAY_NONE);
    events->Unsubscribe(&g_kEventGameMatchReplayStart, d);
    ZrTestDispatchEvents();
}

TEST_F(MatchActionsTest, GoalsAndCardsGiveTheirPlayersMoodFacts)
{
    ZrMatchMoodManager* mood = Attach<ZrMatchMoodManager>();
    m_kActivity->GetTeam(0).m_bUser = true;
    ZrRefPtr<ZrPlayerEntity> user(new ZrPlayerEntity());
    ZrRefPtr<ZrPlayerEntity> opponent(new ZrPlayerEntity());
    opponent->SetTeam(1);
    const struct
    {
        ZrPlayerEntity* m_pPlayer;
        u32 m_uKind;
        bool m_bScorer;
        u32 m_uFact;
    } cases[] = {
        {user.Get(), 36, true, ZrMatchMoodManager::FACT_GOAL_FOR},
        {opponent.Get(), 36, false, ZrMatchMoodManager::FACT_GOAL_FOR},
        {user.Get(), 36, false, ZrMatchMoodManager::FACT_GOAL_AGAINST},
        {opponent.Get(), 36, true, ZrMatchMoodManager::FACT_GOAL_AGAINST},
        {opponent.Get(), 37, true, ZrMatchMoodManager::FACT_YELLOW_CARD},
        {user.Get(), 38, true, ZrMatchMoodManager::FACT_RED_CARD},
    };
    for (const auto& c : cases) {
        const size_t before = mood->GetFacts().size();
        Log(c.m_uKind, 50.0f, c.m_pPlayer, c.m_bScorer);
        ASSERT_EQ(mood->GetFacts().size(), before + 1) << c.m_uKind;
        EXPECT_EQ(mood->GetFacts().back().m_uFact, c.m_uFact) << c.m_uKind << " scorer " << c.m_bScorer;
        EXPECT_EQ(mood->GetFacts().back().m_bUserPlayer, c.m_pPlayer == user.Get());
    }
    // Without a player, and for other kinds, no fact.
    Log(36, 60.0f);
    Log(11, 61.0f, user.Get());
    EXPECT_EQ(mood->GetFacts().size(), sizeof(cases) / sizeof(cases[0]));

    // A player with a data component tells its fact list: the fact, the assister's record (none), his mood.
    ZrRefPtr<ZrPlayerEntity> told(new ZrPlayerEntity());
    ASSERT_TRUE(told->BuildComponents());
    ZrPlayerDataComponent* data = told->GetDataComponent();
    ASSERT_NE(data, nullptr);
    struct Heard
    {
        static void On(void* object, u32 first, u32 second, u32 value)
        {
            auto* heard = static_cast<Heard*>(object);
            heard->m_auValues[0] = first;
            heard->m_auValues[1] = second;
            heard->m_fValue = ZrPlayerDataComponent::ValueOfFact(value);
            ++heard->m_uCalls;
        }
        u32 m_auValues[2] = {0, 0};
        f32 m_fValue = -1.0f;
        u32 m_uCalls = 0;
    } heard;
    data->m_kMoodFacts.Add(ZrDelegate(&heard, &Heard::On));
    data->SetMood(42.5f, true);
    Log(38, 70.0f, told.Get());
    data->m_kMoodFacts.Remove(ZrDelegate(&heard, &Heard::On));
    EXPECT_EQ(heard.m_uCalls, 1u);
    EXPECT_EQ(heard.m_auValues[0], u32(ZrMatchMoodManager::FACT_RED_CARD));
    EXPECT_EQ(heard.m_auValues[1], 0u);
    EXPECT_FLOAT_EQ(heard.m_fValue, 42.5f);
}

// A second yellow card of the match gives the sending-off's fact; a goal names its assister; a penalty gives its
// fact to the player of the ball action it interrupted, and none when no ball action lies behind it.
TEST_F(MatchActionsTest, ASecondYellowIsARedFactAndAPenaltyNeedsItsFoul)
{
    ZrMatchMoodManager* mood = Attach<ZrMatchMoodManager>();
    ZrRefPtr<ZrPlayerEntity> first(new ZrPlayerEntity());
    ZrRefPtr<ZrPlayerEntity> second(new ZrPlayerEntity());
    ZrRefPtr<ZrPlayerEntity> other(new ZrPlayerEntity());
    other->SetTeam(1);
    Log(37, 10.0f, first.Get());
    ASSERT_EQ(mood->GetFacts().size(), 1u);
    EXPECT_EQ(mood->GetFacts().back().m_uFact, ZrMatchMoodManager::FACT_YELLOW_CARD);
    Log(37, 20.0f, second.Get());
    EXPECT_EQ(mood->GetFacts().back().m_uFact, ZrMatchMoodManager::FACT_YELLOW_CARD);
    Log(37, 30.0f, first.Get());
    ASSERT_EQ(mood->GetFacts().size(), 3u);
    EXPECT_EQ(mood->GetFacts().back().m_uFact, ZrMatchMoodManager::FACT_RED_CARD);
    EXPECT_EQ(mood->GetFacts().back().m_kPlayer.Get(), first.Get());

    // A penalty with nothing but cards behind it: no fact.
    Log(35, 40.0f, other.Get());
    EXPECT_EQ(mood->GetFacts().size(), 3u);
    // Play restarts; a pass, the next player's touch, then the penalty that stopped it.
    Log(25, 45.0f, other.Get());
    Log(3, 50.0f, second.Get());
    Log(20, 51.0f, first.Get());
    Log(35, 52.0f, other.Get());
    ASSERT_EQ(mood->GetFacts().size(), 4u);
    EXPECT_EQ(mood->GetFacts().back().m_uFact, ZrMatchMoodManager::FACT_PENALTY_CONCEDED);
    EXPECT_EQ(mood->GetFacts().back().m_kPlayer.Get(), first.Get());

    // After the restart, a goal after a team mate's pass names him as the assister.
    Log(25, 55.0f, first.Get());
    Log(3, 60.0f, second.Get());
    Log(36, 61.0f, first.Get(), true);
    ASSERT_EQ(mood->GetFacts().size(), 5u);
    EXPECT_EQ(mood->GetFacts().back().m_kSecond.Get(), second.Get());
}

TEST_F(MatchActionsTest, TheCrowdHearsActionsOnceStartedAndTheComputerSideIsPrepared)
{
    ZrSettings::SetUint("ZR_MATCH_MAX_SUBSTITUTION", ZrSettings::RIGHTS_CONFIG, 5);
    ZrMatchAITacticsManager* tactics = Attach<ZrMatchAITacticsManager>();
    ZrSettings::SetUint("ZR_MATCH_MAX_SUBSTITUTION", ZrSettings::RIGHTS_CONFIG, 3);
    EXPECT_EQ(tactics->GetSubstitutionsLeft(), 5u);
    EXPECT_TRUE(tactics->IsFollowingActions());
    EXPECT_EQ(tactics->GetPreparedSide(), ZrMatchAITacticsManager::NO_SIDE);
    tactics->PrepareSide(1);
    EXPECT_EQ(tactics->GetPreparedSide(), 1u);

    ZrRefPtr<ZrMatchSupporterManager> crowd(Attach<ZrMatchSupporterManager>());
    Log(28, 1.0f);
    EXPECT_EQ(crowd->GetActionsHeard(), 0u) << "not reacting yet";
    crowd->StartReacting();
    crowd->StartReacting();
    Log(36, 2.0f);
    EXPECT_EQ(crowd->GetActionsHeard(), 1u);
    // Detached, it hears nothing more.
    ASSERT_TRUE(m_kLevel->DetachComponent(crowd.Get()));
    Log(37, 3.0f);
    EXPECT_EQ(crowd->GetActionsHeard(), 1u);
}

namespace
{
// The parsers over sequences: (kind, player, position) in, the stored (kind, successful) out.
class MatchActionParsersTest : public MatchActionsTest
{
protected:
    void SetUp() override
    {
        MatchActionsTest::SetUp();
        for (u32 i = 0; i < 4; ++i) {
            m_akPlayers[i] = new ZrPlayerEntity();
            m_akPlayers[i]->SetTeam(i < 2 ? 0 : 1);
        }
    }
    struct Step
    {
        u32 m_uKind;
        i32 m_iPlayer; // -1: none; 0 and 1 one team, 2 and 3 the other
        f32 m_fX;
    };
    void Play(const std::vector<Step>& steps)
    {
        f32 time = 1.0f;
        for (const Step& s : steps) {
            ZrPlayerEntity* player = s.m_iPlayer < 0 ? nullptr : m_akPlayers[s.m_iPlayer].Get();
            m_kActions->AddAction(ZrMatchAction(player, time, s.m_uKind, ZrVec2(s.m_fX, 0.0f), true));
            time += 1.0f;
        }
    }
    std::vector<u32> Kinds() const
    {
        std::vector<u32> kinds;
        for (const ZrMatchAction& a : m_kActions->GetActions())
            kinds.push_back(a.m_uKind);
        return kinds;
    }

    ZrRefPtr<ZrPlayerEntity> m_akPlayers[4];
};
} // namespace

TEST_F(MatchActionParsersTest, SequencesMergeRefuseAndRewriteAsTheParsersSay)
{
    const struct
    {
        const char* m_pWhat;
        std::vector<Step> m_kSteps;
        std::vector<u32> m_kKinds;
    } cases[] = {
        {"the first action is always stored", {{57, -1, 0.0f}}, {57}},
        {"a pass while the ball is out is refused", {{11, 0, 0.0f}, {33, -1, 10.0f}, {3, 1, 20.0f}}, {11, 33}},
        {"a tackle then is stored", {{11, 0, 0.0f}, {33, -1, 10.0f}, {12, 2, 20.0f}}, {11, 33, 12}},
        {"a restart opens play again", {{33, -1, 10.0f}, {25, 0, 10.0f}, {3, 0, 20.0f}}, {33, 25, 3}},
        {"a slide attempt then the slide leaves the slide",
         {{11, 0, 0.0f}, {14, 2, 10.0f}, {13, 2, 10.0f}},
         {11, 13}},
        {"a catch then a save leaves the save", {{0, 2, 30.0f}, {15, 0, 0.0f}, {16, 0, 0.0f}}, {0, 16}},
        {"a pass then the passer's own touch was carried",
         {{3, 0, 0.0f}, {11, 0, 10.0f}, {11, 1, 20.0f}},
         {20, 11, 11}},
        {"a touch within five of the last is refused", {{11, 0, 0.0f}, {11, 1, 4.0f}}, {11}},
        {"a second free-kick shot at the same place is a merge", {{2, 0, 5.0f}, {2, 0, 5.0f}}, {2}},
        {"a pass into the goal counts as a shot", {{11, 1, 0.0f}, {3, 0, 30.0f}, {36, 0, 52.0f}}, {11, 0, 36}},
        {"an unknown kind after the first is not stored", {{11, 0, 0.0f}, {57, 0, 20.0f}}, {11}},
    };
    for (const auto& c : cases) {
        m_kActions = new ZrMatchActionManager();
        Play(c.m_kSteps);
        EXPECT_EQ(Kinds(), c.m_kKinds) << c.m_pWhat;
    }
}

TEST_F(MatchActionParsersTest, AShotSucceedsWhenATeamMatePlaysOnAndFailsToAnOpponentUnlessHeFouls)
{
    const struct
    {
        u32 m_uNextKind;
        i32 m_iNext;
        bool m_bSuccessful;
    } cases[] = {
        {11, 1, true},  // a team-mate
        {11, 2, false}, // an opponent
        {34, 2, true},  // an opponent's foul
        {15, 3, false}, // the other side's keeper
    };
    for (const auto& c : cases) {
        m_kActions = new ZrMatchActionManager();
        m_kActions->AddAction(ZrMatchAction(m_akPlayers[0].Get(), 1.0f, 0, ZrVec2(0.0f, 0.0f), false));
        m_kActions->AddAction(
            ZrMatchAction(m_akPlayers[c.m_iNext].Get(), 2.0f, c.m_uNextKind, ZrVec2(20.0f, 3.0f), true));
        ASSERT_EQ(m_kActions->GetActions().size(), 2u) << c.m_uNextKind;
        const ZrMatchAction& shot = m_kActions->GetActions().front();
        EXPECT_EQ(shot.m_bSuccessful, c.m_bSuccessful) << c.m_uNextKind << " by " << c.m_iNext;
        EXPECT_EQ(shot.m_kEndPosition.m_fX, 20.0f);
    }

    // Subscribers hear a stored and a merged action, not a refused one; the kick-off of a shoot-out is noted.
    m_kActions = new ZrMatchActionManager();
    Heard heard;
    m_kActions->Subscribe(&heard, &Heard::On);
    m_kActions->AddAction(ZrMatchAction(m_akPlayers[0].Get(), 1.0f, 15, ZrVec2(0.0f, 0.0f), true));
    EXPECT_TRUE(m_kActions->AddAction(ZrMatchAction(m_akPlayers[0].Get(), 1.5f, 16, ZrVec2(0.0f, 0.0f), true)));
    EXPECT_EQ(m_kActions->GetLastParse(), u32(ZrMatchActionManager::PARSE_MERGED));
    EXPECT_FALSE(m_kActions->AddAction(ZrMatchAction(m_akPlayers[1].Get(), 2.0f, 11, ZrVec2(1.0f, 0.0f), true)));
    EXPECT_EQ(m_kActions->GetLastParse(), u32(ZrMatchActionManager::PARSE_REFUSED));
    EXPECT_FALSE(m_kActions->IsShootOut());
    m_kActions->AddAction(ZrMatchAction(nullptr, 3.0f, 44, ZrVec2(0.0f, 0.0f), true));
    EXPECT_TRUE(m_kActions->IsShootOut());
    EXPECT_EQ(heard.m_kKinds, (std::vector<u32>{15, 16, 44}));
    m_kActions->Unsubscribe(&heard, &Heard::On);
}

TEST_F(MatchActionParsersTest, BackLinksFindTheKickTheTackledActionAndTheOpponent)
{
    // 0: a touch by A0, 1: A0's penalty kick, 2: the other keeper's save, 3: the goal by A0.
    m_akPlayers[3]->SetLine(0);
    Play({{11, 0, 0.0f}, {27, 0, 41.5f}, {16, 3, 52.0f}, {36, 0, 52.5f}});
    ASSERT_EQ(Kinds(), (std::vector<u32>{11, 27, 16, 36}));
    EXPECT_TRUE(m_kActions->IsGoalFromPenalty(3));
    EXPECT_FALSE(m_kActions->IsGoalFromFreeKick(3));
    ZrMatchAction found;
    ASSERT_TRUE(m_kActions->FindLastPenaltyKick(3, found));
    EXPECT_EQ(found.m_fTime, 2.0f);
    EXPECT_FALSE(m_kActions->FindBackward(3, 11, 2, found)); // two steps reach only 16 and 27
    EXPECT_TRUE(m_kActions->FindBackward(3, 11, 3, found));
    u32 at = 0;
    ASSERT_TRUE(m_kActions->FindOpponentBallAction(0, at));
    EXPECT_EQ(at, 3u);
    ASSERT_TRUE(m_kActions->FindSameAction(4, m_kActions->GetActions()[1], at));
    EXPECT_EQ(at, 2u);

    // An outfield opponent's touch between kick and goal breaks the chain.
    m_kActions = new ZrMatchActionManager();
    Play({{27, 0, 41.5f}, {11, 2, 50.0f}, {36, 0, 52.5f}});
    EXPECT_FALSE(m_kActions->IsGoalFromPenalty(2));

    // The action before a tackle is the tackled player's, never the tackler's own.
    m_kActions = new ZrMatchActionManager();
    Play({{11, 0, 0.0f}, {11, 2, 10.0f}, {12, 2, 11.0f}});
    ASSERT_TRUE(m_kActions->FindActionBeforeTackle(2, found));
    EXPECT_EQ(found.m_kPlayer.Get(), m_akPlayers[0].Get());
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kActions->FindActionBeforeTackle(0, found));
    EXPECT_NE(ZrTestLogTextAfter(ZrLogger::ERROR, sequence).find("NOT a TACKLE_SLIDE_ATTEMPT"), std::string::npos);
}

TEST_F(MatchActionParsersTest, AGoalsAssistIsTheLastTeamMatesBallActionUnlessTheChainBroke)
{
    // Players 0 and 1 one team, 2 and 3 the other; the goal is always player 0's. Touches stand more than 5 apart (a
    // nearer one is refused).
    const struct
    {
        std::vector<Step> m_kSteps;
        bool m_bHeldLegally;
        i32 m_iAssist; // -1: none
        const char* m_pWhat;
    } cases[] = {
        {{{11, 1, 10.0f}, {11, 0, 20.0f}, {36, 0, 52.5f}}, true, 1, "a team mate's touch, then the scorer's"},
        {{{11, 1, 10.0f}, {11, 2, 20.0f}, {11, 0, 30.0f}, {36, 0, 52.5f}}, true, -1, "an opponent held the ball"},
        {{{11, 1, 10.0f}, {11, 2, 20.0f}, {11, 0, 30.0f}, {36, 0, 52.5f}}, false, 1, "an opponent's deflection"},
        {{{11, 1, 10.0f}, {27, 0, 41.5f}, {36, 0, 52.5f}}, true, -1, "the scorer's own penalty kick"},
        {{{11, 0, 20.0f}, {36, 0, 52.5f}}, true, -1, "nobody else touched it"},
    };
    for (const auto& c : cases) {
        m_kActions = new ZrMatchActionManager();
        m_akPlayers[2]->SetHeldBallLegally(c.m_bHeldLegally);
        Play(c.m_kSteps);
        ASSERT_EQ(m_kActions->GetActions().size(), c.m_kSteps.size()) << c.m_pWhat;
        const u32 goal = u32(c.m_kSteps.size() - 1);
        ZrMatchAction assist;
        EXPECT_EQ(m_kActions->GetAssist(goal, assist), c.m_iAssist >= 0) << c.m_pWhat;
        if (c.m_iAssist >= 0) {
            EXPECT_EQ(assist.m_kPlayer.Get(), m_akPlayers[c.m_iAssist].Get()) << c.m_pWhat;
        }
    }
    m_akPlayers[2]->SetHeldBallLegally(true);

    // Asked of another kind: its line, no assist.
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrMatchAction assist;
    EXPECT_FALSE(m_kActions->GetAssist(0, assist));
    EXPECT_FALSE(m_kActions->GetAssist(99, assist));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, sequence),
                            "A action which is NOT a GOAL has been used to get an assist."),
              2u);
}

TEST_F(MatchActionParsersTest, APenaltysFoulIsTheBallActionItInterruptedWithinTenRecords)
{
    // The shot the foul stopped, past the post.
    Play({{11, 1, 10.0f}, {0, 0, 40.0f}, {31, -1, 52.5f}, {35, -1, 41.5f}});
    ASSERT_EQ(Kinds(), (std::vector<u32>{11, 0, 31, 35}));
    ZrMatchAction foul;
    ASSERT_TRUE(m_kActions->FindFoulBehindPenalty(3, foul));
    EXPECT_EQ(foul.m_uKind, 0u);
    EXPECT_EQ(foul.m_kPlayer.Get(), m_akPlayers[0].Get());

    // Nothing but records that are not ball actions: the no-action record.
    m_kActions = new ZrMatchActionManager();
    Play({{35, -1, 41.5f}});
    EXPECT_FALSE(m_kActions->FindFoulBehindPenalty(0, foul));
    EXPECT_EQ(foul.m_uKind, u32(ZrMatchAction::KIND_NONE));
    EXPECT_FALSE(foul.m_kPlayer);

    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kActions = new ZrMatchActionManager();
    Play({{11, 1, 10.0f}, {36, 1, 52.5f}});
    EXPECT_FALSE(m_kActions->FindFoulBehindPenalty(1, foul));
    EXPECT_EQ(foul.m_uKind, u32(ZrMatchAction::KIND_NONE));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, sequence),
                            "A action which is NOT a PENALTY has been used to find the foul that caused the penalty"),
              1u);
}

namespace
{
// A player of the database in a match: the action takes his name and his side's squad name.
using MatchActionNamesTest = ZrTestDataWorld;
} // namespace

TEST_F(MatchActionNamesTest, AnActionCarriesItsPlayersNameAndHisSquadsNameAsTheyWereWhenItWasMade)
{
    ZrStartObjectModelForTests();
    const u32 record = AddPlayer(7);
    ZrPlayersDataTable::SetFirstName(record, ZrString16(u"Oren"));
    ZrPlayersDataTable::SetSurname(record, ZrString16(u"Valdek"));
    const u32 squad = m_pData->GetSquadsTable()->CreateRow().m_uRecord;
    ZrSquadsDataTable::SetName(squad, ZrString16(u"Harrowgate Rovers"));

    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ZrRefPtr<ZrTeamComponent> team(new ZrTeamComponent(0));
    ASSERT_TRUE(match->AttachComponent(team.Get()));
    ZrMatchSetup::Side side;
    side.m_kSquad = ZrSquadData(squad);
    team->SetSquad(side);
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    ASSERT_TRUE(player->PostCreate());
    player->SetPlayerRecord(record);
    ASSERT_TRUE(match->AddPlayerToTeam(player.Get(), 0));

    const ZrMatchAction named(player.Get(), 3.0f, 11, ZrVec2(1.0f, 2.0f), true);
    EXPECT_EQ(std::u16string(named.m_strPlayerName.CStr()), u"Oren Valdek");
    EXPECT_EQ(std::u16string(named.m_strTeamName.CStr()), u"Harrowgate Rovers");
    // A nickname wins; an action made before keeps the name it was given.
    ZrPlayersDataTable::SetNickName(record, ZrString16(u"Vally"));
    EXPECT_EQ(std::u16string(ZrMatchAction(player.Get(), 4.0f, 11, ZrVec2(0.0f, 0.0f), true).m_strPlayerName.CStr()),
              u"Vally");
    EXPECT_EQ(std::u16string(named.m_strPlayerName.CStr()), u"Oren Valdek");
    // No player, or one of no row and no team: empty names.
    const ZrMatchAction nobody(nullptr, 5.0f, 33, ZrVec2(0.0f, 0.0f), false);
    EXPECT_TRUE(nobody.m_strPlayerName.IsEmpty() && nobody.m_strTeamName.IsEmpty());
    ZrRefPtr<ZrPlayerEntity> stranger(new ZrPlayerEntity());
    const ZrMatchAction unnamed(stranger.Get(), 6.0f, 11, ZrVec2(0.0f, 0.0f), true);
    EXPECT_TRUE(unnamed.m_strPlayerName.IsEmpty() && unnamed.m_strTeamName.IsEmpty());
    match->DetachAllComponents(false);
}
