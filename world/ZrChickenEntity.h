// ZrChickenEntity: a chicken of the club grounds, an animal agent on the person machinery with its own skeleton.
// Least form: named "Chicken" in the group "Animal"; its AI, with the controller a punishment or a dance attaches,
// comes with the chickens' AI component.
#pragma once

#include "world/ZrPersonEntity.h"

class ZrChickenEntity : public ZrPersonEntity
{
public:
    ZrChickenEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static ZrChickenEntity* DynamicCast(ZrObject* object);
};
