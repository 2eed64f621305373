// ZrEngineControllerManager tests: a sequence activated from counted data runs its time by the update's step (at its
// frequency, from its start time) and holds its data; stopping every sequence tells each once; the stopped ones are
// dropped; nothing plays without data or once the manager is released.
#include "animation/ZrEngineControllerManager.h"

#include "scene/ZrUpdateContext.h"

#include <gtest/gtest.h>

namespace
{
void Step(ZrEngineControllerManager& manager, ZrUpdateContext& context, f32 seconds)
{
    context.SetUpdateTimeDelta(seconds);
    context.SetUpdateTime(context.GetUpdateTime() + seconds);
    manager.Update(context);
}
} // namespace

TEST(ZrEngineControllerManagerTest, AnActivatedSequenceRunsItsTimeByTheStepAndStopsWhenAsked)
{
    ZrRefPtr<ZrEngineControllerManager> manager(new ZrEngineControllerManager(nullptr, nullptr, false, 0.0f));
    ZrRefPtr<ZrEngineSequenceData> data(new ZrEngineSequenceData(nullptr, ZrString8("Sweep"), 1.0f));
    const struct
    {
        f32 m_fFrequency, m_fStart, m_fAfterTwoSteps;
    } cases[] = {{-1.0f, 0.0f, 0.5f}, {1.0f, 0.0f, 0.5f}, {2.0f, 0.0f, 1.0f}, {1.0f, 0.25f, 0.75f}, {1.0f, -3.0f, 0.5f}};
    ZrUpdateContext context;
    // A manager updated only now and then: its update time jumps, its sequences play by the step alone.
    Step(*manager, context, 100.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_fFrequency);
        ZrEngineControllerSequence* sequence = manager->ActivateSequence(data.Get(), 0, 1.0f, 0.0f, c.m_fFrequency,
                                                                         c.m_fStart);
        ASSERT_NE(sequence, nullptr);
        EXPECT_EQ(sequence->GetState(), ZrEngineControllerSequence::STATE_RUNNING);
        EXPECT_EQ(sequence->GetSequenceData(), data.Get());
        EXPECT_FLOAT_EQ(sequence->GetLength(), 1.0f);
        Step(*manager, context, 0.25f);
        Step(*manager, context, 0.25f);
        EXPECT_FLOAT_EQ(sequence->GetCurrentTime(), c.m_fAfterTwoSteps);
        manager->DeactivateAllSequences(0.0f);
        EXPECT_EQ(sequence->GetState(), ZrEngineControllerSequence::STATE_INACTIVE);
        EXPECT_TRUE(manager->HasSeenDeactivation());
        // A stopped sequence's time stands still.
        Step(*manager, context, 0.25f);
        EXPECT_FLOAT_EQ(sequence->GetCurrentTime(), c.m_fAfterTwoSteps);
        manager->ReleaseInactiveSequences();
        EXPECT_EQ(manager->GetSequenceCount(), 0u);
    }
    // The sequence keeps its data: the caller's reference may go first.
    ZrEngineControllerSequence* held = manager->ActivateSequence(data.Get(), 0, 1.0f, 0.0f, -1.0f, 0.0f);
    ASSERT_NE(held, nullptr);
    ZrEngineSequenceData* raw = data.Get();
    data = nullptr;
    EXPECT_EQ(held->GetSequenceData(), raw);
    EXPECT_STREQ(held->GetSequenceData()->m_strName.CStr(), "Sweep");

    EXPECT_EQ(manager->ActivateSequence(nullptr, 0, 1.0f, 0.0f, -1.0f, 0.0f), nullptr);
    manager->Release();
    ZrRefPtr<ZrEngineSequenceData> again(new ZrEngineSequenceData(nullptr, ZrString8("Again"), 1.0f));
    EXPECT_EQ(manager->ActivateSequence(again.Get(), 0, 1.0f, 0.0f, -1.0f, 0.0f), nullptr);
}
