// ZrPlayerMarkingComponent: the opponent a footballer marks and the marking's state. Least form: made, reset and
// attached with the player; the team marking grows it.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrPlayerMarkingComponent : public ZrEntityComponent
{
public:
    ZrPlayerMarkingComponent();
    ~ZrPlayerMarkingComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerMarkingComponent* FindIn(const ZrComponentsTarget* entity);

    // Back to the state a new component has.
    virtual void Reset();
    u32 GetResetCount() const { return m_uResets; }

private:
    u32 m_uResets = 0;
};
