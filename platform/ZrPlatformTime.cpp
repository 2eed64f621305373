// ZrPlatformTime: CLOCK_MONOTONIC counter (frequency 1e9) and nanosleep.
#include "platform/ZrPlatformTime.h"

#include <cerrno>
#include <ctime>

namespace
{
u64 MonotonicNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<u64>(ts.tv_sec) * 1000000000ull + static_cast<u64>(ts.tv_nsec);
}

// Taken during static initialisation, which is as close to process start as own code gets.
const u64 s_uStartNs = MonotonicNanoseconds();
} // namespace

bool ZrPlatformQueryPerformanceCounter(u64* counter)
{
    timespec ts{};
    if (!counter || clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
        return false;
    *counter = static_cast<u64>(ts.tv_sec) * 1000000000ull + static_cast<u64>(ts.tv_nsec);
    return true;
}

bool ZrPlatformQueryPerformanceFrequency(u64* frequency)
{
    if (!frequency)
        return false;
    *frequency = 1000000000ull;
    return true;
}

u64 ZrPlatformGetMillisecondsSinceStart()
{
    return (MonotonicNanoseconds() - s_uStartNs) / 1000000ull;
}

void ZrPlatformSleepMicroseconds(u32 microseconds)
{
    timespec request{static_cast<time_t>(microseconds / 1000000), static_cast<long>(microseconds % 1000000) * 1000L};
    timespec remaining{};
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}

void ZrPlatformSleep(u32 milliseconds)
{
    timespec request{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    timespec remaining{};
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}
