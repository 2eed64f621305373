// ZrDelegateSet tests: keyed order, masked unions and removals, and changes deferred until the outermost call ends.
#include "rtti/ZrDelegateSet.h"

#include "rtti/ZrEventMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_vCalls;

struct Named
{
    const char* m_pName;
    ZrDelegateSet* m_pSet = nullptr;
    // What the delegate does to the set during its call (keyed use).
    enum EAction
    {
        NONE,
        REMOVE_SELF,
        ADD_OTHER,
        INVOKE_AGAIN,
    } m_eAction = NONE;
    Named* m_pOther = nullptr;
    ZrDelegateSet::Key m_uKey = 1;

    static void Call(void* object, const ZrEventMessage& message)
    {
        auto* self = static_cast<Named*>(object);
        g_vCalls.push_back(self->m_pName);
        switch (self->m_eAction) {
        case REMOVE_SELF: self->m_pSet->RemoveByKey(self->m_uKey, self->Delegate()); break;
        case ADD_OTHER: self->m_pSet->AddByKey(self->m_uKey, self->m_pOther->Delegate()); break;
        case INVOKE_AGAIN:
            self->m_eAction = NONE;
            self->m_pSet->RemoveByKey(self->m_uKey, self->Delegate());
            self->m_pSet->Invoke(self->m_uKey, message);
            // The inner call returned, but the outer one still runs: the removal still waits.
            EXPECT_EQ(self->m_pSet->GetCount(self->m_uKey), 2u);
            break;
        case NONE: break;
        }
    }
    ZrEventDelegate Delegate() { return {this, &Named::Call}; }
};

std::vector<std::string> CallAll(ZrDelegateSet& set, ZrDelegateSet::Key key)
{
    g_vCalls.clear();
    ZrEventMessage message;
    set.Invoke(key, message);
    return g_vCalls;
}
} // namespace

TEST(ZrDelegateSet, KeyedNodesRunFirstThenNewest)
{
    ZrDelegateSet set;
    Named a{"A"}, b{"B"}, c{"C"}, x{"X"};
    set.AddByKey(1, a.Delegate());
    set.AddByKey(2, x.Delegate());
    set.AddByKey(1, b.Delegate());
    set.AddByKey(1 + 64, x.Delegate()); // same bucket, other key
    set.AddByKey(1, c.Delegate());
    EXPECT_EQ(CallAll(set, 1), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(set.GetCount(1), 3u);
    // Removing the first makes the newest the first.
    set.RemoveByKey(1, a.Delegate());
    EXPECT_EQ(CallAll(set, 1), (std::vector<std::string>{"C", "B"}));
    // Removing what is not there changes nothing.
    set.RemoveByKey(1, a.Delegate());
    set.RemoveByKey(3, b.Delegate());
    EXPECT_EQ(set.GetTotalCount(), 4u);
    EXPECT_TRUE(CallAll(set, 3).empty());
}

TEST(ZrDelegateSet, ChangesDuringACallWaitForTheOutermostReturn)
{
    ZrDelegateSet set;
    Named a{"A", &set, Named::REMOVE_SELF}, b{"B"}, late{"L"};
    Named adder{"D", &set, Named::ADD_OTHER, &late};
    set.AddByKey(1, a.Delegate());
    set.AddByKey(1, b.Delegate());
    set.AddByKey(1, adder.Delegate());
    // Node order A, D, B: A's removal and D's addition both wait.
    EXPECT_EQ(CallAll(set, 1), (std::vector<std::string>{"A", "D", "B"}));
    EXPECT_EQ(set.GetDeferredCount(), 0u);
    adder.m_eAction = Named::NONE;
    EXPECT_EQ(CallAll(set, 1), (std::vector<std::string>{"D", "L", "B"}));

    // Nested calls apply the queued removal only when the outermost returns.
    ZrDelegateSet nested;
    Named outer{"O", &nested, Named::INVOKE_AGAIN}, other{"P"};
    nested.AddByKey(1, outer.Delegate());
    nested.AddByKey(1, other.Delegate());
    EXPECT_EQ(CallAll(nested, 1), (std::vector<std::string>{"O", "O", "P", "P"}));
    EXPECT_EQ(nested.GetCount(1), 1u);
}

TEST(ZrDelegateSet, MasksUniteAndShrink)
{
    ZrDelegateSet set;
    Named w{"W"}, v{"V"};
    set.Add(0, w.Delegate());
    EXPECT_EQ(set.GetTotalCount(), 0u);
    set.Add(0x1, w.Delegate());
    set.Add(0x4, w.Delegate());
    set.Add(0x5, w.Delegate());
    EXPECT_EQ(set.GetTotalCount(), 1u);
    EXPECT_EQ(set.GetMask(w.Delegate()), 0x5u);
    set.Add(0x2, v.Delegate());

    g_vCalls.clear();
    ZrEventMessage message;
    set.InvokeMasked(0x4, message);
    EXPECT_EQ(g_vCalls, (std::vector<std::string>{"W"}));

    set.Remove(w.Delegate(), 0x2); // no bit of its mask: nothing
    EXPECT_EQ(set.GetMask(w.Delegate()), 0x5u);
    set.Remove(w.Delegate(), 0x1);
    EXPECT_EQ(set.GetMask(w.Delegate()), 0x4u);
    set.Remove(w.Delegate(), 0xFF);
    EXPECT_EQ(set.GetMask(w.Delegate()), 0u);
    EXPECT_EQ(set.GetTotalCount(), 1u);
}

namespace
{
struct MaskChanger
{
    ZrDelegateSet* m_pSet;
    u32 m_uCalls = 0;
    static void Call(void* object, const ZrEventMessage&)
    {
        auto* self = static_cast<MaskChanger*>(object);
        ++self->m_uCalls;
        self->m_pSet->Add(0x8, {self, &MaskChanger::Call});
        self->m_pSet->Remove({self, &MaskChanger::Call}, 0x1);
    }
};
} // namespace

TEST(ZrDelegateSet, MaskChangesDuringACallAreDeferred)
{
    ZrDelegateSet set;
    MaskChanger changer{&set};
    set.Add(0x1, {&changer, &MaskChanger::Call});
    ZrEventMessage message;
    set.InvokeMasked(0x1, message);
    EXPECT_EQ(changer.m_uCalls, 1u);
    EXPECT_EQ(set.GetMask({&changer, &MaskChanger::Call}), 0x8u);
}
