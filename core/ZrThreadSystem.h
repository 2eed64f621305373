// ZrThreadSystem: processor count and affinity, the lock spin count, the thread registry and the thread-mode hooks.
#pragma once

#include "platform/ZrTypes.h"

class ZrThread;
class ZrThreadRegistry;

class ZrThreadSystem
{
public:
    enum EState : u32
    {
        STATE_CONSTRUCTED = 0,
        STATE_STARTING = 1,
        STATE_RUNNING = 2,
        STATE_STOPPING = 3,
        STATE_STOPPED = 4,
    };

    // leaving = true when the process goes back to one thread.
    using ThreadModeListener = void (*)(bool leaving);
    // ending = true when the thread's body has ended.
    using ThreadHook = void (*)(bool ending, ZrThread* thread);

    static constexpr u32 MAX_LISTENERS = 16;
    static constexpr u32 MAX_HOOKS = 16;

    // Registered during static initialisation and start-up, before a second thread exists.
    static bool AddThreadModeListener(ThreadModeListener listener);
    static bool RemoveThreadModeListener(ThreadModeListener listener);
    static bool AddThreadHook(ThreadHook hook);
    static bool RemoveThreadHook(ThreadHook hook);

    // Reads and re-applies the process affinity, then enters multi-threaded mode.
    static bool Start();
    // The same with a given affinity mask, which is not applied to the OS (for tests and odd machines).
    static bool StartWithAffinityMask(u32 mask);
    static void Shutdown();

    static u32 GetState();
    static bool IsRunning() { return GetState() == STATE_RUNNING; }
    static u32 GetProcessAffinityMask();
    static u32 GetProcessorCount();
    // How often a lock tries before it sleeps: 1 on one processor, otherwise 2000.
    static u32 GetSpinCount();
    static ZrThreadRegistry* GetRegistry();

    // The highest set bit's position plus one: a mask of 8 means 4 processors.
    static u32 ProcessorCountFromMask(u32 mask);

    // Called by a thread's entry when it ends: holds the finished thread's last reference and
    // releases the one held before, so no thread object is destroyed on its own thread.
    static void DeferRelease(ZrThread* thread);
    static void CallThreadHooks(bool ending, ZrThread* thread);
};
