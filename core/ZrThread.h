// ZrThread: the one thread class of own code: a counted object owning an OS thread, its name, affinity and join/stop semaphores.
#pragma once

#include "core/ZrSemaphore.h"
#include "platform/ZrTypes.h"
#include "platform/ZrPlatformThread.h"

#include <atomic>
#include <cstddef>
#include <new>

class ZrThread
{
public:
    enum EState : u32
    {
        STATE_CREATED = 0,
        STATE_START_REQUESTED = 1,
        STATE_RUNNING = 2,
        STATE_FINISHED = 0x83,
        STATE_STOP_REQUESTED = 0x80, // a flag on top of the others
    };

    // Name copied (also the name a debugger shows); stackSize 0 takes the platform default.
    ZrThread(const char* name, u32 stackSize);
    virtual ~ZrThread();
    ZrThread(const ZrThread&) = delete;
    ZrThread& operator=(const ZrThread&) = delete;

    // Threads live on the program's allocator and die through Release; a derived class's alignment holds.
    static void* operator new(size_t size);
    static void* operator new(size_t size, std::align_val_t alignment);
    static void operator delete(void* p);
    static void operator delete(void* p, std::align_val_t alignment);

    // Starts the body on a new thread; false when the OS refuses, the thread was already started,
    // or the thread system is not running.
    virtual bool Start();
    // The thread's body.
    virtual void Run() = 0;

    // True once the body has ended (or the process is exiting); every joiner succeeds.
    bool TryJoin(u32 timeoutMs);
    bool Join() { return TryJoin(ZR_WAIT_FOREVER); }
    void RequestStop();
    bool IsStopRequested() const { return (m_uState.load() & STATE_STOP_REQUESTED) != 0; }
    // Sleeps up to timeoutMs unless a stop was asked for; true (at once, every time) after RequestStop.
    bool WaitForStopRequest(u32 timeoutMs);

    // Masked with the process affinity; applied at once to a running thread.
    void SetAffinityMask(u32 mask);
    u32 GetAffinityMask() const { return m_uAffinityMask; }
    const char* GetName() const { return m_pName ? m_pName : ""; }
    u32 GetIndex() const { return m_uIndex.load(); }
    u32 GetState() const { return m_uState.load(); }
    u32 GetStackSize() const { return m_uStackSize; }
    u32 GetScratchSize() const { return m_uScratchSize; }
    bool HasHandle() const { return m_kHandle.m_bCreated; }

    // Reference counting; the object is destroyed when the count goes from 1 to 0. A new thread has 0.
    void AddRef() { m_iRefCount.fetch_add(1); }
    void Release();
    i32 GetRefCount() const { return m_iRefCount.load(); }

    // The calling thread's small index, from 1, never reused; the lock owner and sub-heap selector.
    static u32 GetCurrentThreadIndex();

protected:
    u32 m_uScratchSize = 0; // the thread's scratch stack size, 0 = none

private:
    static u32 Entry(void* argument);

    std::atomic<i32> m_iRefCount{0};
    std::atomic<u32> m_uIndex{0};
    ZrPlatformThread m_kHandle;
    u32 m_uStackSize;
    u32 m_uAffinityMask;
    std::atomic<u32> m_uState{STATE_CREATED};
    char* m_pName = nullptr;
    ZrSemaphore m_kFinished;
    ZrSemaphore m_kStopRequest;
};
