// ZrCrtRand: the C runtime's 15-bit pseudo-random sequence (state * 214013 + 2531011, the value bits 16 to 30) as
// an owned, seedable value, so that what the runtime's rand once drew (the shuffles, the dress variants, the bench
// seats) repeats with the game's seed and never touches the C library's hidden state. Not locked: each user owns
// one and draws on the main thread only.
#pragma once

#include "platform/ZrTypes.h"

class ZrCrtRand
{
public:
    // Values lie in 0..MAX_VALUE.
    static constexpr u32 MAX_VALUE = 0x7FFF;

    // The runtime's state before any srand.
    constexpr ZrCrtRand() : m_uState(1) {}
    constexpr explicit ZrCrtRand(u32 seed) : m_uState(seed) {}

    void Seed(u32 seed) { m_uState = seed; }
    u32 GetState() const { return m_uState; }
    void SetState(u32 state) { m_uState = state; }

    // Steps the state and returns the next value.
    u32 Next()
    {
        m_uState = m_uState * 214013u + 2531011u;
        return m_uState >> 16 & MAX_VALUE;
    }

    // For p = 1 .. count - 1, swaps items[p] with items[Next() mod (p + 1)].
    template <typename T> void Shuffle(T* items, u32 count)
    {
        for (u32 p = 1; p < count; ++p) {
            const u32 q = Next() % (p + 1);
            T kept = static_cast<T&&>(items[p]);
            items[p] = static_cast<T&&>(items[q]);
            items[q] = static_cast<T&&>(kept);
        }
    }

private:
    u32 m_uState;
};
