// EnParticleRandom: the particle library's seedable generator, with the C runtime's 15-bit formula so that a seed
// gives the sequence emitters were made for, but a state of its own: particles never move a season's shuffle, and
// a seeded system gives the same particles on every run. The library's generator is for the main thread only;
// kernels make local ones (per block) from a seed.
#pragma once

#include "platform/ZrTypes.h"

class EnParticleRandom
{
public:
    static constexpr u32 MAX_VALUE = 0x7FFF;

    explicit EnParticleRandom(u32 uSeed = 1) : m_uState(uSeed) {}
    void Seed(u32 uSeed) { m_uState = uSeed; }
    u32 GetState() const { return m_uState; }
    // 0 to 32767.
    u32 Next()
    {
        m_uState = m_uState * 214013u + 2531011u;
        return (m_uState >> 16) & MAX_VALUE;
    }
    // 0 to 1, both ends included.
    f32 Unit() { return f32(double(Next()) / 32767.0); }

    // The generator the emitters draw from.
    static EnParticleRandom& Library();

private:
    u32 m_uState;
};
