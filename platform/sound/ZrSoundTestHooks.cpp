// ZrSoundTestHooks: the hooks' one record (process-wide, main thread), its setters and what the system reads.
#include "platform/sound/ZrSoundTestHooks.h"

#include "platform/sound/ZrSoundBackend.h"

#include <ctime>

namespace ZrSound
{
namespace
{
struct Hooks
{
    bool m_bDrivers = false;
    Vector_<Device> m_kDrivers;
    i32 m_aResults[TestHooks::OP_COUNT] = {};
    u32 m_aCalls[TestHooks::OP_COUNT] = {};
    u32 m_uVersion = VERSION;
    f64 (*m_pClock)(void*) = nullptr;
    void* m_pClockUser = nullptr;
};

Hooks& TheHooks()
{
    static Hooks* s_pHooks = new Hooks();
    return *s_pHooks;
}
} // namespace

namespace TestHooks
{
void SetDrivers(const Driver* drivers, u32 count)
{
    Hooks& hooks = TheHooks();
    hooks.m_bDrivers = true;
    hooks.m_kDrivers.clear();
    for (u32 i = 0; i < count; ++i)
        hooks.m_kDrivers.push_back(
            Device{String(drivers[i].m_pName), drivers[i].m_uCaps, drivers[i].m_iControlPanelMode});
}

void ClearDrivers()
{
    TheHooks().m_bDrivers = false;
    TheHooks().m_kDrivers.clear();
}

void SetResult(EOperation operation, i32 result)
{
    TheHooks().m_aResults[operation] = result;
}

void SetVersion(u32 version)
{
    TheHooks().m_uVersion = version;
}

void ClearResults()
{
    Hooks& hooks = TheHooks();
    for (u32 i = 0; i < OP_COUNT; ++i) {
        hooks.m_aResults[i] = RESULT_OK;
        hooks.m_aCalls[i] = 0;
    }
    hooks.m_uVersion = VERSION;
}

u32 GetCallCount(EOperation operation)
{
    return TheHooks().m_aCalls[operation];
}

void SetClock(f64 (*clock)(void* user), void* user)
{
    TheHooks().m_pClock = clock;
    TheHooks().m_pClockUser = user;
}
} // namespace TestHooks

namespace HookedState
{
i32 Forced(TestHooks::EOperation operation)
{
    Hooks& hooks = TheHooks();
    ++hooks.m_aCalls[operation];
    return hooks.m_aResults[operation];
}

bool GetStandInDevices(Vector_<Device>& out)
{
    const Hooks& hooks = TheHooks();
    if (!hooks.m_bDrivers)
        return false;
    out = hooks.m_kDrivers;
    return true;
}

u32 GetVersion()
{
    return TheHooks().m_uVersion;
}

f64 Now()
{
    const Hooks& hooks = TheHooks();
    if (hooks.m_pClock)
        return hooks.m_pClock(hooks.m_pClockUser);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<f64>(now.tv_sec) + static_cast<f64>(now.tv_nsec) * 1e-9;
}
} // namespace HookedState
} // namespace ZrSound
