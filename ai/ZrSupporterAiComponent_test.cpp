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
#include "tests/ZrPersonAnimationTestData.h"

#include <gtest/gtest.h>

namespace
{
class SupporterWaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_pOldQuery = ZrPersonAnimationComponent::GetOwnerQuery();
        ZrPersonAnimationComponent::SetOwnerQuery(&ZrPersonAnimationTestData::DescribeMan);
        m_kPerson = ZrRefPtr<ZrEntity>(new ZrEntity());
        m_kManager = new ZrEngineControllerManager(m_kPerson.Get(), nullptr, false, 0.0f);
        m_kPerson->SetControllerManager(m_kManager.Get());
        m_kAi = new ZrSupporterAiComponent();
        m_kAnimation = new ZrPersonAnimationComponent();
        ASSERT_TRUE(m_kPerson->AttachComponent(m_kAi.Get()));
        ASSERT_TRUE(m_kPerson->AttachComponent(m_kAnimation.Get()));
        ASSERT_TRUE(m_kAnimation->Activate());
    }
    void TearDown() override
    {
        m_kAnimation->Deactivate();
        m_kPerson->DetachAllComponents(true);
        m_kPerson->SetControllerManager(nullptr);
        m_kManager = ZrRefPtr<ZrEngineControllerManager>();
        ZrPersonAnimationComponent::SetOwnerQuery(m_pOldQuery);
    }

    ZrPersonAnimationTestData m_kData;
    ZrPersonAnimationComponent::OwnerQuery m_pOldQuery = nullptr;
    ZrRefPtr<ZrEntity> m_kPerson;
    ZrRefPtr<ZrEngineControllerManager> m_kManager;
    ZrRefPtr<ZrSupporterAiComponent> m_kAi;
    ZrRefPtr<ZrPersonAnimationComponent> m_kAnimation;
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
