// ZrPlatformTime: the high-resolution counter, a millisecond clock since process start, and sleeping.
#pragma once

#include "platform/ZrTypes.h"

// Counter in nanoseconds of a monotonic clock; false when the clock cannot be read.
bool ZrPlatformQueryPerformanceCounter(u64* counter);
bool ZrPlatformQueryPerformanceFrequency(u64* frequency);
// Wall milliseconds since the process started, on a monotonic clock.
u64 ZrPlatformGetMillisecondsSinceStart();
// Sleeps at least the given milliseconds, resuming after signals.
void ZrPlatformSleep(u32 milliseconds);
// Sleeps at least the given microseconds (the system may add its timer slack), resuming after signals.
void ZrPlatformSleepMicroseconds(u32 microseconds);
