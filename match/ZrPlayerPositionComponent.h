// ZrPlayerPositionComponent: where a footballer plays in his team (his line, role and side) and the positions his
// decisions read. Least form: made, reset and attached with the player, and whether he plays in goal; the match
// player decisions grow it.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrPlayerPositionComponent : public ZrEntityComponent
{
public:
    ZrPlayerPositionComponent();
    ~ZrPlayerPositionComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerPositionComponent* FindIn(const ZrComponentsTarget* entity);

    // The goalkeeper's line; false until the team places the player.
    bool PlaysInGoal() const { return m_bPlaysInGoal; }
    void SetPlaysInGoal(bool inGoal) { m_bPlaysInGoal = inGoal; }
    // Back to the state a new component has.
    virtual void Reset();
    u32 GetResetCount() const { return m_uResets; }

private:
    bool m_bPlaysInGoal = false;
    u32 m_uResets = 0;
};
