// ZrVideoSystem: video memory over the device interface's adapter figure with a configured fall-back, and the
// driver profile, which finds no such driver on this platform.
#include "render/config/ZrVideoSystem.h"

#include "core/ZrSettings.h"
#include "platform/d3d9/ZrD3D9.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
// The memory a machine whose driver tells none is taken to have.
ZR_SETTING_UINT(s_uPlatformVideoMemoryMB, "ZR_PLATFORM_VIDEO_MEMORY_MB", ZrSettings::CATEGORY_STARTUP, 1024);

void BuildVideoSystem(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrVideoSystem::GetUsedMemGpu>(type, "GetUsedMemGpu");
    ZrRttiRegisterStaticFunction<&ZrVideoSystem::GetTotalMemGpu>(type, "GetTotalMemGpu");
    ZrRttiRegisterStaticFunction<&ZrVideoSystem::GetAvailMemGpu>(type, "GetAvailMemGpu");
}

// The NVIDIA driver's settings interface: its initialisation is the only step reached, as no such driver exists
// here; the profile's session, names and settings are never touched.
bool InitializeNvidiaDriverSettings() { return false; }

i32 ToScript(u32 bytes) { return bytes > 0x7FFFFFFFu ? 0x7FFFFFFF : i32(bytes); }
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrVideoSystem, "ZrVideoSystem", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrVideoSystem, 15,
                     BuildVideoSystem)

u32 ZrVideoSystem::s_uTotalVideoMemory = 0;
u32 ZrVideoSystem::s_uAvailableVideoMemoryAtStart = 0;
bool ZrVideoSystem::s_bProfileAttempted = false;

bool ZrVideoSystem::MeasureVideoMemory()
{
    u64 bytes = 0;
    if (!ZrD3D9GetAdapterVideoMemory(0, &bytes))
        bytes = u64(s_uPlatformVideoMemoryMB) << 20;
    // The record holds 32-bit byte counts.
    const u32 figure = bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : u32(bytes);
    s_uTotalVideoMemory = figure;
    s_uAvailableVideoMemoryAtStart = figure;
    return true;
}

bool ZrVideoSystem::ApplyNvidiaProfile()
{
    if (s_bProfileAttempted)
        return true;
    s_bProfileAttempted = true;
    // Without the driver's interface the profile is not needed: true. A driver that initialised would take the
    // session, profile and setting steps, which have no interface on this platform.
    return !InitializeNvidiaDriverSettings();
}

void ZrVideoSystem::ResetForTests()
{
    s_uTotalVideoMemory = 0;
    s_uAvailableVideoMemoryAtStart = 0;
    s_bProfileAttempted = false;
}

i32 ZrVideoSystem::GetUsedMemGpu()
{
    // Memory used since start: never below zero, whatever the figures say.
    const u32 available = GetAvailableVideoMemory();
    return available >= s_uAvailableVideoMemoryAtStart ? 0 : ToScript(s_uAvailableVideoMemoryAtStart - available);
}

// A script's 32-bit integer: figures of 2 GiB and more read as its largest value, not as a negative one.
i32 ZrVideoSystem::GetTotalMemGpu() { return ToScript(GetTotalVideoMemory()); }
i32 ZrVideoSystem::GetAvailMemGpu() { return ToScript(GetAvailableVideoMemory()); }
