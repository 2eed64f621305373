// ZrEntity: its descriptor and XML, its transform through the scene object's root node, its controller manager,
// attachments between entities, its life in an activity and a level, its update and the class's reflection.
#include "app/ZrEntity.h"

#include "animation/ZrAccumTransformHandler.h"
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrReplayTimeLineInterfaceTransform.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrLinkGroup.h"
#include "scene/ZrObjectGroup.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>

namespace
{
void BuildEntity(ZrRttiGenericClass* type)
{
    using E = ZrEntity;
    ZrRttiRegisterMethod<E, &E::GetActivity>(type, "GetActivity");
    ZrRttiRegisterMethod<E, &E::SetVisible>(type, "SetVisible");
    ZrRttiRegisterMethod<E, &E::SetRunning>(type, "SetRunning");
    ZrRttiRegisterMethod<E, &E::IsVisible>(type, "IsVisible");
    ZrRttiRegisterMethod<E, &E::IsRunning>(type, "IsRunning");
    ZrRttiRegisterMethod<E, &E::GetSceneObject>(type, "GetSceneObject");
    ZrRttiRegisterMethod<E, &E::SetSceneObject>(type, "SetSceneObject");
    ZrRttiRegisterMethod<E, &E::GetSceneGraph>(type, "GetSceneGraph");
    ZrRttiRegisterMethod<E, &E::GetSceneGraphRoot>(type, "GetSceneGraphRoot");
    ZrRttiRegisterMethod<E, &E::GetSceneGraphNode>(type, "GetSceneGraphNode");
    ZrRttiRegisterMethod<E, &E::GetTranslation>(type, "GetTranslation");
    ZrRttiRegisterMethod<E, &E::GetTranslation>(type, "Prop_GetTranslation");
    ZrRttiRegisterMethod<E, &E::FillTranslation>(type, "FillTranslation");
    ZrRttiRegisterMethod<E, &E::GetRotation>(type, "GetRotation");
    ZrRttiRegisterMethod<E, &E::GetRotation>(type, "Prop_GetRotation");
    ZrRttiRegisterMethod<E, &E::GetScale>(type, "GetScale");
    ZrRttiRegisterMethod<E, &E::GetScale>(type, "Prop_GetScale");
    ZrRttiRegisterMethod<E, &E::SetTranslation>(type, "SetTranslation");
    ZrRttiRegisterMethod<E, &E::SetTranslation>(type, "Prop_SetTranslation");
    ZrRttiRegisterMethod<E, &E::SetTranslation3>(type, "SetTranslation3");
    ZrRttiRegisterMethod<E, &E::SetTranslationOnPlaceholder>(type, "SetTranslationOnPlaceholder");
    ZrRttiRegisterMethod<E, &E::SetTranslationOnPlaceholderObject>(type, "SetTranslationOnPlaceholderObject");
    ZrRttiRegisterMethod<E, &E::SetTransformOnDummyNode>(type, "SetTransformOnDummyNode");
    ZrRttiRegisterMethod<E, &E::SetTransformNearDummyNode>(type, "SetTransformNearDummyNode");
    ZrRttiRegisterMethod<E, &E::SetTransformOnPlaceholderObject>(type, "SetTransformOnPlaceholderObject");
    ZrRttiRegisterMethod<E, &E::SetRotation>(type, "SetRotation");
    ZrRttiRegisterMethod<E, &E::SetRotation>(type, "Prop_SetRotation");
    ZrRttiRegisterMethod<E, &E::SetScale>(type, "SetScale");
    ZrRttiRegisterMethod<E, &E::SetScale>(type, "Prop_SetScale");
    ZrRttiRegisterMethod<E, &E::GetX>(type, "GetX");
    ZrRttiRegisterMethod<E, &E::GetY>(type, "GetY");
    ZrRttiRegisterMethod<E, &E::GetZ>(type, "GetZ");
    ZrRttiRegisterMethod<E, &E::GetForward>(type, "GetForward");
    ZrRttiRegisterMethod<E, &E::GetUp>(type, "GetUp");
    ZrRttiRegisterMethod<E, &E::GetLeft>(type, "GetLeft");
    ZrRttiRegisterMethod<E, &E::FillForward>(type, "FillForward");
    ZrRttiRegisterMethod<E, &E::GetTransform>(type, "GetTransform");
    ZrRttiRegisterMethod<E, &E::SetTransform>(type, "SetTransform");
    ZrRttiRegisterMethod<E, &E::GetBoundingSphere>(type, "GetBoundingSphere");
    ZrRttiRegisterMethod<E, &E::SetRotationAngle>(type, "SetRotationAngle");
    ZrRttiRegisterMethod<E, &E::AddRotationAngle>(type, "AddRotationAngle");
    ZrRttiRegisterMethod<E, &E::GetTranslationOffset>(type, "GetTranslationOffset");
    ZrRttiRegisterMethod<E, &E::AttachEntity>(type, "AttachEntity");
    ZrRttiRegisterMethod<E, &E::AttachEntityToNode>(type, "AttachEntityToNode");
    ZrRttiRegisterMethod<E, &E::AttachEntityNodeToNode>(type, "AttachEntityNodeToNode");
    ZrRttiRegisterMethod<E, &E::AttachEntityToNodeByName>(type, "AttachEntityToNodeByName");
    ZrRttiRegisterMethod<E, &E::AttachEntityNodeToNodeByName>(type, "AttachEntityNodeToNodeByName");
    ZrRttiRegisterMethod<E, &E::DetachEntity>(type, "DetachEntity");
    ZrRttiRegisterMethod<E, &E::DetachEntityFromNode>(type, "DetachEntityFromNode");
    ZrRttiRegisterMethod<E, &E::DetachEntityFromNodeByName>(type, "DetachEntityFromNodeByName");
    ZrRttiRegisterMethod<E, &E::DetachChildEntities>(type, "DetachChildEntities");
    ZrRttiRegisterMethod<E, &E::DetachFromParentEntities>(type, "DetachFromParentEntities");
    ZrRttiRegisterMethod<E, &E::DetachAllEntities>(type, "DetachAllEntities");
    ZrRttiRegisterMethod<E, &E::IsParent>(type, "IsParent");
    ZrRttiRegisterMethod<E, &E::IsChild>(type, "IsChild");
    ZrRttiRegisterMethod<E, &E::IsParentOf>(type, "IsParentOf");
    ZrRttiRegisterMethod<E, &E::IsChildOf>(type, "IsChildOf");
}

void BuildEntityDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrEntity::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetValidTranslation>(type, "Prop_GetValidTranslation");
    ZrRttiRegisterMethod<D, &D::Prop_GetValidRotation>(type, "Prop_GetValidRotation");
    ZrRttiRegisterMethod<D, &D::Prop_GetValidScale>(type, "Prop_GetValidScale");
    ZrRttiRegisterMethod<D, &D::Prop_GetTranslation>(type, "Prop_GetTranslation");
    ZrRttiRegisterMethod<D, &D::Prop_GetRotation>(type, "Prop_GetRotation");
    ZrRttiRegisterMethod<D, &D::Prop_GetScale>(type, "Prop_GetScale");
    ZrRttiRegisterMethod<D, &D::Prop_SetTranslation>(type, "Prop_SetTranslation");
    ZrRttiRegisterMethod<D, &D::Prop_SetRotation>(type, "Prop_SetRotation");
    ZrRttiRegisterMethod<D, &D::Prop_SetScale>(type, "Prop_SetScale");
    ZrRttiRegisterMethod<D, &D::Prop_GetSceneObject>(type, "Prop_GetSceneObject");
    ZrRttiRegisterMethod<D, &D::Prop_SetSceneObject>(type, "Prop_SetSceneObject");
}

ZrGameplayInterpreter* InterpreterOf(ZrActivity* activity)
{
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    return level ? level->GetGameplayInterpreter() : nullptr;
}

ZrLevel* LevelOf(ZrActivity* activity)
{
    return activity ? activity->GetLevel() : nullptr;
}

ZrComponent* EntityComponentAt(const ZrPriorityCollection& components, u32 index)
{
    return static_cast<ZrComponent*>(static_cast<ZrInteractiveObject*>(components.GetMainEntry(index).m_pObject));
}

bool IsKind(const ZrRttiVirtualObject* object, const ZrRttiGenericClass* type)
{
    return object && ZrRttiClass::IsKindOf(object->GetRtti(), type);
}

// a + b s
ZrVec3 AddScaled(const ZrVec3& a, const ZrVec3& b, f32 s)
{
    return ZrVec3(a.m_fX + b.m_fX * s, a.m_fY + b.m_fY * s, a.m_fZ + b.m_fZ * s);
}

const char* NodeName(ZrSceneGraphNode* node)
{
    return node ? node->GetName() : "";
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEntity, "ZrEntity", ZrComponentsTarget, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEntity, 6,
                             BuildEntity)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEntity::Descriptor, "ZrEntity::Descriptor", ZrComponentsTarget::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEntity_Descriptor, 6, BuildEntityDescriptor)

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------

void ZrEntity::Descriptor::Prop_SetTranslation(const ZrVec3& translation)
{
    m_kTransform.m_vTranslation = translation;
    m_uValid |= VALID_TRANSLATION;
}

void ZrEntity::Descriptor::Prop_SetRotation(const ZrMat3& rotation)
{
    m_kTransform.m_mRotation = rotation;
    m_uValid |= VALID_ROTATION;
}

void ZrEntity::Descriptor::Prop_SetScale(f32 scale)
{
    m_kTransform.m_fScale = scale;
    m_uValid |= VALID_SCALE;
}

void ZrEntity::Descriptor::Prop_SetSceneObject(ZrSceneObject* object)
{
    m_kSceneObject = object;
}

const ZrRttiGenericClass* ZrEntity::Descriptor::GetDefaultSceneObjectClass() const
{
    return nullptr;
}

bool ZrEntity::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrComponentsTarget::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    EnTransform transform = m_kTransform.ToEngine();
    u32 given = 0;
    if (!stream.ReadTransform(node, transform, given))
        return false;
    m_kTransform = ZrTransform::FromEngine(transform);
    m_uValid |= given;

    m_kAttachments.clear();
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (child->GetName() != ZrSceneNames::NAME_ATTACHMENT)
            continue;
        Attachment entry;
        if (!stream.ReadStringAttribute(child, ZrSceneNames::NAME_ID, entry.m_strId))
            return false;
        if (child->HasAttribute(ZrSceneNames::NAME_CHILD_NODE) &&
            !stream.ReadStringAttribute(child, ZrSceneNames::NAME_CHILD_NODE, entry.m_strChildNode))
            return false;
        if (child->HasAttribute(ZrSceneNames::NAME_PARENT_NODE) &&
            !stream.ReadStringAttribute(child, ZrSceneNames::NAME_PARENT_NODE, entry.m_strParentNode))
            return false;
        m_kAttachments.push_back(entry);
    }

    m_bSceneObjectRead = false;
    ZrXmlNode* sceneObject = node->FindChild(ZrSceneNames::NAME_SCENE_OBJECT);
    if (!sceneObject)
        return true;
    ZrRefPtr<ZrObject> object = stream.LoadObject(sceneObject, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                                                  ZrSceneObject::GetStaticRtti(), GetDefaultSceneObjectClass());
    if (!object)
        return false;
    m_kSceneObject = static_cast<ZrSceneObject*>(object.Get());
    m_bSceneObjectRead = true;
    return true;
}

bool ZrEntity::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrComponentsTarget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteTransform(node, m_kTransform.ToEngine(), m_uValid);
    for (const Attachment& entry : m_kAttachments) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(ZrSceneNames::NAME_ATTACHMENT);
        ZrGameStream::WriteStringAttribute(child.Get(), ZrSceneNames::NAME_ID, entry.m_strId);
        if (!entry.m_strChildNode.IsEmpty())
            ZrGameStream::WriteStringAttribute(child.Get(), ZrSceneNames::NAME_CHILD_NODE, entry.m_strChildNode);
        if (!entry.m_strParentNode.IsEmpty())
            ZrGameStream::WriteStringAttribute(child.Get(), ZrSceneNames::NAME_PARENT_NODE, entry.m_strParentNode);
    }
    if (!m_kSceneObject)
        return true;
    ZrRefPtr<ZrXmlNode> child = node->AddChild(ZrSceneNames::NAME_SCENE_OBJECT);
    return stream.SaveObject(child.Get(), m_kSceneObject.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH);
}

//-----------------------------------------------------------------------------
// Life
//-----------------------------------------------------------------------------

ZrEntity::ZrEntity() : m_kLinkGroup(new ZrLinkGroup()) {}

ZrEntity::~ZrEntity()
{
    DetachAllEntities();
    if (m_kSceneObject && m_kSceneObject->GetEntity() == this)
        m_kSceneObject->SetEntity(nullptr);
}

void ZrEntity::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrEntity::OnShutdown()
{
    DetachAllEntities();
    DetachAllComponents(true);
    ReleaseControllerManager();
    if (m_kSceneObject && m_kSceneObject->GetEntity() == this)
        m_kSceneObject->SetEntity(nullptr);
    ZrComponentsTarget::OnShutdown();
}

bool ZrEntity::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    Descriptor* own = IsKind(descriptor, Descriptor::GetStaticRtti()) ? static_cast<Descriptor*>(descriptor) : nullptr;
    if (!own)
        return true;
    if (ZrSceneObject* object = own->m_kSceneObject.Get()) {
        // The scene initialises the scene object after its entity: it is initialised here first, so that the
        // entity's transform lands on its graph; the scene's own call then does nothing.
        ZrScene* scene = context ? dynamic_cast<ZrScene*>(context->GetLinkProvider()) : nullptr;
        ZrDescriptor* objectDescriptor = scene ? scene->GetDescriptor(object) : nullptr;
        if (objectDescriptor && !object->IsInitializedFrom(objectDescriptor) &&
            !object->StreamInit(objectDescriptor, context))
            return false;
        SetSceneObject(object);
    }
    if (own->m_uValid & Descriptor::VALID_ROTATION)
        SetRotation(own->m_kTransform.m_mRotation);
    if (own->m_uValid & Descriptor::VALID_TRANSLATION)
        SetTranslation(own->m_kTransform.m_vTranslation);
    if (own->m_uValid & Descriptor::VALID_SCALE)
        SetScale(own->m_kTransform.m_fScale);
    return true;
}

bool ZrEntity::Initialize(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    Descriptor* own = IsKind(descriptor, Descriptor::GetStaticRtti()) ? static_cast<Descriptor*>(descriptor) : nullptr;
    if (own && !own->m_kAttachments.empty()) {
        DetachChildEntities();
        DetachFromParentEntities();
        ZrScene* scene = context ? dynamic_cast<ZrScene*>(context->GetLinkProvider()) : nullptr;
        for (const Descriptor::Attachment& entry : own->m_kAttachments) {
            ZrObject* object = scene ? scene->FindObjectByName(entry.m_strId) : nullptr;
            if (!object) {
                if (context)
                    context->ReportError(ZrString8("Cannot find an attachment named \"%1\" for %2")
                                             .Arg(entry.m_strId)
                                             .Arg(GetDebugName()));
                return false;
            }
            ZrSceneGraphNode* parentNode =
                entry.m_strParentNode.IsEmpty() ? GetSceneGraphRoot() : GetSceneGraphNode(entry.m_strParentNode);
            if (!parentNode) {
                if (context)
                    context->ReportError(
                        ZrString8("Cannot find the parent node \"%3\"").Arg(entry.m_strParentNode));
                return false;
            }
            const ZrTransform reference = parentNode == GetSceneGraphRoot() ? parentNode->GetLocalTransform()
                                                                            : parentNode->GetWorldTransform();
            if (!AttachNamedObject(entry, reference, parentNode, object, context))
                return false;
        }
    }
    return ZrComponentsTarget::Initialize(descriptor, context);
}

bool ZrEntity::AttachNamedObject(const Descriptor::Attachment& entry, const ZrTransform& reference,
                                 ZrSceneGraphNode* parentNode, ZrObject* object, ZrErrorContext* context)
{
    if (ZrEntity* entity = DynamicCast(object)) {
        ZrSceneGraphNode* childNode = entry.m_strChildNode.IsEmpty() ? entity->GetSceneGraphRoot()
                                                                     : entity->GetSceneGraphNode(entry.m_strChildNode);
        if (!childNode) {
            if (context)
                context->ReportError(ZrString8("Cannot attach %1 to %2. Cannot find the child node \"%3\"")
                                         .Arg(entity->GetDebugName())
                                         .Arg(GetDebugName())
                                         .Arg(entry.m_strChildNode));
            return false;
        }
        if (ZrSceneGraphNode* root = entity->GetSceneGraphRoot()) {
            const ZrTransform local = root->GetLocalTransform();
            ZrTransform placed;
            placed.m_mRotation = local.m_mRotation.Multiply(reference.m_mRotation);
            placed.m_vTranslation = AddScaled(reference.m_vTranslation,
                                              reference.m_mRotation.Transform(local.m_vTranslation), reference.m_fScale);
            placed.m_fScale = reference.m_fScale * local.m_fScale;
            root->SetLocalTransform(placed);
        }
        if (!AttachEntityNodeToNode(entity, parentNode, childNode)) {
            if (context)
                context->ReportError(
                    ZrString8("Cannot attach %1 to %2. Internal error").Arg(entity->GetDebugName()).Arg(GetDebugName()));
            return false;
        }
        return true;
    }
    if (ZrSceneInstance* instance = ZrSceneInstance::DynamicCast(object)) {
        ZrLinkProvider::Module* module = instance->GetActiveModule();
        for (u32 i = 0; module && i < module->GetElementCount(); ++i)
            if (!AttachNamedObject(entry, reference, parentNode, module->GetElement(i), context))
                return false;
        return true;
    }
    if (IsKind(object, ZrObjectGroup::GetStaticRtti())) {
        for (const ZrRefPtr<ZrObject>& member : static_cast<ZrObjectGroup*>(object)->GetMembers())
            if (!AttachNamedObject(entry, reference, parentNode, member.Get(), context))
                return false;
        return true;
    }
    if (context)
        context->ReportError(
            ZrString8("%1 is not a valid attachment for %2").Arg(object->GetDebugName()).Arg(GetDebugName()));
    return false;
}

//-----------------------------------------------------------------------------
// Scene object and transform
//-----------------------------------------------------------------------------

bool ZrEntity::SetSceneObject(ZrSceneObject* object)
{
    if (!object) {
        ZR_LOG_ERROR("ZrEntity::SetSceneObject error: the scene object of %s must not be null\n",
                     GetDebugName().CStr());
        return false;
    }
    if (m_kSceneObject.Get() == object)
        return true;
    // Every main entry, removed ones included, hears of the switch; a refusal detaches that component.
    ZrPriorityCollection& components = GetComponents();
    for (u32 i = 0; i < components.GetMainCount(); ++i) {
        ZrComponent* component = EntityComponentAt(components, i);
        if (!IsKind(component, ZrEntityComponent::GetStaticRtti()))
            continue;
        if (!static_cast<ZrEntityComponent*>(component)->OnSceneObjectChanged(object)) {
            ZR_LOG_WARNING("%s failed handling a scene object switch and will be detached\n",
                           component->GetDebugName().CStr());
            DetachComponent(component);
        }
    }
    // The manager animates the old root node: it is made again over the new one.
    const bool hadManager = m_kControllerManager != nullptr;
    const bool cumulative = hadManager && m_kControllerManager->IsCumulative();
    if (hadManager)
        ReleaseControllerManager();
    if (!m_kAttachments.empty()) {
        ZR_LOG_WARNING("Changing the scene object of %s which has %u attachments. The attachments will be removed\n",
                       GetDebugName().CStr(), u32(m_kAttachments.size()));
        DetachChildEntities();
        DetachFromParentEntities();
    }
    ZrLevel* level = LevelOf(m_pActivity);
    if (m_kSceneObject) {
        m_kSceneObject->SetEntity(nullptr);
        if (level && level->IsAttached(m_kSceneObject.Get()))
            level->DetachEntity(m_kSceneObject.Get());
    }
    m_kSceneObject = object;
    object->SetEntity(this);
    if (ZrSceneGraph* graph = object->GetSceneGraph())
        graph->RequestUpdate(ZrSceneGraph::UPDATE_ALL_AFTER_LOAD);
    if (hadManager)
        CreateControllerManager(cumulative);
    if (level)
        level->AttachEntity(object);
    return true;
}

ZrEngineControllerManager* ZrEntity::CreateControllerManager(bool cumulative)
{
    if (m_kControllerManager && m_kControllerManager->IsCumulative() == cumulative)
        return m_kControllerManager.Get();
    ZrSceneGraphNode* root = GetSceneGraphRoot();
    if (!root) {
        ZR_LOG_WARNING("ZrEntity::CreateControllerManager: %s has no scene object to animate\n", GetDebugName().CStr());
        return nullptr;
    }
    // The old manager's accumulating handler would keep pointing at it once it is gone.
    if (m_kControllerManager) {
        RemoveAccumHandler();
        m_kControllerManager->DetachFromNode();
    }
    const ZrTransform saved = root->GetLocalTransform();
    root->SetLocalTransform(ZrTransform());
    const f32 time = m_pActivity ? m_pActivity->GetActivityTime() : 0.0f;
    ZrRefPtr<ZrEngineControllerManager> manager(new ZrEngineControllerManager(this, root, cumulative, time));
    if (cumulative && !manager->IsCumulative())
        ZR_LOG_WARNING("Cannot create a controller manager with cumulative animations for %s\n", GetDebugName().CStr());
    if (manager->IsCumulative())
        root->AddTransformHandler(new ZrAccumTransformHandler(manager.Get()), false);
    SetControllerManager(manager.Get());
    m_kSceneObject->SetAnimated(true);
    if (ZrSceneGraph* graph = GetSceneGraph())
        graph->RequestUpdate(ZrSceneGraph::UPDATE_RESCAN);
    root->SetLocalTransform(saved);
    return manager.Get();
}

void ZrEntity::RemoveAccumHandler()
{
    ZrSceneGraphNode* root = GetSceneGraphRoot();
    if (!root)
        return;
    for (ZrTransformHandler* handler = root->GetTransformHandler(); handler;) {
        if (ZrAccumTransformHandler::Cast(handler)) {
            root->RemoveTransformHandler(handler);
            return;
        }
        ZrDefaultTransformHandler* chained = ZrDefaultTransformHandler::Cast(handler);
        handler = chained ? chained->GetNextHandler() : nullptr;
    }
}

void ZrEntity::ReleaseControllerManager()
{
    if (!m_kControllerManager)
        return;
    RemoveAccumHandler();
    m_kControllerManager->DetachFromNode();
    SetControllerManager(nullptr);
    if (m_kSceneObject)
        m_kSceneObject->SetAnimated(false);
}

void ZrEntity::SetControllerManager(ZrEngineControllerManager* manager)
{
    ZrPriorityCollection& components = GetComponents();
    for (u32 i = 0; i < components.GetMainCount(); ++i) {
        ZrComponent* component = EntityComponentAt(components, i);
        // An entry detached earlier waits in the array for its removal; it no longer belongs to this entity.
        if (!IsKind(component, ZrEntityComponent::GetStaticRtti()) || component->GetOwner() != this)
            continue;
        if (!static_cast<ZrEntityComponent*>(component)->OnControllerManagerChanged(manager)) {
            ZR_LOG_ERROR("%s failed handling a controller manager switch and will be detached\n",
                         component->GetDebugName().CStr());
            DetachComponent(component);
        }
    }
    m_kControllerManager = manager;
}

ZrSceneGraph* ZrEntity::GetSceneGraph() const
{
    return m_kSceneObject ? m_kSceneObject->GetSceneGraph() : nullptr;
}

ZrSceneGraphNode* ZrEntity::GetSceneGraphRoot() const
{
    return m_kSceneObject ? m_kSceneObject->GetSceneGraphRoot() : nullptr;
}

ZrSceneGraphNode* ZrEntity::GetSceneGraphNode(const ZrString8& name) const
{
    ZrSceneGraph* graph = GetSceneGraph();
    return graph ? graph->GetNode(name) : nullptr;
}

void ZrEntity::SetVisible(bool visible)
{
    if (m_kSceneObject)
        m_kSceneObject->SetVisible(visible);
}

bool ZrEntity::IsVisible() const
{
    ZrSceneGraphNode* root = GetSceneGraphRoot();
    return root && root->IsVisible(0x80);
}

ZrVec3 ZrEntity::GetTranslation() const
{
    ZrSceneGraphNode* root = GetSceneGraphRoot();
    return root ? root->GetLocalTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}

ZrMat3 ZrEntity::GetRotation() const
{
    ZrSceneGraphNode* root = GetSceneGraphRoot();
    return root ? root->GetLocalRotation() : ZrMat3::IDENTITY;
}

f32 ZrEntity::GetScale() const
{
    ZrSceneGraphNode* root = GetSceneGraphRoot();
    return root ? root->GetLocalScale() : 1.0f;
}

void ZrEntity::SetTranslation3(f32 x, f32 y, f32 z)
{
    if (ZrSceneObject* object = GetSceneObject())
        object->Prop_SetTranslation(ZrVec3(x, y, z));
}

ZrTransform ZrEntity::GetTransform() const
{
    ZrSceneGraphNode* root = GetSceneGraphRoot();
    return root ? root->GetLocalTransform() : ZrTransform();
}

void ZrEntity::SetTransform(const ZrTransform& transform)
{
    if (ZrSceneGraphNode* root = GetSceneGraphRoot())
        root->SetLocalTransform(transform);
}

void ZrEntity::SetTranslation(const ZrVec3& translation)
{
    if (ZrSceneGraphNode* root = GetSceneGraphRoot())
        root->SetLocalTranslation(translation);
}

void ZrEntity::SetRotation(const ZrMat3& rotation)
{
    if (ZrSceneGraphNode* root = GetSceneGraphRoot())
        root->SetLocalRotation(rotation);
}

void ZrEntity::SetScale(f32 scale)
{
    if (ZrSceneGraphNode* root = GetSceneGraphRoot())
        root->SetLocalScale(scale);
}

ZrVec3 ZrEntity::GetForward() const
{
    const ZrMat3 r = GetRotation();
    return ZrVec3(r[0], r[3], r[6]);
}

ZrVec3 ZrEntity::GetLeft() const
{
    const ZrMat3 r = GetRotation();
    return ZrVec3(r[1], r[4], r[7]);
}

ZrVec3 ZrEntity::GetUp() const
{
    const ZrMat3 r = GetRotation();
    return ZrVec3(r[2], r[5], r[8]);
}

ZrBoundingSphere ZrEntity::GetBoundingSphere() const
{
    ZrSceneGraphNode* root = GetSceneGraphRoot();
    return root ? root->GetWorldBoundingSphere() : ZrBoundingSphere();
}

void ZrEntity::SetRotationAngle(f32 angle, f32 x, f32 y, f32 z)
{
    ZrMat3 rotation;
    rotation.FromAxisAngle(angle, ZrVec3(x, y, z));
    SetRotation(rotation);
}

void ZrEntity::AddRotationAngle(f32 angle, f32 x, f32 y, f32 z)
{
    ZrMat3 rotation;
    rotation.FromAxisAngle(angle, ZrVec3(x, y, z));
    // Multiply takes the left factor as its argument: current x turn.
    SetRotation(rotation.Multiply(GetRotation()));
}

ZrVec3 ZrEntity::GetTranslationOffset() const
{
    return ZrVec3(0.0f, 0.0f, 0.0f);
}

void ZrEntity::SetTranslationOnPlaceholder(const ZrString8& name)
{
    ZrGameplayInterpreter* interpreter = InterpreterOf(m_pActivity);
    SetTranslationOnPlaceholderObject(interpreter ? interpreter->GetLevelObject(ZrLabel8(name.CStr())) : nullptr);
}

void ZrEntity::SetTranslationOnPlaceholderObject(ZrObject* object)
{
    ZrVec3 position = GetTranslation();
    if (ZrGameplayInterpreter::GetObjectPosition(object, &position))
        SetTranslation(position);
}

void ZrEntity::SetTransformOnDummyNode(ZrSceneGraphNode* node)
{
    if (node)
        SetTransform(node->GetWorldTransform());
}

void ZrEntity::SetTransformNearDummyNodeInDirection(ZrSceneGraphNode* node, f32 first, f32 second,
                                                    const ZrVec3& direction)
{
    if (!node)
        return;
    // The generator's state in 1..2^31-1 as a float in (0, 1).
    const u32 state = g_kRandomizerEngine.Draw() ^ ZR_RAND_DRAW_MASK;
    const f32 r = f32(f64(state) / 2147483648.0);
    const f32 distance = second + r * (first - second);
    const ZrTransform world = node->GetWorldTransform();
    const ZrMat3& rotation = world.m_mRotation;
    const ZrVec3 turned(direction.m_fX * rotation[0] + direction.m_fY * rotation[3] + direction.m_fZ * rotation[6],
                        direction.m_fX * rotation[1] + direction.m_fY * rotation[4] + direction.m_fZ * rotation[7],
                        direction.m_fX * rotation[2] + direction.m_fY * rotation[5] + direction.m_fZ * rotation[8]);
    SetTransform(ZrTransform(rotation, AddScaled(world.m_vTranslation, turned, distance), world.m_fScale));
}

void ZrEntity::SetTransformNearDummyNode(ZrSceneGraphNode* node, f32 first, f32 second, f32 angle)
{
    SetTransformNearDummyNodeInDirection(node, first, second, ZrVec3(std::cos(angle), std::sin(angle), 0.0f));
}

void ZrEntity::SetTransformOnPlaceholderObject(ZrObject* object)
{
    ZrSceneGraphNode* root = nullptr;
    if (ZrEntity* entity = DynamicCast(object))
        root = entity->GetSceneGraphRoot();
    else if (ZrSceneObject* sceneObject = ZrSceneObject::DynamicCast(object))
        root = sceneObject->GetSceneGraphRoot();
    if (root)
        SetTransform(root->GetLocalTransform());
}

//-----------------------------------------------------------------------------
// Attachments
//-----------------------------------------------------------------------------

bool ZrEntity::AttachEntityNodeToNode(ZrEntity* child, ZrSceneGraphNode* parentNode, ZrSceneGraphNode* childNode)
{
    if (child == this) {
        ZR_LOG_WARNING("Self-attachment detected on %s\n", GetDebugName().CStr());
        return false;
    }
    if (!child)
        return false;
    if (!parentNode)
        parentNode = GetSceneGraphRoot();
    if (!childNode)
        childNode = child->GetSceneGraphRoot();
    if (!parentNode || !childNode) {
        ZR_LOG_ERROR("Cannot attach %s to %s without scene objects\n", child->GetDebugName().CStr(),
                     GetDebugName().CStr());
        return false;
    }
    ZrEntityAttachment* attachment = new ZrEntityAttachment(this, parentNode, child, childNode);
    m_kAttachments.push_back(attachment);
    child->m_kAttachments.push_back(attachment);
    OnAttachmentAdded(attachment);
    child->OnAttachmentAdded(attachment);
    return true;
}

bool ZrEntity::AttachEntityNodeToNodeByName(ZrEntity* child, const ZrString8& parentNode, const ZrString8& childNode)
{
    if (!child)
        return false;
    // Empty names mean the root nodes.
    auto find = [&](ZrEntity* owner, const ZrString8& name, ZrSceneGraphNode*& out) {
        if (name.IsEmpty())
            return true;
        out = owner->GetSceneGraphNode(name);
        if (!out)
            ZR_LOG_ERROR("Cannot find the node \"%s\" when attaching %s to %s\n", name.CStr(),
                         child->GetDebugName().CStr(), GetDebugName().CStr());
        return out != nullptr;
    };
    ZrSceneGraphNode* parent = nullptr;
    ZrSceneGraphNode* own = nullptr;
    if (!find(this, parentNode, parent) || !find(child, childNode, own))
        return false;
    return AttachEntityNodeToNode(child, parent, own);
}

bool ZrEntity::DetachEntityFromNode(ZrEntity* child, ZrSceneGraphNode* childNode)
{
    if (!child)
        return false;
    if (!childNode)
        childNode = child->GetSceneGraphRoot();
    for (ZrEntityAttachment* attachment : child->m_kAttachments) {
        if (attachment->GetParent() == this && attachment->GetChildNode() == childNode) {
            RemoveAttachment(attachment);
            return true;
        }
    }
    ZR_LOG_ERROR("Cannot find an attachment between %s and %s on node \"%s\"\n", GetDebugName().CStr(),
                 child->GetDebugName().CStr(), NodeName(childNode));
    return false;
}

bool ZrEntity::DetachEntityFromNodeByName(ZrEntity* child, const ZrString8& childNode)
{
    if (!child)
        return false;
    ZrSceneGraphNode* node = child->GetSceneGraphNode(childNode);
    if (!node) {
        ZR_LOG_ERROR("Cannot find the node \"%s\" when detaching %s from %s\n", childNode.CStr(),
                     child->GetDebugName().CStr(), GetDebugName().CStr());
        return false;
    }
    return DetachEntityFromNode(child, node);
}

void ZrEntity::RemoveFromArray(ZrEntityAttachment* attachment)
{
    auto found = std::find(m_kAttachments.begin(), m_kAttachments.end(), attachment);
    if (found != m_kAttachments.end())
        m_kAttachments.erase(found);
}

void ZrEntity::RemoveAttachment(ZrEntityAttachment* attachment)
{
    ZrEntity* parent = attachment->GetParent();
    ZrRefPtr<ZrEntity> child(attachment->GetChild());
    parent->OnAttachmentRemoved(attachment);
    child->OnAttachmentRemoved(attachment);
    child->RemoveFromArray(attachment);
    parent->RemoveFromArray(attachment);
    delete attachment;
}

void ZrEntity::DetachChildEntities()
{
    for (size_t i = m_kAttachments.size(); i-- > 0;)
        if (i < m_kAttachments.size() && m_kAttachments[i]->GetParent() == this)
            RemoveAttachment(m_kAttachments[i]);
}

void ZrEntity::DetachFromParentEntities()
{
    for (size_t i = m_kAttachments.size(); i-- > 0;)
        if (i < m_kAttachments.size() && m_kAttachments[i]->GetChild() == this)
            RemoveAttachment(m_kAttachments[i]);
}

void ZrEntity::DetachAllEntities()
{
    if (m_kAttachments.empty())
        return;
    DetachChildEntities();
    DetachFromParentEntities();
}

bool ZrEntity::IsParent() const
{
    for (ZrEntityAttachment* attachment : m_kAttachments)
        if (attachment->GetParent() == this)
            return true;
    return false;
}

bool ZrEntity::IsChild() const
{
    for (ZrEntityAttachment* attachment : m_kAttachments)
        if (attachment->GetChild() == this)
            return true;
    return false;
}

bool ZrEntity::IsParentOf(const ZrEntity* entity) const
{
    for (ZrEntityAttachment* attachment : m_kAttachments)
        if (attachment->GetParent() == this && attachment->GetChild() == entity)
            return true;
    return false;
}

bool ZrEntity::IsChildOf(const ZrEntity* entity) const
{
    for (ZrEntityAttachment* attachment : m_kAttachments)
        if (attachment->GetChild() == this && attachment->GetParent() == entity)
            return true;
    return false;
}

void ZrEntity::OnAttachmentAdded(ZrEntityAttachment*) {}

void ZrEntity::OnAttachmentRemoved(ZrEntityAttachment*) {}

//-----------------------------------------------------------------------------
// Level, activity and update
//-----------------------------------------------------------------------------

bool ZrEntity::PrepareLevelAttach()
{
    return true;
}

bool ZrEntity::AttachToLevel()
{
    ZrLevel* level = LevelOf(m_pActivity);
    if (ZrGameplayInterpreter* interpreter = InterpreterOf(m_pActivity))
        interpreter->RegisterObject(this, m_pActivity);
    if (level && m_kSceneObject && !level->IsAttached(m_kSceneObject.Get()) &&
        !level->AttachEntity(m_kSceneObject.Get())) {
        if (ZrGameplayInterpreter* interpreter = InterpreterOf(m_pActivity))
            interpreter->UnregisterObject(this, m_pActivity);
        return false;
    }
    const ZrPriorityCollection& components = GetComponents();
    for (u32 i = 0; i < components.GetMainCount(); ++i)
        EntityComponentAt(components, i)->OnActivate();
    return true;
}

bool ZrEntity::DetachFromLevel(bool value)
{
    const ZrPriorityCollection& components = GetComponents();
    for (u32 i = 0; i < components.GetMainCount(); ++i)
        EntityComponentAt(components, i)->OnDeactivate(value);
    ZrLevel* level = LevelOf(m_pActivity);
    if (level && m_kSceneObject && level->IsAttached(m_kSceneObject.Get()) &&
        !level->DetachEntity(m_kSceneObject.Get()))
        return false;
    DetachAllEntities();
    if (ZrGameplayInterpreter* interpreter = InterpreterOf(m_pActivity))
        interpreter->UnregisterObject(this, m_pActivity);
    return true;
}

void ZrEntity::OnUpdate(ZrUpdateContext&) {}

void ZrEntity::Update(ZrUpdateContext& context)
{
    if (m_kControllerManager)
        m_kControllerManager->Update(context);
    UpdateComponents(context);
    OnUpdate(context);
    if (m_kSceneObject)
        m_kSceneObject->Update(context);
    for (size_t i = 0; i < m_kAttachments.size(); ++i)
        m_kAttachments[i]->Update();
    if (m_pReplayTransform && m_bRunning && context.GetUpdateTimeDelta() > 0.0f)
        m_pReplayTransform->RecordTransform();
}

bool ZrEntity::AttachToActivity(ZrActivity* activity)
{
    m_pActivity = activity;
    return AttachToLevel();
}

bool ZrEntity::DetachFromActivity(bool value)
{
    const bool detached = DetachFromLevel(value);
    m_pActivity = nullptr;
    return detached;
}

ZrEntity* ZrEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrEntity*>(object);
}
