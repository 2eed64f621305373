// ZrBuildingGroup: the members' attachment with the building, the interiors' handles and the transform handler that
// carries the members with the building's root node.
#include "world/buildings/ZrBuildingGroup.h"

#include "app/ZrEntity.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTransform.h"
#include "scene/ZrTransformHandler.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"
#include "world/buildings/ZrBuildingPart.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr ZrConstString16 NAME_WALL_GROUP{u"wall_group"};

void BuildBuildingGroupDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrBuildingGroup::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetWallGroup>(type, "Prop_GetWallGroup");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingGroup, "ZrBuildingGroup", ZrPlaceGroup, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrBuildingGroup, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingGroup::Descriptor, "ZrBuildingGroup::Descriptor", ZrObjectGroup::Descriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrBuildingGroup_Descriptor, 6, BuildBuildingGroupDescriptor)

//-----------------------------------------------------------------------------
// descriptor
//-----------------------------------------------------------------------------
bool ZrBuildingGroup::Descriptor::StreamLoadChild(ZrGameStream& stream, ZrXmlNode* child)
{
    if (!ZrSameText(child->GetName(), NAME_WALL_GROUP))
        return ZrObjectGroup::Descriptor::StreamLoadChild(stream, child);
    ZrRefPtr<ZrObject> object = stream.LoadObject(child, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                                                  ZrLinkGroup::GetStaticRtti(), nullptr);
    if (!object) {
        ZR_LOG_ERROR("%s", "ZrBuildingGroup::Descriptor error: the wall group yields no link group\n");
        return false;
    }
    m_kWallGroup = static_cast<ZrLinkGroup*>(static_cast<ZrComponent*>(object.Get()));
    return true;
}

bool ZrBuildingGroup::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrObjectGroup::Descriptor::StreamSave(stream))
        return false;
    if (!m_kWallGroup)
        return true;
    ZrRefPtr<ZrXmlNode> child = stream.GetCurrentSaveNode()->AddChild(NAME_WALL_GROUP);
    return stream.SaveObject(child.Get(), m_kWallGroup.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH);
}

//-----------------------------------------------------------------------------
// transform handler: the members follow the building's root by the root's change since the reference
//-----------------------------------------------------------------------------
class ZrBuildingGroup::TransformHandler : public ZrDefaultTransformHandler
{
public:
    struct Record
    {
        ZrObject* m_pMember;
        ZrTransform m_kTransform;
    };

    void SetLocalTransform(const ZrTransform& transform) override
    {
        FixReference();
        ZrDefaultTransformHandler::SetLocalTransform(transform);
        Apply();
    }
    void SetLocalTranslation(const ZrVec3& translation) override
    {
        FixReference();
        ZrDefaultTransformHandler::SetLocalTranslation(translation);
        Apply();
    }
    void SetLocalRotation(const ZrMat3& rotation) override
    {
        FixReference();
        ZrDefaultTransformHandler::SetLocalRotation(rotation);
        Apply();
    }
    void SetLocalScale(f32 scale) override
    {
        FixReference();
        ZrDefaultTransformHandler::SetLocalScale(scale);
        Apply();
    }

    // Entities, scene objects and scene instances; false for the other kinds.
    bool Register(ZrObject* member)
    {
        if (ZrSceneInstance* instance = ZrSceneInstance::DynamicCast(member)) {
            m_kInstances.push_back({member, instance->GetLocalTransform()});
            return true;
        }
        ZrSceneGraphNode* root = RootOf(member);
        if (!root)
            return false;
        (ZrEntity::DynamicCast(member) ? m_kEntities : m_kObjects).push_back({member, root->GetLocalTransform()});
        return true;
    }
    void Unregister(ZrObject* member)
    {
        for (std::vector<Record>* list : {&m_kEntities, &m_kObjects, &m_kInstances})
            list->erase(std::remove_if(list->begin(), list->end(),
                                       [member](const Record& record) { return record.m_pMember == member; }),
                        list->end());
    }
    bool IsReferenceSet() const { return m_bReferenceSet; }
    u32 GetRecordCount() const { return u32(m_kEntities.size() + m_kObjects.size() + m_kInstances.size()); }

    void Apply()
    {
        ZrTransform current;
        GetLocalTransform(current);
        const ZrTransform change = current * m_kInverseReference;
        for (const std::vector<Record>* list : {&m_kEntities, &m_kObjects})
            for (const Record& record : *list)
                if (ZrSceneGraphNode* root = RootOf(record.m_pMember))
                    root->SetLocalTransform(change * record.m_kTransform);
        for (const Record& record : m_kInstances)
            ZrSceneInstance::MultiplyLocalTransform(change, record.m_pMember, false);
    }

private:
    static ZrSceneGraphNode* RootOf(ZrObject* member)
    {
        if (ZrEntity* entity = ZrEntity::DynamicCast(member))
            return entity->GetSceneGraphRoot();
        if (auto* object = ZrRttiKindCast<ZrSceneObject>(member))
            return object->GetSceneGraphRoot();
        return nullptr;
    }
    void FixReference()
    {
        if (m_bReferenceSet)
            return;
        ZrTransform current;
        GetLocalTransform(current);
        m_kInverseReference = current.Inverse();
        m_bReferenceSet = true;
    }

    std::vector<Record> m_kEntities;
    std::vector<Record> m_kObjects;
    std::vector<Record> m_kInstances;
    ZrTransform m_kInverseReference;
    bool m_bReferenceSet = false;
};

//-----------------------------------------------------------------------------
// building listener: the members join the level with the building
//-----------------------------------------------------------------------------
class ZrBuildingGroup::Listener : public ZrBuildingEntity::GroupListener
{
public:
    explicit Listener(ZrBuildingGroup* group) : m_pGroup(group) {}
    void OnAttached() override { m_pGroup->AttachMembers(); }
    // A building taken away with a flag leaves its members where they are.
    void OnDetached(u32 flag) override
    {
        if (flag == 0)
            m_pGroup->DetachMembers();
    }

private:
    ZrBuildingGroup* m_pGroup;
};

//-----------------------------------------------------------------------------
// group
//-----------------------------------------------------------------------------
ZrBuildingGroup::ZrBuildingGroup() : m_kTransformHandler(new TransformHandler()) {}

ZrBuildingGroup::~ZrBuildingGroup()
{
    if (m_pListener && m_pBuilding)
        m_pBuilding->RemoveGroupListener(m_pListener.get());
}

u32 ZrBuildingGroup::GetRecordedMemberCount() const
{
    return m_kTransformHandler->GetRecordCount();
}

void ZrBuildingGroup::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrBuildingGroup::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrPlaceGroup::StreamInit(descriptor, context))
        return false;
    const auto* own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())
                          ? static_cast<const Descriptor*>(descriptor)
                          : nullptr;
    m_kWallGroup = own ? own->m_kWallGroup : ZrRefPtr<ZrLinkGroup>();
    return true;
}

void ZrBuildingGroup::AddInteriors()
{
    ZrBuildingModel* model = m_pBuilding->GetBuildingModel();
    ZrSceneGraph* graph = model ? model->GetSceneGraph() : nullptr;
    if (!graph)
        return;
    auto add = [this, graph](EnNode* node, bool wall) {
        if (!node)
            return;
        m_kInteriorHandles.emplace_back(std::make_unique<ZrSceneGraphNode>(graph, node), wall);
        ZrSceneGraphNode* handle = m_kInteriorHandles.back().first.get();
        AddElement(handle);
        if (wall && m_kWallGroup)
            m_kWallGroup->AddElement(handle);
    };
    for (u32 i = 0; i < model->GetInteriorNodeCount(); ++i)
        add(model->GetInteriorNode(i), false);
    for (u32 i = 0; i < model->GetPartCount(); ++i)
        add(model->GetPart(i)->GetInteriorNode(), true);
}

void ZrBuildingGroup::RemoveInteriors()
{
    for (const auto& [handle, wall] : m_kInteriorHandles) {
        RemoveElement(handle.get());
        if (wall && m_kWallGroup)
            m_kWallGroup->RemoveElement(handle.get());
    }
    m_kInteriorHandles.clear();
}

void ZrBuildingGroup::AttachMembers()
{
    ZrActivity* activity = m_pBuilding ? m_pBuilding->GetActivity() : nullptr;
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    if (!activity)
        return;
    for (const ZrRefPtr<ZrObject>& member : GetMembers()) {
        ZrObject* object = member.Get();
        if (ZrEntity* entity = ZrEntity::DynamicCast(object)) {
            if (!entity->GetActivity())
                activity->AttachEntity(entity);
        } else if (ZrSceneInstance* instance = ZrSceneInstance::DynamicCast(object)) {
            if (level)
                level->AttachSceneInstance(instance, nullptr, activity);
        } else if (auto* sceneObject = ZrRttiKindCast<ZrSceneObject>(object)) {
            if (level && !level->IsAttached(sceneObject))
                level->AttachEntity(sceneObject);
        } else {
            ZR_LOG_WARNING("ZrBuildingGroup: member \"%s\" of \"%s\" is neither an entity, a scene object nor a scene "
                           "instance - skipped\n",
                           object ? object->GetDebugName().CStr() : "", GetDebugName().CStr());
        }
    }
}

void ZrBuildingGroup::DetachMembers()
{
    ZrActivity* activity = m_pBuilding ? m_pBuilding->GetActivity() : nullptr;
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    for (const ZrRefPtr<ZrObject>& member : GetMembers()) {
        ZrObject* object = member.Get();
        if (ZrEntity* entity = ZrEntity::DynamicCast(object)) {
            if (ZrActivity* own = entity->GetActivity())
                own->DetachEntity(entity);
        } else if (ZrSceneInstance* instance = ZrSceneInstance::DynamicCast(object)) {
            if (level)
                level->DetachSceneInstance(instance);
        } else if (auto* sceneObject = ZrRttiKindCast<ZrSceneObject>(object)) {
            if (level && level->IsAttached(sceneObject))
                level->DetachEntity(sceneObject);
        }
    }
}

bool ZrBuildingGroup::OnTargetAttach()
{
    if (!ZrPlaceGroup::OnTargetAttach())
        return false;
    ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(static_cast<ZrObject*>(GetOwner()));
    if (!building) {
        ZR_LOG_ERROR("Could not attach building group to \"%s\" - should beof type %s\n",
                     GetOwner() ? GetOwner()->GetDebugName().CStr() : "", "ZrBuildingEntity");
        return false;
    }
    m_pBuilding = building;
    AddInteriors();
    if (building->GetActivity()) {
        AttachMembers();
    } else {
        m_pListener = std::make_unique<Listener>(this);
        building->AddGroupListener(m_pListener.get());
    }
    if (ZrSceneGraphNode* root = building->GetSceneGraphRoot())
        root->AddTransformHandler(m_kTransformHandler.Get(), true);
    for (const ZrRefPtr<ZrObject>& member : GetMembers())
        m_kTransformHandler->Register(member.Get());
    if (m_kTransformHandler->IsReferenceSet())
        m_kTransformHandler->Apply();
    return true;
}

bool ZrBuildingGroup::OnTargetDetach(bool bulk)
{
    if (!ZrPlaceGroup::OnTargetDetach(bulk))
        return false;
    if (!m_pBuilding)
        return true;
    RemoveInteriors();
    for (const ZrRefPtr<ZrObject>& member : GetMembers())
        m_kTransformHandler->Unregister(member.Get());
    if (m_pBuilding->GetActivity())
        DetachMembers();
    if (m_pListener) {
        m_pBuilding->RemoveGroupListener(m_pListener.get());
        m_pListener.reset();
    }
    if (ZrSceneGraphNode* root = m_pBuilding->GetSceneGraphRoot())
        root->RemoveTransformHandler(m_kTransformHandler.Get());
    m_pBuilding = nullptr;
    return true;
}
