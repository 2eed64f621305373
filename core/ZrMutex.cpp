// ZrMutex: spin on the held bit, then sleep on the wait slot; every unlock leaves the slot set so all sleepers race again.
#include "core/ZrMutex.h"

#include "core/ZrPerfTimer.h"
#include "core/ZrThread.h"
#include "core/ZrThreadSystem.h"
#include "platform/ZrPlatformThread.h"

u32 ZrMutex::TakeGuard()
{
    for (u32 busy = 0;; ++busy) {
        u32 old = m_uState.fetch_and(~GUARD_FREE);
        if (old & GUARD_FREE)
            return old;
        // The guard is held for a few instructions unless its holder lost the processor: then let it have one.
        if (busy >= GUARD_SPINS)
            ZrPlatformThreadYield();
    }
}

// The held bit was found set once already; spin, then sleep on the wait slot.
bool ZrMutex::LockContended(u32 timeoutMs)
{
    const bool forever = timeoutMs == ZR_WAIT_FOREVER;
    u64 start = forever ? 0 : ZrGetMilliseconds();
    u32 remaining = timeoutMs;
    for (;;) {
        u32 n = ZrThreadSystem::GetSpinCount();
        for (;;) {
            u32 old = m_uState.fetch_or(HELD, std::memory_order_acquire);
            if (!(old & HELD))
                return true;
            if (remaining == 0)
                return false;
            old = TakeGuard();
            bool reset = false;
            if (old & EVENT_SET) {
                m_kEvent.Reset();
                m_uState.fetch_and(~EVENT_SET);
                reset = true;
            }
            m_uState.fetch_or(GUARD_FREE);
            if (!reset)
                --n;
            if (n == 0)
                break;
        }
        if (!m_kEvent.Wait(remaining))
            return false;
        if (!forever) {
            u64 now = ZrGetMilliseconds();
            u64 elapsed = now - start;
            if (elapsed < remaining) {
                remaining -= static_cast<u32>(elapsed);
                start += elapsed;
            } else {
                remaining = 0;
            }
        }
    }
}

void ZrMutex::UnlockContended()
{
    u32 old = m_uState.fetch_and(~(HELD | GUARD_FREE), std::memory_order_release);
    if (!(old & GUARD_FREE))
        old = TakeGuard();
    if (!(old & EVENT_SET))
        m_kEvent.Set();
    m_uState.fetch_or(GUARD_FREE | EVENT_SET);
}

void ZrRecursiveLock::Enter()
{
    u32 self = ZrThread::GetCurrentThreadIndex();
    if (m_uOwner.load(std::memory_order_relaxed) == self) {
        ++m_iDepth;
        return;
    }
    m_kMutex.Lock();
    m_uOwner.store(self, std::memory_order_relaxed);
    m_iDepth = 1;
}

bool ZrRecursiveLock::TryEnter()
{
    u32 self = ZrThread::GetCurrentThreadIndex();
    if (m_uOwner.load(std::memory_order_relaxed) == self) {
        ++m_iDepth;
        return true;
    }
    if (!m_kMutex.Lock(0))
        return false;
    m_uOwner.store(self, std::memory_order_relaxed);
    m_iDepth = 1;
    return true;
}

void ZrRecursiveLock::Leave()
{
    if (--m_iDepth == 0) {
        m_uOwner.store(0, std::memory_order_relaxed);
        m_kMutex.Unlock();
    }
}
