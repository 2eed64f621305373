// ZrSceneGraphNode: transforms through the handler chain or the engine object, visibility in the engine flags, the
// adding and removing of transform handlers; ZrNodeVisibility's masks and contexts.
#include "scene/ZrSceneGraphNode.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraph.h"

#include <cmath>

namespace
{
constexpr u8 CAMERA_MASK_START = 0xC0;
constexpr u8 SHADOW_MASK_START = 0xA0;
constexpr u8 FIRST_CONTEXT_BIT = 0x10;

// Written only while module statics are created.
u8 s_uCameraMask = CAMERA_MASK_START;
u8 s_uShadowMask = SHADOW_MASK_START;
u8 s_uInterfaceMask = 0;
u8 s_uNextContextBit = FIRST_CONTEXT_BIT;

bool Covers(u8 visibility, u8 mask)
{
    return (visibility & mask) == mask;
}

void BuildSceneGraphNode(ZrRttiGenericClass* type)
{
    using N = ZrSceneGraphNode;
    ZrRttiRegisterMethod<N, &N::GetSceneGraph>(type, "GetSceneGraph");
    ZrRttiRegisterMethod<N, &N::GetName>(type, "GetName");
    ZrRttiRegisterMethod<N, &N::IsVisible>(type, "IsVisible");
    ZrRttiRegisterMethod<N, &N::SetVisible>(type, "SetVisible");
    ZrRttiRegisterMethod<N, &N::GetLocalTransform>(type, "GetLocalTransform");
    ZrRttiRegisterMethod<N, &N::GetLocalTranslation>(type, "GetLocalTranslation");
    ZrRttiRegisterMethod<N, &N::GetLocalRotation>(type, "GetLocalRotation");
    ZrRttiRegisterMethod<N, &N::GetLocalScale>(type, "GetLocalScale");
    ZrRttiRegisterMethod<N, &N::SetLocalTransform>(type, "SetLocalTransform");
    ZrRttiRegisterMethod<N, &N::SetLocalFromWorldTransform>(type, "SetLocalFromWorldTransform");
    ZrRttiRegisterMethod<N, &N::SetLocalTranslation>(type, "SetLocalTranslation");
    ZrRttiRegisterMethod<N, &N::SetLocalRotation>(type, "SetLocalRotation");
    ZrRttiRegisterMethod<N, &N::SetLocalScale>(type, "SetLocalScale");
    ZrRttiRegisterMethod<N, &N::GetWorldBoundingSphere>(type, "GetWorldBoundingSphere");
    ZrRttiRegisterMethod<N, &N::GetWorldTransform>(type, "GetWorldTransform");
    ZrRttiRegisterMethod<N, &N::FillWorldTransform>(type, "FillWorldTransform");
    ZrRttiRegisterMethod<N, &N::GetWorldTranslation>(type, "GetWorldTranslation");
    ZrRttiRegisterMethod<N, &N::GetWorldRotation>(type, "GetWorldRotation");
    ZrRttiRegisterMethod<N, &N::GetWorldScale>(type, "GetWorldScale");
}

void BuildNodeVisibility(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrNodeVisibility::IsVisibleToCamera>(type, "IsVisibleToCamera");
    ZrRttiRegisterStaticFunction<&ZrNodeVisibility::IsVisibleToShadows>(type, "IsVisibleToShadows");
}
} // namespace

// Not creatable by scripts: the scene graph makes its nodes.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSceneGraphNode, "ZrSceneGraphNode", ZrRttiVirtualObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrSceneGraphNode, 7, BuildSceneGraphNode)
ZR_RTTI_DEFINE_CLASS(ZrNodeVisibility, "ZrNodeVisibility", ZrRttiObject, RTTI_MODULE_ENGINE,
                     CLASS_INDEX_ZrNodeVisibility, 15, BuildNodeVisibility)

//-----------------------------------------------------------------------------
// ZrSceneGraphNode
//-----------------------------------------------------------------------------

// Starts above 0, the stamp of nothing cached.
std::atomic<u64> ZrSceneGraphNode::s_uLayoutStamp{1};

ZrSceneGraphNode::ZrSceneGraphNode(ZrSceneGraph* sceneGraph, EnAVObject* object)
    : m_pSceneGraph(sceneGraph), m_spObject(object)
{
    ChangeLayoutStamp();
}

ZrSceneGraphNode::~ZrSceneGraphNode()
{
    ChangeLayoutStamp();
    for (ZrDefaultTransformHandler* handler = ZrDefaultTransformHandler::Cast(m_kTransformHandler.Get()); handler;
         handler = ZrDefaultTransformHandler::Cast(handler->GetNextHandler()))
        handler->ForgetNode(this);
    m_kTransformHandler = nullptr;
    m_spObject = nullptr;
}

const char* ZrSceneGraphNode::GetName() const
{
    const char* name = m_spObject->GetName().GetString();
    return name ? name : "";
}

u8 ZrSceneGraphNode::VisibilityFromFlags(u16 flags)
{
    const u8 hidden = u8(((flags >> 9) & 0x7F) | ((flags & 0x1) << 7));
    return u8(~hidden);
}

u16 ZrSceneGraphNode::FlagsWithVisibility(u16 flags, u8 visibility)
{
    const u8 hidden = u8(~visibility);
    return u16((flags & 0x01FE) | ((hidden >> 7) & 0x1) | (u16(hidden & 0x7F) << 9));
}

u8 ZrSceneGraphNode::GetVisibility() const
{
    return VisibilityFromFlags(m_spObject->GetFlags());
}

void ZrSceneGraphNode::SetVisible(bool visible, u8 mask)
{
    const u8 before = GetVisibility();
    const bool wasVisible = Covers(before, s_uShadowMask) || Covers(before, s_uCameraMask);
    const u8 after = visible ? u8(before | mask) : u8(before & ~mask);
    m_spObject->SetFlags(FlagsWithVisibility(m_spObject->GetFlags(), after));
    const bool isVisible = Covers(after, s_uShadowMask) || Covers(after, s_uCameraMask);
    if (!wasVisible && isVisible)
        RequestTransformUpdate();
}

void ZrSceneGraphNode::RequestTransformUpdate()
{
    if (m_pSceneGraph)
        m_pSceneGraph->RequestUpdate(ZrSceneGraph::UPDATE_TRANSFORMS);
}

void ZrSceneGraphNode::WriteEngineTransform(const ZrTransform& transform)
{
    EnTransform engine = transform.ToEngine();
    engine.m_fScale = std::fabs(engine.m_fScale);
    m_spObject->SetLocalTransform(engine);
    RequestTransformUpdate();
}

ZrTransform ZrSceneGraphNode::GetLocalTransform() const
{
    if (IsChainActive()) {
        ZrTransform out;
        m_kTransformHandler->GetLocalTransform(out);
        return out;
    }
    return ZrTransform::FromEngine(m_spObject->GetLocalTransform());
}

ZrVec3 ZrSceneGraphNode::GetLocalTranslation() const
{
    if (IsChainActive())
        return GetLocalTransform().m_vTranslation;
    // Per-frame callers (the LOD choice of every model) read only the translation.
    const EnPoint3& translation = m_spObject->GetLocalTransform().m_kTranslate;
    return ZrVec3(translation.m_fX, translation.m_fY, translation.m_fZ);
}

ZrMat3 ZrSceneGraphNode::GetLocalRotation() const
{
    return GetLocalTransform().m_mRotation;
}

f32 ZrSceneGraphNode::GetLocalScale() const
{
    return GetLocalTransform().m_fScale;
}

void ZrSceneGraphNode::SetLocalTransform(const ZrTransform& transform)
{
    if (IsChainActive())
        m_kTransformHandler->SetLocalTransform(transform);
    else
        WriteEngineTransform(transform);
    RequestTransformUpdate();
}

void ZrSceneGraphNode::SetLocalFromWorldTransform(const ZrTransform& world)
{
    EnNode* parent = m_spObject->GetParent();
    if (parent)
        SetLocalTransform(ZrTransform::FromEngine(parent->GetWorldTransform()).Inverse() * world);
    else
        SetLocalTransform(world);
}

void ZrSceneGraphNode::SetLocalTranslation(const ZrVec3& translation)
{
    if (IsChainActive()) {
        m_kTransformHandler->SetLocalTranslation(translation);
        RequestTransformUpdate();
        return;
    }
    ZrTransform transform = ZrTransform::FromEngine(m_spObject->GetLocalTransform());
    transform.m_vTranslation = translation;
    WriteEngineTransform(transform);
}

void ZrSceneGraphNode::SetLocalRotation(const ZrMat3& rotation)
{
    if (IsChainActive()) {
        m_kTransformHandler->SetLocalRotation(rotation);
        RequestTransformUpdate();
        return;
    }
    ZrTransform transform = ZrTransform::FromEngine(m_spObject->GetLocalTransform());
    transform.m_mRotation = rotation;
    WriteEngineTransform(transform);
}

void ZrSceneGraphNode::SetLocalScale(f32 scale)
{
    if (IsChainActive()) {
        m_kTransformHandler->SetLocalScale(scale);
        RequestTransformUpdate();
        return;
    }
    ZrTransform transform = ZrTransform::FromEngine(m_spObject->GetLocalTransform());
    transform.m_fScale = scale;
    WriteEngineTransform(transform);
}

ZrBoundingSphere ZrSceneGraphNode::GetWorldBoundingSphere() const
{
    const EnBound& bound = m_spObject->GetWorldBound();
    const EnPoint3& center = bound.m_kCenter;
    return ZrBoundingSphere(ZrVec3(center.m_fX, center.m_fY, center.m_fZ), bound.m_fRadius);
}

ZrTransform ZrSceneGraphNode::GetWorldTransform() const
{
    return ZrTransform::FromEngine(m_spObject->GetWorldTransform());
}

ZrVec3 ZrSceneGraphNode::GetWorldTranslation() const
{
    return GetWorldTransform().m_vTranslation;
}

ZrMat3 ZrSceneGraphNode::GetWorldRotation() const
{
    return GetWorldTransform().m_mRotation;
}

f32 ZrSceneGraphNode::GetWorldScale() const
{
    return m_spObject->GetWorldScale();
}

bool ZrSceneGraphNode::AddTransformHandler(ZrTransformHandler* handler, bool atFront)
{
    const ZrTransform saved = GetLocalTransform();
    bool attached = false;
    if (!m_kTransformHandler) {
        attached = handler->AttachNode(this);
        if (attached)
            m_kTransformHandler = handler;
        else
            ZR_LOG_ERROR("ZrSceneGraphNode::AddTransformHandler error: attachment of the node to the new transform "
                         "handler failed\n");
    } else if (atFront) {
        ZrDefaultTransformHandler* front = ZrDefaultTransformHandler::Cast(handler);
        attached = front && front->AppendHandler(m_kTransformHandler.Get());
        if (attached)
            m_kTransformHandler = handler;
        else
            ZR_LOG_ERROR("ZrSceneGraphNode::AddTransformHandler error: attachment of the new transform handler to the "
                         "front of the linked list failed\n");
    } else {
        ZrDefaultTransformHandler* last = ZrDefaultTransformHandler::Cast(m_kTransformHandler.Get());
        while (last && last->GetNode() != this)
            last = ZrDefaultTransformHandler::Cast(last->GetNextHandler());
        attached = last && last->AppendHandler(handler) && handler->AttachNode(this) && last->DetachNode(this);
        if (!attached)
            ZR_LOG_ERROR("ZrSceneGraphNode::AddTransformHandler error: attachment of the new transform handler to the "
                         "back of the linked list failed\n");
    }
    SetLocalTransform(saved);
    ChangeLayoutStamp();
    return attached;
}

bool ZrSceneGraphNode::RemoveTransformHandler(ZrTransformHandler* handler)
{
    ZrDefaultTransformHandler* previous = nullptr;
    if (m_kTransformHandler.Get() != handler) {
        previous = ZrDefaultTransformHandler::Cast(m_kTransformHandler.Get());
        while (previous && previous->GetNextHandler() != handler)
            previous = ZrDefaultTransformHandler::Cast(previous->GetNextHandler());
        if (!previous || !handler) {
            ZR_LOG_ERROR("ZrSceneGraphNode::RemoveTransformHandler error: could not find the given handler in the "
                         "linked list of transform handlers\n");
            return false;
        }
    }
    // Held for the operation: the removal may drop the chain's last other reference.
    ZrRefPtr<ZrTransformHandler> keep(handler);
    ChangeLayoutStamp();
    ZrDefaultTransformHandler* own = ZrDefaultTransformHandler::Cast(handler);
    ZrRefPtr<ZrTransformHandler> next(own ? own->GetNextHandler() : nullptr);
    const ZrTransform saved = GetLocalTransform();
    if (next) {
        if (!own->RemoveHandler(next.Get())) {
            ZR_LOG_ERROR("ZrSceneGraphNode::RemoveTransformHandler error: detachmentof the next transform handler in "
                         "the linked list from the one given failed\n");
            return false;
        }
        if (!previous) {
            m_kTransformHandler = next;
        } else if (!previous->RemoveHandler(handler) || !previous->AppendHandler(next.Get())) {
            ZR_LOG_ERROR("ZrSceneGraphNode::RemoveTransformHandler error: attachmentof the next transform handler to "
                         "the previous in the linked list failed\n");
            return false;
        }
    } else {
        if (previous && !(previous->RemoveHandler(handler) && previous->AttachNode(this))) {
            ZR_LOG_ERROR("ZrSceneGraphNode::RemoveTransformHandler error: attachmentof the node to the previous in the "
                         "linked  list failed\n");
            return false;
        }
        if (!handler->DetachNode(this)) {
            ZR_LOG_ERROR("ZrSceneGraphNode::RemoveTransformHandler error: detachmentof the next node from the given "
                         "transform handler failed\n");
            return false;
        }
        if (!previous)
            m_kTransformHandler = nullptr;
    }
    SetLocalTransform(saved);
    return true;
}

//-----------------------------------------------------------------------------
// ZrNodeVisibility
//-----------------------------------------------------------------------------

bool ZrNodeVisibility::IsVisibleToCamera(ZrSceneGraphNode* node)
{
    return node && Covers(node->GetVisibility(), s_uCameraMask);
}

bool ZrNodeVisibility::IsVisibleToShadows(ZrSceneGraphNode* node)
{
    return node && Covers(node->GetVisibility(), s_uShadowMask);
}

u8 ZrNodeVisibility::AllocateVisibilityContext(bool forCamera, bool forShadows, bool forInterface)
{
    const u8 bit = s_uNextContextBit;
    if (bit == 0)
        return 0;
    s_uNextContextBit = u8(bit >> 1);
    if (forCamera)
        s_uCameraMask |= bit;
    if (forShadows)
        s_uShadowMask |= bit;
    if (forInterface)
        s_uInterfaceMask |= bit;
    return bit;
}

u8 ZrNodeVisibility::GetCameraMask()
{
    return s_uCameraMask;
}

u8 ZrNodeVisibility::GetShadowMask()
{
    return s_uShadowMask;
}

u8 ZrNodeVisibility::GetInterfaceMask()
{
    return s_uInterfaceMask;
}

void ZrNodeVisibility::ResetForTests()
{
    s_uCameraMask = CAMERA_MASK_START;
    s_uShadowMask = SHADOW_MASK_START;
    s_uInterfaceMask = 0;
    s_uNextContextBit = FIRST_CONTEXT_BIT;
}
