// ZrPerfTimer: elapsed time on the high-resolution counter; ZrIntervalTimer adds deadlines and fade progress.
#pragma once

#include "platform/ZrTypes.h"

// Milliseconds of wall time since the process started; the locks measure their time-outs with it.
u64 ZrGetMilliseconds();
// Sleeps the given milliseconds; 0 sleeps 1 ms so that a yield always gives up the time slice.
void ZrSleep(u32 milliseconds);

class ZrPerfTimer
{
public:
    // Reads the counter frequency once at start-up; later readers call it themselves if nobody did.
    static void InitFrequency();
    // The current counter; 0 when the counter cannot be read.
    static u64 GetCounter();
    static u64 GetFrequency();
    static f32 GetFrequencyFloat();
    static f32 GetCountsPerMillisecond();
    static f32 GetCountsPerMicrosecond();

    void Start()
    {
        m_uStart = GetCounter();
        m_bRunning = true;
    }
    // Keeps what was measured so far; a later Start goes on adding to it.
    void Stop();
    void Clear();
    bool IsRunning() const { return m_bRunning; }

    u64 GetElapsedCounts() const;
    u64 GetElapsedMilliseconds() const;
    f32 GetElapsedSeconds() const;

    u64 m_uStart = 0;
    u64 m_uAccumulated = 0;
    bool m_bRunning = false;
};

class ZrIntervalTimer : public ZrPerfTimer
{
public:
    void Reset();
    void Start(bool repeat, u64 lengthMs);
    void Stop();
    // A one-shot interval stays elapsed until restarted; a repeating one restarts and reports true once.
    bool HasElapsed();
    u64 GetElapsed() const;
    // 0 at the start, exactly 1 once a one-shot interval has elapsed; never outside [0, 1].
    f32 GetProgress();
    // Ease-out from 0 to 1 and ease-in from 1 to 0 over the interval.
    f32 GetProgressSin();
    f32 GetProgressCos();

    u64 m_uStartMs = 0;
    u64 m_uLength = 0;
    u64 m_uDeadline = 0;
    bool m_bRepeat = false;
};
