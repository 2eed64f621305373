// ZrCollisionGroup: the binding of collision objects to a group, the engine test and the gathering of its reports.
#include "scene/ZrCollisionGroup.h"

#include "core/ZrLogger.h"
#include "engine/collision/EnCollisionData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneObject.h"

// Not reflected on their own: they answer the counted base's descriptor.
ZrRttiVirtualClass* ZrCollisionGroup::ObjectData::GetRtti() const
{
    return ZrRefObject::GetStaticRtti();
}

ZrRttiVirtualClass* ZrCollisionGroup::ElementData::GetRtti() const
{
    return ZrRefObject::GetStaticRtti();
}

namespace
{
// Tests of different groups never overlap: the engine's callback finds the group here.
ZrCollisionGroup::Data* s_pGroupUnderTest = nullptr;
// The engine asks both objects' callbacks about one contact, the second time with the sides (or, from the triangle
// trees, only the reported objects) exchanged: the record that follows a recorded contact with the same pair, time
// and point is the same contact.
EnIntersectionRecord s_kLastRecord;
bool s_bHasLastRecord = false;

bool IsMirrorOfLast(const EnIntersectionRecord& record)
{
    if (!s_bHasLastRecord || record.m_fTime != s_kLastRecord.m_fTime || !(record.m_kPoint == s_kLastRecord.m_kPoint))
        return false;
    const EnAVObject* const* last = s_kLastRecord.m_apkObject;
    return (record.m_apkObject[0] == last[1] && record.m_apkObject[1] == last[0]) ||
           (record.m_apkObject[0] == last[0] && record.m_apkObject[1] == last[1]);
}

i32 GroupCallback(EnIntersectionRecord& record)
{
    if (IsMirrorOfLast(record)) {
        s_bHasLastRecord = false;
        return 0;
    }
    s_kLastRecord = record;
    s_bHasLastRecord = true;
    ZrCollisionGroup::Data::AddIntersect(record);
    return 0;
}

ZrCollisionObject* CollisionOf(ZrSceneObject* object)
{
    ZrSceneGraph* graph = object ? object->GetSceneGraph() : nullptr;
    return graph ? graph->GetCollisionObject(false) : nullptr;
}

template <class T>
T* GroupData(ZrCollisionObject::GroupDataMap& map, const void* identity)
{
    auto found = map.find(identity);
    return found == map.end() ? nullptr : static_cast<T*>(found->second.Get());
}

EnAVObject* RootOf(ZrSceneObject* object)
{
    ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
    return root ? root->GetEngineObject() : nullptr;
}

ZrVec3 ToVec(const EnPoint3& p)
{
    return ZrVec3(p.m_fX, p.m_fY, p.m_fZ);
}
} // namespace

ZrCollisionGroup::~ZrCollisionGroup()
{
    Data::Destroy(this);
}

void ZrCollisionGroup::Data::Create(ZrCollisionGroup* group)
{
    if (group->m_pData)
        return;
    Data* data = new Data;
    data->m_pEngineSet = new EnCollisionSet;
    data->m_pIdentity = group->GetIdentity();
    group->m_pData = data;
}

void ZrCollisionGroup::Data::Destroy(ZrCollisionGroup* group)
{
    Data* data = group->m_pData;
    if (!data)
        return;
    ClearObjects(data);
    delete data->m_pEngineSet;
    delete data;
    group->m_pData = nullptr;
}

void ZrCollisionGroup::AddCollider(ZrSceneObject* object, ZrCollisionGroup* group)
{
    Data::Create(group);
    if (EnAVObject* root = RootOf(object))
        group->m_pData->m_pEngineSet->AddActive(root);
    Data::AddObject(group->m_pData, object);
}

void ZrCollisionGroup::AddCollidee(ZrSceneObject* object, ZrCollisionGroup* group)
{
    Data::Create(group);
    if (EnAVObject* root = RootOf(object))
        group->m_pData->m_pEngineSet->AddPassive(root);
    Data::AddObject(group->m_pData, object);
}

void ZrCollisionGroup::RemoveCollider(ZrSceneObject* object, ZrCollisionGroup* group)
{
    Data::Create(group);
    group->m_pData->m_pEngineSet->RemoveActive(RootOf(object));
    Data::RemoveObject(group->m_pData, object);
}

void ZrCollisionGroup::RemoveCollidee(ZrSceneObject* object, ZrCollisionGroup* group)
{
    Data::Create(group);
    group->m_pData->m_pEngineSet->RemovePassive(RootOf(object));
    Data::RemoveObject(group->m_pData, object);
}

void ZrCollisionGroup::TestCollisions(ZrCollisionGroup* group, f32 step, IntersectionList& out)
{
    Data::Create(group);
    Data* data = group->m_pData;
    s_pGroupUnderTest = data;
    s_bHasLastRecord = false;
    Data::UpdateObjectData(data);
    Data::ClearCollisions(data);
    data->m_pOutput = &out;
    data->m_pEngineSet->FindCollisions(step);
    data->m_pOutput = nullptr;
    s_pGroupUnderTest = nullptr;
}

void ZrCollisionGroup::Data::AddObject(Data* data, ZrSceneObject* object)
{
    if (object && data->m_kObjects.find(object) == data->m_kObjects.end())
        data->m_kObjects.emplace(object, ZrRefPtr<ZrSceneObject>(object));
}

void ZrCollisionGroup::Data::RemoveObject(Data* data, ZrSceneObject* object)
{
    auto found = data->m_kObjects.find(object);
    if (found == data->m_kObjects.end()) {
        ZR_LOG_ERROR("ZrCollisionGroup::Data::RemoveObject error - object not in the set\n");
        return;
    }
    if (ZrCollisionObject* collision = CollisionOf(object))
        collision->GetGroupData()[data->m_pIdentity] = nullptr;
    data->m_kObjects.erase(found);
}

void ZrCollisionGroup::Data::UpdateObjectData(Data* data)
{
    for (auto& entry : data->m_kObjects) {
        ZrCollisionObject* collision = CollisionOf(entry.first);
        if (!collision || GroupData<ObjectData>(collision->GetGroupData(), data->m_pIdentity))
            continue;
        ZrRefPtr<ObjectData> perObject(new ObjectData);
        collision->GetGroupData()[data->m_pIdentity] = perObject.Get();
        if (EnCollisionData* engine = collision->GetCollisionData())
            engine->SetCollideCallback(&GroupCallback);
        for (u32 i = 0; i < collision->GetElementCount(); ++i) {
            ZrCollisionObject::Element* element = collision->GetElement(i);
            EnAVObject* node = element->m_pNode;
            if (perObject->m_kElements.count(node)) {
                ZR_LOG_ERROR("ZrCollisionGroup::Data::UpdateObjectData error - multiple elements per node\n");
                continue;
            }
            if (!node)
                continue;
            if (EnCollisionData* engine = EnCollisionData::Of(node))
                engine->SetUserData(collision);
            perObject->m_kElements.emplace(node, element);
            ZrRefPtr<ElementData> perElement(new ElementData);
            perElement->m_pSceneObject = entry.first;
            element->m_kGroupData[data->m_pIdentity] = perElement.Get();
        }
    }
}

void ZrCollisionGroup::Data::ClearCollisions(Data* data)
{
    for (auto& entry : data->m_kObjects) {
        ZrCollisionObject* collision = CollisionOf(entry.first);
        if (!collision)
            continue;
        for (u32 i = 0; i < collision->GetElementCount(); ++i) {
            ElementData* perElement =
                GroupData<ElementData>(collision->GetElement(i)->m_kGroupData, data->m_pIdentity);
            if (perElement)
                perElement->m_kIntersections.clear();
            else
                ZR_LOG_ERROR("ZrCollisionGroup::Data::ClearCollisions error - per-element data was not found\n");
        }
    }
}

void ZrCollisionGroup::Data::ClearObjects(Data* data)
{
    for (auto& entry : data->m_kObjects)
        if (ZrCollisionObject* collision = CollisionOf(entry.first))
            collision->GetGroupData()[data->m_pIdentity] = nullptr;
    data->m_kObjects.clear();
}

void ZrCollisionGroup::Data::AddIntersect(const EnIntersectionRecord& record)
{
    Data* data = s_pGroupUnderTest;
    if (!data)
        return;
    EnCollisionData* engine[2] = {EnCollisionData::Of(record.m_apkObject[0]),
                                  EnCollisionData::Of(record.m_apkObject[1])};
    if (!engine[0] || !engine[1]) {
        ZR_LOG_ERROR("ZrCollisionGroup::Data::AddIntersect error - collision data was not found\n");
        return;
    }
    ZrCollisionObject* collision[2] = {static_cast<ZrCollisionObject*>(engine[0]->GetUserData()),
                                       static_cast<ZrCollisionObject*>(engine[1]->GetUserData())};
    if (!collision[0] || !collision[1]) {
        ZR_LOG_ERROR("ZrCollisionGroup::Data::AddIntersect error - collision object was not found\n");
        return;
    }
    ObjectData* perObject[2] = {GroupData<ObjectData>(collision[0]->GetGroupData(), data->m_pIdentity),
                                GroupData<ObjectData>(collision[1]->GetGroupData(), data->m_pIdentity)};
    if (!perObject[0] || !perObject[1]) {
        ZR_LOG_ERROR("ZrCollisionGroup::Data::AddIntersect error - per-object data was not found\n");
        return;
    }
    ZrCollisionObject::Element* element[2] = {nullptr, nullptr};
    for (u32 side = 0; side < 2; ++side) {
        auto found = perObject[side]->m_kElements.find(record.m_apkObject[side]);
        element[side] = found == perObject[side]->m_kElements.end() ? nullptr : found->second;
    }
    if (!element[0] || !element[1]) {
        ZR_LOG_ERROR("ZrCollisionGroup::Data::AddIntersect error - element was not found\n");
        return;
    }
    ElementData* perElement[2] = {GroupData<ElementData>(element[0]->m_kGroupData, data->m_pIdentity),
                                  GroupData<ElementData>(element[1]->m_kGroupData, data->m_pIdentity)};
    if (!perElement[0] || !perElement[1]) {
        ZR_LOG_ERROR("ZrCollisionGroup::Data::AddIntersect error - per-element data was not found\n");
        return;
    }
    Intersection intersection;
    for (u32 side = 0; side < 2; ++side) {
        intersection.m_apSceneObject[side] = perElement[side]->m_pSceneObject;
        intersection.m_apElement[side] = element[side];
        intersection.m_akNormal[side] = ToVec(record.m_akNormal[side]);
    }
    intersection.m_fTime = record.m_fTime;
    intersection.m_kPoint = ToVec(record.m_kPoint);
    if (data->m_pOutput)
        data->m_pOutput->push_back(intersection);
    perElement[0]->m_kIntersections.push_back(intersection);
    perElement[1]->m_kIntersections.push_back(intersection);
}
