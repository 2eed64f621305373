// ZrPhysicsUtils: the static script functions that attach every physics object found under an object to a physics
// scene, or detach them. Its least form reaches a single physics object or an entity's physics objects component;
// scene instances and object groups are walked once levels carry physics.
#pragma once

#include "rtti/ZrRttiObject.h"

class ZrObject;
class ZrPhysicsScene;

class ZrPhysicsUtils : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // False without a scene or when some object fails; the others are still attached (detached).
    static bool AttachPhysicsObjects(ZrObject* root, ZrPhysicsScene* scene);
    static bool DetachPhysicsObjects(ZrObject* root, ZrPhysicsScene* scene);
};
