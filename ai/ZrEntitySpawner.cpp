// ZrEntitySpawner: the spawner's set-ups and random draws, its books of active and inactive agents, and its
// listening to the game director's deactivations.
#include "ai/ZrEntitySpawner.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrAiAgentSetupManager.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrGameplayInterpreter.h"

namespace
{
constexpr u16 ENTITY_SPAWNER_FLAGS = 6;

void BuildEntitySpawner(ZrRttiGenericClass* type)
{
    using S = ZrEntitySpawner;
    ZrRttiRegisterMethod<S, &S::GetGameDirector>(type, "GetGameDirector");
    ZrRttiRegisterMethod<S, &S::AddEntitySetup>(type, "AddEntitySetup");
    ZrRttiRegisterMethod<S, &S::GetRandomEntitySetup>(type, "GetRandomEntitySetup");
    ZrRttiRegisterMethod<S, &S::GetEntitySetup>(type, "GetEntitySetup");
    ZrRttiRegisterMethod<S, &S::GetNumEntitySetups>(type, "GetNumEntitySetups");
    ZrRttiRegisterMethod<S, &S::SetPostponeTimes>(type, "SetPostponeTimes");
    ZrRttiRegisterMethod<S, &S::GetRandomPostponeTime>(type, "GetRandomPostponeTime");
    ZrRttiRegisterMethod<S, &S::SetMaxEntities>(type, "SetMaxEntities");
    ZrRttiRegisterMethod<S, &S::GetMaxEntities>(type, "GetMaxEntities");
    ZrRttiRegisterMethod<S, &S::GetNumActiveEntities>(type, "GetNumActiveEntities");
    ZrRttiRegisterMethod<S, &S::GetNumActiveEntitiesWithSetup>(type, "GetNumActiveEntitiesWithSetup");
    ZrRttiRegisterMethod<S, &S::GetNumInactiveEntitiesWithSetup>(type, "GetNumInactiveEntitiesWithSetup");
    ZrRttiRegisterMethod<S, &S::AddSpawnedEntity>(type, "AddSpawnedEntity");
    ZrRttiRegisterMethod<S, &S::GetNextAvailableInactiveAgentWithSetup>(type,
                                                                        "GetNextAvailableInactiveAgentWithSetup");
    ZrRttiRegisterMethod<S, &S::OnEntityCreation>(type, "OnEntityCreation");
    ZrRttiRegisterMethod<S, &S::AddPreloadedEntity>(type, "AddPreloadedEntity");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEntitySpawner, "ZrEntitySpawner", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrEntitySpawner, ENTITY_SPAWNER_FLAGS, BuildEntitySpawner)

ZrEntitySpawner::ZrEntitySpawner() = default;

ZrEntitySpawner::ZrEntitySpawner(const char* name, ZrLabel8 entitySetup, f32 minPostpone, f32 maxPostpone)
    : ZrDirector(name), m_fMinPostponeTime(minPostpone), m_fMaxPostponeTime(maxPostpone)
{
    if (entitySetup != ZrLabel8() && entitySetup != ZrLabel8(""))
        AddEntitySetup(entitySetup);
}

ZrEntitySpawner::~ZrEntitySpawner() = default;

bool ZrEntitySpawner::OnTargetAttach()
{
    if (!ZrDirector::OnTargetAttach())
        return false;
    if (ZrGameDirector* director = GetGameDirector())
        director->m_kOnEntityDeactivated.Add(ZrDelegate(this, &OnEntityDeactivatedCallback));
    return true;
}

bool ZrEntitySpawner::OnTargetDetach(bool bulk)
{
    // Found again: a director that left the level first is not touched.
    if (ZrGameDirector* director = GetGameDirector())
        director->m_kOnEntityDeactivated.Remove(ZrDelegate(this, &OnEntityDeactivatedCallback));
    return ZrDirector::OnTargetDetach(bulk);
}

ZrGameDirector* ZrEntitySpawner::GetGameDirector() const
{
    return ZrGameDirector::FindInLevel(GetLevel());
}

ZrAiAgentSetupManager* ZrEntitySpawner::GetSetupManager() const
{
    return ZrAiAgentSetupManager::FindInLevel(GetLevel());
}

ZrLabel8 ZrEntitySpawner::SetupOf(ZrLabel8 entity) const
{
    const ZrAiAgentSetupManager* setups = GetSetupManager();
    return setups ? setups->GetAiAgentSetupLabel(entity) : ZrLabel8();
}

ZrLabel8 ZrEntitySpawner::GetRandomEntitySetup()
{
    // Without set-ups the draw would divide by zero: the empty label, and no draw.
    if (m_aEntitySetups.empty())
        return ZrLabel8();
    ZrRandUint local(static_cast<i32>(g_kRandomizerGame.Draw()));
    return m_aEntitySetups[local.Next() % u32(m_aEntitySetups.size())];
}

ZrLabel8 ZrEntitySpawner::GetEntitySetup(u32 index) const
{
    return index < m_aEntitySetups.size() ? m_aEntitySetups[index] : ZrLabel8();
}

void ZrEntitySpawner::SetPostponeTimes(f32 minimum, f32 maximum)
{
    m_fMinPostponeTime = minimum;
    m_fMaxPostponeTime = maximum;
}

f32 ZrEntitySpawner::GetRandomPostponeTime()
{
    ZrRandUint local(static_cast<i32>(g_kRandomizerGame.Draw()));
    const f64 r = f64(local.GetRandomFloat());
    return f32(f64(m_fMinPostponeTime) + r * (f64(m_fMaxPostponeTime) - f64(m_fMinPostponeTime)));
}

u32 ZrEntitySpawner::GetNumActiveEntitiesWithSetup(ZrLabel8 setup) const
{
    u32 count = 0;
    for (u32 entity : m_kActiveEntities) {
        if (SetupOf(ZrLabel8::FromValue(entity)) == setup)
            ++count;
    }
    return count;
}

u32 ZrEntitySpawner::GetNumInactiveEntitiesWithSetup(ZrLabel8 setup) const
{
    const auto found = m_kInactiveEntities.find(setup.m_uValue);
    return found != m_kInactiveEntities.end() ? u32(found->second.size()) : 0u;
}

void ZrEntitySpawner::AddSpawnedEntity(ZrLabel8 entity)
{
    const auto found = m_kInactiveEntities.find(SetupOf(entity).m_uValue);
    if (found != m_kInactiveEntities.end())
        found->second.erase(entity.m_uValue);
    m_kActiveEntities.insert(entity.m_uValue);
}

void ZrEntitySpawner::AddPreloadedEntity(ZrLabel8 entity)
{
    if (m_kActiveEntities.count(entity.m_uValue))
        return;
    m_kInactiveEntities[SetupOf(entity).m_uValue].insert(entity.m_uValue);
}

void ZrEntitySpawner::OnEntityDeactivatedCallback(void* self, void* entity, void*)
{
    static_cast<ZrEntitySpawner*>(self)->OnEntityDeactivated(static_cast<ZrEntity*>(entity));
}

void ZrEntitySpawner::OnEntityDeactivated(ZrEntity* entity)
{
    if (!entity)
        return;
    const ZrLabel8 label = entity->GetLabel();
    if (m_kActiveEntities.erase(label.m_uValue) == 0)
        return;
    m_kInactiveEntities[SetupOf(label).m_uValue].insert(label.m_uValue);
}

ZrAiAgentEntity* ZrEntitySpawner::GetNextAvailableInactiveAgentWithSetup(ZrLabel8 setup) const
{
    const auto found = m_kInactiveEntities.find(setup.m_uValue);
    if (found == m_kInactiveEntities.end() || found->second.empty())
        return nullptr;
    const ZrLabel8 first = ZrLabel8::FromValue(*found->second.begin());
    const ZrGameplayInterpreter* interpreter = GetGameplayInterpreter();
    ZrAiAgentEntity* agent =
        interpreter ? ZrRttiKindCast<ZrAiAgentEntity>(interpreter->TryGetLevelObject(first)) : nullptr;
    if (!agent) {
        ZR_LOG_ERROR("%s", "Invalid entity in the inactive list\n");
        return nullptr;
    }
    return agent;
}

void ZrEntitySpawner::OnEntityCreation(ZrAiAgentEntity* agent)
{
    if (!agent)
        return;
    const ZrLabel8 label = agent->GetLabel();
    const auto found = m_kInactiveEntities.find(SetupOf(label).m_uValue);
    if (found == m_kInactiveEntities.end() || !found->second.count(label.m_uValue))
        return;
    if (ZrGameDirector* director = GetGameDirector())
        director->DeactivateEntity(agent);
}
