// ZrActiveSequenceSnapshot tests: sums over the running sequences only, equality by count and sums, and the
// deactivation that the manager hears when a sequence stops.
#include "animation/ZrEngineControllerManager.h"

#include "engine/animation/EnSequenceData.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
struct Manager
{
    EnTestEngineScope m_kEngine;
    ZrRefPtr<ZrEngineControllerManager> m_kManager{new ZrEngineControllerManager(nullptr, nullptr, false, 0.0f)};
    ZrRefPtr<ZrEngineSequenceData> Data(const char* name)
    {
        ZrRefPtr<ZrEngineSequenceData> data(
            new ZrEngineSequenceData(new EnSequenceData(EnFixedString(name), 1.0f, EnSequenceData::LOOP)));
        EXPECT_TRUE(m_kManager->AddSequenceData(data.Get()));
        return data;
    }
    // Eased in over a second, a sequence is not yet running.
    ZrEngineControllerSequence* Play(const char* name, f32 easeIn = 0.0f)
    {
        return m_kManager->ActivateSequenceByName(name, 0, 1.0f, easeIn, 0, "", -1.0f, 0.0f, -1.0f, 0);
    }
};
} // namespace

TEST(ZrActiveSequenceSnapshot, WithoutAManagerAllIsZero)
{
    ZrActiveSequenceSnapshot a, b;
    a.m_uNameSum = 7;
    a.m_kNames.push_back(7);
    a.Fill(nullptr);
    b.Fill(nullptr);
    EXPECT_EQ(0u, a.m_uNameSum);
    EXPECT_EQ(0u, a.m_uDataSum);
    EXPECT_EQ(0u, a.m_uDataNameHashSum);
    EXPECT_TRUE(a.m_kNames.empty());
    EXPECT_TRUE(a == b);
}

TEST(ZrActiveSequenceSnapshot, OnlyRunningSequencesCount)
{
    Manager m;
    ZrRefPtr<ZrEngineSequenceData> walk = m.Data("walk");
    ZrRefPtr<ZrEngineSequenceData> wave = m.Data("wave");
    ASSERT_NE(m.Play("walk"), nullptr);
    ASSERT_NE(m.Play("wave", 1.0f), nullptr);
    ZrActiveSequenceSnapshot s;
    s.Fill(m.m_kManager.Get());
    ASSERT_EQ(1u, s.m_kNames.size());
    EXPECT_EQ(ZrLabel8("walk").m_uValue, s.m_kNames[0]);
    EXPECT_EQ(ZrLabel8("walk").m_uValue, s.m_uNameSum);
    EXPECT_EQ(u32(reinterpret_cast<uintptr_t>(walk->GetEngineSequence())), s.m_uDataSum);
    EXPECT_EQ(ZrLabel8::HashNameN("walk", 4), s.m_uDataNameHashSum);
    s.Release();
    EXPECT_TRUE(s.m_kNames.empty());
}

TEST(ZrActiveSequenceSnapshot, SameNameAndDataRestartedCompareEqualAndTheStopIsHeard)
{
    Manager m;
    ZrRefPtr<ZrEngineSequenceData> run = m.Data("run");
    ZrRefPtr<ZrEngineSequenceData> jump = m.Data("jump");
    ZrEngineControllerSequence* first = m.Play("run");
    ASSERT_NE(first, nullptr);
    ZrActiveSequenceSnapshot before, after;
    before.Fill(m.m_kManager.Get());
    EXPECT_FALSE(m.m_kManager->HasSeenDeactivation());
    ASSERT_TRUE(first->Deactivate(1.0f, false, false));
    EXPECT_FALSE(m.m_kManager->HasSeenDeactivation()) << "easing out is no stop";
    m.m_kManager->DeactivateAll(0.0f);
    EXPECT_TRUE(m.m_kManager->HasSeenDeactivation());
    ASSERT_NE(m.Play("run"), nullptr);
    after.Fill(m.m_kManager.Get());
    EXPECT_TRUE(before == after);
    // Another name is another set.
    ASSERT_NE(m.Play("jump"), nullptr);
    after.Fill(m.m_kManager.Get());
    EXPECT_FALSE(before == after);
}
