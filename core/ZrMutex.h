// ZrMutex: the non-recursive lock of all own code, one compare-and-swap when free; ZrRecursiveLock builds on it.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrWaitEvent.h"

#include <atomic>

class ZrMutex
{
public:
    constexpr ZrMutex() : m_uState(STATE_INITIAL) {}
    // Gives the kernel event back, if the mutex ever made a thread sleep.
    ~ZrMutex() { m_kEvent.Release(); }
    ZrMutex(const ZrMutex&) = delete;
    ZrMutex& operator=(const ZrMutex&) = delete;

    // True once held; false after timeoutMs (0 only tries). Not recursive: a holder locking again waits.
    // A free mutex costs one atomic operation; only a held one goes out of line.
    bool Lock(u32 timeoutMs = ZR_WAIT_FOREVER)
    {
        if (!(m_uState.fetch_or(HELD, std::memory_order_acquire) & HELD))
            return true;
        return LockContended(timeoutMs);
    }
    // May be called from a thread other than the one that locked. With the event set and the guard free nobody
    // can be asleep or about to sleep, so one compare-and-swap releases; otherwise the event must be set.
    void Unlock()
    {
        u32 expected = STATE_INITIAL | HELD;
        if (!m_uState.compare_exchange_strong(expected, STATE_INITIAL, std::memory_order_release, std::memory_order_relaxed))
            UnlockContended();
    }
    bool IsLocked() const { return (m_uState.load() & HELD) != 0; }
    u32 GetStateWord() const { return m_uState.load(); }
    const ZrWaitEvent& GetWaitEvent() const { return m_kEvent; }

    static constexpr u32 HELD = 0x20000000u;
    static constexpr u32 GUARD_FREE = 0x40000000u; // taken by clearing: serialises set and reset of the event
    static constexpr u32 EVENT_SET = 0x80000000u;
    static constexpr u32 STATE_INITIAL = GUARD_FREE | EVENT_SET;

    // Tries on a taken guard before yielding to its holder.
    static constexpr u32 GUARD_SPINS = 100;

private:
    bool LockContended(u32 timeoutMs);
    void UnlockContended();
    // Clears the guard bit once it is found set; returns the word that take replaced.
    u32 TakeGuard();

    std::atomic<u32> m_uState;
    ZrWaitEvent m_kEvent;
};

// The allocator embeds mutexes as 16-byte lock records.
static_assert(sizeof(ZrMutex) == 16, "ZrMutex is a state word and a wait slot");

// For locks that are optional (null when unshared); inline, the allocator's fast path runs through them.
inline void ZrLockIf(ZrMutex* lock)
{
    if (lock)
        lock->Lock();
}

inline void ZrUnlockIf(ZrMutex* lock)
{
    if (lock)
        lock->Unlock();
}

// Owner thread index, depth and a mutex: the same thread may enter again without waiting.
class ZrRecursiveLock
{
public:
    constexpr ZrRecursiveLock() = default;
    ZrRecursiveLock(const ZrRecursiveLock&) = delete;
    ZrRecursiveLock& operator=(const ZrRecursiveLock&) = delete;

    void Enter();
    // Enters at once or returns false; never waits for another owner.
    bool TryEnter();
    void Leave();
    u32 GetOwner() const { return m_uOwner.load(std::memory_order_relaxed); }
    i32 GetDepth() const { return m_iDepth; }

private:
    std::atomic<u32> m_uOwner{0};
    i32 m_iDepth = 0;
    ZrMutex m_kMutex;
};

// Holds a mutex for one scope.
class ZrMutexScope
{
public:
    explicit ZrMutexScope(ZrMutex& mutex) : m_kMutex(mutex) { m_kMutex.Lock(); }
    ~ZrMutexScope() { m_kMutex.Unlock(); }
    ZrMutexScope(const ZrMutexScope&) = delete;
    ZrMutexScope& operator=(const ZrMutexScope&) = delete;

private:
    ZrMutex& m_kMutex;
};
