// ZrPhysicsUtils: the static script functions that attach every physics object found under an object to a physics
// scene, or detach them: an entity's held objects, every object of a scene instance and every member of an object
// group, walked in their order, or a single physics object.
#pragma once

#include "rtti/ZrRttiObject.h"

class ZrObject;
class ZrPhysicsScene;

class ZrPhysicsUtils : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // False without a root or a scene, or when some object fails; the others are still attached (detached). An object
    // that holds none (an entity without physics objects) succeeds.
    static bool AttachPhysicsObjects(ZrObject* root, ZrPhysicsScene* scene);
    static bool DetachPhysicsObjects(ZrObject* root, ZrPhysicsScene* scene);
};
