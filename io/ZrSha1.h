// ZrSha1: SHA-1 digest of a byte run, block by block; the crash reporter signs its uploads with it.
#pragma once

#include "platform/ZrTypes.h"

class ZrSha1
{
public:
    static constexpr u32 DIGEST_WORDS = 5;
    static constexpr u32 BLOCK_SIZE = 64;

    ZrSha1();

    // Starts a new digest; the constructor does this too.
    void Reset();
    // Feeds count bytes; may be called any number of times.
    void Update(const void* data, u64 count);
    // Pads, adds the bit length and gives the five digest words; the object must be Reset before reuse.
    void Finish(u32 digest[DIGEST_WORDS]);

    // One-shot digest of count bytes.
    static void Compute(const void* data, u64 count, u32 digest[DIGEST_WORDS]);

private:
    void ProcessBlock(const u8* block);

    u32 m_auState[DIGEST_WORDS];
    u64 m_uTotalBytes;
    u32 m_uBuffered;
    u8 m_aBlock[BLOCK_SIZE];
};
