// ZrAesBaseStream: AES-CBC encryption and decryption filters over another stream; the owner supplies the key.
#pragma once

#include "io/ZrAes.h"
#include "io/ZrProxyStream.h"

class ZrAesBaseStream : public ZrProxyStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Expands the key (16, 24 or 32 bytes); transfers fail until a key is set.
    bool SetKey(const void* key, u32 keyBytes);
    // Replaces the fixed initial chaining value; both sides must agree on it. Only before the first block.
    void SetChainingValue(const u8* value);

    bool IsSequential() override { return true; }
    u64 GetSize() override { return NotSupported(); }
    bool Seek(i64, u32) override { return SeekNotSupported(); }

    static const u8 DEFAULT_CHAINING_VALUE[ZrAes::BLOCK_SIZE];

protected:
    explicit ZrAesBaseStream(ZrStream* inner);
    // Logs and records a missing key; answers false.
    bool RequireKey(const char* className);

    ZrAes m_kCipher;
    u8 m_aChain[ZrAes::BLOCK_SIZE];
    u8 m_aBlock[ZrAes::BLOCK_SIZE];
};

// Write-only. The ciphertext is a whole number of blocks, at least one: the last block carries 0-15 plaintext
// bytes, zeros, and in its byte 15 the count of those bytes.
class ZrAesEncryptStream : public ZrAesBaseStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrAesEncryptStream() : ZrAesEncryptStream(nullptr) {}
    explicit ZrAesEncryptStream(ZrStream* inner);
    // Writes the final block when that was not done yet.
    ~ZrAesEncryptStream() override;

    u64 Read(void*, u64) override { return AccessViolation(); }
    u64 Write(const void* buffer, u64 count) override;
    // Bytes accepted so far.
    u64 GetPosition() override { return m_uAccepted; }
    bool IsAtEnd() override { return false; }

    // Writes the final block once; later writes fail. Answers IsSuccess. The destructor calls it too.
    bool Finish();

private:
    // Encrypts the block buffer in CBC and writes it to the inner stream in full.
    bool EmitBlock();

    u64 m_uAccepted;
    bool m_bFinished;
};

// Read-only: decrypts what ZrAesEncryptStream wrote, up to the length the last block gives.
class ZrAesDecryptStream : public ZrAesBaseStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrAesDecryptStream() : ZrAesDecryptStream(nullptr) {}
    explicit ZrAesDecryptStream(ZrStream* inner);

    u64 Read(void* buffer, u64 count) override;
    u64 Write(const void*, u64) override { return AccessViolation(); }
    // Bytes delivered so far.
    u64 GetPosition() override { return m_uDelivered; }
    bool IsAtEnd() override { return m_bLastSeen && m_uPendingOffset == m_uPendingLength; }

private:
    // Reads and decrypts the next block into the other half of the plain buffer; false on failure or end.
    bool NextBlock();

    u8 m_aPlain[2 * ZrAes::BLOCK_SIZE];
    u64 m_uDelivered;
    u64 m_uConsumed;
    bool m_bLastSeen;
    // The block being delivered: its half of m_aPlain, its valid length and how much of it went out.
    u32 m_uPendingHalf;
    u32 m_uPendingLength;
    u32 m_uPendingOffset;
};
