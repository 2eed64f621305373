// ZrBaseInterfaceEntity: the common base of the icon entities shown in the club grounds (player and building icons);
// it adds nothing to the entity but its class.
#pragma once

#include "app/ZrEntity.h"

class ZrBaseInterfaceEntity : public ZrEntity
{
public:
    ZrBaseInterfaceEntity();
    ~ZrBaseInterfaceEntity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
