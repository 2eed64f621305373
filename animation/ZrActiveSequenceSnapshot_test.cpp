// ZrActiveSequenceSnapshot tests: sums over the running sequences only, equality by count and sums, and the
// deactivation callback that hears a sequence stop.
#include "animation/ZrEngineControllerManager.h"

#include <gtest/gtest.h>

namespace
{
struct Manager
{
    ZrRefPtr<ZrEngineControllerManager> m_kManager{new ZrEngineControllerManager(nullptr, nullptr, false, 0.0f)};
    ZrEngineControllerSequence* Add(const char* name, const ZrEngineSequenceData* data, u32 state)
    {
        auto* sequence = new ZrEngineControllerSequence(name, data);
        m_kManager->AddSequence(sequence);
        sequence->SetState(state);
        return sequence;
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
    const ZrEngineSequenceData walk{&m, ZrString8("walk")};
    m.Add("Walk", &walk, ZrEngineControllerSequence::STATE_RUNNING);
    m.Add("Idle", nullptr, ZrEngineControllerSequence::STATE_INACTIVE);
    m.Add("Wave", nullptr, 2);
    ZrActiveSequenceSnapshot s;
    s.Fill(m.m_kManager.Get());
    ASSERT_EQ(1u, s.m_kNames.size());
    EXPECT_EQ(ZrLabel8("Walk").m_uValue, s.m_kNames[0]);
    EXPECT_EQ(ZrLabel8("Walk").m_uValue, s.m_uNameSum);
    EXPECT_EQ(u32(reinterpret_cast<uintptr_t>(&m)), s.m_uDataSum);
    EXPECT_EQ(ZrLabel8::HashNameN("walk", 4), s.m_uDataNameHashSum);
    s.Release();
    EXPECT_TRUE(s.m_kNames.empty());
}

TEST(ZrActiveSequenceSnapshot, SameNameAndDataRestartedCompareEqual)
{
    Manager m;
    const ZrEngineSequenceData run{&m, ZrString8("run")};
    ZrEngineControllerSequence* first = m.Add("Run", &run, ZrEngineControllerSequence::STATE_RUNNING);
    ZrActiveSequenceSnapshot before, after;
    before.Fill(m.m_kManager.Get());
    first->SetState(ZrEngineControllerSequence::STATE_INACTIVE);
    EXPECT_TRUE(m.m_kManager->HasSeenDeactivation());
    m.Add("Run", &run, ZrEngineControllerSequence::STATE_RUNNING);
    after.Fill(m.m_kManager.Get());
    EXPECT_TRUE(before == after);
    // Another name is another set.
    m.Add("Jump", nullptr, ZrEngineControllerSequence::STATE_RUNNING);
    after.Fill(m.m_kManager.Get());
    EXPECT_FALSE(before == after);
}

TEST(ZrActiveSequenceSnapshot, TheCallbackHearsOnlyStops)
{
    Manager m;
    ZrEngineControllerSequence* sequence = m.Add("Kick", nullptr, ZrEngineControllerSequence::STATE_RUNNING);
    EXPECT_FALSE(m.m_kManager->HasSeenDeactivation());
    sequence->SetState(2);
    EXPECT_FALSE(m.m_kManager->HasSeenDeactivation());
    sequence->SetState(ZrEngineControllerSequence::STATE_INACTIVE);
    EXPECT_TRUE(m.m_kManager->HasSeenDeactivation());
    EXPECT_EQ(1u, m.m_kManager->GetSequenceCount());
    EXPECT_EQ(sequence, m.m_kManager->GetSequenceAt(0));
    EXPECT_EQ(nullptr, m.m_kManager->GetSequenceAt(1));
}
