// ZrTransformHandler: forwarding along the chain, the chain's end on the engine object, and the virtual-node offset.
#include "scene/ZrTransformHandler.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraphNode.h"

#include <cmath>

// Abstract: never created through its descriptor.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTransformHandler, "ZrTransformHandler", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrTransformHandler, 7, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDefaultTransformHandler, "ZrDefaultTransformHandler", ZrTransformHandler,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrDefaultTransformHandler, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrVirtualNodeTransformHandler, "ZrVirtualNodeTransformHandler",
                             ZrDefaultTransformHandler, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrVirtualNodeTransformHandler, 6,
                             nullptr)

void ZrTransformHandler::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    // Whether a node's local transform is the chain's may change with it.
    ZrSceneGraphNode::ChangeLayoutStamp();
}

//-----------------------------------------------------------------------------
// ZrDefaultTransformHandler
//-----------------------------------------------------------------------------

ZrDefaultTransformHandler* ZrDefaultTransformHandler::Cast(ZrTransformHandler* handler)
{
    if (!handler || !ZrRttiClass::IsKindOf(handler->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrDefaultTransformHandler*>(handler);
}

void ZrDefaultTransformHandler::GetLocalTransform(ZrTransform& out)
{
    if (m_kNext)
        m_kNext->GetLocalTransform(out);
    else if (m_pNode)
        out = ZrTransform::FromEngine(m_pNode->GetEngineObject()->GetLocalTransform());
}

void ZrDefaultTransformHandler::GetLocalTranslation(ZrVec3& out)
{
    ZrTransform transform;
    GetLocalTransform(transform);
    out = transform.m_vTranslation;
}

void ZrDefaultTransformHandler::GetLocalRotation(ZrMat3& out)
{
    ZrTransform transform;
    GetLocalTransform(transform);
    out = transform.m_mRotation;
}

f32 ZrDefaultTransformHandler::GetLocalScale()
{
    ZrTransform transform;
    GetLocalTransform(transform);
    return transform.m_fScale;
}

void ZrDefaultTransformHandler::SetLocalTransform(const ZrTransform& transform)
{
    if (m_kNext)
        m_kNext->SetLocalTransform(transform);
    else if (m_pNode)
        m_pNode->WriteEngineTransform(transform);
}

void ZrDefaultTransformHandler::SetLocalTranslation(const ZrVec3& translation)
{
    if (m_kNext) {
        m_kNext->SetLocalTranslation(translation);
    } else if (m_pNode) {
        ZrTransform transform = ZrTransform::FromEngine(m_pNode->GetEngineObject()->GetLocalTransform());
        transform.m_vTranslation = translation;
        m_pNode->WriteEngineTransform(transform);
    }
}

void ZrDefaultTransformHandler::SetLocalRotation(const ZrMat3& rotation)
{
    if (m_kNext) {
        m_kNext->SetLocalRotation(rotation);
    } else if (m_pNode) {
        ZrTransform transform = ZrTransform::FromEngine(m_pNode->GetEngineObject()->GetLocalTransform());
        transform.m_mRotation = rotation;
        m_pNode->WriteEngineTransform(transform);
    }
}

void ZrDefaultTransformHandler::SetLocalScale(f32 scale)
{
    if (m_kNext) {
        m_kNext->SetLocalScale(scale);
    } else if (m_pNode) {
        ZrTransform transform = ZrTransform::FromEngine(m_pNode->GetEngineObject()->GetLocalTransform());
        transform.m_fScale = scale;
        m_pNode->WriteEngineTransform(transform);
    }
}

bool ZrDefaultTransformHandler::AttachNode(ZrSceneGraphNode* node)
{
    m_pNode = node;
    return true;
}

bool ZrDefaultTransformHandler::DetachNode(ZrSceneGraphNode*)
{
    m_pNode = nullptr;
    return true;
}

bool ZrDefaultTransformHandler::AppendHandler(ZrTransformHandler* handler)
{
    if (m_kNext) {
        ZrDefaultTransformHandler* next = Cast(m_kNext.Get());
        return next ? next->AppendHandler(handler) : false;
    }
    m_kNext = handler;
    return true;
}

bool ZrDefaultTransformHandler::RemoveHandler(ZrTransformHandler* handler)
{
    if (!m_kNext)
        return false;
    if (m_kNext.Get() == handler) {
        m_kNext = nullptr;
        return true;
    }
    ZrDefaultTransformHandler* next = Cast(m_kNext.Get());
    return next ? next->RemoveHandler(handler) : false;
}

//-----------------------------------------------------------------------------
// ZrVirtualNodeTransformHandler
//-----------------------------------------------------------------------------

ZrVirtualNodeTransformHandler* ZrVirtualNodeTransformHandler::Cast(ZrTransformHandler* handler)
{
    if (!handler || !ZrRttiClass::IsKindOf(handler->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrVirtualNodeTransformHandler*>(handler);
}

ZrVirtualNodeTransformHandler::ZrVirtualNodeTransformHandler()
{
    m_kMultiplier.SetTarget(this);
    m_kMultiplier.SetMultiplier(ZrTransform::Identity());
}

void ZrVirtualNodeTransformHandler::TakeBaseAndApply()
{
    ZrTransform own;
    GetLocalTransform(own);
    m_kMultiplier.SetBase(own);
    m_kMultiplier.Apply();
}

void ZrVirtualNodeTransformHandler::SetLocalTransform(const ZrTransform& transform)
{
    ZrDefaultTransformHandler::SetLocalTransform(transform);
    RecomputeVirtualLocal();
}

void ZrVirtualNodeTransformHandler::SetLocalTranslation(const ZrVec3& translation)
{
    ZrDefaultTransformHandler::SetLocalTranslation(translation);
    RecomputeVirtualLocal();
}

void ZrVirtualNodeTransformHandler::SetLocalRotation(const ZrMat3& rotation)
{
    ZrDefaultTransformHandler::SetLocalRotation(rotation);
    RecomputeVirtualLocal();
}

void ZrVirtualNodeTransformHandler::SetLocalScale(f32 scale)
{
    ZrDefaultTransformHandler::SetLocalScale(scale);
    RecomputeVirtualLocal();
}

bool ZrVirtualNodeTransformHandler::AttachNode(ZrSceneGraphNode* node)
{
    if (!ZrDefaultTransformHandler::AttachNode(node))
        return false;
    TakeBaseAndApply();
    return true;
}

bool ZrVirtualNodeTransformHandler::DetachNode(ZrSceneGraphNode* node)
{
    SetLocalTransform(ZrTransform(GetVirtualLocal()));
    return ZrDefaultTransformHandler::DetachNode(node);
}

void ZrVirtualNodeTransformHandler::Refresh()
{
    if (IsEnabled())
        TakeBaseAndApply();
    else
        SetLocalTransform(ZrTransform(GetVirtualLocal()));
}

bool ZrVirtualNodeTransformHandler::AppendHandler(ZrTransformHandler* handler)
{
    if (!ZrDefaultTransformHandler::AppendHandler(handler))
        return false;
    TakeBaseAndApply();
    return true;
}

bool ZrVirtualNodeTransformHandler::RemoveHandler(ZrTransformHandler* handler)
{
    SetLocalTransform(ZrTransform(GetVirtualLocal()));
    return ZrDefaultTransformHandler::RemoveHandler(handler);
}
