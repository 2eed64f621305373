// ZrGameDirector: the tables of the level's people and their activation.
#include "game/flow/ZrGameDirector.h"

#include "app/ZrEntity.h"
#include "app/ZrComponentsTarget.h"
#include "career/ZrGameClassIndex.h"
#include "club/ZrGameEvents.h"
#include "core/ZrLogger.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <algorithm>

namespace
{
constexpr u16 GAME_DIRECTOR_FLAGS = 6;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGameDirector, "ZrGameDirector", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGameDirector, GAME_DIRECTOR_FLAGS, nullptr)

ZrGameDirector::ZrGameDirector() : ZrDirector("GameDirector") {}

ZrGameDirector::~ZrGameDirector() = default;

ZrGameDirector* ZrGameDirector::FindInLevel(const ZrComponentsTarget* level)
{
    if (!level)
        return nullptr;
    ZrComponent* found = level->GetComponentByRtti(GetStaticRtti());
    return static_cast<ZrGameDirector*>(found);
}

bool ZrGameDirector::RegisterEntity(ZrEntity* entity, const std::vector<ZrLabel8>& groups)
{
    if (!entity || m_kCreatedEntities.count(entity->GetLabel().m_uValue) != 0) {
        ZR_LOG_ERROR("%s", "Failed to attach entity to activity\n");
        return false;
    }
    Registered& slot = m_kCreatedEntities[entity->GetLabel().m_uValue];
    slot.m_kEntity = entity;
    slot.m_kGroups = groups;
    return true;
}

void ZrGameDirector::ActivateEntity(ZrEntity* entity, bool startRunning)
{
    const auto found = entity ? m_kCreatedEntities.find(entity->GetLabel().m_uValue) : m_kCreatedEntities.end();
    if (found == m_kCreatedEntities.end()) {
        ZR_LOG_ERROR("%s", "Error activating an entity\n");
        return;
    }
    if (found->second.m_bActive)
        return;
    found->second.m_bActive = true;
    if (startRunning)
        entity->SetRunning(true);
    m_kOnEntityActivated.Invoke2Pointers(entity, nullptr);
}

void ZrGameDirector::DeactivateEntity(ZrEntity* entity)
{
    const auto found = entity ? m_kCreatedEntities.find(entity->GetLabel().m_uValue) : m_kCreatedEntities.end();
    if (found == m_kCreatedEntities.end() || !found->second.m_bActive) {
        ZR_LOG_ERROR("%s", "Error deactivating an entity\n");
        return;
    }
    found->second.m_bActive = false;
    entity->SetRunning(false);
    m_kOnEntityDeactivated.Invoke2Pointers(entity, nullptr);
}

bool ZrGameDirector::IsActive(const ZrEntity* entity) const
{
    const auto found = entity ? m_kCreatedEntities.find(entity->GetLabel().m_uValue) : m_kCreatedEntities.end();
    return found != m_kCreatedEntities.end() && found->second.m_bActive;
}

void ZrGameDirector::GetEntitiesInGroup(ZrLabel8 group, std::vector<ZrEntity*>& out, bool includeInactive) const
{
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
    const auto found = m_kCreatedEntities.find(label.m_uValue);
    return found == m_kCreatedEntities.end() ? nullptr : found->second.m_kEntity.Get();
}

void ZrGameDirector::Initialise()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        if (!events->PostMessage(ZrEventMessage(&g_kEventGameGamedirectorIntialised, nullptr)))
            ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
    }
    m_bInitialised = true;
}
