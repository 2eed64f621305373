// ZrDelegateMap tests: calls by name in order of addition, changes during a call deferred, growth and shrinking.
#include "core/ZrDelegateMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Target
{
    ZrDelegateMap* m_pMap = nullptr;
    std::vector<int>* m_pLog = nullptr;
    int m_iId = 0;
    bool m_bAddOtherOnCall = false;
    bool m_bRemoveSelfOnCall = false;
    Target* m_pOther = nullptr;
};

void Called(void* object)
{
    Target* t = static_cast<Target*>(object);
    t->m_pLog->push_back(t->m_iId);
    if (t->m_bAddOtherOnCall)
        t->m_pMap->Add(ZrConstString16(u"go"), ZrDelegate(t->m_pOther, Called));
    if (t->m_bRemoveSelfOnCall)
        t->m_pMap->Remove(ZrConstString16(u"go"), ZrDelegate(t, Called));
}

void Call(const ZrDelegate& d, void*)
{
    reinterpret_cast<ZrDelegate::Function0>(d.m_pFunction)(d.m_pObject);
}
} // namespace

TEST(ZrDelegateMap, CallsTheDelegatesOfOneNameInOrderAndNoDuplicates)
{
    ZrDelegateMap map;
    std::vector<int> log;
    Target a{&map, &log, 1}, b{&map, &log, 2}, c{&map, &log, 3};
    map.Add(ZrConstString16(u"go"), ZrDelegate(&a, Called));
    map.Add(ZrConstString16(u"go"), ZrDelegate(&b, Called));
    map.Add(ZrConstString16(u"go"), ZrDelegate(&a, Called));
    map.Add(ZrConstString16(u"stop"), ZrDelegate(&c, Called));
    EXPECT_EQ(map.GetCount(), 3u);
    EXPECT_TRUE(map.InvokeEach(ZrConstString16(u"go"), Call, nullptr));
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_FALSE(map.InvokeEach(ZrConstString16(u"Go"), Call, nullptr)); // names are case-sensitive
    EXPECT_EQ(log.size(), 2u);
}

TEST(ZrDelegateMap, ChangesDuringACallWaitForItsEnd)
{
    ZrDelegateMap map;
    std::vector<int> log;
    Target b{&map, &log, 2};
    Target a{&map, &log, 1, true, true, &b};
    map.Add(ZrConstString16(u"go"), ZrDelegate(&a, Called));
    map.InvokeEach(ZrConstString16(u"go"), Call, nullptr);
    // a added b and removed itself while called: neither took effect during the call.
    EXPECT_EQ(log, (std::vector<int>{1}));
    EXPECT_FALSE(map.Contains(ZrConstString16(u"go"), ZrDelegate(&a, Called)));
    EXPECT_TRUE(map.Contains(ZrConstString16(u"go"), ZrDelegate(&b, Called)));
    map.InvokeEach(ZrConstString16(u"go"), Call, nullptr);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(map.GetDepth(), 0);
}

TEST(ZrDelegateMap, GrowsWithItsLoadAndShrinksBelowAQuarterOfIt)
{
    ZrDelegateMap map;
    std::vector<Target> targets(100);
    std::vector<int> log;
    for (Target& t : targets) {
        t.m_pLog = &log;
        map.Add(ZrConstString16(u"go"), ZrDelegate(&t, Called));
    }
    EXPECT_EQ(map.GetCount(), 100u);
    EXPECT_GE(map.GetBucketCount() * ZrDelegateMap::MAX_LOAD, 100u);
    const u32 grown = map.GetBucketCount();
    EXPECT_GT(grown, ZrDelegateMap::MIN_BUCKETS);
    for (size_t i = 0; i < targets.size(); ++i)
        targets[i].m_iId = static_cast<int>(i);
    map.InvokeEach(ZrConstString16(u"go"), Call, nullptr);
    for (size_t i = 0; i < log.size(); ++i)
        ASSERT_EQ(log[i], static_cast<int>(i)); // order of addition survives the rehashes
    for (size_t i = 10; i < targets.size(); ++i)
        map.Remove(ZrConstString16(u"go"), ZrDelegate(&targets[i], Called));
    EXPECT_EQ(map.GetCount(), 10u);
    EXPECT_LT(map.GetBucketCount(), grown);
    EXPECT_LT(map.GetCount() * 4, map.GetBucketCount() * ZrDelegateMap::MAX_LOAD * 4);
    for (size_t i = 0; i < 10; ++i)
        map.Remove(ZrConstString16(u"go"), ZrDelegate(&targets[i], Called));
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetBucketCount(), ZrDelegateMap::MIN_BUCKETS);
}
