// ZrReplayTimeLineComponent: the component that makes its entity replayable: started, it gives the entity a replay
// interface of its time-line type and registers that time line with its activity's replay manager component. Least
// form: it keeps the type and the optimizer's thresholds an entity sets in code (the match officials' two, say);
// starting and recording come with the replay time lines and their interfaces.
#pragma once

#include "scene/ZrComponent.h"

class ZrReplayTimeLineComponent : public ZrEntityComponent
{
public:
    // Bits of the thresholds given.
    enum : u32
    {
        THRESHOLD_DIRECTION = 1,
        THRESHOLD_ORIENTATION = 2,
        THRESHOLD_DISTANCE = 4,
    };
    // 0 animation, 1 transform; any other type makes no interface.
    enum : i32
    {
        TIME_LINE_ANIMATION = 0,
        TIME_LINE_TRANSFORM = 1,
        TIME_LINE_NONE = 3,
    };

    ZrReplayTimeLineComponent() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void SetTimeLineType(i32 type) { m_iTimeLineType = type; }
    i32 GetTimeLineType() const { return m_iTimeLineType; }
    // Direction in radians, orientation in degrees, distance compared squared; only the flagged ones count.
    void SetOptimizerSettings(u32 flags, f32 direction, f32 orientation, f32 distance);
    u32 GetOptimizerFlags() const { return m_uFlags; }
    f32 GetDirectionThreshold() const { return m_fDirection; }
    f32 GetOrientationThreshold() const { return m_fOrientation; }
    f32 GetDistanceThreshold() const { return m_fDistance; }

private:
    i32 m_iTimeLineType = TIME_LINE_NONE;
    u32 m_uFlags = 0;
    f32 m_fDirection = 0.0f;
    f32 m_fOrientation = 0.0f;
    f32 m_fDistance = 0.0f;
};
