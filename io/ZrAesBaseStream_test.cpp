// ZrAesBaseStream tests: CBC against the SP 800-38A vectors, the length-carrying final block, round trips in
// uneven pieces, and refusals (no key, truncated or damaged ciphertext).
#include "io/ZrAesBaseStream.h"

#include "core/ZrLogger.h"
#include "io/ZrMemStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Inner streams live on the stack and hold one reference of their own, so a filter's release never deletes them.

namespace
{
std::vector<u8> Hex(const char* text)
{
    std::vector<u8> out;
    for (const char* p = text; p[0] && p[1]; p += 2)
        out.push_back(u8(std::stoi(std::string(p, 2), nullptr, 16)));
    return out;
}

std::vector<u8> Contents(ZrMemStream& stream)
{
    const u8* data = stream.GetData();
    return data ? std::vector<u8>(data, data + stream.GetSize()) : std::vector<u8>();
}

const u8 KEY[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};

std::vector<u8> Encrypt(const std::vector<u8>& plain)
{
    ZrMemStream out;
    ZrRefObject::AddRef(&out);
    {
        ZrAesEncryptStream enc(&out);
        EXPECT_TRUE(enc.SetKey(KEY, 16));
        EXPECT_EQ(enc.Write(plain.data(), plain.size()), plain.size());
        EXPECT_TRUE(enc.Finish());
        EXPECT_EQ(enc.GetPosition(), plain.size());
    }
    return Contents(out);
}
} // namespace

TEST(ZrAesStreamTest, CbcMatchesSp80038aVectors)
{
    struct Row
    {
        const char* key;
        const char* cipher;
    };
    const Row rows[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                                             "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    std::vector<u8> iv = Hex("000102030405060708090a0b0c0d0e0f");
    std::vector<u8> plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    for (const Row& row : rows) {
        std::vector<u8> key = Hex(row.key), cipher = Hex(row.cipher);
        ZrMemStream out;
        ZrRefObject::AddRef(&out);
        {
            ZrAesEncryptStream enc(&out);
            ASSERT_TRUE(enc.SetKey(key.data(), u32(key.size())));
            enc.SetChainingValue(iv.data());
            // In two uneven pieces.
            EXPECT_EQ(enc.Write(plain.data(), 23), 23u);
            EXPECT_EQ(enc.Write(plain.data() + 23, plain.size() - 23), plain.size() - 23);
        }
        std::vector<u8> all = Contents(out);
        ASSERT_EQ(all.size(), 80u);
        EXPECT_EQ(std::vector<u8>(all.begin(), all.begin() + 64), cipher) << row.key;

        ZrMemStream in(all.data(), all.size());
        ZrRefObject::AddRef(&in);
        ZrAesDecryptStream dec(&in);
        ASSERT_TRUE(dec.SetKey(key.data(), u32(key.size())));
        dec.SetChainingValue(iv.data());
        std::vector<u8> back(100);
        EXPECT_EQ(dec.Read(back.data(), back.size()), 64u);
        back.resize(64);
        EXPECT_EQ(back, plain);
        EXPECT_TRUE(dec.IsAtEnd());
        EXPECT_TRUE(dec.IsSuccess());
    }
}

TEST(ZrAesStreamTest, EmptyInputGivesOneLengthBlock)
{
    std::vector<u8> cipher = Encrypt({});
    ASSERT_EQ(cipher.size(), 16u);
    ZrAes aes;
    ASSERT_TRUE(aes.SetKey(KEY, 16));
    u8 plain[16];
    aes.DecryptBlock(cipher.data(), plain);
    for (u32 i = 0; i < 16; ++i)
        plain[i] ^= ZrAesBaseStream::DEFAULT_CHAINING_VALUE[i];
    EXPECT_EQ(std::vector<u8>(plain, plain + 16), std::vector<u8>(16, 0));

    ZrMemStream in(cipher.data(), cipher.size());
    ZrRefObject::AddRef(&in);
    ZrAesDecryptStream dec(&in);
    dec.SetKey(KEY, 16);
    u8 buf[4];
    EXPECT_EQ(dec.Read(buf, 4), 0u);
    EXPECT_TRUE(dec.IsAtEnd());
    EXPECT_TRUE(dec.IsSuccess());
}

TEST(ZrAesStreamTest, RoundTripsInPieces)
{
    for (u32 length : {1u, 15u, 16u, 17u, 31u, 32u, 100u, 1000u}) {
        std::vector<u8> plain(length);
        for (u32 i = 0; i < length; ++i)
            plain[i] = u8(i * 13 + length);
        std::vector<u8> cipher = Encrypt(plain);
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16u) << length;
        for (u32 piece : {1u, 7u, 16u, 1000u}) {
            ZrMemStream in(cipher.data(), cipher.size());
            ZrRefObject::AddRef(&in);
            ZrAesDecryptStream dec(&in);
            dec.SetKey(KEY, 16);
            std::vector<u8> back;
            u8 buf[1000];
            while (!dec.IsAtEnd() && dec.IsSuccess()) {
                u64 got = dec.Read(buf, piece);
                if (got == 0)
                    break;
                back.insert(back.end(), buf, buf + got);
            }
            EXPECT_TRUE(dec.IsSuccess());
            EXPECT_EQ(back, plain) << length << " in pieces of " << piece;
            EXPECT_EQ(dec.GetPosition(), length);
        }
    }
}

TEST(ZrAesStreamTest, SixteenBytesGiveTwoBlocks)
{
    std::vector<u8> plain(16, 0xAB);
    std::vector<u8> cipher = Encrypt(plain);
    EXPECT_EQ(cipher.size(), 32u);
    ZrMemStream in(cipher.data(), cipher.size());
    ZrRefObject::AddRef(&in);
    ZrAesDecryptStream dec(&in);
    dec.SetKey(KEY, 16);
    ZrMemStream out;
    ZrRefObject::AddRef(&out);
    EXPECT_EQ(out.WriteStream(dec), 16u);
    EXPECT_EQ(Contents(out), plain);
}

TEST(ZrAesStreamTest, RefusesWithoutKeyOrDirection)
{
    ZrLogger::Create();
    ZrMemStream out;
    ZrRefObject::AddRef(&out);
    {
        ZrAesEncryptStream enc(&out);
        EXPECT_EQ(enc.Write("secret", 6), 0u);
        EXPECT_EQ(enc.GetError(), u32(ZrStream::ERR_INTERNAL_ERROR));
        u8 buf[4];
        EXPECT_EQ(enc.Read(buf, 4), 0u);
        EXPECT_FALSE(enc.Seek(0, 0));
        EXPECT_TRUE(enc.IsSequential());
    }
    EXPECT_EQ(out.GetSize(), 0u);

    ZrMemStream in("0123456789abcdef", 16);
    ZrRefObject::AddRef(&in);
    ZrAesDecryptStream dec(&in);
    dec.SetKey(KEY, 16);
    EXPECT_EQ(dec.Write("x", 1), 0u);
    EXPECT_EQ(dec.GetError(), u32(ZrStream::ERR_ACCESS_ERROR));
}

TEST(ZrAesStreamTest, DamagedCiphertextFails)
{
    ZrLogger::Create();
    std::vector<u8> cipher = Encrypt(std::vector<u8>(40, 7));
    {
        // Cut inside a block.
        ZrMemStream in(cipher.data(), cipher.size() - 5);
        ZrRefObject::AddRef(&in);
        ZrAesDecryptStream dec(&in);
        dec.SetKey(KEY, 16);
        u8 buf[64];
        u32 before = ZrLogger::s_pSingleton->m_uSequence;
        EXPECT_EQ(dec.Read(buf, 64), 32u);
        EXPECT_EQ(dec.GetError(), u32(ZrStream::ERR_READ_ERROR));
        EXPECT_EQ(ZrLogger::s_pSingleton->m_uSequence, before + 1);
        EXPECT_EQ(dec.Read(buf, 64), 0u);
    }
    {
        // A final block whose length byte is 16 or more.
        ZrAes aes;
        aes.SetKey(KEY, 16);
        u8 block[16] = {};
        block[15] = 16;
        for (u32 i = 0; i < 16; ++i)
            block[i] ^= ZrAesBaseStream::DEFAULT_CHAINING_VALUE[i];
        aes.EncryptBlock(block, block);
        ZrMemStream in(block, 16);
        ZrRefObject::AddRef(&in);
        ZrAesDecryptStream dec(&in);
        dec.SetKey(KEY, 16);
        u8 buf[16];
        EXPECT_EQ(dec.Read(buf, 16), 0u);
        EXPECT_EQ(dec.GetError(), u32(ZrStream::ERR_READ_ERROR));
    }
}

TEST(ZrAesStreamTest, InnerFailureIsCopied)
{
    ZrMemStream in("0123456789abcdef0123456789abcdef", 32);
    ZrRefObject::AddRef(&in);
    in.SetError(ZrStream::ERR_EOF_ERROR);
    ZrAesDecryptStream dec(&in);
    dec.SetKey(KEY, 16);
    u8 buf[16];
    EXPECT_EQ(dec.Read(buf, 16), 0u);
    EXPECT_EQ(dec.GetError(), u32(ZrStream::ERR_EOF_ERROR));
}
