// ZrPersonAnimationComponent: the component that plays a person's animations and reports its pose. Its least form,
// until the animation sequences land: it plays nothing and reports no pose of its own; the pose it is told (by the
// sequences once they land, by tests now) is what it reports.
#pragma once

#include "scene/ZrComponent.h"

class ZrPersonAnimationComponent : public ZrEntityComponent
{
public:
    // The game module's fixed class index (a lower folder keeps its own copy of it).
    static constexpr u32 CLASS_INDEX = 0x0270;

    ZrPersonAnimationComponent() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPersonAnimationComponent* FindIn(const ZrComponentsTarget* entity);

    // Whether the person rests in a standing pose: false while nothing plays.
    bool IsStanding() const { return m_bStanding; }
    void SetStanding(bool standing) { m_bStanding = standing; }

private:
    bool m_bStanding = false;
};
