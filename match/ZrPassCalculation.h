// ZrPassCalculation: a footballer's evaluation of his passes. Least form: made, reset and attached with the player;
// the pass calculation grows it.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrPassCalculation : public ZrEntityComponent
{
public:
    ZrPassCalculation();
    ~ZrPassCalculation() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPassCalculation* FindIn(const ZrComponentsTarget* entity);

    // Back to the state a new component has.
    virtual void Reset();
    u32 GetResetCount() const { return m_uResets; }

private:
    u32 m_uResets = 0;
};
