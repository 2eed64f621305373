// ZrSceneObject: its descriptor's XML, initialisation from it, the per-step update, effects and their listeners, the
// level attach protocol, and ZrEntityAttachment.
#include "scene/ZrSceneObject.h"

#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrEffect.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>

namespace
{
void BuildSceneObject(ZrRttiGenericClass* type)
{
    using S = ZrSceneObject;
    ZrRttiRegisterMethod<S, &S::GetSceneGraph>(type, "GetSceneGraph");
    ZrRttiRegisterMethod<S, &S::GetSceneGraphRoot>(type, "GetSceneGraphRoot");
    ZrRttiRegisterMethod<S, &S::GetSceneGraphNode>(type, "GetSceneGraphNode");
    ZrRttiRegisterMethod<S, &S::GetEntity>(type, "GetEntity");
    ZrRttiRegisterMethod<S, &S::IsAnimated>(type, "IsAnimated");
    ZrRttiRegisterMethod<S, &S::SetAnimated>(type, "SetAnimated");
    ZrRttiRegisterMethod<S, &S::Prop_GetTransform>(type, "Prop_GetTransform");
    ZrRttiRegisterMethod<S, &S::Prop_GetTranslation>(type, "Prop_GetTranslation");
    ZrRttiRegisterMethod<S, &S::Prop_GetRotation>(type, "Prop_GetRotation");
    ZrRttiRegisterMethod<S, &S::Prop_GetScale>(type, "Prop_GetScale");
    ZrRttiRegisterMethod<S, &S::Prop_GetVisible>(type, "Prop_GetVisible");
    ZrRttiRegisterMethod<S, &S::Prop_SetTransform>(type, "Prop_SetTransform");
    ZrRttiRegisterMethod<S, &S::Prop_SetTranslation>(type, "Prop_SetTranslation");
    ZrRttiRegisterMethod<S, &S::Prop_SetRotation>(type, "Prop_SetRotation");
    ZrRttiRegisterMethod<S, &S::Prop_SetScale>(type, "Prop_SetScale");
    ZrRttiRegisterMethod<S, &S::SetVisible>(type, "SetVisible");
}

void BuildSceneObjectDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrSceneObject::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetSceneGraph>(type, "Prop_GetSceneGraph");
    ZrRttiRegisterMethod<D, &D::Prop_SetSceneGraph>(type, "Prop_SetSceneGraph");
    ZrRttiRegisterMethod<D, &D::Prop_GetTranslation>(type, "Prop_GetTranslation");
    ZrRttiRegisterMethod<D, &D::Prop_GetRotation>(type, "Prop_GetRotation");
    ZrRttiRegisterMethod<D, &D::Prop_GetScale>(type, "Prop_GetScale");
    ZrRttiRegisterMethod<D, &D::Prop_GetAnimated>(type, "Prop_GetAnimated");
    ZrRttiRegisterMethod<D, &D::Prop_GetShadowCaster>(type, "Prop_GetShadowCaster");
    ZrRttiRegisterMethod<D, &D::Prop_GetShadowReceiver>(type, "Prop_GetShadowReceiver");
    ZrRttiRegisterMethod<D, &D::Prop_GetFastSceneGraphUpdate>(type, "Prop_GetFastSceneGraphUpdate");
    ZrRttiRegisterMethod<D, &D::Prop_SetTranslation>(type, "Prop_SetTranslation");
    ZrRttiRegisterMethod<D, &D::Prop_SetRotation>(type, "Prop_SetRotation");
    ZrRttiRegisterMethod<D, &D::Prop_SetScale>(type, "Prop_SetScale");
    ZrRttiRegisterMethod<D, &D::Prop_SetAnimated>(type, "Prop_SetAnimated");
    ZrRttiRegisterMethod<D, &D::Prop_SetShadowCaster>(type, "Prop_SetShadowCaster");
    ZrRttiRegisterMethod<D, &D::Prop_SetShadowReceiver>(type, "Prop_SetShadowReceiver");
    ZrRttiRegisterMethod<D, &D::Prop_EnableFastSceneGraphUpdate>(type, "Prop_EnableFastSceneGraphUpdate");
    ZrRttiRegisterMethod<D, &D::Prop_GetValidTranslation>(type, "Prop_GetValidTranslation");
    ZrRttiRegisterMethod<D, &D::Prop_GetValidRotation>(type, "Prop_GetValidRotation");
    ZrRttiRegisterMethod<D, &D::Prop_GetValidScale>(type, "Prop_GetValidScale");
    ZrRttiRegisterMethod<D, &D::Prop_GetValidAnimated>(type, "Prop_GetValidAnimated");
    ZrRttiRegisterMethod<D, &D::Prop_GetValidShadowCaster>(type, "Prop_GetValidShadowCaster");
    ZrRttiRegisterMethod<D, &D::Prop_GetValidShadowReceiver>(type, "Prop_GetValidShadowReceiver");
    ZrRttiRegisterMethod<D, &D::Prop_GetValidFastSceneGraphUpdate>(type, "Prop_GetValidFastSceneGraphUpdate");
    ZrRttiRegisterMethod<D, &D::Prop_SetValidTranslation>(type, "Prop_SetValidTranslation");
    ZrRttiRegisterMethod<D, &D::Prop_SetValidRotation>(type, "Prop_SetValidRotation");
    ZrRttiRegisterMethod<D, &D::Prop_SetValidScale>(type, "Prop_SetValidScale");
    ZrRttiRegisterMethod<D, &D::Prop_SetValidAnimated>(type, "Prop_SetValidAnimated");
    ZrRttiRegisterMethod<D, &D::Prop_SetValidShadowCaster>(type, "Prop_SetValidShadowCaster");
    ZrRttiRegisterMethod<D, &D::Prop_SetValidShadowReceiver>(type, "Prop_SetValidShadowReceiver");
    ZrRttiRegisterMethod<D, &D::Prop_SetValidFastSceneGraphUpdate>(type, "Prop_SetValidFastSceneGraphUpdate");
}

bool ReadOptionalBool(ZrGameStream& stream, ZrXmlNode* node, const ZrConstString16& name, bool& out, u32& validity,
                      u32 bit, ZrString16* raw = nullptr)
{
    if (!node->HasAttribute(name))
        return true;
    if (!stream.ReadBoolAttribute(node, name, out, raw))
        return false;
    validity |= bit;
    return true;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSceneObject, "ZrSceneObject", ZrObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrSceneObject, 6,
                             BuildSceneObject)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSceneObject::Descriptor, "ZrSceneObject::Descriptor", ZrDescriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrSceneObject_Descriptor, 6, BuildSceneObjectDescriptor)

//-----------------------------------------------------------------------------
// ZrSceneObject::Descriptor
//-----------------------------------------------------------------------------

ZrSceneObject::Descriptor::Descriptor() = default;

void ZrSceneObject::Descriptor::Prop_SetTranslation(const ZrVec3& v)
{
    m_kTransform.m_vTranslation = v;
    m_uTransformValidity |= VALID_TRANSLATION;
}

void ZrSceneObject::Descriptor::Prop_SetRotation(const ZrMat3& m)
{
    m_kTransform.m_mRotation = m;
    m_uTransformValidity |= VALID_ROTATION;
}

void ZrSceneObject::Descriptor::Prop_SetScale(f32 scale)
{
    m_kTransform.m_fScale = scale;
    m_uTransformValidity |= VALID_SCALE;
}

void ZrSceneObject::Descriptor::Prop_SetAnimated(bool on)
{
    m_bAnimated = on;
    m_uValueValidity |= VALID_ANIMATED;
}

void ZrSceneObject::Descriptor::Prop_SetShadowCaster(bool on)
{
    m_bShadowCaster = on;
    m_strShadowCasterRaw.Clear();
    m_uValueValidity |= VALID_SHADOW_CASTER;
}

void ZrSceneObject::Descriptor::Prop_SetShadowReceiver(bool on)
{
    m_bShadowReceiver = on;
    m_strShadowReceiverRaw.Clear();
    m_uValueValidity |= VALID_SHADOW_RECEIVER;
}

void ZrSceneObject::Descriptor::Prop_EnableFastSceneGraphUpdate(bool on)
{
    m_bFastUpdate = on;
    m_uValueValidity |= VALID_FAST_UPDATE;
}

void ZrSceneObject::Descriptor::SetVisible(bool visible)
{
    m_bVisible = visible;
    m_uValueValidity |= VALID_VISIBLE;
}

bool ZrSceneObject::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    m_uTransformValidity = 0;
    m_uValueValidity = 0;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!ReadOptionalBool(stream, node, ZrSceneNames::NAME_FAST_UPDATE, m_bFastUpdate, m_uValueValidity,
                          VALID_FAST_UPDATE))
        return false;
    return LoadSceneGraph(stream);
}

bool ZrSceneObject::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    EnTransform transform = m_kTransform.ToEngine();
    u32 given = 0;
    if (!stream.ReadTransform(node, transform, given))
        return false;
    m_kTransform = ZrTransform::FromEngine(transform);
    m_uTransformValidity |= given;
    return ReadOptionalBool(stream, node, ZrSceneNames::NAME_ANIMATED, m_bAnimated, m_uValueValidity,
                            VALID_ANIMATED) &&
           ReadOptionalBool(stream, node, ZrSceneNames::NAME_VISIBLE, m_bVisible, m_uValueValidity, VALID_VISIBLE) &&
           ReadOptionalBool(stream, node, ZrSceneNames::NAME_SHADOW_CASTER, m_bShadowCaster, m_uValueValidity,
                            VALID_SHADOW_CASTER, &m_strShadowCasterRaw) &&
           ReadOptionalBool(stream, node, ZrSceneNames::NAME_SHADOW_RECEIVER, m_bShadowReceiver, m_uValueValidity,
                            VALID_SHADOW_RECEIVER, &m_strShadowReceiverRaw);
}

bool ZrSceneObject::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    if (m_uValueValidity & VALID_FAST_UPDATE)
        ZrGameStream::WriteBoolAttribute(stream.GetCurrentSaveNode(), ZrSceneNames::NAME_FAST_UPDATE, m_bFastUpdate);
    return SaveSceneGraph(stream);
}

bool ZrSceneObject::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteTransform(node, m_kTransform.ToEngine(), m_uTransformValidity);
    if (m_uValueValidity & VALID_ANIMATED)
        ZrGameStream::WriteBoolAttribute(node, ZrSceneNames::NAME_ANIMATED, m_bAnimated);
    if (m_uValueValidity & VALID_VISIBLE)
        ZrGameStream::WriteBoolAttribute(node, ZrSceneNames::NAME_VISIBLE, m_bVisible);
    if (m_uValueValidity & VALID_SHADOW_CASTER)
        ZrGameStream::WriteBoolAttribute(node, ZrSceneNames::NAME_SHADOW_CASTER, m_bShadowCaster, m_strShadowCasterRaw);
    if (m_uValueValidity & VALID_SHADOW_RECEIVER)
        ZrGameStream::WriteBoolAttribute(node, ZrSceneNames::NAME_SHADOW_RECEIVER, m_bShadowReceiver,
                                         m_strShadowReceiverRaw);
    return true;
}

bool ZrSceneObject::Descriptor::LoadSceneGraph(ZrGameStream& stream)
{
    ZrXmlNode* child = stream.GetCurrentLoadNode()->FindChild(ZrSceneNames::NAME_SCENE_GRAPH);
    if (!child) {
        m_kSceneGraph = nullptr;
        return true;
    }
    ZrRefPtr<ZrObject> object = stream.LoadObject(child, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                                                  ZrSceneGraph::GetStaticRtti(), ZrSceneGraph::GetStaticRtti());
    if (!object)
        return false;
    m_kSceneGraph = static_cast<ZrSceneGraph*>(object.Get());
    return true;
}

bool ZrSceneObject::Descriptor::SaveSceneGraph(ZrGameStream& stream)
{
    if (!m_kSceneGraph)
        return true;
    ZrRefPtr<ZrXmlNode> child = stream.GetCurrentSaveNode()->AddChild(ZrSceneNames::NAME_SCENE_GRAPH);
    return stream.SaveObject(child.Get(), m_kSceneGraph.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH);
}

//-----------------------------------------------------------------------------
// ZrSceneObject
//-----------------------------------------------------------------------------

ZrSceneObject::ZrSceneObject() = default;

ZrSceneObject::~ZrSceneObject() = default;

ZrSceneObject* ZrSceneObject::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrSceneObject*>(object);
}

void ZrSceneObject::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrSceneObject::CreateSceneGraph(ZrRefPtr<ZrSceneGraph>& out, Descriptor*, ZrTaskContext*, ZrLinkProvider*)
{
    out = new ZrSceneGraph();
}

bool ZrSceneObject::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (IsInitializedFrom(descriptor))
        return true;
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    Descriptor* own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())
                          ? static_cast<Descriptor*>(descriptor)
                          : nullptr;
    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    if (own && own->m_kSceneGraph) {
        ZrSceneGraph* graph = own->m_kSceneGraph.Get();
        // The scene initialises the graph after its owner: the owner does it first, so that its transform lands on
        // the loaded tree; the scene's own call then does nothing.
        ZrScene* scene = dynamic_cast<ZrScene*>(provider);
        ZrDescriptor* graphDescriptor = scene ? scene->GetDescriptor(graph) : nullptr;
        if (graphDescriptor && !graph->IsInitializedFrom(graphDescriptor) &&
            !graph->StreamInit(graphDescriptor, context))
            return false;
        SetSceneGraph(graph);
    } else {
        ZrRefPtr<ZrSceneGraph> created;
        CreateSceneGraph(created, own, provider ? provider->GetTaskContext() : nullptr, provider);
        SetSceneGraph(created.Get());
        if (!m_kSceneGraph)
            return false;
    }
    const bool hasTransform = own != nullptr;
    const u32 valid = hasTransform ? own->m_uTransformValidity : 0;
    ZrSceneGraphNode* root = m_kSceneGraph->GetRootNode();
    root->SetLocalTranslation((valid & Descriptor::VALID_TRANSLATION) ? own->m_kTransform.m_vTranslation
                                                                      : ZrVec3(0.0f, 0.0f, 0.0f));
    root->SetLocalRotation((valid & Descriptor::VALID_ROTATION) ? own->m_kTransform.m_mRotation : ZrMat3::IDENTITY);
    root->SetLocalScale((valid & Descriptor::VALID_SCALE) ? own->m_kTransform.m_fScale : 1.0f);

    const u32 values = own ? own->m_uValueValidity : 0;
    SetAnimated((values & Descriptor::VALID_ANIMATED) && own->m_bAnimated);
    const bool caster = !(values & Descriptor::VALID_SHADOW_CASTER) || own->m_bShadowCaster;
    const bool receiver = !(values & Descriptor::VALID_SHADOW_RECEIVER) || own->m_bShadowReceiver;
    m_uFlags = caster ? (m_uFlags | FLAG_SHADOW_CASTER) : (m_uFlags & ~FLAG_SHADOW_CASTER);
    m_uFlags = receiver ? (m_uFlags | FLAG_SHADOW_RECEIVER) : (m_uFlags & ~FLAG_SHADOW_RECEIVER);
    if (values & Descriptor::VALID_FAST_UPDATE)
        m_uFlags = own->m_bFastUpdate ? (m_uFlags | FLAG_FAST_UPDATE) : (m_uFlags & ~FLAG_FAST_UPDATE);
    if (values & Descriptor::VALID_VISIBLE)
        SetVisible(own->m_bVisible);
    m_kSceneGraph->RequestUpdate(ZrSceneGraph::UPDATE_TRANSFORMS | ZrSceneGraph::UPDATE_CONTROLLERS |
                                 ZrSceneGraph::UPDATE_EFFECTS | ZrSceneGraph::UPDATE_PROPERTIES |
                                 ZrSceneGraph::UPDATE_COLLISION | ZrSceneGraph::UPDATE_RESCAN);
    m_pInitDescriptor = descriptor;
    return true;
}

void ZrSceneObject::OnShutdown()
{
    // Each effect's detach shrinks the set through DetachEffect.
    while (!m_kEffects.empty()) {
        ZrEffect* effect = m_kEffects.front();
        if (!effect->DetachAffectedObject(this))
            DetachEffect(effect, false);
    }
    SetSceneGraph(nullptr);
    m_kListeners.clear();
    ZrObject::OnShutdown();
}

void ZrSceneObject::SetSceneGraph(ZrSceneGraph* graph)
{
    m_kSceneGraph = graph;
    ZrSceneGraphNode::ChangeLayoutStamp();
}

void ZrSceneObject::SetVisibility(bool visible, u8 mask)
{
    if (m_kSceneGraph)
        m_kSceneGraph->SetVisibilityFlags(visible, mask);
}

bool ZrSceneObject::OnAttach(ZrLevel* level)
{
    if (m_kSceneGraph)
        level->AttachSceneRoot(m_kSceneGraph->GetRootNode());
    level->GetGameplayInterpreter()->RegisterObject(this, nullptr);
    return true;
}

bool ZrSceneObject::OnDetach(ZrLevel* level, bool)
{
    if (m_kSceneGraph) {
        const u32 pending = m_kSceneGraph->GetPendingUpdates();
        level->DetachSceneRoot(m_kSceneGraph->GetRootNode(), (pending & ZrSceneGraph::UPDATE_EFFECTS) != 0,
                               (pending & ZrSceneGraph::UPDATE_PROPERTIES) != 0);
    }
    level->GetGameplayInterpreter()->UnregisterObject(this, nullptr);
    return true;
}

bool ZrSceneObject::HasEffect(const ZrEffect* effect) const
{
    for (ZrEffect* own : m_kEffects)
        if (own == effect || (own && effect && own->m_uObjectId == effect->m_uObjectId))
            return true;
    return false;
}

bool ZrSceneObject::AttachEffect(ZrEffect* effect)
{
    if (!HasEffect(effect))
        m_kEffects.push_back(effect);
    if (m_kSceneGraph)
        m_kSceneGraph->RequestUpdate(ZrSceneGraph::UPDATE_EFFECTS);
    const bool attached = effect->AttachAffectedNode(GetSceneGraphRoot());
    for (EffectAttachmentListener* listener : Vector<EffectAttachmentListener*>(m_kListeners))
        listener->OnEffectAttached(effect, this);
    return attached;
}

bool ZrSceneObject::DetachEffect(ZrEffect* effect, bool)
{
    for (EffectAttachmentListener* listener : Vector<EffectAttachmentListener*>(m_kListeners))
        listener->OnEffectDetached(effect, this);
    auto found = std::find(m_kEffects.begin(), m_kEffects.end(), effect);
    if (found != m_kEffects.end())
        m_kEffects.erase(found);
    if (m_kSceneGraph)
        m_kSceneGraph->RequestUpdate(ZrSceneGraph::UPDATE_EFFECTS);
    return effect->DetachAffectedNode(GetSceneGraphRoot());
}

void ZrSceneObject::RegisterEffectAttachmentListener(EffectAttachmentListener* listener)
{
    m_kListeners.push_back(listener);
    for (ZrEffect* effect : Vector<ZrEffect*>(m_kEffects))
        listener->OnEffectAttached(effect, this);
}

bool ZrSceneObject::UnregisterEffectAttachmentListener(EffectAttachmentListener* listener)
{
    auto found = std::find(m_kListeners.begin(), m_kListeners.end(), listener);
    if (found == m_kListeners.end()) {
        ZR_LOG_ERROR("ZrSceneObject::RegisterEffectAttachmentListener error: the given listener was not previously "
                     "registered on object \"%s\"\n",
                     GetDebugName().CStr());
        return false;
    }
    for (ZrEffect* effect : Vector<ZrEffect*>(m_kEffects))
        listener->OnEffectDetached(effect, this);
    m_kListeners.erase(std::find(m_kListeners.begin(), m_kListeners.end(), listener));
    return true;
}

bool ZrSceneObject::Pick(const ZrVec3& origin, const ZrVec3& direction, ZrPickResults& results)
{
    return !m_kSceneGraph || m_kSceneGraph->Pick(origin, direction, results, this);
}

ZrSceneGraphNode* ZrSceneObject::GetSceneGraphNode(const ZrString8& name) const
{
    return m_kSceneGraph ? m_kSceneGraph->GetNode(name) : nullptr;
}

ZrTransform ZrSceneObject::Prop_GetTransform() const
{
    return m_kSceneGraph ? m_kSceneGraph->GetRootNode()->GetLocalTransform() : ZrTransform();
}

ZrVec3 ZrSceneObject::Prop_GetTranslation() const
{
    return Prop_GetTransform().m_vTranslation;
}

ZrMat3 ZrSceneObject::Prop_GetRotation() const
{
    return Prop_GetTransform().m_mRotation;
}

f32 ZrSceneObject::Prop_GetScale() const
{
    return Prop_GetTransform().m_fScale;
}

bool ZrSceneObject::Prop_GetVisible() const
{
    return m_kSceneGraph && (m_kSceneGraph->GetVisibilityFlags() & 0x80) != 0;
}

void ZrSceneObject::Prop_SetTransform(const ZrTransform& transform)
{
    if (m_kSceneGraph)
        m_kSceneGraph->GetRootNode()->SetLocalTransform(transform);
}

void ZrSceneObject::Prop_SetTranslation(const ZrVec3& translation)
{
    if (m_kSceneGraph)
        m_kSceneGraph->GetRootNode()->SetLocalTranslation(translation);
}

void ZrSceneObject::Prop_SetRotation(const ZrMat3& rotation)
{
    if (m_kSceneGraph)
        m_kSceneGraph->GetRootNode()->SetLocalRotation(rotation);
}

void ZrSceneObject::Prop_SetScale(f32 scale)
{
    if (m_kSceneGraph)
        m_kSceneGraph->GetRootNode()->SetLocalScale(scale);
}

//-----------------------------------------------------------------------------
// ZrEntityAttachment
//-----------------------------------------------------------------------------

ZrEntityAttachment::ZrEntityAttachment(ZrEntity* parent, ZrSceneGraphNode* parentNode, ZrEntity* child,
                                       ZrSceneGraphNode* childNode)
    : m_pParent(parent), m_kChild(child), m_pParentNode(parentNode), m_pChildNode(childNode)
{
    // World transforms of this moment, without touching controllers.
    EnPointer<EnUpdateProcess> process(new EnMeshUpdateProcess);
    process->SetUpdateControllers(false);
    parentNode->GetEngineObject()->UpdateWithProcess(*process);
    childNode->GetEngineObject()->UpdateWithProcess(*process);
    m_kOffset = parentNode->GetWorldTransform().Inverse() * childNode->GetWorldTransform();
    ZrActivity* activity = parent ? parent->GetActivity() : nullptr;
    u32 parentPriority = 0;
    u32 childPriority = 0;
    if (activity && activity->GetEntityPriority(parent, &parentPriority) &&
        activity->GetEntityPriority(child, &childPriority) && parentPriority >= childPriority)
        activity->SetEntityPriority(child, parentPriority + 1);
}

ZrEntityAttachment::~ZrEntityAttachment() = default;

void ZrEntityAttachment::Update()
{
    if (!m_bEnabled)
        return;
    const ZrTransform world = m_pParentNode->GetWorldTransform() * m_kOffset;
    EnNode* parent = m_pChildNode->GetEngineObject()->GetParent();
    m_pChildNode->SetLocalTransform(parent ? ZrTransform::FromEngine(parent->GetWorldTransform()).Inverse() * world
                                           : world);
}
