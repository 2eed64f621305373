// ZrUserPersonDivisionData: how one person of the user's club judges the manager in one competition (or in general),
// and the walks of ZrUserPersonData over all of a person's judgements: team values, views, deviations, result
// reactions, result mood, mood vector and the overall-results factor.
//
// Sections: 1. Descriptor and state  2. Rows and columns  3. The group data a record judges  4. Judgements
//           5. ZrUserPersonData: records and team values  6. ZrUserPersonData: views, reactions and moods
#include "data/ZrUserPersonDivisionData.h"

#include "core/ZrMath.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPersonData.h"
#include "data/ZrPsychologySettings.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserSquadData.h"
#include "data/ZrCalendarMatchData.h"
#include "db/ZrDbTable.h"

#include <cmath>
#include <new>

//-----------------------------------------------------------------------------
// 1. Descriptor and state
//-----------------------------------------------------------------------------
namespace
{
constexpr f32 DIVISION_JUDGEMENT_EPS = 1.0f / 8388608.0f; // 2^-23

f32 ClampUnit(f32 x)
{
    return ZrMath::Clamp(x, 0.0f, 1.0f);
}

void BuildUserPersonDivisionData(ZrRttiGenericClass*) {}
} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrUserPersonDivisionData, "ZrUserPersonDivisionData", 33, 0, BuildUserPersonDivisionData)

f32 ZrUserPersonDivisionState::GetDeviation(u32 i) const
{
    switch (i) {
    case 0: return m_fCalm;
    case 1: return m_fOpponentDeviation;
    case 2: return m_fValueDeviation;
    case 3: return m_fSquadBehaviorDeviation;
    case 4: return m_fLineUpBehaviorDeviation;
    case 5: return m_fPositionDeviation;
    default: return 0.0f;
    }
}

ZrUserPersonDivisionState* ZrUserPersonDivisionStateCache::Make(u32)
{
    void* block = ZrAllocator::Alloc(sizeof(ZrUserPersonDivisionState), alignof(ZrUserPersonDivisionState));
    return block ? new (block) ZrUserPersonDivisionState() : nullptr;
}

void ZrUserPersonDivisionStateCache::Destroy(ZrUserPersonDivisionState* state)
{
    state->~ZrUserPersonDivisionState();
    ZrAllocator::Free(state);
}

//-----------------------------------------------------------------------------
// 2. Rows and columns
//-----------------------------------------------------------------------------
namespace
{
bool RecordsBound()
{
    return ZrUserPersonsDivisionsDataTable::GetBound() != nullptr;
}
} // namespace

ZrUserPersonData ZrUserPersonDivisionData::GetUserPerson() const
{
    if (!m_pkRecord || !RecordsBound())
        return ZrUserPersonData();
    return ZrUserPersonData(ZrUserPersonsDivisionsDataTable::GetUserPersons(m_pkRecord).m_uRecord);
}

bool ZrUserPersonDivisionData::HasDivision() const
{
    return m_pkRecord && RecordsBound() && !ZrUserPersonsDivisionsDataTable::GetDivision(m_pkRecord).IsEmpty();
}

ZrDivisionData ZrUserPersonDivisionData::GetDivision() const
{
    if (!m_pkRecord || !RecordsBound())
        return ZrDivisionData();
    return ZrDivisionData(ZrUserPersonsDivisionsDataTable::GetDivision(m_pkRecord).m_uRecord);
}

#define ZR_PERSON_DIVISION_COLUMN(Name)                                                                              \
    f32 ZrUserPersonDivisionData::Get##Name() const                                                                \
    {                                                                                                                \
        return m_pkRecord && RecordsBound() ? ZrUserPersonsDivisionsDataTable::Get##Name(m_pkRecord) : 0.0f;        \
    }                                                                                                                \
    void ZrUserPersonDivisionData::Set##Name(f32 value) const                                                      \
    {                                                                                                                \
        if (m_pkRecord && RecordsBound())                                                                            \
            ZrUserPersonsDivisionsDataTable::Set##Name(m_pkRecord, value);                                           \
    }
ZR_PERSON_DIVISION_COLUMN(TeamAvailableValue)
ZR_PERSON_DIVISION_COLUMN(TeamTrainerValue)
ZR_PERSON_DIVISION_COLUMN(TeamRelativeValue)
ZR_PERSON_DIVISION_COLUMN(TeamAbsoluteBehavior)
ZR_PERSON_DIVISION_COLUMN(TeamRelativeBehavior)
#undef ZR_PERSON_DIVISION_COLUMN

f32 ZrUserPersonDivisionData::GetResult(u32 kind) const
{
    if (kind >= RESULT_KIND_COUNT || !m_pkRecord || !RecordsBound())
        return 0.0f;
    const ZrDataTable* table = ZrUserPersonsDivisionsDataTable::GetBound();
    return ZrDataTable::ReadField<f32>(table->GetColumn(ZrUserPersonsDivisionsDataTable::COLUMN_RESULT_MATCH + kind),
                                       m_pkRecord);
}

void ZrUserPersonDivisionData::SetResult(u32 kind, f32 value) const
{
    if (kind >= RESULT_KIND_COUNT || !m_pkRecord || !RecordsBound())
        return;
    const ZrDataTable* table = ZrUserPersonsDivisionsDataTable::GetBound();
    ZrDataTable::WriteFloat(table->GetColumn(ZrUserPersonsDivisionsDataTable::COLUMN_RESULT_MATCH + kind), m_pkRecord,
                            value);
}

//-----------------------------------------------------------------------------
// 3. The group data a record judges
//-----------------------------------------------------------------------------
f32 ZrUserPersonDivisionData::PositionScore(f32 value, u32 squads)
{
    if (squads < 2)
        return 1.0f;
    return 1.0f - (value - 1.0f) / f32(squads - 1u);
}

f32 ZrUserPersonDivisionData::GetPositionScore(const ZrUserSquadGroupData& group, u32 value)
{
    if (group.IsNull())
        return 1.0f;
    const ZrSquadGroupData squadGroup = group.GetSquadGroup();
    u32 squads = 2;
    if (!squadGroup.IsNull() && squadGroup.HasGroup()) {
        const ZrDivisionData division = squadGroup.GetDivision();
        squads = division.IsNull() ? 0 : ZrDivisionsDataTable::GetTotSquads(division.GetRecord());
    }
    return PositionScore(group.GetValue(value), squads);
}

ZrUserSquadGroupData ZrUserPersonDivisionData::GetSquadGroupData() const
{
    const ZrSquadData squad = GetSquad();
    if (squad.IsNull() || !squad.IsUserSquad())
        return ZrUserSquadGroupData();
    const ZrDivisionData division = GetDivision();
    return squad.GetUserSquadData().GetSquadGroupData(division.IsNull() ? nullptr : &division);
}

ZrSquadData ZrUserPersonDivisionData::GetSquad() const
{
    return GetUserPerson().GetSquad();
}

f32 ZrUserPersonDivisionData::GetMatchObjectiveImportance(u32 kind) const
{
    const ZrUserSquadGroupData group = GetSquadGroupData();
    if (group.IsNull())
        return 0.0f;
    if (kind == RESULT_MATCH)
        return group.GetMatchObjectiveImportance(nullptr);
    // Only whether a division is given counts: the general record hands on one of the squad's.
    ZrDivisionData division = GetDivision();
    if (division.IsNull()) {
        std::vector<ZrDivisionData> divisions;
        GetUserPerson().GetDivisions(&divisions);
        if (!divisions.empty())
            division = divisions.front();
    }
    return group.GetMatchObjectiveImportance(division.IsNull() ? nullptr : &division);
}

namespace
{
// fAveragePerformance of the group data's squad group; 0 without one.
f32 GroupAveragePerformance(const ZrUserSquadGroupData& group)
{
    const ZrSquadGroupData squadGroup = group.IsNull() ? ZrSquadGroupData() : group.GetSquadGroup();
    return squadGroup.IsNull() ? 0.0f : ZrSquadsGroupsDataTable::GetAveragePerformance(squadGroup.GetRecord());
}
} // namespace

//-----------------------------------------------------------------------------
// 4. Judgements
//-----------------------------------------------------------------------------
namespace
{
// The group data's normalised rank; first place without group data.
f32 NormalisedRankOf(const ZrUserSquadGroupData& group)
{
    return group.IsNull() ? 1.0f : group.GetNormalisedRank();
}

// The person's expectation or behaviour bias times his team confidence.
f32 BiasTimesConfidence(const ZrUserPersonData& person, bool behaviour)
{
    const ZrUserPersonState* state = person.GetState();
    if (!state)
        return 0.0f;
    return (behaviour ? state->m_fBehaviourBias : state->m_fExpectationBias) * person.GetPerson().GetTeamConfidence();
}
} // namespace

f32 ZrUserPersonDivisionData::ComputeExpectedPosition(bool nextOpponent) const
{
    const ZrUserPersonData person = GetUserPerson();
    const u32 criterion = person.GetCriterion();
    const ZrUserSquadGroupData group = GetSquadGroupData();
    const f32 position =
        nextOpponent ? GetNextOpponentPositionScore(group, criterion) : GetRatingPositionScore(group, criterion);
    return ZrUserPersonData::CombineScore(position, 0.0f, BiasTimesConfidence(person, false));
}

void ZrUserPersonDivisionData::UpdateTeamRelativeValue() const
{
    SetTeamRelativeValue(ComputeExpectedPosition(false));
}

void ZrUserPersonDivisionData::UpdateTeamAbsoluteBehavior() const
{
    SetTeamAbsoluteBehavior(ZrUserPersonData::CombineScore(GroupAveragePerformance(GetSquadGroupData()), 0.0f,
                                                           BiasTimesConfidence(GetUserPerson(), true)));
}

void ZrUserPersonDivisionData::UpdateTeamRelativeBehavior() const
{
    const ZrUserPersonData person = GetUserPerson();
    SetTeamRelativeBehavior(ZrUserPersonData::CombineScore(
        GetPerformancePositionScore(GetSquadGroupData(), person.GetCriterion()), 0.0f,
        BiasTimesConfidence(person, true)));
}

f32 ZrUserPersonDivisionData::EvaluateFrom(f32 weight, f32 rank, f32 value)
{
    return ClampUnit(weight * rank + (1.0f - weight) * value);
}

f32 ZrUserPersonDivisionData::Evaluate(bool nextOpponent) const
{
    const ZrUserPersonData person = GetUserPerson();
    const ZrUserPersonState* state = person.GetState();
    const f32 weight =
        (state ? state->m_fEvaluationWeight : 0.0f) * (1.0f + 0.5f * person.GetPerson().GetEmotionality());
    const f32 value = nextOpponent ? ComputeExpectedPosition(true) : GetTeamRelativeValue();
    return EvaluateFrom(weight, NormalisedRankOf(GetSquadGroupData()), value);
}

void ZrUserPersonDivisionData::UpdateExpectationView() const
{
    if (m_pCompanion)
        m_pCompanion->m_fExpectationView = Evaluate(false);
}

void ZrUserPersonDivisionData::UpdateResultView() const
{
    if (m_pCompanion)
        m_pCompanion->m_fResultView = Evaluate(true);
}

void ZrUserPersonDivisionData::UpdateDeviations() const
{
    UpdateDeviationsWithRank(NormalisedRankOf(GetSquadGroupData()));
}

void ZrUserPersonDivisionData::UpdateDeviationsWithRank(f32 rank) const
{
    ZrUserPersonDivisionState* state = m_pCompanion;
    if (!state)
        return;
    const ZrUserPersonData person = GetUserPerson();
    const f32 absoluteValue =
        person.IsNull() || !ZrUserPersonsDataTable::GetBound()
            ? 0.0f
            : ZrUserPersonsDataTable::GetTeamAbsoluteValue(person.GetRecord());
    const f32 available = GetTeamAvailableValue();
    if (HasDivision()) {
        state->m_fValueDeviation = available - absoluteValue + 0.02f;
        state->m_fOpponentDeviation = 0.0f;
    } else {
        // Measured against the last opponent of each division in turn: the last division's values remain.
        const ZrSquadData squad = GetSquad();
        const u32 criterion = person.GetCriterion();
        const u32 year = u32(GetCurrentSeasonYear());
        std::vector<ZrDivisionData> divisions;
        if (!squad.IsNull())
            squad.GetDivisions(&divisions);
        for (const ZrDivisionData& division : divisions) {
            ZrSquadData opponent;
            u8 day = 0;
            bool home = false;
            squad.GetOpponentOfLastMatch(division, &opponent, &day, &home);
            const f32 all = opponent.ComputeRating(criterion, true, false);
            state->m_fValueDeviation =
                opponent.ComputeRating(criterion, true, true) + (available - absoluteValue) - all;
            ZrSquadGroupData group;
            opponent.GetOrCreateSquadGroup(&group, year, &division);
            const f32 performance =
                group.IsNull() ? 0.0f : ZrSquadsGroupsDataTable::GetAveragePerformance(group.GetRecord());
            state->m_fOpponentDeviation = all - performance;
        }
    }
    const f32 u = GetTeamAbsoluteBehavior() - available;
    const f32 t = ClampUnit(5.0f * std::fabs(GetTeamTrainerValue() - available));
    state->m_fLineUpBehaviorDeviation = t * u;
    state->m_fSquadBehaviorDeviation = (1.0f - t) * u;
    state->m_fPositionDeviation = (rank - GetTeamRelativeBehavior()) * 0.2f;

    f32 largest = -100.0f;
    for (u32 i = 0; i < ZrUserPersonDivisionState::DEVIATION_COUNT; ++i) {
        const f32 v = std::fabs(state->GetDeviation(i));
        if (v - largest >= DIVISION_JUDGEMENT_EPS)
            largest = v;
    }
    state->m_fCalm = ClampUnit(1.0f - 20.0f * largest);
}

void ZrUserPersonDivisionData::UpdateResultReaction(u32 kind) const
{
    UpdateResultReactionWithImportance(kind, GetMatchObjectiveImportance(kind));
}

namespace
{
f32 ResultMultiplier(u32 kind)
{
    switch (kind) {
    case ZrUserPersonDivisionData::RESULT_MATCH: return g_fMatchMoodReactionResultMultiplierDivisionMatch;
    case ZrUserPersonDivisionData::RESULT_LEAGUE: return g_fMatchMoodReactionResultMultiplierDivisionLeague;
    case ZrUserPersonDivisionData::RESULT_NATIONAL_CUP: return g_fMatchMoodReactionResultMultiplierDivisionNationalCup;
    case ZrUserPersonDivisionData::RESULT_EUROPEAN_CUP: return g_fMatchMoodReactionResultMultiplierDivisionEuropeanCup;
    default: return 1.0f;
    }
}

bool IsHomeWin(u32 result)
{
    return result == ZrCalendarMatchData::RESULT_HOME_WIN ||
           result == ZrCalendarMatchData::RESULT_HOME_WIN_AWAY_GOALS ||
           result == ZrCalendarMatchData::RESULT_HOME_WIN_PENALTIES;
}

bool IsAwayWin(u32 result)
{
    return result == ZrCalendarMatchData::RESULT_AWAY_WIN ||
           result == ZrCalendarMatchData::RESULT_AWAY_WIN_AWAY_GOALS ||
           result == ZrCalendarMatchData::RESULT_AWAY_WIN_PENALTIES;
}

// No division of a last match: a type no result kind equals.
constexpr u32 NO_DIVISION_TYPE = 10;
} // namespace

void ZrUserPersonDivisionData::UpdateResultReactionWithImportance(u32 kind, f32 importance) const
{
    ZrUserPersonDivisionState* state = m_pCompanion;
    if (!state)
        return;
    const f32 f = (1.0f + 0.5f * GetUserPerson().GetPerson().GetEmotionality()) * importance;
    f32 sign = 1.0f;
    const ZrSquadData squad = GetSquad();
    ZrDivisionData division;
    u32 type = NO_DIVISION_TYPE;
    if (!squad.IsNull() && squad.GetDivisionOfLastMatch(&division) && !division.IsNull()) {
        type = ZrDivisionsDataTable::GetDivisionType(division.GetRecord());
        ZrDate date;
        u8 day = 0;
        bool home = false;
        ZrCalendarMatchData match;
        if (type <= ZrDivisionData::TYPE_EUROPEAN_CUP &&
            division.GetLastPlayedMatch(squad, &date, &day, &home, &match)) {
            const u32 result = match.GetResult();
            const u32 own = squad.GetRecord();
            const bool atHome = ZrCalendarMatchesDataTable::GetSquadHome(match.GetRecord()).m_uRecord == own;
            const bool away = ZrCalendarMatchesDataTable::GetSquadAway(match.GetRecord()).m_uRecord == own;
            if ((IsHomeWin(result) && atHome) || (IsAwayWin(result) && away))
                sign = 1.0f;
            else if ((IsHomeWin(result) && away) || (IsAwayWin(result) && atHome))
                sign = -1.0f;
            else if (result == ZrCalendarMatchData::RESULT_DRAW)
                sign = 0.34f;
        }
    }
    f32 h = sign * f;
    if (kind == RESULT_MATCH || (kind < RESULT_KIND_COUNT && type == kind))
        h *= ResultMultiplier(kind);
    f32 reaction = 0.0f;
    if (kind == RESULT_MATCH)
        reaction = ZrMath::Clamp(h, -1.0f, 1.0f);
    else if (kind < RESULT_KIND_COUNT)
        reaction = ZrMath::Clamp(GetResult(kind) + h, -1.0f, 1.0f);
    state->m_fResultReaction = reaction;
    SetResult(kind, reaction);
}

void ZrUserPersonDivisionData::UpdateResultHappiness() const
{
    ZrUserPersonDivisionState* state = m_pCompanion;
    if (!state)
        return;
    const f32 s = state->m_fResultReaction >= DIVISION_JUDGEMENT_EPS ? 1.0f : -1.0f;
    const f32 c = ZrMath::Clamp(4.0f * state->m_fLineUpBehaviorDeviation, -1.0f, 1.0f);
    state->m_fResultHappiness = ClampUnit((s * c * 0.8f + 1.0f) * state->m_fResultReaction * 0.5f + 0.5f);
}

i32 ZrUserPersonDivisionData::GetDominantDeviation() const
{
    const ZrUserPersonDivisionState* state = m_pCompanion;
    if (!state)
        return 0;
    const f32 s = std::signbit(state->m_fResultReaction) ? -1.0f : 1.0f;
    f32 best = -100.0f;
    i32 index = 0;
    for (u32 i = 0; i < ZrUserPersonDivisionState::DEVIATION_COUNT; ++i) {
        const f32 v = s * state->GetDeviation(i);
        if (v - best >= DIVISION_JUDGEMENT_EPS) {
            best = v;
            index = i32(i);
        }
    }
    return index;
}

i32 ZrUserPersonDivisionData::GetMoodReason() const
{
    const i32 i = GetDominantDeviation();
    if (i == 0 || !m_pCompanion)
        return 0;
    return m_pCompanion->m_fResultReaction >= DIVISION_JUDGEMENT_EPS ? 2 * i : 2 * i - 1;
}

//-----------------------------------------------------------------------------
// 5. ZrUserPersonData: records and team values
//-----------------------------------------------------------------------------
ZrSquadData ZrUserPersonData::GetSquad() const
{
    const ZrPersonData person = GetPerson();
    if (person.IsNull() || !ZrPersonsDataTable::GetBound())
        return ZrSquadData();
    const u32 squad = ZrPersonsDataTable::GetSquad(person.GetRecord()).m_uRecord;
    return squad ? ZrSquadData(squad) : ZrSquadData();
}

void ZrUserPersonData::GetDivisions(std::vector<ZrDivisionData>* out) const
{
    out->clear();
    const ZrSquadData squad = GetSquad();
    if (!squad.IsNull())
        squad.GetDivisions(out);
}

namespace
{
// Every held row is still a live row of the person.
bool StillRowsOf(const ZrDbRowVector& rows, u32 person)
{
    for (const ZrDbRowRef& row : rows)
        if (!ZrDbTable::IsLive(row.GetRecord()) ||
            ZrUserPersonsDivisionsDataTable::GetUserPersons(row.m_uRecord).m_uRecord != person)
            return false;
    return true;
}
} // namespace

ZrUserPersonDivisionData ZrUserPersonData::GetDivisionData(const ZrDivisionData* division) const
{
    ZrDataTable* table = ZrUserPersonsDivisionsDataTable::GetBound();
    if (!m_pkRecord || !table)
        return ZrUserPersonDivisionData();
    const bool general = !division || division->IsNull() ||
                         ZrDivisionsDataTable::GetDivisionType(division->GetRecord()) == ZrDivisionData::TYPE_MATCH;
    const u32 wanted = general ? 0 : division->GetRecord();
    ZrDbRowVector found;
    ZrDbRowVector* rows = ZrPersonDivisionRowsScope::Find(m_pkRecord);
    if (!rows || !StillRowsOf(*rows, m_pkRecord)) {
        table->SelectByColumn0(GetRow(), &found);
        rows = ZrPersonDivisionRowsScope::Keep(m_pkRecord, found);
        if (!rows)
            rows = &found;
    }
    for (const ZrDbRowRef& row : *rows) {
        if (ZrUserPersonsDivisionsDataTable::GetDivision(row.m_uRecord).m_uRecord == wanted)
            return ZrUserPersonDivisionData(row.m_uRecord);
    }
    const ZrDbRowRef made = table->CreateRow();
    if (made.IsEmpty())
        return ZrUserPersonDivisionData();
    ZrUserPersonsDivisionsDataTable::SetUserPersons(made.m_uRecord, GetRow());
    if (!general)
        ZrUserPersonsDivisionsDataTable::SetDivision(made.m_uRecord, division->GetRow());
    // The only row of the person for this division (none matched above), so its place in the list is free.
    if (rows != &found)
        rows->push_back(made);
    return ZrUserPersonDivisionData(made.m_uRecord);
}

namespace
{
f32 TeamAbsoluteValueOf(const ZrUserPersonData& person)
{
    return person.IsNull() ? 0.0f : ZrUserPersonsDataTable::GetTeamAbsoluteValue(person.GetRecord());
}

// The day of the squad's last played match in the division; 0 when there is none.
u8 LastPlayedDay(const ZrDivisionData& division, const ZrSquadData& squad)
{
    if (division.IsNull() || squad.IsNull())
        return 0;
    ZrDate date;
    u8 day = 0;
    bool home = false;
    ZrCalendarMatchData match;
    return division.FindLastPlayedMatch(squad, &date, &day, &home, &match) ? day : 0;
}
} // namespace

void ZrUserPersonData::UpdateGeneralTeamValues(const ZrDivisionData& division) const
{
    if (!m_pkRecord || !ZrUserPersonsDataTable::GetBound())
        return;
    const ZrUserPersonDivisionData general = GetDivisionData(nullptr);
    const ZrSquadData squad = GetSquad();
    if (LastPlayedDay(division, squad) != 0) {
        const f32 bias = m_pCompanion ? m_pCompanion->m_fExpectationBias * GetPerson().GetTeamConfidence() : 0.0f;
        const u32 criterion = GetCriterion();
        general.SetTeamAvailableValue(CombineScore(squad.ComputeRating(criterion, true, false), 0.0f, bias));
        const f32 lineUp = squad.IsUserSquad() ? squad.GetUserSquadData().ComputeLineUpValue(criterion) : 0.0f;
        general.SetTeamTrainerValue(CombineScore(lineUp, 0.0f, bias));
    } else {
        const f32 value = TeamAbsoluteValueOf(*this);
        general.SetTeamAvailableValue(value);
        general.SetTeamTrainerValue(value);
    }
}

void ZrUserPersonData::UpdateDivisionTeamValues(const ZrDivisionData& division) const
{
    if (!m_pkRecord || !ZrUserPersonsDataTable::GetBound())
        return;
    const ZrUserPersonDivisionData record = GetDivisionData(&division);
    const u8 day = LastPlayedDay(division, GetSquad());
    if (day != 0) {
        // A running mean over the match days of the general values as they were after each.
        const ZrUserPersonDivisionData general = GetDivisionData(nullptr);
        const f32 n = f32(day);
        record.SetTeamAvailableValue((general.GetTeamAvailableValue() + (n - 1.0f) * record.GetTeamAvailableValue()) /
                                     n);
        record.SetTeamTrainerValue((general.GetTeamTrainerValue() + (n - 1.0f) * record.GetTeamTrainerValue()) / n);
    } else {
        const f32 value = TeamAbsoluteValueOf(*this);
        record.SetTeamAvailableValue(value);
        record.SetTeamTrainerValue(value);
    }
}

void ZrUserPersonData::UpdateTeamValues() const
{
    UpdateTeamValue();
    const ZrUserPersonDivisionData general = GetDivisionData(nullptr);
    general.UpdateTeamRelativeValue();
    general.UpdateTeamAbsoluteBehavior();
    general.UpdateTeamRelativeBehavior();
    std::vector<ZrDivisionData> divisions;
    GetDivisions(&divisions);
    for (const ZrDivisionData& division : divisions) {
        UpdateGeneralTeamValues(division);
        UpdateDivisionTeamValues(division);
        const ZrUserPersonDivisionData record = GetDivisionData(&division);
        record.UpdateTeamRelativeValue();
        record.UpdateTeamAbsoluteBehavior();
        record.UpdateTeamRelativeBehavior();
    }
}

//-----------------------------------------------------------------------------
// 6. ZrUserPersonData: views, reactions and moods
//-----------------------------------------------------------------------------
void ZrUserPersonData::UpdateExpectationViews() const
{
    GetDivisionData(nullptr).UpdateExpectationView();
    std::vector<ZrDivisionData> divisions;
    GetDivisions(&divisions);
    for (const ZrDivisionData& division : divisions)
        GetDivisionData(&division).UpdateExpectationView();
}

void ZrUserPersonData::UpdateResultView() const
{
    GetDivisionData(nullptr).UpdateResultView();
}

void ZrUserPersonData::UpdateDeviations() const
{
    GetDivisionData(nullptr).UpdateDeviations();
    std::vector<ZrDivisionData> divisions;
    GetDivisions(&divisions);
    for (const ZrDivisionData& division : divisions)
        GetDivisionData(&division).UpdateDeviations();
}

void ZrUserPersonData::UpdateResultReactions() const
{
    std::vector<ZrDivisionData> divisions;
    GetDivisions(&divisions);
    // The position of the division in the list stands for the kind of result, whatever the division's type.
    for (u32 k = 0; k < divisions.size(); ++k)
        GetDivisionData(&divisions[k]).UpdateResultReaction(k);
}

void ZrUserPersonData::UpdateResultMood() const
{
    if (!m_pCompanion)
        return;
    std::vector<ZrDivisionData> divisions;
    GetDivisions(&divisions);
    f32 sum = 0.0f;
    for (const ZrDivisionData& division : divisions) {
        const ZrUserPersonDivisionState* state = GetDivisionData(&division).GetState();
        sum += state ? state->m_fResultReaction : 0.0f;
    }
    // Without a division there is no result to be moved by.
    m_pCompanion->m_fResultMood = divisions.empty() ? 0.0f : sum / f32(divisions.size());
}

namespace
{
f32 MoodWeight(const ZrUserPersonDivisionState* state)
{
    if (!state)
        return 0.0f;
    return std::fabs(state->m_fCalm) + std::fabs(state->m_fOpponentDeviation) +
           std::fabs(state->m_fSquadBehaviorDeviation) - std::fabs(state->m_fValueDeviation) -
           std::fabs(state->m_fLineUpBehaviorDeviation) - std::fabs(state->m_fPositionDeviation);
}
} // namespace

void ZrUserPersonData::UpdateMoodVector() const
{
    if (!m_pCompanion)
        return;
    std::vector<ZrDivisionData> divisions;
    GetDivisions(&divisions);
    f32 sum = MoodWeight(GetDivisionData(nullptr).GetState());
    for (const ZrDivisionData& division : divisions)
        sum += MoodWeight(GetDivisionData(&division).GetState());
    const f32 a = sum / f32(divisions.size() + 1);
    f32 d = ZrMath::Clamp(2.0f * a + m_pCompanion->m_fPersonalityBias, -0.5f, 0.5f);
    if (g_bSimulationSetPlayerPersonalityAngleToValueNew)
        d = g_fSimulationSetPlayerPersonalityAngleToValue;
    const f32 l = m_pCompanion->m_fResultMood;
    m_pCompanion->m_afMoodVector[0] = (1.0f - std::fabs(d)) * 2.0f * l;
    m_pCompanion->m_afMoodVector[1] = d * 2.0f * l;
}

void ZrUserPersonData::UpdateOverallResults() const
{
    std::vector<ZrDivisionData> divisions;
    GetDivisions(&divisions);
    const ZrUserPersonDivisionData general = GetDivisionData(nullptr);
    general.UpdateResultHappiness();
    f32 sum = general.GetState() ? general.GetState()->m_fResultHappiness : 0.0f;
    for (const ZrDivisionData& division : divisions) {
        const ZrUserPersonDivisionData record = GetDivisionData(&division);
        record.UpdateResultHappiness();
        sum += record.GetState() ? record.GetState()->m_fResultHappiness : 0.0f;
    }
    SetSatisfactionFactor(0, sum / f32(divisions.size() + 1));
}

i32 ZrUserPersonData::GetResultMoodSource() const
{
    if (!m_pCompanion)
        return 0;
    const f32 s = std::signbit(m_pCompanion->m_fResultMood) ? -1.0f : 1.0f;
    const ZrSquadData squad = GetSquad();
    f32 best = -1000.0f;
    i32 index = 0;
    for (u32 i = 0; i < ZrUserPersonDivisionData::RESULT_KIND_COUNT; ++i) {
        ZrUserPersonDivisionData record;
        if (i != 0 && !squad.IsNull()) {
            std::vector<ZrDivisionData> ofType;
            squad.GetDivisionsOfType(&ofType, i);
            if (!ofType.empty())
                record = GetDivisionData(&ofType.front());
        }
        if (record.IsNull())
            record = GetDivisionData(nullptr);
        const f32 score = record.GetState() ? s * record.GetState()->m_fResultReaction : 0.0f;
        if (score - best >= DIVISION_JUDGEMENT_EPS) {
            best = score;
            index = i32(i);
        }
    }
    return index;
}

void ZrUserPersonData::UpdateBeforeMatch() const
{
    UpdateExpectationViews();
}

void ZrUserPersonData::UpdateAfterMatch() const
{
    UpdateResultView();
    UpdateDeviations();
    UpdateResultReactions();
    UpdateResultMood();
    UpdateMoodVector();
}

void ZrUserPersonData::UpdateMatchViews() const
{
    UpdateBeforeMatch();
    UpdateAfterMatch();
}

void ZrUserPersonData::UpdateAll() const
{
    UpdateMatchViews();
    UpdateOverallResults();
}

void ZrUserPersonData::Refresh(bool teamValues) const
{
    if (teamValues)
        UpdateTeamValues();
    UpdatePersonalityBias();
    UpdateAll();
}
