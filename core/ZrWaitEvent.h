// ZrWaitEvent: the wait slot of the own locks, one 64-bit word that borrows a kernel event only when a thread sleeps.
#pragma once

#include "core/ZrLockFreeStack.h"
#include "platform/ZrTypes.h"

#include <atomic>

constexpr u32 ZR_WAIT_FOREVER = 0xFFFFFFFFu;

class ZrWaitEvent
{
public:
    // Set, no kernel event attached.
    constexpr ZrWaitEvent() : m_uWord(u64(1) << 32) {}
    ZrWaitEvent(const ZrWaitEvent&) = delete;
    ZrWaitEvent& operator=(const ZrWaitEvent&) = delete;

    void Set();
    void Reset();
    // True when the event was found set, false on time-out (0 only tests, ZR_WAIT_FOREVER never gives up).
    bool Wait(u32 timeoutMs);
    // Detaches the kernel event and gives it back to the cache; owners call it before they go.
    void Release();

    bool IsSet() const { return (m_uWord.load() >> 32) & 1; }
    u32 GetHandle() const { return static_cast<u32>(m_uWord.load()); }
    u32 GetHighWord() const { return static_cast<u32>(m_uWord.load() >> 32); }

private:
    // Low 32 bits: kernel event handle (0 = none). High 32 bits: bit 0 set, bits 1-31 a change counter
    // that every change moves on by 4, so a stale compare-and-swap never succeeds.
    alignas(8) std::atomic<u64> m_uWord;
};

// Recycles the kernel events of the wait slots; created when the thread system starts.
class ZrWaitEventCache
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

    static bool Create();
    static void Destroy();
    static std::atomic<ZrWaitEventCache*> s_pSingleton;

    // A kernel event that is not signalled; 0 when the platform refuses one.
    u32 Get();
    // highWord is the wait slot's high word when the handle was detached; bit 0 says it may be signalled.
    void Put(u32 handle, u32 highWord);

    // Through the cache when it exists, straight from and back to the platform otherwise.
    static u32 AcquireHandle();
    static void ReleaseHandle(u32 handle, u32 highWord);

    ZrLockFreeStack m_kCached;
    ZrLockFreeStack m_kSpare;
    // The system pages the nodes live in, given back by Destroy.
    ZrLockFreeStack m_kPages;
    std::atomic<u32> m_eState{STATE_CONSTRUCTED};
};
