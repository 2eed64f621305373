// ZrUserPlayerData tests: wrapping makes the user person once, column selectors, the state's fresh values and range
// checks, issues, injuries, the trainer input log, constants and the friendship event.
#include "data/ZrUserPlayerData.h"

#include "data/ZrPersonData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrStatusData.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestProviders.h"

#include <memory>

#include <set>

namespace
{
class UserPlayerDataTest : public ZrTestDataWorld
{
protected:
    // A player with a person and a UserPlayers row, wrapped.
    ZrUserPlayerData NewUserPlayer()
    {
        ZrPlayerData player(AddPlayer(++m_uUserPlayerIds));
        ZrPlayersDataTable::SetPerson(player.GetRecord(), m_pData->GetPersonsTable()->CreateRow());
        return player.GetUserPlayerData();
    }

    u32 m_uUserPlayerIds = 0;
};

ZrDate UserPlayerTestDate()
{
    return ZrDate(2032, 3, 4, 10, 30);
}
} // namespace

TEST_F(UserPlayerDataTest, WrappingMakesTheUserPersonOnce)
{
    const u32 before = m_pData->GetUserPersonsTable()->GetLiveRowCount();
    ZrUserPlayerData first = NewUserPlayer();
    EXPECT_EQ(m_pData->GetUserPersonsTable()->GetLiveRowCount(), before + 1);
    ZrUserPlayerData again(first.GetRecord());
    EXPECT_EQ(m_pData->GetUserPersonsTable()->GetLiveRowCount(), before + 1);
    EXPECT_EQ(again.GetUserPerson().GetRecord(), first.GetUserPerson().GetRecord());
    EXPECT_EQ(again.GetState(), first.GetState());
    EXPECT_NE(first.GetPlayerRecord(), 0u);
    // The person reaches the same rows back.
    EXPECT_EQ(first.GetUserPerson().GetUserPlayerData().GetRecord(), first.GetRecord());
    EXPECT_TRUE(first.GetUserPerson().IsUserPlayer());
}

TEST_F(UserPlayerDataTest, SelectorsPickTheirColumnsAndRefuseOthers)
{
    ZrUserPlayerData user = NewUserPlayer();
    const u32 r = user.GetRecord();
    user.SetBehavior(1, 0, 0.1f);         // short, other: slot 18
    user.SetTrainerFeedback(0, 1, 0.2f);  // long, match: slot 29
    user.SetTrainerPromise(1, 1, 0.3f);   // long, other: slot 34
    user.SetFact(1, 0.4f);
    user.SetTactics(0, 0.5f);
    user.SetBehavior(2, 0, 9.0f);
    user.SetNeeds(2, 9.0f);
    EXPECT_FLOAT_EQ(ZrUserPlayersDataTable::GetBehaviorShortOther(r), 0.1f);
    EXPECT_FLOAT_EQ(ZrUserPlayersDataTable::GetTrainerFeedbackLongMatch(r), 0.2f);
    EXPECT_FLOAT_EQ(ZrUserPlayersDataTable::GetTrainerPromiseLongOther(r), 0.3f);
    EXPECT_FLOAT_EQ(ZrUserPlayersDataTable::GetFactLongMatch(r), 0.4f);
    EXPECT_FLOAT_EQ(ZrUserPlayersDataTable::GetTacticsShort(r), 0.5f);
    EXPECT_FLOAT_EQ(user.GetBehavior(1, 0), 0.1f);
    EXPECT_EQ(user.GetBehavior(2, 0), 0.0f);
    EXPECT_EQ(user.GetNeeds(2), 0.0f);

    user.SetBadBehavior(ZrBehaviorData::BADBEHA_ACTIVITY_FREE, ZrBehaviorData::BADBEHA_TYPE_NOCARE, 0.75f);
    ZrBadBehavior bad = user.GetBadBehavior();
    EXPECT_EQ(bad.m_eActivity, ZrBehaviorData::BADBEHA_ACTIVITY_FREE);
    EXPECT_EQ(bad.m_eType, ZrBehaviorData::BADBEHA_TYPE_NOCARE);
    EXPECT_FLOAT_EQ(bad.m_fAmount, 0.75f);
    user.ClearBadBehaviorType();
    EXPECT_EQ(user.GetBadBehavior().m_eType, ZrBehaviorData::BADBEHA_TYPE_NONE);

    user.SetColumnFloat(47, 55.0f);
    user.SetColumnFloat(42, 55.0f); // an 8-bit column
    user.SetColumnFloat(500, 55.0f);
    EXPECT_FLOAT_EQ(user.GetEnergy(), 55.0f);
    EXPECT_EQ(ZrUserPlayersDataTable::GetBadBehaviorActivity(r), ZrBehaviorData::BADBEHA_ACTIVITY_FREE);
}

TEST_F(UserPlayerDataTest, FreshStateAndOutOfRangeIndexes)
{
    ZrUserPlayerData user = NewUserPlayer();
    ASSERT_NE(user.GetState(), nullptr);
    EXPECT_EQ(user.GetMainIssueIndex(), 3);
    EXPECT_EQ(user.GetState()->m_fTalkResponse, 0.5f);
    EXPECT_EQ(user.GetState()->m_fHandlingResponse, 0.5f);
    const ZrDate date = user.GetDate();
    EXPECT_EQ(date.GetYear(), 1970u);
    EXPECT_EQ(date.GetMonth(), 1u);
    EXPECT_EQ(date.GetMonthDay(), 1u);
    EXPECT_EQ(date.GetHour(), 0u);
    EXPECT_EQ(user.GetMoodStateVector(12).m_fX, 0.0f);
    EXPECT_FALSE(user.IsTrainerInputOpen());

    // Out of range: reads 0, writes nothing (and touches no neighbour).
    user.SetPersonalityAngle(13, 5.0f);
    user.SetMoodStateValue(99, 5.0f);
    user.SetMacroStatePoint(3, ZrVec2(5.0f, 5.0f));
    user.SetIssueSlot(3, 2, 2);
    user.SetEmotion(0, 12, 0, 5.0f);
    user.SetBadBehaviorTendency(3, 1, 5.0f);
    user.SetBadBehaviorTendency(0, 5, 5.0f);
    EXPECT_EQ(user.GetPersonalityAngle(13), 0.0f);
    EXPECT_EQ(user.GetMoodStateValue(99), 0.0f);
    EXPECT_EQ(user.GetMacroStatePoint(3).m_fX, 0.0f);
    EXPECT_EQ(user.GetIssueMark(3), 0);
    EXPECT_EQ(user.GetEmotion(0, 12, 0), 0.0f);
    EXPECT_EQ(user.GetTrainerEmotion(4), 0.0f);
    EXPECT_EQ(user.GetMoodStateValue(12), 0.0f);

    // Tendencies: type NONE and the script call with (7, 9) are 0; a stored one is answered.
    user.SetBadBehaviorTendency(2, 4, 0.6f);
    EXPECT_FLOAT_EQ(user.GetBadBehaviorTendency(2, 4), 0.6f);
    EXPECT_EQ(user.GetBadBehaviorTendency(2, 0), 0.0f);
    EXPECT_EQ(user.GetBadBehaviorTendency(7, 9), 0.0f);
    EXPECT_EQ(user.GetBadBehaviorTendency(-1, 1), 0.0f);

    // Emotions of different kinds and places do not overlap.
    for (u32 kind = 0; kind < ZrUserPlayerData::EMOTION_KIND_COUNT; ++kind)
        for (u32 term = 0; term < 2; ++term)
            for (u32 context = 0; context < 2; ++context)
                user.SetEmotion(context, kind, term, f32(kind * 10 + term * 2 + context));
    EXPECT_FLOAT_EQ(user.GetEmotion(1, 2, 1), 23.0f);
    EXPECT_FLOAT_EQ(user.GetEmotion(0, 4, 0), 40.0f);
    // Needs are kept per term only: the last context written wins.
    EXPECT_FLOAT_EQ(user.GetEmotion(0, 3, 1), 33.0f);

    user.SetElapsed(7200);
    EXPECT_FLOAT_EQ(user.GetElapsedHours(), 2.0f);
    user.SetMachineDuration(5400.0f);
    EXPECT_FLOAT_EQ(user.GetMachineDurationHours(), 1.5f);
    user.SetNoticeFlag(true);
    EXPECT_TRUE(user.IsNoticeFlagSet());
    EXPECT_EQ(user.GetState()->m_uFlags, 2u);
}

TEST(UserPlayerState, TendencyStepCopiesViolenceLatenessAndNoCareOfMatchAndTraining)
{
    ZrUserPlayerState state;
    // The two floats before the first tendency start at 0.5, the history at 0.
    EXPECT_EQ(state.m_fTalkResponse, 0.5f);
    EXPECT_EQ(state.m_fHandlingResponse, 0.5f);
    for (const auto& row : state.m_aafTendencyTable)
        for (f32 value : row)
            EXPECT_EQ(value, 0.0f);

    for (u32 a = 0; a < ZrBehaviorData::ACTIVITY_COUNT; ++a)
        for (u32 t = 1; t <= 4; ++t)
            state.m_aafBadBehaviorTendencies[a][t - 1] = f32(10 * a + t);
    for (auto& row : state.m_aafTendencyTable)
        for (f32& value : row)
            value = -1.0f;
    for (int step = 0; step < 2; ++step) {
        state.RollTendency();
        // Row r is activity r by type: 0, violence, lateness, no care; the fifth float is kept.
        const f32 expected[ZrUserPlayerState::TENDENCY_ROW_COUNT][ZrBehaviorData::TYPE_COUNT] = {
            {0.0f, 1.0f + step, 2.0f, 3.0f, -1.0f}, {0.0f, 11.0f, 12.0f, 13.0f + step, -1.0f}};
        for (u32 r = 0; r < ZrUserPlayerState::TENDENCY_ROW_COUNT; ++r)
            for (u32 t = 0; t < ZrBehaviorData::TYPE_COUNT; ++t)
                EXPECT_EQ(state.m_aafTendencyTable[r][t], expected[r][t]) << step << " " << r << " " << t;
        // The current tendencies are left as they are, then move on for the next step.
        EXPECT_EQ(state.m_aafBadBehaviorTendencies[0][0], 1.0f + step);
        EXPECT_EQ(state.m_aafBadBehaviorTendencies[2][3], 24.0f);
        state.m_aafBadBehaviorTendencies[0][0] += 1.0f;
        state.m_aafBadBehaviorTendencies[1][2] += 1.0f;
    }
}

TEST_F(UserPlayerDataTest, EmotionsAreTheReactionLogAfterTheExpectations)
{
    ZrUserPlayerData user = NewUserPlayer();
    ZrUserPlayerState* state = user.GetState();
    ASSERT_NE(state, nullptr);
    for (u32 term = 0; term < 2; ++term)
        for (u32 context = 0; context < 2; ++context)
            user.SetExpectation(context, term, -f32(1 + term * 2 + context));

    // What a reaction logs is the emotion of its kind (part = context), and the other way round.
    struct Row
    {
        u32 m_uKind, m_uTerm, m_uPart;
    };
    const Row rows[] = {{0, 1, 1}, {1, 1, 0}, {2, 0, 1}, {3, 1, 0}, {4, 1, 1}, {5, 0, 0},
                        {6, 0, 0}, {7, 0, 0}, {8, 1, 0}, {9, 0, 0}, {10, 0, 0}, {11, 0, 0}};
    for (const Row& row : rows) {
        const f32 value = f32(row.m_uKind) + 0.5f;
        state->SetReactionLog(row.m_uKind, row.m_uTerm, row.m_uPart, value);
        EXPECT_EQ(user.GetEmotion(row.m_uPart, row.m_uKind, row.m_uTerm), value) << row.m_uKind;
        user.SetEmotion(row.m_uPart, row.m_uKind, row.m_uTerm, value + 100.0f);
        EXPECT_EQ(state->GetReactionLog(row.m_uKind, row.m_uTerm, row.m_uPart), value + 100.0f) << row.m_uKind;
    }
    // No emotion reaches the expectations in the first four entries.
    for (u32 term = 0; term < 2; ++term)
        for (u32 context = 0; context < 2; ++context) {
            EXPECT_EQ(user.GetExpectation(term, context), -f32(1 + term * 2 + context));
            EXPECT_EQ(state->m_afReactionLog[term * 2 + context], -f32(1 + term * 2 + context));
        }
}

TEST_F(UserPlayerDataTest, IssuesAreMadeOnceAndLoadedIntoTheState)
{
    ZrUserPlayerData user = NewUserPlayer();
    const u32 before = m_pData->GetUserPlayersIssuesTable()->GetLiveRowCount();
    user.GetOrCreateIssue(1);
    user.GetOrCreateIssue(1);
    EXPECT_EQ(m_pData->GetUserPlayersIssuesTable()->GetLiveRowCount(), before + 1);
    u32 record = 0;
    ASSERT_TRUE(user.FindIssue(1, &record));
    EXPECT_FALSE(user.FindIssue(0, &record) && record == 0);
    ASSERT_TRUE(user.FindIssue(1, &record));
    EXPECT_EQ(ZrUserPlayersIssuesDataTable::GetIssueMark(record), 0);
    EXPECT_EQ(ZrUserPlayersIssuesDataTable::GetLastMarkAction(record), 0);
    EXPECT_EQ(ZrUserPlayersIssuesDataTable::GetUnadressedDays(record), 0);

    ZrUserPlayersIssuesDataTable::SetIssueMark(record, 3);
    user.GetOrCreateIssue(1);
    EXPECT_EQ(user.GetIssueMark(1), 3);
    user.SetIssueSlot(1, 2, 1);
    EXPECT_EQ(user.GetIssueLastMarkAction(1), 1);
    EXPECT_EQ(ZrUserPlayersIssuesDataTable::GetIssueMark(record), 3); // the row is not written
    user.GetOrCreateIssue(3);
    EXPECT_EQ(m_pData->GetUserPlayersIssuesTable()->GetLiveRowCount(), before + 1);
}

TEST_F(UserPlayerDataTest, LongInjuriesSaturateInsteadOfWrapping)
{
    ZrUserPlayerData user = NewUserPlayer();
    ZrPlayerData player(user.GetPlayerRecord());
    for (auto [units, stored] : {std::pair{240u, 240u}, {3840u, 255u}, {256u, 255u}, {0u, 0u}}) {
        user.AddInjury(7, units, 1, 2, 3);
        EXPECT_EQ(player.GetInjuryDuration(), stored) << units;
    }
    ZrDbRowVector injuries;
    user.GetInjuries(injuries);
    ASSERT_EQ(injuries.size(), 4u);
    // The rows keep the full count; only the player's byte saturates.
    std::multiset<u32> stored;
    for (const ZrDbRowRef& row : injuries) {
        stored.insert(ZrUserPlayersInjuriesDataTable::GetDaysToInjuryEnd(row.m_uRecord));
        EXPECT_EQ(ZrUserPlayersInjuriesDataTable::GetTotInactivityDays(row.m_uRecord), 3u);
    }
    EXPECT_EQ(stored, (std::multiset<u32>{0, 240, 256, 3840}));
}

TEST_F(UserPlayerDataTest, TrainerInputLogAndConstants)
{
    auto providers = std::make_unique<ZrTestProviderScope>();
    providers->m_pGame->m_kDate = UserPlayerTestDate();
    ZrUserPlayerData user = NewUserPlayer();
    EXPECT_EQ(user.GetLastTrainerInputFirst(), 0);
    user.CloseTrainerInput();
    EXPECT_FALSE(user.IsTrainerInputOpen());
    user.AddTrainerInput(1, 2, 3);
    user.AddTrainerInput(4, 5, 6);
    EXPECT_TRUE(user.IsTrainerInputOpen());
    EXPECT_EQ(user.GetLastTrainerInputFirst(), 4);
    EXPECT_EQ(user.GetLastTrainerInputThird(), 6);
    user.CloseTrainerInput();
    EXPECT_FALSE(user.IsTrainerInputOpen());
    EXPECT_EQ(user.GetState()->m_apTrainerInputs.back()->m_kEnd.GetYear(), 2032u);
    providers.reset();

    for (auto [i, value] : {std::pair{0u, 0.35f}, {14u, 1.2f}, {17u, 0.99f}, {22u, -0.1f}, {26u, 2.0f}, {27u, 0.0f},
                            {1000u, 0.0f}})
        EXPECT_FLOAT_EQ(ZrUserPlayerData::GetConstant(i), value) << i;
    EXPECT_FLOAT_EQ(ZrUserPlayerData::GetLeadershipDriveHigh(), 1.2f);
    EXPECT_STREQ(ZrUserPlayerData::GetMacroStateLabel(1), "ZR_GUI_MACROSTATE_FREETIME");
    EXPECT_STREQ(ZrUserPlayerData::GetMacroStateLabel(3), "");
    EXPECT_EQ(user.GetRulesSeverity(), 0.5f);
    EXPECT_EQ(user.GetRulesCoherence(), 0.5f);
    EXPECT_FALSE(user.IsShallIGoToPresident());
}

TEST_F(UserPlayerDataTest, FriendshipEventIsDroppedOnceShutdownHasBegun)
{
    ZrEventsManager* manager = ZrEventsManager::Instance();
    const bool made = manager == nullptr;
    if (made) {
        ZrEventsManager::Create();
        manager = ZrEventsManager::Instance();
    }
    ASSERT_NE(manager, nullptr);
    ZrUserPlayerData a = NewUserPlayer();
    ZrUserPlayerData b = NewUserPlayer();
    manager->ShutdownQueue();
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrFriendshipChangedEventData::Post(new ZrFriendshipChangedEventData(a, b, 0.1f, 0.3f)));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Cannot queue a new message while shutting down.\n"),
              1u);
    EXPECT_EQ(manager->GetQueuedCount(), 0u);
    ZrEventsManager::Destroy();
    if (!made)
        ZrEventsManager::Create();
}

TEST_F(UserPlayerDataTest, IssueMarksTakeTheirThresholdAndRememberHowTheyMoved)
{
    const struct
    {
        f32 m_fValue;
        i32 m_iMark;
    } marks[] = {{-0.6f, 3}, {-0.59f, 2}, {-0.4f, 2}, {-0.2f, 1}, {-0.19f, 0}, {0.5f, 0}};
    for (const auto& row : marks)
        EXPECT_EQ(ZrUserPlayerData::ComputeIssueMark(row.m_fValue), row.m_iMark) << row.m_fValue;

    ZrUserPlayerData user = NewUserPlayer();
    user.UpdateIssueMark(1, -0.5f); // 0 -> 2: risen
    EXPECT_EQ(user.GetIssueMark(1), 2);
    EXPECT_EQ(user.GetIssueLastMarkAction(1), 0);
    user.UpdateIssueMark(1, 0.0f); // 2 -> 0
    EXPECT_EQ(user.GetIssueMark(1), 0);
    EXPECT_EQ(user.GetIssueLastMarkAction(1), 3);
    user.UpdateIssueMark(1, -0.7f);
    user.UpdateIssueMark(1, -0.3f); // 3 -> 1: fallen, not to 0
    EXPECT_EQ(user.GetIssueLastMarkAction(1), 2);
    user.SetIssueLastMarkAction(1, 9);
    user.UpdateIssueMark(1, -0.25f); // unchanged mark: nothing stored
    EXPECT_EQ(user.GetIssueLastMarkAction(1), 9);
}
