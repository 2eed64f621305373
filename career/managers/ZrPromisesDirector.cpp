// ZrPromisesDirector: making, judging and saving the manager's promises.
#include "career/managers/ZrPromisesDirector.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/settings/ZrCareerManagerSettings.h"
#include "core/ZrLogger.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "io/ZrStream.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <cmath>

namespace
{
constexpr u16 PROMISES_DIRECTOR_FLAGS = 6;
constexpr f32 PROMISE_EPSILON = 1.1920929e-7f;
constexpr i64 PROMISE_SECONDS_PER_DAY = 86400;

ZrDate GameNow()
{
    ZrDate now;
    if (ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState())
        game->GetCurrentDate(&now);
    return now;
}

// The byte image of one saved entry.
struct SavedEntry
{
    u32 m_uLabel;
    u32 m_uMask;
    f32 m_fValue;
    u64 m_uStart;
    u64 m_uExpiry;
};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPromisesDirector, "ZrPromisesDirector", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPromisesDirector, PROMISES_DIRECTOR_FLAGS, nullptr)

ZrPromisesDirector::ZrPromisesDirector() : ZrDirector("PromisesDirector") {}

ZrPromisesDirector::~ZrPromisesDirector() = default;

bool ZrPromisesDirector::OnTargetAttach()
{
    if (!ZrDirector::OnTargetAttach())
        return false;
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Subscribe(&g_kEventGamePlayersLoaded, ZrEventDelegate{this, &OnPlayersLoadedEvent});
        m_bSubscribed = true;
    }
    return true;
}

bool ZrPromisesDirector::OnTargetDetach(bool bulk)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (m_bSubscribed && events) {
        events->Unsubscribe(&g_kEventGamePlayersLoaded, ZrEventDelegate{this, &OnPlayersLoadedEvent});
        events->ApplyPendingSubscriptions();
    }
    m_bSubscribed = false;
    return ZrDirector::OnTargetDetach(bulk);
}

void ZrPromisesDirector::OnPlayersLoadedEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrPromisesDirector*>(object)->PerformExpiryChecks(false);
}

ZrPlayerBaseEntity* ZrPromisesDirector::FindPlayer(ZrLabel8 label) const
{
    ZrLevel* level = GetLevel();
    ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    return interpreter ? ZrPlayerBaseEntity::DynamicCast(interpreter->GetEntity(label)) : nullptr;
}

f32 ZrPromisesDirector::ReadTopic(u32 userPlayer, u32 mask)
{
    using U = ZrUserPlayersDataTable;
    const bool shortTerm = (mask & PERIOD_SHORT) != 0;
    const bool match = (mask & ACTION_MATCH) != 0;
    switch (mask & 0xFFFF) {
    case TOPIC_TRAINER_FEEDBACK:
        return shortTerm ? (match ? U::GetTrainerFeedbackShortMatch(userPlayer) : U::GetTrainerFeedbackShortOther(userPlayer))
                         : (match ? U::GetTrainerFeedbackLongMatch(userPlayer) : U::GetTrainerFeedbackLongOther(userPlayer));
    case TOPIC_TRAINER_CHANGE_PROMISES: return U::GetTrainerChangePromises(userPlayer);
    case TOPIC_TRAINER_PROMISE:
        return shortTerm ? (match ? U::GetTrainerPromiseShortMatch(userPlayer) : U::GetTrainerPromiseShortOther(userPlayer))
                         : (match ? U::GetTrainerPromiseLongMatch(userPlayer) : U::GetTrainerPromiseLongOther(userPlayer));
    case TOPIC_TRAINER_KEEP_PROMISES: return U::GetTrainerKeepPromises(userPlayer);
    case TOPIC_PUNISHMENT: return shortTerm ? U::GetPunishmentShort(userPlayer) : U::GetPunishmentLong(userPlayer);
    case TOPIC_TRAINER_RULES_COHERENCE: return U::GetTrainerRulesCoherence(userPlayer);
    case TOPIC_TRAINER_ENFORCE_RULES: return U::GetTrainerEnforceRules(userPlayer);
    case TOPIC_TRAINER_RULES_SEVERITY: return U::GetTrainerRulesSeverity(userPlayer);
    case TOPIC_TRAINER_TALK: return U::GetTrainerTalk(userPlayer);
    case TOPIC_TRAINER_TRAIN_INTENSITY: return U::GetTrainerTrainIntensity(userPlayer);
    case TOPIC_TRAINER_TRAIN_VARIABILITY: return U::GetTrainerTrainVariability(userPlayer);
    case TOPIC_TACTICS: return shortTerm ? U::GetTacticsShort(userPlayer) : U::GetTacticsLong(userPlayer);
    case TOPIC_TRAINER_TRAIN_CONDITION: return U::GetTrainerTrainCondition(userPlayer);
    default: return 0.0f;
    }
}

f32 ZrPromisesDirector::GetRelatedPsychologyValue(const PromisesEntry& entry, u32 mask) const
{
    ZrPlayerBaseEntity* player = FindPlayer(entry.m_kEntityLabel);
    ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (!player) {
        ZR_LOG_ERROR("%s", "ZrPromisesDirector::GetRelatedPsychologyValue - the gameplay interpreter could not find a "
                           "player with the requested label\n");
        return 0.0f;
    }
    if (!data)
        return 0.0f;
    data->Refresh();
    const u32 user = data->GetUserPlayerRecord();
    return user ? ReadTopic(user, mask) : 0.0f;
}

void ZrPromisesDirector::MakePromise(ZrPlayerBaseEntity* player, u32 mask, u32 days)
{
    if (!player)
        return;
    PromisesEntry entry;
    entry.m_kEntityLabel = player->GetLabel();
    entry.m_uParamMask = mask;
    entry.m_kStartingDate = GameNow();
    entry.m_kExpiryDate = entry.m_kStartingDate;
    entry.m_kExpiryDate.AddDifference(ZrDateDifference(static_cast<i64>(days) * PROMISE_SECONDS_PER_DAY));
    entry.m_fPsychologyValue = GetRelatedPsychologyValue(entry, mask);
    const u32 kind = mask >> 16 & 0xFF;
    if (kind == PROMISE_BETTER)
        ZrGomapMessageManager::Get().SendMessage(ZrLabel8("GoodPromiseMade"), this, player);
    else if (kind == PROMISE_WORSE)
        ZrGomapMessageManager::Get().SendMessage(ZrLabel8("BadPromiseMade"), this, player);
    m_kPromisesContainer.push_back(entry);
}

bool ZrPromisesDirector::IsKept(u32 mask, f32 s, f32 v)
{
    switch (mask >> 16 & 0xFF) {
    case PROMISE_CHANGE: return std::fabs(s - v) - g_fPromisesThresholdChange >= PROMISE_EPSILON;
    case PROMISE_BETTER: return (v - s) - g_fPromisesThresholdBetter >= PROMISE_EPSILON;
    case PROMISE_WORSE: return (s - v) - g_fPromisesThresholdWorse >= PROMISE_EPSILON;
    case PROMISE_NO_CHANGE: return std::fabs(s - v) - g_fPromisesThresholdNochange <= -PROMISE_EPSILON;
    default: return false;
    }
}

void ZrPromisesDirector::PerformExpiryChecks(bool force)
{
    const ZrDate now = GameNow();
    for (size_t i = 0; i < m_kPromisesContainer.size();) {
        const PromisesEntry entry = m_kPromisesContainer[i];
        const bool due = entry.m_kExpiryDate < now || (force && entry.m_kExpiryDate == entry.m_kStartingDate);
        if (!due) {
            ++i;
            continue;
        }
        m_kPromisesContainer.erase(m_kPromisesContainer.begin() + static_cast<std::ptrdiff_t>(i));
        const f32 value = GetRelatedPsychologyValue(entry, entry.m_uParamMask);
        if (!IsKept(entry.m_uParamMask, entry.m_fPsychologyValue, value))
            ZrGomapMessageManager::Get().SendMessage(ZrLabel8("PromiseNotKept"), this, FindPlayer(entry.m_kEntityLabel));
    }
}

bool ZrPromisesDirector::SavePromises(ZrStream& stream) const
{
    const u32 count = static_cast<u32>(m_kPromisesContainer.size());
    stream.Write(&count, sizeof(count));
    for (const PromisesEntry& entry : m_kPromisesContainer) {
        const SavedEntry saved{entry.m_kEntityLabel.m_uValue, entry.m_uParamMask, entry.m_fPsychologyValue,
                               entry.m_kStartingDate.m_uDate, entry.m_kExpiryDate.m_uDate};
        stream.Write(&saved.m_uLabel, 4);
        stream.Write(&saved.m_uMask, 4);
        stream.Write(&saved.m_fValue, 4);
        stream.Write(&saved.m_uStart, 8);
        stream.Write(&saved.m_uExpiry, 8);
    }
    return stream.IsSuccess();
}

bool ZrPromisesDirector::LoadPromises(ZrStream& stream)
{
    u32 count = 0;
    if (stream.Read(&count, sizeof(count)) != sizeof(count)) {
        ZR_LOG_ERROR("%s", "Promises: the saved list has no count\n");
        return false;
    }
    if (count > MAX_SAVED_PROMISES) {
        ZR_LOG_ERROR("Promises: %u saved promises, more than %u\n", count, MAX_SAVED_PROMISES);
        return false;
    }
    for (u32 i = 0; i < count; ++i) {
        SavedEntry saved{};
        if (stream.Read(&saved.m_uLabel, 4) != 4 || stream.Read(&saved.m_uMask, 4) != 4 ||
            stream.Read(&saved.m_fValue, 4) != 4 || stream.Read(&saved.m_uStart, 8) != 8 ||
            stream.Read(&saved.m_uExpiry, 8) != 8) {
            ZR_LOG_ERROR("%s", "Promises: the saved list ends early\n");
            return false;
        }
        PromisesEntry entry;
        entry.m_kEntityLabel = ZrLabel8::FromValue(saved.m_uLabel);
        entry.m_uParamMask = saved.m_uMask;
        entry.m_fPsychologyValue = saved.m_fValue;
        entry.m_kStartingDate = ZrDate::FromPacked(saved.m_uStart);
        entry.m_kExpiryDate = ZrDate::FromPacked(saved.m_uExpiry);
        m_kPromisesContainer.push_back(entry);
    }
    return true;
}
