// ZrAiAgentEntityHighlightedManager: the hover walk of each frame and the query by group, time window and distance
// to the cursor's line.
#include "game/presentation/ZrAiAgentEntityHighlightedManager.h"

#include "ai/ZrAiAgentEntity.h"
#include "app/ZrBaseGuiInterfaceClass.h"
#include "app/ZrCamera.h"
#include "app/ZrEngineApplication.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "career/dialogue/ZrDialogueComponent.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrClock.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/match/ZrPlayerIconEntity.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentEntityHighlightedManager, "ZrAiAgentEntityHighlightedManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrAiAgentEntityHighlightedManager, 6, nullptr)

ZrAiAgentEntityHighlightedManager::~ZrAiAgentEntityHighlightedManager() = default;

bool ZrAiAgentEntityHighlightedManager::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    if (ZrGameDirector* director = ZrGameDirector::FindInLevel(GetLevel()))
        director->m_kOnEntityDeactivated.Add(ZrDelegate(this, &OnEntityDeactivatedCallback));
    return true;
}

bool ZrAiAgentEntityHighlightedManager::OnTargetDetach(bool bulk)
{
    if (ZrGameDirector* director = ZrGameDirector::FindInLevel(GetLevel()))
        director->m_kOnEntityDeactivated.Remove(ZrDelegate(this, &OnEntityDeactivatedCallback));
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrAiAgentEntityHighlightedManager::OnEntityDeactivatedCallback(void* self, void* entity, void*)
{
    static_cast<ZrAiAgentEntityHighlightedManager*>(self)->OnEntityDeactivated(static_cast<ZrEntity*>(entity));
}

void ZrAiAgentEntityHighlightedManager::OnEntityDeactivated(ZrEntity* entity)
{
    auto at = std::find(m_vHighlighted.begin(), m_vHighlighted.end(), entity);
    if (at != m_vHighlighted.end())
        m_vHighlighted.erase(at);
    m_kHighlightCycles.erase(entity);
}

u64 ZrAiAgentEntityHighlightedManager::GetCycles() const
{
    if (ZrEngineApplication* application = ZrEngineApplication::Instance())
        return application->GetGameClock().GetCycles();
    return m_uLastUpdateCycles;
}

void ZrAiAgentEntityHighlightedManager::Highlight(ZrAiAgentEntity* agent, u64 now)
{
    if (m_vHighlighted.empty() || m_vHighlighted.back() != agent) {
        auto at = std::find(m_vHighlighted.begin(), m_vHighlighted.end(), agent);
        if (at != m_vHighlighted.end())
            m_vHighlighted.erase(at);
        m_vHighlighted.push_back(agent);
    }
    m_kHighlightCycles[agent] = now;
}

void ZrAiAgentEntityHighlightedManager::Update(ZrUpdateContext& context)
{
    m_uLastUpdateCycles = context.GetUpdateCycles();
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (!input)
        return;
    // An interface that takes the cursor hides the world under it.
    if (ZrBaseGuiInterfaceClass* gui = input->GetHoveredGui())
        if (!gui->IsInputTransparent())
            return;
    std::vector<ZrAiAgentEntity*> hovered;
    for (const ZrPickHit& hit : input->GetRayHits()) {
        ZrEntity* owner = hit.m_pSceneObject ? hit.m_pSceneObject->GetEntity() : nullptr;
        if (ZrPlayerIconEntity* icon = ZrPlayerIconEntity::DynamicCast(owner))
            owner = icon->GetTarget();
        ZrAiAgentEntity* agent = ZrAiAgentEntity::DynamicCast(owner);
        // A wall or the ground in front hides every agent behind it.
        if (!agent)
            break;
        hovered.push_back(agent);
    }
    const u64 now = GetCycles();
    // Farthest first, so that the nearest ends up the most recent.
    for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
        Highlight(*it, now);
}

ZrAiAgentEntity* ZrAiAgentEntityHighlightedManager::GetHighlightedEntity(ZrAiAgentEntityHighlightedManager* manager,
                                                                         ZrLabel8 group, f32 window, f32 radius,
                                                                         const CandidateSet* candidates)
{
    // A negative window lets nobody in, as no hover can be later than now.
    if (!manager || window < 0.0f)
        return nullptr;
    const u64 now = manager->GetCycles();
    const u64 windowCycles = ZrClock::CyclesOf(window);
    ZrVec3 eye(0.0f, 0.0f, 0.0f), direction(0.0f, 0.0f, 0.0f);
    if (radius > 0.0f) {
        ZrLevel* level = manager->GetLevel();
        ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
        ZrInputEventsManager* input = ZrInputEventsManager::Instance();
        if (camera && input) {
            eye = camera->GetTranslation();
            const ZrVec3& cursor = input->GetCursorPoint();
            const ZrVec3 toCursor(cursor.m_fX - eye.m_fX, cursor.m_fY - eye.m_fY, cursor.m_fZ - eye.m_fZ);
            const f32 length = toCursor.Length();
            if (length > 0.0f)
                direction = ZrVec3(toCursor.m_fX / length, toCursor.m_fY / length, toCursor.m_fZ / length);
        }
    }
    const bool anyDirection = direction.m_fX == 0.0f && direction.m_fY == 0.0f && direction.m_fZ == 0.0f;
    const std::vector<ZrAiAgentEntity*>& highlighted = manager->m_vHighlighted;
    for (auto it = highlighted.rbegin(); it != highlighted.rend(); ++it) {
        ZrAiAgentEntity* agent = *it;
        if (candidates && candidates->find(agent) == candidates->end())
            continue;
        auto time = manager->m_kHighlightCycles.find(agent);
        if (time == manager->m_kHighlightCycles.end())
            continue;
        // The list is in hover order: nothing older can be inside the window.
        if (now > time->second && now - time->second > windowCycles)
            return nullptr;
        if (!agent->IsInGroup(group))
            continue;
        if (anyDirection)
            return agent;
        const ZrVec3 position = agent->GetTranslation();
        const ZrVec3 v(position.m_fX - eye.m_fX, position.m_fY - eye.m_fY, position.m_fZ - eye.m_fZ);
        const f32 along = v.Dot(direction);
        const ZrVec3 off(v.m_fX - direction.m_fX * along, v.m_fY - direction.m_fY * along,
                         v.m_fZ - direction.m_fZ * along);
        if (off.Dot(off) < radius * radius)
            return agent;
    }
    return nullptr;
}

namespace
{
// The club grounds' dialogue component sits in a lower layer: it asks for the person under the cursor through the
// query installed here.
ZrEntity* FindHighlightedInLevel(ZrComponentsTarget* level, ZrLabel8 group, f32 window, f32 range)
{
    ZrComponent* found = level ? level->GetComponentByRtti(ZrAiAgentEntityHighlightedManager::GetStaticRtti()) : nullptr;
    return ZrAiAgentEntityHighlightedManager::GetHighlightedEntity(
        static_cast<ZrAiAgentEntityHighlightedManager*>(found), group, window, range);
}

[[maybe_unused]] const bool g_bDialogueHighlightInstalled = (ZrDialogueComponent::SetHighlightQuery(&FindHighlightedInLevel), true);
} // namespace
