// ZrGameDirector: the tables of the level's people, their activation and destruction, their counts by class and
// their places.
#include "game/flow/ZrGameDirector.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrEntitySpawner.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "game/screens/ZrLevelScreen.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrLight.h"
#include "scene/ZrSceneObject.h"
#include "world/ZrEntityFactory.h"

#include <algorithm>
#include <cstddef>

extern u32 g_uPriorityCharacter;
extern u32 g_uPriorityVehicle;

ZR_SETTING_BOOL(g_bAllEntitiesFollowable, "ZR_GAME_ALL_ENTITIES_FOLLOWABLE", ZrSettings::CATEGORY_TUNABLE, false);

namespace
{
constexpr u16 GAME_DIRECTOR_FLAGS = 6;
const ZrLabel8 LABEL_GAME_DIRECTOR_BEHAVIOUR("GameDirectorBehaviour");
const ZrLabel8 LABEL_GAME_DIRECTOR_SCHEDULE("GameDirectorStandardWorkDaySchedule");
const ZrLabel8 LABEL_PLAYGROUND("Playground");
constexpr const char* GROUNDS_LIGHTS[] = {"Sun", "Ambient"};
constexpr const char* STADIUM_LIGHTS[] = {"Stadium floodlight", "Stadium ambient"};

// Each named light of the level links the object, once.
template <size_t N>
void LinkToLights(ZrLevel* level, ZrSceneObject* object, const char* const (&names)[N])
{
    if (!level || !object)
        return;
    for (const char* name : names) {
        ZrSceneObject* found = level->FindEntityByName(ZrString8(name));
        auto* light = ZrRttiKindCast<ZrLight>(found);
        if (light && !light->IsAffectedObject(object))
            light->AttachAffectedObject(object);
    }
}

// The script methods, in registration order (a spawner is held by the director and the level).
void BuildGameDirector(ZrRttiGenericClass* type)
{
    using G = ZrGameDirector;
    ZrRttiRegisterMethod<G, &G::ScriptCreateEntity>(type, "CreateEntity");
    ZrRttiRegisterMethod<G, &G::ScriptCreateEntityDetached>(type, "CreateEntityDetached");
    ZrRttiRegisterMethod<G, &G::ScriptAttachEntityToDefaultActivity>(type, "AttachEntityToDefaultActivity");
    ZrRttiRegisterMethod<G, &G::ActivateEntity>(type, "ActivateEntity");
    ZrRttiRegisterMethod<G, &G::ActivateEntityByLabel>(type, "ActivateEntityByLabel");
    ZrRttiRegisterMethod<G, &G::ActivateEntitiesByGroup>(type, "ActivateEntitiesByGroup");
    ZrRttiRegisterMethod<G, &G::DeactivateEntity>(type, "DeactivateEntity");
    ZrRttiRegisterMethod<G, &G::DeactivateEntityByLabel>(type, "DeactivateEntityByLabel");
    ZrRttiRegisterMethod<G, &G::DeactivateAllEntities>(type, "DeactivateAllEntities");
    ZrRttiRegisterMethod<G, &G::DestroyEntity>(type, "DestroyEntity");
    ZrRttiRegisterMethod<G, &G::DestroyEntityByLabel>(type, "DestroyEntityByLabel");
    ZrRttiRegisterMethod<G, &G::RemoveAllEntities>(type, "RemoveAllEntities");
    ZrRttiRegisterMethod<G, &G::GetEntity>(type, "GetEntity");
    ZrRttiRegisterMethod<G, &G::RegisterPlace>(type, "RegisterPlace");
    ZrRttiRegisterMethod<G, &G::GetActiveEntitiesCount>(type, "GetActiveEntitiesCount");
    ZrRttiRegisterMethod<G, &G::GetTotalEntitiesCount>(type, "GetTotalEntitiesCount");
    ZrRttiRegisterMethod<G, &G::MoveEntityToActivity>(type, "MoveEntityToActivity");
    ZrRttiRegisterMethod<G, &G::SetPlaceOpenState>(type, "SetPlaceOpenState");
    ZrRttiRegisterMethod<G, &G::GetPlaceOpenState>(type, "GetPlaceOpenState");
    ZrRttiRegisterMethod<G, &G::PlayerEntersBuilding>(type, "PlayerEntersBuilding");
    ZrRttiRegisterMethod<G, &G::PlayerExitsBuilding>(type, "PlayerExitsBuilding");
    ZrRttiRegisterMethod<G, &G::CreateEntitySpawner>(type, "CreateEntitySpawner");
    ZrRttiRegisterMethod<G, &G::GetEntitySpawner>(type, "GetEntitySpawner");
    ZrRttiRegisterMethod<G, &G::PauseEntitySpawners>(type, "PauseEntitySpawners");
    ZrRttiRegisterMethod<G, &G::RemoveEntitySpawners>(type, "RemoveEntitySpawners");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGameDirector, "ZrGameDirector", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGameDirector, GAME_DIRECTOR_FLAGS, BuildGameDirector)

ZrGameDirector::ZrGameDirector() : ZrDirector("GameDirector") {}

ZrGameDirector::~ZrGameDirector() = default;

ZrGameDirector* ZrGameDirector::FindInLevel(const ZrComponentsTarget* level)
{
    if (!level)
        return nullptr;
    ZrComponent* found = level->GetComponentByRtti(GetStaticRtti());
    return static_cast<ZrGameDirector*>(found);
}

bool ZrGameDirector::OnTargetAttach()
{
    if (!ZrDirector::OnTargetAttach())
        return false;
    // The level's main activity.
    ZrLevel* level = GetLevel();
    m_pDefaultActivity = level ? level->GetMainActivity() : nullptr;
    SetGomapBehaviour(LABEL_GAME_DIRECTOR_BEHAVIOUR);
    SetGomapSchedule(LABEL_GAME_DIRECTOR_SCHEDULE);
    if (!GetGameTimer()) {
        if (ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(GetLevel()))
            SetGameTimer(time->GetGameTimer());
    }
    return true;
}

std::string ZrGameDirector::ClassName(const ZrEntity* entity)
{
    return entity->GetRtti()->GetTypeName();
}

u32 ZrGameDirector::GetClassPriority(const ZrEntity* entity)
{
    // Vehicles come with the club-world entities; a class of that name, once registered, is one.
    const ZrRttiGenericType* vehicle = ZrRttiManager::GetRttiByName("ZrVehicleEntity");
    const bool isVehicle = entity && vehicle &&
                           ZrRttiClass::IsKindOf(entity->GetRtti(), static_cast<const ZrRttiClass*>(vehicle));
    return isVehicle ? g_uPriorityVehicle : g_uPriorityCharacter;
}

//-----------------------------------------------------------------------------
// Spawners
//-----------------------------------------------------------------------------

ZrEntitySpawner* ZrGameDirector::CreateEntitySpawner(const ZrString8& name, ZrLabel8 behaviour, ZrLabel8 schedule,
                                                     ZrLabel8 entitySetup, f32 firstPostpone, f32 secondPostpone)
{
    ZrRefPtr<ZrEntitySpawner> spawner(new ZrEntitySpawner(name.CStr(), entitySetup, firstPostpone, secondPostpone));
    if (ZrLevel* level = GetLevel())
        level->AttachComponent(spawner.Get());
    spawner->SetGomapBehaviour(behaviour);
    spawner->SetGomapSchedule(schedule);
    m_kEntitySpawners[ZrLabel8(name).m_uValue] = spawner;
    return spawner.Get();
}

ZrEntitySpawner* ZrGameDirector::GetEntitySpawner(ZrLabel8 label) const
{
    const auto found = m_kEntitySpawners.find(label.m_uValue);
    return found != m_kEntitySpawners.end() ? found->second.Get() : nullptr;
}

void ZrGameDirector::PauseEntitySpawners(bool pause)
{
    for (auto& [label, spawner] : m_kEntitySpawners)
        spawner->SetEnabled(!pause);
}

//-----------------------------------------------------------------------------
// Entities
//-----------------------------------------------------------------------------

ZrRefPtr<ZrAiAgentEntity> ZrGameDirector::CreateEntityDetached(const ZrString8& className, const ZrString8& entityName,
                                                               const ZrString16& path)
{
    // Post-created as the factory's other entities are: a person makes his own AI, animation and data components.
    const ZrRttiGenericClass* type = ZrEntityFactory::FindEntityClass(className);
    if (!type)
        return ZrRefPtr<ZrAiAgentEntity>();
    const ZrRefPtr<ZrObject> made = ZrEntityFactory::CreateAndInitialize(ZrPath(path), nullptr, type, nullptr);
    ZrRefPtr<ZrAiAgentEntity> agent(ZrAiAgentEntity::DynamicCast(made.Get()));
    if (agent)
        agent->SetName(entityName);
    return agent;
}

ZrRefPtr<ZrAiAgentEntity> ZrGameDirector::CreateEntity(const ZrString8& className, const ZrString8& entityName,
                                                       const ZrString16& path)
{
    ZrRefPtr<ZrAiAgentEntity> agent = CreateEntityDetached(className, entityName, path);
    if (agent)
        AttachEntityToActivity(agent.Get(), nullptr, g_uPriorityCharacter, agent->GetGroups());
    return agent;
}

ZrAiAgentEntity* ZrGameDirector::ScriptCreateEntity(const ZrString8& className, const ZrString8& entityName,
                                                    const ZrString16& path)
{
    m_kScriptCreated = CreateEntity(className, entityName, path);
    return m_kScriptCreated.Get();
}

ZrAiAgentEntity* ZrGameDirector::ScriptCreateEntityDetached(const ZrString8& className, const ZrString8& entityName,
                                                            const ZrString16& path)
{
    m_kScriptCreated = CreateEntityDetached(className, entityName, path);
    return m_kScriptCreated.Get();
}

bool ZrGameDirector::ScriptAttachEntityToDefaultActivity(ZrEntity* entity)
{
    const ZrAiAgentEntity* agent = ZrAiAgentEntity::DynamicCast(entity);
    return AttachEntityToDefaultActivity(entity, agent ? agent->GetGroups() : std::vector<ZrLabel8>());
}

bool ZrGameDirector::AttachEntityToActivity(ZrEntity* entity, ZrActivity* activity, u32 priority,
                                            const std::vector<ZrLabel8>& groups)
{
    TableLock lock(this);
    ZrActivity* target = activity ? activity : m_pDefaultActivity;
    // An agent makes and attaches its own components before the activity takes it (a failed attachment logged
    // its reason; the agent still comes in).
    if (ZrAiAgentEntity* agent = target ? ZrAiAgentEntity::DynamicCast(entity) : nullptr)
        (void)agent->PrepareForLevel();
    if (!entity || !target || !target->AttachEntity(entity, priority)) {
        ZR_LOG_ERROR("%s", "Failed to attach entity to activity\n");
        return false;
    }
    if (!RegisterEntity(entity, groups))
        return false;
    // An agent is a person or a vehicle of the grounds: lit as the grounds are.
    if (ZrAiAgentEntity::DynamicCast(entity))
        LinkToGroundsLights(GetLevel(), entity->GetSceneObject());
    ActivateEntity(entity, false);
    return true;
}

void ZrGameDirector::LinkToGroundsLights(ZrLevel* level, ZrSceneObject* object)
{
    LinkToLights(level, object, GROUNDS_LIGHTS);
}

void ZrGameDirector::LinkToStadiumLights(ZrLevel* level, ZrSceneObject* object)
{
    LinkToLights(level, object, STADIUM_LIGHTS);
}

bool ZrGameDirector::AttachEntityWithClassPriority(ZrEntity* entity, ZrActivity* activity,
                                                   const std::vector<ZrLabel8>& groups)
{
    return AttachEntityToActivity(entity, activity, GetClassPriority(entity), groups);
}

bool ZrGameDirector::RegisterEntity(ZrEntity* entity, const std::vector<ZrLabel8>& groups)
{
    TableLock lock(this);
    if (!entity || m_kCreatedEntities.count(entity->GetLabel().m_uValue) != 0) {
        ZR_LOG_ERROR("%s", "Failed to attach entity to activity\n");
        return false;
    }
    Registered& slot = m_kCreatedEntities[entity->GetLabel().m_uValue];
    slot.m_kEntity = entity;
    slot.m_kGroups = groups;
    ++m_kTotalCountByClass[ClassName(entity)];
    // Every agent of the club world stands somewhere: one that comes in nowhere stands on the playground.
    if (ZrAiAgentEntity::DynamicCast(entity) && GetEntityPlace(entity).IsEmpty())
        SetEntityPlace(entity, LABEL_PLAYGROUND);
    return true;
}

void ZrGameDirector::ActivateEntityByLabel(ZrLabel8 label, bool startRunning)
{
    TableLock lock(this);
    ActivateEntity(GetEntity(label), startRunning);
}

void ZrGameDirector::ActivateEntity(ZrEntity* entity, bool startRunning)
{
    TableLock lock(this);
    const auto found = entity ? m_kCreatedEntities.find(entity->GetLabel().m_uValue) : m_kCreatedEntities.end();
    if (found == m_kCreatedEntities.end()) {
        ZR_LOG_ERROR("%s", "Error activating an entity\n");
        return;
    }
    if (found->second.m_bActive)
        return;
    found->second.m_bActive = true;
    m_aActiveEntities.push_back(entity);
    ++m_kActiveCountByClass[ClassName(entity)];
    if (startRunning)
        entity->SetRunning(true);
    m_kOnEntityActivated.Invoke2Pointers(entity, nullptr);
}

void ZrGameDirector::ActivateEntitiesByGroup(ZrLabel8 group, bool startRunning)
{
    TableLock lock(this);
    std::vector<ZrEntity*> members;
    GetEntitiesInGroup(group, members, true);
    for (ZrEntity* entity : members) {
        if (!IsActive(entity))
            ActivateEntity(entity, startRunning);
    }
}

void ZrGameDirector::DeactivateEntityByLabel(ZrLabel8 label)
{
    TableLock lock(this);
    DeactivateEntity(GetEntity(label));
}

void ZrGameDirector::DeactivateEntity(ZrEntity* entity)
{
    TableLock lock(this);
    const auto found = entity ? m_kCreatedEntities.find(entity->GetLabel().m_uValue) : m_kCreatedEntities.end();
    if (found == m_kCreatedEntities.end() || !found->second.m_bActive) {
        ZR_LOG_ERROR("%s", "Error deactivating an entity\n");
        return;
    }
    found->second.m_bActive = false;
    m_aActiveEntities.erase(std::find(m_aActiveEntities.begin(), m_aActiveEntities.end(), entity));
    --m_kActiveCountByClass[ClassName(entity)];
    entity->SetRunning(false);
    entity->SetVisible(false);
    if (ZrLevelScreen* screen = GetLevelScreen())
        screen->RemoveFollowableEntity(entity);
    m_kOnEntityDeactivated.Invoke2Pointers(entity, nullptr);
}

void ZrGameDirector::DeactivateAllEntities()
{
    TableLock lock(this);
    for (ZrEntity* entity : std::vector<ZrEntity*>(m_aActiveEntities))
        DeactivateEntity(entity);
}

void ZrGameDirector::DestroyEntityByLabel(ZrLabel8 label)
{
    TableLock lock(this);
    const auto found = m_kCreatedEntities.find(label.m_uValue);
    if (found == m_kCreatedEntities.end()) {
        ZR_LOG_ERROR("%s", "Trying to destroy an entity which has not been created by the game director\n");
        return;
    }
    DestroyEntity(found->second.m_kEntity.Get());
}

void ZrGameDirector::DestroyEntity(ZrEntity* entity)
{
    TableLock lock(this);
    if (IsActive(entity))
        DeactivateEntity(entity);
    const auto found = entity ? m_kCreatedEntities.find(entity->GetLabel().m_uValue) : m_kCreatedEntities.end();
    if (found == m_kCreatedEntities.end()) {
        ZR_LOG_ERROR("%s", "Trying to destroy an entity which has not been created by the game director\n");
        return;
    }
    // The table's reference goes last: the entity may live only through it.
    ZrRefPtr<ZrEntity> kept = found->second.m_kEntity;
    if (ZrActivity* activity = entity->GetActivity())
        activity->DetachEntity(entity);
    m_kEntityPlaces.erase(entity->GetLabel().m_uValue);
    m_kCreatedEntities.erase(found);
}

void ZrGameDirector::RemoveAllEntities()
{
    TableLock lock(this);
    while (!m_kCreatedEntities.empty())
        DestroyEntity(m_kCreatedEntities.begin()->second.m_kEntity.Get());
}

bool ZrGameDirector::IsActive(const ZrEntity* entity) const
{
    TableLock lock(this);
    const auto found = entity ? m_kCreatedEntities.find(entity->GetLabel().m_uValue) : m_kCreatedEntities.end();
    return found != m_kCreatedEntities.end() && found->second.m_bActive;
}

void ZrGameDirector::GetEntitiesInGroup(ZrLabel8 group, std::vector<ZrEntity*>& out, bool includeInactive) const
{
    TableLock lock(this);
    for (const auto& [label, slot] : m_kCreatedEntities) {
        if (!includeInactive && !slot.m_bActive)
            continue;
        const bool member = std::any_of(slot.m_kGroups.begin(), slot.m_kGroups.end(),
                                        [&](ZrLabel8 g) { return g.m_uValue == group.m_uValue; });
        if (member)
            out.push_back(slot.m_kEntity.Get());
    }
}

ZrEntity* ZrGameDirector::GetEntity(ZrLabel8 label) const
{
    TableLock lock(this);
    const auto found = m_kCreatedEntities.find(label.m_uValue);
    return found == m_kCreatedEntities.end() ? nullptr : found->second.m_kEntity.Get();
}

i32 ZrGameDirector::GetActiveEntitiesCount(const char* className) const
{
    TableLock lock(this);
    const auto found = m_kActiveCountByClass.find(className ? className : "");
    return found == m_kActiveCountByClass.end() ? 0 : found->second;
}

i32 ZrGameDirector::GetTotalEntitiesCount(const char* className) const
{
    TableLock lock(this);
    const auto found = m_kTotalCountByClass.find(className ? className : "");
    return found == m_kTotalCountByClass.end() ? 0 : found->second;
}

//-----------------------------------------------------------------------------
// Places
//-----------------------------------------------------------------------------

void ZrGameDirector::RegisterPlace(ZrLabel8 place, bool open)
{
    m_kPlaces[place.m_uValue] = open;
}

bool ZrGameDirector::GetPlaceOpenState(ZrLabel8 place) const
{
    const auto found = m_kPlaces.find(place.m_uValue);
    return found == m_kPlaces.end() || found->second;
}

void ZrGameDirector::SetPlaceOpenState(ZrLabel8 place, bool open)
{
    const auto found = m_kPlaces.find(place.m_uValue);
    if (found == m_kPlaces.end())
        return;
    found->second = open;
    TableLock lock(this);
    for (const auto& [entityLabel, placeLabel] : m_kEntityPlaces) {
        if (placeLabel != place.m_uValue)
            continue;
        const auto entity = m_kCreatedEntities.find(entityLabel);
        if (entity != m_kCreatedEntities.end())
            ApplyPlaceState(entity->second.m_kEntity.Get(), place);
    }
}

ZrLevelScreen* ZrGameDirector::GetLevelScreen() const
{
    const ZrLevel* level = GetLevel();
    ZrScreen* screen = level ? level->GetScreen() : nullptr;
    return screen && ZrRttiClass::IsKindOf(screen->GetRtti(), ZrLevelScreen::GetStaticRtti())
               ? static_cast<ZrLevelScreen*>(screen)
               : nullptr;
}

void ZrGameDirector::ApplyPlaceState(ZrEntity* entity, ZrLabel8 place)
{
    const auto found = m_kPlaces.find(place.m_uValue);
    if (!entity || found == m_kPlaces.end())
        return;
    const bool open = found->second;
    if (ZrLevelScreen* screen = GetLevelScreen()) {
        if (g_bAllEntitiesFollowable || open)
            screen->AddFollowableEntity(entity, false);
        else
            screen->RemoveFollowableEntity(entity);
    }
    entity->SetVisible(open);
}

void ZrGameDirector::SetEntityPlace(ZrEntity* entity, ZrLabel8 place)
{
    if (!entity)
        return;
    const auto found = m_kEntityPlaces.find(entity->GetLabel().m_uValue);
    const bool changed = found == m_kEntityPlaces.end() || found->second != place.m_uValue;
    m_kEntityPlaces[entity->GetLabel().m_uValue] = place.m_uValue;
    if (changed)
        m_kOnEntityPlaceChanged.Invoke2Pointers(entity, nullptr);
    ApplyPlaceState(entity, place);
    if (ZrAiAgentEntity* agent = ZrAiAgentEntity::DynamicCast(entity))
        agent->OnPlaceChanged(place);
}

void ZrGameDirector::MoveEntityToActivity(ZrEntity* entity, ZrLabel8 activityLabel)
{
    ZrLevel* level = GetLevel();
    ZrObject* object = level && entity ? level->GetGameplayInterpreter()->GetLevelObject(activityLabel) : nullptr;
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrActivity::GetStaticRtti()))
        return;
    // The entity's reference is held across the move: the old activity may hold the last one.
    ZrRefPtr<ZrEntity> kept(entity);
    if (ZrActivity* current = entity->GetActivity())
        current->DetachEntity(entity);
    static_cast<ZrActivity*>(object)->AttachEntity(entity, 0);
}

void ZrGameDirector::PlayerEntersBuilding(ZrEntity* player, ZrEntity* building)
{
    m_kOnPlayerEntersBuilding.Invoke2Pointers(player, building);
}

void ZrGameDirector::PlayerExitsBuilding(ZrEntity* player, ZrEntity* building)
{
    m_kOnPlayerExitsBuilding.Invoke2Pointers(player, building);
}

ZrLabel8 ZrGameDirector::GetEntityPlace(const ZrEntity* entity) const
{
    const auto found = entity ? m_kEntityPlaces.find(entity->GetLabel().m_uValue) : m_kEntityPlaces.end();
    return found == m_kEntityPlaces.end() ? ZrLabel8() : ZrLabel8::FromValue(found->second);
}

void ZrGameDirector::Initialise()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        if (!events->PostMessage(ZrEventMessage(&g_kEventGameGamedirectorIntialised, nullptr)))
            ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
    }
    m_bInitialised = true;
}
