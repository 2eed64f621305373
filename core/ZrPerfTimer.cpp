// ZrPerfTimer: counter reads, frequency conversion and interval tests in the low 32 bits of milliseconds.
#include "core/ZrPerfTimer.h"

#include "core/ZrLogger.h"
#include "core/ZrWallClock.h"
#include "platform/ZrPlatformTime.h"

#include <atomic>
#include <cmath>

namespace
{
// The float forms are written before the frequency is published, so a reader that sees it sees them.
std::atomic<u64> s_uFrequency{0};
f32 s_fFrequency = 1.0f;
f32 s_fCountsPerMs = 0.001f;
f32 s_fCountsPerUs = 0.000001f;

u64 Frequency()
{
    u64 f = s_uFrequency.load(std::memory_order_acquire);
    if (f == 0) {
        ZrPerfTimer::InitFrequency();
        f = s_uFrequency.load(std::memory_order_acquire);
    }
    return f;
}
} // namespace

u64 ZrGetMilliseconds()
{
    return ZrPlatformGetMillisecondsSinceStart();
}

void ZrSleep(u32 milliseconds)
{
    ZrPlatformSleep(milliseconds == 0 ? 1 : milliseconds);
}

void ZrPerfTimer::InitFrequency()
{
    u64 frequency = 0;
    if (!ZrPlatformQueryPerformanceFrequency(&frequency) || frequency == 0) {
        ZR_LOG_WARNING("Cannot retrieve the system frequency. ZrPerfTimer will not work\n");
        frequency = 1;
    }
    s_fFrequency = static_cast<f32>(frequency);
    s_fCountsPerMs = static_cast<f32>(static_cast<f64>(frequency) * 0.001);
    s_fCountsPerUs = static_cast<f32>(static_cast<f64>(frequency) * 0.000001);
    s_uFrequency.store(frequency, std::memory_order_release);
}

u64 ZrPerfTimer::GetCounter()
{
    u64 counter = 0;
    if (!ZrWallClock::Counter(&counter)) {
        ZR_LOG_WARNING("Cannot retrieve value of the high performance timer\n");
        return 0;
    }
    return counter;
}

u64 ZrPerfTimer::GetFrequency()
{
    return Frequency();
}

f32 ZrPerfTimer::GetFrequencyFloat()
{
    Frequency();
    return s_fFrequency;
}

f32 ZrPerfTimer::GetCountsPerMillisecond()
{
    Frequency();
    return s_fCountsPerMs;
}

f32 ZrPerfTimer::GetCountsPerMicrosecond()
{
    Frequency();
    return s_fCountsPerUs;
}

void ZrPerfTimer::Stop()
{
    m_uAccumulated = GetElapsedCounts();
    m_bRunning = false;
}

void ZrPerfTimer::Clear()
{
    m_uStart = 0;
    m_uAccumulated = 0;
    m_bRunning = false;
}

u64 ZrPerfTimer::GetElapsedCounts() const
{
    return m_uAccumulated + (m_bRunning ? GetCounter() - m_uStart : 0);
}

u64 ZrPerfTimer::GetElapsedMilliseconds() const
{
    // 128-bit product: counts x 1000 would overflow 64 bits after half a year of nanoseconds.
    unsigned __int128 counts = GetElapsedCounts();
    return static_cast<u64>(counts * 1000u / Frequency());
}

f32 ZrPerfTimer::GetElapsedSeconds() const
{
    u64 counts = GetElapsedCounts();
    Frequency();
    return static_cast<f32>(counts) / s_fFrequency;
}

void ZrIntervalTimer::Reset()
{
    Clear();
    m_uStartMs = 0;
    m_uLength = 0;
    m_uDeadline = 0;
    m_bRepeat = false;
}

void ZrIntervalTimer::Start(bool repeat, u64 lengthMs)
{
    m_bRepeat = repeat;
    m_uLength = lengthMs;
    ZrPerfTimer::Start();
    m_uStartMs = static_cast<u32>(GetElapsedMilliseconds());
    m_uDeadline = m_uStartMs + m_uLength;
}

void ZrIntervalTimer::Stop()
{
    m_uDeadline = static_cast<u32>(GetElapsedMilliseconds());
    m_bRepeat = false;
    Clear();
}

bool ZrIntervalTimer::HasElapsed()
{
    // Only the low 32 bits take part, so a deadline past 2^32 ms never comes.
    u32 now = static_cast<u32>(GetElapsedMilliseconds());
    bool elapsed = (m_uDeadline >> 32) == 0 && now >= static_cast<u32>(m_uDeadline);
    if (elapsed && m_bRepeat) {
        Clear();
        Start(true, m_uLength);
    }
    return elapsed;
}

u64 ZrIntervalTimer::GetElapsed() const
{
    return GetElapsedMilliseconds() - m_uStartMs;
}

f32 ZrIntervalTimer::GetProgress()
{
    if (!m_bRepeat && HasElapsed())
        return 1.0f;
    if (m_uLength == 0)
        return 1.0f;
    f32 progress = static_cast<f32>(GetElapsed()) / static_cast<f32>(m_uLength);
    // A stopped timer's elapsed time runs behind its start; keep the eased curves inside their range.
    if (!(progress >= 0.0f))
        return 0.0f;
    return progress > 1.0f ? 1.0f : progress;
}

f32 ZrIntervalTimer::GetProgressSin()
{
    return std::sin(static_cast<f32>(GetProgress() * 1.5708));
}

f32 ZrIntervalTimer::GetProgressCos()
{
    return std::cos(static_cast<f32>(GetProgress() * 1.5708));
}
