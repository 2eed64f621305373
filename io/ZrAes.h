// ZrAes: the AES block cipher (128, 192 and 256-bit keys) in 32-bit table form; the AES streams chain it in CBC.
#pragma once

#include "platform/ZrTypes.h"

class ZrAes
{
public:
    static constexpr u32 BLOCK_SIZE = 16;
    static constexpr u32 MAX_ROUNDS = 14;
    static constexpr u32 MAX_ROUND_KEY_WORDS = 4 * (MAX_ROUNDS + 1);

    ZrAes();

    // Expands a key of 16, 24 or 32 bytes; any other length logs an error and leaves no key.
    bool SetKey(const void* key, u32 keyBytes);
    bool HasKey() const { return m_uRounds != 0; }
    u32 GetRounds() const { return m_uRounds; }

    // One 16-byte block; in and out may be the same buffer. Without a key the block is copied unchanged.
    void EncryptBlock(const u8* in, u8* out) const;
    void DecryptBlock(const u8* in, u8* out) const;

private:
    u32 m_uRounds;
    u32 m_auEncKeys[MAX_ROUND_KEY_WORDS];
    u32 m_auDecKeys[MAX_ROUND_KEY_WORDS];
};
