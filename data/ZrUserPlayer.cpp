// ZrUserPlayer: runs the psychology of one player of the user's club over his UserPlayers row and run-time state.
//
// Sections: 1. Descriptor  2. Construction  3. Set-up and first values  4. Refresh  5. Satisfaction and tendencies
//           6. Issues, mood reasons, leadership and friendship  7. Events, judgements and offences
#include "data/ZrUserPlayer.h"

#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "core/ZrRandomizer.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrPersonData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrPlayerReactionSet.h"
#include "data/ZrPsychologySettings.h"
#include "data/ZrRelationData.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserPersonDivisionData.h"
#include "rtti/ZrRttiClass.h"

#include <cmath>
#include <vector>

//-----------------------------------------------------------------------------
// 1. Descriptor
//-----------------------------------------------------------------------------
namespace
{
constexpr f32 USER_PLAYER_EPS = 1.1920929e-07f;
// Mixed into the simulation draw that seeds the first bad-behaviour amount.
constexpr u32 BAD_BEHAVIOR_SEED_MASK = 123459876u;

ZrUserPlayer::MatchEventHook s_pMatchEventHook = nullptr;

void BuildUserPlayer(ZrRttiGenericClass* type)
{
    using P = ZrUserPlayer;
    ZrRttiRegisterMethod<P, &P::ChangeRules>(type, "ChangeRules");
    ZrRttiRegisterMethod<P, &P::CheckUnaddressedMarks>(type, "CheckUnaddressedMarks");
    ZrRttiRegisterMethod<P, &P::HandleScheduledEventRun>(type, "HandleScheduledEventRun");
}

f32 ClampSigned(f32 v)
{
    return ZrMath::Clamp(v, -1.0f, 1.0f);
}

f32 ClampFraction(f32 v)
{
    return ZrMath::Clamp(v, 0.0f, 1.0f);
}

// -1 for a value whose sign bit is set (-0 included), else +1.
f32 SignOf(f32 v)
{
    return std::signbit(v) ? -1.0f : 1.0f;
}
} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrUserPlayer, "ZrUserPlayer", 131, 0, BuildUserPlayer)

void ZrUserPlayer::SetMatchEventHook(MatchEventHook hook)
{
    s_pMatchEventHook = hook;
}

//-----------------------------------------------------------------------------
// 2. Construction
//-----------------------------------------------------------------------------
ZrUserPlayer::ZrUserPlayer()
{
    Bind();
}

ZrUserPlayer::ZrUserPlayer(const ZrPlayerData& player) : m_kData(player.GetUserPlayerData())
{
    Bind();
}

ZrUserPlayer::ZrUserPlayer(const ZrUserPlayerData& data) : m_kData(data)
{
    Bind();
}

ZrUserPlayer::ZrUserPlayer(const ZrUserPlayer& other) : ZrRttiObject(other), m_kData(other.m_kData)
{
    Bind();
}

ZrUserPlayer& ZrUserPlayer::operator=(const ZrUserPlayer& other)
{
    m_kData = other.m_kData;
    Bind();
    return *this;
}

void ZrUserPlayer::Bind()
{
    m_kPerson = m_kData.GetUserPerson();
    m_pReactions = ZrPlayerReactionSet::Instance();
    m_pGameState = ZrDataServiceHolder::GetGameState();
}

//-----------------------------------------------------------------------------
// 3. Set-up and first values
//-----------------------------------------------------------------------------
namespace
{
ZrPersonData PersonalityOf(const ZrUserPersonData& person)
{
    return person.GetPerson();
}

ZrPlayerData PlayerOf(const ZrUserPlayerData& data)
{
    return ZrPlayerData(data.GetPlayerRecord());
}

// The player's relative quality for the criterion in his squad; the neutral 0.5 without his run-time data.
f32 RelativeQuality(const ZrUserPlayerData& data, u32 criterion)
{
    const ZrPlayerDataVolatile* v = data.GetPlayerRecord() ? PlayerOf(data).GetVolatile() : nullptr;
    if (!v)
        return 0.5f;
    return criterion == 0 ? v->m_fMarketValue : criterion < 4 ? v->m_afValues21[criterion - 1] : 0.5f;
}

f32 UserFloat(f32 (*read)(u32), const ZrUserPlayerData& data)
{
    return data.IsNull() || !ZrUserPlayersDataTable::GetBound() ? 0.0f : read(data.GetRecord());
}
} // namespace

void ZrUserPlayer::Setup(bool firstTime) const
{
    ZR_ASSERT(!IsNull());
    m_kPerson.Refresh(firstTime);
    // Two readings of the same date: the elapsed time starts at 0.
    const ZrDate now = GetCurrentGameDate();
    m_kData.SetDate(now);
    m_kData.SetElapsed(0);
    if (firstTime) {
        ResetPsychology();
        InitBadBehavior();
    }
    EnsureIssues();
    InitPersonalityAngles();
    Refresh(false, false);
}

void ZrUserPlayer::ResetPsychology() const
{
    UpdateValues();
    const f32 s = PersonalityOf(m_kPerson).GetSelfConfidence();
    const f32 best = PlayerOf(m_kData).GetBestRoleRating(m_kPerson.GetCriterion());
    for (u32 term = 0; term < 2; ++term) {
        for (u32 context = 0; context < 2; ++context) {
            m_kData.SetFactTeamShortMatch(0.5f);
            const f32 behaviour = context == ZrUserPlayerData::CONTEXT_MATCH
                                      ? ZrUserPersonData::CombineScore(best, 0.0f, 0.2f * s)
                                      : 0.5f;
            m_kData.SetBehavior(context, term, behaviour);
            m_kData.SetTrainerFeedback(context, term, 0.0f);
            m_kData.SetTrainerPromise(context, term, -1.0f);
        }
        m_kData.SetFact(term, 0.0f);
        m_kData.SetNeeds(term, 0.0f);
        m_kData.SetPunishment(term, 0.0f);
        m_kData.SetTactics(term, 0.0f);
    }
    m_kData.SetTrainerPromisedSeverity(-1);
    m_kData.SetTrainerPromisedCoherence(-1);
    m_kData.SetTrainerPromisedTrainIntensity(-1);
    m_kData.SetTrainerPromisedTrainCondition(-1);
    m_kData.SetTrainerPromisedTrainVariability(-1);
    ApplyRulesChange();
    m_kData.SetTrainerKeepPromises(0.5f);
    m_kData.SetTrainerChangePromises(0.5f);
    m_kData.SetTrainerTalk(0.5f);
    m_kData.SetTrainerEnforceRules(0.5f);
    m_kData.SetTrainerTrainIntensity(0.0f);
    m_kData.SetTrainerTrainVariability(0.5f);
    m_kData.SetTrainerTrainCondition(0.0f);
    m_kData.SetLoveTribuneSupporters(0.5f);
    m_kData.SetLoveFamilySupporters(0.5f);
    m_kData.SetLoveHardcoreSupporters(0.5f);
    SetSocialPull(ZrVec2(0.0f, 0.0f));
}

void ZrUserPlayer::InitBadBehavior() const
{
    m_kData.SetBadBehaviorActivity(ZrBehaviorData::BADBEHA_ACTIVITY_FREE);
    m_kData.SetBadBehaviorType(ZrBehaviorData::BADBEHA_TYPE_NONE);
    // The generator's floats lie in (0, 1], so the amount is never 0 and at most the limit.
    ZrRandUint draw(i32(g_kRandomizerSimulation.Draw() ^ BAD_BEHAVIOR_SEED_MASK));
    m_kData.SetBadBehaviorEntity(draw.GetRandomFloat() * g_fBadBehaviorInitialisationLimitMax);
    m_kData.SetLeading(0.5f);
}

void ZrUserPlayer::EnsureIssues() const
{
    for (u32 i = 0; i < ZrUserPlayerState::ISSUE_COUNT; ++i)
        m_kData.GetOrCreateIssue(i);
}

f32 ZrUserPlayer::PersonalityAngle(f32 v)
{
    const f32 r = 1.0f - std::fabs(v);
    const f32 r6 = r * r * r * r * r * r;
    return 0.5f * SignOf(v) * (r6 - 1.0f);
}

void ZrUserPlayer::InitPersonalityAngles() const
{
    if (g_bSimulationSetPlayerPersonalityAngleToValueNew) {
        for (u32 i = 0; i < ZrUserPlayerState::MOOD_STATE_COUNT; ++i)
            m_kData.SetPersonalityAngle(i, g_fSimulationSetPlayerPersonalityAngleToValue);
        return;
    }
    const ZrPersonData person = PersonalityOf(m_kPerson);
    const f32 s = person.GetSelfConfidence();
    m_kData.SetPersonalityAngle(STATE_BEHAVIOR, 0.25f * s + 0.75f);
    const f32 fiery = PersonalityAngle(person.GetFieriness());
    m_kData.SetPersonalityAngle(STATE_FACT, fiery);
    m_kData.SetPersonalityAngle(STATE_APPROACH, fiery);
    const f32 k = PersonalityAngle(ClampSigned(s * (1.0f - 0.75f * person.GetEmotionality())));
    for (u32 state : {STATE_FEEDBACK, STATE_PROMISE, STATE_NEEDS, STATE_PUNISHMENT, STATE_TACTICS})
        m_kData.SetPersonalityAngle(state, k);
    const f32 c = PersonalityAngle(-person.GetConscientiousness());
    for (u32 state : {STATE_RULES_COHERENCE, STATE_RULES_SEVERITY, STATE_TRAINER_CONDITION, STATE_TRAINER_INTENSITY,
                      STATE_TRAINER_VARIABILITY})
        m_kData.SetPersonalityAngle(state, c);
}

void ZrUserPlayer::UpdateValues() const
{
    const u32 criterion = m_kPerson.GetCriterion();
    const f32 s = 0.2f * PersonalityOf(m_kPerson).GetSelfConfidence();
    m_kData.SetAbsoluteValue(ClampFraction(PlayerOf(m_kData).GetBestRoleRating(criterion) + s));
    m_kData.SetRelativeValue(ClampFraction(RelativeQuality(m_kData, criterion) + s));
}

//-----------------------------------------------------------------------------
// 4. Refresh
//-----------------------------------------------------------------------------
void ZrUserPlayer::Refresh(bool afterMatch, bool beforeMatch) const
{
    ZR_ASSERT(!IsNull());
    const ZrUserPersonData person = m_kData.GetUserPerson();
    ZrUserPlayerData data = m_kData;
    if (beforeMatch) {
        person.UpdateBeforeMatch();
        if (m_pReactions)
            m_pReactions->ResetShortTerm(data);
    }
    if (afterMatch)
        person.UpdateAfterMatch();
    UpdateExpectations();
    if (m_pReactions)
        m_pReactions->UpdatePlayer(data);
    UpdatePersonalityPoint();
    ApplyPersonalityPoint();
    UpdateSatisfaction();
    SelectMainIssue();
    UpdateMoodReasons();
}

void ZrUserPlayer::ChangeRules() const
{
    if (IsNull())
        return;
    ApplyRulesChange();
    Refresh(false, false);
}

void ZrUserPlayer::UpdateExpectations() const
{
    for (u32 term = 0; term < 2; ++term) {
        UpdateMatchExpectation(term);
        UpdateOtherExpectation(term);
    }
}

namespace
{
// (O + 1) / 2: how open the player is to the trainer's feedback.
f32 FeedbackOpenness(const ZrUserPersonData& person)
{
    return (PersonalityOf(person).GetOpenness() + 1.0f) * 0.5f;
}
} // namespace

void ZrUserPlayer::UpdateMatchExpectation(u32 term) const
{
    const f32 r = UserFloat(&ZrUserPlayersDataTable::GetRelativeValue, m_kData);
    const f32 a = UserFloat(&ZrUserPlayersDataTable::GetAbsoluteValue, m_kData);
    const f32 b = m_kData.GetBehavior(ZrUserPlayerData::CONTEXT_MATCH, term);
    const f32 feedback = m_kData.GetTrainerFeedback(ZrUserPlayerData::CONTEXT_MATCH, term);
    const f32 value = r * (1.0f + 0.5f * (b - a)) * (1.0f + 0.5f * feedback * FeedbackOpenness(m_kPerson));
    m_kData.SetExpectation(ZrUserPlayerData::CONTEXT_MATCH, term, ClampFraction(value));
}

void ZrUserPlayer::UpdateOtherExpectation(u32 term) const
{
    const f32 d = m_kData.GetBehavior(ZrUserPlayerData::CONTEXT_OTHER, term) - 0.5f;
    const f32 s = d > 0.0f ? 1.0f : -1.0f;
    const f32 feedback = m_kData.GetTrainerFeedback(ZrUserPlayerData::CONTEXT_OTHER, term);
    const f32 value = 0.5f + d * (1.0f + 0.5f * s * feedback * FeedbackOpenness(m_kPerson));
    m_kData.SetExpectation(ZrUserPlayerData::CONTEXT_OTHER, term, ClampFraction(value));
}

void ZrUserPlayer::UpdatePersonalityPoint() const
{
    const f32 third = 0.33333334f;
    f32 x = 0.0f;
    f32 y = 0.0f;
    for (u32 i = 0; i < ZrUserPlayerState::MACRO_STATE_COUNT; ++i) {
        const ZrVec2 p = m_kData.GetMacroStatePoint(i);
        x += p.m_fX * third;
        y += p.m_fY * third;
    }
    m_kData.SetPersonalityPoint(ZrVec2(ClampSigned(x), ClampSigned(y)));
}

void ZrUserPlayer::ApplyPersonalityPoint() const
{
    ZrUserPersonState* state = m_kPerson.GetState();
    if (!state)
        return;
    const ZrVec2 p = m_kData.GetPersonalityPoint();
    state->SetMoodPoint(ZrVec2(ClampSigned(p.m_fX), ClampSigned(p.m_fY)));
}

//-----------------------------------------------------------------------------
// 5. Satisfaction and tendencies
//-----------------------------------------------------------------------------
void ZrUserPlayer::UpdateSatisfaction() const
{
    const ZrUserPersonData person = m_kPerson;
    person.UpdateOverallResults();
    UpdatePlayersHandlingFactor();
    m_kPerson.UpdateSatisfaction();
    UpdateTalkResponse();
    UpdateHandlingResponse();
    UpdateBadBehaviorTendencies();
    UpdateSociability();
}

void ZrUserPlayer::UpdatePlayersHandlingFactor() const
{
    f32 sum = 0.0f;
    for (u32 i = STATE_FEEDBACK; i < ZrUserPlayerState::MOOD_STATE_COUNT; ++i)
        sum += m_kData.GetMoodStateValue(i);
    m_kPerson.SetSatisfactionFactor(1, ClampFraction(0.5f + 0.5f * sum));
}

void ZrUserPlayer::UpdateTalkResponse() const
{
    const f32 f = m_kPerson.GetSatisfactionFactor(1);
    const f32 t = UserFloat(&ZrUserPlayersDataTable::GetTrainerTalk, m_kData);
    const f32 d = 0.5f * f + 0.5f * t - 0.5f;
    const f32 s = d >= USER_PLAYER_EPS ? 1.0f : -1.0f;
    const f32 e = PersonalityOf(m_kPerson).GetExtroversion();
    m_kData.SetTalkResponse(ClampFraction(0.5f + d * (1.0f + 0.5f * s * e)));
}

void ZrUserPlayer::UpdateHandlingResponse() const
{
    f32 v = 2.0f * m_kPerson.GetSatisfactionFactor(1) - 1.0f;
    if (v <= -USER_PLAYER_EPS)
        v *= 1.0f - 0.5f * PersonalityOf(m_kPerson).GetConscientiousness();
    m_kData.SetHandlingResponse(ClampSigned(v));
}

void ZrUserPlayer::UpdateBadBehaviorTendencies() const
{
    const ZrUserPersonState* state = m_kPerson.GetState();
    const f32 x = state ? state->m_afMoodPoint[0] : 0.0f;
    const f32 y = state ? state->m_afMoodPoint[1] : 0.0f;
    const ZrPersonData person = PersonalityOf(m_kPerson);
    const f32 f = person.GetFieriness();
    const f32 c = person.GetConscientiousness();
    const f32 raw[4] = {
        g_fUserplayerdataMoodXViolence * x + g_fUserplayerdataPersonalityViolence * f +
            g_fUserplayerdataMoodYViolence * y + g_fUserplayerdataBaselineViolence,
        g_fUserplayerdataMoodXLateness * x + g_fUserplayerdataPersonalityLateness * c +
            g_fUserplayerdataMoodYLateness * y + g_fUserplayerdataBaselineLateness,
        g_fUserplayerdataMoodXNocare * x + g_fUserplayerdataPersonalityNocare * c + g_fUserplayerdataMoodYNocare * y +
            g_fUserplayerdataBaselineNocare,
        0.5f * (g_fUserplayerdataPersonalityNorespect * c +
                g_fUserplayerdataMoodXNorespect * x * (1.0f + 0.5f * g_fUserplayerdataMoodYNorespect * y)) +
            g_fUserplayerdataBaselineNorespect,
    };
    for (i32 activity = 0; activity < i32(ZrBehaviorData::ACTIVITY_COUNT); ++activity) {
        const f32 weight = 0.8f + 0.2f * f32(activity);
        for (i32 type = ZrBehaviorData::BADBEHA_TYPE_VIOLENCE; type <= ZrBehaviorData::BADBEHA_TYPE_NORESPECT; ++type)
            m_kData.SetBadBehaviorTendency(activity, type, ClampFraction(raw[type - 1] * weight));
    }
}

void ZrUserPlayer::UpdateSociability() const
{
    const ZrUserPersonState* state = m_kPerson.GetState();
    const f32 x = state ? state->m_afMoodPoint[0] : 0.0f;
    const f32 y = state ? state->m_afMoodPoint[1] : 0.0f;
    m_kData.SetSociability(ClampSigned(x * (1.0f + 0.5f * y)));
}

//-----------------------------------------------------------------------------
// 6. Issues, mood reasons, leadership and friendship
//-----------------------------------------------------------------------------
void ZrUserPlayer::SelectMainIssue() const
{
    i32 level = 0;
    i32 index = ZrUserPlayerState::NO_MAIN_ISSUE;
    i32 fallbackLevel = 0;
    i32 fallbackIndex = ZrUserPlayerState::NO_MAIN_ISSUE;
    for (u32 i = 0; i < ZrUserPlayerState::ISSUE_COUNT; ++i) {
        m_kData.UpdateIssueMark(i, m_kData.GetMacroStatePoint(i).m_fX);
        const i32 mark = m_kData.GetIssueMark(i);
        const i32 action = m_kData.GetIssueLastMarkAction(i);
        // An issue that last improved waits behind any other marked issue.
        if (mark > level && action != 2) {
            level = mark;
            index = i32(i);
        } else if (mark > fallbackLevel && action == 2) {
            fallbackLevel = mark;
            fallbackIndex = i32(i);
        }
    }
    if (level == 0 && fallbackLevel != 0) {
        level = fallbackLevel;
        index = fallbackIndex;
    }
    m_kData.SetMainIssueLevel(level);
    m_kData.SetMainIssueIndex(index);
}

void ZrUserPlayer::UpdateMoodReasons() const
{
    ZrUserPersonState* state = m_kPerson.GetState();
    if (!state)
        return;
    const ZrVec2 point(state->m_afMoodPoint[0], state->m_afMoodPoint[1]);
    i32 moodClass = ZrUserPersonData::MOOD_NEUTRAL;
    const f32 intensity = ZrUserPersonData::ClassifyMood(point, &moodClass);
    state->SetVisibleMood(moodClass);
    state->SetVisibleMoodIntensity(intensity);

    std::vector<ZrVec2> points;
    std::vector<ZrVec2> changes;
    for (u32 i = 0; i < ZrUserPlayerState::MACRO_STATE_COUNT; ++i) {
        const ZrVec2 now = m_kData.GetMacroStatePoint(i);
        const ZrVec2 before = m_kData.GetPreviousMacroStatePoint(i);
        points.push_back(now);
        changes.push_back(ZrVec2(now.m_fX - before.m_fX, now.m_fY - before.m_fY));
    }
    m_kData.SetMoodReason(i32(ZrUserPersonData::SelectBestMatch(points, moodClass)));

    // The change since the previous mood point, which the mood-point step keeps.
    i32 changeClass = 3;
    const f32 size = ZrUserPersonData::ClassifyMoodChange(
        ZrVec2(point.m_fX - state->m_afPreviousMoodPoint[0], point.m_fY - state->m_afPreviousMoodPoint[1]),
        &changeClass);
    state->SetMoodChangeClass(changeClass);
    state->SetMoodChangeSize(size);
    m_kData.SetMoodChangeReason(i32(ZrUserPersonData::SelectBestMatch(changes, changeClass)));
}

void ZrUserPlayer::UpdateLeadershipDrive() const
{
    const f32 leadership = PlayerOf(m_kData).GetLeadership(false);
    const f32 q0 = RelativeQuality(m_kData, 0);
    m_kData.SetLeadershipDrive(ClampFraction(ZrUserPlayerData::GetLeadershipDriveHigh() * (leadership - 0.5f) +
                                             ZrUserPlayerData::GetLeadershipDriveLow() * (q0 - 0.5f)));
}

f32 ZrUserPlayer::ComputeCompatibility(const ZrPersonData& a, const ZrPersonData& b)
{
    if (!g_bSimulationTurnOnPlayerFriendshipDebug)
        return 0.0f;
    const f32 meanE = (a.GetExtroversion() + b.GetExtroversion()) * 0.5f;
    const f32 meanA = (a.GetAgreeableness() + b.GetAgreeableness()) * 0.5f;
    const f32 distance = std::fabs(a.GetOpenness() - b.GetOpenness()) +
                         std::fabs(a.GetNeuroticism() - b.GetNeuroticism()) +
                         std::fabs(a.GetConscientiousness() - b.GetConscientiousness());
    const f32 i = ClampSigned(1.0f - distance / 1.5f);
    const f32 v = 0.8f * (SignOf(i) * i * i + meanA) * (1.0f + 0.5f * meanE);
    return ClampSigned(SignOf(v) * v * v);
}

void ZrUserPlayer::ComputeFriendshipCompatibility(const ZrUserPlayerData& other) const
{
    const f32 w = ComputeCompatibility(PersonalityOf(m_kPerson), PersonalityOf(other.GetUserPerson()));
    ZrRelationData relation = ZrRelationData::FindOrCreate(m_kData.GetRecord(), other.GetRecord());
    if (!relation.IsNull())
        relation.SetFriendship(w);
}

void ZrUserPlayer::SetSocialPull(const ZrVec2& pull) const
{
    m_kData.SetSocialPull(pull);
}

void ZrUserPlayer::ClearBadBehaviorType() const
{
    m_kData.ClearBadBehaviorType();
}

//-----------------------------------------------------------------------------
// 7. Events, judgements and offences
//-----------------------------------------------------------------------------
void ZrUserPlayer::HandleScheduledEventRun(ZrBehaviorData::BadBehaviorActivity activity,
                                           ZrBehaviorData::BadBehaviorType type, f32 amount) const
{
    if (!ZrBehaviorData::IsValidActivity(activity) || type < ZrBehaviorData::BADBEHA_TYPE_NONE ||
        type > ZrBehaviorData::BADBEHA_TYPE_NORESPECT) {
        ZR_LOG_WARNING("HandleScheduledEventRun: activity %d or type %d out of range\n", i32(activity), i32(type));
        return;
    }
    if (IsNull())
        return;
    // Stored first, so the refresh below already sees it.
    m_kData.SetBadBehavior(activity, type, amount);
    ApplyEventValue(ZrBehaviorData::ComputeSeverity(ZrBadBehavior(activity, type, amount)));
    Refresh(false, false);
}

// The reaction set has no reaction for event values, judgements, promises, rule changes or simulated days: these
// reach it and change nothing.
void ZrUserPlayer::ApplyEventValue(f32) const {}
void ZrUserPlayer::JudgeAbsoluteValue(i32, i32, f32) const {}
void ZrUserPlayer::JudgeRelativeValue(i32, i32, f32) const {}
void ZrUserPlayer::JudgeBehavior(i32, i32, i32, f32) const {}
void ZrUserPlayer::PromiseDecision(i32, i32, f32) const {}
bool ZrUserPlayer::PromiseMethods(i32) const
{
    return false;
}
void ZrUserPlayer::ApplyRulesChange() const {}
void ZrUserPlayer::OnSimulatedDay() const {}

namespace
{
bool SendMatchEvent(const ZrUserPlayer& player, u32 action, u32 role, i32 value)
{
    return s_pMatchEventHook ? s_pMatchEventHook(player, action, role, value) : false;
}
} // namespace

void ZrUserPlayer::OnAction37() const
{
    SendMatchEvent(*this, 37, EVENT_ACTOR, 0);
}

void ZrUserPlayer::OnAction38() const
{
    SendMatchEvent(*this, 38, EVENT_ACTOR, 0);
}

void ZrUserPlayer::OnAction38Seen(i32 value) const
{
    SendMatchEvent(*this, 38, EVENT_WITNESS, value);
}

void ZrUserPlayer::OnAction57(bool flag) const
{
    SendMatchEvent(*this, 57, EVENT_ACTOR, flag ? 1 : 0);
}

void ZrUserPlayer::OnAction57Target() const
{
    SendMatchEvent(*this, 57, EVENT_TARGET, 0);
}

void ZrUserPlayer::OnAction57Seen() const
{
    SendMatchEvent(*this, 57, EVENT_WITNESS, 0);
}

void ZrUserPlayer::OnAction58() const
{
    SendMatchEvent(*this, 58, EVENT_WITNESS, 0);
}

void ZrUserPlayer::OnAction59(bool isActor, bool valueIsZero) const
{
    SendMatchEvent(*this, 59, isActor ? EVENT_ACTOR : EVENT_WITNESS, valueIsZero ? 1 : 0);
}

void ZrUserPlayer::OnAction60(bool isActor, u8 value) const
{
    SendMatchEvent(*this, 60, isActor ? EVENT_ACTOR : EVENT_WITNESS, value);
}

bool ZrUserPlayer::OnAction61(bool isActor, u8 value) const
{
    return SendMatchEvent(*this, 61, isActor ? EVENT_ACTOR : EVENT_WITNESS, value);
}

bool ZrUserPlayer::OnAction62(bool isActor, u8 value) const
{
    return SendMatchEvent(*this, 62, isActor ? EVENT_ACTOR : EVENT_WITNESS, value);
}

bool ZrUserPlayer::NotifyOwnOffence() const
{
    if (!m_pReactions || IsNull())
        return false;
    ZrUserPlayerData data = m_kData;
    m_pReactions->OnPunishmentAvoided(data);
    return true;
}

void ZrUserPlayer::NotifyTeamMateOffence(const ZrUserPlayerData& offender) const
{
    if (!m_pReactions || IsNull())
        return;
    ZrUserPlayerData data = m_kData;
    m_pReactions->OnUnpunishedBehaviourSeen(data, offender);
}

void ZrUserPlayer::NotifyNoOffence() const
{
    if (!m_pReactions || IsNull())
        return;
    ZrUserPlayerData data = m_kData;
    m_pReactions->OnNoPunishmentNeeded(data);
}

void ZrUserPlayer::OnPlayerEvent(u8 punishment, u8 goodConditions) const
{
    if (!m_pReactions || IsNull())
        return;
    ZrUserPlayerData data = m_kData;
    m_pReactions->OnInjured(data, goodConditions != 0, punishment != 0);
}

void ZrUserPlayer::OnTeamMateEvent(u8 punishment, const ZrUserPlayerData& injured) const
{
    if (!m_pReactions || IsNull())
        return;
    ZrUserPlayerData data = m_kData;
    m_pReactions->OnTeammateInjured(data, injured, punishment != 0);
}
