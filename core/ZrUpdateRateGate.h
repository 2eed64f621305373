// ZrUpdateRateGate: lets work run at most a fixed number of times a second of update time, whatever the frame rate:
// each tick adds the update's delta and fires once when a whole period has gathered. It reads only the deltas it is
// given, so what it lets through is the same on every machine.
#pragma once

#include "platform/ZrTypes.h"

class ZrUpdateRateGate
{
public:
    // A rate of 0 or less logs "fUpdatesPerSeconds must be higher than zero" and keeps the period (1 s before any).
    explicit ZrUpdateRateGate(f32 updatesPerSecond);
    void SetRate(f32 updatesPerSecond);

    // Adds the delta; true (one period taken off) when a whole period has gathered. At most one true a tick.
    bool Tick(f32 deltaTime);
    void Reset() { m_fAccumulated = 0.0f; }

    f32 GetPeriod() const { return m_fPeriod; }
    f32 GetAccumulated() const { return m_fAccumulated; }

private:
    f32 m_fPeriod = 1.0f;
    f32 m_fAccumulated = 0.0f;
};
