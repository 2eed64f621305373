// ZrGomapMessageManager: the kept messages.
#include "ai/ZrGomapMessageManager.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrDirector.h"
#include "ai/ZrEntitySpawner.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrComponent.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrPriorityCollection.h"
#include "world/ZrAiAgentFinder.h"

#include <cstring>
#include <new>
#include <vector>

namespace
{
// The one manager is never made, copied or destroyed through its descriptor.
constexpr u16 MESSAGE_MANAGER_FLAGS = 15;

void BuildMessageManager(ZrRttiGenericClass* type)
{
    using M = ZrGomapMessageManager;
    ZrRttiRegisterMethod<M, &M::SendSynchronizedGomapMessage>(type, "SendSynchronizedGomapMessage");
    ZrRttiRegisterMethod<M, &M::SendSynchronizedGomapMessageWithData>(type, "SendSynchronizedGomapMessageWithData");
    ZrRttiRegisterMethod<M, &M::BroadcastSynchronizedGomapMessageToGroup>(type, "BroadcastSynchronizedGomapMessage");
    ZrRttiRegisterMethod<M, &M::BroadcastSynchronizedGomapMessageWithQuery>(
        type, "BroadcastSynchronizedGomapMessageWithQuery");
    ZrRttiRegisterMethod<M, &M::BroadcastSynchronizedGomapMessageToAll>(type, "BroadcastSynchronizedGomapMessageToAll");
    ZrRttiRegisterMethod<M, &M::BroadcastSynchronizedGomapMessageToSpawners>(
        type, "BroadcastSynchronizedGomapMessageToSpawners");
    ZrRttiRegisterMethod<M, &M::BroadcastSynchronizedGomapMessageToDirectors>(
        type, "BroadcastSynchronizedGomapMessageToDirectors");
}

// The level of the sender: an entity's activity's, a component's owner's, or the level itself.
const ZrLevel* LevelOf(const ZrObject* sender)
{
    ZrObject* object = const_cast<ZrObject*>(sender);
    for (int depth = 0; object && depth < 4; ++depth) {
        if (ZrLevel* level = ZrRttiKindCast<ZrLevel>(object))
            return level;
        if (ZrEntity* entity = ZrRttiKindCast<ZrEntity>(object)) {
            const ZrActivity* activity = entity->GetActivity();
            return activity ? activity->GetLevel() : nullptr;
        }
        ZrComponent* component = ZrRttiKindCast<ZrComponent>(object);
        object = component ? component->GetOwner() : nullptr;
    }
    return nullptr;
}

// The level object of that name in the level of the sender's activity; null when there is none.
const ZrObject* FindReceiver(const ZrObject* sender, ZrLabel8 name)
{
    const ZrEntity* entity = sender ? ZrRttiKindCast<ZrEntity>(const_cast<ZrObject*>(sender)) : nullptr;
    const ZrActivity* activity = entity ? entity->GetActivity() : nullptr;
    const ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    const ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    return interpreter ? interpreter->GetLevelObject(name) : nullptr;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGomapMessageManager, "ZrGomapMessageManager", ZrRttiVirtualObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGomapMessageManager, MESSAGE_MANAGER_FLAGS, BuildMessageManager)

ZrGomapMessageManager& ZrGomapMessageManager::Get()
{
    // Never destroyed: the kept messages hold attributes maps, which must not be released after the allocator has
    // shut down at exit. Built in static storage, not in the allocator's memory, which goes at that shutdown: the
    // messages' own storage stays reachable from the program to its end.
    alignas(ZrGomapMessageManager) static unsigned char s_acStorage[sizeof(ZrGomapMessageManager)];
    static ZrGomapMessageManager* s_pManager = new (s_acStorage) ZrGomapMessageManager();
    return *s_pManager;
}

void ZrGomapMessageManager::SendMessage(ZrLabel8 message, const ZrObject* sender, const ZrObject* receiver,
                                        std::vector<Attribute> attributes)
{
    if (m_kSent.size() >= MAX_KEPT)
        m_kSent.erase(m_kSent.begin());
    m_kSent.push_back(Message{message, sender, receiver, std::move(attributes), nullptr});
}

const ZrGomapMessageManager::Message* ZrGomapMessageManager::FindLast(ZrLabel8 message) const
{
    for (auto at = m_kSent.rbegin(); at != m_kSent.rend(); ++at) {
        if (at->m_kMessage.m_uValue == message.m_uValue)
            return &*at;
    }
    return nullptr;
}

u32 ZrGomapMessageManager::CountSent(ZrLabel8 message, const ZrObject* receiver) const
{
    u32 count = 0;
    for (const Message& sent : m_kSent) {
        if (sent.m_kMessage.m_uValue == message.m_uValue && sent.m_pReceiver == receiver)
            ++count;
    }
    return count;
}

void ZrGomapMessageManager::DeliverMessage(ZrLabel8 message, const ZrObject* sender, const ZrObject* receiver,
                                           std::vector<Attribute>* attributes)
{
    SendMessage(message, sender, receiver, *attributes);
    for (const PlannerEntry& entry : m_kPlanners) {
        if (receiver && entry.m_pReceiver == receiver) {
            // A copy: the planner may set planners while it answers.
            const Message delivered{message, sender, receiver, *attributes, nullptr};
            entry.m_pPlanner(entry.m_pUser, delivered, attributes);
            return;
        }
    }
}

void ZrGomapMessageManager::SetPlanner(const ZrObject* receiver, Planner planner, void* user)
{
    for (size_t i = 0; i < m_kPlanners.size(); ++i) {
        if (m_kPlanners[i].m_pReceiver == receiver) {
            m_kPlanners.erase(m_kPlanners.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (receiver && planner)
        m_kPlanners.push_back(PlannerEntry{receiver, planner, user});
}

bool ZrGomapMessageManager::DeliverToGomaps(const ZrObject* receiver, const ZrObject* sender, ZrLabel8 message,
                                            ZrGomapAttributesMap* data, f32 time)
{
    ZrRefPtr<ZrGomapAttributesMap> held(data);
    for (const PlannerEntry& entry : m_kPlanners) {
        if (!receiver || entry.m_pReceiver != receiver)
            continue;
        SendMessage(message, sender, receiver);
        m_kSent.back().m_kData = held;
        const Message delivered{message, sender, receiver, {}, held};
        std::vector<Attribute> answers;
        // A copy of the entry: the planner may set planners while it answers.
        const PlannerEntry standIn = entry;
        standIn.m_pPlanner(standIn.m_pUser, delivered, &answers);
        if (data)
            for (const Attribute& answer : answers)
                data->SetAttributeNumber(answer.m_kName, ReadFloatAttribute(answers, answer.m_kName, 0.0f));
        return true;
    }
    ZrGomap* gomaps[2] = {nullptr, nullptr};
    if (receiver && ZrRttiClass::IsKindOf(receiver->GetRtti(), ZrDirector::GetStaticRtti())) {
        gomaps[0] = static_cast<const ZrDirector*>(receiver)->GetGomap();
    } else if (receiver && ZrRttiClass::IsKindOf(receiver->GetRtti(), ZrComponentsTarget::GetStaticRtti())) {
        if (ZrGomapComponent* component = ZrGomapComponent::FindIn(static_cast<const ZrComponentsTarget*>(receiver))) {
            gomaps[0] = component->GetMainGomap();
            gomaps[1] = component->GetIdleGomap();
        }
    }
    if (!gomaps[0] && !gomaps[1]) {
        ZR_LOG_ERROR("%s", "Invalid message receiver\n");
        return false;
    }
    SendMessage(message, sender, receiver);
    m_kSent.back().m_kData = held;
    bool taken = false;
    for (ZrGomap* gomap : gomaps) {
        if (gomap)
            taken = gomap->ReceiveMessage(sender, message, data, time) || taken;
    }
    return taken;
}

bool ZrGomapMessageManager::SendSynchronizedGomapMessage(ZrObject* sender, ZrLabel8 receiver, ZrLabel8 message)
{
    ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
    return SendSynchronizedGomapMessageWithData(sender, receiver, message, data.Get());
}

bool ZrGomapMessageManager::SendSynchronizedGomapMessageWithData(ZrObject* sender, ZrLabel8 receiver,
                                                                 ZrLabel8 message, ZrGomapAttributesMap* data)
{
    // A null receiver logs "Invalid message receiver" in the delivery.
    return DeliverToGomaps(FindReceiver(sender, receiver), sender, message, data);
}

bool ZrGomapMessageManager::BroadcastSynchronizedGomapMessage(const ZrDirector* director, const ZrObject* sender,
                                                              ZrLabel8 group, ZrLabel8 message,
                                                              ZrGomapAttributesMap* data, f32 time)
{
    ZrRefPtr<ZrGomapAttributesMap> held(data);
    if (!director)
        return false;
    std::vector<ZrEntity*> agents;
    director->GetEntitiesInGroup(group, agents);
    bool taken = false;
    for (ZrEntity* agent : agents) {
        ZrGomap* gomap = agent != sender ? ZrGomapComponent::FindMainGomap(agent) : nullptr;
        if (!gomap)
            continue;
        SendMessage(message, sender, agent);
        m_kSent.back().m_kData = held;
        taken = gomap->ReceiveMessage(sender, message, data, time) || taken;
    }
    return taken;
}

bool ZrGomapMessageManager::BroadcastSynchronizedGomapMessageToGroup(ZrObject* sender, ZrLabel8 group,
                                                                     ZrLabel8 message, ZrGomapAttributesMap* data)
{
    ZrRefPtr<ZrGomapAttributesMap> held(data);
    ZrRefPtr<ZrObjectFinder::Query> query(new ZrObjectFinder::Query());
    query->AddFilter(new ZrAiAgentFinder::GroupFilter(group));
    return BroadcastSynchronizedGomapMessageWithQuery(sender, query.Get(), message, data);
}

bool ZrGomapMessageManager::BroadcastSynchronizedGomapMessageWithQuery(ZrObject* sender, ZrObjectFinder::Query* query,
                                                                       ZrLabel8 message, ZrGomapAttributesMap* data)
{
    ZrRefPtr<ZrGomapAttributesMap> held(data);
    const ZrGameDirector* director = query ? ZrGameDirector::FindInLevel(LevelOf(sender)) : nullptr;
    if (!director)
        return false;
    ZrObjectFinder::ObjectList candidates(director->GetActiveEntities().begin(), director->GetActiveEntities().end());
    query->Run(candidates);
    bool taken = false;
    for (ZrRttiVirtualObject* candidate : candidates) {
        ZrAiAgentEntity* agent = ZrRttiKindCast<ZrAiAgentEntity>(candidate);
        ZrGomap* gomap = agent && agent != sender ? ZrGomapComponent::FindMainGomap(agent) : nullptr;
        if (!gomap)
            continue;
        SendMessage(message, sender, agent);
        m_kSent.back().m_kData = held;
        taken = gomap->ReceiveMessage(sender, message, data, 0.0f) || taken;
    }
    return taken;
}

bool ZrGomapMessageManager::BroadcastSynchronizedGomapMessageToAll(ZrObject* sender, ZrLabel8 message,
                                                                   ZrGomapAttributesMap* data)
{
    ZrRefPtr<ZrGomapAttributesMap> held(data);
    ZrRefPtr<ZrObjectFinder::Query> everyone(new ZrObjectFinder::Query());
    return BroadcastSynchronizedGomapMessageWithQuery(sender, everyone.Get(), message, data);
}

bool ZrGomapMessageManager::BroadcastSynchronizedGomapMessageToSpawners(ZrObject* sender, ZrLabel8 message)
{
    const ZrGameDirector* director = ZrGameDirector::FindInLevel(LevelOf(sender));
    if (!director)
        return false;
    bool taken = false;
    for (const auto& spawner : director->GetEntitySpawners()) {
        ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
        taken = DeliverToGomaps(spawner.second.Get(), sender, message, data.Get()) || taken;
    }
    return taken;
}

bool ZrGomapMessageManager::BroadcastSynchronizedGomapMessageToDirectors(ZrObject* sender, ZrLabel8 message)
{
    const ZrLevel* level = LevelOf(sender);
    if (!level)
        return false;
    // Gathered first: a delivery may change the level's components.
    std::vector<ZrRefPtr<ZrDirector>> directors;
    const ZrPriorityCollection& components = level->GetComponents();
    for (u32 i = 0; i < components.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = components.GetMainEntry(i);
        if (ZrDirector* director = entry.IsLive() ? ZrRttiKindCast<ZrDirector>(entry.m_pObject) : nullptr)
            directors.push_back(ZrRefPtr<ZrDirector>(director));
    }
    bool taken = false;
    for (const ZrRefPtr<ZrDirector>& director : directors) {
        ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
        taken = DeliverToGomaps(director.Get(), sender, message, data.Get()) || taken;
    }
    return taken;
}

ZrGomapMessageManager::Attribute ZrGomapMessageManager::MakeFloatAttribute(ZrLabel8 name, f32 value)
{
    u32 bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return Attribute{name, bits};
}

f32 ZrGomapMessageManager::ReadFloatAttribute(const std::vector<Attribute>& attributes, ZrLabel8 name, f32 fallback)
{
    for (const Attribute& attribute : attributes) {
        if (attribute.m_kName.m_uValue == name.m_uValue) {
            const u32 bits = u32(attribute.m_uValue);
            f32 value = 0.0f;
            std::memcpy(&value, &bits, sizeof(value));
            return value;
        }
    }
    return fallback;
}
