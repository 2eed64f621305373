// ZrStringTable tests: interning shares buffers, purge empties, threads intern the same names safely.
#include "core/ZrStringTable.h"

#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "core/ZrThreadSystem.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
class ZrStringTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrStringTable::Create();
    }
    void TearDown() override { ZrStringTable::Destroy(); }
};
} // namespace

TEST_F(ZrStringTableTest, EqualStringsShareOneBuffer)
{
    ZrString8 a("Goalkeeper");
    ZrString8 b("Goalkeeper");
    ASSERT_NE(a.m_pText, b.m_pText);
    EXPECT_TRUE(ZrStringTable::Intern(a));
    EXPECT_TRUE(ZrStringTable::Intern(b));
    EXPECT_EQ(a.m_pText, b.m_pText);
    EXPECT_EQ(ZrStringTable::GetCount8(), 1u);

    ZrString8 other("Striker");
    ZrStringTable::Intern(other);
    EXPECT_NE(other.m_pText, a.m_pText);
    EXPECT_EQ(ZrStringTable::GetCount8(), 2u);

    ZrString16 w1(u"Tr\u00E4ner");
    ZrString16 w2(u"Tr\u00E4ner");
    ZrStringTable::Intern(w1);
    ZrStringTable::Intern(w2);
    EXPECT_EQ(w1.m_pText, w2.m_pText);
    EXPECT_EQ(ZrStringTable::GetCount16(), 1u);
}

TEST_F(ZrStringTableTest, InternedBuffersStayCopyOnWrite)
{
    ZrString8 a("Name");
    ZrStringTable::Intern(a);
    a.Append("!");
    ZrString8 b("Name");
    ZrStringTable::Intern(b);
    EXPECT_STREQ(b.CStr(), "Name");
    EXPECT_STREQ(a.CStr(), "Name!");
}

TEST_F(ZrStringTableTest, PurgeEmptiesAndGrowthKeepsEveryEntry)
{
    std::vector<ZrString8> names;
    for (u32 i = 0; i < 500; ++i) {
        ZrString8 name("name");
        name = name + ZrString8().SetNumber(i).CStr();
        ZrStringTable::Intern(name);
        names.push_back(name);
    }
    EXPECT_EQ(ZrStringTable::GetCount8(), 500u);
    for (u32 i = 0; i < 500; ++i) {
        ZrString8 again("name");
        again = again + ZrString8().SetNumber(i).CStr();
        ZrStringTable::Intern(again);
        EXPECT_EQ(again.m_pText, names[i].m_pText) << i;
    }
    ZrStringTable::Purge();
    EXPECT_EQ(ZrStringTable::GetCount8(), 0u);
    EXPECT_STREQ(names[7].CStr(), "name7") << "strings outlive a purge";
}

TEST_F(ZrStringTableTest, ThreadsInterningTheSameNamesAgree)
{
    // Multi-threaded mode: the allocator and the locks take their real locks.
    ASSERT_TRUE(ZrThreadSystem::Start());
    constexpr int kThreads = 4;
    std::vector<std::vector<const char*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen] {
            for (u32 i = 0; i < 200; ++i) {
                ZrString8 name("n");
                name = name + ZrString8().SetNumber(i).CStr();
                ZrStringTable::Intern(name);
                seen[t].push_back(name.m_pText);
                ZrString8 keep(name);
                (void)keep;
            }
        });
    for (auto& thread : threads)
        thread.join();
    ZrThreadSystem::Shutdown();
    EXPECT_EQ(ZrStringTable::GetCount8(), 200u);
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(seen[t], seen[0]);
}

TEST(ZrStringTableOutside, InternWithoutTablesLeavesTheString)
{
    ZrLogger::Create();
    ASSERT_FALSE(ZrStringTable::Exists());
    ZrString8 a("x");
    const char* before = a.m_pText;
    EXPECT_FALSE(ZrStringTable::Intern(a));
    EXPECT_EQ(a.m_pText, before);
}
