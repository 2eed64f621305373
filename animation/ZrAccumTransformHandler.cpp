// ZrAccumTransformHandler: a node's local transform read from and written to the accumulated transform.
#include "animation/ZrAccumTransformHandler.h"

#include "animation/ZrEngineControllerManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAccumTransformHandler, "ZrAccumTransformHandler", ZrTransformHandler,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrAccumTransformHandler, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

ZrAccumTransformHandler* ZrAccumTransformHandler::Cast(ZrTransformHandler* handler)
{
    if (!handler || !ZrRttiClass::IsKindOf(handler->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrAccumTransformHandler*>(handler);
}

void ZrAccumTransformHandler::GetLocalTransform(ZrTransform& out)
{
    out = m_pManager ? m_pManager->GetAccumTransform() : ZrTransform();
}

void ZrAccumTransformHandler::GetLocalTranslation(ZrVec3& out)
{
    ZrTransform transform;
    GetLocalTransform(transform);
    out = transform.m_vTranslation;
}

void ZrAccumTransformHandler::GetLocalRotation(ZrMat3& out)
{
    ZrTransform transform;
    GetLocalTransform(transform);
    out = transform.m_mRotation;
}

f32 ZrAccumTransformHandler::GetLocalScale()
{
    ZrTransform transform;
    GetLocalTransform(transform);
    return transform.m_fScale;
}

void ZrAccumTransformHandler::SetLocalTransform(const ZrTransform& transform)
{
    if (m_pManager)
        m_pManager->SetAccumTransform(transform);
}

void ZrAccumTransformHandler::SetLocalTranslation(const ZrVec3& translation)
{
    ZrTransform transform;
    GetLocalTransform(transform);
    transform.m_vTranslation = translation;
    SetLocalTransform(transform);
}

void ZrAccumTransformHandler::SetLocalRotation(const ZrMat3& rotation)
{
    ZrTransform transform;
    GetLocalTransform(transform);
    transform.m_mRotation = rotation;
    SetLocalTransform(transform);
}

void ZrAccumTransformHandler::SetLocalScale(f32 scale)
{
    ZrTransform transform;
    GetLocalTransform(transform);
    transform.m_fScale = scale;
    SetLocalTransform(transform);
}
