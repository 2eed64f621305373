// EnSharedString tests: interning, counting, freeing, hashing and bucket sharing of the shared-string table.
#include "engine/main/EnSharedString.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class EnSharedStringTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
    EnSharedStringTable& Table() { return *EnSharedStringTable::Get(); }
};

u32 LoopHash(const char* pc)
{
    u32 h = 0;
    for (; *pc; ++pc)
        h = h * 33 + u32(i32(static_cast<signed char>(*pc)));
    return h % 513;
}
} // namespace

TEST_F(EnSharedStringTest, InterningCountsHoldersAndFreesWithTheLast)
{
    u32 uEntries = Table().GetEntryCount();
    const char* pcFirst;
    {
        EnFixedString a("Scene Root Unique");
        EnFixedString b("Scene Root Unique");
        pcFirst = a.GetString();
        EXPECT_EQ(a.GetString(), b.GetString());
        EXPECT_EQ(EnFixedString::GetRefCount(a.GetString()), 3u); // the table and two holders
        EXPECT_EQ(Table().GetEntryCount(), uEntries + 1);
        a = a; // self-assignment keeps the count
        b = a;
        EXPECT_EQ(EnFixedString::GetRefCount(a.GetString()), 3u);
        EXPECT_TRUE(a.EqualsText("Scene Root Unique"));
        EXPECT_TRUE(a.EqualsNoCase("scene ROOT unique"));
        EXPECT_FALSE(a.EqualsText(nullptr));
    }
    EXPECT_EQ(Table().GetEntryCount(), uEntries);
    EnFixedString c("Scene Root Unique");
    EXPECT_EQ(EnFixedString::GetRefCount(c.GetString()), 2u);
    (void)pcFirst;

    EnFixedString kNull(nullptr);
    EXPECT_TRUE(kNull.IsNull());
    EnFixedString kEmpty("");
    EXPECT_FALSE(kEmpty.IsNull());
    EXPECT_EQ(kEmpty.GetLength(), 0u);
    EXPECT_EQ(EnFixedString("").GetString(), kEmpty.GetString());
}

TEST_F(EnSharedStringTest, HashMatchesTheCharacterLoopAndSharedBucketsKeepBoth)
{
    const char* const TEXTS[] = {"a", "\xE9", "abcd", "abcde", "EnNode"};
    for (const char* pc : TEXTS)
        EXPECT_EQ(EnSharedStringTable::HashString(pc, u32(std::string(pc).size())), LoopHash(pc)) << pc;

    // Find two texts of one length that share a bucket.
    std::string kFirst = "k000", kSecond;
    for (u32 i = 1; i < 100000 && kSecond.empty(); ++i) {
        char ac[8];
        std::snprintf(ac, sizeof ac, "k%03u", i % 1000);
        std::string s = std::string(ac).substr(0, 4);
        s[0] = char('a' + i / 1000 % 26);
        if (s != kFirst && LoopHash(s.c_str()) == LoopHash(kFirst.c_str()))
            kSecond = s;
    }
    ASSERT_FALSE(kSecond.empty());
    u32 uCollisions = Table().GetCollisionCount();
    EnFixedString a(kFirst.c_str()), b(kSecond.c_str());
    EXPECT_NE(a.GetString(), b.GetString());
    EXPECT_STREQ(a.GetString(), kFirst.c_str());
    EXPECT_STREQ(b.GetString(), kSecond.c_str());
    EXPECT_GE(Table().GetCollisionCount(), uCollisions + 1);
    EXPECT_EQ(EnFixedString(kSecond.c_str()).GetString(), b.GetString());
}

TEST(EnStrcpy, BoundedCopiesAlwaysTerminate)
{
    char ac[6];
    EXPECT_STREQ(EnStrcpy(ac, sizeof ac, "abcdefgh"), "abcde");
    EXPECT_STREQ(EnStrncpy(ac, sizeof ac, "abcdefgh", 2), "ab");
    EXPECT_STREQ(EnStrcat(ac, sizeof ac, "xyz1234"), "abxyz");
    EXPECT_STREQ(EnStrcpy(ac, sizeof ac, nullptr), "");
}
