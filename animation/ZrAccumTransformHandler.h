// ZrAccumTransformHandler: the transform handler that redirects a node's local transform into the accumulated
// transform of a cumulative controller manager, so that moving the entity moves its root motion. It does not chain.
#pragma once

#include "scene/ZrTransformHandler.h"

class ZrEngineControllerManager;

class ZrAccumTransformHandler : public ZrTransformHandler
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The manager is not counted: its entity takes the handler off the node before it lets the manager go.
    explicit ZrAccumTransformHandler(ZrEngineControllerManager* manager) : m_pManager(manager) {}

    void GetLocalTransform(ZrTransform& out) override;
    void GetLocalTranslation(ZrVec3& out) override;
    void GetLocalRotation(ZrMat3& out) override;
    f32 GetLocalScale() override;
    void SetLocalTransform(const ZrTransform& transform) override;
    void SetLocalTranslation(const ZrVec3& translation) override;
    void SetLocalRotation(const ZrMat3& rotation) override;
    void SetLocalScale(f32 scale) override;

    ZrEngineControllerManager* GetManager() const { return m_pManager; }
    // The handler when it is an accumulating one, else null.
    static ZrAccumTransformHandler* Cast(ZrTransformHandler* handler);

private:
    ZrEngineControllerManager* m_pManager;
};
