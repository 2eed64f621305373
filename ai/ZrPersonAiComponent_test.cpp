// ZrPersonAiComponent tests: a person lifted by the cursor plays the drag on his animation, and the drop point puts
// him down through the fall and the landing.
#include "ai/ZrPersonAiComponent.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrPersonAnimationTestData.h"
#include "world/ZrPersonAnimationHooks.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ZrPersonAiComponentTest, ALiftedPersonHangsFromTheCursorAndLandsWhereHeIsPutDown)
{
    ZrPersonAnimationTestData data;
    if (!EnIsEngineStarted())
        EnEngineStartup();
    const ZrPersonAnimationComponent::OwnerQuery old = ZrPersonAnimationComponent::GetOwnerQuery();
    ZrPersonAnimationComponent::SetOwnerQuery(&ZrPersonAnimationTestData::DescribeMan);
    ZrRefPtr<ZrEntity> person(new ZrEntity());
    ZrRefPtr<ZrEngineControllerManager> manager(new ZrEngineControllerManager(person.Get(), nullptr, false, 0.0f));
    person->SetControllerManager(manager.Get());
    ZrRefPtr<ZrPersonAiComponent> ai(new ZrPersonAiComponent());
    ZrRefPtr<ZrPersonAnimationComponent> animation(new ZrPersonAnimationComponent());
    ASSERT_TRUE(person->AttachComponent(ai.Get()));
    ASSERT_TRUE(person->AttachComponent(animation.Get()));
    ASSERT_TRUE(animation->Activate());
    ASSERT_TRUE(animation->IsStanding());

    ai->StartCarried();
    EXPECT_TRUE(ai->IsCarried());
    EXPECT_EQ(animation->GetTaskState(), u32(ZrPersonAnimationComponent::TASK_STATE_DRAG));
    ai->SetDropPoint(0.0f, 3u);
    EXPECT_FALSE(ai->IsCarried());
    EXPECT_EQ(animation->GetTaskState(), u32(ZrPersonAnimationComponent::TASK_STATE_DROP));
    ZrUpdateContext context;
    for (u32 i = 0; i < 40 && animation->GetTaskState() == ZrPersonAnimationComponent::TASK_STATE_DROP; ++i) {
        context.SetUpdateTimeDelta(0.04f);
        context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
        manager->Update(context);
        animation->Update(context);
    }
    EXPECT_EQ(animation->GetTaskState(), u32(ZrPersonAnimationComponent::TASK_STATE_XML_LOADED)) << "landed";
    EXPECT_TRUE(animation->IsStanding()) << "stands again";

    ai->SetDropPoint(0.0f, 4u);
    EXPECT_EQ(animation->GetTaskState(), u32(ZrPersonAnimationComponent::TASK_STATE_XML_LOADED))
        << "a drop point without a lift drops nothing";
    animation->Deactivate();
    person->DetachAllComponents(true);
    person->SetControllerManager(nullptr);
    manager->Release();
    ZrPersonAnimationComponent::SetOwnerQuery(old);
}

// Put down 2.5 m over the ground, he falls at 9 m/s at least until he is within the landing height of the drop point,
// lands there (put on the ground at the landing's start) and stands on it.
TEST(ZrPersonAiComponentTest, ADroppedPersonFallsToTheDropHeightAndLandsOnIt)
{
    ZrPersonAnimationTestData data;
    if (!EnIsEngineStarted())
        EnEngineStartup();
    const ZrPersonAnimationComponent::OwnerQuery old = ZrPersonAnimationComponent::GetOwnerQuery();
    ZrPersonAnimationComponent::SetOwnerQuery(&ZrPersonAnimationTestData::DescribeMan);
    ZrRefPtr<ZrEntity> person(new ZrEntity());
    // A scene object, which holds his placement.
    ZrRefPtr<ZrModel> model(new ZrModel());
    person->SetSceneObject(model.Get());
    ZrRefPtr<ZrEngineControllerManager> manager(new ZrEngineControllerManager(person.Get(), nullptr, false, 0.0f));
    person->SetControllerManager(manager.Get());
    ZrRefPtr<ZrPersonAiComponent> ai(new ZrPersonAiComponent());
    ZrRefPtr<ZrPersonAnimationComponent> animation(new ZrPersonAnimationComponent());
    ASSERT_TRUE(person->AttachComponent(ai.Get()));
    ASSERT_TRUE(person->AttachComponent(animation.Get()));
    ASSERT_TRUE(animation->Activate());
    ai->StartCarried();
    person->SetTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
    ai->SetDropPoint(0.5f, 3u);
    using PA = ZrPersonAnimationComponent;
    ZrUpdateContext context;
    std::vector<f32> heights;
    bool landedAbove = false;
    for (u32 i = 0; i < 60 && animation->GetTaskState() != PA::TASK_STATE_XML_LOADED; ++i) {
        context.SetUpdateTimeDelta(0.04f);
        context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
        manager->Update(context);
        animation->Update(context);
        const bool falling = animation->GetTaskState() == PA::TASK_STATE_DROP && animation->GetStepIndex() == 0;
        ai->Update(context);
        heights.push_back(person->GetTranslation().m_fZ);
        if (falling && animation->GetStepIndex() == 1)
            landedAbove = heights.size() < 2 || heights[heights.size() - 2] - 0.5f < 1.15f + 9.0f * 0.04f + 1e-4f;
    }
    ASSERT_GE(heights.size(), 3u);
    EXPECT_LE(heights[0], 3.0f - 9.0f * 0.04f + 1e-4f) << "at least 9 m/s";
    EXPECT_TRUE(landedAbove) << "the landing starts within its height of the drop point";
    for (size_t i = 1; i < heights.size(); ++i)
        EXPECT_LE(heights[i], heights[i - 1]) << i;
    EXPECT_EQ(animation->GetTaskState(), u32(PA::TASK_STATE_XML_LOADED)) << "landed";
    EXPECT_FLOAT_EQ(person->GetTranslation().m_fZ, 0.5f) << "on the drop point";
    EXPECT_FLOAT_EQ(person->GetTranslation().m_fX, 1.0f);
    animation->Deactivate();
    person->DetachAllComponents(true);
    person->SetControllerManager(nullptr);
    manager->Release();
    ZrPersonAnimationComponent::SetOwnerQuery(old);
}

// Through the world's hooks the person AI hears a fired tag's actions with their labels, each end and each failed
// start; its post-conditions store a character state ("set_action_state") or leave the switch to the animation.
TEST(ZrPersonAiComponentTest, TheAnimationsTagActionsEndsAndPostConditionsReachThePersonsAi)
{
    ZrPersonAnimationTestData data;
    if (!EnIsEngineStarted())
        EnEngineStartup();
    using PA = ZrPersonAnimationComponent;
    const PA::OwnerQuery old = PA::GetOwnerQuery();
    PA::SetOwnerQuery(&ZrPersonAnimationTestData::DescribeMan);
    PA::SetEndHandler(&ZrHandlePersonAnimationEnd);
    PA::SetTagActionHandler(&ZrHandlePersonAnimationAction);
    ZrRefPtr<ZrEntity> person(new ZrEntity());
    ZrRefPtr<ZrEngineControllerManager> manager(new ZrEngineControllerManager(person.Get(), nullptr, false, 0.0f));
    person->SetControllerManager(manager.Get());
    ZrRefPtr<ZrPersonAiComponent> ai(new ZrPersonAiComponent());
    ZrRefPtr<PA> animation(new PA());
    ASSERT_TRUE(person->AttachComponent(ai.Get()));
    ASSERT_TRUE(person->AttachComponent(animation.Get()));
    ASSERT_TRUE(animation->Activate());
    ZrUpdateContext context;
    const auto run = [&](f32 seconds) {
        for (f32 done = 0.0f; done < seconds - 1e-4f; done += 0.04f) {
            context.SetUpdateTimeDelta(0.04f);
            context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
            manager->Update(context);
            animation->Update(context);
        }
    };

    ASSERT_TRUE(animation->PlayAnimation(ZrLabel8("SWITCHER"), ZrLabel8()));
    run(0.08f);
    const std::vector<ZrIds::TagEntry>& events = ai->GetAnimationEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].m_kInfo, ZrLabel8("save_transform"));
    EXPECT_EQ(events[1].m_kInfo, ZrLabel8("create"));
    EXPECT_EQ(events[1].m_kObject, ZrLabel8("ball"));
    EXPECT_EQ(events[1].m_kCharacterDummy, ZrLabel8("right_hand_dummy"));
    EXPECT_EQ(events[1].m_kSpecial, ZrLabel8("hold_object"));
    run(1.0f);
    EXPECT_EQ(ai->GetAnimationEndCount(), 1u);
    EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("JUMP")) << "taken over: the switch plays";
    run(1.1f);
    EXPECT_EQ(ai->GetAnimationEndCount(), 2u);
    EXPECT_TRUE(animation->IsStanding()) << "the jump has no post-condition: the state's animation";

    EXPECT_EQ(ai->GetFailedAnimationCount(), 0u);
    EXPECT_FALSE(animation->PlayAnimation(ZrLabel8("BROKEN"), ZrLabel8()));
    EXPECT_EQ(ai->GetFailedAnimationCount(), 1u);
    EXPECT_TRUE(animation->IsStanding()) << "a failed start changes nothing";

    ASSERT_TRUE(animation->PlayAnimation(ZrLabel8("SITDOWN"), ZrLabel8()));
    run(1.1f);
    EXPECT_EQ(ai->GetAnimationEndCount(), 3u);
    EXPECT_EQ(animation->GetCharacterState(), ZrLabel8("sit_bench"));
    EXPECT_TRUE(animation->IsSitting()) << "the stored state's animation followed";


    animation->Deactivate();
    person->DetachAllComponents(true);
    person->SetControllerManager(nullptr);
    manager->Release();
    PA::SetOwnerQuery(old);
    PA::SetEndHandler(nullptr);
    PA::SetTagActionHandler(nullptr);
}
