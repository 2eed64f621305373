// ZrSemaphore: counting semaphore on one claimed state word; sleepers wait on a word of wake tokens, one per unit
// released to them, so a release wakes no more threads than it gives units.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrWaitEvent.h"

#include <atomic>

class ZrSemaphore
{
public:
    // No units unless asked for; units beyond the word's range are dropped.
    constexpr explicit ZrSemaphore(u32 units = 0) : m_uState(EVENT_SET | (1 + (units < MAX_UNITS ? units : MAX_UNITS))) {}
    ZrSemaphore(const ZrSemaphore&) = delete;
    ZrSemaphore& operator=(const ZrSemaphore&) = delete;

    // Takes one unit; false after timeoutMs (0 only tries), leaving the units as they were.
    bool Acquire(u32 timeoutMs = ZR_WAIT_FOREVER);
    // As Acquire, but sleeps at once when no unit is free: for a thread that waits for work, where a unit seldom
    // comes within the spin's microseconds and an idle pool's spins would cost processor time for nothing.
    bool AcquireWithoutSpin(u32 timeoutMs = ZR_WAIT_FOREVER);
    void Release(u32 count = 1);
    // Free units now; a snapshot only.
    u32 GetUnits() const;
    u32 GetStateWord() const { return m_uState.load(); }
    // Sleeping threads no release has woken yet; a snapshot only.
    u32 GetSleepers() const;
    // Nothing to give back: sleepers wait on the semaphore's own word, which holds no kernel object.
    void ReleaseWaitEvent() {}

    // Set while no thread sleeps unwoken.
    static constexpr u32 EVENT_SET = 0x80000000u;
    static constexpr u32 COUNT_MASK = 0x7FFFFFFFu; // free units + 1; 0 while a thread has claimed the word
    static constexpr u32 MAX_UNITS = COUNT_MASK - 1;
    // Looks at a claimed word before yielding to its holder.
    static constexpr u32 CLAIM_SPINS = 100;

private:
    // Spins while another thread holds the claim; returns the word as it was.
    u32 Claim();
    // Looks at the word up to spins times before each sleep.
    bool AcquireSpinning(u32 timeoutMs, u32 spins);
    // Sleeps until a wake token is taken (true) or remaining runs out (false); remaining is what is left after.
    bool SleepForToken(u32* remaining);
    // After a time-out: leaves the sleepers, or takes the token already given and the unit it stood for.
    bool LeaveAfterTimeout();

    std::atomic<u32> m_uState;
    // Sleepers not yet given a token; changed only under the claim.
    std::atomic<u32> m_uSleepers{0};
    // Tokens released to sleepers and not yet taken: a sleeper takes one, then competes for a unit.
    std::atomic<u32> m_uTokens{0};
};
