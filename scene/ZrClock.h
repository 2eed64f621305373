// ZrClock: time counted in whole cycles of 1/3,000,000 s, with a scale factor and a pause switch; the application's
// game and real clocks and the timers of game objects.
#pragma once

#include "rtti/ZrRttiObject.h"

class ZrClock : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    static constexpr double CYCLES_PER_SECOND = 3000000.0;

    // Seconds as whole cycles, rounded; 0 for a negative time or NaN, the largest count past 2^64 cycles.
    static u64 CyclesOf(float seconds);

    // Adds scale × dt, truncated to whole cycles; the delta is the time actually added. Paused: delta 0 only.
    void Advance(float dt);
    // Total and delta to 0; scale and pause stay.
    void Reset();
    // The total as seconds.
    float GetSeconds() const { return static_cast<float>(static_cast<double>(m_uTotalCycles) / CYCLES_PER_SECOND); }

    u64 GetCycles() const { return m_uTotalCycles; }
    float GetDeltaSec() const { return m_fDeltaSec; }
    float GetScaleFactor() const { return m_fScaleFactor; }
    void SetScaleFactor(float scale) { m_fScaleFactor = scale; }
    bool IsPaused() const { return m_bPaused; }
    void SetPaused(bool paused) { m_bPaused = paused; }

    u64 m_uTotalCycles = 0;
    float m_fDeltaSec = 0.0f;
    float m_fScaleFactor = 1.0f;
    bool m_bPaused = false;
};
