// ZrRefPtr tests with both counted bases, the counted string and the callback list.
#include "core/ZrRefPtr.h"

#include "rtti/ZrCallbackList.h"
#include "rtti/ZrRefString8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_vEvents;

class Counted : public ZrRefObject
{
public:
    explicit Counted(const char* name) : m_pName(name) {}
    ~Counted() override { s_vEvents.push_back(std::string("delete ") + m_pName); }
    const char* m_pName;
    // The only other reference of another object, to test assignment order.
    ZrRefPtr<Counted> m_kChild;
};

class WithShutdown : public ZrRefObjectShutdown
{
public:
    ~WithShutdown() override { s_vEvents.push_back("delete"); }
    void OnShutdown() override { s_vEvents.push_back("shutdown"); }
};
} // namespace

TEST(ZrRefPtr, CountsFollowTheHandles)
{
    s_vEvents.clear();
    Counted* a = new Counted("a");
    {
        ZrRefPtr<Counted> h1(a);
        EXPECT_EQ(a->GetRefCount(), 1);
        ZrRefPtr<Counted> h2(h1);
        EXPECT_EQ(a->GetRefCount(), 2);
        h2.Reset(a); // the pointer it holds: unchanged
        EXPECT_EQ(a->GetRefCount(), 2);
        h2 = h2;
        h1.Assign(h2);
        EXPECT_EQ(a->GetRefCount(), 2);
        h2.Release();
        EXPECT_EQ(h2.Get(), nullptr);
        EXPECT_EQ(a->GetRefCount(), 1);
        EXPECT_TRUE(s_vEvents.empty());
    }
    EXPECT_EQ(s_vEvents, (std::vector<std::string>{"delete a"}));
}

TEST(ZrRefPtr, NullHandlesTouchNoCount)
{
    ZrRefPtr<Counted> empty;
    ZrRefPtr<Counted> copy(empty);
    EXPECT_FALSE(copy);
    copy.Release();
    copy.Reset(nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
}

TEST(ZrRefPtr, ReassigningReleasesTheOldObject)
{
    s_vEvents.clear();
    ZrRefPtr<Counted> h(new Counted("a"));
    ZrRefPtr<Counted> other(new Counted("b"));
    h = other;
    EXPECT_EQ(s_vEvents, (std::vector<std::string>{"delete a"}));
    EXPECT_EQ(other->GetRefCount(), 2);
    ZrRefPtr<Counted> moved(static_cast<ZrRefPtr<Counted>&&>(other));
    EXPECT_EQ(moved->GetRefCount(), 2);
    EXPECT_FALSE(other);
}

TEST(ZrRefPtr, AssigningAnObjectKeptAliveOnlyByTheOldOneIsSafe)
{
    s_vEvents.clear();
    ZrRefPtr<Counted> h(new Counted("parent"));
    h->m_kChild.Reset(new Counted("child"));
    // The child's only other reference dies with the parent: the child must be referenced first.
    h.Assign(h->m_kChild);
    EXPECT_EQ(s_vEvents, (std::vector<std::string>{"delete parent"}));
    EXPECT_STREQ(h->m_pName, "child");
    EXPECT_EQ(h->GetRefCount(), 1);
}

TEST(ZrRefPtr, ShutdownHookRunsBeforeTheDestructor)
{
    s_vEvents.clear();
    ZrRefPtr<WithShutdown> h1(new WithShutdown);
    ZrRefPtr<WithShutdown> h2(h1);
    h1.Release();
    EXPECT_TRUE(s_vEvents.empty());
    h2.Release();
    EXPECT_EQ(s_vEvents, (std::vector<std::string>{"shutdown", "delete"}));

    s_vEvents.clear();
    ZrRefPtr<Counted>(new Counted("plain"));
    EXPECT_EQ(s_vEvents, (std::vector<std::string>{"delete plain"})); // no shutdown for a plain counted object
}

TEST(ZrRefString8, ClearKeepsTheObject)
{
    ZrRefString8Ptr text(new ZrRefString8);
    EXPECT_TRUE(text->m_str.IsEmpty());
    text->m_str = "Error parsing settings.xml";
    ZrRefString8Ptr shared(text);
    EXPECT_STREQ(shared->m_str.CStr(), "Error parsing settings.xml");
    text->Clear();
    EXPECT_TRUE(shared->m_str.IsEmpty());
    EXPECT_EQ(text->GetRefCount(), 2);
}

namespace
{
class Handler : public ZrAbstractHandler
{
public:
    Handler(int id, bool answer, std::vector<int>* calls, int* destroyed)
        : m_iId(id), m_bAnswer(answer), m_pCalls(calls), m_pDestroyed(destroyed)
    {
    }
    ~Handler() override { ++*m_pDestroyed; }
    bool Handle(uintptr_t a, uintptr_t b) override
    {
        m_pCalls->push_back(m_iId * 100 + static_cast<int>(a + b));
        return m_bAnswer;
    }
    int m_iId;
    bool m_bAnswer;
    std::vector<int>* m_pCalls;
    int* m_pDestroyed;
};
} // namespace

TEST(ZrCallbackList, DispatchCallsTheKeyedHandlersInOrder)
{
    std::vector<int> calls;
    int destroyed = 0;
    {
        ZrRefPtr<ZrCallbackList> list(new ZrCallbackList);
        list->PushBack(new Handler(1, false, &calls, &destroyed), 7);
        list->PushBack(new Handler(2, true, &calls, &destroyed), 8);
        list->PushBack(new Handler(3, false, &calls, &destroyed), 7);
        EXPECT_EQ(list->GetCount(), 3u);

        EXPECT_FALSE(list->Dispatch(1, 2, 7)); // both answer false
        EXPECT_EQ(calls, (std::vector<int>{103, 303}));
        calls.clear();
        EXPECT_TRUE(list->Dispatch(0, 5, 8));
        EXPECT_EQ(calls, (std::vector<int>{205}));
        calls.clear();
        EXPECT_FALSE(list->Dispatch(0, 0, 99)); // no handler under the key
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 3); // the last reference destroyed the handlers
}
