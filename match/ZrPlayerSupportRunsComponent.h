// ZrPlayerSupportRunsComponent: the runs a footballer makes to support the ball carrier. Least form: made, reset
// and attached with the player; the support runs grow it.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrPlayerSupportRunsComponent : public ZrEntityComponent
{
public:
    ZrPlayerSupportRunsComponent();
    ~ZrPlayerSupportRunsComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerSupportRunsComponent* FindIn(const ZrComponentsTarget* entity);

    // Back to the state a new component has.
    virtual void Reset();
    u32 GetResetCount() const { return m_uResets; }

private:
    u32 m_uResets = 0;
};
