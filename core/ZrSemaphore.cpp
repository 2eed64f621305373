// ZrSemaphore: claim the word (count bits to 0), change it, store it back; sleep on the slot when no unit is free.
#include "core/ZrSemaphore.h"

#include "core/ZrPerfTimer.h"
#include "core/ZrThreadSystem.h"
#include "platform/ZrPlatformThread.h"

u32 ZrSemaphore::Claim()
{
    u32 old = m_uState.load(std::memory_order_relaxed);
    for (u32 busy = 0;;) {
        if ((old & COUNT_MASK) == 0) {
            // A claim lasts a few instructions unless its holder lost the processor: then let it have one.
            if (++busy > CLAIM_SPINS)
                ZrPlatformThreadYield();
            old = m_uState.load(std::memory_order_relaxed);
            continue;
        }
        if (m_uState.compare_exchange_weak(old, old & EVENT_SET, std::memory_order_acquire, std::memory_order_relaxed))
            return old;
    }
}

bool ZrSemaphore::Acquire(u32 timeoutMs)
{
    return AcquireSpinning(timeoutMs, ZrThreadSystem::GetSpinCount());
}

bool ZrSemaphore::AcquireWithoutSpin(u32 timeoutMs)
{
    return AcquireSpinning(timeoutMs, 1);
}

bool ZrSemaphore::AcquireSpinning(u32 timeoutMs, u32 spins)
{
    const bool forever = timeoutMs == ZR_WAIT_FOREVER;
    u64 start = forever ? 0 : ZrGetMilliseconds();
    u32 remaining = timeoutMs;
    for (;;) {
        u32 n = spins;
        for (;;) {
            // While no unit is free the word is only read: a claim writes it, and spinning waiters that claimed it
            // in turn kept the releasing thread from it.
            if (n > 1 && remaining != 0 && (m_uState.load(std::memory_order_relaxed) & COUNT_MASK) <= 1) {
                --n;
                ZrPlatformSpinPause();
                continue;
            }
            u32 old = Claim();
            if ((old & COUNT_MASK) > 1) {
                m_uState.store(old - 1, std::memory_order_release);
                return true;
            }
            if (remaining == 0) {
                m_uState.store(old, std::memory_order_release);
                return false;
            }
            if (old & EVENT_SET) {
                m_kEvent.Reset();
                m_uState.store(1, std::memory_order_release);
            } else {
                m_uState.store(old, std::memory_order_release);
            }
            if (--n == 0)
                break;
        }
        if (!m_kEvent.Wait(remaining))
            return false;
        if (!forever) {
            u64 elapsed = ZrGetMilliseconds() - start;
            if (elapsed < remaining) {
                remaining -= static_cast<u32>(elapsed);
                start += elapsed;
            } else {
                remaining = 0;
            }
        }
    }
}

void ZrSemaphore::Release(u32 count)
{
    u32 old = Claim();
    if (!(old & EVENT_SET))
        m_kEvent.Set();
    // Clamped: a count that overflowed into the flag bit or to 0 would leave the word claimed for ever.
    u32 units = (old & COUNT_MASK) - 1;
    units = count > MAX_UNITS - units ? MAX_UNITS : units + count;
    m_uState.store(EVENT_SET | (units + 1), std::memory_order_release);
}

u32 ZrSemaphore::GetUnits() const
{
    u32 count = m_uState.load(std::memory_order_relaxed) & COUNT_MASK;
    return count ? count - 1 : 0;
}
