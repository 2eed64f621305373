// ZrObjectOwnershipManager: the object and agent tables, the overlap, purge and removal rules, the assignments and
// queries, and the three listeners (place changes, objects and agents leaving the level).
#include "ai/ZrObjectOwnershipManager.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "app/ZrObject.h"
#include "core/ZrDelegateList.h"
#include "core/ZrLogger.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrGameplayInterpreter.h"

#include <algorithm>

namespace
{
// The AI code's float tolerance: shorter durations are without end.
constexpr f32 DURATION_EPSILON = 1.1920929e-7f;

void BuildOwnershipManager(ZrRttiGenericClass* type)
{
    using M = ZrObjectOwnershipManager;
    ZrRttiRegisterMethod<M, &M::AssignObjectOwnershipFromCurrentTime>(type, "AssignObjectOwnershipFromCurrentTime");
    ZrRttiRegisterMethod<M, &M::RemoveObjectOwnership>(type, "RemoveObjectOwnership");
    ZrRttiRegisterMethod<M, &M::RemoveAiAgentEntityOwnerships>(type, "RemoveAiAgentEntityOwnerships");
    ZrRttiRegisterMethod<M, &M::RemoveAiAgentVolatileOwnerships>(type, "RemoveAiAgentVolatileOwnerships");
    ZrRttiRegisterMethod<M, &M::RemoveObjectOwnershipByIdentifier>(type, "RemoveObjectOwnershipByIdentifier");
    ZrRttiRegisterMethod<M, &M::RemoveOwnershipByIdentifier>(type, "RemoveOwnershipByIdentifier");
    ZrRttiRegisterMethod<M, &M::GetObjectOwner>(type, "GetObjectOwner");
    ZrRttiRegisterMethod<M, &M::GetOwnedObjectLabel>(type, "GetOwnedObjectLabel");
    ZrRttiRegisterMethod<M, &M::GetOwnedObject>(type, "GetOwnedObject");
    ZrRttiRegisterMethod<M, &M::HasOwnershipIdentifier>(type, "HasOwnershipIdentifier");
    ZrRttiRegisterMethod<M, &M::IsObjectOwned>(type, "IsObjectOwned");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectOwnershipManager, "ZrObjectOwnershipManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrObjectOwnershipManager, 6, BuildOwnershipManager)

ZrObjectOwnershipManager::~ZrObjectOwnershipManager() = default;

ZrObjectOwnershipManager* ZrObjectOwnershipManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? ZrRttiKindCast<ZrObjectOwnershipManager>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrObjectOwnershipManager::OnTargetAttach()
{
    ZrLevel* level = ZrRttiKindCast<ZrLevel>(GetOwner());
    if (ZrGameDirector* director = ZrGameDirector::FindInLevel(level))
        director->m_kOnEntityPlaceChanged.Add(ZrDelegate(this, &OnPlaceChangedCallback));
    if (ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr)
        interpreter->m_kObjectUnregistered.Add(ZrDelegate(this, &OnObjectUnregisteredCallback));
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrObjectOwnershipManager::OnTargetDetach(bool bulk)
{
    // Both found again: a director that left the level first is not touched; the interpreter is the level's own.
    ZrLevel* level = ZrRttiKindCast<ZrLevel>(GetOwner());
    if (ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr)
        interpreter->m_kObjectUnregistered.Remove(ZrDelegate(this, &OnObjectUnregisteredCallback));
    if (ZrGameDirector* director = ZrGameDirector::FindInLevel(level))
        director->m_kOnEntityPlaceChanged.Remove(ZrDelegate(this, &OnPlaceChangedCallback));
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrObjectOwnershipManager::OnPlaceChangedCallback(void* self, void* entity, void*)
{
    static_cast<ZrObjectOwnershipManager*>(self)->RemoveAiAgentVolatileOwnerships(static_cast<ZrEntity*>(entity));
}

void ZrObjectOwnershipManager::OnObjectUnregisteredCallback(void* self, void* object, void*)
{
    auto* manager = static_cast<ZrObjectOwnershipManager*>(self);
    const ZrObject* leaving = static_cast<ZrObject*>(object);
    if (!leaving)
        return;
    // An object leaving the level takes its ownerships along, and an agent leaving his own: no table keeps a record
    // naming a freed object.
    const auto owned = manager->m_kObjects.find(leaving->GetLabel().m_uValue);
    if (owned != manager->m_kObjects.end()) {
        const Table copy = owned->second;
        for (const ZrRefPtr<Ownership>& ownership : copy)
            manager->Remove(ownership);
        manager->m_kObjects.erase(leaving->GetLabel().m_uValue);
    }
    if (const ZrEntity* agent = ZrRttiKindCast<const ZrEntity>(leaving))
        manager->RemoveAiAgentEntityOwnerships(const_cast<ZrEntity*>(agent));
}

f64 ZrObjectOwnershipManager::GetCurrentTime() const
{
    const ZrLevel* level = ZrRttiKindCast<ZrLevel>(GetOwner());
    const ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    return timer ? f64(timer->GetSeconds()) : 0.0;
}

bool ZrObjectOwnershipManager::Overlaps(f32 s, f32 e, f32 qs, f32 qe)
{
    return (s <= qs && qs < e) || (s <= qe && qe < e) || (qs <= s && s < qe) || (qs <= e && e < qe);
}

ZrRefPtr<ZrObjectOwnershipManager::Ownership>* ZrObjectOwnershipManager::FindIn(Table& table, ZrLabel8 identifier)
{
    for (ZrRefPtr<Ownership>& entry : table) {
        if (entry->m_kIdentifier == identifier)
            return &entry;
    }
    return nullptr;
}

void ZrObjectOwnershipManager::EraseFrom(Table& table, ZrLabel8 identifier)
{
    table.erase(std::remove_if(table.begin(), table.end(),
                               [identifier](const ZrRefPtr<Ownership>& o) { return o->m_kIdentifier == identifier; }),
                table.end());
}

void ZrObjectOwnershipManager::Remove(const ZrRefPtr<Ownership>& ownership)
{
    const ZrRefPtr<Ownership> held = ownership;
    EraseFrom(m_kObjects[held->m_kObject.m_uValue], held->m_kIdentifier);
    EraseFrom(m_kAgents[held->m_pAgent], held->m_kIdentifier);
}

void ZrObjectOwnershipManager::Purge(Table& table, f32 now)
{
    for (bool removed = true; removed;) {
        removed = false;
        for (const ZrRefPtr<Ownership>& entry : table) {
            if (entry->m_fEnd <= now) {
                Remove(entry);
                removed = true;
                break;
            }
        }
    }
}

void ZrObjectOwnershipManager::AssignObject(ZrLabel8 object, ZrEntity* agent, ZrLabel8 identifier, f32 start,
                                            f32 duration, bool isVolatile)
{
    if (duration == 0.0f || !agent)
        return;
    const f32 now = f32(GetCurrentTime());
    auto found = m_kObjects.find(object.m_uValue);
    if (found != m_kObjects.end())
        Purge(found->second, now);
    if (GetObjectOwner(object, start, duration))
        return;
    ZrRefPtr<Ownership> ownership(new Ownership());
    ownership->m_pAgent = agent;
    ownership->m_kObject = object;
    ownership->m_kIdentifier = identifier;
    ownership->m_fStart = start;
    ownership->m_fEnd = duration < DURATION_EPSILON ? NO_END : start + duration;
    ownership->m_bVolatile = isVolatile;
    Purge(m_kAgents[agent], now);
    // Stored under the identifier in both tables, replacing what either held there.
    for (Table* table : {&m_kObjects[object.m_uValue], &m_kAgents[agent]}) {
        if (ZrRefPtr<Ownership>* slot = FindIn(*table, identifier))
            *slot = ownership;
        else
            table->push_back(ownership);
    }
}

void ZrObjectOwnershipManager::AssignObjectOwnershipFromCurrentTime(ZrObject* object, ZrEntity* agent,
                                                                    ZrLabel8 identifier, f32 duration, bool isVolatile)
{
    if (object)
        AssignObject(object->GetLabel(), agent, identifier, f32(GetCurrentTime()), duration, isVolatile);
}

void ZrObjectOwnershipManager::AddObjectOwnership(ZrEntity* agent, ZrLabel8 object, ZrLabel8 identifier, f64 start,
                                                  f32 duration)
{
    AssignObject(object, agent, identifier, f32(start), duration, false);
}

void ZrObjectOwnershipManager::RemoveObjectOwnership(ZrLabel8 object, ZrEntity* agent)
{
    auto found = m_kObjects.find(object.m_uValue);
    if (found == m_kObjects.end())
        return;
    for (const ZrRefPtr<Ownership>& entry : found->second) {
        if (entry->m_pAgent == agent) {
            Remove(entry);
            return;
        }
    }
    ZR_LOG_ERROR("%s", "Ownership not found\n");
}

void ZrObjectOwnershipManager::RemoveAiAgentEntityOwnerships(ZrEntity* agent)
{
    auto found = m_kAgents.find(agent);
    if (found == m_kAgents.end())
        return;
    const Table copy = found->second;
    for (const ZrRefPtr<Ownership>& entry : copy)
        Remove(entry);
    m_kAgents.erase(agent);
}

void ZrObjectOwnershipManager::RemoveAiAgentVolatileOwnerships(ZrEntity* agent)
{
    auto found = m_kAgents.find(agent);
    if (found == m_kAgents.end())
        return;
    const Table copy = found->second;
    for (const ZrRefPtr<Ownership>& entry : copy) {
        if (entry->m_bVolatile)
            Remove(entry);
    }
}

void ZrObjectOwnershipManager::RemoveObjectOwnershipByIdentifier(ZrEntity* agent, ZrLabel8 identifier)
{
    const Ownership* ownership = FindAgentOwnership(agent, identifier);
    // The empty label names no object: an unused identifier ends here, silently.
    if (ownership)
        RemoveObjectOwnership(ownership->m_kObject, agent);
}

const ZrObjectOwnershipManager::Ownership* ZrObjectOwnershipManager::FindAgentOwnership(const ZrEntity* agent,
                                                                                       ZrLabel8 identifier) const
{
    const auto found = m_kAgents.find(agent);
    if (found == m_kAgents.end())
        return nullptr;
    for (const ZrRefPtr<Ownership>& entry : found->second) {
        if (entry->m_kIdentifier == identifier)
            return entry.Get();
    }
    return nullptr;
}

ZrEntity* ZrObjectOwnershipManager::GetObjectOwner(ZrLabel8 object, f32 start, f32 duration) const
{
    const auto found = m_kObjects.find(object.m_uValue);
    if (found == m_kObjects.end())
        return nullptr;
    const f32 end = duration > 0.0f ? start + duration : NO_END;
    for (const ZrRefPtr<Ownership>& entry : found->second) {
        if (Overlaps(entry->m_fStart, entry->m_fEnd, start, end))
            return entry->m_pAgent;
    }
    return nullptr;
}

ZrLabel8 ZrObjectOwnershipManager::GetOwnedObjectLabel(ZrEntity* agent, ZrLabel8 identifier) const
{
    const Ownership* ownership = FindAgentOwnership(agent, identifier);
    return ownership ? ownership->m_kObject : ZrLabel8();
}

ZrObject* ZrObjectOwnershipManager::GetOwnedObject(ZrEntity* agent, ZrLabel8 identifier) const
{
    const ZrLabel8 label = GetOwnedObjectLabel(agent, identifier);
    const ZrLevel* level = ZrRttiKindCast<ZrLevel>(GetOwner());
    const ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    return label != ZrLabel8() && interpreter ? interpreter->TryGetLevelObject(label) : nullptr;
}

bool ZrObjectOwnershipManager::HasOwnershipIdentifier(ZrEntity* agent, ZrLabel8 identifier) const
{
    return GetOwnedObjectLabel(agent, identifier) != ZrLabel8();
}

bool ZrObjectOwnershipManager::IsObjectOwned(ZrObject* object, f32 start, f32 duration) const
{
    return object && GetObjectOwner(object->GetLabel(), start, duration) != nullptr;
}

bool ZrObjectOwnershipManager::IsObjectOwnedCurrentTime(ZrLabel8 object) const
{
    return GetObjectOwner(object, f32(GetCurrentTime()), 0.0f) != nullptr;
}

bool ZrObjectOwnershipManager::IsObjectOwnedAt(ZrLabel8 object, f64 time) const
{
    return GetObjectOwner(object, f32(time), 0.0f) != nullptr;
}

ZrEntity* ZrObjectOwnershipManager::GetOwnerAt(ZrLabel8 object, f64 time) const
{
    const auto found = m_kObjects.find(object.m_uValue);
    if (found == m_kObjects.end())
        return nullptr;
    for (const ZrRefPtr<Ownership>& entry : found->second) {
        if (entry->m_fStart <= f32(time) && f32(time) < entry->m_fEnd)
            return entry->m_pAgent;
    }
    return nullptr;
}

u32 ZrObjectOwnershipManager::GetOwnershipCount(ZrLabel8 object) const
{
    const auto found = m_kObjects.find(object.m_uValue);
    return found == m_kObjects.end() ? 0 : u32(found->second.size());
}

u32 ZrObjectOwnershipManager::GetAgentOwnershipCount(const ZrEntity* agent) const
{
    const auto found = m_kAgents.find(agent);
    return found == m_kAgents.end() ? 0 : u32(found->second.size());
}
