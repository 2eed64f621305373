// ZrUserPlayerData: a user's player: his UserPlayers record (the stored psychology), its run-time state that is never
// saved, his user person and his Players record; typed access by term and context, issues, injuries, the trainer
// input log, constants and the script methods of dialogues and club screens.
//
// Sections: 1. Descriptor and tables  2. State and cache  3. Construction  4. Columns  5. State accessors
//           6. Rows and logs  7. Scripts and constants  8. ZrFriendshipChangedEventData
#include "data/ZrUserPlayerData.h"

#include "core/ZrLogger.h"
#include "data/ZrDataSchema.h"
#include "data/ZrDataTables.h"
#include "data/ZrFriendshipStatus.h"
#include "data/ZrPersonData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPsychologySettings.h"
#include "data/ZrRelationData.h"
#include "data/ZrSquadData.h"
#include "data/ZrStatusData.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"

#include <algorithm>

//-----------------------------------------------------------------------------
// 1. Descriptor and tables
//-----------------------------------------------------------------------------
namespace
{
using UP = ZrUserPlayersDataTable;

ZrRttiEnumeratorType s_kUserPlayerStateType("ZrUserPlayerEnum::State", 4, RTTI_MODULE_DATABASE, 132);

f32 ScriptBadBehaviorTendency(const ZrUserPlayerData* self, i32 activity, i32 type)
{
    return self->GetBadBehaviorTendency(activity, type);
}

void BuildUserPlayerData(ZrRttiGenericClass* type)
{
    using D = ZrUserPlayerData;
    ZrRttiRegisterMethod<D, &D::IsShallIGoToPresident>(type, "IsShallIGoToPresident");
    ZrRttiRegisterMethod<D, &D::GetRulesSeverity>(type, "GetRulesSeverity");
    ZrRttiRegisterMethod<D, &D::GetRulesCoherence>(type, "GetRulesCoherence");
    ZrRttiRegisterMethod<D, &D::GetBadBehaviorTendency>(type, "GetBadBehaviorTendency");
    ZrRttiRegisterMethod<D, &D::GetLoveTribuneSupporters>(type, "GetLoveTribuneSupporters");
    ZrRttiRegisterMethod<D, &D::GetLoveFamilySupporters>(type, "GetLoveFamilySupporters");
    ZrRttiRegisterMethod<D, &D::GetLoveHardcoreSupporters>(type, "GetLoveHardcoreSupporters");
    (void)&ScriptBadBehaviorTendency;
}

const f32 s_afConstants[ZrUserPlayerData::CONSTANT_COUNT] = {
    0.35f, 0.65f, 0.25f, 0.1f, 0.5f, 0.15f, 0.25f, 0.25f, 0.25f, 0.25f, 1.0f,   0.5f,  1.0f, 1.0f,
    1.2f,  0.8f,  0.8f,  0.99f, 2.0f, 0.01f, 4.0f, 0.2f, -0.1f, 0.001f, 0.5f, 0.5f, 2.0f,
};

constexpr u32 USER_ENERGY_COLUMN = 47;
constexpr u32 USER_FIRST_OFFSET_COLUMN = 48;
constexpr u32 USER_BEHAVIOR_COLUMN = 17;
constexpr u32 USER_FEEDBACK_COLUMN = 27;
constexpr u32 USER_PROMISE_COLUMN = 31;
constexpr u32 USER_FACT_COLUMN = 22;
constexpr u32 USER_NEEDS_COLUMN = 35;
constexpr u32 USER_PUNISHMENT_COLUMN = 37;
constexpr u32 USER_TACTICS_COLUMN = 39;

ZrDbColumn* UserPlayersColumnAt(u32 position)
{
    ZrDataTable* table = UP::GetBound();
    return table ? table->GetColumn(position) : nullptr;
}

// Column of (context, term) in a block of four ordered (short, match), (short, other), (long, match), (long, other).
ZrDbColumn* ContextTermColumn(u32 first, u32 context, u32 term)
{
    return context < 2 && term < 2 ? UserPlayersColumnAt(first + term * 2 + context) : nullptr;
}

ZrDbColumn* TermColumn(u32 first, u32 term)
{
    return term < 2 ? UserPlayersColumnAt(first + term) : nullptr;
}

} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrUserPlayerData, "ZrUserPlayerData", 44, 0, BuildUserPlayerData)

//-----------------------------------------------------------------------------
// 2. State and cache
//-----------------------------------------------------------------------------
ZrUserPlayerState::~ZrUserPlayerState()
{
    for (IssueSlot*& slot : m_apIssueSlots) {
        ZrAllocator::Free(slot);
        slot = nullptr;
    }
    for (TrainerInput* entry : m_apTrainerInputs)
        ZrAllocator::Free(entry);
    m_apTrainerInputs.clear();
}

u32 ZrUserPlayerState::GetReactionLogIndex(u32 kind, u32 term, u32 part)
{
    if (term > 1 || part > 1)
        return NO_REACTION_LOG_ENTRY;
    switch (kind) {
    case 0: return 4 + part + 2 * term;
    case 1: return 8 + term;
    case 2: return 10 + part + 2 * term;
    case 3: return 18 + term;
    case 4: return 14 + part + 2 * term;
    case 5: return 20 + term;
    case 6: return 24;
    case 7: return 25;
    case 8: return 22 + term;
    case 9: return 26;
    case 10: return 27;
    case 11: return 28;
    default: return NO_REACTION_LOG_ENTRY;
    }
}

f32 ZrUserPlayerState::GetReactionLog(u32 kind, u32 term, u32 part) const
{
    const u32 index = GetReactionLogIndex(kind, term, part);
    return index < REACTION_LOG_COUNT ? m_afReactionLog[index] : 0.0f;
}

void ZrUserPlayerState::SetReactionLog(u32 kind, u32 term, u32 part, f32 value)
{
    const u32 index = GetReactionLogIndex(kind, term, part);
    if (index < REACTION_LOG_COUNT)
        m_afReactionLog[index] = value;
}

void ZrUserPlayerState::RollTendency()
{
    for (u32 r = 0; r < TENDENCY_ROW_COUNT; ++r) {
        m_aafTendencyTable[r][ZrBehaviorData::BADBEHA_TYPE_NONE] = 0.0f;
        for (u32 t = ZrBehaviorData::BADBEHA_TYPE_VIOLENCE; t <= ZrBehaviorData::BADBEHA_TYPE_NOCARE; ++t)
            m_aafTendencyTable[r][t] = m_aafBadBehaviorTendencies[r][t - 1];
    }
}

void ZrUserPlayerState::AddTrainingRecord(i32 location, i32 type, i32 intensity, const ZrDate& date)
{
    void* block = ZrAllocator::Alloc(sizeof(TrainerInput), alignof(TrainerInput));
    if (!block)
        return;
    m_apTrainerInputs.push_back(new (block) TrainerInput{location, type, intensity, date, date});
    m_bTrainerInputOpen = 1;
}

void ZrUserPlayerState::EndTraining(const ZrDate& date)
{
    if (!m_bTrainerInputOpen)
        return;
    m_bTrainerInputOpen = 0;
    if (!m_apTrainerInputs.empty())
        m_apTrainerInputs.back()->m_kEnd = date;
}

i32 ZrUserPlayerState::GetLastTrainingLocation() const
{
    return m_apTrainerInputs.empty() ? 0 : m_apTrainerInputs.back()->m_iFirst;
}

i32 ZrUserPlayerState::GetLastTrainingType() const
{
    return m_apTrainerInputs.empty() ? 0 : m_apTrainerInputs.back()->m_iSecond;
}

i32 ZrUserPlayerState::GetLastTrainingIntensity() const
{
    return m_apTrainerInputs.empty() ? 0 : m_apTrainerInputs.back()->m_iThird;
}

ZrUserPlayerState::IssueSlot* ZrUserPlayerState::GetOrMakeIssueSlot(u32 i)
{
    if (i >= ISSUE_COUNT)
        return nullptr;
    if (!m_apIssueSlots[i]) {
        void* block = ZrAllocator::Alloc(sizeof(IssueSlot), alignof(IssueSlot));
        m_apIssueSlots[i] = block ? new (block) IssueSlot{0, 0, 0} : nullptr;
    }
    return m_apIssueSlots[i];
}

ZrUserPlayerState* ZrUserPlayerStateCache::Make(u32)
{
    void* block = ZrAllocator::Alloc(sizeof(ZrUserPlayerState), alignof(ZrUserPlayerState));
    return block ? new (block) ZrUserPlayerState() : nullptr;
}

void ZrUserPlayerStateCache::Destroy(ZrUserPlayerState* state)
{
    state->~ZrUserPlayerState();
    ZrAllocator::Free(state);
}

//-----------------------------------------------------------------------------
// 3. Construction
//-----------------------------------------------------------------------------
ZrUserPlayerData::ZrUserPlayerData(u32 record) : ZrDataRecordWord(record)
{
    if (!record)
        return;
    ZrUserPlayerStateCache* cache = ZrUserPlayerStateCache::Instance();
    m_pState = cache ? cache->GetOrCreate(record) : nullptr;
    m_pkPlayer = UP::GetPlayer(record).m_uRecord;
    const u32 person = m_pkPlayer ? ZrPlayersDataTable::GetPerson(m_pkPlayer).m_uRecord : 0;
    // A player without a person has nobody to hold an opinion: no row is made for him.
    if (person)
        m_kUserPerson = ZrPersonData(person).GetUserPersonData();
}

//-----------------------------------------------------------------------------
// 4. Columns
//-----------------------------------------------------------------------------
namespace
{
f32 ReadUserFloat(ZrDbColumn* column, u32 record)
{
    return column && record ? ZrDataTable::ReadField<f32>(column, record) : 0.0f;
}

void WriteUserFloat(ZrDbColumn* column, u32 record, f32 value)
{
    if (column && record)
        ZrDataTable::WriteFloat(column, record, value);
}

void WriteUserInt8(u32 slot, u32 record, i8 value)
{
    ZrDbColumn* column = UserPlayersColumnAt(slot);
    if (column && record)
        ZrDataTable::WriteUint(column, record, static_cast<u64>(value));
}
} // namespace

#define ZR_USER_FLOAT_SLOT(Getter, Setter, slot)                                                                      \
    f32 ZrUserPlayerData::Getter() const { return ReadUserFloat(UserPlayersColumnAt(slot), m_pkRecord); }              \
    void ZrUserPlayerData::Setter(f32 value) const { WriteUserFloat(UserPlayersColumnAt(slot), m_pkRecord, value); }
#define ZR_USER_FLOAT_SETTER(Setter, slot)                                                                            \
    void ZrUserPlayerData::Setter(f32 value) const { WriteUserFloat(UserPlayersColumnAt(slot), m_pkRecord, value); }
#define ZR_USER_INT8_SETTER(Setter, slot)                                                                             \
    void ZrUserPlayerData::Setter(i8 value) const { WriteUserInt8(slot, m_pkRecord, value); }

f32 ZrUserPlayerData::GetBehavior(u32 context, u32 term) const
{
    return ReadUserFloat(ContextTermColumn(USER_BEHAVIOR_COLUMN, context, term), m_pkRecord);
}
void ZrUserPlayerData::SetBehavior(u32 context, u32 term, f32 value) const
{
    WriteUserFloat(ContextTermColumn(USER_BEHAVIOR_COLUMN, context, term), m_pkRecord, value);
}
f32 ZrUserPlayerData::GetTrainerFeedback(u32 context, u32 term) const
{
    return ReadUserFloat(ContextTermColumn(USER_FEEDBACK_COLUMN, context, term), m_pkRecord);
}
void ZrUserPlayerData::SetTrainerFeedback(u32 context, u32 term, f32 value) const
{
    WriteUserFloat(ContextTermColumn(USER_FEEDBACK_COLUMN, context, term), m_pkRecord, value);
}
f32 ZrUserPlayerData::GetTrainerPromise(u32 context, u32 term) const
{
    return ReadUserFloat(ContextTermColumn(USER_PROMISE_COLUMN, context, term), m_pkRecord);
}
void ZrUserPlayerData::SetTrainerPromise(u32 context, u32 term, f32 value) const
{
    WriteUserFloat(ContextTermColumn(USER_PROMISE_COLUMN, context, term), m_pkRecord, value);
}
f32 ZrUserPlayerData::GetFact(u32 term) const { return ReadUserFloat(TermColumn(USER_FACT_COLUMN, term), m_pkRecord); }
void ZrUserPlayerData::SetFact(u32 term, f32 value) const
{
    WriteUserFloat(TermColumn(USER_FACT_COLUMN, term), m_pkRecord, value);
}
f32 ZrUserPlayerData::GetNeeds(u32 term) const { return ReadUserFloat(TermColumn(USER_NEEDS_COLUMN, term), m_pkRecord); }
void ZrUserPlayerData::SetNeeds(u32 term, f32 value) const
{
    WriteUserFloat(TermColumn(USER_NEEDS_COLUMN, term), m_pkRecord, value);
}
f32 ZrUserPlayerData::GetPunishment(u32 term) const
{
    return ReadUserFloat(TermColumn(USER_PUNISHMENT_COLUMN, term), m_pkRecord);
}
void ZrUserPlayerData::SetPunishment(u32 term, f32 value) const
{
    WriteUserFloat(TermColumn(USER_PUNISHMENT_COLUMN, term), m_pkRecord, value);
}
f32 ZrUserPlayerData::GetTactics(u32 term) const
{
    return ReadUserFloat(TermColumn(USER_TACTICS_COLUMN, term), m_pkRecord);
}
void ZrUserPlayerData::SetTactics(u32 term, f32 value) const
{
    WriteUserFloat(TermColumn(USER_TACTICS_COLUMN, term), m_pkRecord, value);
}

ZR_USER_FLOAT_SETTER(SetFactTeamShortMatch, 21)
ZR_USER_FLOAT_SETTER(SetAbsoluteValue, 1)
ZR_USER_FLOAT_SETTER(SetRelativeValue, 2)
ZR_USER_FLOAT_SETTER(SetTrainerRulesSeverity, 3)
ZR_USER_FLOAT_SETTER(SetTrainerRulesCoherence, 4)
ZR_USER_INT8_SETTER(SetTrainerPromisedSeverity, 5)
ZR_USER_INT8_SETTER(SetTrainerPromisedCoherence, 6)
ZR_USER_FLOAT_SETTER(SetTrainerKeepPromises, 7)
ZR_USER_FLOAT_SETTER(SetTrainerChangePromises, 8)
ZR_USER_FLOAT_SETTER(SetTrainerTalk, 9)
ZR_USER_FLOAT_SETTER(SetTrainerEnforceRules, 10)
ZR_USER_FLOAT_SLOT(GetTrainerTrainIntensity, SetTrainerTrainIntensity, 11)
ZR_USER_FLOAT_SLOT(GetTrainerTrainVariability, SetTrainerTrainVariability, 12)
ZR_USER_FLOAT_SLOT(GetTrainerTrainCondition, SetTrainerTrainCondition, 13)
ZR_USER_INT8_SETTER(SetTrainerPromisedTrainIntensity, 14)
ZR_USER_INT8_SETTER(SetTrainerPromisedTrainVariability, 15)
ZR_USER_INT8_SETTER(SetTrainerPromisedTrainCondition, 16)
ZR_USER_FLOAT_SLOT(GetLoveTribuneSupporters, SetLoveTribuneSupporters, 24)
ZR_USER_FLOAT_SLOT(GetLoveFamilySupporters, SetLoveFamilySupporters, 25)
ZR_USER_FLOAT_SLOT(GetLoveHardcoreSupporters, SetLoveHardcoreSupporters, 26)
ZR_USER_FLOAT_SETTER(SetLeading, 41)
ZR_USER_FLOAT_SETTER(SetBadBehaviorEntity, 44)
ZR_USER_FLOAT_SLOT(GetEnergy, SetEnergy, USER_ENERGY_COLUMN)

#undef ZR_USER_FLOAT_SLOT
#undef ZR_USER_FLOAT_SETTER
#undef ZR_USER_INT8_SETTER

ZrBadBehavior ZrUserPlayerData::GetBadBehavior() const
{
    if (!m_pkRecord || !UP::GetBound())
        return ZrBadBehavior();
    return ZrBadBehavior(UP::GetBadBehaviorActivity(m_pkRecord), UP::GetBadBehaviorType(m_pkRecord),
                         UP::GetBadBehaviorEntity(m_pkRecord));
}

void ZrUserPlayerData::SetBadBehaviorActivity(i32 value) const
{
    WriteUserInt8(42, m_pkRecord, i8(value));
}

void ZrUserPlayerData::SetBadBehaviorType(i32 value) const
{
    WriteUserInt8(43, m_pkRecord, i8(value));
}

void ZrUserPlayerData::SetBadBehavior(i32 activity, i32 type, f32 amount) const
{
    SetBadBehaviorActivity(activity);
    SetBadBehaviorType(type);
    SetBadBehaviorEntity(amount);
}

void ZrUserPlayerData::ClearBadBehaviorType() const
{
    SetBadBehaviorType(ZrBehaviorData::BADBEHA_TYPE_NONE);
}

void ZrUserPlayerData::SetColumnFloat(u32 slot, f32 value) const
{
    ZrDbColumn* column = UserPlayersColumnAt(slot);
    // Only float columns: the schema's code says which those are.
    if (!column || !m_pkRecord || UP::GetBound()->GetSchema().m_pColumns[slot].m_uType != ZrDb::COLUMN_TYPE_FLOAT)
        return;
    ZrDataTable::WriteFloat(column, m_pkRecord, value);
}

f32 ZrUserPlayerData::GetSkillOffset(u32 skill) const
{
    ZrDbColumn* column = skill < ZrPlayerData::SKILL_COUNT ? UserPlayersColumnAt(USER_FIRST_OFFSET_COLUMN + skill) : nullptr;
    return ReadUserFloat(column, m_pkRecord);
}

void ZrUserPlayerData::SetSkillOffset(u32 skill, f32 offset) const
{
    ZrDbColumn* column = skill < ZrPlayerData::SKILL_COUNT ? UserPlayersColumnAt(USER_FIRST_OFFSET_COLUMN + skill) : nullptr;
    WriteUserFloat(column, m_pkRecord, offset);
}

f32 ZrUserPlayerData::GetMeanSupportersLove() const
{
    if (!m_pkRecord)
        return 0.0f;
    return (UP::GetLoveHardcoreSupporters(m_pkRecord) + UP::GetLoveFamilySupporters(m_pkRecord) +
            UP::GetLoveTribuneSupporters(m_pkRecord)) /
           3.0f;
}

//-----------------------------------------------------------------------------
// 5. State accessors
//-----------------------------------------------------------------------------
// Script and match values become indexes here: out of range reads 0 and writes nothing.
#define ZR_STATE_FIELD(Type, Getter, Setter, field, fallback)                                                         \
    Type ZrUserPlayerData::Getter() const { return m_pState ? m_pState->field : fallback; }                           \
    void ZrUserPlayerData::Setter(Type value) const                                                                   \
    {                                                                                                                 \
        if (m_pState)                                                                                                 \
            m_pState->field = value;                                                                                  \
    }
#define ZR_STATE_ARRAY(Type, Getter, Setter, array, count, fallback)                                                  \
    Type ZrUserPlayerData::Getter(u32 i) const { return m_pState && i < (count) ? m_pState->array[i] : fallback; }    \
    void ZrUserPlayerData::Setter(u32 i, Type value) const                                                            \
    {                                                                                                                 \
        if (m_pState && i < (count))                                                                                  \
            m_pState->array[i] = value;                                                                               \
    }

namespace
{
const ZrVec2 s_kZeroPoint(0.0f, 0.0f);
} // namespace

ZR_STATE_ARRAY(f32, GetPersonalityAngle, SetPersonalityAngle, m_afPersonalityAngles, ZrUserPlayerState::MOOD_STATE_COUNT,
               0.0f)
ZR_STATE_FIELD(f32, GetMachineValue, SetMachineValue, m_fMachineValue, 0.0f)
ZR_STATE_ARRAY(f32, GetMoodStateValue, SetMoodStateValue, m_afMoodStateValues, ZrUserPlayerState::MOOD_STATE_COUNT,
               0.0f)
ZR_STATE_FIELD(i32, GetLastTrainerInputType, SetLastTrainerInputType, m_iLastTrainerInputType, 0)
ZR_STATE_FIELD(f32, GetLastTrainerInputValue, SetLastTrainerInputValue, m_fLastTrainerInputValue, 0.0f)
ZR_STATE_FIELD(f32, GetLastTrainerInputReaction, SetLastTrainerInputReaction, m_fLastTrainerInputReaction, 0.0f)
ZR_STATE_FIELD(f32, GetSociability, SetSociability, m_fSociability, 0.0f)
ZR_STATE_FIELD(f32, GetMeanFriendship, SetMeanFriendship, m_fMeanFriendship, 0.0f)
ZR_STATE_FIELD(f32, GetLeadershipDrive, SetLeadershipDrive, m_fLeadershipDrive, 0.0f)
ZR_STATE_FIELD(i32, GetMachineState, SetMachineState, m_iMachineState, 0)
ZR_STATE_FIELD(i32, GetMainIssueLevel, SetMainIssueLevel, m_iMainIssueLevel, 0)
ZR_STATE_FIELD(i32, GetMainIssueIndex, SetMainIssueIndex, m_iMainIssueIndex, ZrUserPlayerState::NO_MAIN_ISSUE)
ZR_STATE_FIELD(i32, GetMoodReason, SetMoodReason, m_iMoodReason, 0)
ZR_STATE_FIELD(i32, GetMoodChangeReason, SetMoodChangeReason, m_iMoodChangeReason, 0)

#undef ZR_STATE_FIELD
#undef ZR_STATE_ARRAY

ZrDate ZrUserPlayerData::GetDate() const
{
    return m_pState ? m_pState->m_kDate : ZrDate(1970, 1, 1);
}

void ZrUserPlayerData::SetDate(const ZrDate& date) const
{
    if (m_pState)
        m_pState->m_kDate = date;
}

f32 ZrUserPlayerData::GetElapsedHours() const
{
    return m_pState ? m_pState->m_fElapsedHours : 0.0f;
}

void ZrUserPlayerData::SetElapsed(i64 seconds) const
{
    if (!m_pState)
        return;
    m_pState->m_iElapsedSeconds = seconds;
    m_pState->m_fElapsedHours = f32(seconds) / 3600.0f;
}

f32 ZrUserPlayerData::GetMachineDuration() const
{
    return m_pState ? m_pState->m_fMachineDuration : 0.0f;
}

f32 ZrUserPlayerData::GetMachineDurationHours() const
{
    return m_pState ? m_pState->m_fMachineDurationHours : 0.0f;
}

void ZrUserPlayerData::SetMachineDuration(f32 seconds) const
{
    if (!m_pState)
        return;
    m_pState->m_fMachineDuration = seconds;
    m_pState->m_fMachineDurationHours = seconds / 60.0f / 60.0f;
}

f32 ZrUserPlayerData::GetExpectation(u32 term, u32 context) const
{
    return m_pState && term < 2 && context < 2 ? m_pState->m_afReactionLog[term * 2 + context] : 0.0f;
}

void ZrUserPlayerData::SetExpectation(u32 context, u32 term, f32 value) const
{
    if (m_pState && term < 2 && context < 2)
        m_pState->m_afReactionLog[term * 2 + context] = value;
}

f32 ZrUserPlayerData::GetEmotion(u32 context, u32 kind, u32 term) const
{
    return m_pState ? m_pState->GetReactionLog(kind, term, context) : 0.0f;
}

void ZrUserPlayerData::SetEmotion(u32 context, u32 kind, u32 term, f32 value) const
{
    if (m_pState)
        m_pState->SetReactionLog(kind, term, context, value);
}

f32 ZrUserPlayerData::GetTrainerEmotion(u32 i) const
{
    return m_pState && i < ZrUserPlayerState::TRAINER_EMOTION_COUNT ? m_pState->m_afTrainerEmotions[i] : 0.0f;
}

ZrVec2 ZrUserPlayerData::GetMoodStateVector(u32 i) const
{
    return m_pState && i < ZrUserPlayerState::MOOD_STATE_COUNT ? m_pState->m_avMoodStateVectors[i] : s_kZeroPoint;
}

void ZrUserPlayerData::SetMoodStateVector(u32 i, const ZrVec2& value) const
{
    if (m_pState && i < ZrUserPlayerState::MOOD_STATE_COUNT)
        m_pState->m_avMoodStateVectors[i] = value;
}

void ZrUserPlayerData::SetSocialPull(const ZrVec2& value) const
{
    if (m_pState)
        m_pState->m_vSocialPull = value;
}

ZrVec2 ZrUserPlayerData::GetMacroStatePoint(u32 i) const
{
    return m_pState && i < ZrUserPlayerState::MACRO_STATE_COUNT ? m_pState->m_avMacroStatePoints[i] : s_kZeroPoint;
}

void ZrUserPlayerData::SetMacroStatePoint(u32 i, const ZrVec2& value) const
{
    if (m_pState && i < ZrUserPlayerState::MACRO_STATE_COUNT)
        m_pState->m_avMacroStatePoints[i] = value;
}

ZrVec2 ZrUserPlayerData::GetPreviousMacroStatePoint(u32 i) const
{
    return m_pState && i < ZrUserPlayerState::MACRO_STATE_COUNT ? m_pState->m_avPreviousMacroStatePoints[i]
                                                                 : s_kZeroPoint;
}

void ZrUserPlayerData::SetPreviousMacroStatePoint(u32 i, const ZrVec2& value) const
{
    if (m_pState && i < ZrUserPlayerState::MACRO_STATE_COUNT)
        m_pState->m_avPreviousMacroStatePoints[i] = value;
}

ZrVec2 ZrUserPlayerData::GetPersonalityPoint() const
{
    return m_pState ? m_pState->m_vPersonalityPoint : s_kZeroPoint;
}

void ZrUserPlayerData::SetPersonalityPoint(const ZrVec2& value) const
{
    if (m_pState)
        m_pState->m_vPersonalityPoint = value;
}

void ZrUserPlayerData::SetTalkResponse(f32 value) const
{
    if (m_pState)
        m_pState->m_fTalkResponse = value;
}

void ZrUserPlayerData::SetHandlingResponse(f32 value) const
{
    if (m_pState)
        m_pState->m_fHandlingResponse = value;
}

f32 ZrUserPlayerData::GetBadBehaviorTendency(i32 activity, i32 type) const
{
    if (!m_pState || !ZrBehaviorData::IsValidActivity(activity) || !ZrBehaviorData::IsRuleKind(type))
        return 0.0f;
    return m_pState->m_aafBadBehaviorTendencies[activity][type - 1];
}

void ZrUserPlayerData::SetBadBehaviorTendency(i32 activity, i32 type, f32 value) const
{
    if (m_pState && ZrBehaviorData::IsValidActivity(activity) && ZrBehaviorData::IsRuleKind(type))
        m_pState->m_aafBadBehaviorTendencies[activity][type - 1] = value;
}

i32 ZrUserPlayerData::GetIssueMark(u32 i) const
{
    const ZrUserPlayerState::IssueSlot* slot =
        m_pState && i < ZrUserPlayerState::ISSUE_COUNT ? m_pState->m_apIssueSlots[i] : nullptr;
    return slot ? slot->m_iMark : 0;
}

i32 ZrUserPlayerData::GetIssueLastMarkAction(u32 i) const
{
    const ZrUserPlayerState::IssueSlot* slot =
        m_pState && i < ZrUserPlayerState::ISSUE_COUNT ? m_pState->m_apIssueSlots[i] : nullptr;
    return slot ? slot->m_iLastMarkAction : 0;
}

void ZrUserPlayerData::SetIssueSlot(u32 i, i32 mark, i32 action) const
{
    ZrUserPlayerState::IssueSlot* slot = m_pState ? m_pState->GetOrMakeIssueSlot(i) : nullptr;
    if (slot)
        *slot = {mark, action, 0};
}

i32 ZrUserPlayerData::ComputeIssueMark(f32 value)
{
    if (value <= g_fMarkThresholdRed)
        return 3;
    if (value <= g_fMarkThresholdYellow)
        return 2;
    return value <= g_fMarkThresholdGreen ? 1 : 0;
}

void ZrUserPlayerData::UpdateIssueMark(u32 i, f32 value) const
{
    ZrUserPlayerState::IssueSlot* slot = m_pState ? m_pState->GetOrMakeIssueSlot(i) : nullptr;
    if (!slot)
        return;
    const i32 mark = ComputeIssueMark(value);
    if (mark == slot->m_iMark)
        return;
    const i32 action = mark > slot->m_iMark ? 0 : mark == 0 ? 3 : 2;
    slot->m_iMark = mark;
    slot->m_iLastMarkAction = action;
}

void ZrUserPlayerData::SetIssueLastMarkAction(u32 i, i32 action) const
{
    ZrUserPlayerState::IssueSlot* slot = m_pState ? m_pState->GetOrMakeIssueSlot(i) : nullptr;
    if (slot)
        slot->m_iLastMarkAction = action;
}

bool ZrUserPlayerData::IsNoticeFlagSet() const
{
    return m_pState && (m_pState->m_uFlags & ZrUserPlayerState::FLAG_NOTICE) != 0;
}

void ZrUserPlayerData::SetNoticeFlag(bool set) const
{
    if (!m_pState)
        return;
    m_pState->m_uFlags = set ? m_pState->m_uFlags | ZrUserPlayerState::FLAG_NOTICE
                             : m_pState->m_uFlags & ~ZrUserPlayerState::FLAG_NOTICE;
}

bool ZrUserPlayerData::IsTrainerInputOpen() const
{
    return m_pState && m_pState->m_bTrainerInputOpen != 0;
}

f32 ZrUserPlayerData::GetMood() const
{
    return m_pState ? m_pState->m_fMood : 100.0f;
}

void ZrUserPlayerData::SetMood(f32 value) const
{
    if (m_pState)
        m_pState->m_fMood = value < 0.0f ? 0.0f : value > 100.0f ? 100.0f : value;
}

//-----------------------------------------------------------------------------
// 6. Rows and logs
//-----------------------------------------------------------------------------
void ZrUserPlayerData::AddInjury(u32 injuryId, u32 daysToEnd, u32 inactivityDays, u32 totalInjuryDays,
                                 u32 totalInactivityDays) const
{
    ZrUserPlayersInjuriesDataTable* table = ZrUserPlayersInjuriesDataTable::GetBound();
    if (!table || !m_pkRecord)
        return;
    const u32 record = table->CreateRow().m_uRecord;
    if (record) {
        using I = ZrUserPlayersInjuriesDataTable;
        I::SetPlayer(record, GetRow());
        I::SetInjuryId(record, injuryId);
        I::SetDaysToInjuryEnd(record, daysToEnd);
        I::SetInactivityDays(record, inactivityDays);
        I::SetTotInjuryDays(record, totalInjuryDays);
        I::SetTotInactivityDays(record, totalInactivityDays);
    }
    // The player's duration is 8 bits and counts units of 240: saturate, never wrap, so a long injury stays one.
    if (m_pkPlayer)
        ZrPlayerData(m_pkPlayer).SetInjuryDuration(u8(std::min<u32>(daysToEnd, 255)));
}

void ZrUserPlayerData::GetInjuries(ZrDbRowVector& out) const
{
    out.clear();
    const ZrUserPlayersInjuriesDataTable* table = ZrUserPlayersInjuriesDataTable::GetBound();
    if (table && m_pkRecord)
        table->SelectByColumn0(GetRow(), &out);
}

bool ZrUserPlayerData::FindIssue(u32 i, u32* record) const
{
    const ZrUserPlayersIssuesDataTable* table = ZrUserPlayersIssuesDataTable::GetBound();
    if (!table || !m_pkRecord)
        return false;
    ZrDbRowVector rows;
    table->SelectByColumn0(GetRow(), &rows);
    for (const ZrDbRowRef& row : rows) {
        if (ZrUserPlayersIssuesDataTable::GetIssueState(row.m_uRecord) == i) {
            *record = row.m_uRecord;
            return true;
        }
    }
    return false;
}

void ZrUserPlayerData::GetOrCreateIssue(u32 i) const
{
    using I = ZrUserPlayersIssuesDataTable;
    I* table = I::GetBound();
    if (!table || !m_pkRecord || i >= ZrUserPlayerState::ISSUE_COUNT)
        return;
    u32 record = 0;
    if (!FindIssue(i, &record)) {
        record = table->CreateRow().m_uRecord;
        if (!record)
            return;
        I::SetPlayer(record, GetRow());
        I::SetIssueState(record, u8(i));
        I::SetIssueMark(record, 0);
        I::SetLastMarkAction(record, 0);
        I::SetUnadressedDays(record, 0);
    }
    ZrUserPlayerState::IssueSlot* slot = m_pState ? m_pState->GetOrMakeIssueSlot(I::GetIssueState(record)) : nullptr;
    if (slot)
        *slot = {I::GetIssueMark(record), I::GetLastMarkAction(record), I::GetUnadressedDays(record)};
}

void ZrUserPlayerData::AddTrainerInput(i32 first, i32 second, i32 third) const
{
    if (!m_pState)
        return;
    m_pState->AddTrainingRecord(first, second, third, GetCurrentGameDate());
}

void ZrUserPlayerData::CloseTrainerInput() const
{
    if (m_pState && m_pState->m_bTrainerInputOpen)
        m_pState->EndTraining(GetCurrentGameDate());
}

i32 ZrUserPlayerData::GetLastTrainerInputFirst() const
{
    return m_pState && !m_pState->m_apTrainerInputs.empty() ? m_pState->m_apTrainerInputs.back()->m_iFirst : 0;
}

i32 ZrUserPlayerData::GetLastTrainerInputSecond() const
{
    return m_pState && !m_pState->m_apTrainerInputs.empty() ? m_pState->m_apTrainerInputs.back()->m_iSecond : 0;
}

i32 ZrUserPlayerData::GetLastTrainerInputThird() const
{
    return m_pState && !m_pState->m_apTrainerInputs.empty() ? m_pState->m_apTrainerInputs.back()->m_iThird : 0;
}

void ZrUserPlayerData::FillTendencyTable() const
{
    if (m_pState)
        m_pState->RollTendency();
}

//-----------------------------------------------------------------------------
// 7. Scripts and constants
//-----------------------------------------------------------------------------
namespace
{
// The user's club of the player, found without making a UserSquads row for another club.
ZrUserSquadData UserClubOf(const ZrUserPlayerData& player)
{
    const ZrSquadData squad = player.GetPlayerRecord() ? ZrPlayerData(player.GetPlayerRecord()).GetSquad() : ZrSquadData();
    return squad.IsUserSquad() ? squad.GetUserSquadData() : ZrUserSquadData();
}
} // namespace

f32 ZrUserPlayerData::GetRulesSeverity() const
{
    const ZrUserSquadData club = UserClubOf(*this);
    return club.IsNull() ? 0.5f : club.GetRulesSeverity();
}

f32 ZrUserPlayerData::GetRulesCoherence() const
{
    const ZrUserSquadData club = UserClubOf(*this);
    return club.IsNull() ? 0.5f : club.GetRulesCoherence();
}

namespace
{
// The friendship with each other entry of the club's list, in list order; false outside the user's club.
bool FriendshipsOf(const ZrUserPlayerData& player, ZrUserPlayerDataList* list, std::vector<f32>* friendships)
{
    const ZrUserSquadData club = UserClubOf(player);
    if (club.IsNull())
        return false;
    club.GetUserPlayers(*list);
    friendships->assign(list->size(), 0.0f);
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].GetRecord() != player.GetRecord())
            (*friendships)[i] = ZrRelationData::FindOrCreate(player.GetRecord(), (*list)[i].GetRecord()).GetFriendship();
    }
    return true;
}

constexpr f32 FRIEND_EPSILON = 1.1920929e-07f;
} // namespace

u32 ZrUserPlayerData::GetNumBigFriends() const
{
    ZrUserPlayerDataList list;
    std::vector<f32> friendships;
    if (!FriendshipsOf(*this, &list, &friendships))
        return 0;
    u32 count = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].GetRecord() != GetRecord() && friendships[i] - 0.2f >= FRIEND_EPSILON)
            ++count;
    return count;
}

ZrUserPlayerData ZrUserPlayerData::GetBestFriend() const
{
    ZrUserPlayerDataList list;
    std::vector<f32> friendships;
    if (!FriendshipsOf(*this, &list, &friendships) || list.empty())
        return ZrUserPlayerData();
    f32 best = -1.0f;
    size_t index = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].GetRecord() != GetRecord() && friendships[i] - best >= FRIEND_EPSILON) {
            best = friendships[i];
            index = i;
        }
    }
    return list[index];
}

ZrUserPlayerData ZrUserPlayerData::GetWorstEnemy() const
{
    ZrUserPlayerDataList list;
    std::vector<f32> friendships;
    if (!FriendshipsOf(*this, &list, &friendships) || list.empty())
        return ZrUserPlayerData();
    f32 worst = 1.0f;
    size_t index = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].GetRecord() != GetRecord() && friendships[i] - worst <= -FRIEND_EPSILON) {
            worst = friendships[i];
            index = i;
        }
    }
    return list[index];
}

f32 ZrUserPlayerData::GetConstant(u32 i)
{
    return i < CONSTANT_COUNT ? s_afConstants[i] : 0.0f;
}

const char* ZrUserPlayerData::GetMacroStateLabel(u32 macroState)
{
    switch (macroState) {
    case 0: return "ZR_GUI_MACROSTATE_TRAINING";
    case 1: return "ZR_GUI_MACROSTATE_FREETIME";
    case 2: return "ZR_GUI_MACROSTATE_MATCH";
    default: return "";
    }
}

//-----------------------------------------------------------------------------
// 8. ZrFriendshipChangedEventData
//-----------------------------------------------------------------------------
bool ZrFriendshipChangedEventData::Post(ZrFriendshipChangedEventData* data)
{
    ZrRefObject::AddRef(data);
    bool posted = false;
    ZrEventsManager* manager = ZrEventsManager::Instance();
    if (manager) {
        ZrEventMessage message(&g_kEventSimulationPersonDataEventChanged, data);
        posted = manager->PostMessage(message);
        if (!posted)
            ZR_LOG_WARNING("Cannot queue a new message while shutting down.\n");
    }
    ZrRefObject::Release(data);
    return posted;
}
