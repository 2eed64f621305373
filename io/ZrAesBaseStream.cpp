// ZrAesBaseStream: CBC chaining over ZrAes and the length-carrying final block.
#include "io/ZrAesBaseStream.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"

#include <cstring>

// Fixed initial chaining value shared by writer and reader.
const u8 ZrAesBaseStream::DEFAULT_CHAINING_VALUE[ZrAes::BLOCK_SIZE] = {
    0x5A, 0x72, 0x53, 0x74, 0x72, 0x65, 0x61, 0x6D, 0xC3, 0x1E, 0x4B, 0x90, 0x27, 0xD8, 0x6F, 0xA1,
};

//-----------------------------------------------------------------------------
// ZrAesBaseStream
//-----------------------------------------------------------------------------

ZrAesBaseStream::ZrAesBaseStream(ZrStream* inner)
    : ZrProxyStream(inner)
{
    std::memcpy(m_aChain, DEFAULT_CHAINING_VALUE, sizeof(m_aChain));
    std::memset(m_aBlock, 0, sizeof(m_aBlock));
}

bool ZrAesBaseStream::SetKey(const void* key, u32 keyBytes)
{
    return m_kCipher.SetKey(key, keyBytes);
}

void ZrAesBaseStream::SetChainingValue(const u8* value)
{
    std::memcpy(m_aChain, value, sizeof(m_aChain));
}

bool ZrAesBaseStream::RequireKey(const char* className)
{
    if (m_kCipher.HasKey())
        return true;
    // Passing data through unenciphered would be worse than failing.
    if (IsSuccess())
        ZR_LOG_ERROR("%s: no key has been set\n", className);
    SetError(ERR_INTERNAL_ERROR);
    return false;
}

//-----------------------------------------------------------------------------
// ZrAesEncryptStream
//-----------------------------------------------------------------------------

ZrAesEncryptStream::ZrAesEncryptStream(ZrStream* inner)
    : ZrAesBaseStream(inner)
    , m_uAccepted(0)
    , m_bFinished(false)
{
}

ZrAesEncryptStream::~ZrAesEncryptStream()
{
    Finish();
}

bool ZrAesEncryptStream::EmitBlock()
{
    for (u32 i = 0; i < ZrAes::BLOCK_SIZE; ++i)
        m_aBlock[i] ^= m_aChain[i];
    m_kCipher.EncryptBlock(m_aBlock, m_aChain);
    u32 done = 0;
    while (done < ZrAes::BLOCK_SIZE) {
        u64 written = m_pInner->Write(m_aChain + done, ZrAes::BLOCK_SIZE - done);
        if (written == 0 || !m_pInner->IsSuccess())
            break;
        done += u32(written);
    }
    if (done < ZrAes::BLOCK_SIZE || !m_pInner->IsSuccess()) {
        if (CheckInner())
            SetError(ERR_WRITE_ERROR);
        return false;
    }
    return true;
}

u64 ZrAesEncryptStream::Write(const void* buffer, u64 count)
{
    if (!RequireInner("ZrAesEncryptStream") || !RequireKey("ZrAesEncryptStream"))
        return 0;
    if (m_bFinished) {
        SetError(ERR_WRITE_ERROR);
        return 0;
    }
    if (count == 0 || !buffer || !IsSuccess())
        return 0;
    const u8* bytes = static_cast<const u8*>(buffer);
    for (u64 done = 0; done < count;) {
        u32 used = u32(m_uAccepted % ZrAes::BLOCK_SIZE);
        u64 take = ZrAes::BLOCK_SIZE - used;
        if (take > count - done)
            take = count - done;
        std::memcpy(m_aBlock + used, bytes + done, take);
        done += take;
        m_uAccepted += take;
        if (used + take == ZrAes::BLOCK_SIZE && !EmitBlock())
            return 0;
    }
    return count;
}

bool ZrAesEncryptStream::Finish()
{
    if (m_bFinished)
        return IsSuccess();
    m_bFinished = true;
    if (!RequireInner("ZrAesEncryptStream") || !RequireKey("ZrAesEncryptStream") || !CheckInner())
        return false;
    if (!IsSuccess())
        return false;
    u32 used = u32(m_uAccepted % ZrAes::BLOCK_SIZE);
    std::memset(m_aBlock + used, 0, ZrAes::BLOCK_SIZE - used);
    m_aBlock[ZrAes::BLOCK_SIZE - 1] = u8(used);
    return EmitBlock();
}

//-----------------------------------------------------------------------------
// ZrAesDecryptStream
//-----------------------------------------------------------------------------

ZrAesDecryptStream::ZrAesDecryptStream(ZrStream* inner)
    : ZrAesBaseStream(inner)
    , m_uDelivered(0)
    , m_uConsumed(0)
    , m_bLastSeen(false)
    , m_uPendingHalf(1)
    , m_uPendingLength(0)
    , m_uPendingOffset(0)
{
    std::memset(m_aPlain, 0, sizeof(m_aPlain));
}

bool ZrAesDecryptStream::NextBlock()
{
    u8 cipher[ZrAes::BLOCK_SIZE];
    u32 got = 0;
    while (got < ZrAes::BLOCK_SIZE) {
        u64 n = m_pInner->Read(cipher + got, ZrAes::BLOCK_SIZE - got);
        if (n == 0)
            break;
        got += u32(n);
    }
    m_uConsumed += got;
    if (!CheckInner())
        return false;
    if (got < ZrAes::BLOCK_SIZE) {
        ZR_LOG_ERROR("ZrAesDecryptStream: the ciphertext ends inside a block or before its last block\n");
        SetError(ERR_READ_ERROR);
        return false;
    }
    u32 half = m_uPendingHalf ^ 1;
    u8* plain = m_aPlain + half * ZrAes::BLOCK_SIZE;
    m_kCipher.DecryptBlock(cipher, plain);
    for (u32 i = 0; i < ZrAes::BLOCK_SIZE; ++i)
        plain[i] ^= m_aChain[i];
    std::memcpy(m_aChain, cipher, ZrAes::BLOCK_SIZE);

    u32 length = ZrAes::BLOCK_SIZE;
    if (m_pInner->IsAtEnd()) {
        length = plain[ZrAes::BLOCK_SIZE - 1];
        if (length >= ZrAes::BLOCK_SIZE) {
            ZR_LOG_ERROR("ZrAesDecryptStream: the last block gives a bad length (%u); wrong key or damaged data\n",
                         length);
            SetError(ERR_READ_ERROR);
            return false;
        }
        m_bLastSeen = true;
    }
    m_uPendingHalf = half;
    m_uPendingLength = length;
    m_uPendingOffset = 0;
    return true;
}

u64 ZrAesDecryptStream::Read(void* buffer, u64 count)
{
    if (!RequireInner("ZrAesDecryptStream") || !RequireKey("ZrAesDecryptStream"))
        return 0;
    if (count == 0 || !buffer || !IsSuccess())
        return 0;
    u8* out = static_cast<u8*>(buffer);
    u64 delivered = 0;
    while (delivered < count) {
        if (m_uPendingOffset == m_uPendingLength) {
            if (m_bLastSeen || !NextBlock())
                break;
            continue;
        }
        u64 take = m_uPendingLength - m_uPendingOffset;
        if (take > count - delivered)
            take = count - delivered;
        std::memcpy(out + delivered, m_aPlain + m_uPendingHalf * ZrAes::BLOCK_SIZE + m_uPendingOffset, take);
        m_uPendingOffset += u32(take);
        delivered += take;
    }
    m_uDelivered += delivered;
    return delivered;
}

//-----------------------------------------------------------------------------
// Descriptors
//-----------------------------------------------------------------------------

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAesBaseStream, "ZrAesBaseStream", ZrProxyStream, RTTI_MODULE_CORE, 41, 7, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAesEncryptStream, "ZrAesEncryptStream", ZrAesBaseStream, RTTI_MODULE_CORE, 46, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAesDecryptStream, "ZrAesDecryptStream", ZrAesBaseStream, RTTI_MODULE_CORE, 26, 6,
                             nullptr)
