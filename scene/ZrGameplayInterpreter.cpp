// ZrGameplayInterpreter: registration of named and tagged level objects, the queries over them and the class's
// reflection.
#include "scene/ZrGameplayInterpreter.h"

#include "app/ZrEntity.h"
#include "app/ZrObject.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <vector>

namespace
{
// Up to this many objects a walk of the list tests each one faster than setting up a table.
constexpr size_t LINEAR_COLLECT_LIMIT = 24;

void BuildGameplayInterpreter(ZrRttiGenericClass* type)
{
    using I = ZrGameplayInterpreter;
    ZrRttiRegisterMethod<I, &I::GetActivity>(type, "GetActivity");
    ZrRttiRegisterMethod<I, &I::DoesObjectExists>(type, "DoesObjectExists");
    ZrRttiRegisterMethod<I, &I::IsObjectTaggedAs>(type, "IsObjectTaggedAs");
    ZrRttiRegisterMethod<I, &I::TryGetLevelObject>(type, "TryGetLevelObject");
    ZrRttiRegisterMethod<I, &I::GetLevelObject>(type, "GetLevelObject");
    ZrRttiRegisterMethod<I, &I::HasTagType>(type, "HasTagType");
    ZrRttiRegisterMethod<I, &I::GetTagParam>(type, "GetTagParam");
    ZrRttiRegisterMethod<I, &I::GetEntity>(type, "GetEntity");
    ZrRttiRegisterMethod<I, &I::TryGetObjectTaggedAs>(type, "TryGetObjectTaggedAs");
    ZrRttiRegisterMethod<I, &I::GetObjectTaggedAs>(type, "GetObjectTaggedAs");
    ZrRttiRegisterMethod<I, &I::GetLabeledObjectTaggedAs>(type, "GetLabeledObjectTaggedAs");
    ZrRttiRegisterMethod<I, &I::GetClosestObject>(type, "GetClosestObject");
    ZrRttiRegisterMethod<I, &I::GetClosestTargetVolumeToEntityTaggedAs>(type,
                                                                       "GetClosestTargetVolumeToEntityTaggedAs");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGameplayInterpreter, "ZrGameplayInterpreter", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrGameplayInterpreter, 6, BuildGameplayInterpreter)

void ZrGameplayInterpreter::Insert(MultiMap& map, u32 label, ZrObject* object)
{
    Vector<ZrObject*>& objects = map[label];
    if (objects.empty())
        objects.push_back(object);
    else
        objects.insert(objects.begin() + 1, object);
}

void ZrGameplayInterpreter::Erase(MultiMap& map, u32 label, ZrObject* object)
{
    auto it = map.find(label);
    if (it == map.end())
        return;
    Vector<ZrObject*>& objects = it->second;
    for (auto at = objects.begin(); at != objects.end(); ++at) {
        if (*at == object) {
            objects.erase(at);
            break;
        }
    }
    if (objects.empty())
        map.erase(it);
}

bool ZrGameplayInterpreter::Contains(const MultiMap& map, u32 label)
{
    auto it = map.find(label);
    return it != map.end() && !it->second.empty();
}

void ZrGameplayInterpreter::RegisterObject(ZrObject* object, ZrObject* group)
{
    if (!object || object->GetName().IsEmpty())
        return;
    ZrMutexScope lock(m_kMutex);
    u32 name = object->GetLabel().m_uValue;
    Insert(m_kNames, name, object);
    if (group)
        Insert(m_kGroups[group->GetLabel().m_uValue], name, object);
    ZrTagList::Iterator it(object->GetTags());
    ZrTagList::Tag tag;
    while (it.Next(&tag)) {
        ZrLabel8 tagLabel, parameter;
        ZrTagList::SplitTag(tag, &tagLabel, &parameter);
        Insert(m_kTags[tagLabel.m_uValue][parameter.m_uValue], name, object);
        m_kParameters[name][tagLabel.m_uValue] = parameter.m_uValue;
    }
    m_kObjectRegistered.Invoke2Pointers(object, this);
}

void ZrGameplayInterpreter::UnregisterObject(ZrObject* object, ZrObject* group)
{
    if (!object || object->GetName().IsEmpty())
        return;
    m_kObjectUnregistered.Invoke2Pointers(object, this);
    u32 name = object->GetLabel().m_uValue;
    Erase(m_kNames, name, object);
    if (group) {
        auto groupIt = m_kGroups.find(group->GetLabel().m_uValue);
        if (groupIt != m_kGroups.end())
            Erase(groupIt->second, name, object);
    }
    ZrTagList::Iterator it(object->GetTags());
    ZrTagList::Tag tag;
    while (it.Next(&tag)) {
        ZrLabel8 tagLabel, parameter;
        ZrTagList::SplitTag(tag, &tagLabel, &parameter);
        auto tagIt = m_kTags.find(tagLabel.m_uValue);
        if (tagIt != m_kTags.end()) {
            auto parameterIt = tagIt->second.find(parameter.m_uValue);
            if (parameterIt != tagIt->second.end())
                Erase(parameterIt->second, name, object);
        }
        auto parametersIt = m_kParameters.find(name);
        if (parametersIt != m_kParameters.end())
            parametersIt->second.erase(tagLabel.m_uValue);
    }
}

const ZrGameplayInterpreter::MultiMap* ZrGameplayInterpreter::FindTagged(ZrLabel8 tag, ZrLabel8 parameter) const
{
    auto tagIt = m_kTags.find(tag.m_uValue);
    if (tagIt == m_kTags.end())
        return nullptr;
    auto parameterIt = tagIt->second.find(parameter.m_uValue);
    return parameterIt == tagIt->second.end() ? nullptr : &parameterIt->second;
}

bool ZrGameplayInterpreter::DoesObjectExists(ZrLabel8 name) const
{
    return Contains(m_kNames, name.m_uValue);
}

bool ZrGameplayInterpreter::IsObjectTaggedAs(ZrLabel8 name, ZrLabel8 tag, ZrLabel8 parameter) const
{
    const MultiMap* tagged = FindTagged(tag, parameter);
    return tagged && Contains(*tagged, name.m_uValue);
}

ZrObject* ZrGameplayInterpreter::TryGetLevelObject(ZrLabel8 name) const
{
    auto it = m_kNames.find(name.m_uValue);
    return it == m_kNames.end() || it->second.empty() ? nullptr : it->second.front();
}

bool ZrGameplayInterpreter::HasTagType(ZrLabel8 name, ZrLabel8 tag) const
{
    auto tagIt = m_kTags.find(tag.m_uValue);
    if (tagIt == m_kTags.end())
        return false;
    for (const auto& parameter : tagIt->second) {
        if (Contains(parameter.second, name.m_uValue))
            return true;
    }
    return false;
}

ZrLabel8 ZrGameplayInterpreter::GetTagParam(ZrLabel8 name, ZrLabel8 tag) const
{
    auto objectIt = m_kParameters.find(name.m_uValue);
    if (objectIt == m_kParameters.end())
        return ZrLabel8("");
    auto tagIt = objectIt->second.find(tag.m_uValue);
    return tagIt == objectIt->second.end() ? ZrLabel8("") : ZrLabel8::FromValue(tagIt->second);
}

ZrObject* ZrGameplayInterpreter::TryGetObjectTaggedAs(ZrLabel8 tag, ZrLabel8 parameter) const
{
    const MultiMap* tagged = FindTagged(tag, parameter);
    if (!tagged)
        return nullptr;
    for (const auto& objects : *tagged) {
        if (!objects.second.empty())
            return objects.second.front();
    }
    return nullptr;
}

ZrObject* ZrGameplayInterpreter::GetLabeledObjectTaggedAs(ZrLabel8 tag, ZrLabel8 parameter, ZrLabel8 name) const
{
    const MultiMap* tagged = FindTagged(tag, parameter);
    if (!tagged)
        return nullptr;
    auto it = tagged->find(name.m_uValue);
    return it == tagged->end() || it->second.empty() ? nullptr : it->second.front();
}

void ZrGameplayInterpreter::CollectObjectsTaggedAs(ZrLabel8 tag, ZrLabel8 parameter,
                                                   std::vector<ZrObject*>* objects) const
{
    const MultiMap* tagged = FindTagged(tag, parameter);
    if (!tagged || !objects)
        return;
    size_t total = objects->size();
    for (const auto& entry : *tagged)
        total += entry.second.size();
    if (total <= LINEAR_COLLECT_LIMIT) {
        for (const auto& entry : *tagged)
            for (ZrObject* object : entry.second)
                if (object && std::find(objects->begin(), objects->end(), object) == objects->end())
                    objects->push_back(object);
        return;
    }
    // Many objects (a level's collidables every frame): the ones held so far in an open-addressed table of
    // pointers, so that each test is one probe instead of a walk of the list. The list's order is the same.
    thread_local std::vector<const ZrObject*> table;
    u32 bits = 6;
    while ((size_t(1) << bits) < total * 2)
        ++bits;
    const size_t size = size_t(1) << bits;
    table.assign(size, nullptr);
    objects->reserve(total);
    const size_t mask = size - 1;
    auto Insert = [&](const ZrObject* object) {
        // The product's top bits: they depend on every bit of the address.
        size_t at = size_t((u64(reinterpret_cast<uintptr_t>(object)) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
        while (table[at]) {
            if (table[at] == object)
                return false;
            at = (at + 1) & mask;
        }
        table[at] = object;
        return true;
    };
    for (const ZrObject* object : *objects)
        if (object)
            Insert(object);
    for (const auto& entry : *tagged)
        for (ZrObject* object : entry.second)
            if (object && Insert(object))
                objects->push_back(object);
}

bool ZrGameplayInterpreter::IsObjectFiledUnder(const ZrObject* object, ZrLabel8 tag, ZrLabel8 parameter) const
{
    const MultiMap* tagged = object ? FindTagged(tag, parameter) : nullptr;
    if (!tagged)
        return false;
    auto it = tagged->find(object->GetLabel().m_uValue);
    return it != tagged->end() && std::find(it->second.begin(), it->second.end(), object) != it->second.end();
}

ZrObject* ZrGameplayInterpreter::FindOfClass(ZrLabel8 name, const char* className) const
{
    if (name.IsEmpty())
        return nullptr;
    ZrObject* object = TryGetLevelObject(name);
    ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(className);
    if (!object || !type || !ZrRttiClass::IsKindOf(object->GetRtti(), static_cast<ZrRttiGenericClass*>(type)))
        return nullptr;
    return object;
}

ZrObject* ZrGameplayInterpreter::GetActivity(ZrLabel8 name) const
{
    return FindOfClass(name, "ZrActivity");
}

ZrObject* ZrGameplayInterpreter::GetEntity(ZrLabel8 name) const
{
    return FindOfClass(name, "ZrEntity");
}

ZrObject* ZrGameplayInterpreter::GetClosestObject(ZrEntity* entity, ZrSceneObject* a, ZrSceneObject* b) const
{
    if (!entity || !a || !b)
        return b ? b : a;
    const ZrVec3 at = entity->GetTranslation();
    const auto squared = [&at](ZrSceneObject* volume) {
        ZrSceneGraphNode* root = volume->GetSceneGraphRoot();
        const ZrVec3 p = root ? root->GetLocalTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
        const ZrVec3 d(p.m_fX - at.m_fX, p.m_fY - at.m_fY, p.m_fZ - at.m_fZ);
        return d.SquaredLength();
    };
    // b on a tie.
    return squared(a) < squared(b) ? static_cast<ZrObject*>(a) : static_cast<ZrObject*>(b);
}

ZrObject* ZrGameplayInterpreter::GetClosestTargetVolumeToEntityTaggedAs(ZrObject* entity, ZrLabel8 tag,
                                                                        ZrLabel8 parameter) const
{
    const MultiMap* tagged = FindTagged(tag, parameter);
    ZrVec3 from(0.0f, 0.0f, 0.0f);
    if (!tagged || tagged->empty() || !GetObjectPosition(entity, &from))
        return nullptr;
    ZrObject* closest = nullptr;
    f32 best = FLT_MAX;
    for (const auto& entry : *tagged)
        for (ZrObject* object : entry.second) {
            if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrTargetVolume::GetStaticRtti()))
                continue;
            const ZrSceneGraphNode* root = static_cast<ZrTargetVolume*>(object)->GetSceneGraphRoot();
            if (!root)
                continue;
            const ZrVec3 at = root->GetLocalTranslation();
            const f32 dx = at.m_fX - from.m_fX, dy = at.m_fY - from.m_fY, dz = at.m_fZ - from.m_fZ;
            const f32 d = dx * dx + dy * dy + dz * dz;
            if (d < best) {
                best = d;
                closest = object;
            }
        }
    return closest;
}

bool ZrGameplayInterpreter::GetObjectPosition(ZrRttiVirtualObject* object, ZrVec3* position)
{
    const ZrRttiGenericClass* type = object ? object->GetRtti() : nullptr;
    // Entities answer first: a kind of entity may also reach the branches below through another base.
    if (type && ZrRttiClass::IsKindOf(type, ZrEntity::GetStaticRtti())) {
        ZrEntity* entity = static_cast<ZrEntity*>(object);
        if (entity->GetSceneGraphRoot()) {
            if (position)
                *position = entity->GetTranslation();
            return true;
        }
    } else if (type) {
        if (ZrRttiClass::IsKindOf(type, ZrSceneObject::GetStaticRtti())) {
            ZrSceneGraphNode* root = static_cast<ZrSceneObject*>(object)->GetSceneGraphRoot();
            if (root && position)
                *position = root->GetLocalTranslation();
            return root != nullptr;
        }
        if (ZrRttiClass::IsKindOf(type, ZrSceneGraphNode::GetStaticRtti())) {
            if (position)
                *position = static_cast<ZrSceneGraphNode*>(object)->GetWorldTranslation();
            return true;
        }
    }
    ZR_LOG_ERROR("Invalid object");
    return false;
}
