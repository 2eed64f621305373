// Supporter AI tests: the Mexican wave is played by a seated supporter, who locks his state and queues "wait"
// behind it; a standing one's wave ends at its first update; asked again during a wave whose flag is clear, the
// wave is only marked to repeat.
#include "ai/ZrStaffAiComponents.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrRefPtr.h"
#include "animation/ZrEngineControllerManager.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrFsmStateBase.h"
#include "tests/ZrAnimatedAiPersonFixture.h"

#include <gtest/gtest.h>

namespace
{
class SupporterWaveTest : public ZrAnimatedAiPersonFixture<ZrEntity, ZrSupporterAiComponent>
{
};
} // namespace

TEST_F(SupporterWaveTest, AStandingSupportersWaveEndsAtItsFirstUpdate)
{
    ASSERT_FALSE(m_kAi->IsSit());
    ASSERT_TRUE(m_kAi->DoMexicanWave(true)) << "the person AI takes the request";
    ASSERT_TRUE(m_kAi->IsInFsmState(ZrSupporterAiComponent::MexicanWaveState()));
    EXPECT_STREQ(m_kAi->GetCurrentFsmState()->GetName(), "making mexican wave");
    EXPECT_TRUE(m_kAi->UpdateMexicanWave());
    EXPECT_TRUE(m_kAi->IsWaiting());
    EXPECT_NE(m_kAnimation->GetCurrentAnimation(), ZrLabel8("MEXICANWAVE"));
}

TEST_F(SupporterWaveTest, ASeatedSupporterWavesLockedWithWaitQueuedBehind)
{
    m_kAi->SetSitting(true);
    ASSERT_TRUE(m_kAi->DoMexicanWave(true));
    EXPECT_EQ(m_kAi->GetStateData().m_uFlag, 1u);
    EXPECT_TRUE(m_kAi->UpdateMexicanWave());
    EXPECT_EQ(m_kAnimation->GetCurrentAnimation(), ZrLabel8("MEXICANWAVE"));
    EXPECT_TRUE(m_kAi->IsCurrentStateLocked());
    EXPECT_TRUE(m_kAi->IsInFsmState(ZrSupporterAiComponent::MexicanWaveState()));
    EXPECT_EQ(m_kAi->GetNextFsmState(), &ZrMobileAiComponent::WaitState()) << "wait queued behind the wave";
}

TEST_F(SupporterWaveTest, AskedAgainDuringAWaveWithItsFlagClearTheWaveIsMarkedToRepeat)
{
    m_kAi->SetSitting(true);
    ASSERT_TRUE(m_kAi->DoMexicanWave(true));
    m_kAi->GetStateData().m_uFlag = 0;
    ASSERT_TRUE(m_kAi->DoMexicanWave(false));
    EXPECT_EQ(m_kAi->GetStateData().m_uFlag, 1u);
    EXPECT_EQ(m_kAi->GetStateData().m_iMode, 1);
    EXPECT_TRUE(m_kAi->IsInFsmState(ZrSupporterAiComponent::MexicanWaveState())) << "the same wave";
    // With the flag set, a second request is a request of its own: queued behind the running one.
    ASSERT_TRUE(m_kAi->DoMexicanWave(false));
    EXPECT_EQ(m_kAi->GetNextFsmState(), &ZrSupporterAiComponent::MexicanWaveState());
}
