// ZrSequencePlayer tests: a first request plays at once, a request without a transition changes nothing, a pending
// transition starts inside its window and enters its target, a cyclic sequence loops, and a sequence that ends
// without one falls back to "footing"; blends keep the priorities of the entries.
#include "world/ZrSequencePlayer.h"

#include "tests/ZrSequencePlayerTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class SequencePlayerTest : public ZrSequencePlayerTestWorld
{
protected:
    void SetUp() override
    {
        ZrSequencePlayerTestWorld::SetUp();
        ASSERT_TRUE(AddSequence("open", 2.0f));
        ASSERT_TRUE(AddSequence("closed", 1.0f));
        ASSERT_TRUE(AddSequence("footing", 1.0f));
        ASSERT_TRUE(AddSequence("wave", 1.0f));
        AddTransition("open", "closed");
        AddTransition("wave", "wave");
    }
    void Step(f32 seconds)
    {
        ZrSequencePlayerTestWorld::Step(seconds, [this] { m_spPlayer->Update(); });
    }
};
} // namespace

TEST_F(SequencePlayerTest, AFirstRequestPlaysAtOnceAndARequestWithoutTransitionChangesNothing)
{
    EXPECT_FALSE(m_spPlayer->Play(ZrLabel8("unknown"), 1.0f, false));
    EXPECT_EQ(m_spPlayer->GetActiveSequence(), nullptr);
    ASSERT_TRUE(m_spPlayer->SetTargetSequence(ZrLabel8("open"), ZrSequencePlayer::ENTRY_FREQUENCY));
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("open"));
    ASSERT_NE(m_spPlayer->GetActiveSequence(), nullptr);
    EXPECT_FALSE(m_spPlayer->HasPendingTransition());

    EXPECT_FALSE(m_spPlayer->SetTargetSequence(ZrLabel8("footing"), ZrSequencePlayer::KEEP_FREQUENCY));
    EXPECT_FALSE(m_spPlayer->HasPendingTransition());
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("open"));
}

TEST_F(SequencePlayerTest, APendingTransitionStartsInsideItsWindowAndEntersItsTarget)
{
    ASSERT_TRUE(m_spPlayer->Play(ZrLabel8("open"), 1.0f, false));
    ASSERT_TRUE(m_spPlayer->SetTargetSequence(ZrLabel8("closed"), ZrSequencePlayer::KEEP_FREQUENCY));
    EXPECT_EQ(m_spPlayer->GetTargetLabel().m_uValue, L("closed"));
    f32 enteredAt = -1.0f;
    for (int i = 1; i <= 30 && enteredAt < 0.0f; ++i) {
        const f32 before = m_spPlayer->GetActiveSequence()->GetCurrentTime();
        Step(0.1f);
        if (m_spPlayer->GetCurrentLabel().m_uValue == L("closed"))
            enteredAt = before + 0.1f;
    }
    // The window runs from 1.5 to 1.96 of the "open" sequence.
    EXPECT_GT(enteredAt, 1.5f - 1e-3f);
    EXPECT_LT(enteredAt, 1.96f + 1e-3f);
    EXPECT_FALSE(m_spPlayer->HasPendingTransition());
}

TEST_F(SequencePlayerTest, ACyclicSequenceLoopsAndASequenceThatEndsWithoutTransitionFallsBackToFooting)
{
    ASSERT_TRUE(m_spPlayer->Play(ZrLabel8("wave"), 1.0f, false));
    const ZrEngineControllerSequence* first = m_spPlayer->GetActiveSequence();
    for (int i = 0; i < 15; ++i)
        Step(0.1f);
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("wave"));
    EXPECT_NE(m_spPlayer->GetActiveSequence(), first) << "looped into a fresh activation";

    ASSERT_TRUE(m_spPlayer->Play(ZrLabel8("closed"), 1.0f, true));
    for (int i = 0; i < 15; ++i)
        Step(0.1f);
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("footing"));
}

TEST_F(SequencePlayerTest, BlendsTakeTheEnteredEntrysPriorityAndAFrequencyChangeKeepsTheActiveOnes)
{
    ASSERT_TRUE(AddSequence("raise", 2.0f, 1.0f, 7));
    ASSERT_TRUE(AddSequence("lower", 1.0f, 1.0f, 3));
    AddTransition("raise", "lower");
    ASSERT_TRUE(m_spPlayer->Play(ZrLabel8("raise"), 1.0f, true));
    EXPECT_EQ(m_spPlayer->GetActiveSequence()->GetPriority(), 7);

    m_spPlayer->SetFrequency(2.0f);
    ASSERT_NE(m_spPlayer->GetActiveSequence(), nullptr);
    EXPECT_FLOAT_EQ(m_spPlayer->GetActiveSequence()->GetFrequency(), 2.0f);
    EXPECT_EQ(m_spPlayer->GetActiveSequence()->GetPriority(), 7);

    ASSERT_TRUE(m_spPlayer->SetTargetSequence(ZrLabel8("lower"), ZrSequencePlayer::ENTRY_FREQUENCY));
    for (int i = 0; i < 30 && m_spPlayer->GetCurrentLabel().m_uValue != L("lower"); ++i)
        Step(0.05f);
    ASSERT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("lower"));
    EXPECT_EQ(m_spPlayer->GetActiveSequence()->GetPriority(), 3);
}
