// ZrVideoSystem: the graphics card's memory figures (measured once per renderer-manager start, offered to scripts)
// and the graphics driver's application profile, attempted once per process.
#pragma once

#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

class ZrVideoSystem : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // The adapter's dedicated memory through the device interface, else ZR_PLATFORM_VIDEO_MEMORY_MB; both figures
    // (total and available at start) become it, below 4 GiB. True on success.
    static bool MeasureVideoMemory();
    static u32 GetTotalVideoMemory() { return s_uTotalVideoMemory; }
    // No live query exists here, so the figure at start.
    static u32 GetAvailableVideoMemory() { return s_uAvailableVideoMemoryAtStart; }
    static u32 GetAvailableVideoMemoryAtStart() { return s_uAvailableVideoMemoryAtStart; }
    static void ReleaseVideoMemoryQuery() {}
    // True when the profile was written or when no such driver exists; the second call answers at once.
    static bool ApplyNvidiaProfile();
    static bool IsNvidiaProfileAttempted() { return s_bProfileAttempted; }
    // Tests: forget the figures and the attempt.
    static void ResetForTests();

    // The script functions "GetUsedMemGpu", "GetTotalMemGpu", "GetAvailMemGpu".
    static i32 GetUsedMemGpu();
    static i32 GetTotalMemGpu();
    static i32 GetAvailMemGpu();

private:
    static u32 s_uTotalVideoMemory;
    static u32 s_uAvailableVideoMemoryAtStart;
    static bool s_bProfileAttempted;
};
