// ZrPhysicsScene: one scene of the physics simulation that actors are attached to (the match's, the ball
// trajectory's). Least form until the physics layer lands: a named object that players link to; attaching actors
// and stepping come with it.
#pragma once

#include "app/ZrObject.h"
#include "platform/ZrTypes.h"

class ZrPhysicsScene : public ZrObject
{
public:
    ZrPhysicsScene() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
