// ZrDelegateList tests: no duplicates, and additions and removals during calls applied when the outermost call ends.
#include "core/ZrDelegateList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Recorder
{
    ZrDelegateList* m_pList = nullptr;
    std::vector<int>* m_pLog = nullptr;
    int m_iId = 0;
    // What the delegate does to the list when called.
    enum EAction
    {
        ACTION_NONE,
        ACTION_REMOVE_SELF,
        ACTION_ADD_OTHER,
        ACTION_ADD_AND_REMOVE_OTHER,
        ACTION_NEST,
    } m_eAction = ACTION_NONE;
    Recorder* m_pOther = nullptr;
    u32 m_uLastArgs[3] = {};
};

void Record(void* object, u32 a);

ZrDelegate Of(Recorder* r)
{
    return ZrDelegate(r, Record);
}

void Record(void* object, u32 a)
{
    Recorder* r = static_cast<Recorder*>(object);
    r->m_pLog->push_back(r->m_iId);
    r->m_uLastArgs[0] = a;
    switch (r->m_eAction) {
    case Recorder::ACTION_REMOVE_SELF:
        r->m_pList->Remove(Of(r));
        break;
    case Recorder::ACTION_ADD_OTHER:
        r->m_pList->Add(Of(r->m_pOther));
        break;
    case Recorder::ACTION_ADD_AND_REMOVE_OTHER:
        r->m_pList->Add(Of(r->m_pOther));
        r->m_pList->Remove(Of(r->m_pOther));
        break;
    case Recorder::ACTION_NEST:
        r->m_eAction = Recorder::ACTION_NONE; // nest once
        r->m_pList->Remove(Of(r->m_pOther));
        r->m_pList->Invoke(a + 1);
        // The inner call returned, yet the outer one is still running: the removal waits.
        EXPECT_TRUE(r->m_pList->Contains(Of(r->m_pOther)));
        break;
    case Recorder::ACTION_NONE:
        break;
    }
}

class ZrDelegateListTest : public testing::Test
{
protected:
    Recorder& Make(int id)
    {
        Recorder& r = m_aRecorders[id];
        r.m_pList = &m_kList;
        r.m_pLog = &m_vLog;
        r.m_iId = id;
        return r;
    }
    std::vector<int> Run(u32 a = 7)
    {
        m_vLog.clear();
        EXPECT_TRUE(m_kList.Invoke(a));
        return m_vLog;
    }

    ZrDelegateList m_kList;
    std::vector<int> m_vLog;
    Recorder m_aRecorders[4];
};
} // namespace

TEST_F(ZrDelegateListTest, NoDuplicatesAndRemovingAnAbsentDelegateChangesNothing)
{
    Recorder& a = Make(0);
    Recorder& b = Make(1);
    m_kList.Add(Of(&a));
    m_kList.Add(Of(&a));
    m_kList.Add(Of(&b));
    EXPECT_EQ(m_kList.GetCount(), 2u);
    EXPECT_EQ(Run(), (std::vector<int>{0, 1}));
    EXPECT_EQ(a.m_uLastArgs[0], 7u);
    m_kList.Remove(Of(&m_aRecorders[2]));
    EXPECT_EQ(m_kList.GetCount(), 2u);
    m_kList.Remove(Of(&a));
    EXPECT_EQ(Run(), (std::vector<int>{1}));
    // Same object, other function: a different delegate.
    m_kList.Add(ZrDelegate(&b, [](void*, u32) {}));
    EXPECT_EQ(m_kList.GetCount(), 2u);
}

TEST_F(ZrDelegateListTest, SelfRemovalTakesEffectAfterTheWalk)
{
    Recorder& a = Make(0);
    Recorder& b = Make(1);
    a.m_eAction = Recorder::ACTION_REMOVE_SELF;
    m_kList.Add(Of(&a));
    m_kList.Add(Of(&b));
    EXPECT_EQ(Run(), (std::vector<int>{0, 1})); // the walk goes on undisturbed
    EXPECT_EQ(Run(), (std::vector<int>{1}));
}

TEST_F(ZrDelegateListTest, RemovalOfALaterDelegateStillCallsItInThisWalk)
{
    Recorder& a = Make(0);
    Recorder& b = Make(1);
    a.m_eAction = Recorder::ACTION_ADD_AND_REMOVE_OTHER;
    a.m_pOther = &b;
    m_kList.Add(Of(&a));
    m_kList.Add(Of(&b));
    EXPECT_EQ(Run(), (std::vector<int>{0, 1}));
    // Add (refused as a duplicate) then remove: b is gone afterwards.
    a.m_eAction = Recorder::ACTION_NONE;
    EXPECT_EQ(Run(), (std::vector<int>{0}));
}

TEST_F(ZrDelegateListTest, AdditionIsCalledFromTheNextInvoke)
{
    Recorder& a = Make(0);
    Recorder& b = Make(1);
    a.m_eAction = Recorder::ACTION_ADD_OTHER;
    a.m_pOther = &b;
    m_kList.Add(Of(&a));
    EXPECT_EQ(Run(), (std::vector<int>{0}));
    EXPECT_EQ(Run(), (std::vector<int>{0, 1})); // once, though a adds it again
    EXPECT_EQ(m_kList.GetCount(), 2u);
}

TEST_F(ZrDelegateListTest, AbsentDelegateAddedAndRemovedInOneInvokeIsGone)
{
    Recorder& a = Make(0);
    Recorder& b = Make(1);
    a.m_eAction = Recorder::ACTION_ADD_AND_REMOVE_OTHER;
    a.m_pOther = &b;
    m_kList.Add(Of(&a));
    EXPECT_EQ(Run(), (std::vector<int>{0}));
    EXPECT_FALSE(m_kList.Contains(Of(&b)));
    EXPECT_EQ(m_kList.GetCount(), 1u);
}

TEST_F(ZrDelegateListTest, NestedInvokesApplyChangesWhenTheOutermostReturns)
{
    Recorder& a = Make(0);
    Recorder& b = Make(1);
    a.m_eAction = Recorder::ACTION_NEST;
    a.m_pOther = &b;
    m_kList.Add(Of(&a));
    m_kList.Add(Of(&b));
    // Outer: a (nests: a, b), then b; the removal of b waits for the outer call.
    EXPECT_EQ(Run(), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(m_kList.GetDepth(), 0);
    EXPECT_FALSE(m_kList.Contains(Of(&b)));
    EXPECT_EQ(Run(), (std::vector<int>{0}));
}

namespace
{
void Sum0(void* object)
{
    *static_cast<u32*>(object) += 1;
}
void Sum2(void* object, u32 a, u32 b)
{
    *static_cast<u32*>(object) += a * b;
}
void Sum3(void* object, u32 a, u32 b, u32 c)
{
    *static_cast<u32*>(object) += a + b + c;
}
} // namespace

TEST(ZrDelegateList, EveryArityPassesItsArguments)
{
    u32 total = 0;
    ZrDelegateList l0, l2, l3;
    l0.Add(ZrDelegate(&total, Sum0));
    l2.Add(ZrDelegate(&total, Sum2));
    l3.Add(ZrDelegate(&total, Sum3));
    l0.Invoke0();
    EXPECT_EQ(total, 1u);
    l2.Invoke2(3, 4);
    EXPECT_EQ(total, 13u);
    l3.Invoke3(1, 2, 3);
    EXPECT_EQ(total, 19u);
}

TEST(ZrDelegateList, ApplyPendingDuringACallKeepsTheRequestsQueued)
{
    struct Context
    {
        ZrDelegateList list;
        int calls = 0;
    } context;
    static auto other = [](void* object) { ++static_cast<Context*>(object)->calls; };
    auto first = [](void* object) {
        Context* c = static_cast<Context*>(object);
        c->list.Add(ZrDelegate(c, static_cast<ZrDelegate::Function0>(other)));
        c->list.ApplyPending(); // still inside the call: stays queued
    };
    context.list.Add(ZrDelegate(&context, static_cast<ZrDelegate::Function0>(first)));
    context.list.Invoke0();
    EXPECT_EQ(context.calls, 0);
    EXPECT_EQ(context.list.GetCount(), 2u);
    context.list.Invoke0();
    EXPECT_EQ(context.calls, 1);
}

TEST(ZrDelegateList, PointerArgumentsKeepTheirFullWidth)
{
    struct Seen
    {
        void* m_pA = nullptr;
        void* m_pB = nullptr;
    } seen;
    auto record = [](void* object, void* a, void* b) {
        static_cast<Seen*>(object)->m_pA = a;
        static_cast<Seen*>(object)->m_pB = b;
    };
    ZrDelegateList list;
    list.Add(ZrDelegate(&seen, static_cast<ZrDelegate::FunctionPointers2>(record)));
    // Addresses above 4 GiB would lose their high half through the 32-bit arities.
    void* high = reinterpret_cast<void*>(static_cast<uintptr_t>(0x123456789ABCull));
    list.Invoke2Pointers(high, &seen);
    EXPECT_EQ(seen.m_pA, high);
    EXPECT_EQ(seen.m_pB, &seen);
}

// A list of a function type of its own is walked with a caller that casts each function back to that type.
TEST(ZrDelegateList, InvokeEachCallsEveryDelegateWithTheContext)
{
    using Typed = void (*)(i32* object, i32 step);
    const Typed add = [](i32* object, i32 step) { *object += step; };
    // Stored erased, as ZrSocialObject stores its completion functions.
    const auto stored = reinterpret_cast<ZrDelegate::Function0>(reinterpret_cast<ZrDelegate::AnyFunction>(add));
    i32 first = 1, second = 10;
    ZrDelegateList list;
    list.Add(ZrDelegate(&first, stored));
    list.Add(ZrDelegate(&second, stored));
    i32 step = 5;
    list.InvokeEach(
        [](const ZrDelegate& d, void* context) {
            reinterpret_cast<Typed>(d.m_pFunction)(static_cast<i32*>(d.m_pObject), *static_cast<i32*>(context));
        },
        &step);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(second, 15);
}
