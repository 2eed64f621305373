// ZrObjectOwnershipManager: the object and agent tables, the overlap, purge and removal rules, the assignments and
// queries, and the three listeners (place changes, objects and agents leaving the level).
#include "ai/ZrObjectOwnershipManager.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "app/ZrObject.h"
#include "ai/ZrAiAgentEntity.h"
#include "core/ZrRandomizer.h"
#include "core/ZrDelegateList.h"
#include "core/ZrLogger.h"
#include "engine/main/EnNode.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
// The AI code's float tolerance: shorter durations are without end.
constexpr f32 DURATION_EPSILON = 1.1920929e-7f;

ZrRttiEnumeratorType s_kGroupFilterModeType("ZrObjectOwnershipManager::GroupFilterMode", 4, RTTI_MODULE_GAME,
                                             CLASS_INDEX_ZrObjectOwnershipManager_GroupFilterMode);

struct GroupFilterModeName
{
    ZrObjectOwnershipManager::GroupFilterMode m_eMode;
    const char* m_pName;
};
const GroupFilterModeName GROUP_FILTER_MODE_NAMES[] = {
    {ZrObjectOwnershipManager::GROUP_FILTER_MODE_NONE, "GROUP_FILTER_MODE_NONE"},
    {ZrObjectOwnershipManager::GROUP_FILTER_MODE_WEAK, "GROUP_FILTER_MODE_WEAK"},
    {ZrObjectOwnershipManager::GROUP_FILTER_MODE_STRONG, "GROUP_FILTER_MODE_STRONG"},
};

void BuildOwnershipManager(ZrRttiGenericClass* type)
{
    using M = ZrObjectOwnershipManager;
    ZrRttiRegisterMethod<M, &M::AssignObjectOwnershipFromCurrentTime>(type, "AssignObjectOwnershipFromCurrentTime");
    ZrRttiRegisterMethod<M, &M::AssignObjectOwnership>(type, "AssignObjectOwnership");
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
    ZrRttiRegisterMethod<M, &M::GetNamedNodeOwnedByEntity>(type, "GetNamedNodeOwnedByEntity");
    ZrRttiRegisterMethod<M, &M::AssignNodeOwnershipFromCurrentTime>(type, "AssignNodeOwnershipFromCurrentTime");
    ZrRttiRegisterMethod<M, &M::RemoveNodeOwnership>(type, "RemoveNodeOwnership");
    ZrRttiRegisterMethod<M, &M::GetOwnedNode>(type, "GetOwnedNode");
    ZrRttiRegisterMethod<M, &M::GetFreeNodeOfObject>(type, "GetFreeNodeOfObject");
    ZrRttiRegisterMethod<M, &M::GetAvailableObject>(type, "GetAvailableObject");
    ZrRttiRegisterMethod<M, &M::GetAvailableNode>(type, "GetAvailableNode");
    ZrRttiRegisterMethod<M, &M::GetAvailableNodeOfObject>(type, "GetAvailableNodeOfObject");
    for (const GroupFilterModeName& row : GROUP_FILTER_MODE_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eMode, &s_kGroupFilterModeType);
}

void BuildOwnershipQuery(ZrRttiGenericClass* type)
{
    using Q = ZrObjectOwnershipManager::Query;
    ZrRttiRegisterConstructor<Q, ZrEntity*, ZrObjectOwnershipManager::ChooseMethod*>(type);
    ZrRttiRegisterMethod<Q, &Q::SetGroupFilterMode>(type, "SetGroupFilterMode");
    ZrRttiRegisterMethod<Q, &Q::SetOwnershipDuration>(type, "SetOwnershipDuration");
    ZrRttiRegisterMethod<Q, &Q::SetInfiniteOwnership>(type, "SetInfiniteOwnership");
    ZrRttiRegisterMethod<Q, &Q::AddRequiredNode>(type, "AddRequiredNode");
}

void BuildNearestChooseMethod(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<ZrObjectOwnershipManager::NearestChooseMethod, ZrObject*>(type);
}

void BuildAvailableForChatChooseMethod(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<ZrObjectOwnershipManager::AvailableForChatChooseMethod, ZrLevel*, ZrLabel8>(type);
}

const ZrLabel8 TAG_GROUP("Group");
const ZrLabel8 TAG_SIT_IN("SitIn");

const ZrLabel8 NODES_OWNABLE("NodesOwnable");
// Deeper trees come only from damaged files: the catalogue stops there.
constexpr u32 MAX_CATALOGUE_DEPTH = 512;

// The object's scene graph: an entity's scene object's, or a scene object's own.
ZrSceneGraph* SceneGraphOf(ZrObject* object)
{
    ZrSceneObject* scene = ZrRttiKindCast<ZrSceneObject>(object);
    if (!scene) {
        if (ZrEntity* entity = ZrRttiKindCast<ZrEntity>(object))
            scene = entity->GetSceneObject();
    }
    return scene ? scene->GetSceneGraph() : nullptr;
}

// Children from the last to the first before the node itself; the names holding "D_Bip", in that order.
void CollectOwnable(EnAVObject* object, u32 depth, std::vector<EnAVObject*>& out)
{
    if (!object || depth > MAX_CATALOGUE_DEPTH)
        return;
    if (EnNode* node = EnDynamicCast<EnNode>(object)) {
        for (u32 i = node->GetArrayCount(); i-- > 0;)
            CollectOwnable(node->GetAt(i), depth + 1, out);
    }
    const char* name = object->GetName().GetString();
    if (name && std::strstr(name, "D_Bip"))
        out.push_back(object);
}

// The text occurs in the name, letter case aside; an empty name or a longer text never matches.
bool ContainsFolded(const char* name, const char* text)
{
    const size_t n = std::strlen(name), t = std::strlen(text);
    if (n == 0 || t > n)
        return false;
    for (size_t i = 0; i + t <= n; ++i) {
        size_t k = 0;
        while (k < t && std::tolower(u8(name[i + k])) == std::tolower(u8(text[k])))
            ++k;
        if (k == t)
            return true;
    }
    return false;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectOwnershipManager, "ZrObjectOwnershipManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrObjectOwnershipManager, 6, BuildOwnershipManager)

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectOwnershipManager::ChooseMethod, "ZrObjectOwnershipManager::ChooseMethod",
                             ZrRefObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectOwnershipManager_ChooseMethod, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectOwnershipManager::RandomChooseMethod,
                             "ZrObjectOwnershipManager::RandomChooseMethod", ZrObjectOwnershipManager::ChooseMethod,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectOwnershipManager_RandomChooseMethod, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectOwnershipManager::NearestChooseMethod,
                             "ZrObjectOwnershipManager::NearestChooseMethod", ZrObjectOwnershipManager::ChooseMethod,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectOwnershipManager_NearestChooseMethod, 6,
                             BuildNearestChooseMethod)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectOwnershipManager::AvailableForChatChooseMethod,
                             "ZrObjectOwnershipManager::AvailableForChatChooseMethod",
                             ZrObjectOwnershipManager::RandomChooseMethod, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrObjectOwnershipManager_AvailableForChatChooseMethod, 6,
                             BuildAvailableForChatChooseMethod)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectOwnershipManager::Query, "ZrObjectOwnershipManager::Query", ZrObjectFinder::Query,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectOwnershipManager_Query, 6, BuildOwnershipQuery)

ZrRttiGenericType* ZrRttiType<ZrObjectOwnershipManager::GroupFilterMode>::Get()
{
    return &s_kGroupFilterModeType;
}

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
    if (ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr) {
        interpreter->m_kObjectRegistered.Add(ZrDelegate(this, &OnObjectRegisteredCallback));
        interpreter->m_kObjectUnregistered.Add(ZrDelegate(this, &OnObjectUnregisteredCallback));
        std::vector<ZrObject*> ownable;
        interpreter->CollectObjectsTaggedAs(NODES_OWNABLE, ZrLabel8(), &ownable);
        for (ZrObject* object : ownable)
            CatalogueObject(object);
    }
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrObjectOwnershipManager::OnTargetDetach(bool bulk)
{
    // Both found again: a director that left the level first is not touched; the interpreter is the level's own.
    ZrLevel* level = ZrRttiKindCast<ZrLevel>(GetOwner());
    if (ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr)
    {
        interpreter->m_kObjectUnregistered.Remove(ZrDelegate(this, &OnObjectUnregisteredCallback));
        interpreter->m_kObjectRegistered.Remove(ZrDelegate(this, &OnObjectRegisteredCallback));
    }
    m_aNodes.clear();
    m_kNodeNames.clear();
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
    // Its nodes go too, so no entry names a freed node.
    manager->DropObjectNodes(leaving->GetLabel());
    if (const ZrEntity* agent = ZrRttiKindCast<const ZrEntity>(leaving))
        manager->RemoveAiAgentEntityOwnerships(const_cast<ZrEntity*>(agent));
}

void ZrObjectOwnershipManager::OnObjectRegisteredCallback(void* self, void* object, void* interpreter)
{
    auto* manager = static_cast<ZrObjectOwnershipManager*>(self);
    auto* registered = static_cast<ZrObject*>(object);
    const auto* level = static_cast<ZrGameplayInterpreter*>(interpreter);
    if (registered && level && level->IsObjectFiledUnder(registered, NODES_OWNABLE, ZrLabel8()))
        manager->CatalogueObject(registered);
}

bool ZrObjectOwnershipManager::CatalogueObject(ZrObject* object)
{
    ZrSceneGraph* graph = object ? SceneGraphOf(object) : nullptr;
    ZrSceneGraphNode* root = graph ? graph->GetRootNode() : nullptr;
    if (!root || !root->GetEngineObject()) {
        ZR_LOG_WARNING("Ownable nodes: %s has no scene graph\n", object ? object->GetName().CStr() : "(null)");
        return false;
    }
    const ZrLabel8 label = object->GetLabel();
    std::vector<EnAVObject*> found;
    CollectOwnable(root->GetEngineObject(), 0, found);
    auto& names = m_kNodeNames[label.m_uValue];
    for (EnAVObject* engine : found) {
        ZrSceneGraphNode* node = graph->GetNodeByName(engine->GetName().GetString());
        if (!node)
            continue;
        if (NodeEntry* entry = FindNode(node)) {
            for (const ZrRefPtr<Ownership>& ownership : Table(entry->m_kTable))
                EraseFrom(m_kAgents[ownership->m_pAgent], ownership->m_kIdentifier);
            entry->m_kTable.clear();
            entry->m_kObject = label;
        } else {
            m_aNodes.push_back({label, node, {}});
        }
        const ZrString8 name(node->GetName());
        const bool indexed = std::any_of(names.begin(), names.end(), [&](const auto& e) { return e.first == name; });
        if (!indexed)
            names.emplace_back(name, node);
    }
    return true;
}

void ZrObjectOwnershipManager::DropObjectNodes(ZrLabel8 object)
{
    m_kNodeNames.erase(object.m_uValue);
    for (size_t i = m_aNodes.size(); i-- > 0;) {
        if (m_aNodes[i].m_kObject != object)
            continue;
        for (const ZrRefPtr<Ownership>& ownership : Table(m_aNodes[i].m_kTable))
            EraseFrom(m_kAgents[ownership->m_pAgent], ownership->m_kIdentifier);
        m_aNodes.erase(m_aNodes.begin() + std::ptrdiff_t(i));
    }
}

ZrObjectOwnershipManager::NodeEntry* ZrObjectOwnershipManager::FindNode(const ZrSceneGraphNode* node)
{
    for (NodeEntry& entry : m_aNodes) {
        if (entry.m_pNode == node)
            return &entry;
    }
    return nullptr;
}

const ZrObjectOwnershipManager::NodeEntry* ZrObjectOwnershipManager::FindNode(const ZrSceneGraphNode* node) const
{
    return const_cast<ZrObjectOwnershipManager*>(this)->FindNode(node);
}

u32 ZrObjectOwnershipManager::GetNumOwnableNodes(ZrLabel8 object) const
{
    const auto found = m_kNodeNames.find(object.m_uValue);
    return found == m_kNodeNames.end() ? 0 : u32(found->second.size());
}

ZrSceneGraphNode* ZrObjectOwnershipManager::GetOwnableNode(ZrLabel8 object, u32 index) const
{
    const auto found = m_kNodeNames.find(object.m_uValue);
    return found != m_kNodeNames.end() && index < found->second.size() ? found->second[index].second : nullptr;
}

ZrEntity* ZrObjectOwnershipManager::GetNodeOwner(const ZrSceneGraphNode* node, f32 start, f32 duration) const
{
    const NodeEntry* entry = FindNode(node);
    if (!entry)
        return nullptr;
    const f32 end = duration > 0.0f ? start + duration : NO_END;
    for (const ZrRefPtr<Ownership>& ownership : entry->m_kTable) {
        if (Overlaps(ownership->m_fStart, ownership->m_fEnd, start, end))
            return ownership->m_pAgent;
    }
    return nullptr;
}

void ZrObjectOwnershipManager::AssignNodeOwnershipFromCurrentTime(ZrSceneGraphNode* node, ZrEntity* agent,
                                                                  ZrLabel8 identifier, f32 duration, bool isVolatile)
{
    if (!node || !agent)
        return;
    NodeEntry* entry = FindNode(node);
    if (!entry) {
        // Without its entry the ownership would have no object to name.
        ZR_LOG_ERROR("Ownable nodes: %s is not an ownable node\n", node->GetName());
        return;
    }
    const f32 now = f32(GetCurrentTime());
    Purge(entry->m_kTable, now);
    entry = FindNode(node);
    if (ZrEntity* owner = GetNodeOwner(node, now, duration)) {
        ZR_LOG_ERROR("An entity (%s) is trying to take ownership of %s node which is already owned by %s\n",
                     agent->GetName().CStr(), node->GetName(), owner->GetName().CStr());
        return;
    }
    ZrRefPtr<Ownership> ownership(new Ownership());
    ownership->m_pAgent = agent;
    ownership->m_kObject = entry->m_kObject;
    ownership->m_kIdentifier = identifier;
    ownership->m_pNode = node;
    ownership->m_fStart = now;
    ownership->m_fEnd = duration > 0.0f ? now + duration : NO_END;
    ownership->m_bVolatile = isVolatile;
    // An existing entry under the identifier stays, in either table.
    for (Table* table : {&entry->m_kTable, &m_kAgents[agent]}) {
        if (!FindIn(*table, identifier))
            table->push_back(ownership);
    }
}

void ZrObjectOwnershipManager::RemoveNodeOwnership(ZrSceneGraphNode* node, ZrEntity* agent)
{
    NodeEntry* entry = FindNode(node);
    if (entry) {
        for (const ZrRefPtr<Ownership>& ownership : entry->m_kTable) {
            if (ownership->m_pAgent == agent) {
                Remove(ownership);
                return;
            }
        }
    }
    ZR_LOG_ERROR("%s", "Ownership not found\n");
}

void ZrObjectOwnershipManager::RemoveOwnershipByIdentifier(ZrEntity* agent, ZrLabel8 identifier)
{
    const Ownership* ownership = FindAgentOwnership(agent, identifier);
    if (!ownership)
        return;
    if (ownership->m_pNode)
        RemoveNodeOwnership(ownership->m_pNode, agent);
    else
        RemoveObjectOwnership(ownership->m_kObject, agent);
}

ZrSceneGraphNode* ZrObjectOwnershipManager::GetOwnedNode(ZrEntity* agent, ZrLabel8 identifier) const
{
    const Ownership* ownership = FindAgentOwnership(agent, identifier);
    return ownership ? ownership->m_pNode : nullptr;
}

ZrSceneGraphNode* ZrObjectOwnershipManager::GetNamedNodeOwnedByEntity(const ZrString8& name, ZrEntity* agent) const
{
    const f32 now = f32(GetCurrentTime());
    for (const NodeEntry& entry : m_aNodes) {
        if (GetNodeOwner(entry.m_pNode, now, 0.0f) == agent && agent &&
            ContainsFolded(entry.m_pNode->GetName(), name.CStr()))
            return entry.m_pNode;
    }
    return nullptr;
}

ZrSceneGraphNode* ZrObjectOwnershipManager::GetFreeNodeOfObject(ZrObject* object, const ZrString8& name,
                                                                f32 duration) const
{
    if (!object)
        return nullptr;
    const auto found = m_kNodeNames.find(object->GetLabel().m_uValue);
    if (found == m_kNodeNames.end())
        return nullptr;
    const f32 now = f32(GetCurrentTime());
    for (const auto& [nodeName, node] : found->second) {
        if (!name.IsEmpty() && nodeName != name)
            continue;
        if (!GetNodeOwner(node, now, duration))
            return node;
        if (!name.IsEmpty())
            return nullptr;
    }
    return nullptr;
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
    if (held->m_pNode) {
        if (NodeEntry* entry = FindNode(held->m_pNode))
            EraseFrom(entry->m_kTable, held->m_kIdentifier);
    } else {
        EraseFrom(m_kObjects[held->m_kObject.m_uValue], held->m_kIdentifier);
    }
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
    for (const bool nodes : {false, true}) {
        for (const ZrRefPtr<Ownership>& entry : copy) {
            if ((entry->m_pNode != nullptr) == nodes)
                Remove(entry);
        }
    }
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
    if (ownership && !ownership->m_pNode)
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

//-----------------------------------------------------------------------------
// choose methods
//-----------------------------------------------------------------------------
ZrObject* ZrObjectOwnershipManager::ChooseMethod::Choose(const ObjectSet& candidates)
{
    ZrObject* pick = nullptr;
    for (ZrObject* candidate : candidates) {
        if (Accept(candidate))
            pick = candidate;
    }
    return pick;
}

bool ZrObjectOwnershipManager::ChooseMethod::Accept(ZrObject*)
{
    ZR_LOG_ERROR("%s", "Should have never been here\n");
    return false;
}

u32 ZrObjectOwnershipManager::RandomChooseMethod::PickIndex(u32 x, u32 count)
{
    // The minimal standard step over the draw, wrapping in 32-bit two's complement so every build picks alike.
    const i32 v = i32(x ^ 123459876u);
    u32 r = 16807u * u32(v) - u32(v / 127773) * 2147483647u;
    r += 1u;
    if (i32(r) < 0)
        r += 2147483647u;
    return count ? r % count : 0u;
}

ZrObject* ZrObjectOwnershipManager::RandomChooseMethod::Choose(const ObjectSet& candidates)
{
    if (candidates.empty())
        return nullptr;
    return candidates[PickIndex(g_kRandomizerGame.Draw(), u32(candidates.size()))];
}

ZrObjectOwnershipManager::NearestChooseMethod::NearestChooseMethod(ZrObject* reference)
    : m_vReference(ZrObjectFinder::PositionOf(reference))
{
}

ZrObject* ZrObjectOwnershipManager::NearestChooseMethod::Choose(const ObjectSet& candidates)
{
    m_fBestSquared = NO_END_SQUARED;
    return ChooseMethod::Choose(candidates);
}

bool ZrObjectOwnershipManager::NearestChooseMethod::Accept(ZrObject* candidate)
{
    const f32 d = ZrObjectFinder::SquaredDistance(candidate, m_vReference);
    if (!(d < m_fBestSquared))
        return false;
    m_fBestSquared = d;
    return true;
}

ZrObject* ZrObjectOwnershipManager::AvailableForChatChooseMethod::Choose(const ObjectSet& candidates)
{
    ZrObject* random = RandomChooseMethod::Choose(candidates);
    if (m_kTag.IsEmpty() || candidates.empty() || !m_pLevel)
        return random;
    const ZrGameplayInterpreter* interpreter = m_pLevel->GetGameplayInterpreter();
    if (!interpreter)
        return random;
    const ZrLabel8 sitIn = interpreter->GetTagParam(candidates.front()->GetLabel(), TAG_SIT_IN);
    ZrRefPtr<ZrObjectFinder::Query> owned(new ZrObjectFinder::Query());
    owned->AddFilter(new ZrObjectFinder::OwnedFilter(ZrObjectOwnershipManager::FindInLevel(m_pLevel)));
    if (!sitIn.IsEmpty())
        owned->PushTagPair(TAG_SIT_IN, sitIn);
    ObjectSet occupied;
    ZrObjectFinder::Query::CollectObjects(occupied, owned.Get(), interpreter);
    for (ZrObject* candidate : candidates) {
        const ZrLabel8 value = interpreter->GetTagParam(candidate->GetLabel(), m_kTag);
        if (value.IsEmpty())
            continue;
        for (ZrObject* other : occupied) {
            if (interpreter->GetTagParam(other->GetLabel(), m_kTag) == value)
                return candidate;
        }
    }
    return random;
}

//-----------------------------------------------------------------------------
// available objects and nodes
//-----------------------------------------------------------------------------
ZrGameplayInterpreter* ZrObjectOwnershipManager::GetInterpreter() const
{
    ZrLevel* level = ZrRttiKindCast<ZrLevel>(GetOwner());
    return level ? level->GetGameplayInterpreter() : nullptr;
}

void ZrObjectOwnershipManager::AssignObjectOwnership(ZrObject* object, Query* query, ZrLabel8 identifier,
                                                     bool isVolatile)
{
    if (object && query)
        AssignObject(object->GetLabel(), query->m_pAgent, identifier, f32(GetCurrentTime()), query->m_fDuration,
                     isVolatile);
}

void ZrObjectOwnershipManager::ApplyGroupFilter(ObjectSet& candidates, GroupFilterMode mode, ZrEntity* entity)
{
    const ZrAiAgentEntity* agent = ZrRttiKindCast<ZrAiAgentEntity>(entity);
    const ZrGameplayInterpreter* interpreter = GetInterpreter();
    if (mode == GROUP_FILTER_MODE_NONE || !agent || !interpreter || candidates.empty())
        return;
    const auto collect = [&](bool lenient) {
        m_aScratch.clear();
        for (ZrObject* candidate : candidates) {
            const ZrLabel8 label = candidate->GetLabel();
            bool matches = lenient && !interpreter->HasTagType(label, TAG_GROUP);
            for (size_t g = 0; !matches && g < agent->GetGroupLabels().size(); ++g)
                matches = interpreter->IsObjectTaggedAs(label, TAG_GROUP, agent->GetGroupLabels()[g]);
            if (!matches)
                m_aScratch.push_back(candidate);
        }
    };
    collect(false);
    if (mode == GROUP_FILTER_MODE_WEAK && m_aScratch.size() == candidates.size()) {
        collect(true);
        if (m_aScratch.size() == candidates.size())
            m_aScratch.clear();
    }
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [this](ZrObject* o) {
                                        return std::find(m_aScratch.begin(), m_aScratch.end(), o) != m_aScratch.end();
                                    }),
                     candidates.end());
    m_aScratch.clear();
}

void ZrObjectOwnershipManager::NarrowCandidates(ObjectSet& candidates, Query* query)
{
    const f32 now = f32(GetCurrentTime());
    if (query->m_fDuration != 0.0f) {
        const auto owned = [&](ZrObject* o) { return GetObjectOwner(o->GetLabel(), now, query->m_fDuration); };
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(), owned), candidates.end());
    }
    ApplyGroupFilter(candidates, query->m_eGroupFilterMode, query->m_pAgent);
    if (!query->m_aRequiredNodes.empty()) {
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&](ZrObject* o) {
                                            for (const ZrString8& name : query->m_aRequiredNodes) {
                                                if (!GetFreeNodeOfObject(o, name, query->m_fDuration))
                                                    return true;
                                            }
                                            return false;
                                        }),
                         candidates.end());
    }
}

ZrObject* ZrObjectOwnershipManager::GetAvailableObject(Query* query)
{
    if (!query || !query->m_kChooseMethod) {
        ZR_LOG_ERROR("%s", "ZrObjectOwnershipManager: an available object asked without a query or choose method\n");
        return nullptr;
    }
    ObjectSet candidates;
    ZrObjectFinder::Query::CollectObjects(candidates, query, GetInterpreter());
    NarrowCandidates(candidates, query);
    return query->m_kChooseMethod->Choose(candidates);
}

ZrSceneGraphNode* ZrObjectOwnershipManager::GetAvailableNode(Query* query)
{
    if (!query || !query->m_kChooseMethod) {
        ZR_LOG_ERROR("%s", "ZrObjectOwnershipManager: an available node asked without a query or choose method\n");
        return nullptr;
    }
    // The tag pairs alone choose the candidates here, the finder's filters aside.
    ObjectSet candidates;
    const ZrGameplayInterpreter* interpreter = GetInterpreter();
    if (interpreter && query->GetTagPairCount() > 0) {
        const ZrObjectFinder::Query::TagPair& first = query->GetTagPair(0);
        interpreter->CollectObjectsTaggedAs(first.m_kTag, first.m_kParameter, &candidates);
        for (u32 p = 1; p < query->GetTagPairCount(); ++p) {
            const ZrObjectFinder::Query::TagPair& pair = query->GetTagPair(p);
            candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                            [&](ZrObject* o) {
                                                return !interpreter->IsObjectFiledUnder(o, pair.m_kTag,
                                                                                        pair.m_kParameter);
                                            }),
                             candidates.end());
        }
    }
    NarrowCandidates(candidates, query);
    while (!candidates.empty()) {
        ZrObject* pick = query->m_kChooseMethod->Choose(candidates);
        // A method that picks nothing (or an object outside the set) ends the search rather than looping.
        const auto at = std::find(candidates.begin(), candidates.end(), pick);
        if (!pick || at == candidates.end())
            return nullptr;
        candidates.erase(at);
        if (ZrSceneGraphNode* node = GetAvailableNodeOfObject(pick, query))
            return node;
    }
    return nullptr;
}

ZrSceneGraphNode* ZrObjectOwnershipManager::GetAvailableNodeOfObject(ZrObject* object, Query* query) const
{
    if (!object || !query)
        return nullptr;
    if (query->m_aRequiredNodes.empty())
        return GetFreeNodeOfObject(object, ZrString8(), query->m_fDuration);
    for (const ZrString8& name : query->m_aRequiredNodes) {
        if (ZrSceneGraphNode* node = GetFreeNodeOfObject(object, name, query->m_fDuration))
            return node;
    }
    return nullptr;
}
