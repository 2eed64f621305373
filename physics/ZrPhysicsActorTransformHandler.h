// ZrPhysicsActorTransformHandler: ties a physics actor to a scene-graph node. The node's transform setters move the
// actor at once; the scene pushes the node into source actors before each step and pulls destination actors into
// their nodes after each fetch. Physical actors have no scale: scaling the node is refused.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrTransformHandler.h"

class ZrPhysicsActor;

class ZrPhysicsActorTransformHandler : public ZrDefaultTransformHandler
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Not counted: the actor holds the handler, and clears this pointer when it goes.
    explicit ZrPhysicsActorTransformHandler(ZrPhysicsActor* actor) : m_pActor(actor) {}
    ZrPhysicsActor* GetActor() const { return m_pActor; }
    void ClearActor() { m_pActor = nullptr; }

    void SetLocalTransform(const ZrTransform& transform) override;
    void SetLocalTranslation(const ZrVec3& translation) override;
    void SetLocalRotation(const ZrMat3& rotation) override;
    // Any scale but exactly 1 logs once and changes nothing.
    void SetLocalScale(f32 scale) override;

    // The node's world pose into the actor; nothing without a node or an actor.
    void PushToActor();
    // The actor's pose into the node's world pose; nothing without a node or an actor.
    void PullFromActor();
    // Brings the world transforms of the node's whole graph up to date.
    void UpdateSceneGraph();

private:

    ZrPhysicsActor* m_pActor;
};
