// ZrPhysicsLevelAttachHelper: a level attach helper the physics module only registers; it has no operation of its
// own and its class record makes no instances.
#pragma once

#include "app/ZrLevel.h"
#include "rtti/ZrRttiGenericType.h"

class ZrPhysicsLevelAttachHelper : public ZrLevel::AttachHelper
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

private:
    ZrPhysicsLevelAttachHelper() = default;
};
