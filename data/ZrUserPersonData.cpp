// ZrUserPersonData: a UserPersons row (a player's or non-player's opinion of the manager) with its run-time state,
// and the numeric building blocks the user-person, non-player and user-player rules share: score combination,
// goal-difference scores, visible-mood and mood-change classes and the best-fit selection.
//
// Sections: 1. Settings and descriptors  2. ZrUserPersonState  3. Rows and satisfaction  4. Shared numeric rules
#include "data/ZrUserPersonData.h"

#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrPersonData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"

#include <cmath>

//-----------------------------------------------------------------------------
// 1. Settings and descriptors
//-----------------------------------------------------------------------------
namespace
{
constexpr f32 USER_PERSON_EPS = 1.1920929e-7f;

ZR_SETTING_BOOL(g_bMonodimensionalMood, "ZR_SIMULATION_MONODIMENSIONAL_MOOD", ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(g_fMoodVerySad, "ZR_SIMULATION_VISIBLE_MOOD_THRESHOLD_VERYSAD", ZrSettings::CATEGORY_TUNABLE, -0.7f);
ZR_SETTING_FLOAT(g_fMoodSad, "ZR_SIMULATION_VISIBLE_MOOD_THRESHOLD_SAD", ZrSettings::CATEGORY_TUNABLE, -0.35f);
ZR_SETTING_FLOAT(g_fMoodWorried, "ZR_SIMULATION_VISIBLE_MOOD_THRESHOLD_WORRIED", ZrSettings::CATEGORY_TUNABLE, -0.1f);
ZR_SETTING_FLOAT(g_fMoodNeutral, "ZR_SIMULATION_VISIBLE_MOOD_THRESHOLD_NEUTRAL", ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fMoodSerene, "ZR_SIMULATION_VISIBLE_MOOD_THRESHOLD_SERENE", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fMoodHappy, "ZR_SIMULATION_VISIBLE_MOOD_THRESHOLD_HAPPY", ZrSettings::CATEGORY_TUNABLE, 0.35f);
ZR_SETTING_FLOAT(g_fMoodVeryHappy, "ZR_SIMULATION_VISIBLE_MOOD_THRESHOLD_VERYHAPPY", ZrSettings::CATEGORY_TUNABLE,
                 0.7f);

ZrRttiEnumeratorType s_kVisMoodType("ZrUserPersonData::VisMood", 4, RTTI_MODULE_DATABASE, 120);

struct MoodConstant
{
    const char* m_pName;
    u32 m_uValue;
};
const MoodConstant s_akMoodConstants[] = {
    {"MOOD_DEPRESSED", 0}, {"MOOD_SAD", 1},   {"MOOD_UNMOTIVATED", 2},  {"MOOD_NEUTRAL", 3},
    {"MOOD_SERENE", 4},    {"MOOD_HAPPY", 5}, {"MOOD_ENTHUSIASTIC", 6},
};

void BuildUserPersonData(ZrRttiGenericClass* type)
{
    for (const MoodConstant& c : s_akMoodConstants)
        ZrRttiRegisterConstant(type, c.m_pName, &c.m_uValue, &s_kVisMoodType);
}

f32 Clamp(f32 x, f32 lo, f32 hi)
{
    return x < lo ? lo : x > hi ? hi : x;
}
} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrUserPersonData, "ZrUserPersonData", 26, 0, BuildUserPersonData)

//-----------------------------------------------------------------------------
// 2. ZrUserPersonState
//-----------------------------------------------------------------------------
void ZrUserPersonState::SetVisibleMood(i32 mood)
{
    m_ePreviousVisibleMood = m_eVisibleMood;
    if (mood == m_eVisibleMood)
        return;
    Notify();
    m_eVisibleMood = mood;
}

void ZrUserPersonState::SetVisibleMoodIntensity(f32 intensity)
{
    if (intensity == m_fVisibleMoodIntensity)
        return;
    Notify();
    m_fVisibleMoodIntensity = intensity;
}

void ZrUserPersonState::SetMoodSource(i32 source)
{
    if (source == m_iMoodSource)
        return;
    Notify();
    m_iMoodSource = source;
}

void ZrUserPersonState::SetMoodChangeClass(i32 changeClass)
{
    if (changeClass == m_eMoodChangeClass)
        return;
    Notify();
    m_eMoodChangeClass = changeClass;
}

void ZrUserPersonState::SetMoodChangeSize(f32 size)
{
    if (size == m_fMoodChangeSize)
        return;
    Notify();
    m_fMoodChangeSize = size;
}

void ZrUserPersonState::SetMoodPoint(const ZrVec2& point)
{
    m_afPreviousMoodPoint[0] = m_afMoodPoint[0];
    m_afPreviousMoodPoint[1] = m_afMoodPoint[1];
    m_afMoodPoint[0] = point.m_fX;
    m_afMoodPoint[1] = point.m_fY;
}

ZrUserPersonState* ZrUserPersonStateCache::Make(u32)
{
    void* block = ZrAllocator::Alloc(sizeof(ZrUserPersonState), alignof(ZrUserPersonState));
    return block ? new (block) ZrUserPersonState() : nullptr;
}

void ZrUserPersonStateCache::Destroy(ZrUserPersonState* state)
{
    state->~ZrUserPersonState();
    ZrAllocator::Free(state);
}

//-----------------------------------------------------------------------------
// 3. Rows and satisfaction
//-----------------------------------------------------------------------------
ZrPersonData ZrUserPersonData::GetPerson() const
{
    return ZrPersonData(m_pkRecord ? ZrUserPersonsDataTable::GetPerson(m_pkRecord).m_uRecord : 0);
}

bool ZrUserPersonData::IsUserPlayer() const
{
    return GetPerson().IsUserPlayer();
}

ZrUserPlayerData ZrUserPersonData::GetUserPlayerData() const
{
    return GetPerson().GetUserPlayerData();
}

namespace
{
// The first Nonplayers row of a UserPersons record; 0 when none.
u32 FirstNonplayerOf(u32 userPerson)
{
    const ZrNonplayersDataTable* table = ZrNonplayersDataTable::GetBound();
    if (!table || !userPerson)
        return 0;
    ZrDbRowVector rows;
    table->SelectByColumn0(ZrDbRowRef::FromRecord(userPerson), &rows);
    return rows.empty() ? 0 : rows.front().m_uRecord;
}
} // namespace

bool ZrUserPersonData::IsNonplayer() const
{
    return GetPerson().IsUserNonplayer();
}

u32 ZrUserPersonData::GetCriterion() const
{
    u32 nonplayer = FirstNonplayerOf(m_pkRecord);
    if (!nonplayer)
        return 0;
    i32 type = ZrNonplayersDataTable::GetType(nonplayer);
    return type >= 1 && type <= 3 ? u32(type) : 0;
}

f32 ZrUserPersonData::GetSatisfactionFactor(u32 index) const
{
    const ZrUserPersonsDataTable* table = ZrUserPersonsDataTable::GetBound();
    if (index >= ZrUserPersonState::FACTOR_COUNT || !m_pkRecord || !table)
        return 0.0f;
    return ZrDataTable::ReadField<f32>(table->GetColumn(ZrUserPersonsDataTable::COLUMN_SATISFACTION_FACTOR_OVERALL_RESULTS + index),
                                       m_pkRecord);
}

void ZrUserPersonData::SetSatisfactionFactor(u32 which, f32 value) const
{
    if (!m_pkRecord)
        return;
    if (which == 0)
        ZrUserPersonsDataTable::SetSatisfactionFactorOverallResults(m_pkRecord, value);
    else if (which == 1)
        ZrUserPersonsDataTable::SetSatisfactionFactorPlayersHandling(m_pkRecord, value);
}

void ZrUserPersonData::UpdateSatisfaction() const
{
    if (!m_pCompanion)
        return;
    f32 sum = 0.0f;
    for (u32 i = 0; i < ZrUserPersonState::FACTOR_COUNT; ++i)
        sum += m_pCompanion->m_afFactorWeights[i] * GetSatisfactionFactor(i);
    m_pCompanion->m_fSatisfaction = sum;
}

u32 ZrUserPersonData::GetMainSatisfactionFactor() const
{
    if (!m_pCompanion)
        return 0;
    bool up = m_pCompanion->m_fSatisfaction - 0.5f >= USER_PERSON_EPS;
    f32 best = -100.0f;
    u32 index = 0;
    for (u32 i = 0; i < ZrUserPersonState::FACTOR_COUNT; ++i) {
        f32 factor = GetSatisfactionFactor(i);
        f32 v = up ? factor - 0.5f : 0.5f - factor;
        f32 score = v * m_pCompanion->m_afFactorWeights[i];
        if (score - best >= USER_PERSON_EPS) {
            best = score;
            index = i;
        }
    }
    return index;
}

void ZrUserPersonData::UpdatePersonalityBias() const
{
    if (!m_pCompanion)
        return;
    f32 f = GetPerson().GetFieriness();
    f32 s = std::signbit(f) ? -1.0f : 1.0f;
    f32 r = 1.0f - std::fabs(f);
    f32 r6 = r * r * r * r * r * r;
    m_pCompanion->m_fPersonalityBias = 0.25f * s * (r6 - 1.0f);
}

void ZrUserPersonData::UpdateTeamValue() const
{
    if (!m_pkRecord || !m_pCompanion)
        return;
    ZrPersonData person = GetPerson();
    f32 v = m_pCompanion->m_fExpectationBias * person.GetTeamConfidence();
    u32 squad = person.IsNull() ? 0 : ZrPersonsDataTable::GetSquad(person.GetRecord()).m_uRecord;
    f32 q = squad ? ZrSquadData(squad).ComputeRating(GetCriterion(), true, true) : 0.0f;
    ZrUserPersonsDataTable::SetTeamAbsoluteValue(m_pkRecord, CombineScore(q, 0.0f, v));
}

//-----------------------------------------------------------------------------
// 4. Shared numeric rules
//-----------------------------------------------------------------------------
f32 ZrUserPersonData::CombineScore(f32 a, f32 b, f32 c)
{
    f32 s = a - 0.5f >= USER_PERSON_EPS ? 1.0f : -1.0f;
    return Clamp((a - 0.5f) * (1.0f + 0.5f * b * s) + 0.5f + c, 0.0f, 1.0f);
}

f32 ZrUserPersonData::GoalDifferenceToScore(i32 d)
{
    f32 s = d > 0 ? 1.0f : d < 0 ? -1.0f : 0.0f;
    f32 e = 0.15f * s + 0.08f * f32(d);
    return Clamp(e, -0.5f, 0.5f) + 0.5f;
}

f32 ZrUserPersonData::ScoreToGoalDifference(f32 x)
{
    f32 t = x - 0.5f;
    if (t > -0.23f && t < 0.23f)
        return t / 0.23f;
    f32 s = std::signbit(t) ? -1.0f : 1.0f;
    return (t - 0.23f * s) / 0.08f + s;
}

f32 ZrUserPersonData::GetVisibleMoodThreshold(u32 i)
{
    switch (i) {
    case 0: return g_fMoodVerySad;
    case 1: return g_fMoodSad;
    case 2: return g_fMoodWorried;
    case 3: return g_fMoodNeutral;
    case 4: return g_fMoodSerene;
    case 5: return g_fMoodHappy;
    case 6: return g_fMoodVeryHappy;
    default: return 0.0f;
    }
}

bool ZrUserPersonData::IsMonodimensionalMood()
{
    return g_bMonodimensionalMood;
}

namespace
{
bool NearZero(f32 v)
{
    return v > -USER_PERSON_EPS && v < USER_PERSON_EPS;
}

f32 MoodIntensity(i32 moodClass, f32 c)
{
    return moodClass == 3 ? 1.0f - c / 0.2f : (c - 0.2f) / 0.8f;
}

// 0 low, 1 middle, 2 high around the neutral band of half-width 0.2.
u32 MoodBand(f32 v)
{
    if (v + 0.2f <= -USER_PERSON_EPS)
        return 0;
    if (v - 0.2f >= USER_PERSON_EPS)
        return 2;
    return 1;
}
} // namespace

f32 ZrUserPersonData::ClassifyMood(const ZrVec2& point, i32* outClass)
{
    f32 x = point.m_fX;
    f32 y = point.m_fY;
    i32 moodClass;
    f32 c;
    if (IsMonodimensionalMood()) {
        moodClass = 6;
        for (u32 i = 0; i < THRESHOLD_COUNT; ++i) {
            if (GetVisibleMoodThreshold(i) > x) {
                moodClass = x < 0.0f ? i32(i) : i32(i) - 1;
                break;
            }
        }
        c = std::fabs(x);
    } else {
        static const i32 grid[3][3] = {{0, 1, 8}, {2, 3, 7}, {4, 5, 6}};
        moodClass = grid[MoodBand(x)][MoodBand(y)];
        if (moodClass == 1 || moodClass == 5)
            c = std::fabs(x);
        else if (moodClass == 2 || moodClass == 7)
            c = std::fabs(y);
        else
            c = (std::fabs(x) + std::fabs(y)) / 2.0f;
    }
    *outClass = moodClass;
    return MoodIntensity(moodClass, c);
}

f32 ZrUserPersonData::ClassifyMoodChange(const ZrVec2& change, i32* outClass)
{
    f32 x = change.m_fX;
    f32 y = change.m_fY;
    if (IsMonodimensionalMood()) {
        *outClass = NearZero(x) ? 3 : x > 0.0f ? 5 : 1;
        return x;
    }
    i32 changeClass;
    if (NearZero(x)) {
        changeClass = NearZero(y) ? 3 : y >= USER_PERSON_EPS ? 7 : 2;
    } else if (NearZero(y)) {
        changeClass = x >= USER_PERSON_EPS ? 5 : 1;
    } else {
        f32 a = std::atan2(y, x);
        auto below = [a](f32 bound) { return a - bound <= -USER_PERSON_EPS; };
        if (a >= USER_PERSON_EPS) {
            changeClass = below(0.3926991f) ? 5 : below(1.1780972f) ? 6 : below(1.9634955f) ? 7 : below(2.7488937f) ? 8 : 1;
        } else {
            changeClass = below(-2.7488937f) ? 1 : below(-1.9634955f) ? 0 : below(-1.1780972f) ? 2 : below(-0.3926991f) ? 4 : 5;
        }
    }
    *outClass = changeClass;
    if (changeClass == 1 || changeClass == 5)
        return std::fabs(x);
    if (changeClass == 2 || changeClass == 7)
        return std::fabs(y);
    return (std::fabs(x) + std::fabs(y)) / 2.0f;
}

u32 ZrUserPersonData::SelectBestMatch(const std::vector<ZrVec2>& points, i32 moodClass)
{
    bool mono = IsMonodimensionalMood();
    f32 best = -100.0f;
    u32 index = 0;
    for (u32 i = 0; i < points.size(); ++i) {
        f32 x = points[i].m_fX;
        f32 y = points[i].m_fY;
        f32 score = 0.0f;
        if (mono) {
            if (moodClass >= 0 && moodClass <= 2)
                score = -x;
            else if (moodClass == 3)
                score = -std::fabs(x);
            else if (moodClass >= 4 && moodClass <= 6)
                score = x;
        } else {
            switch (moodClass) {
            case 0: score = -x - y; break;
            case 1: score = -x; break;
            case 2: score = -y; break;
            case 3: score = -std::fabs(x) - std::fabs(y); break;
            case 4: score = x - y; break;
            case 5: score = x; break;
            case 6: score = x + y; break;
            case 7: score = y; break;
            case 8: score = y - x; break;
            default: break;
            }
        }
        if (score - best >= USER_PERSON_EPS) {
            best = score;
            index = i;
        }
    }
    return index;
}

ZrNonplayerData ZrUserPersonData::GetNonplayerData() const
{
    return GetPerson().GetNonplayerData();
}
