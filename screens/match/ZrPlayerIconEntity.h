// ZrPlayerIconEntity: the small 3D icon that floats above a person (a name label, an issue or a mood icon) and stands
// for him when the cursor passes over it. Least form so far: the person it follows; the following, sizing, fading
// and screen projection come with the player-icons interface.
#pragma once

#include "scene/ZrBaseInterfaceEntity.h"

class ZrPlayerIconEntity : public ZrBaseInterfaceEntity
{
public:
    ZrPlayerIconEntity() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The object when its class is ZrPlayerIconEntity or derived from it, else null.
    static ZrPlayerIconEntity* DynamicCast(ZrObject* object);

    // Not owned: the player-icons interface removes the icon before its person goes.
    void SetTarget(ZrEntity* target) { m_pTarget = target; }
    ZrEntity* GetTarget() const { return m_pTarget; }

private:
    ZrEntity* m_pTarget = nullptr;
};
