// ZrPersonAiComponent tests: a person lifted by the cursor plays the drag on his animation, and the drop point puts
// him down through the fall and the landing.
#include "ai/ZrPersonAiComponent.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrPersonAnimationTestData.h"

#include <gtest/gtest.h>

namespace
{
bool DescribeMan(const ZrComponentsTarget*, ZrPersonAnimationOwner& out)
{
    out.m_bAgent = true;
    out.m_bPerson = true;
    out.m_kGender = ZrLabel8("Men");
    out.m_kGroups = {ZrLabel8("People")};
    return true;
}
} // namespace

TEST(ZrPersonAiComponentTest, ALiftedPersonHangsFromTheCursorAndLandsWhereHeIsPutDown)
{
    ZrPersonAnimationTestData data;
    if (!EnIsEngineStarted())
        EnEngineStartup();
    const ZrPersonAnimationComponent::OwnerQuery old = ZrPersonAnimationComponent::GetOwnerQuery();
    ZrPersonAnimationComponent::SetOwnerQuery(&DescribeMan);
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
