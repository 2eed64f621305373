// ZrUserPlayer tests: the first values of a new user player, personality angles, expectations, responses, tendencies,
// the main issue, mood reasons, friendship compatibility, the scheduled-event script method and the forwarders.
#include "data/ZrUserPlayer.h"

#include "core/ZrSettings.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPersonData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPsychologySettings.h"
#include "data/ZrRelationData.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserPersonDivisionData.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrTestCompetitions.h"

#include <cmath>

namespace
{
class UserPlayerTest : public ZrTestCompetitions
{
protected:
    void SetUp() override
    {
        ZrTestCompetitions::SetUp();
        m_uSquad = AddSquad(u"Varnholm");
        ZrStatusData::SetCurrentDate(ZrDate(2024, 9, 1, 10, 0));
    }

    // A player of the squad whose person has the traits (in percent), made a user player.
    ZrUserPlayer NewUserPlayer(i8 openness = 0, i8 conscientiousness = 0, i8 extroversion = 0, i8 agreeableness = 0,
                               i8 neuroticism = 0)
    {
        const u32 player = AddSquadPlayer(m_uSquad, ++m_uPlayerIds);
        const ZrDbRowRef person = m_pData->GetPersonsTable()->CreateRow();
        ZrPersonsDataTable::SetSquad(person.m_uRecord, ZrDbRowRef::FromRecord(m_uSquad));
        ZrPersonsDataTable::SetOpenness(person.m_uRecord, openness);
        ZrPersonsDataTable::SetConscientiousness(person.m_uRecord, conscientiousness);
        ZrPersonsDataTable::SetExtroversion(person.m_uRecord, extroversion);
        ZrPersonsDataTable::SetAgreeableness(person.m_uRecord, agreeableness);
        ZrPersonsDataTable::SetNeuroticism(person.m_uRecord, neuroticism);
        ZrPlayersDataTable::SetPerson(player, person);
        return ZrUserPlayer(ZrPlayerData(player));
    }

    static void SetMoodPoint(const ZrUserPlayer& player, f32 x, f32 y)
    {
        player.GetPerson().GetState()->m_afMoodPoint[0] = x;
        player.GetPerson().GetState()->m_afMoodPoint[1] = y;
    }

    u32 m_uSquad = 0;
    u32 m_uPlayerIds = 0;
};

// Sets a bool setting for one scope and puts the value back.
class BoolSettingScope
{
public:
    BoolSettingScope(const char* key, bool value, bool restore) : m_pKey(key), m_bRestore(restore)
    {
        ZrSettings::SetBool(key, ZrSettings::RIGHTS_CONFIG, value);
    }
    ~BoolSettingScope() { ZrSettings::SetBool(m_pKey, ZrSettings::RIGHTS_CONFIG, m_bRestore); }

private:
    const char* m_pKey;
    bool m_bRestore;
};

const ZrRttiFunction* UserPlayerScriptMethod(const char* name)
{
    const ZrRttiClass* type = ZrUserPlayer::GetStaticRtti();
    const i32 index = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, name);
    return index >= 0 ? &type->m_pMethods[index] : nullptr;
}

bool s_bHookResult = false;
u32 s_uHookCalls = 0;
u32 s_uHookAction = 0;
u32 s_uHookRole = 0;
i32 s_iHookValue = 0;

bool RecordMatchEvent(const ZrUserPlayer&, u32 action, u32 role, i32 value)
{
    ++s_uHookCalls;
    s_uHookAction = action;
    s_uHookRole = role;
    s_iHookValue = value;
    return s_bHookResult;
}
} // namespace

TEST_F(UserPlayerTest, FirstValuesOfANewUserPlayer)
{
    const ZrUserPlayer player = NewUserPlayer();
    const ZrUserPlayerData& data = player.GetUserPlayerData();
    ASSERT_FALSE(player.IsNull());
    EXPECT_EQ(player.GetPerson().GetRecord(), data.GetUserPerson().GetRecord());
    // Values the reset leaves alone, so a changed one would show.
    ZrUserPlayersDataTable::SetLeading(data.GetRecord(), 0.9f);
    for (u32 draw = 0; draw < 20; ++draw) {
        player.ResetPsychology();
        player.InitBadBehavior();
        const u32 r = data.GetRecord();
        EXPECT_EQ(ZrUserPlayersDataTable::GetFactTeamShortMatch(r), 0.5f);
        for (u32 term = 0; term < 2; ++term) {
            EXPECT_EQ(data.GetBehavior(ZrUserPlayerData::CONTEXT_OTHER, term), 0.5f);
            for (u32 context = 0; context < 2; ++context) {
                EXPECT_EQ(data.GetTrainerFeedback(context, term), 0.0f);
                EXPECT_EQ(data.GetTrainerPromise(context, term), -1.0f);
            }
            EXPECT_EQ(data.GetFact(term), 0.0f);
            EXPECT_EQ(data.GetTactics(term), 0.0f);
        }
        EXPECT_EQ(ZrUserPlayersDataTable::GetTrainerPromisedSeverity(r), -1);
        EXPECT_EQ(ZrUserPlayersDataTable::GetTrainerPromisedCoherence(r), -1);
        EXPECT_EQ(ZrUserPlayersDataTable::GetTrainerPromisedTrainIntensity(r), -1);
        EXPECT_EQ(ZrUserPlayersDataTable::GetTrainerPromisedTrainCondition(r), -1);
        EXPECT_EQ(ZrUserPlayersDataTable::GetTrainerPromisedTrainVariability(r), -1);
        EXPECT_EQ(ZrUserPlayersDataTable::GetLeading(r), 0.5f);
        EXPECT_EQ(data.GetLoveTribuneSupporters(), 0.5f);
        EXPECT_EQ(data.GetLoveFamilySupporters(), 0.5f);
        EXPECT_EQ(data.GetLoveHardcoreSupporters(), 0.5f);
        EXPECT_EQ(ZrUserPlayersDataTable::GetTrainerTalk(r), 0.5f);
        EXPECT_EQ(data.GetTrainerTrainIntensity(), 0.0f);
        const ZrBadBehavior behaviour = data.GetBadBehavior();
        EXPECT_EQ(behaviour.m_eActivity, ZrBehaviorData::BADBEHA_ACTIVITY_FREE);
        EXPECT_EQ(behaviour.m_eType, ZrBehaviorData::BADBEHA_TYPE_NONE);
        EXPECT_GT(behaviour.m_fAmount, 0.0f);
        EXPECT_LE(behaviour.m_fAmount, 0.3f);
    }
}

TEST_F(UserPlayerTest, PersonalityAngles)
{
    const struct
    {
        f32 m_fV, m_fAngle;
    } angles[] = {{0.0f, 0.0f}, {-0.0f, 0.0f}, {1.0f, -0.5f}, {-1.0f, 0.5f}, {0.5f, 0.5f * (1.0f / 64.0f - 1.0f)}};
    for (const auto& c : angles)
        EXPECT_FLOAT_EQ(ZrUserPlayer::PersonalityAngle(c.m_fV), c.m_fAngle) << c.m_fV;

    // Conscientiousness 1 and extroversion 1: fieriness 0.
    const ZrUserPlayer player = NewUserPlayer(0, 100, 100);
    const ZrUserPlayerData& data = player.GetUserPlayerData();
    player.InitPersonalityAngles();
    EXPECT_EQ(data.GetPersonalityAngle(ZrUserPlayer::STATE_FACT), 0.0f);
    EXPECT_EQ(data.GetPersonalityAngle(ZrUserPlayer::STATE_APPROACH), 0.0f);
    for (u32 state : {ZrUserPlayer::STATE_RULES_COHERENCE, ZrUserPlayer::STATE_RULES_SEVERITY,
                      ZrUserPlayer::STATE_TRAINER_CONDITION, ZrUserPlayer::STATE_TRAINER_INTENSITY,
                      ZrUserPlayer::STATE_TRAINER_VARIABILITY})
        EXPECT_FLOAT_EQ(data.GetPersonalityAngle(state), 0.5f) << state;
    EXPECT_FLOAT_EQ(data.GetPersonalityAngle(ZrUserPlayer::STATE_BEHAVIOR), 0.75f);

    ZrSettings::SetFloat("ZR_SIMULATION_SET_PLAYER_PERSONALITY_ANGLE_TO_VALUE", ZrSettings::RIGHTS_CONFIG, 0.3f);
    {
        BoolSettingScope on("ZR_SIMULATION_SET_PLAYER_PERSONALITY_ANGLE_TO_VALUE_NEW", true, false);
        player.InitPersonalityAngles();
    }
    ZrSettings::SetFloat("ZR_SIMULATION_SET_PLAYER_PERSONALITY_ANGLE_TO_VALUE", ZrSettings::RIGHTS_CONFIG, 0.5f);
    for (u32 i = 0; i < ZrUserPlayerState::MOOD_STATE_COUNT; ++i)
        EXPECT_FLOAT_EQ(data.GetPersonalityAngle(i), 0.3f) << i;
}

TEST_F(UserPlayerTest, ExpectationsAndResponses)
{
    const ZrUserPlayer player = NewUserPlayer(0, 60, 40);
    const ZrUserPlayerData& data = player.GetUserPlayerData();
    // Behaviour exactly 0.5 expects 0.5 whatever the feedback.
    for (f32 feedback : {-1.0f, 0.0f, 0.7f}) {
        data.SetBehavior(ZrUserPlayerData::CONTEXT_OTHER, ZrUserPlayerData::TERM_LONG, 0.5f);
        data.SetTrainerFeedback(ZrUserPlayerData::CONTEXT_OTHER, ZrUserPlayerData::TERM_LONG, feedback);
        player.UpdateOtherExpectation(ZrUserPlayerData::TERM_LONG);
        EXPECT_EQ(data.GetExpectation(ZrUserPlayerData::TERM_LONG, ZrUserPlayerData::CONTEXT_OTHER), 0.5f);
    }
    // d = 0.3, feedback 1, openness 0: 0.5 + 0.3 x 1.25.
    data.SetBehavior(ZrUserPlayerData::CONTEXT_OTHER, ZrUserPlayerData::TERM_SHORT, 0.8f);
    data.SetTrainerFeedback(ZrUserPlayerData::CONTEXT_OTHER, ZrUserPlayerData::TERM_SHORT, 1.0f);
    player.UpdateOtherExpectation(ZrUserPlayerData::TERM_SHORT);
    EXPECT_FLOAT_EQ(data.GetExpectation(ZrUserPlayerData::TERM_SHORT, ZrUserPlayerData::CONTEXT_OTHER), 0.875f);
    // R = 0.6, B - A = 0.2, feedback 0.4 at openness 0: 0.6 x 1.1 x 1.1.
    ZrUserPlayersDataTable::SetRelativeValue(data.GetRecord(), 0.6f);
    ZrUserPlayersDataTable::SetAbsoluteValue(data.GetRecord(), 0.5f);
    data.SetBehavior(ZrUserPlayerData::CONTEXT_MATCH, ZrUserPlayerData::TERM_SHORT, 0.7f);
    data.SetTrainerFeedback(ZrUserPlayerData::CONTEXT_MATCH, ZrUserPlayerData::TERM_SHORT, 0.4f);
    player.UpdateMatchExpectation(ZrUserPlayerData::TERM_SHORT);
    EXPECT_NEAR(data.GetExpectation(ZrUserPlayerData::TERM_SHORT, ZrUserPlayerData::CONTEXT_MATCH), 0.726f, 1e-6f);

    // Handling: f = 0.5 gives 0; f = 0 gives -(1 - 0.5 C); f = 1 gives 1. Talk with trainer talk 0.5.
    const struct
    {
        f32 m_fFactor, m_fHandling, m_fTalk;
    } responses[] = {{0.5f, 0.0f, 0.5f}, {0.0f, -0.7f, 0.5f - 0.25f * 0.8f}, {1.0f, 1.0f, 0.5f + 0.25f * 1.2f}};
    ZrUserPlayersDataTable::SetTrainerTalk(data.GetRecord(), 0.5f);
    for (const auto& c : responses) {
        ZrUserPersonsDataTable::SetSatisfactionFactorPlayersHandling(player.GetPerson().GetRecord(), c.m_fFactor);
        player.UpdateHandlingResponse();
        player.UpdateTalkResponse();
        EXPECT_NEAR(data.GetState()->m_fHandlingResponse, c.m_fHandling, 1e-6f) << c.m_fFactor;
        EXPECT_NEAR(data.GetState()->m_fTalkResponse, c.m_fTalk, 1e-6f) << c.m_fFactor;
    }
}

TEST_F(UserPlayerTest, TendenciesGrowFromMatchToTrainingToFreeTime)
{
    const ZrUserPlayer player = NewUserPlayer();
    const ZrUserPlayerData& data = player.GetUserPlayerData();
    SetMoodPoint(player, -0.5f, 0.0f);
    player.UpdateBadBehaviorTendencies();
    // Raw values at mood (-0.5, 0) with fieriness and conscientiousness 0.
    const f32 raw[5] = {0.0f, 0.1f, 0.35f, 0.25f, 0.25f};
    const f32 weights[3] = {0.8f, 1.0f, 1.2f};
    for (i32 activity = 0; activity < 3; ++activity) {
        EXPECT_EQ(data.GetBadBehaviorTendency(activity, ZrBehaviorData::BADBEHA_TYPE_NONE), 0.0f);
        for (i32 type = 1; type <= 4; ++type)
            EXPECT_NEAR(data.GetBadBehaviorTendency(activity, type), raw[type] * weights[activity], 1e-6f)
                << activity << " " << type;
    }
    // A happy mood leaves no tendency below 0.
    SetMoodPoint(player, 1.0f, 1.0f);
    player.UpdateBadBehaviorTendencies();
    EXPECT_EQ(data.GetBadBehaviorTendency(0, ZrBehaviorData::BADBEHA_TYPE_VIOLENCE), 0.0f);
    EXPECT_EQ(data.GetBadBehaviorTendency(2, ZrBehaviorData::BADBEHA_TYPE_NORESPECT), 0.0f);
    player.UpdateSociability();
    EXPECT_EQ(data.GetSociability(), 1.0f);
}

TEST_F(UserPlayerTest, MainIssueAndMoodReasons)
{
    const ZrUserPlayer player = NewUserPlayer();
    const ZrUserPlayerData& data = player.GetUserPlayerData();
    player.EnsureIssues();
    const struct
    {
        f32 m_afX[3];   // macro-state x of training, free time, match
        i32 m_aiAction[3]; // last mark action kept before the marks are recomputed; -1 leaves it
        i32 m_iLevel, m_iIndex;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, {-1, -1, -1}, 0, 3},
        {{-0.3f, -0.7f, -0.5f}, {-1, -1, -1}, 3, 1},
        // Every issue improved last: the highest mark among them, the first on ties.
        {{-0.5f, -0.3f, -0.5f}, {2, 2, 2}, 2, 0},
        // An improved issue waits behind any other marked issue.
        {{-0.7f, -0.3f, 0.0f}, {2, 0, -1}, 1, 1},
    };
    for (const auto& c : cases) {
        for (u32 i = 0; i < 3; ++i) {
            data.SetMacroStatePoint(i, ZrVec2(c.m_afX[i], 0.0f));
            // Marks are stored only when they change, so the stored action survives the recomputation.
            data.SetIssueSlot(i, ZrUserPlayerData::ComputeIssueMark(c.m_afX[i]),
                              c.m_aiAction[i] >= 0 ? c.m_aiAction[i] : 0);
        }
        player.SelectMainIssue();
        EXPECT_EQ(data.GetMainIssueLevel(), c.m_iLevel) << c.m_afX[0] << c.m_afX[1] << c.m_afX[2];
        EXPECT_EQ(data.GetMainIssueIndex(), c.m_iIndex) << c.m_afX[0] << c.m_afX[1] << c.m_afX[2];
    }

    // The mood change is the move from the previous mood point, and the free time explains it.
    ZrUserPersonState* state = player.GetPerson().GetState();
    for (u32 i = 0; i < 3; ++i)
        data.SetPreviousMacroStatePoint(i, ZrVec2(0.0f, 0.0f));
    data.SetMacroStatePoint(0, ZrVec2(0.1f, 0.0f));
    data.SetMacroStatePoint(1, ZrVec2(0.6f, 0.0f));
    data.SetMacroStatePoint(2, ZrVec2(-0.2f, 0.0f));
    state->SetMoodPoint(ZrVec2(0.0f, 0.0f));
    state->SetMoodPoint(ZrVec2(0.4f, 0.0f));
    player.UpdateMoodReasons();
    EXPECT_EQ(state->m_eVisibleMood, ZrUserPersonData::MOOD_HAPPY);
    EXPECT_EQ(data.GetMoodReason(), 1);
    EXPECT_EQ(state->m_eMoodChangeClass, 5);
    EXPECT_FLOAT_EQ(state->m_fMoodChangeSize, 0.4f);
    EXPECT_EQ(data.GetMoodChangeReason(), 1);
    state->SetMoodPoint(ZrVec2(0.4f, 0.0f));
    player.UpdateMoodReasons();
    EXPECT_EQ(state->m_eMoodChangeClass, 3);
    EXPECT_EQ(state->m_fMoodChangeSize, 0.0f);
}

TEST_F(UserPlayerTest, FriendshipCompatibilityIsWrittenBothWays)
{
    // Equal openness, neuroticism and conscientiousness, agreeableness and extroversion 0.
    const ZrUserPlayer a = NewUserPlayer(30, -20, 0, 0, 10);
    const ZrUserPlayer b = NewUserPlayer(30, -20, 0, 0, 10);
    a.ComputeFriendshipCompatibility(b.GetUserPlayerData());
    const u32 ra = a.GetUserPlayerData().GetRecord();
    const u32 rb = b.GetUserPlayerData().GetRecord();
    EXPECT_NEAR(ZrRelationData::FindOrCreate(ra, rb).GetFriendship(), 0.64f, 1e-6f);
    EXPECT_NEAR(ZrRelationData::FindOrCreate(rb, ra).GetFriendship(), 0.64f, 1e-6f);
    {
        BoolSettingScope off("ZR_SIMULATION_TURN_ON_PLAYER_FRIENDSHIP_DEBUG", false, true);
        a.ComputeFriendshipCompatibility(b.GetUserPlayerData());
    }
    EXPECT_EQ(ZrRelationData::FindOrCreate(ra, rb).GetFriendship(), 0.0f);
    EXPECT_EQ(ZrRelationData::FindOrCreate(rb, ra).GetFriendship(), 0.0f);

    const struct
    {
        i8 m_aiA[5], m_aiB[5]; // O, C, E, A, N
        f32 m_fW;
    } pairs[] = {
        // Opposite on every distance trait: I = -1, V = -0.8.
        {{50, 50, 0, 0, 50}, {-50, -50, 0, 0, -50}, -0.64f},
        // Agreeable and extrovert: V = 0.8 x 1.5 x 1.5 = 1.8, capped.
        {{0, 0, 100, 50, 0}, {0, 0, 100, 50, 0}, 1.0f},
        // I = 0.5 and mA = -0.25: V = 0.
        {{25, 25, 0, -25, 25}, {0, 0, 0, -25, 0}, 0.0f},
    };
    for (const auto& p : pairs) {
        const ZrUserPlayer x = NewUserPlayer(p.m_aiA[0], p.m_aiA[1], p.m_aiA[2], p.m_aiA[3], p.m_aiA[4]);
        const ZrUserPlayer y = NewUserPlayer(p.m_aiB[0], p.m_aiB[1], p.m_aiB[2], p.m_aiB[3], p.m_aiB[4]);
        EXPECT_NEAR(ZrUserPlayer::ComputeCompatibility(x.GetPerson().GetPerson(), y.GetPerson().GetPerson()),
                    p.m_fW, 1e-5f);
    }
}

TEST_F(UserPlayerTest, ScheduledEventsStoreTheBehaviourAndRefuseOutOfRangeInput)
{
    for (const char* name : {"ChangeRules", "CheckUnaddressedMarks", "HandleScheduledEventRun"})
        EXPECT_NE(UserPlayerScriptMethod(name), nullptr) << name;
    ZrUserPlayer player = NewUserPlayer();
    player.Setup(true);
    const ZrUserPlayerData& data = player.GetUserPlayerData();

    player.HandleScheduledEventRun(ZrBehaviorData::BADBEHA_ACTIVITY_TRAINING, ZrBehaviorData::BADBEHA_TYPE_LATENESS,
                                   0.6f);
    ZrBadBehavior stored = data.GetBadBehavior();
    EXPECT_EQ(stored.m_eActivity, ZrBehaviorData::BADBEHA_ACTIVITY_TRAINING);
    EXPECT_EQ(stored.m_eType, ZrBehaviorData::BADBEHA_TYPE_LATENESS);
    EXPECT_FLOAT_EQ(stored.m_fAmount, 0.6f);

    const struct
    {
        i32 m_iActivity, m_iType;
    } refused[] = {{3, 1}, {-1, 1}, {0, 5}, {1, -1}};
    for (const auto& c : refused) {
        const u32 warnings = ZrTestCountLogAfter(ZrLogger::WARNING, m_uSequence, "HandleScheduledEventRun");
        // Through the script thunk, as a script would call it.
        ZrRttiArg args[3];
        args[0].Set(ZrRttiType<ZrBehaviorData::BadBehaviorActivity>::Get(), c.m_iActivity);
        args[1].Set(ZrRttiType<ZrBehaviorData::BadBehaviorType>::Get(), c.m_iType);
        args[2].Set(ZrRttiType<f32>::Get(), 0.9f);
        ZrRttiArg result;
        UserPlayerScriptMethod("HandleScheduledEventRun")->m_pThunk(&result, &player, args);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, m_uSequence, "HandleScheduledEventRun"), warnings + 1);
        stored = data.GetBadBehavior();
        EXPECT_EQ(stored.m_eActivity, ZrBehaviorData::BADBEHA_ACTIVITY_TRAINING);
        EXPECT_EQ(stored.m_eType, ZrBehaviorData::BADBEHA_TYPE_LATENESS);
        EXPECT_FLOAT_EQ(stored.m_fAmount, 0.6f);
    }
}

TEST_F(UserPlayerTest, EventsReachTheReactionSetOrTheMatchHook)
{
    const ZrUserPlayer offender = NewUserPlayer();
    const ZrUserPlayerData& data = offender.GetUserPlayerData();
    ASSERT_NE(offender.GetReactionSet(), nullptr);
    data.SetBadBehavior(ZrBehaviorData::BADBEHA_ACTIVITY_MATCH, ZrBehaviorData::BADBEHA_TYPE_VIOLENCE, 0.5f);
    EXPECT_TRUE(offender.NotifyOwnOffence());
    EXPECT_EQ(data.GetBadBehavior().m_eType, ZrBehaviorData::BADBEHA_TYPE_NONE);

    // An injury with a punishment moves the punishment mood; one without does not.
    const ZrUserPlayer injured = NewUserPlayer();
    injured.OnPlayerEvent(0, 1);
    EXPECT_EQ(injured.GetUserPlayerData().GetPunishment(ZrUserPlayerData::TERM_SHORT), 0.0f);
    injured.OnPlayerEvent(1, 1);
    EXPECT_NE(injured.GetUserPlayerData().GetPunishment(ZrUserPlayerData::TERM_SHORT), 0.0f);

    // Without the match's hook the events are quiet and the flag events answer false.
    EXPECT_FALSE(offender.OnAction61(true, 3));
    ZrUserPlayer::SetMatchEventHook(&RecordMatchEvent);
    s_uHookCalls = 0;
    s_bHookResult = true;
    EXPECT_TRUE(offender.OnAction62(false, 7));
    EXPECT_EQ(s_uHookAction, 62u);
    EXPECT_EQ(s_uHookRole, u32(ZrUserPlayer::EVENT_WITNESS));
    EXPECT_EQ(s_iHookValue, 7);
    offender.OnAction57Target();
    EXPECT_EQ(s_uHookAction, 57u);
    EXPECT_EQ(s_uHookRole, u32(ZrUserPlayer::EVENT_TARGET));
    offender.OnAction38Seen(-2);
    EXPECT_EQ(s_iHookValue, -2);
    EXPECT_EQ(s_uHookCalls, 3u);
    ZrUserPlayer::SetMatchEventHook(nullptr);

    // A copy binds the same person and state.
    const ZrUserPlayer copy = offender;
    EXPECT_EQ(copy.GetUserPlayerData().GetState(), data.GetState());
    EXPECT_EQ(copy.GetPerson().GetState(), offender.GetPerson().GetState());
    EXPECT_EQ(copy.GetReactionSet(), offender.GetReactionSet());
}

TEST_F(UserPlayerTest, SetupMakesTheIssuesAndLeavesEveryValueFinite)
{
    std::vector<ZrUserPlayer> players;
    for (i8 t = -60; t <= 60; t += 40)
        players.push_back(NewUserPlayer(t, i8(-t / 2), t, i8(t / 3), i8(-t)));
    for (const ZrUserPlayer& player : players)
        player.Setup(true);
    EXPECT_EQ(m_pData->GetUserPlayersIssuesTable()->GetLiveRowCount(), 3u * players.size());
    for (const ZrUserPlayer& player : players)
        player.Setup(false);
    EXPECT_EQ(m_pData->GetUserPlayersIssuesTable()->GetLiveRowCount(), 3u * players.size());
    for (const ZrUserPlayer& player : players) {
        const ZrUserPlayerData& data = player.GetUserPlayerData();
        EXPECT_EQ(data.GetDate().m_uDate, ZrDate(2024, 9, 1, 10, 0).m_uDate);
        const ZrUserPlayerState* s = data.GetState();
        const f32 values[] = {s->m_fTalkResponse,     s->m_fHandlingResponse,       s->m_fSociability,
                              s->m_vPersonalityPoint.m_fX, s->m_vPersonalityPoint.m_fY,
                              player.GetPerson().GetState()->m_fSatisfaction,
                              player.GetPerson().GetSatisfactionFactor(0), player.GetPerson().GetSatisfactionFactor(1)};
        for (f32 v : values)
            EXPECT_TRUE(std::isfinite(v));
        for (u32 i = 0; i < ZrUserPlayerState::MOOD_STATE_COUNT; ++i)
            EXPECT_TRUE(std::isfinite(data.GetPersonalityAngle(i)));
        player.UpdateLeadershipDrive();
        EXPECT_GE(data.GetLeadershipDrive(), 0.0f);
        EXPECT_LE(data.GetLeadershipDrive(), 1.0f);
    }
}

TEST_F(UserPlayerTest, RefreshesAroundAMatchCarryTheResultIntoThePersonsJudgements)
{
    const u32 other = AddSquad(u"Oskarby");
    const ZrDbRowRef club = m_pData->GetUserSquadsTable()->CreateRow();
    ZrUserSquadsDataTable::SetSquad(club.m_uRecord, ZrDbRowRef::FromRecord(m_uSquad));
    const ZrDivisionData league(AddDivision(ZrDivisionData::TYPE_LEAGUE));
    Enter(league.GetRecord(), m_uSquad);
    Enter(league.GetRecord(), other);
    ZrDivisionsDataTable::SetTotSquads(league.GetRecord(), 2);
    AddGroup(AddRound(league.GetRecord(), 38, 1.0f, true));
    const u32 calendar = AddCalendar(league.GetRecord(), 2024);
    const u32 match = AddMatch(calendar, ZrDate(2024, 8, 20), 1, other, m_uSquad);

    const ZrUserPlayer player = NewUserPlayer();
    player.Setup(true);
    const ZrUserPersonData& person = player.GetPerson();
    const ZrUserPersonDivisionData record = person.GetDivisionData(&league);
    // Nothing played yet, so nothing is at stake: no reaction at set-up or before the match.
    player.Refresh(false, true);
    EXPECT_EQ(record.GetState()->m_fResultReaction, 0.0f);
    EXPECT_EQ(person.GetState()->m_fResultMood, 0.0f);
    ZrCalendarMatchesDataTable::SetHomeScore(match, 0);
    ZrCalendarMatchesDataTable::SetAwayScore(match, 2);
    ZrUserSquadsDivisionsDataTable::SetMatchObjectiveImportance(league.GetUserSquadDivisionRecord().m_uRecord, 1.0f);
    // After the away win the league (his first division) reacts as a match result, and the mood follows it.
    player.Refresh(true, false);
    EXPECT_FLOAT_EQ(record.GetState()->m_fResultReaction, 0.25f);
    EXPECT_FLOAT_EQ(person.GetState()->m_fResultMood, 0.25f);
    EXPECT_GT(person.GetSatisfactionFactor(0), 0.5f);
    EXPECT_TRUE(std::isfinite(person.GetState()->m_afMoodVector[0]));
    EXPECT_GT(person.GetState()->m_afMoodVector[0], 0.0f);
}
