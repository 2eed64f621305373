// ZrAes tests: the FIPS-197 example vectors for every key length, both directions, and refused key lengths.
#include "io/ZrAes.h"

#include "core/ZrLogger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<u8> AesHex(const char* text)
{
    std::vector<u8> out;
    for (const char* p = text; p[0] && p[1]; p += 2)
        out.push_back(u8(std::stoi(std::string(p, 2), nullptr, 16)));
    return out;
}

struct AesRow
{
    const char* key;
    const char* plain;
    const char* cipher;
    u32 rounds;
};
} // namespace

TEST(ZrAesTest, Fips197Vectors)
{
    const AesRow rows[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32",
         10},
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a",
         10},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191", 12},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089", 14},
    };
    for (const AesRow& row : rows) {
        std::vector<u8> key = AesHex(row.key), plain = AesHex(row.plain), cipher = AesHex(row.cipher);
        ZrAes aes;
        ASSERT_TRUE(aes.SetKey(key.data(), u32(key.size())));
        EXPECT_EQ(aes.GetRounds(), row.rounds);
        u8 out[16];
        aes.EncryptBlock(plain.data(), out);
        EXPECT_EQ(std::vector<u8>(out, out + 16), cipher) << row.key;
        aes.DecryptBlock(cipher.data(), out);
        EXPECT_EQ(std::vector<u8>(out, out + 16), plain) << row.key;
        // In place.
        u8 buf[16];
        std::copy(plain.begin(), plain.end(), buf);
        aes.EncryptBlock(buf, buf);
        aes.DecryptBlock(buf, buf);
        EXPECT_EQ(std::vector<u8>(buf, buf + 16), plain);
    }
}

TEST(ZrAesTest, BadKeyLengthIsRefused)
{
    ZrLogger::Create();
    u8 key[33] = {};
    for (u32 length : {0u, 15u, 17u, 33u}) {
        ZrAes aes;
        EXPECT_FALSE(aes.SetKey(key, length));
        EXPECT_FALSE(aes.HasKey());
    }
    ZrAes aes;
    EXPECT_FALSE(aes.SetKey(nullptr, 16));
}
