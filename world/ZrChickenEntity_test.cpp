// ZrChickenEntity tests: the chicken's AI class, its bone search on a skeleton without a pelvis and with one, its
// gaits through a small animation database (one already playing plays nothing, one that cannot play keeps the old
// gait) and the controller that moves it while attached.
#include "world/ZrChickenEntity.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLogger.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPersonAnimationTestData.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class CountingController : public ZrChickenAiComponent::Controller
{
public:
    bool StepChicken(ZrChickenEntity* chicken, u32 gait) override
    {
        m_pChicken = chicken;
        m_uGait = gait;
        ++m_uSteps;
        return false;
    }
    ZrChickenEntity* m_pChicken = nullptr;
    u32 m_uGait = 0;
    u32 m_uSteps = 0;
};

// A skeleton root with the named bones under it.
ZrRefPtr<ZrModel> Skeleton(std::initializer_list<const char*> bones)
{
    EnNode* root = new EnNode;
    root->SetName("Bip01");
    for (const char* bone : bones) {
        EnNode* node = new EnNode;
        node->SetName(bone);
        root->AttachChild(node);
    }
    ZrRefPtr<ZrModel> model(new ZrModel());
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph(root));
    model->SetSceneGraph(graph.Get());
    return model;
}
} // namespace

TEST(ChickenTest, ItsAiFindsANeckAndAPelvisAndFailsWithoutThePelvis)
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrRefPtr<ZrChickenEntity> chicken(new ZrChickenEntity());
    ASSERT_TRUE(chicken->PostCreate());
    auto* ai = ZrRttiKindCast<ZrChickenAiComponent>(chicken->GetAiComponent());
    ASSERT_TRUE(ai);
    EXPECT_TRUE(chicken->IsInGroup(ZrLabel8("Animal")));

    // Binding the model searches its bones.
    ZrRefPtr<ZrModel> whole = Skeleton({"Bip01 Neck", "Bip01 Pelvis"});
    ASSERT_TRUE(chicken->SetSceneObject(whole.Get()));
    EXPECT_TRUE(ai->BindSkeleton(chicken->GetSceneObject()));
    EXPECT_EQ(ai->GetSkeletonModel(), whole.Get());
    EXPECT_TRUE(ai->GetHeadBone() && ai->GetPelvisBone());

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrModel> noPelvis = Skeleton({"Bip01 Neck"});
    EXPECT_FALSE(ai->BindSkeleton(noPelvis.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "cannot find the pelvis bone of Chicken"), 1u);
    ZrRefPtr<ZrModel> noNeck = Skeleton({"Bip01 Pelvis"});
    EXPECT_FALSE(ai->BindSkeleton(noNeck.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "cannot find the head bone of Chicken"), 1u);
    EXPECT_TRUE(ai->BindSkeleton(whole.Get()));
    EXPECT_TRUE(ai->GetHeadBone() && ai->GetPelvisBone());
}

TEST(ChickenTest, AGaitPlaysOnceAndTheControllerMovesItWhileAttached)
{
    ZrPersonAnimationTestData data;
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrRefPtr<ZrChickenEntity> chicken(new ZrChickenEntity());
    ASSERT_TRUE(chicken->PostCreate());
    // The gaits play through the animation database: an animation that cannot play keeps the old gait.
    auto* unplayed = ZrRttiKindCast<ZrChickenAiComponent>(chicken->GetAiComponent());
    ASSERT_TRUE(unplayed);
    EXPECT_FALSE(unplayed->SetGait(0)) << "not active yet";
    ZrRefPtr<ZrEngineControllerManager> manager(new ZrEngineControllerManager(chicken.Get(), nullptr, false, 0.0f));
    chicken->SetControllerManager(manager.Get());
    ASSERT_TRUE(chicken->GetAnimationComponent()->Activate());
    auto* ai = ZrRttiKindCast<ZrChickenAiComponent>(chicken->GetAiComponent());
    ASSERT_TRUE(ai);
    ZrPersonAnimationComponent* animation = chicken->GetAnimationComponent();
    ASSERT_TRUE(animation);
    const u32 plays = animation->GetGaitPlayCount();
    EXPECT_EQ(plays, 1u) << "the refused walk";
    EXPECT_TRUE(ai->SetGait(0));
    EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("WALK"));
    EXPECT_TRUE(ai->SetGait(0));
    EXPECT_EQ(animation->GetGaitPlayCount(), plays + 1) << "the walk already plays";
    EXPECT_TRUE(ai->SetGait(2));
    EXPECT_EQ(ai->GetGaitState(), 2u);
    EXPECT_TRUE(ai->SetGait(7)) << "no such gait: nothing, true";
    EXPECT_EQ(ai->GetGaitState(), 2u);
    EXPECT_EQ(animation->GetGaitPlayCount(), plays + 2);

    ZrRefPtr<CountingController> controller(new CountingController());
    ai->SetController(controller.Get());
    EXPECT_FALSE(ai->StepMovement(0.5f)) << "the controller's answer";
    EXPECT_EQ(controller->m_uSteps, 1u);
    EXPECT_EQ(controller->m_pChicken, chicken.Get());
    EXPECT_EQ(controller->m_uGait, 2u);
    ai->SetController(nullptr);
    EXPECT_TRUE(ai->StepMovement(0.5f)) << "the person's own step";
    EXPECT_EQ(controller->m_uSteps, 1u);
    chicken->GetAnimationComponent()->Deactivate();
    chicken->SetControllerManager(nullptr);
    manager->Release();
}
