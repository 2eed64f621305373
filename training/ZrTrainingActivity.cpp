// ZrTrainingActivity: the training ground's activity, its players' exercises and their kits.
#include "training/ZrTrainingActivity.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrWeatherManager.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrString.h"
#include "data/ZrPlayerData.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrModel.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExerciseSettings.h"
#include "world/ZrEntityFactory.h"

#include <algorithm>

namespace
{
using Activity = ZrTrainingActivity;

void BuildActivity(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<Activity, &Activity::MovePlayerToExercise>(type, "MovePlayerToExercise");
    ZrRttiRegisterMethod<Activity, &Activity::MovePlayerToExerciseRole>(type, "MovePlayerToExerciseRole");
    ZrRttiRegisterMethod<Activity, &Activity::GetPlayerExercise>(type, "GetPlayerExercise");
    ZrRttiRegisterMethod<Activity, &Activity::IsPlayerAttached>(type, "IsPlayerAttached");
    ZrRttiRegisterMethod<Activity, &Activity::SetTrainingVestOnPlayer>(type, "SetTrainingVestOnPlayer");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingActivity, "ZrTrainingActivity", ZrSoccerActivity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTrainingActivity, 6, BuildActivity)

ZrTrainingActivity::ZrTrainingActivity()
{
    SetName(ZrString8("TrainingActivity"));
}

ZrTrainingActivity::~ZrTrainingActivity() = default;

ZrTrainingActivity* ZrTrainingActivity::FindInLevel(ZrLevel* level)
{
    return level ? static_cast<ZrTrainingActivity*>(
                       ZrComponentsTarget::FindInComponentArray(level->GetActivities(), GetStaticRtti()))
                 : nullptr;
}

u32 ZrTrainingActivity::GetCurrentExercise(const ZrEntity* player) const
{
    ZrTrainingExerciseManager* exercises = ZrTrainingExerciseManager::FindInLevel(GetLevel());
    return exercises ? exercises->GetCurrentExercise(player) : ZrTrainingExerciseManager::NO_EXERCISE;
}

ZrTrainingActivity::PlayerEntry* ZrTrainingActivity::FindPlayer(const ZrPlayerEntity* player)
{
    auto it = std::find_if(m_kPlayers.begin(), m_kPlayers.end(),
                           [player](const PlayerEntry& entry) { return entry.m_pPlayer == player; });
    return it == m_kPlayers.end() ? nullptr : &*it;
}

const ZrTrainingActivity::PlayerEntry* ZrTrainingActivity::FindPlayer(const ZrPlayerEntity* player) const
{
    return const_cast<ZrTrainingActivity*>(this)->FindPlayer(player);
}

bool ZrTrainingActivity::AttachEntity(ZrEntity* entity, u32 priority)
{
    ZrPlayerEntity* player = ZrPlayerEntity::DynamicCast(entity);
    if (player) {
        if (!ZrActivity::AttachEntity(entity, g_uPriorityPlayer))
            return false;
        if (PlayerEntry* entry = FindPlayer(player))
            entry->m_kComponent = nullptr;
        else
            m_kPlayers.push_back({player, nullptr});
        player->SetMode(ZrPlayerEntity::MODE_TRAINING);
    } else if (!ZrActivity::AttachEntity(entity, priority)) {
        return false;
    }
    entity->SetVisible(m_bVisible);
    return true;
}

bool ZrTrainingActivity::DetachEntity(ZrEntity* entity)
{
    ZrPlayerEntity* player = ZrPlayerEntity::DynamicCast(entity);
    if (!player)
        return ZrActivity::DetachEntity(entity);
    PlayerEntry* entry = FindPlayer(player);
    if (!entry)
        return false;
    if (entry->m_kComponent && !entry->m_kComponent->RemovePlayer(player, false))
        return false;
    player->SetMode(ZrPlayerEntity::MODE_NONE);
    m_kPlayers.erase(m_kPlayers.begin() + (entry - m_kPlayers.data()));
    player->SetVisible(true);
    return ZrActivity::DetachEntity(entity);
}

bool ZrTrainingActivity::MovePlayerToActivity(ZrPlayerEntity* player, ZrActivity* activity)
{
    if (!player || !activity || activity == this || !FindPlayer(player))
        return false;
    const ZrRefPtr<ZrPlayerEntity> held(player);
    if (!ZrActivity::DetachEntity(player))
        return false;
    if (activity->AttachEntity(player))
        return true;
    ZrActivity::AttachEntity(player, g_uPriorityPlayer);
    return false;
}

bool ZrTrainingActivity::MovePlayerBackFromActivity(ZrPlayerEntity* player, ZrActivity* activity)
{
    if (!player || !activity || activity == this || !FindPlayer(player))
        return false;
    const ZrRefPtr<ZrPlayerEntity> held(player);
    if (!activity->DetachEntity(player))
        return false;
    if (!ZrActivity::AttachEntity(player, g_uPriorityPlayer)) {
        activity->AttachEntity(player);
        return false;
    }
    player->SetMode(ZrPlayerEntity::MODE_TRAINING);
    player->SetVisible(m_bVisible);
    return true;
}

bool ZrTrainingActivity::OnLevelAttach()
{
    if (!ZrActivity::OnLevelAttach())
        return false;
    m_kPlayers.clear();
    return true;
}

bool ZrTrainingActivity::MovePlayerToExerciseRole(ZrPlayerEntity* player, ZrTrainingExerciseComponent* component,
                                                  ZrLabel8 role)
{
    PlayerEntry* entry = FindPlayer(player);
    if (!entry)
        return false;
    ZrTrainingExerciseComponent* current = entry->m_kComponent.Get();
    if (current == component)
        return true;
    if (current && !current->RemovePlayer(player, false))
        return false;
    player->SetVisible(m_bVisible);
    entry->m_kComponent = component;
    if (!component)
        return true;
    if (component->AddPlayer(player, role)) {
        const u32 mode = component->GetDressingMode();
        if (mode != DRESSING_STANDARD_TRAINING_UNIFORM)
            SetTrainingVestOnPlayer(player, false, mode);
        return true;
    }
    // The entry may have moved if the exercise attached or detached players meanwhile.
    if (PlayerEntry* again = FindPlayer(player))
        again->m_kComponent = nullptr;
    return false;
}

bool ZrTrainingActivity::MovePlayerToExercise(ZrPlayerEntity* player, ZrTrainingExerciseComponent* component)
{
    return MovePlayerToExerciseRole(player, component, ZrLabel8());
}

ZrTrainingExerciseComponent* ZrTrainingActivity::GetPlayerExercise(const ZrPlayerEntity* player) const
{
    const PlayerEntry* entry = FindPlayer(player);
    return entry ? entry->m_kComponent.Get() : nullptr;
}

bool ZrTrainingActivity::ReleasePlayersOfExercise(ZrTrainingExerciseComponent* component, bool stop)
{
    if (!component)
        return true;
    // The component may change the map while it lets a player go: walk a copy of the players, in map order.
    std::vector<ZrPlayerEntity*> players;
    for (const PlayerEntry& entry : m_kPlayers)
        if (entry.m_kComponent.Get() == component)
            players.push_back(entry.m_pPlayer);
    ZrRefPtr<ZrTrainingExerciseComponent> held(component);
    bool all = true;
    for (ZrPlayerEntity* player : players) {
        if (!component->RemovePlayer(player, stop)) {
            all = false;
            continue;
        }
        if (PlayerEntry* entry = FindPlayer(player); entry && entry->m_kComponent.Get() == component)
            entry->m_kComponent = nullptr;
    }
    return all;
}

void ZrTrainingActivity::RemoveExerciseComponent(ZrTrainingExerciseComponent* component)
{
    if (component && ReleasePlayersOfExercise(component, true))
        DetachComponent(component);
}

ZrLabel8 ZrTrainingActivity::GetTrainingVestMode(bool scrimmage, u32 mode, bool injured)
{
    if (mode == DRESSING_GLADIATOR_UNIFORM)
        return ZrLabel8(ZrString8("SuperTraining"));
    if (mode == DRESSING_GLADIATOR_UNIFORM_NAKED_FEET)
        return ZrLabel8(ZrString8("SuperTrainingNakedFeet"));
    if (scrimmage)
        return ZrLabel8(ZrString8(injured ? "ScrimmageVestBandagedModel" : "ScrimmageVestModel"));
    return ZrLabel8(ZrString8(injured ? "TrainingBandaged" : "Training"));
}

bool ZrTrainingActivity::IsPlayerInjured(const ZrPlayerEntity* player) const
{
    const ZrLevel* level = GetLevel();
    const auto* injuries =
        level ? static_cast<ZrInjuryManager*>(level->GetComponentByRtti(ZrInjuryManager::GetStaticRtti())) : nullptr;
    return injuries && injuries->CalculateRequiredBandages(player) > 0;
}

void ZrTrainingActivity::SetTrainingVestOnPlayer(ZrPlayerEntity* player, bool scrimmage, u32 mode)
{
    if (!player)
        return;
    const bool superTraining = mode == DRESSING_GLADIATOR_UNIFORM || mode == DRESSING_GLADIATOR_UNIFORM_NAKED_FEET;
    const bool injured = !superTraining && IsPlayerInjured(player);
    const ZrLabel8 name = GetTrainingVestMode(scrimmage, mode, injured);
    if (player->GetCurrentVisualMode() == name)
        return;
    if (!player->HasVisualMode(name)) {
        const ZrLevel* level = GetLevel();
        const auto* weather = level ? static_cast<ZrWeatherManager*>(
                                          level->GetComponentByRtti(ZrWeatherManager::GetStaticRtti()))
                                    : nullptr;
        const bool winter = !superTraining && weather && weather->GetWeather() == WINTER_CLOTHING_WEATHER;
        const ZrPlayerDataComponent* data = player->GetDataComponent();
        const ZrPlayerData row = data ? data->GetPlayerData() : ZrPlayerData();
        ZrRefPtr<ZrModel> model =
            ZrEntityFactory::LoadTrainingDressesModel(row, mode, false, 0, injured ? 1u : 0u, true, scrimmage, winter);
        player->RegisterVisualModeModel(name, ZrString8(), ZrString8(), model.Get());
    }
    player->SetVisualMode(name, false);
    player->SendGomapMessage(player->GetLabel(), g_kLabelChangedForTraining);
}

void ZrTrainingActivity::SetTrainingVisible(bool visible)
{
    m_bVisible = visible;
    GetEntities().ForEachLive([visible](ZrObject* object) { static_cast<ZrEntity*>(object)->SetVisible(visible); });
    GetComponents().ForEachLive([visible](ZrObject* object) {
        if (ZrRttiClass::IsKindOf(object->GetRtti(), ZrTrainingExerciseComponent::GetStaticRtti()))
            static_cast<ZrTrainingExerciseComponent*>(object)->SetVisible(visible);
    });
}
