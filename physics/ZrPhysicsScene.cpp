// ZrPhysicsScene: the scene's reflection.
#include "physics/ZrPhysicsScene.h"

#include "physics/ZrPhysicsModule.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsScene, "ZrPhysicsScene", ZrObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsScene, 6, nullptr)
