// ZrObjectOwnershipManager: the two tables and the time-span tests.
#include "ai/ZrObjectOwnershipManager.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>
#include <limits>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectOwnershipManager, "ZrObjectOwnershipManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrObjectOwnershipManager, 6, nullptr)

ZrObjectOwnershipManager* ZrObjectOwnershipManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? ZrRttiKindCast<ZrObjectOwnershipManager>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

f64 ZrObjectOwnershipManager::GetCurrentTime() const
{
    const ZrLevel* level = ZrRttiKindCast<ZrLevel>(GetOwner());
    const ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    return timer ? f64(timer->GetSeconds()) : 0.0;
}

void ZrObjectOwnershipManager::AddObjectOwnership(ZrEntity* agent, ZrLabel8 object, ZrLabel8 identifier, f64 start,
                                                  f32 duration)
{
    Ownership ownership;
    ownership.m_pOwner = agent;
    ownership.m_dStart = start;
    ownership.m_dEnd = duration < 0.0f ? std::numeric_limits<f64>::infinity() : start + f64(duration);
    m_kObjects[object.m_uValue].push_back(ownership);
    m_kAgents[agent][identifier.m_uValue] = object;
}

void ZrObjectOwnershipManager::RemoveObjectOwnershipByIdentifier(ZrEntity* agent, ZrLabel8 identifier)
{
    ZrLabel8 object;
    auto agentEntry = m_kAgents.find(agent);
    if (agentEntry != m_kAgents.end()) {
        const auto found = agentEntry->second.find(identifier.m_uValue);
        if (found != agentEntry->second.end())
            object = found->second;
    }
    // The null label names no object: an unused identifier ends here, silently.
    const auto objectEntry = m_kObjects.find(object.m_uValue);
    if (object == ZrLabel8() || objectEntry == m_kObjects.end())
        return;
    std::vector<Ownership>& list = objectEntry->second;
    const auto held = std::find_if(list.begin(), list.end(), [&](const Ownership& o) { return o.m_pOwner == agent; });
    if (held == list.end()) {
        ZR_LOG_ERROR("%s", "Ownership not found");
        return;
    }
    list.erase(held);
    if (list.empty())
        m_kObjects.erase(objectEntry);
    agentEntry->second.erase(identifier.m_uValue);
}

bool ZrObjectOwnershipManager::IsObjectOwnedAt(ZrLabel8 object, f64 time) const
{
    const auto entry = m_kObjects.find(object.m_uValue);
    if (entry == m_kObjects.end())
        return false;
    // The span [start, end) overlaps [time, without end): it holds the time, starts at or after it, or ends at or
    // after it.
    return std::any_of(entry->second.begin(), entry->second.end(),
                       [&](const Ownership& o) { return o.m_dStart >= time || o.m_dEnd >= time; });
}

ZrEntity* ZrObjectOwnershipManager::GetOwnerAt(ZrLabel8 object, f64 time) const
{
    const auto entry = m_kObjects.find(object.m_uValue);
    if (entry == m_kObjects.end())
        return nullptr;
    for (const Ownership& o : entry->second) {
        if (o.m_dStart <= time && time < o.m_dEnd)
            return o.m_pOwner;
    }
    return nullptr;
}

bool ZrObjectOwnershipManager::IsObjectOwnedCurrentTime(ZrLabel8 object) const
{
    return IsObjectOwnedAt(object, GetCurrentTime());
}

u32 ZrObjectOwnershipManager::GetOwnershipCount(ZrLabel8 object) const
{
    const auto entry = m_kObjects.find(object.m_uValue);
    return entry == m_kObjects.end() ? 0 : u32(entry->second.size());
}
