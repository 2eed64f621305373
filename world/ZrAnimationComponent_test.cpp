// ZrAnimationComponent and ZrBehaviourComponent tests: a chain entry without a transition is asked for again at each
// update and the player's own update waits meanwhile; a chain entry with one takes it; the behaviour runs before the
// player.
#include "world/ZrAnimationComponent.h"

#include "tests/ZrSequencePlayerTestSupport.h"
#include "world/Zr2MovementsAnimationController.h"

#include <gtest/gtest.h>

namespace
{
class AnimationComponentTest : public ZrSequencePlayerTestWorld
{
protected:
    void SetUp() override
    {
        ZrSequencePlayerTestWorld::SetUp();
        ASSERT_TRUE(AddSequence("closed", 1.0f));
        ASSERT_TRUE(AddSequence("open", 1.0f));
        ASSERT_TRUE(AddSequence("footing", 1.0f));
        AddTransition("open", "closed");
    }
};
} // namespace

TEST_F(AnimationComponentTest, AChainWithoutTransitionIsAskedAgainEachUpdateAndThePlayerWaits)
{
    ZrRefPtr<ZrAnimationComponent> component(new ZrAnimationComponent());
    EXPECT_FALSE(component->SetTargetSequence(ZrLabel8("closed"))) << "no player yet";
    component->SetPlayer(m_spPlayer.Get());
    component->AddChain(ZrLabel8("closed"), ZrLabel8("open"));
    ASSERT_TRUE(component->SetTargetSequence(ZrLabel8("closed")));
    for (int i = 0; i < 15; ++i)
        Step(0.1f, [&] { component->Update(m_kContext); });
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("closed")) << "no fall back to footing";

    // From "open" the chain takes its transition.
    ZrRefPtr<ZrAnimationComponent> other(new ZrAnimationComponent());
    other->SetPlayer(m_spPlayer.Get());
    other->AddChain(ZrLabel8("open"), ZrLabel8("closed"));
    ASSERT_TRUE(m_spPlayer->Play(ZrLabel8("open"), 1.0f, true));
    for (int i = 0; i < 15 && m_spPlayer->GetCurrentLabel().m_uValue == L("open"); ++i)
        Step(0.1f, [&] { other->Update(m_kContext); });
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("closed"));
}

TEST_F(AnimationComponentTest, TheBehaviourRunsBeforeThePlayer)
{
    Zr2MovementsAnimationController controller;
    controller.m_kSlowSequence = ZrLabel8("open"), controller.m_fSlowSpeed = 1.0f;
    controller.m_kFastSequence = ZrLabel8("closed"), controller.m_fFastSpeed = 3.0f;
    Zr2MovementsAnimatedObject object;
    object.m_spPlayer = m_spPlayer;
    object.m_fRequestedSpeed = 1.0f;
    ZrRefPtr<ZrBehaviourComponent> component(new ZrBehaviourComponent());
    component->SetPlayer(m_spPlayer.Get());
    component->SetBehaviour(new Zr2MovementsAnimationControllerInstance(&controller, &object));
    component->Update(m_kContext);
    EXPECT_EQ(m_spPlayer->GetCurrentLabel().m_uValue, L("open"));
    component->SetBehaviour(nullptr);
    object.m_spPlayer = nullptr;
}
