// ZrPhysicsObject: the physics objects' reflection.
#include "physics/ZrPhysicsObject.h"

#include "physics/ZrPhysicsModule.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsObject, "ZrPhysicsObject", ZrObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsObject,
                             ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR |
                                 ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             nullptr)
