// ZrTlsSlot tests: per-thread values, null until set, and the list of live slots.
#include "core/ZrTlsSlot.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
ZrTlsSlot s_kStaticSlot;

bool InList(const ZrTlsSlot* slot)
{
    for (ZrTlsSlot* s = ZrTlsSlot::GetFirst(); s; s = s->GetNext())
        if (s == slot)
            return true;
    return false;
}
} // namespace

TEST(ZrTlsSlot, StaticSlotIsUsable)
{
    EXPECT_TRUE(s_kStaticSlot.IsValid());
    EXPECT_TRUE(InList(&s_kStaticSlot));
    int value = 0;
    s_kStaticSlot.Set(&value);
    EXPECT_EQ(s_kStaticSlot.Get(), &value);
    s_kStaticSlot.Set(nullptr);
    EXPECT_EQ(s_kStaticSlot.Get(), nullptr);
}

TEST(ZrTlsSlot, EveryThreadHasItsOwnValue)
{
    ZrTlsSlot slot;
    int mine = 0;
    slot.Set(&mine);
    constexpr int THREADS = 8;
    int values[THREADS] = {};
    bool ok[THREADS] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
        threads.emplace_back([&, i] {
            bool startsNull = slot.Get() == nullptr;
            slot.Set(&values[i]);
            std::this_thread::yield();
            ok[i] = startsNull && slot.Get() == &values[i];
        });
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < THREADS; ++i)
        EXPECT_TRUE(ok[i]) << "thread " << i;
    EXPECT_EQ(slot.Get(), &mine);
}

TEST(ZrTlsSlot, SlotsAreListedNewestFirstAndUnlinkedOnDestruction)
{
    ZrTlsSlot* a = new ZrTlsSlot;
    ZrTlsSlot* b = new ZrTlsSlot;
    EXPECT_EQ(ZrTlsSlot::GetFirst(), b);
    EXPECT_EQ(b->GetNext(), a);
    delete a;
    EXPECT_FALSE(InList(a));
    EXPECT_TRUE(InList(b));
    EXPECT_TRUE(InList(&s_kStaticSlot));
    delete b;
    EXPECT_FALSE(InList(b));
}

TEST(ZrTlsSlot, ManySlotsKeepSeparateValues)
{
    constexpr int COUNT = 32;
    std::vector<ZrTlsSlot*> slots;
    for (int i = 0; i < COUNT; ++i) {
        slots.push_back(new ZrTlsSlot);
        ASSERT_TRUE(slots.back()->IsValid());
        slots.back()->Set(reinterpret_cast<void*>(static_cast<uintptr_t>(i + 1)));
    }
    for (int i = 0; i < COUNT; ++i)
        EXPECT_EQ(slots[i]->Get(), reinterpret_cast<void*>(static_cast<uintptr_t>(i + 1)));
    for (ZrTlsSlot* s : slots)
        delete s;
}
