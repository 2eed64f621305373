// ZrSentenceFunctions: the script-visible static functions of ZrSentence: conditions, asks, judgements, promises,
// interface openers and text functions. Each reaches its data from the subject through the entity's components; a
// missing subject or component gives the neutral answer (false, 0, nothing, the empty text).
//
// Sections: 1. finding the data  2. conditions  3. asks  4. judgements, promises and interface openers  5. texts
#include "club/sentences/ZrSentence.h"

#include "ai/ZrAiAgentEntity.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrNonplayerDataComponent.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrPromisesDirector.h"
#include "career/dialogue/ZrStadiumLockersManager.h"
#include "core/ZrLogger.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrGameStateProvider.h"
#include "data/ZrNonplayerData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPersonDivisionData.h"
#include "data/ZrUserPlayer.h"
#include "data/ZrUserSquadData.h"
#include "game/flow/ZrGameDirector.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "world/ZrPeopleEntities.h"

#include <cfloat>
#include <cmath>
#include <map>

//-----------------------------------------------------------------------------
// 1. Finding the data
//-----------------------------------------------------------------------------
namespace
{
// 2^-23: the tolerance of the satisfaction and friendship comparisons.
constexpr f32 EPSILON = 1.1920929e-07f;
constexpr i32 NEUTRAL_MOOD = 3;

bool InRange(f32 v, f32 min, f32 max)
{
    return !std::isnan(v) && min <= v && v <= max;
}

// Period and topic as indices: any value other than 0 counts as 1, so no code reads beyond the four entries.
u32 Index(u32 code)
{
    return code != 0 ? 1u : 0u;
}

// The player's user data through his data component, brought up to date first; false for any other subject.
bool FindPlayer(ZrEntity* subject, ZrUserPlayerData* out, ZrPlayerDataComponent** component = nullptr)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(subject);
    ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (!data)
        return false;
    *out = data->GetUserPlayerData();
    if (component)
        *component = data;
    return !out->IsNull() && out->GetState();
}

u32 Row(const ZrUserPlayerData& player)
{
    return player.GetRecord();
}

// The person record of a player or of a nonplayer (staff, journalists, supporters) and which of the two it is.
struct Person
{
    ZrUserPersonData m_kRecord;
    ZrUserPlayerData m_kPlayer;
    ZrNonplayerData m_kNonplayer;
    bool m_bPlayer = false;
    bool m_bNonplayer = false;

    ZrUserPersonState* State() const { return m_kRecord.GetState(); }
    i32 Mood() const { return State() ? State()->m_eVisibleMood : NEUTRAL_MOOD; }
    i32 MoodChange() const { return State() ? State()->m_eMoodChangeClass : NEUTRAL_MOOD; }
    f32 Satisfaction() const { return State() ? State()->m_fSatisfaction : 0.5f; }
};

bool FindPerson(ZrEntity* subject, Person* out)
{
    if (!subject)
        return false;
    if (ZrPlayerBaseEntity::DynamicCast(subject)) {
        if (!FindPlayer(subject, &out->m_kPlayer))
            return false;
        out->m_kRecord = out->m_kPlayer.GetUserPerson();
        out->m_bPlayer = true;
        return !out->m_kRecord.IsNull();
    }
    auto* component = static_cast<ZrNonplayerDataComponent*>(
        subject->GetComponentByRtti(ZrNonplayerDataComponent::GetStaticRtti()));
    if (!component || !component->HasData())
        return false;
    out->m_kNonplayer = component->GetNonplayerData();
    out->m_kRecord = out->m_kNonplayer.GetUserPerson();
    out->m_bNonplayer = true;
    return !out->m_kRecord.IsNull();
}

// The mood or mood-change reason of a person: -1 when the mood (or change) is neutral.
bool PersonReason(ZrEntity* subject, bool change, f32* out)
{
    Person person;
    if (!FindPerson(subject, &person))
        return false;
    if ((change ? person.MoodChange() : person.Mood()) == NEUTRAL_MOOD) {
        *out = -1.0f;
        return true;
    }
    if (person.m_bPlayer) {
        *out = f32(change ? person.m_kPlayer.GetMoodChangeReason() : person.m_kPlayer.GetMoodReason());
        return true;
    }
    if (person.m_bNonplayer) {
        const ZrNonplayerState* state = person.m_kNonplayer.GetState();
        const i32 choice = state ? (change ? state->m_iChangeSourceChoice : state->m_iMoodSourceChoice) : 0;
        *out = f32(person.m_kNonplayer.GetMoodSourceCode(u32(choice)));
        return true;
    }
    return false;
}

template <class T>
bool IsA(ZrEntity* subject)
{
    return subject && ZrRttiClass::IsKindOf(subject->GetRtti(), T::GetStaticRtti());
}

i32 NonplayerType(ZrEntity* subject)
{
    if (!IsA<ZrJournalistEntity>(subject))
        return -1;
    Person person;
    return FindPerson(subject, &person) && person.m_bNonplayer ? i32(person.m_kNonplayer.GetType()) : -1;
}

ZrDate SentenceToday()
{
    ZrDate today;
    if (ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState())
        game->GetCurrentDate(&today);
    return today;
}

// The user squad's last played match: among its divisions, the one whose latest played match is the latest.
bool FindLastMatch(ZrSquadData* userSquad, ZrCalendarMatchData* match)
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (user.IsNull())
        return false;
    *userSquad = user.GetSquad();
    ZrDivisionData division;
    if (userSquad->IsNull() || !userSquad->GetDivisionOfLastMatch(&division))
        return false;
    ZrDate date;
    u8 day = 0;
    bool home = false;
    return division.GetLastPlayedMatch(*userSquad, &date, &day, &home, match) && !match->IsNull();
}

// The user squad's next match, whether it plays at home, and its match day.
bool FindNextMatch(ZrSquadData* userSquad, ZrCalendarMatchData* match, bool* home, u8* day)
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (user.IsNull())
        return false;
    *userSquad = user.GetSquad();
    ZrDivisionData division;
    if (userSquad->IsNull() || !userSquad->GetDivisionOfNextMatch(&division))
        return false;
    ZrDate date;
    return division.GetNextMatch(*userSquad, day, home, &date, match) && !match->IsNull();
}

// Whole days of (today - the match's date), each step truncated toward zero, are fewer than one.
bool WithinADay(const ZrCalendarMatchData& match)
{
    const i64 seconds =
        ZrCalendarMatchesDataTable::GetDate(match.GetRecord()).Subtract(SentenceToday()).GetSeconds();
    return seconds / 60 / 60 / 24 < 1;
}

bool IsUserSquad(const ZrDbRowRef& squad)
{
    ZrDataTable* table = ZrUserSquadsDataTable::GetBound();
    if (!table || !squad.m_uRecord)
        return false;
    for (u32 slot = 0; slot < table->GetRowCount(); ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (row.m_uRecord && ZrUserSquadsDataTable::GetSquad(row.m_uRecord).m_uRecord == squad.m_uRecord)
            return true;
    }
    return false;
}

f32 LastResultDifference(bool penalties)
{
    ZrSquadData user;
    ZrCalendarMatchData match;
    if (!FindLastMatch(&user, &match))
        return FLT_MAX;
    const u32 m = match.GetRecord();
    i32 d = penalties ? i32(ZrCalendarMatchesDataTable::GetHomePenalty(m)) -
                            i32(ZrCalendarMatchesDataTable::GetAwayPenalty(m))
                      : i32(ZrCalendarMatchesDataTable::GetHomeScore(m)) -
                            i32(ZrCalendarMatchesDataTable::GetAwayScore(m));
    if (IsUserSquad(ZrCalendarMatchesDataTable::GetSquadAway(m)))
        d = -d;
    return f32(d);
}

// The division record of the division parameter: 0 the person's general record, else the record of the division in
// which his squad is active (the general one when it has none).
ZrUserPersonDivisionData DivisionRecord(const Person& person, u32 division)
{
    if (division == 0)
        return person.m_kRecord.GetDivisionData(nullptr);
    std::vector<ZrDivisionData> divisions;
    person.m_kRecord.GetDivisions(&divisions);
    return person.m_kRecord.GetDivisionData(divisions.empty() ? nullptr : &divisions.front());
}

i32 MoodClass(const ZrVec2& point)
{
    i32 moodClass = NEUTRAL_MOOD;
    ZrUserPersonData::ClassifyMood(point, &moodClass);
    return moodClass;
}

template <class T>
T* FindRunningComponent()
{
    ZrLevel* level = ZrSentence::GetRunningLevel();
    return level ? static_cast<T*>(level->GetComponentByRtti(T::GetStaticRtti())) : nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
// 2. Conditions
//-----------------------------------------------------------------------------
namespace
{
// A player condition: the value the reader takes from his data, tested against the range.
template <class Reader>
bool PlayerRange(ZrEntity* subject, f32 min, f32 max, Reader read)
{
    ZrUserPlayerData player;
    return FindPlayer(subject, &player) && InRange(read(player), min, max);
}

template <class Reader>
bool PlayerTest(ZrEntity* subject, Reader test)
{
    ZrUserPlayerData player;
    return FindPlayer(subject, &player) && test(player);
}

using T = ZrUserPlayersDataTable;
} // namespace

bool ZrSentence::ConditionAbsoluteValue(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) { return T::GetAbsoluteValue(Row(p)); });
}

bool ZrSentence::ConditionRelativeValue(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) { return T::GetRelativeValue(Row(p)); });
}

bool ZrSentence::ConditionSatisfactionOverall(ZrEntity* s, f32 min, f32 max)
{
    Person person;
    return FindPerson(s, &person) && InRange(person.Satisfaction(), min, max);
}

bool ZrSentence::ConditionBehaviorMatch(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) { return T::GetBehaviorShortMatch(Row(p)); });
}

bool ZrSentence::ConditionBehaviorMatchDelta(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) {
        return T::GetBehaviorShortMatch(Row(p)) - T::GetAbsoluteValue(Row(p));
    });
}

bool ZrSentence::ConditionBehaviorSeason(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) { return T::GetBehaviorLongMatch(Row(p)); });
}

bool ZrSentence::ConditionBehaviorSeasonDelta(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) {
        return T::GetBehaviorLongMatch(Row(p)) - T::GetAbsoluteValue(Row(p));
    });
}

bool ZrSentence::ConditionLastTrainerInputType(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) { return f32(p.GetLastTrainerInputType()); });
}

bool ZrSentence::ConditionLastTrainerInputValue(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) { return p.GetLastTrainerInputValue(); });
}

bool ZrSentence::ConditionLastTrainerInputReaction(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) { return p.GetLastTrainerInputReaction(); });
}

bool ZrSentence::ConditionJudgementLastMatch(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) {
        return T::GetTrainerFeedbackShortMatch(Row(p)) + T::GetBehaviorShortMatch(Row(p));
    });
}

bool ZrSentence::ConditionFeedbackReactionLastMatch(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) { return p.GetEmotion(0, 2, 0); });
}

bool ZrSentence::ConditionPromiseNextMatch(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) { return T::GetTrainerPromiseShortMatch(Row(p)); });
}

bool ZrSentence::ConditionPromiseLongMatch(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) { return T::GetTrainerPromiseLongMatch(Row(p)); });
}

bool ZrSentence::ConditionPromiseReactionNextMatch(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) { return p.GetEmotion(0, 4, 0); });
}

bool ZrSentence::ConditionPromiseReactionLongMatch(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) { return p.GetEmotion(0, 4, 1); });
}

bool ZrSentence::ConditionIssuePresent(ZrEntity* s, f32, f32)
{
    return PlayerTest(s, [](const ZrUserPlayerData& p) { return p.GetMainIssueLevel() > 0; });
}

bool ZrSentence::ConditionGreenIssuePresent(ZrEntity* s, f32, f32)
{
    return PlayerTest(s, [](const ZrUserPlayerData& p) { return p.GetMainIssueLevel() == 1; });
}

bool ZrSentence::ConditionYellowIssuePresent(ZrEntity* s, f32, f32)
{
    return PlayerTest(s, [](const ZrUserPlayerData& p) { return p.GetMainIssueLevel() == 2; });
}

bool ZrSentence::ConditionRedIssuePresent(ZrEntity* s, f32, f32)
{
    return PlayerTest(s, [](const ZrUserPlayerData& p) { return p.GetMainIssueLevel() == 3; });
}

bool ZrSentence::ConditionIssueReason(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData& p) {
        return p.GetMainIssueLevel() != 0 ? f32(p.GetMainIssueIndex()) : -1.0f;
    });
}

bool ZrSentence::ConditionIssueReasonSpecific(ZrEntity* s, f32 min, f32 max)
{
    return PlayerRange(s, min, max, [](const ZrUserPlayerData&) { return -1.0f; });
}

bool ZrSentence::ConditionMoodNotNeutral(ZrEntity* s, f32, f32)
{
    Person person;
    return FindPerson(s, &person) && person.Mood() != NEUTRAL_MOOD;
}

bool ZrSentence::ConditionMoodReason(ZrEntity* s, f32 min, f32 max)
{
    f32 v = 0.0f;
    return PersonReason(s, false, &v) && InRange(v, min, max);
}

bool ZrSentence::ConditionMoodChangeReason(ZrEntity* s, f32 min, f32 max)
{
    f32 v = 0.0f;
    return PersonReason(s, true, &v) && InRange(v, min, max);
}

bool ZrSentence::ConditionHighestReasonPositive(ZrEntity* s, f32, f32)
{
    Person person;
    return FindPerson(s, &person) && person.Satisfaction() > 0.5f;
}

bool ZrSentence::ConditionBadBehavior(ZrEntity* s, f32, f32)
{
    return PlayerTest(s, [](const ZrUserPlayerData& p) { return T::GetBadBehaviorType(Row(p)) != 0; });
}

bool ZrSentence::ConditionPlacePitch(ZrEntity*, f32, f32)
{
    // The path graph under the person comes with the agents' pathfinding; without it no node is on the pitch.
    return false;
}

bool ZrSentence::ConditionPlaceLockerRoom(ZrEntity* s, f32, f32)
{
    ZrAiAgentEntity* agent = ZrAiAgentEntity::DynamicCast(s);
    if (!agent)
        return false;
    const ZrGameDirector* director = ZrGameDirector::FindInLevel(GetRunningLevel());
    if (!director) {
        ZR_LOG_ERROR("%s", "Game Director not available\n");
        return false;
    }
    return director->GetEntityPlace(agent).m_uValue == ZrLabel8("LockersRoom").m_uValue;
}

bool ZrSentence::ConditionIsNonplayer(ZrEntity* s, f32, f32)
{
    return !IsA<ZrPlayerBaseEntity>(s);
}

bool ZrSentence::ConditionIsJournalist(ZrEntity* s, f32, f32)
{
    return IsA<ZrJournalistEntity>(s);
}

bool ZrSentence::ConditionIsJournalistFavourable(ZrEntity* s, f32, f32)
{
    return NonplayerType(s) == ZrNonplayerData::NONPLAYER_PRESS_FAVOURABLE;
}

bool ZrSentence::ConditionIsJournalistNeutral(ZrEntity* s, f32, f32)
{
    return NonplayerType(s) == ZrNonplayerData::NONPLAYER_PRESS_NEUTRAL;
}

bool ZrSentence::ConditionIsJournalistUnFavourable(ZrEntity* s, f32, f32)
{
    return NonplayerType(s) == ZrNonplayerData::NONPLAYER_PRESS_UNFAVOURABLE;
}

bool ZrSentence::ConditionIsPresident(ZrEntity* s, f32, f32)
{
    return IsA<ZrPresidentEntity>(s);
}

namespace
{
bool IsLockersDialogueState(u32 state)
{
    const ZrStadiumLockersManager* lockers = FindRunningComponent<ZrStadiumLockersManager>();
    return lockers && lockers->GetDialogueState() == state;
}
} // namespace

bool ZrSentence::ConditionIsPrematchLockersTeamDialogue(ZrEntity*, f32, f32)
{
    return IsLockersDialogueState(ZrStadiumLockersManager::DIALOGUE_STATE_PREMATCH);
}

bool ZrSentence::ConditionIsHalftimeLockersTeamDialogue(ZrEntity*, f32, f32)
{
    return IsLockersDialogueState(ZrStadiumLockersManager::DIALOGUE_STATE_HALFTIME);
}

bool ZrSentence::ConditionIsPostmatchLockersTeamDialogue(ZrEntity*, f32, f32)
{
    return IsLockersDialogueState(ZrStadiumLockersManager::DIALOGUE_STATE_POSTMATCH);
}

bool ZrSentence::ConditionIsPrematchPressDialogue(ZrEntity*, f32, f32)
{
    ZrSquadData user;
    ZrCalendarMatchData match;
    bool home = false;
    u8 day = 0;
    return FindNextMatch(&user, &match, &home, &day) && WithinADay(match);
}

bool ZrSentence::ConditionIsPostmatchPressDialogue(ZrEntity*, f32, f32)
{
    ZrSquadData user;
    ZrCalendarMatchData match;
    return FindLastMatch(&user, &match) && WithinADay(match);
}

bool ZrSentence::ConditionIsHomeMatch(ZrEntity*, f32, f32)
{
    ZrSquadData user;
    ZrCalendarMatchData match;
    bool home = false;
    u8 day = 0;
    return FindNextMatch(&user, &match, &home, &day) && home;
}

bool ZrSentence::ConditionIsFirstMatch(ZrEntity*, f32, f32)
{
    ZrSquadData user;
    ZrCalendarMatchData match;
    bool home = false;
    u8 day = 0;
    return FindNextMatch(&user, &match, &home, &day) && ZrCalendarMatchesDataTable::GetDay(match.GetRecord()) == 1;
}

// The match result of a player's team comes from the match player entities, which the match activity brings;
// no subject is one yet, so these answer as for any other subject.
bool ZrSentence::ConditionIsTeamWinning(ZrEntity* s, f32, f32)
{
    return AskMatchResult(s, 0, 0, 0, 0) > 0;
}

bool ZrSentence::ConditionIsTeamLosing(ZrEntity* s, f32, f32)
{
    return AskMatchResult(s, 0, 0, 0, 0) < 0;
}

bool ZrSentence::ConditionIsTeamDrawing(ZrEntity*, f32, f32)
{
    return false;
}

bool ZrSentence::TeamAbsoluteValueDifference(ZrEntity*, f32 min, f32 max)
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (user.IsNull())
        return false;
    ZrSquadData squad;
    ZrCalendarMatchData match;
    bool home = false;
    u8 day = 0;
    if (!FindNextMatch(&squad, &match, &home, &day))
        return InRange(0.0f, min, max);
    const ZrDbRowRef other = home ? ZrCalendarMatchesDataTable::GetSquadAway(match.GetRecord())
                                  : ZrCalendarMatchesDataTable::GetSquadHome(match.GetRecord());
    const f32 own = squad.ComputeRating(0, true, false);
    const f32 opponent = ZrSquadData(other.m_uRecord).ComputeRating(0, true, false);
    return InRange(own - opponent, min, max);
}

bool ZrSentence::SeasonalGoalLeaguePositionDifference(ZrEntity*, f32, f32)
{
    // The seasonal goal is not kept by the club data yet: no goal, no difference to test.
    return false;
}

bool ZrSentence::ConditionLastResultGoalsDifferenceInRange(ZrEntity* s, f32 min, f32 max)
{
    return InRange(GetLastResultGoalsDifference(s, 0, 0, 0, 0), min, max);
}

bool ZrSentence::ConditionLastResultPenaltyShootoutDifferenceInRange(ZrEntity* s, f32 min, f32 max)
{
    return InRange(GetLastResultPenaltyShootoutDifference(s, 0, 0, 0, 0), min, max);
}

bool ZrSentence::ConditionLastMatchHadPenaltyShootout(ZrEntity*, f32, f32)
{
    ZrSquadData user;
    ZrCalendarMatchData match;
    if (!FindLastMatch(&user, &match))
        return false;
    return ZrCalendarMatchesDataTable::GetHomePenalty(match.GetRecord()) != 0 ||
           ZrCalendarMatchesDataTable::GetAwayPenalty(match.GetRecord()) != 0;
}

bool ZrSentence::IsPostMatch(ZrEntity*, f32, f32)
{
    return false;
}

bool ZrSentence::IsPreSeason(ZrEntity*, f32, f32)
{
    return false;
}

bool ZrSentence::IsNewPlayer(ZrEntity*, f32, f32)
{
    return false;
}

//-----------------------------------------------------------------------------
// 3. Asks
//-----------------------------------------------------------------------------
namespace
{
template <class Reader>
f32 PlayerAsk(ZrEntity* subject, Reader read)
{
    ZrUserPlayerData player;
    return FindPlayer(subject, &player) ? f32(read(player)) : 0.0f;
}

template <class Reader>
f32 PersonAsk(ZrEntity* subject, Reader read)
{
    Person person;
    return FindPerson(subject, &person) ? f32(read(person)) : 0.0f;
}

// The emotion of a factor (its number is the reaction kind) for the period (term) and topic (context).
f32 Emotion(ZrEntity* subject, u32 factor, u32 period, u32 topic)
{
    return PlayerAsk(subject, [&](const ZrUserPlayerData& p) { return p.GetEmotion(Index(topic), factor, Index(period)); });
}

f32 MoodState(ZrEntity* subject, u32 slot)
{
    return PlayerAsk(subject, [&](const ZrUserPlayerData& p) { return MoodClass(p.GetMoodStateVector(slot)); });
}

f32 Factor(ZrEntity* subject, u32 factor)
{
    return PersonAsk(subject, [&](const Person& p) { return p.m_kRecord.GetSatisfactionFactor(factor); });
}

template <class Reader>
f32 DivisionAsk(ZrEntity* subject, u32 division, Reader read)
{
    return PersonAsk(subject, [&](const Person& p) {
        const ZrUserPersonDivisionData record = DivisionRecord(p, division);
        return record.IsNull() ? 0.0f : f32(read(record));
    });
}

template <class Reader>
f32 DivisionStateAsk(ZrEntity* subject, u32 division, Reader read)
{
    return DivisionAsk(subject, division, [&](const ZrUserPersonDivisionData& r) {
        return r.GetState() ? read(*r.GetState()) : 0.0f;
    });
}
} // namespace

f32 ZrSentence::AskNull(ZrEntity*, u32, u32, u32, u32)
{
    return 0.0f;
}

f32 ZrSentence::AskAbsoluteValue(ZrEntity* s, u32, u32, u32, u32)
{
    return PlayerAsk(s, [](const ZrUserPlayerData& p) { return T::GetAbsoluteValue(Row(p)); });
}

f32 ZrSentence::AskRelativeValue(ZrEntity* s, u32, u32, u32, u32)
{
    return PlayerAsk(s, [](const ZrUserPlayerData& p) { return T::GetRelativeValue(Row(p)); });
}

f32 ZrSentence::AskBehavior(ZrEntity* s, u32 period, u32 topic, u32, u32)
{
    return PlayerAsk(s, [&](const ZrUserPlayerData& p) {
        if (period != 0)
            return topic != 0 ? T::GetBehaviorLongOther(Row(p)) : T::GetBehaviorLongMatch(Row(p));
        return topic != 0 ? T::GetBehaviorShortOther(Row(p)) : T::GetBehaviorShortMatch(Row(p));
    });
}

f32 ZrSentence::AskExpectation(ZrEntity* s, u32 period, u32 topic, u32, u32)
{
    return PlayerAsk(s, [&](const ZrUserPlayerData& p) { return p.GetExpectation(Index(period), Index(topic)); });
}

f32 ZrSentence::AskEmotionBehavior(ZrEntity* s, u32 period, u32 topic, u32, u32)
{
    return Emotion(s, 0, period, topic);
}

f32 ZrSentence::AskEmotionFact(ZrEntity* s, u32 period, u32, u32, u32)
{
    return Emotion(s, 1, period, 0);
}

f32 ZrSentence::AskEmotionFeedback(ZrEntity* s, u32 period, u32 topic, u32, u32)
{
    return Emotion(s, 2, period, topic);
}

f32 ZrSentence::AskEmotionNeeds(ZrEntity* s, u32 period, u32, u32, u32)
{
    return Emotion(s, 3, period, 0);
}

f32 ZrSentence::AskEmotionPromise(ZrEntity* s, u32 period, u32 topic, u32, u32)
{
    return Emotion(s, 4, period, topic);
}

f32 ZrSentence::AskEmotionPunishment(ZrEntity* s, u32 period, u32, u32, u32)
{
    return Emotion(s, 5, period, 0);
}

f32 ZrSentence::AskEmotionRulesCoherence(ZrEntity* s, u32, u32, u32, u32)
{
    return Emotion(s, 6, 0, 0);
}

f32 ZrSentence::AskEmotionRulesSeverity(ZrEntity* s, u32, u32, u32, u32)
{
    return Emotion(s, 7, 0, 0);
}

f32 ZrSentence::AskEmotionTactics(ZrEntity* s, u32 period, u32, u32, u32)
{
    return Emotion(s, 8, period, 0);
}

f32 ZrSentence::AskEmotionTrainingCondition(ZrEntity* s, u32, u32, u32, u32)
{
    return Emotion(s, 9, 0, 0);
}

f32 ZrSentence::AskEmotionTrainingIntensity(ZrEntity* s, u32, u32, u32, u32)
{
    return Emotion(s, 10, 0, 0);
}

f32 ZrSentence::AskEmotionTrainingVariability(ZrEntity* s, u32, u32, u32, u32)
{
    return Emotion(s, 11, 0, 0);
}

// The four trainer emotions of the volatile data, in the order keep, change, talk, enforce.
f32 ZrSentence::AskEmotionKeepPromises(ZrEntity* s, u32, u32, u32, u32)
{
    return PlayerAsk(s, [](const ZrUserPlayerData& p) { return p.GetTrainerEmotion(0); });
}

f32 ZrSentence::AskEmotionChangePromises(ZrEntity* s, u32, u32, u32, u32)
{
    return PlayerAsk(s, [](const ZrUserPlayerData& p) { return p.GetTrainerEmotion(1); });
}

f32 ZrSentence::AskEmotionTalk(ZrEntity* s, u32, u32, u32, u32)
{
    return PlayerAsk(s, [](const ZrUserPlayerData& p) { return p.GetTrainerEmotion(2); });
}

f32 ZrSentence::AskEmotionEnforceRules(ZrEntity* s, u32, u32, u32, u32)
{
    return PlayerAsk(s, [](const ZrUserPlayerData& p) { return p.GetTrainerEmotion(3); });
}

f32 ZrSentence::AskStateApproach(ZrEntity* s, u32, u32, u32, u32)
{
    return PlayerAsk(s, [](const ZrUserPlayerData& p) { return p.GetMoodStateValue(ZrUserPlayer::STATE_APPROACH); });
}

f32 ZrSentence::AskIssueReason(ZrEntity* s, u32, u32, u32, u32)
{
    return PlayerAsk(s, [](const ZrUserPlayerData& p) {
        return p.GetMainIssueLevel() != 0 ? f32(p.GetMainIssueIndex()) : 1.0f;
    });
}

f32 ZrSentence::AskIssueReasonSpecific(ZrEntity* s, u32, u32, u32, u32)
{
    ZrUserPlayerData player;
    return FindPlayer(s, &player) ? -1.0f : 0.0f;
}

f32 ZrSentence::AskMoodStateApproach(ZrEntity* s, u32, u32, u32, u32)
{
    return MoodState(s, ZrUserPlayer::STATE_APPROACH);
}

#define ZR_SENTENCE_MOOD_STATE_ASK(name, slot)                                                                        \
    f32 ZrSentence::name(ZrEntity* s, u32, u32, u32, u32) { return MoodState(s, slot); }
ZR_SENTENCE_MOOD_STATE_ASK(AskMoodStateBehavior, 0)
ZR_SENTENCE_MOOD_STATE_ASK(AskMoodStateFact, 1)
ZR_SENTENCE_MOOD_STATE_ASK(AskMoodStateFeedback, 2)
ZR_SENTENCE_MOOD_STATE_ASK(AskMoodStateNeeds, 3)
ZR_SENTENCE_MOOD_STATE_ASK(AskMoodStatePromise, 4)
ZR_SENTENCE_MOOD_STATE_ASK(AskMoodStatePunishment, 5)
ZR_SENTENCE_MOOD_STATE_ASK(AskMoodStateRulesCoherence, 6)
ZR_SENTENCE_MOOD_STATE_ASK(AskMoodStateRulesSeverity, 7)
ZR_SENTENCE_MOOD_STATE_ASK(AskMoodStateTactics, 8)
ZR_SENTENCE_MOOD_STATE_ASK(AskMoodStateTrainerCondition, 9)
ZR_SENTENCE_MOOD_STATE_ASK(AskMoodStateTrainerIntensity, 10)
ZR_SENTENCE_MOOD_STATE_ASK(AskMoodStateTrainerVariability, 11)
#undef ZR_SENTENCE_MOOD_STATE_ASK

f32 ZrSentence::AskMoodReason(ZrEntity* s, u32, u32, u32, u32)
{
    Person person;
    if (!FindPerson(s, &person))
        return 0.0f;
    f32 v = 0.0f;
    return PersonReason(s, false, &v) ? v : 0.0f;
}

f32 ZrSentence::AskMoodReasonSpecific(ZrEntity* s, u32, u32, u32, u32)
{
    return PersonAsk(s, [](const Person& p) {
        if (p.Mood() == NEUTRAL_MOOD)
            return -1.0f;
        return p.State() ? f32(u32(p.State()->m_iMoodSource)) : 0.0f;
    });
}

f32 ZrSentence::AskAttitude(ZrEntity* s, u32, u32, u32, u32)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(s);
    ZrPlayerDataComponent* component = player ? player->GetDataComponent() : nullptr;
    ZrPlayerDataVolatile* data = component ? component->GetPlayerData().GetVolatile() : nullptr;
    return data ? f32(data->m_eAttitudeClass) : 0.0f;
}

f32 ZrSentence::AskTeamAvailableValue(ZrEntity* s, u32, u32, u32 division, u32)
{
    return DivisionAsk(s, division, [](const ZrUserPersonDivisionData& r) { return r.GetTeamAvailableValue(); });
}

f32 ZrSentence::AskTeamTrainerValue(ZrEntity* s, u32, u32, u32 division, u32)
{
    return DivisionAsk(s, division, [](const ZrUserPersonDivisionData& r) { return r.GetTeamTrainerValue(); });
}

f32 ZrSentence::AskTeamRelativeValue(ZrEntity* s, u32, u32, u32 division, u32)
{
    return DivisionAsk(s, division, [](const ZrUserPersonDivisionData& r) { return r.GetTeamRelativeValue(); });
}

f32 ZrSentence::AskTeamAbsoluteBehavior(ZrEntity* s, u32, u32, u32 division, u32)
{
    return DivisionAsk(s, division, [](const ZrUserPersonDivisionData& r) { return r.GetTeamAbsoluteBehavior(); });
}

f32 ZrSentence::AskTeamRelativeBehavior(ZrEntity* s, u32, u32, u32 division, u32)
{
    return DivisionAsk(s, division, [](const ZrUserPersonDivisionData& r) { return r.GetTeamRelativeBehavior(); });
}

// The division record's run-time part keeps one expectation view for the next result as for the results so far.
f32 ZrSentence::AskTeamResultExpectation(ZrEntity* s, u32, u32, u32 division, u32)
{
    return DivisionStateAsk(s, division, [](const ZrUserPersonDivisionState& r) { return r.m_fExpectationView; });
}

f32 ZrSentence::AskTeamNextMatchResultExpectation(ZrEntity* s, u32, u32, u32 division, u32)
{
    return DivisionStateAsk(s, division, [](const ZrUserPersonDivisionState& r) { return r.m_fExpectationView; });
}

f32 ZrSentence::AskTeamResultReaction(ZrEntity* s, u32, u32, u32 division, u32)
{
    return DivisionStateAsk(s, division, [](const ZrUserPersonDivisionState& r) { return r.m_fResultReaction; });
}

f32 ZrSentence::AskTeamResultSatisfaction(ZrEntity* s, u32, u32, u32 division, u32)
{
    return DivisionStateAsk(s, division, [](const ZrUserPersonDivisionState& r) { return r.m_fResultHappiness; });
}

f32 ZrSentence::AskTeamResultReason(ZrEntity* s, u32, u32, u32 division, u32)
{
    return DivisionAsk(s, division, [](const ZrUserPersonDivisionData& r) { return f32(r.GetMoodReason()); });
}

f32 ZrSentence::AskTeamAbsoluteValue(ZrEntity* s, u32, u32, u32, u32)
{
    return PersonAsk(s, [](const Person& p) { return ZrUserPersonsDataTable::GetTeamAbsoluteValue(p.m_kRecord.GetRecord()); });
}

f32 ZrSentence::AskTeamResultMoodState(ZrEntity* s, u32, u32, u32, u32)
{
    return PersonAsk(s, [](const Person& p) {
        const ZrUserPersonState* state = p.State();
        return state ? f32(MoodClass(ZrVec2(state->m_afMoodPoint[0], state->m_afMoodPoint[1]))) : f32(NEUTRAL_MOOD);
    });
}

f32 ZrSentence::AskTeamResultOverallSatisfaction(ZrEntity* s, u32, u32, u32, u32)
{
    return Factor(s, 0);
}

f32 ZrSentence::AskSatisfactionPlayers(ZrEntity* s, u32, u32, u32, u32)
{
    return Factor(s, 1);
}

f32 ZrSentence::AskSatisfactionSupporters(ZrEntity* s, u32, u32, u32, u32)
{
    return Factor(s, 2);
}

f32 ZrSentence::AskSatisfactionPress(ZrEntity* s, u32, u32, u32, u32)
{
    return Factor(s, 3);
}

f32 ZrSentence::AskSatisfactionPresident(ZrEntity* s, u32, u32, u32, u32)
{
    Person person;
    return FindPerson(s, &person) ? person.m_kRecord.GetSatisfactionFactor(4) : 0.5f;
}

f32 ZrSentence::AskSatisfactionTactics(ZrEntity* s, u32, u32, u32, u32)
{
    return Factor(s, 5);
}

f32 ZrSentence::AskSatisfactionAchievements(ZrEntity* s, u32, u32, u32, u32)
{
    return Factor(s, 6);
}

f32 ZrSentence::AskSatisfactionOverall(ZrEntity* s, u32, u32, u32, u32)
{
    return PersonAsk(s, [](const Person& p) { return p.Satisfaction(); });
}

f32 ZrSentence::AskSatisfactionReason(ZrEntity* s, u32, u32, u32, u32)
{
    return PersonAsk(s, [](const Person& p) {
        const bool positive = p.Satisfaction() - 0.5f >= EPSILON;
        f32 best = -100.0f;
        u32 answer = 0;
        for (u32 i = 0; i < ZrUserPersonState::FACTOR_COUNT; ++i) {
            const f32 value = p.m_kRecord.GetSatisfactionFactor(i);
            const f32 c = positive ? value - 0.5f : 0.5f - value;
            const f32 weight = p.State() ? p.State()->m_afFactorWeights[i] : 0.0f;
            const f32 product = c * weight;
            if (product - best >= EPSILON) {
                best = product;
                answer = i;
            }
        }
        return f32(answer);
    });
}

f32 ZrSentence::AskMeanFriendship(ZrEntity* s, u32, u32, u32, u32)
{
    return PlayerAsk(s, [](const ZrUserPlayerData& p) { return p.GetMeanFriendship(); });
}

f32 ZrSentence::AskNumBigFriends(ZrEntity* s, u32, u32, u32, u32)
{
    return PlayerAsk(s, [](const ZrUserPlayerData& p) { return f32(p.GetNumBigFriends()); });
}

f32 ZrSentence::AskFavourablePressReason(ZrEntity*, u32, u32, u32, u32)
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (user.IsNull())
        return FLT_MAX;
    const ZrUserPersonData person = user.GetNonplayer(ZrNonplayerData::NONPLAYER_PRESS_FAVOURABLE).GetUserPerson();
    if (person.IsNull())
        return 0.0f;
    const ZrUserPersonDivisionData record = person.GetDivisionData(nullptr);
    return record.IsNull() ? 0.0f : f32(record.GetMoodReason());
}

f32 ZrSentence::GetLastResultGoalsDifference(ZrEntity*, u32, u32, u32, u32)
{
    return LastResultDifference(false);
}

f32 ZrSentence::GetLastResultPenaltyShootoutDifference(ZrEntity*, u32, u32, u32, u32)
{
    return LastResultDifference(true);
}

i32 ZrSentence::AskMatchResult(ZrEntity*, u32, u32, u32, u32)
{
    // Only a match player entity has a team in a running match; none exists outside the match activity yet.
    return 0;
}

//-----------------------------------------------------------------------------
// 4. Judgements, promises and interface openers
//-----------------------------------------------------------------------------
namespace
{
// Steps 1..5 of a judgement: the player's data up to date, his psychology record registers, the data is written
// back (the record writes through); then the last trainer input with the reaction read after the registration.
template <class Register, class Reaction>
void Judge(ZrEntity* subject, i32 inputType, f32 value, Register registration, Reaction reaction)
{
    ZrUserPlayerData player;
    ZrPlayerDataComponent* component = nullptr;
    if (!FindPlayer(subject, &player, &component))
        return;
    const ZrUserPlayer& psychology = component->GetUserPlayer();
    if (psychology.IsNull())
        return;
    registration(psychology);
    player.SetLastTrainerInputType(inputType);
    player.SetLastTrainerInputValue(value);
    player.SetLastTrainerInputReaction(reaction(player));
}

void PromiseMethods(ZrEntity* subject, i32 factor)
{
    ZrUserPlayerData player;
    ZrPlayerDataComponent* component = nullptr;
    if (!FindPlayer(subject, &player, &component) || component->GetUserPlayer().IsNull())
        return;
    component->GetUserPlayer().PromiseMethods(factor);
}
} // namespace

void ZrSentence::JudgeRelativeValue(ZrEntity* s, u32, u32 topic, u32, u32 situation, f32 value)
{
    Judge(
        s, 0, value, [&](const ZrUserPlayer& p) { p.JudgeRelativeValue(i32(situation), i32(topic), value); },
        [&](const ZrUserPlayerData& p) { return p.GetEmotion(Index(topic), 2, 0); });
}

void ZrSentence::JudgeAbsoluteValue(ZrEntity* s, u32, u32 topic, u32, u32 situation, f32 value)
{
    Judge(
        s, 0, value, [&](const ZrUserPlayer& p) { p.JudgeAbsoluteValue(i32(situation), i32(topic), value); },
        [&](const ZrUserPlayerData& p) { return p.GetEmotion(Index(topic), 2, 0); });
}

void ZrSentence::JudgeBehavior(ZrEntity* s, u32 period, u32 topic, u32, u32 situation, f32 value)
{
    Judge(
        s, 0, value,
        [&](const ZrUserPlayer& p) { p.JudgeBehavior(i32(situation), i32(period), i32(topic), value); },
        [&](const ZrUserPlayerData& p) { return p.GetEmotion(Index(topic), 2, 0); });
}

void ZrSentence::PromiseDecision(ZrEntity* s, u32 period, u32 topic, u32, u32, f32 value)
{
    Judge(
        s, 1, value, [&](const ZrUserPlayer& p) { p.PromiseDecision(i32(period), i32(topic), value); },
        [&](const ZrUserPlayerData& p) { return p.GetEmotion(Index(topic), 4, Index(period)); });
}

void ZrSentence::PromiseMethodsSeverity(ZrEntity* s, u32, u32, u32, u32, f32)
{
    ::PromiseMethods(s, 7);
}

void ZrSentence::PromiseMethodsCoherence(ZrEntity* s, u32, u32, u32, u32, f32)
{
    ::PromiseMethods(s, 6);
}

void ZrSentence::OpenInterfaceTacticalEditor(ZrEntity*, u32, u32, u32, u32, f32)
{
    if (ZrPlaygroundGuiManager* gui = FindRunningComponent<ZrPlaygroundGuiManager>())
        gui->OpenTacticalEditor();
}

void ZrSentence::OpenInterfaceTrainingGroundRules(ZrEntity*, u32, u32, u32, u32, f32)
{
    // The ground-rules interface comes with the training screens: nothing to open until then.
}

void ZrSentence::MakePromise(ZrEntity* subject, u32 flags, u32 expiry)
{
    ZrLevel* level = GetRunningLevel();
    if (!level)
        return;
    ZrRefPtr<ZrLevel> hold(level);
    if (auto* promises = static_cast<ZrPromisesDirector*>(level->GetComponentByRtti(ZrPromisesDirector::GetStaticRtti())))
        promises->MakePromise(ZrPlayerBaseEntity::DynamicCast(subject), flags, expiry);
}

//-----------------------------------------------------------------------------
// 5. Texts
//-----------------------------------------------------------------------------
namespace
{
ZrString16 Number(i32 value)
{
    return ZrString16(u"%1").Arg(value);
}

ZrString16 SquadName(const ZrDbRowRef& squad)
{
    return squad.m_uRecord ? ZrSquadData(squad.m_uRecord).GetName() : ZrString16();
}

ZrString16 PlayerName(const ZrUserPlayerData& player)
{
    return player.IsNull() || !player.GetPlayerRecord() ? ZrString16()
                                                        : ZrPlayerData(player.GetPlayerRecord()).GetDisplayName();
}

// Winners are the away side for the away-win classes 3, 5 and 7, the home side otherwise (draws included).
bool AwayWon(const ZrCalendarMatchData& match)
{
    const u32 result = match.GetResult();
    return result == 3 || result == 5 || result == 7;
}

template <class Writer>
ZrString16 LastMatchText(Writer write)
{
    ZrSquadData user;
    ZrCalendarMatchData match;
    return FindLastMatch(&user, &match) ? write(user, match) : ZrString16();
}

using M = ZrCalendarMatchesDataTable;
} // namespace

ZrString16 ZrSentence::AskstringBestFriend(ZrEntity* s)
{
    ZrUserPlayerData player;
    return FindPlayer(s, &player) ? PlayerName(player.GetBestFriend()) : ZrString16();
}

ZrString16 ZrSentence::AskstringWorseEnemy(ZrEntity* s)
{
    ZrUserPlayerData player;
    return FindPlayer(s, &player) ? PlayerName(player.GetWorstEnemy()) : ZrString16();
}

ZrString16 ZrSentence::GetLastMatchHomeTeamString(ZrEntity*)
{
    return LastMatchText([](const ZrSquadData&, const ZrCalendarMatchData& m) {
        return SquadName(M::GetSquadHome(m.GetRecord()));
    });
}

ZrString16 ZrSentence::GetLastMatchAwayTeamString(ZrEntity*)
{
    return LastMatchText([](const ZrSquadData&, const ZrCalendarMatchData& m) {
        return SquadName(M::GetSquadAway(m.GetRecord()));
    });
}

ZrString16 ZrSentence::GetLastMatchHomeTeamResult(ZrEntity*)
{
    return LastMatchText([](const ZrSquadData&, const ZrCalendarMatchData& m) {
        return Number(M::GetHomeScore(m.GetRecord()));
    });
}

ZrString16 ZrSentence::GetLastMatchAwayTeamResult(ZrEntity*)
{
    return LastMatchText([](const ZrSquadData&, const ZrCalendarMatchData& m) {
        return Number(M::GetAwayScore(m.GetRecord()));
    });
}

ZrString16 ZrSentence::GetLastMatchWinningTeamString(ZrEntity*)
{
    return LastMatchText([](const ZrSquadData&, const ZrCalendarMatchData& m) {
        return SquadName(AwayWon(m) ? M::GetSquadAway(m.GetRecord()) : M::GetSquadHome(m.GetRecord()));
    });
}

ZrString16 ZrSentence::GetLastMatchLooserTeamString(ZrEntity*)
{
    return LastMatchText([](const ZrSquadData&, const ZrCalendarMatchData& m) {
        return SquadName(AwayWon(m) ? M::GetSquadHome(m.GetRecord()) : M::GetSquadAway(m.GetRecord()));
    });
}

ZrString16 ZrSentence::GetLastMatchWinningTeamResult(ZrEntity*)
{
    return LastMatchText([](const ZrSquadData&, const ZrCalendarMatchData& m) {
        const i32 home = M::GetHomeScore(m.GetRecord());
        const i32 away = M::GetAwayScore(m.GetRecord());
        return Number(away > home ? away : home);
    });
}

ZrString16 ZrSentence::GetLastMatchLooserTeamResult(ZrEntity*)
{
    return LastMatchText([](const ZrSquadData&, const ZrCalendarMatchData& m) {
        const i32 home = M::GetHomeScore(m.GetRecord());
        const i32 away = M::GetAwayScore(m.GetRecord());
        return Number(away > home ? home : away);
    });
}

ZrString16 ZrSentence::GetLastMatchOpponentTeamString(ZrEntity*)
{
    return LastMatchText([](const ZrSquadData& user, const ZrCalendarMatchData& m) {
        const bool userHome = M::GetSquadHome(m.GetRecord()).m_uRecord == user.GetRecord();
        return SquadName(userHome ? M::GetSquadAway(m.GetRecord()) : M::GetSquadHome(m.GetRecord()));
    });
}

ZrString16 ZrSentence::MostLovedPlayerUserSquad(ZrEntity*)
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (user.IsNull())
        return ZrString16();
    ZrUserPlayerDataList players;
    user.GetUserPlayers(players);
    // Popularity is the supporters' mean love; a later equal score goes after the earlier ones, and the last
    // entry wins.
    std::multimap<f32, ZrUserPlayerData> byScore;
    for (const ZrUserPlayerData& player : players)
        byScore.emplace(player.GetMeanSupportersLove(), player);
    return byScore.empty() ? ZrString16() : PlayerName(byScore.rbegin()->second);
}

ZrString16 ZrSentence::GetUserTeamString(ZrEntity*)
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    return user.IsNull() ? ZrString16() : user.GetSquad().GetName();
}

ZrString16 ZrSentence::GetUserName(ZrEntity*)
{
    return ZrString16(u"The Coach");
}
