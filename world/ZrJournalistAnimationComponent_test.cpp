// ZrJournalistAnimationComponent tests: angles to steps and their bounds, the entry pose, a step asked again plays
// nothing, a turn to the other side goes back to the centre first and out once that has played, and the busy
// and gender checks.
#include "world/ZrJournalistAnimationComponent.h"

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrPersonEntity.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using J = ZrJournalistAnimationComponent;
const char* const OUT_POSITIVE = "Anim\\PressConference\\Cameraman\\TURNCAM_S_N_0_0_LS.kf";
const char* const BACK_POSITIVE = "Anim\\PressConference\\Cameraman\\TURNCAM_E_N_0_0_LS.kf";
const char* const OUT_NEGATIVE = "Anim\\PressConference\\Cameraman\\TURNCAM_S_N_0_0_RS.kf";
} // namespace

TEST(JournalistAnimationTest, AnglesGiveStepsWithinEachCamcordersSides)
{
    ZrStartObjectModelForTests();
    const struct
    {
        f32 m_fAngle;
        bool m_bSmall;
        i32 m_iStep;
    } rows[] = {{0.1f, false, 1}, {0.09f, false, 0}, {2.0f, false, 4}, {-2.0f, false, -4},
                {-2.0f, true, 0},  {2.0f, true, 4},   {-0.1f, false, -1}, {-0.3f, false, -2}};
    for (const auto& row : rows)
        EXPECT_EQ(J::StepOfAngle(row.m_fAngle, row.m_bSmall), row.m_iStep) << row.m_fAngle << " " << row.m_bSmall;
}

TEST(JournalistAnimationTest, ATurnToTheOtherSideGoesBackToTheCentreFirst)
{
    ZrStartObjectModelForTests();
    ZrRefPtr<J> camera(new J());
    for (const char* file : {OUT_POSITIVE, BACK_POSITIVE, OUT_NEGATIVE})
        camera->SetTurnFileLength(file, 2.0f);
    ASSERT_TRUE(camera->AimBig(2.0f * J::GetStepAngle()));
    EXPECT_EQ(camera->GetCamcorder(), u32(J::CAMCORDER_BIG));
    ASSERT_EQ(camera->GetPlays().size(), 2u);
    EXPECT_EQ(camera->GetPlays()[0].m_strFile, BACK_POSITIVE) << "the entry pose";
    EXPECT_EQ(camera->GetPlays()[1].m_strFile, OUT_POSITIVE);
    EXPECT_FLOAT_EQ(camera->GetPlays()[1].m_fLength, 1.0f) << "two steps of four over 2 s";
    EXPECT_EQ(camera->GetStep(), 2);
    ASSERT_TRUE(camera->AimBig(2.1f * J::GetStepAngle()));
    EXPECT_EQ(camera->GetPlays().size(), 2u) << "the current step again plays nothing";

    camera->SetAnimationTime(1.0f);
    ASSERT_TRUE(camera->AimBig(-1.0f * J::GetStepAngle()));
    ASSERT_EQ(camera->GetPlays().size(), 3u);
    EXPECT_EQ(camera->GetPlays()[2].m_strFile, BACK_POSITIVE);
    EXPECT_FLOAT_EQ(camera->GetPlays()[2].m_fStart, 1.0f) << "|L - t| with t = 1";
    EXPECT_FLOAT_EQ(camera->GetPlays()[2].m_fLength, 1.0f);
    camera->UpdateCamcorderState();
    EXPECT_EQ(camera->GetPlays().size(), 3u) << "the centre first";
    camera->SetAnimationTime(2.5f);
    camera->UpdateCamcorderState();
    ASSERT_EQ(camera->GetPlays().size(), 4u);
    EXPECT_EQ(camera->GetPlays()[3].m_strFile, OUT_NEGATIVE);
    EXPECT_FLOAT_EQ(camera->GetPlays()[3].m_fStart, 0.0f);
    EXPECT_FLOAT_EQ(camera->GetPlays()[3].m_fLength, 0.5f) << "one step";
    EXPECT_EQ(camera->GetStep(), -1);
    camera->UpdateCamcorderState();
    EXPECT_EQ(camera->GetPlays().size(), 4u) << "the second half once";

    camera->RequestLeave();
    camera->UpdateCamcorderState();
    EXPECT_EQ(camera->GetCamcorder(), u32(J::CAMCORDER_NONE));
    EXPECT_EQ(camera->GetStep(), 0);
}

// Aiming is refused, with nothing played, while the animation is busy or when the cameraman is no man.
TEST(JournalistAnimationTest, ABusyAnimationOrAWomanCameramanAimsNothing)
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
    ZrRefPtr<J> camera(new J());
    ASSERT_TRUE(person->AttachComponent(camera.Get()));
    camera->SetBusy(true);
    EXPECT_FALSE(camera->AimBig(0.5f));
    EXPECT_FALSE(camera->AimSmall(0.5f));
    EXPECT_TRUE(camera->GetPlays().empty());
    EXPECT_EQ(camera->GetCamcorder(), u32(J::CAMCORDER_NONE));
    camera->SetBusy(false);
    ASSERT_TRUE(person->SetGenderType(ZrLabel8("Women")));
    EXPECT_FALSE(camera->AimBig(0.5f));
    EXPECT_TRUE(camera->GetPlays().empty());
    ASSERT_TRUE(person->SetGenderType(ZrLabel8("Men")));
    EXPECT_TRUE(camera->AimBig(0.5f));
    EXPECT_EQ(camera->GetCamcorder(), u32(J::CAMCORDER_BIG));
    EXPECT_FALSE(camera->GetPlays().empty());
    person->DetachComponent(camera.Get());
}
