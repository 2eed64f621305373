// ZrGomapStatusEffects tests: merge rules, comparison and the two hashes, the snapshot walk, the world status the
// factory shares, and the prerequisite trees and filter test evaluated on such sets.
#include "ai/ZrGomapStatusEffects.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapModule.h"
#include "ai/ZrGomapPrerequisite.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
ZrLabel8 Raw(u32 value)
{
    ZrLabel8 label;
    label.m_uValue = value;
    return label;
}

ZrGomapStatusEffect Effect(u32 label, bool value, bool filter = false, u32 scope = STATUS_EFFECT_SCOPE_GOMAP)
{
    return ZrGomapStatusEffect{Raw(label), value, filter, scope};
}

ZrGomapStatusEffects Set(std::initializer_list<ZrGomapStatusEffect> effects)
{
    ZrGomapStatusEffects set;
    for (const ZrGomapStatusEffect& effect : effects)
        set.SetEffect(effect);
    return set;
}

ZrGomapPrerequisite Leaf(u32 label, bool value)
{
    return ZrGomapPrerequisite(Raw(label), value);
}

class StatusEffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGomapStatusEffects::CreateStatusLock();
    }
    void TearDown() override
    {
        ZrGomapFactory::Destroy();
        ZrGomapStatusEffects::DestroyStatusLock();
    }
};
} // namespace

TEST_F(StatusEffectsTest, MergeRemovesAPlainFalseAndKeepsAFilteredOneSortedBySize)
{
    ZrGomapStatusEffects set = Set({Effect(30, true), Effect(10, true), Effect(20, true)});
    std::vector<ZrGomapStatusEffect> effects = set.GetEffects();
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0].m_kLabel.m_uValue, 10u);
    EXPECT_EQ(effects[2].m_kLabel.m_uValue, 30u);

    // Overwriting keeps size and order.
    set.SetEffect(Effect(20, false, true, STATUS_EFFECT_SCOPE_PLACE));
    effects = set.GetEffects();
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[1].m_kLabel.m_uValue, 20u);
    EXPECT_EQ(effects[1].m_eScope, u32(STATUS_EFFECT_SCOPE_PLACE));

    set.MergeEffect(Effect(10, false, false));
    EXPECT_EQ(set.GetCount(), 2u);
    ZrGomapStatusEffect found;
    EXPECT_FALSE(set.GetEffect(Raw(10), found));

    set.MergeEffect(Effect(30, false, true));
    ASSERT_TRUE(set.GetEffect(Raw(30), found));
    EXPECT_FALSE(found.m_bValue);
    EXPECT_TRUE(found.m_bFilter);
    EXPECT_FALSE(set.GetEffectValue(Raw(30)));
    EXPECT_EQ(set.GetFootprint(), 16u * 2u + 4u);

    set.RemoveActionScopeEffects();
    EXPECT_EQ(set.GetCount(), 2u);
    set.SetEffect(Effect(5, true, false, STATUS_EFFECT_SCOPE_ACTION));
    set.RemoveActionScopeEffects();
    EXPECT_FALSE(set.GetEffect(Raw(5), found));
    EXPECT_EQ(set.GetCount(), 2u);
}

TEST_F(StatusEffectsTest, HashesFollowTheTrueLabelsOnly)
{
    EXPECT_EQ(Set({Effect(128, true)}).GetStatusHash(), 2096091541u);
    EXPECT_EQ(Set({Effect(1, true)}).GetStatusHash(), 212812234u);
    EXPECT_EQ(ZrGomapStatusEffects().GetStatusHash(), 0u);
    EXPECT_EQ(Set({Effect(7, false, true)}).GetStatusHash(), 2166136261u);

    const ZrGomapStatusEffects a = Set({Effect(1, true), Effect(9, false, true)});
    const ZrGomapStatusEffects b = Set({Effect(1, true), Effect(4, false, true), Effect(9, false, true)});
    EXPECT_EQ(ZrGomapStatusEffects::CompareEffects(a, b), 0u);
    EXPECT_EQ(a.GetStatusHash(), b.GetStatusHash());

    // The action scope leaves the second hash only; a change resets the cache.
    ZrGomapStatusEffects c = Set({Effect(1, true), Effect(128, true, false, STATUS_EFFECT_SCOPE_ACTION)});
    EXPECT_EQ(c.GetStatusHashWithoutActionScope(), 212812234u);
    EXPECT_NE(c.GetStatusHash(), 212812234u);
    c.RemoveActionScopeEffects();
    EXPECT_EQ(c.GetStatusHash(), 212812234u);
    ZrGomapStatusEffects copy(c);
    EXPECT_EQ(copy.GetStatusHash(), 212812234u);
}

TEST_F(StatusEffectsTest, ComparisonOrdersByTheFirstDifferingTrueLabel)
{
    const ZrGomapStatusEffects a = Set({Effect(10, true)});
    const ZrGomapStatusEffects b = Set({Effect(10, true), Effect(20, true)});
    EXPECT_EQ(ZrGomapStatusEffects::CompareEffects(a, b), 1u);
    EXPECT_EQ(ZrGomapStatusEffects::CompareEffects(b, a), 2u);
    EXPECT_EQ(ZrGomapStatusEffects::CompareEffects(Set({Effect(5, true)}), Set({Effect(6, true)})), 1u);
    // Labels order as unsigned numbers.
    EXPECT_EQ(ZrGomapStatusEffects::CompareEffects(Set({Effect(0x80000000u, true)}), Set({Effect(6, true)})), 2u);
}

TEST_F(StatusEffectsTest, TheWalkSeesASnapshotTheCallbackMayChange)
{
    ZrGomapStatusEffects set = Set({Effect(1, true), Effect(2, true), Effect(3, true)});
    std::vector<u32> seen;
    auto visit = [](const ZrGomapStatusEffect& effect, ZrGomapStatusEffects& owner, void* data) {
        static_cast<std::vector<u32>*>(data)->push_back(effect.m_kLabel.m_uValue);
        owner.RemoveEffect(Raw(3));
        return effect.m_kLabel.m_uValue < 3;
    };
    EXPECT_FALSE(set.ForEachEffect(visit, &seen));
    EXPECT_EQ(seen, (std::vector<u32>{1, 2, 3}));
    EXPECT_EQ(set.GetCount(), 2u);
    // The lock is recursive and taken by one thread at a time only.
    ASSERT_NE(ZrGomapStatusEffects::GetStatusLock(), nullptr);
    EXPECT_EQ(ZrGomapStatusEffects::GetStatusLock()->GetDepth(), 0);
}

// The module makes the factory and the status lock and takes both away again; between the two, two threads change
// one shared world status and read it through the same locks without losing a change.
TEST_F(StatusEffectsTest, TheModulesLocksKeepTwoThreadsChangingTheWorldStatusWhole)
{
    ZrGomapStatusEffects::DestroyStatusLock();
    ZrGomapModule::Get()->StartUp();
    ASSERT_NE(ZrGomapFactory::Get(), nullptr);
    ASSERT_NE(ZrGomapStatusEffects::GetStatusLock(), nullptr);
    ZrGomapFactory::Get()->ResetWorldStatus();
    constexpr u32 PER_THREAD = 400;
    ZrGomapWorldStatus* seen[2] = {nullptr, nullptr};
    auto work = [&seen](u32 thread) {
        ZrRefPtr<ZrGomapWorldStatus> world = ZrGomapFactory::Get()->GetWorldStatus();
        seen[thread] = world.Get();
        ZrGomapStatusEffects& status = world->GetStatus();
        for (u32 i = 0; i < PER_THREAD; ++i) {
            // Each thread owns the odd or the even labels; it sets each, merges a false one away and reads back.
            const u32 label = 2 * i + thread + 1;
            status.SetEffect(Effect(label, true));
            status.MergeEffect(Effect(label + 10000, true));
            status.MergeEffect(Effect(label + 10000, false));
            (void)status.GetStatusHash();
            (void)status.GetEffects();
        }
    };
    std::thread other(work, 1u);
    work(0u);
    other.join();
    EXPECT_EQ(seen[0], seen[1]);
    ASSERT_NE(seen[0], nullptr);
    const ZrGomapStatusEffects& status = seen[0]->GetStatus();
    EXPECT_EQ(status.GetCount(), 2 * PER_THREAD);
    for (u32 label = 1; label <= 2 * PER_THREAD; ++label)
        EXPECT_TRUE(status.GetEffectValue(Raw(label))) << label;
    EXPECT_EQ(ZrGomapStatusEffects::GetStatusLock()->GetDepth(), 0);
    ZrGomapModule::Get()->ShutDown();
    EXPECT_EQ(ZrGomapStatusEffects::GetStatusLock(), nullptr);
    EXPECT_EQ(ZrGomapFactory::Get(), nullptr);
}

TEST_F(StatusEffectsTest, TheFactorySharesOneWorldStatusWithEveryPlanner)
{
    ZrGomapFactory::Create();
    ZrGomapFactory* factory = ZrGomapFactory::Get();
    ASSERT_NE(factory, nullptr);
    factory->ResetWorldStatus();
    ZrRefPtr<ZrGomapWorldStatus> first = factory->GetWorldStatus();
    EXPECT_TRUE(first->GetStatus().IsEmpty());
    EXPECT_EQ(factory->GetWorldStatus().Get(), first.Get());

    ZrRefPtr<ZrGomap> a;
    factory->CreateGomap("A", a);
    ZrRefPtr<ZrGomap> b = ZrGomapFactory::MakeGomap("B");
    EXPECT_EQ(a->GetName(), ZrString8("A"));
    EXPECT_EQ(a->GetWorldStatus(), first.Get());
    EXPECT_EQ(b->GetWorldStatus(), first.Get());

    first->GetStatus().SetEffect(ZrGomapStatusEffect{ZrLabel8("MatchDay"), true, false, STATUS_EFFECT_SCOPE_WORLD});
    EXPECT_TRUE(b->HasStatusEffect(ZrLabel8("MatchDay")));
    // A planner's own scopes merge below the world's.
    b->AddStatusEffect(ZrLabel8("InOffice"), true, STATUS_EFFECT_SCOPE_PLACE);
    const ZrGomapStatusEffects combined = b->GetCombinedStatus();
    EXPECT_EQ(combined.GetCount(), 2u);
    factory->ResetWorldStatus();
    EXPECT_FALSE(a->HasStatusEffect(ZrLabel8("MatchDay")));
    EXPECT_EQ(factory->GetWorldStatus().Get(), first.Get());

    ZrGomapFactory::Destroy();
    EXPECT_EQ(ZrGomapFactory::MakeGomap("C")->GetWorldStatus(), nullptr);
}

TEST_F(StatusEffectsTest, PrerequisiteTreesEvaluateEveryChild)
{
    const ZrGomapStatusEffects set = Set({Effect(1, true), Effect(2, false, true)});
    // A leaf expecting false: absent, false, true.
    EXPECT_TRUE(ZrEvaluatePrerequisite(Leaf(9, false), set));
    EXPECT_TRUE(ZrEvaluatePrerequisite(Leaf(2, false), set));
    EXPECT_FALSE(ZrEvaluatePrerequisite(Leaf(1, false), set));
    EXPECT_TRUE(ZrEvaluatePrerequisite(Leaf(1, true), set));

    ZrGomapPrerequisite orNode = ZrGomapPrerequisite::MakeNode(ZrGomapPrerequisite::OPERATOR_OR);
    orNode.AddChild(Leaf(9, true));
    orNode.AddChild(Leaf(1, true));
    orNode.AddChild(Leaf(2, true));
    EXPECT_TRUE(ZrEvaluatePrerequisite(orNode, set));
    ZrGomapPrerequisite andNode = ZrGomapPrerequisite::MakeNode(ZrGomapPrerequisite::OPERATOR_AND);
    andNode.AddChild(Leaf(1, true));
    andNode.AddChild(Leaf(2, true));
    andNode.AddChild(Leaf(1, true));
    EXPECT_FALSE(ZrEvaluatePrerequisite(andNode, set));
    EXPECT_TRUE(ZrEvaluatePrerequisite(ZrGomapPrerequisite::MakeNode(ZrGomapPrerequisite::OPERATOR_AND), set));
    EXPECT_TRUE(ZrEvaluatePrerequisites({}, set));
    EXPECT_FALSE(ZrEvaluatePrerequisites({Leaf(1, true), andNode}, set));

    EXPECT_TRUE(ZrPrerequisiteMentions(orNode, Raw(2), true));
    EXPECT_FALSE(ZrPrerequisiteMentions(orNode, Raw(2), false));
}

TEST_F(StatusEffectsTest, PrerequisiteOrderAndCopies)
{
    ZrGomapPrerequisite a = ZrGomapPrerequisite::MakeNode(ZrGomapPrerequisite::OPERATOR_AND);
    a.AddChild(Leaf(1, true));
    a.AddChild(Leaf(2, false));
    const ZrGomapPrerequisite b(a);
    EXPECT_EQ(b.GetChildCount(), 2u);
    EXPECT_FALSE(ZrPrerequisiteLess(a, b));
    EXPECT_FALSE(ZrPrerequisiteLess(b, a));

    EXPECT_TRUE(ZrPrerequisiteLess(Leaf(1, true), a));
    EXPECT_TRUE(ZrPrerequisiteLess(Leaf(1, true), Leaf(2, false)));
    EXPECT_TRUE(ZrPrerequisiteLess(Leaf(1, false), Leaf(1, true)));
    ZrGomapPrerequisite c(a);
    c.GetChildren()[1].m_bValue = true;
    EXPECT_TRUE(ZrPrerequisiteLess(a, c));
    EXPECT_FALSE(ZrPrerequisiteLess(c, a));
    // A copy of a childless node drops the destination's children.
    c = Leaf(3, true);
    EXPECT_EQ(c.GetChildCount(), 0u);
    EXPECT_EQ(c.FindChildren(), nullptr);
}

TEST_F(StatusEffectsTest, FiltersAllowOnlyAcceptedValuesOutsideTheIgnoredScopes)
{
    const ZrGomapFilters filters = {ZrGomapFilter{Raw(5), Raw(5), true}, ZrGomapFilter{Raw(6), Raw(6), false}};
    EXPECT_TRUE(ZrFilterMatches(Effect(5, true, true), filters));
    EXPECT_FALSE(ZrFilterMatches(Effect(6, true, true), filters));
    EXPECT_FALSE(ZrFilterMatches(Effect(7, true, true), filters));

    ZrGomapStatusEffects none = Set({Effect(5, true)});
    EXPECT_TRUE(ZrTestFilters(0, filters, none));
    ZrGomapStatusEffects accepted = Set({Effect(5, true, true), Effect(6, false, true)});
    EXPECT_TRUE(ZrTestFilters(0, filters, accepted));
    // A refused effect decides even when a later one matches.
    ZrGomapStatusEffects refused = Set({Effect(4, true, true, STATUS_EFFECT_SCOPE_PLACE), Effect(5, true, true)});
    EXPECT_FALSE(ZrTestFilters(0, filters, refused));
    EXPECT_TRUE(ZrTestFilters(1u << STATUS_EFFECT_SCOPE_PLACE, filters, refused));
}
