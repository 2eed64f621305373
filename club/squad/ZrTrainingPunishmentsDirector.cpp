// ZrTrainingPunishmentsDirector: violations, arrivals, exercise states, timing and grading.
#include "club/squad/ZrTrainingPunishmentsDirector.h"

#include "ai/ZrGomap.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrManagerSupport.h"
#include "club/squad/ZrUserSquadManager.h"
#include "club/squad/ZrVicesManager.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserPlayerData.h"
#include "app/ZrGameTimer.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "scene/ZrUpdateContext.h"
#include "match/ZrPlayerEntity.h"
#include "screens/training/ZrInterfaceTrainingGroundRules.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingExerciseManager.h"

#include <algorithm>

namespace
{
constexpr u16 PUNISHMENTS_FLAGS = 6;
constexpr auto PUNISHMENTS_CAT = ZrSettings::CATEGORY_TUNABLE;

ZR_SETTING_UINT(g_uLatenessMaxArrivalHour, "ZR_TRAINING_PUNISHMENTS_LATENESS_MAX_ARRIVAL_HOUR", PUNISHMENTS_CAT, 10u);
ZR_SETTING_UINT(g_uLatenessMaxArrivalMinute, "ZR_TRAINING_PUNISHMENTS_LATENESS_MAX_ARRIVAL_MINUTE", PUNISHMENTS_CAT, 15u);
ZR_SETTING_UINT(g_uPunishmentTimeMinutes, "ZR_TRAINING_PUNISHMENTS_PUNISHMENT_TIME_MINUTES", PUNISHMENTS_CAT, 40u);
ZR_SETTING_UINT(g_uPunishmentOnHoldTimeMinutes, "ZR_TRAINING_PUNISHMENTS_PUNISHMENT_ON_HOLD_TIME_MINUTES", PUNISHMENTS_CAT, 10u);
ZR_SETTING_UINT(g_uOverpunishmentExtraTimeMinutes, "ZR_TRAINING_PUNISHMENTS_OVERPUNISHMENT_EXTRA_TIME_MINUTES", PUNISHMENTS_CAT,
                20u);
ZR_SETTING_UINT(g_uPunishmentTimeStepMinutes, "ZR_PUNISHMENT_TIME_STEP_MINUTES", PUNISHMENTS_CAT, 20u);
ZR_SETTING_UINT(g_uPunishmentMaxTimeSteps, "ZR_PUNISHMENT_MAX_TIME_STEPS", PUNISHMENTS_CAT, 4u);

struct ViolationName
{
    const char* m_pName;
    u32 m_uValue;
};
const ViolationName VIOLATION_NAMES[] = {
    {"RESPECTOFTHETEAM", 1}, {"VIOLENTBEHAVIOUR", 2}, {"LATENESS", 4},         {"NOCARE", 8},
    {"FOODADDICTION", 16},   {"ALCOHOLADDICTION", 32}, {"SEXADDICTION", 64},   {"PARTYADDICTION", 128},
    {"GAMBLINGADDICTION", 256}, {"EGOADDICTION", 512},
};

ZrRttiEnumeratorType s_kViolationsType("ZrTrainingPunishmentsDirector::Violations", 4, RTTI_MODULE_GAME,
                                       CLASS_INDEX_ZrTrainingPunishmentsDirector_Violations);

void BuildPunishmentsDirector(ZrRttiGenericClass* type)
{
    using C = ZrTrainingPunishmentsDirector;
    ZrRttiRegisterMethod<C, &C::SetViolation>(type, "SetViolation");
    ZrRttiRegisterMethod<C, &C::ClearViolation>(type, "ClearViolation");
    ZrRttiRegisterMethod<C, &C::IsGuilty>(type, "IsGuilty");
    ZrRttiRegisterMethod<C, &C::SetTimeOfArrival>(type, "SetTimeOfArrival");
    ZrRttiRegisterMethod<C, &C::GetTimeOfArrival>(type, "GetTimeOfArrival");
    ZrRttiRegisterMethod<C, &C::PerformTimeOfArrivalCheck>(type, "PerformTimeOfArrivalCheck");
    for (const ViolationName& row : VIOLATION_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_uValue, &s_kViolationsType);
}

// The ground rule each recorded violation breaks; the addictions break none.
struct BrokenRule
{
    u32 m_uBit;
    i32 m_eKind;
    const char* m_pName;
};
const BrokenRule BROKEN_RULES[] = {
    {ZrTrainingPunishmentsDirector::VIOLENTBEHAVIOUR, ZrBehaviorData::BADBEHA_TYPE_VIOLENCE, "violence"},
    {ZrTrainingPunishmentsDirector::RESPECTOFTHETEAM, ZrBehaviorData::BADBEHA_TYPE_NORESPECT, "respect"},
    {ZrTrainingPunishmentsDirector::NOCARE, ZrBehaviorData::BADBEHA_TYPE_NOCARE, "carelessness"},
    {ZrTrainingPunishmentsDirector::LATENESS, ZrBehaviorData::BADBEHA_TYPE_LATENESS, "lateness"},
};

// The player's PlayerViolations row, made when missing; 0 without the table.
u32 ViolationsRowOf(u32 playerRecord)
{
    ZrDataTable* table = ZrPlayerViolationsDataTable::GetBound();
    if (!table || !playerRecord)
        return 0;
    ZrDbRowVector rows;
    ZrPlayerViolationsDataTable::SelectByPlayer(ZrDbRowRef::FromRecord(playerRecord), &rows);
    if (!rows.empty())
        return rows.front().m_uRecord;
    const ZrDbRowRef row = table->CreateRow();
    if (row.m_uRecord)
        ZrPlayerViolationsDataTable::SetPlayer(row.m_uRecord, ZrDbRowRef::FromRecord(playerRecord));
    return row.m_uRecord;
}

struct OldestUnpunished
{
    u32 m_uPlayer;
    u32 m_uFound;
};
} // namespace

ZrRttiGenericType* ZrRttiType<ZrTrainingPunishmentsDirector::Violations>::Get()
{
    return &s_kViolationsType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingPunishmentsDirector, "ZrTrainingPunishmentsDirector", ZrDirector,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingPunishmentsDirector, PUNISHMENTS_FLAGS,
                             BuildPunishmentsDirector)

ZrTrainingPunishmentsDirector::ZrTrainingPunishmentsDirector() : ZrDirector("TrainingPunishmentsDirector") {}

ZrTrainingPunishmentsDirector::~ZrTrainingPunishmentsDirector() = default;

ZrTrainingPunishmentsDirector* ZrTrainingPunishmentsDirector::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrTrainingPunishmentsDirector*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrTrainingPunishmentsDirector::OnTargetAttach()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        const ZrEventDelegate handler{this, &OnExerciseEvent};
        events->Subscribe(&g_kEventGamePersonStartedExercise, handler);
        events->Subscribe(&g_kEventGamePersonEndedExercise, handler);
        events->Subscribe(&g_kEventGamePersonSelectedForDragging, handler);
        events->Subscribe(&g_kEventGamePersonDroppedOnEmptyPosition, handler);
        m_bSubscribed = true;
    }
    m_lViolationRecords.clear();
    m_lArrivals.clear();
    SetGomapBehaviour(ZrLabel8("PunishmentsDirectorBehaviour"));
    SetGomapSchedule(ZrLabel8("AudioDirectorNormalSchedule"));
    return ZrDirector::OnTargetAttach();
}

bool ZrTrainingPunishmentsDirector::OnTargetDetach(bool bulk)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (m_bSubscribed && events) {
        const ZrEventDelegate handler{this, &OnExerciseEvent};
        events->Unsubscribe(&g_kEventGamePersonDroppedOnEmptyPosition, handler);
        events->Unsubscribe(&g_kEventGamePersonSelectedForDragging, handler);
        events->Unsubscribe(&g_kEventGamePersonEndedExercise, handler);
        events->Unsubscribe(&g_kEventGamePersonStartedExercise, handler);
        events->ApplyPendingSubscriptions();
    }
    m_bSubscribed = false;
    m_lViolationRecords.clear();
    m_lArrivals.clear();
    return ZrDirector::OnTargetDetach(bulk);
}

//-----------------------------------------------------------------------------
// Violations and arrivals
//-----------------------------------------------------------------------------
ZrTrainingPunishmentsDirector::ViolationRecord* ZrTrainingPunishmentsDirector::FindRecordToChange(
    const ZrPlayerBaseEntity* player)
{
    for (ViolationRecord& record : m_lViolationRecords)
        if (record.m_pPlayer == player)
            return &record;
    return nullptr;
}

const ZrTrainingPunishmentsDirector::ViolationRecord* ZrTrainingPunishmentsDirector::FindRecord(
    const ZrPlayerBaseEntity* player) const
{
    return const_cast<ZrTrainingPunishmentsDirector*>(this)->FindRecordToChange(player);
}

void ZrTrainingPunishmentsDirector::SetViolation(ZrPlayerBaseEntity* player, Violations bits)
{
    if (!player)
        return;
    ViolationRecord* record = FindRecordToChange(player);
    if (record) {
        record->m_uViolations |= bits;
    } else {
        m_lViolationRecords.push_back(ViolationRecord{player, u32(bits)});
        record = &m_lViolationRecords.back();
    }
    ReadBrokenRules(*record, bits);
    const u32 playerRecord = ZrPlayerRecordOf(player);
    const u32 row = bits != 0 ? ViolationsRowOf(playerRecord) : 0;
    if (row == 0)
        return;
    using T = ZrPlayerViolationsDataTable;
    switch (u32(bits)) {
    case RESPECTOFTHETEAM: T::SetRespectOfTheTeam(row, T::GetRespectOfTheTeam(row) + 1); break;
    case VIOLENTBEHAVIOUR: T::SetViolentBehaviour(row, T::GetViolentBehaviour(row) + 1); break;
    case LATENESS: T::SetLateness(row, T::GetLateness(row) + 1); break;
    case NOCARE: T::SetNocare(row, T::GetNocare(row) + 1); break;
    default: break;
    }
    T::SetTotViolations(row, T::GetTotViolations(row) + 1);
    ZrDataTable* daily = ZrPlayerDailyViolationsDataTable::GetBound();
    const ZrDbRowRef day = daily ? daily->CreateRow() : ZrDbRowRef{};
    if (!day.m_uRecord)
        return;
    using D = ZrPlayerDailyViolationsDataTable;
    D::SetPlayer(day.m_uRecord, ZrDbRowRef::FromRecord(playerRecord));
    const ZrDate today = ZrCurrentGameDate();
    D::SetDay(day.m_uRecord, u8(today.GetMonthDay()));
    // The whole date's day, so that a month-old row is never taken for today's.
    D::SetDayIndex(day.m_uRecord, today.Date());
    // The column keeps 8 bits: the addiction bits above 128 do not reach it.
    D::SetViolatedRule(day.m_uRecord, u8(bits));
    D::SetPunishment(day.m_uRecord, UNPUNISHED);
}

void ZrTrainingPunishmentsDirector::ReadBrokenRules(ViolationRecord& record, u32 bits)
{
    const ZrBehaviorData rules;
    for (const BrokenRule& rule : BROKEN_RULES) {
        if ((bits & rule.m_uBit) == 0)
            continue;
        const u32 level = ZrInterfaceTrainingGroundRules::DecodeRuleValue(rules.GetRule(rule.m_eKind));
        record.m_auRuleLevels[rule.m_eKind] = u8(level);
        const ZrPlayerDataComponent* data = record.m_pPlayer->GetDataComponent();
        ZrString8 name = data && data->HasPlayer() ? ZrNarrow(data->GetPlayerData().GetFullName()) : ZrString8();
        // A player without a name in the database is told by his entity's.
        if (name.Length() == 0)
            name = record.m_pPlayer->GetName();
        // At warning level, the lowest the log keeps.
        ZR_LOG_WARNING("ZrTrainingPunishmentsDirector: %s broke the %s rule, punished at %s\n", name.CStr(), rule.m_pName,
                       ZrInterfaceTrainingGroundRules::GetStrictnessTextKey(i32(level)));
    }
}

void ZrTrainingPunishmentsDirector::ClearViolation(ZrPlayerBaseEntity* player, Violations bits)
{
    ViolationRecord* record = FindRecordToChange(player);
    if (!record || (record->m_uViolations & bits) == 0)
        return;
    record->m_uViolations &= ~u32(bits);
    if (record->m_uViolations == 0)
        m_lViolationRecords.erase(m_lViolationRecords.begin() + (record - m_lViolationRecords.data()));
}

bool ZrTrainingPunishmentsDirector::IsGuilty(ZrPlayerBaseEntity* player, Violations bits) const
{
    const ViolationRecord* record = FindRecord(player);
    return record && (record->m_uViolations & bits) != 0;
}

u32 ZrTrainingPunishmentsDirector::GetViolations(const ZrPlayerBaseEntity* player) const
{
    const ViolationRecord* record = FindRecord(player);
    return record ? record->m_uViolations : 0;
}

i32 ZrTrainingPunishmentsDirector::GetExerciseState(const ZrPlayerBaseEntity* player) const
{
    const ViolationRecord* record = FindRecord(player);
    return record ? record->m_iExerciseState : EXERCISE_ENDED;
}

bool ZrTrainingPunishmentsDirector::IsPerformingPunishment(const ZrPlayerBaseEntity* player) const
{
    const ViolationRecord* record = FindRecord(player);
    return record && (record->m_uStatus & STATUS_PERFORMING) != 0;
}

void ZrTrainingPunishmentsDirector::SetTimeOfArrival(ZrPlayerBaseEntity* player)
{
    if (!player)
        return;
    for (const Arrival& arrival : m_lArrivals)
        if (arrival.m_pPlayer == player)
            return;
    m_lArrivals.push_back(Arrival{player, ZrCurrentGameDate()});
}

ZrDate ZrTrainingPunishmentsDirector::GetTimeOfArrival(ZrPlayerBaseEntity* player) const
{
    for (const Arrival& arrival : m_lArrivals)
        if (arrival.m_pPlayer == player)
            return arrival.m_kDate;
    return ZrDate::FromPacked(0);
}

void ZrTrainingPunishmentsDirector::PerformTimeOfArrivalCheck()
{
    const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(GetLevel());
    if (!squad)
        return;
    const u32 limit = g_uLatenessMaxArrivalHour * 60 + g_uLatenessMaxArrivalMinute;
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        ZrPlayerBaseEntity* player = squad->GetPlayerAt(i);
        const Arrival* found = nullptr;
        for (const Arrival& arrival : m_lArrivals)
            if (arrival.m_pPlayer == player)
                found = &arrival;
        if (!found || found->m_kDate.GetHour() * 60 + found->m_kDate.GetMinute() > limit)
            SetViolation(player, LATENESS);
    }
}

//-----------------------------------------------------------------------------
// Exercise states and grading
//-----------------------------------------------------------------------------
void ZrTrainingPunishmentsDirector::ClearBadBehaviorType(const ZrPlayerBaseEntity* player) const
{
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (const u32 user = data ? data->GetUserPlayerRecord() : 0)
        ZrUserPlayersDataTable::SetBadBehaviorType(user, 0);
}

u8 ZrTrainingPunishmentsDirector::GradeOfRatio(f32 ratio)
{
    const f32 e = 0.5f - 0.5f * ratio;
    return e < 0.15f ? 2 : e < 0.3f ? 1 : 0;
}

void ZrTrainingPunishmentsDirector::RecordPunishment(u32 playerRecord, f32 ratio)
{
    ZrDataTable* daily = ZrPlayerDailyViolationsDataTable::GetBound();
    if (!playerRecord || !daily)
        return;
    // The oldest row is the one made first: slots are taken in creation order and daily rows are never deleted.
    OldestUnpunished search{playerRecord, 0};
    daily->ForEachRow(
        [](const ZrDbRowRef& row, void* user) {
            auto* s = static_cast<OldestUnpunished*>(user);
            if (ZrPlayerDailyViolationsDataTable::GetPlayer(row.m_uRecord).m_uRecord != s->m_uPlayer ||
                ZrPlayerDailyViolationsDataTable::GetPunishment(row.m_uRecord) != UNPUNISHED)
                return true;
            s->m_uFound = row.m_uRecord;
            return false;
        },
        &search);
    if (search.m_uFound == 0) {
        ZR_LOG_WARNING("%s", "No unpunished violation found in the database for player punishment\n");
        return;
    }
    if (const u32 row = ViolationsRowOf(playerRecord))
        ZrPlayerViolationsDataTable::SetTotPunished(row, ZrPlayerViolationsDataTable::GetTotPunished(row) + 1);
    ZrPlayerDailyViolationsDataTable::SetPunishment(search.m_uFound, GradeOfRatio(ratio));
}

void ZrTrainingPunishmentsDirector::SetExerciseState(ZrPlayerBaseEntity* player, i32 state)
{
    if (!player)
        return;
    if (state == EXERCISE_STARTED) {
        // A punished player's addictions no longer weigh his planner's goals.
        if (ZrGomap* gomap = player->GetGomap())
            gomap->GetGoalModifiers().RemoveModifierGroupFromAllGoals(ZrLabel8("Addictions"));
        if (!FindRecord(player))
            SetViolation(player, Violations(0));
    }
    ViolationRecord* record = FindRecordToChange(player);
    if (!record || record->m_iExerciseState == state)
        return;
    // An end that arrives without a start has nothing to grade.
    const bool started = record->m_iExerciseState != EXERCISE_NONE;
    record->m_iExerciseState = state;
    const f32 punishment = f32(g_uPunishmentTimeMinutes) * 60.0f;
    switch (state) {
    case EXERCISE_STARTED:
        record->m_uStatus |= STATUS_PERFORMING;
        record->m_fPerformedTime = 0.0f;
        record->m_fSegmentTime = 0.0f;
        break;
    case EXERCISE_PAUSED:
        record->m_uStatus &= ~u32(STATUS_PERFORMING);
        record->m_fPerformedTime += record->m_fSegmentTime;
        record->m_fSegmentTime = 0.0f;
        break;
    case EXERCISE_RESUMED:
        record->m_uStatus |= STATUS_PERFORMING;
        break;
    case EXERCISE_ENDED: {
        record->m_uStatus &= ~u32(STATUS_PERFORMING);
        record->m_fPerformedTime += record->m_fSegmentTime;
        record->m_fSegmentTime = 0.0f;
        const f32 reference = f32(g_uPunishmentMaxTimeSteps * g_uPunishmentTimeStepMinutes) * 60.0f;
        const f32 ratio = reference > 0.0f ? record->m_fPerformedTime / reference : 1.0f;
        if (record->m_uViolations != 0 && started) {
            if (ratio >= 1.0f)
                ClearBadBehaviorType(player);
            RecordPunishment(ZrPlayerRecordOf(player), ratio);
        }
        break;
    }
    case EXERCISE_ENDED_EXHAUSTED:
        ClearBadBehaviorType(player);
        if (record->m_uViolations != 0)
            RecordPunishment(ZrPlayerRecordOf(player), 1.0f);
        if (record->m_uStatus & STATUS_ON_HOLD) {
            record->m_uStatus = (record->m_uStatus & ~u32(STATUS_ON_HOLD)) | STATUS_OVER_PUNISHED;
            record->m_fPerformedTime = f32(g_uPunishmentOnHoldTimeMinutes) * 60.0f + punishment;
            record->m_fSegmentTime = 0.0f;
        } else if (!(record->m_uStatus & STATUS_OVER_PUNISHED)) {
            record->m_uStatus &= ~u32(STATUS_ON_HOLD);
            record->m_fPerformedTime = punishment;
            record->m_fSegmentTime = 0.0f;
        }
        break;
    default:
        break;
    }
}

bool ZrTrainingPunishmentsDirector::IsPunishmentExercise(ZrPlayerBaseEntity* player, u32 exercise) const
{
    const ZrTrainingExerciseManager* exercises = ZrTrainingExerciseManager::FindInLevel(GetLevel());
    return player && exercises && exercises->IsPunishmentExercise(exercise);
}

void ZrTrainingPunishmentsDirector::OnExerciseStarted(ZrPlayerBaseEntity* player, u32 exercise)
{
    if (!IsPunishmentExercise(player, exercise))
        return;
    SetExerciseState(player, GetExerciseState(player) == EXERCISE_PAUSED && FindRecord(player) ? EXERCISE_RESUMED
                                                                                                 : EXERCISE_STARTED);
}

void ZrTrainingPunishmentsDirector::OnExerciseEnded(ZrPlayerBaseEntity* player, u32 exercise)
{
    if (!IsPunishmentExercise(player, exercise))
        return;
    const bool exhausted = ZrEnergyManager::GetEnergy(player) <= 0.0f;
    SetExerciseState(player, exhausted ? EXERCISE_ENDED_EXHAUSTED : EXERCISE_ENDED);
}

void ZrTrainingPunishmentsDirector::OnSelectedForDragging(ZrPlayerBaseEntity* player, u32 exercise)
{
    if (IsPunishmentExercise(player, exercise) && FindRecord(player) && GetExerciseState(player) == EXERCISE_STARTED)
        SetExerciseState(player, EXERCISE_PAUSED);
}

void ZrTrainingPunishmentsDirector::OnDroppedOnEmptyPosition(ZrPlayerBaseEntity* player, u32 exercise)
{
    if (IsPunishmentExercise(player, exercise) && FindRecord(player) && GetExerciseState(player) == EXERCISE_PAUSED)
        SetExerciseState(player, EXERCISE_ENDED);
}

void ZrTrainingPunishmentsDirector::OnExerciseEvent(void* object, const ZrEventMessage& message)
{
    auto* self = static_cast<ZrTrainingPunishmentsDirector*>(object);
    const ZrRttiGenericClass* type = message.m_kData.GetType();
    if (!message.GetData() || !type || !ZrRttiClass::IsKindOf(type, ZrPlayerBaseEntity::GetStaticRtti()))
        return;
    auto* player = static_cast<ZrPlayerBaseEntity*>(message.GetData());
    // The exercise travels in the parameter.
    const u32 exercise = message.GetParameter();
    const ZrEventId* id = message.GetEventId();
    if (id == &g_kEventGamePersonStartedExercise)
        self->OnExerciseStarted(player, exercise);
    else if (id == &g_kEventGamePersonEndedExercise)
        self->OnExerciseEnded(player, exercise);
    else if (id == &g_kEventGamePersonSelectedForDragging)
        self->OnSelectedForDragging(player, exercise);
    else if (id == &g_kEventGamePersonDroppedOnEmptyPosition)
        self->OnDroppedOnEmptyPosition(player, exercise);
}

//-----------------------------------------------------------------------------
// Timing
//-----------------------------------------------------------------------------
void ZrTrainingPunishmentsDirector::Update(ZrUpdateContext& context)
{
    ZrDirector::Update(context);
    const ZrGameTimer* timer = ZrFindLevelGameTimer(GetLevel());
    Advance(context.GetUpdateTimeDelta() * (timer ? timer->GetTimeFactor() : 1.0f));
}

namespace
{
// An over-punished player's injury chance is raised by this many per cent.
constexpr f32 OVER_PUNISHED_INJURY_BONUS = 100.0f;

// The exercise the player is in, when the training activity holds him.
ZrTrainingExerciseComponent* CurrentExerciseOf(ZrPlayerBaseEntity* player)
{
    auto* training = player ? ZrRttiKindCast<ZrTrainingActivity>(player->GetActivity()) : nullptr;
    ZrPlayerEntity* footballer = ZrPlayerEntity::DynamicCast(player);
    return training && footballer ? training->GetPlayerExercise(footballer) : nullptr;
}
} // namespace

void ZrTrainingPunishmentsDirector::Advance(f32 dt)
{
    const f32 punishment = f32(g_uPunishmentTimeMinutes) * 60.0f;
    const f32 onHold = f32(g_uPunishmentOnHoldTimeMinutes) * 60.0f;
    const f32 extra = f32(g_uOverpunishmentExtraTimeMinutes) * 60.0f;
    const ZrLevel* level = GetLevel();
    const auto* injuries = level ? static_cast<ZrInjuryManager*>(level->GetComponentByRtti(
                                       ZrInjuryManager::GetStaticRtti()))
                                 : nullptr;
    for (u32 i = 0; i < m_lViolationRecords.size(); ++i) {
        ViolationRecord& record = m_lViolationRecords[i];
        if (!(record.m_uStatus & STATUS_PERFORMING))
            continue;
        if (!(record.m_uStatus & (STATUS_ON_HOLD | STATUS_OVER_PUNISHED))) {
            record.m_fSegmentTime += dt;
            if (!(record.m_uStatus & STATUS_EXHAUSTED) && record.m_pPlayer->GetEnergy() <= 0.0f) {
                record.m_uStatus |= STATUS_EXHAUSTED;
                SetExerciseState(record.m_pPlayer, EXERCISE_ENDED_EXHAUSTED);
            }
            if (record.m_fPerformedTime + record.m_fSegmentTime > punishment) {
                record.m_uStatus |= STATUS_ON_HOLD;
                record.m_fHoldTime = 0.0f;
                auto* toasts = level ? static_cast<ZrToastManager*>(
                                           level->GetComponentByRtti(ZrToastManager::GetStaticRtti()))
                                     : nullptr;
                if (!(record.m_uStatus & STATUS_TOAST_SHOWN) && toasts) {
                    RaiseNamedToast(toasts, ZrString16(u"PunishmentOver"), record.m_pPlayer);
                    record.m_uStatus |= STATUS_TOAST_SHOWN;
                }
            }
        } else if (record.m_uStatus & STATUS_ON_HOLD) {
            record.m_fHoldTime += dt;
            if (record.m_fHoldTime > onHold) {
                record.m_uStatus = (record.m_uStatus & ~u32(STATUS_ON_HOLD)) | STATUS_OVER_PUNISHED;
                ClearBadBehaviorType(record.m_pPlayer);
            }
        } else {
            if (injuries && injuries->IsPlayerInjured(record.m_pPlayer)) {
                record.m_uStatus &= ~u32(STATUS_PERFORMING);
                return;
            }
            record.m_fSegmentTime += dt;
            // Punished past his time, the player risks an injury in his exercise at each extra period, unless one
            // is already waiting for him there; the next check comes one extra period later.
            if (record.m_fPerformedTime + record.m_fSegmentTime >= extra + punishment + onHold) {
                if (injuries && !injuries->HasPendingInjury(record.m_pPlayer))
                    if (ZrTrainingExerciseComponent* exercise = CurrentExerciseOf(record.m_pPlayer))
                        exercise->RollInjuryRisk(record.m_pPlayer, OVER_PUNISHED_INJURY_BONUS);
                record.m_fPerformedTime -= extra;
            }
        }
    }
}

//-----------------------------------------------------------------------------
// The club's punishment source
//-----------------------------------------------------------------------------
bool ZrTrainingPunishmentsDirector::HasEntry(const ZrUserPlayerData& player)
{
    for (const ViolationRecord& record : m_lViolationRecords) {
        const ZrPlayerDataComponent* data = record.m_pPlayer->GetDataComponent();
        if (data && data->GetUserPlayerRecord() == player.GetRecord())
            return true;
    }
    return false;
}

bool ZrTrainingPunishmentsDirector::IsPunished(const ZrUserPlayerData& player)
{
    for (const ViolationRecord& record : m_lViolationRecords) {
        const ZrPlayerDataComponent* data = record.m_pPlayer->GetDataComponent();
        if (data && data->GetUserPlayerRecord() == player.GetRecord())
            return (record.m_uStatus & STATUS_PERFORMING) != 0;
    }
    return false;
}

void ZrTrainingPunishmentsDirector::ListUserPlayers(ZrArray<ZrUserPlayerData*>* out)
{
    m_kListed.clear();
    const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(GetLevel());
    if (!squad)
        return;
    m_kListed.reserve(squad->GetUserPlayers().size());
    for (const ZrUserPlayer& player : squad->GetUserPlayers())
        m_kListed.push_back(player.GetUserPlayerData());
    for (ZrUserPlayerData& player : m_kListed)
        out->PushBack(&player);
}
