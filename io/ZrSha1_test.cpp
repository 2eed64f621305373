// ZrSha1 tests: the FIPS 180 example digests, fed whole and in uneven pieces.
#include "io/ZrSha1.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
struct Sha1Row
{
    std::string input;
    u32 digest[5];
};
} // namespace

TEST(ZrSha1Test, StandardVectors)
{
    const Sha1Row rows[] = {
        {"abc", {0xa9993e36, 0x4706816a, 0xba3e2571, 0x7850c26c, 0x9cd0d89d}},
        {"", {0xda39a3ee, 0x5e6b4b0d, 0x3255bfef, 0x95601890, 0xafd80709}},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         {0x84983e44, 0x1c3bd26e, 0xbaae4aa1, 0xf95129e5, 0xe54670f1}},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopq"
         "rstu",
         {0xa49b2446, 0xa02c645b, 0xf419f995, 0xb6709125, 0x3a04a259}},
        {std::string(1000000, 'a'), {0x34aa973c, 0xd4c4daa4, 0xf61eeb2b, 0xdbad2731, 0x6534016f}},
    };
    for (const Sha1Row& row : rows) {
        u32 digest[5];
        ZrSha1::Compute(row.input.data(), row.input.size(), digest);
        for (u32 i = 0; i < 5; ++i)
            EXPECT_EQ(digest[i], row.digest[i]) << "input length " << row.input.size() << " word " << i;

        // The same bytes in pieces of 1, 7, 63 and 65 bytes give the same digest.
        for (u64 piece : {1u, 7u, 63u, 65u}) {
            ZrSha1 sha;
            for (u64 at = 0; at < row.input.size(); at += piece)
                sha.Update(row.input.data() + at, std::min<u64>(piece, row.input.size() - at));
            u32 pieced[5];
            sha.Finish(pieced);
            EXPECT_EQ(0, std::memcmp(pieced, digest, sizeof(digest))) << "piece " << piece;
        }
    }
}

TEST(ZrSha1Test, PaddingBoundaries)
{
    // 55 bytes fit the length in one block, 56 need a second one; both must differ from each other and be stable.
    std::string a(55, 'x'), b(56, 'x');
    u32 da[5], db[5], da2[5];
    ZrSha1::Compute(a.data(), a.size(), da);
    ZrSha1::Compute(b.data(), b.size(), db);
    ZrSha1 sha;
    sha.Update(a.data(), a.size());
    sha.Finish(da2);
    EXPECT_EQ(0, std::memcmp(da, da2, sizeof(da)));
    EXPECT_NE(0, std::memcmp(da, db, sizeof(da)));
    sha.Reset();
    sha.Update(b.data(), b.size());
    sha.Finish(da2);
    EXPECT_EQ(0, std::memcmp(db, da2, sizeof(db)));
}
