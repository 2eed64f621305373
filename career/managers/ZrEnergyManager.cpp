// ZrEnergyManager: recoveries, the cost of a round and the overnight step.
#include "career/managers/ZrEnergyManager.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/settings/ZrCareerIds.h"
#include "career/settings/ZrCareerManagerSettings.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "career/managers/ZrManagerSupport.h"
#include "club/squad/ZrUserSquadManager.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "club/toasts/ZrToastManager.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrTrainingExerciseData.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr u16 ENERGY_MANAGER_FLAGS = 6;
constexpr f32 ENERGY_EPSILON = 1.1920929e-7f;
constexpr u32 ENERGY_NATURAL_FITNESS = 3;
constexpr u32 ENERGY_STAMINA = 2;

f32 EnergySkillOf(const ZrPlayerBaseEntity* player, u32 skill)
{
    const ZrPlayerDataComponent* data = player->GetDataComponent();
    return data ? data->GetSkillValue(skill) : 1.0f;
}

} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEnergyManager, "ZrEnergyManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrEnergyManager, ENERGY_MANAGER_FLAGS, nullptr)

ZrEnergyManager::ZrEnergyManager()
{
    SetName(ZrString8("EnergyManager"));
    ZrSetDayManagerSubscriptions(this, &OnPlayersLoadedEvent, &OnEndOfDayEvent, true);
    // Their rounds read the exercise data: without it a round changes nothing.
    ZrTrainingExerciseData::EnsureLoaded();
}

ZrEnergyManager::~ZrEnergyManager()
{
    ZrSetDayManagerSubscriptions(this, &OnPlayersLoadedEvent, &OnEndOfDayEvent, false);
}

void ZrEnergyManager::OnPlayersLoadedEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrEnergyManager*>(object)->OnPlayersLoaded();
}

void ZrEnergyManager::OnEndOfDayEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrEnergyManager*>(object)->OnEndOfDayUpdate();
}

f32 ZrEnergyManager::GetEnergy(const ZrPlayerBaseEntity* player)
{
    return player ? player->GetEnergy() : 100.0f;
}

void ZrEnergyManager::SetEnergy(ZrPlayerBaseEntity* player, f32 value, bool notify)
{
    ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (!data)
        return;
    if (notify && data->GetEnergy() > 0.0f && value <= 0.0f)
        ShowToast(g_kText16EnergyZero, this);
    data->SetEnergy(std::clamp(value, 0.0f, 100.0f));
}

void ZrEnergyManager::RecoverOverTime(ZrPlayerBaseEntity* player, f32 seconds, f32 ratePerHour)
{
    if (!g_bEnergyEnabled || !player)
        return;
    SetEnergy(player, GetEnergy(player) + seconds / 3600.0f * ratePerHour * EnergySkillOf(player, ENERGY_NATURAL_FITNESS), false);
}

f32 ZrEnergyManager::ComputeWeatherFactor(f32 celsius)
{
    if (g_bEnergySkipWeather)
        return g_fEnergySkipWeatherValue;
    f32 excess = celsius - g_fEnergyMiddleTemperature;
    if (excess <= -ENERGY_EPSILON)
        excess = 0.0f;
    return g_fEnergyOverTemperatureOffset * std::ceil(excess) + 1.0f;
}

void ZrEnergyManager::ConsumeTrainingEnergy(ZrPlayerBaseEntity* player, const ZrExerciseRound& exercise)
{
    if (!g_bEnergyEnabled || !ZrHasPlayer(m_kPlayers, player) || !exercise.m_bUsesEnergy)
        return;
    const f32 x = g_fTrainingLoopExercisesRoundUpdate / (g_fPlayerMaxTrainingMinutesXDay * 60.0f);
    const f32 stamina = std::clamp(1.0f - EnergySkillOf(player, ENERGY_STAMINA), 0.1f, 1.0f);
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    const f32 w = ComputeWeatherFactor(game ? game->GetTemperature() : g_fEnergyMiddleTemperature);
    const f32 next = GetEnergy(player) - exercise.m_fEnergyCost * stamina * w * 100.0f * x;
    SetEnergy(player, next, true);
    if (next <= 0.0f)
        ZrGomapMessageManager::Get().SendMessage(g_kLabelPlayerNoEnergy, this, player);
}

void ZrEnergyManager::OnPhysioSessionUpdate(ZrPlayerBaseEntity* player, f32 seconds)
{
    ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (!g_bEnergyEnabled || !data)
        return;
    const f32 gain = seconds / 3600.0f * g_fEnergyPhysioRecover1hMassage;
    ZrLevel* level = GetLevel();
    auto* tracker = level ? static_cast<ZrStatisticsTracker*>(level->GetComponentByRtti(ZrStatisticsTracker::GetStaticRtti()))
                          : nullptr;
    if (tracker)
        tracker->EditStat(ZrString8("ZR_STAT_ENERGY_RECOVERED_POINTS"), gain);
    data->Refresh();
    if (const u32 user = data->GetUserPlayerRecord())
        ZrUserPlayersDataTable::SetHasTrainLastDay(user, 1);
    SetEnergy(player, GetEnergy(player) + gain, false);
}

void ZrEnergyManager::OnEndOfDayUpdate()
{
    if (!g_bEnergyEnabled)
        return;
    // The players with an entity in the user squad manager; a level without one (a test level) has the players
    // loaded from the game director.
    ZrPlayerEntityList squadPlayers;
    if (const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(GetLevel())) {
        for (const ZrUserPlayer& user : squad->GetUserPlayers())
            ZrAddPlayerOnce(squadPlayers, squad->FindEntityOfPlayer(user));
    }
    const bool bySquad = ZrUserSquadManager::FindInLevel(GetLevel()) != nullptr;
    for (const ZrRefPtr<ZrPlayerBaseEntity>& player : bySquad ? squadPlayers : m_kPlayers) {
        const ZrPlayerDataComponent* data = player->GetDataComponent();
        const u32 user = data ? data->GetUserPlayerRecord() : 0;
        if (user == 0)
            continue;
        const f32 c = ZrUserPlayersDataTable::GetHasTrainLastDay(user) == 1 ? g_fEnergyTrainingRecoverConstant
                                                                            : g_fEnergyNoTrainingRecoverConstant;
        SetEnergy(player.Get(), GetEnergy(player.Get()) + c * EnergySkillOf(player.Get(), ENERGY_NATURAL_FITNESS), false);
    }
}

void ZrEnergyManager::OnBackFromVacationUpdate()
{
    if (!g_bEnergyEnabled)
        return;
    for (const ZrRefPtr<ZrPlayerBaseEntity>& player : m_kPlayers)
        SetEnergy(player.Get(), 100.0f, false);
}

void ZrEnergyManager::AddPlayer(ZrPlayerBaseEntity* player)
{
    ZrAddPlayerOnce(m_kPlayers, player);
}

void ZrEnergyManager::OnPlayersLoaded()
{
    ZrCollectLevelPlayers(GetLevel(), m_kPlayers);
}

bool ZrEnergyManager::AddPlayerInFreeTimeActivity(ZrPlayerBaseEntity* player)
{
    return ZrAddPlayerOnce(m_kFreeTimeActivityPlayers, player);
}

bool ZrEnergyManager::RemovePlayerInFreeTimeActivity(ZrPlayerBaseEntity* player)
{
    const auto found = std::find_if(m_kFreeTimeActivityPlayers.begin(), m_kFreeTimeActivityPlayers.end(),
                                    [&](const ZrRefPtr<ZrPlayerBaseEntity>& p) { return p.Get() == player; });
    if (found == m_kFreeTimeActivityPlayers.end())
        return false;
    m_kFreeTimeActivityPlayers.erase(found);
    return true;
}

void ZrEnergyManager::UpdateAtDate(const ZrDate& now)
{
    if (m_kLastUpdateDate == ZrDate()) {
        m_kLastUpdateDate = now;
        return;
    }
    const u64 seconds = static_cast<u64>(m_kLastUpdateDate.Subtract(now).GetSeconds());
    if (seconds <= g_uGameEnergymanagerUpdateSeconds)
        return;
    m_kLastUpdateDate = now;
    const f32 span = static_cast<f32>(seconds);
    for (const ZrRefPtr<ZrPlayerBaseEntity>& player : m_kPlayers)
        RecoverOverTime(player.Get(), span, g_fEnergyFreeTimeRecover1h);
    for (const ZrRefPtr<ZrPlayerBaseEntity>& player : m_kFreeTimeActivityPlayers)
        RecoverOverTime(player.Get(), span, g_fEnergyFreeTimeActivityRecover1h);
}

void ZrEnergyManager::Update(ZrUpdateContext& context)
{
    ZrLevelComponent::Update(context);
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    if (!game)
        return;
    ZrDate now;
    game->GetCurrentDate(&now);
    UpdateAtDate(now);
}

f32 ZrEnergyManager::GetHighThreshold()
{
    return g_fFiltericonEnergyThresholdHigh / 100.0f;
}

f32 ZrEnergyManager::GetLowThreshold()
{
    return g_fFiltericonEnergyThresholdLow / 100.0f;
}
