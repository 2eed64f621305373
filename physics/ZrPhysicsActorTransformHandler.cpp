// ZrPhysicsActorTransformHandler: the node's setters followed by a push into the actor, and the pull back.
#include "physics/ZrPhysicsActorTransformHandler.h"

#include "core/ZrLogger.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnNode.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsModule.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTransform.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsActorTransformHandler, "ZrPhysicsActorTransformHandler",
                             ZrDefaultTransformHandler, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsActorTransformHandler,
                             ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR |
                                 ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             nullptr)

void ZrPhysicsActorTransformHandler::UpdateSceneGraph()
{
    ZrSceneGraphNode* node = GetNode();
    ZrSceneGraph* graph = node ? node->GetSceneGraph() : nullptr;
    ZrSceneGraphNode* root = graph ? graph->GetRootNode() : nullptr;
    if (root && root->GetEngineObject())
        root->GetEngineObject()->Update(0.0f, false);
}

void ZrPhysicsActorTransformHandler::SetLocalTransform(const ZrTransform& transform)
{
    ZrDefaultTransformHandler::SetLocalTransform(transform);
    UpdateSceneGraph();
    PushToActor();
}

void ZrPhysicsActorTransformHandler::SetLocalTranslation(const ZrVec3& translation)
{
    ZrDefaultTransformHandler::SetLocalTranslation(translation);
    UpdateSceneGraph();
    PushToActor();
}

void ZrPhysicsActorTransformHandler::SetLocalRotation(const ZrMat3& rotation)
{
    ZrDefaultTransformHandler::SetLocalRotation(rotation);
    UpdateSceneGraph();
    PushToActor();
}

void ZrPhysicsActorTransformHandler::SetLocalScale(f32 scale)
{
    if (scale == 1.0f)
        return;
    ZR_LOG_WARNING("Cannot scale physical actors: %s\n", m_pActor ? m_pActor->GetDebugName().CStr() : "");
}

void ZrPhysicsActorTransformHandler::PushToActor()
{
    ZrSceneGraphNode* node = GetNode();
    if (!node || !m_pActor || !node->GetEngineObject())
        return;
    m_pActor->SetTransform(ZrTransform::FromEngine(node->GetEngineObject()->GetWorldTransform()));
}

void ZrPhysicsActorTransformHandler::PullFromActor()
{
    ZrSceneGraphNode* node = GetNode();
    if (!node || !m_pActor || !node->GetEngineObject())
        return;
    ZrTransform pose;
    m_pActor->GetTransform(pose);
    // Through the base setter: this handler's own would push the pose straight back.
    EnNode* parent = node->GetEngineObject()->GetParent();
    ZrDefaultTransformHandler::SetLocalTransform(
        parent ? ZrTransform::FromEngine(parent->GetWorldTransform()).Inverse() * pose : pose);
    UpdateSceneGraph();
}
