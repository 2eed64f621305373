// ZrExerciseRootTransformHandler: the transform handler of an exercise's root entity. Whatever moves the root (its
// placement on a sector above all) moves the entities attached to it with it, each at its attached offset, at once
// rather than at their next update.
#pragma once

#include "scene/ZrTransformHandler.h"

class ZrEntity;

class ZrExerciseRootTransformHandler : public ZrDefaultTransformHandler
{
public:
    // Not counted: the root's scene node holds the handler.
    explicit ZrExerciseRootTransformHandler(ZrEntity* root = nullptr) : m_pRoot(root) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void SetLocalTransform(const ZrTransform& transform) override;
    void SetLocalTranslation(const ZrVec3& translation) override;
    void SetLocalRotation(const ZrMat3& rotation) override;
    void SetLocalScale(f32 scale) override;

private:
    void MoveChildren();

    ZrEntity* m_pRoot;
};
