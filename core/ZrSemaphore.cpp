// ZrSemaphore: claim the word (count bits to 0), change it, store it back; sleep on the token word when no unit is
// free, and hand out one token per released unit while sleepers wait.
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
            if (--n == 0) {
                // Counted as a sleeper under the claim, so a release that follows gives it a token.
                m_uSleepers.store(m_uSleepers.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
                m_uState.store(old & COUNT_MASK, std::memory_order_release);
                break;
            }
            m_uState.store(old, std::memory_order_release);
        }
        if (!SleepForToken(&remaining))
            return LeaveAfterTimeout();
    }
}

bool ZrSemaphore::SleepForToken(u32* remaining)
{
    const bool forever = *remaining == ZR_WAIT_FOREVER;
    u64 start = forever ? 0 : ZrGetMilliseconds();
    for (;;) {
        u32 tokens = m_uTokens.load(std::memory_order_relaxed);
        while (tokens != 0) {
            if (m_uTokens.compare_exchange_weak(tokens, tokens - 1, std::memory_order_acquire,
                                                std::memory_order_relaxed))
                return true;
        }
        if (*remaining == 0)
            return false;
        // The kernel sleeps only while the word still holds no token, so a release between the look and the sleep
        // is not lost.
        ZrPlatformWordWait(&m_uTokens, 0, *remaining);
        if (!forever) {
            u64 elapsed = ZrGetMilliseconds() - start;
            start += elapsed;
            *remaining = elapsed < *remaining ? *remaining - static_cast<u32>(elapsed) : 0;
        }
    }
}

bool ZrSemaphore::LeaveAfterTimeout()
{
    u32 old = Claim();
    u32 sleepers = m_uSleepers.load(std::memory_order_relaxed);
    if (sleepers > 0) {
        m_uSleepers.store(sleepers - 1, std::memory_order_relaxed);
        m_uState.store(sleepers == 1 ? old | EVENT_SET : old, std::memory_order_release);
        return false;
    }
    // Every sleeper was given a token, this one's among them: take one, or the unit it stood for would wait for a
    // sleeper that has gone. Sleepers and tokens together count the threads between registering and waking, so
    // one is there.
    u32 tokens = m_uTokens.load(std::memory_order_relaxed);
    while (tokens != 0 && !m_uTokens.compare_exchange_weak(tokens, tokens - 1, std::memory_order_acquire,
                                                           std::memory_order_relaxed)) {
    }
    if ((old & COUNT_MASK) > 1) {
        m_uState.store(old - 1, std::memory_order_release);
        return true;
    }
    m_uState.store(old, std::memory_order_release);
    return false;
}

void ZrSemaphore::Release(u32 count)
{
    u32 old = Claim();
    // Clamped: a count that overflowed into the flag bit or to 0 would leave the word claimed for ever.
    u32 units = (old & COUNT_MASK) - 1;
    units = count > MAX_UNITS - units ? MAX_UNITS : units + count;
    u32 sleepers = m_uSleepers.load(std::memory_order_relaxed);
    const u32 wake = count < sleepers ? count : sleepers;
    sleepers -= wake;
    m_uSleepers.store(sleepers, std::memory_order_relaxed);
    if (wake != 0)
        m_uTokens.fetch_add(wake, std::memory_order_release);
    m_uState.store((sleepers == 0 ? EVENT_SET : 0) | (units + 1), std::memory_order_release);
    // After the claim ends, so that the woken find the word free. The semaphore may be gone by now if a woken
    // thread took its token without sleeping and ended its owner: a wake on a stale address only wakes nobody or
    // makes some other sleeper look at its word again.
    if (wake != 0)
        ZrPlatformWordWake(&m_uTokens, wake);
}

u32 ZrSemaphore::GetUnits() const
{
    u32 count = m_uState.load(std::memory_order_relaxed) & COUNT_MASK;
    return count ? count - 1 : 0;
}

u32 ZrSemaphore::GetSleepers() const
{
    return m_uSleepers.load(std::memory_order_relaxed);
}
