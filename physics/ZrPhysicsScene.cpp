// ZrPhysicsScene: the scene's reflection.
#include "physics/ZrPhysicsScene.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsScene, "ZrPhysicsScene", ZrObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrPhysicsScene, 6,
                             nullptr)
