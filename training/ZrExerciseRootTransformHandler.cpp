// ZrExerciseRootTransformHandler: the root moves its attached entities.
#include "training/ZrExerciseRootTransformHandler.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "engine/main/EnAVObject.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrExerciseRootTransformHandler, "ZrExerciseRootTransformHandler",
                             ZrDefaultTransformHandler, RTTI_MODULE_GAME, CLASS_INDEX_ZrExerciseRootTransformHandler, 6,
                             nullptr)

void ZrExerciseRootTransformHandler::SetLocalTransform(const ZrTransform& transform)
{
    ZrDefaultTransformHandler::SetLocalTransform(transform);
    MoveChildren();
}

void ZrExerciseRootTransformHandler::SetLocalTranslation(const ZrVec3& translation)
{
    ZrDefaultTransformHandler::SetLocalTranslation(translation);
    MoveChildren();
}

void ZrExerciseRootTransformHandler::SetLocalRotation(const ZrMat3& rotation)
{
    ZrDefaultTransformHandler::SetLocalRotation(rotation);
    MoveChildren();
}

void ZrExerciseRootTransformHandler::SetLocalScale(f32 scale)
{
    ZrDefaultTransformHandler::SetLocalScale(scale);
    MoveChildren();
}

void ZrExerciseRootTransformHandler::MoveChildren()
{
    ZrSceneGraphNode* rootNode = m_pRoot ? m_pRoot->GetSceneGraphRoot() : nullptr;
    if (!rootNode)
        return;
    const ZrTransform local = rootNode->GetLocalTransform();
    // Time 0, no controllers: only the transforms are brought up to date.
    rootNode->GetEngineObject()->Update(0.0f, false);
    for (u32 i = 0; i < m_pRoot->GetAttachmentCount(); ++i) {
        ZrEntityAttachment* attachment = m_pRoot->GetAttachment(i);
        if (!attachment || attachment->GetParent() != m_pRoot || !attachment->GetChildNode())
            continue;
        attachment->GetChildNode()->SetLocalTransform(local * attachment->GetOffset());
        attachment->GetChildNode()->GetEngineObject()->Update(0.0f, false);
    }
}
