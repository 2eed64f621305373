// ZrTimeOfDayLine and ZrDjAiComponent tests: the day's fraction of the level's clock on several dates, the forced
// value holding whatever the clock says, and a DJ seated on attaching and again at once after a reset.
#include "ai/ZrTimeOfDayLine.h"

#include "ai/ZrStaffAiComponents.h"
#include "animation/ZrDjAnimationComponent.h"
#include "animation/ZrEngineControllerManager.h"
#include "app/ZrEntity.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrDate.h"
#include "core/ZrSettings.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrPersonAnimationTestData.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* FORCED = "ZR_TIME_OF_DAY_LINE_FORCED_VALUE";

class TimeOfDayLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        ZrSettings::SetFloat(FORCED, ~0u, -1.0f);
    }
    void TearDown() override { ZrSettings::SetFloat(FORCED, ~0u, -1.0f); }
};
} // namespace

TEST_F(TimeOfDayLineTest, TheLineIsTheFractionOfTheGameDayOrTheForcedValue)
{
    ZrRefPtr<ZrTimeOfDayLine> line(new ZrTimeOfDayLine());
    ZrUpdateContext context;
    EXPECT_TRUE(line->IsCyclic());
    EXPECT_EQ(line->ComputeValue(context), 0.0f) << "no owner";
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ASSERT_TRUE(level->AttachComponent(line.Get()));
    const struct
    {
        ZrDate m_kDate;
        f32 m_fValue;
    } rows[] = {
        {ZrDate(2027, 1, 1, 18), 0.75f},    {ZrDate(2028, 2, 29, 18), 0.75f}, {ZrDate(2030, 12, 31, 18), 0.75f},
        {ZrDate(2027, 6, 15, 0), 0.0f},     {ZrDate(2027, 6, 15, 12), 0.5f},  {ZrDate(2027, 6, 15, 6), 0.25f},
        {ZrDate(2027, 6, 15, 23, 59, 59), 86399.0f * 0.000011574074f},
    };
    for (const auto& row : rows) {
        level->GetGameTimer()->SetDate(row.m_kDate);
        EXPECT_NEAR(line->ComputeValue(context), row.m_fValue, 1e-6f) << row.m_kDate.GetHour();
    }
    // Forced: midday whatever the clock says, 0 counting as set.
    ASSERT_TRUE(ZrSettings::SetFloat(FORCED, ~0u, 0.5f));
    for (u32 hour : {0u, 7u, 18u, 23u}) {
        level->GetGameTimer()->SetDate(ZrDate(2027, 3, 4, hour));
        EXPECT_EQ(line->ComputeValue(context), 0.5f) << hour;
    }
    EXPECT_EQ(line->GetValue(context), 0.5f);
    ASSERT_TRUE(ZrSettings::SetFloat(FORCED, ~0u, 0.0f));
    EXPECT_EQ(line->ComputeValue(context), 0.0f);
    ASSERT_TRUE(level->DetachComponent(line.Get()));
}

TEST(DjAiComponentTest, TheDjSitsAtHisPostOnAttachingAndAgainAtOnceAfterAReset)
{
    ZrPersonAnimationTestData data;
    if (!EnIsEngineStarted())
        EnEngineStartup();
    const ZrPersonAnimationComponent::OwnerQuery old = ZrPersonAnimationComponent::GetOwnerQuery();
    ZrPersonAnimationComponent::SetOwnerQuery(&ZrPersonAnimationTestData::DescribeMan);
    ZrRefPtr<ZrEntity> dj(new ZrEntity());
    ZrRefPtr<ZrEngineControllerManager> manager(new ZrEngineControllerManager(dj.Get(), nullptr, false, 0.0f));
    dj->SetControllerManager(manager.Get());
    ZrRefPtr<ZrDjAnimationComponent> animation(new ZrDjAnimationComponent());
    ZrRefPtr<ZrDjAiComponent> ai(new ZrDjAiComponent());
    ASSERT_TRUE(dj->AttachComponent(animation.Get()));
    // The tests' small database has no seated animation to play; the state is stored all the same.
    animation->OnActivate();
    EXPECT_EQ(animation->GetCharacterState(), ZrLabel8("sit_wheel_chair")) << "the animation starts seated";
    ASSERT_TRUE(dj->AttachComponent(ai.Get()));
    EXPECT_EQ(ai->GetAnimationCount(), 1u);
    EXPECT_EQ(ai->GetLastAnimation(), ZrLabel8("STAYSIT"));
    EXPECT_EQ(ai->GetLastAnimationState(), ZrLabel8());

    // He stood up (a reload's fresh animation, say); the reset seats him again at once.
    animation->StoreCharacterState(ZrLabel8("standing"));
    ai->GoToPoint(ZrVec3(3.0f, 0.0f, 0.0f), false, true, ZrPersonAiComponent::WALK, 0);
    ai->Reset();
    EXPECT_TRUE(ai->IsWaiting());
    EXPECT_EQ(animation->GetCharacterState(), ZrLabel8("sit_wheel_chair"));
    EXPECT_EQ(ai->GetAnimationCount(), 2u);
    EXPECT_EQ(ai->GetLastAnimation(), ZrLabel8("STAYSIT"));

    // A plain person's reset seats nobody.
    ZrRefPtr<ZrPersonAiComponent> person(new ZrPersonAiComponent());
    person->Reset();
    EXPECT_EQ(person->GetAnimationCount(), 0u);
    EXPECT_TRUE(person->IsWaiting());
    ASSERT_TRUE(dj->DetachComponent(ai.Get()));
    ASSERT_TRUE(dj->DetachComponent(animation.Get()));
    ZrPersonAnimationComponent::SetOwnerQuery(old);
}
