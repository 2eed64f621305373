// ZrCheckpointBarrierEntity tests: the requests each state takes, a movement's angles and its end, and a reversal
// halfway.
#include "world/ZrCheckpointBarrierEntity.h"

#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrModel.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using B = ZrCheckpointBarrierEntity;

void StartScene()
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
}
} // namespace

TEST(CheckpointBarrierTest, AModelWithoutTheArmsNodeFailsTheAttach)
{
    StartScene();
    ZrRefPtr<B> barrier(new B());
    ZrRefPtr<ZrModel> model(new ZrModel());
    ASSERT_TRUE(barrier->SetSceneObject(model.Get()));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(barrier->AttachToLevel());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "has no node D_Barrier"), 1u);
}

TEST(CheckpointBarrierTest, OpensAndClosesOnlyFromTheStatesThatTakeTheRequest)
{
    StartScene();
    ZrRefPtr<B> barrier(new B());
    EXPECT_EQ(barrier->GetBarrierState(), B::BARRIER_DOWN);
    EXPECT_FALSE(barrier->CloseBarrier()) << "already down";
    ASSERT_TRUE(barrier->OpenBarrier());
    barrier->Advance(10.0f);
    EXPECT_EQ(barrier->GetBarrierState(), B::BARRIER_MOVING_UP);
    EXPECT_FLOAT_EQ(barrier->GetMovementEnd(), 12.0f) << "ZR_BARRIER_MOV_LENGTH's 2 s";
    EXPECT_FALSE(barrier->OpenBarrier()) << "moving up";
    barrier->Advance(11.0f);
    EXPECT_FLOAT_EQ(barrier->GetAngle(), ZrMath::HALF_PI / 2.0f);
    barrier->Advance(12.0f);
    EXPECT_EQ(barrier->GetBarrierState(), B::BARRIER_MOVING_UP) << "ends only once past its end";
    barrier->Advance(12.5f);
    EXPECT_EQ(barrier->GetBarrierState(), B::BARRIER_UP);
    EXPECT_FLOAT_EQ(barrier->GetAngle(), ZrMath::HALF_PI);
    EXPECT_FLOAT_EQ(barrier->GetMovementStart(), 0.0f);
    EXPECT_FALSE(barrier->OpenBarrier()) << "up";
    ASSERT_TRUE(barrier->CloseBarrier());
    barrier->Advance(20.0f);
    EXPECT_EQ(barrier->GetState(), B::BARRIER_MOVING_DOWN);
    barrier->Advance(23.0f);
    EXPECT_EQ(barrier->GetBarrierState(), B::BARRIER_DOWN);
    EXPECT_FLOAT_EQ(barrier->GetAngle(), 0.0f);
}

// Closed 1.0 s into a 2.0 s rise, the arm goes down from where it is for 1.0 s and ends down at angle 0; opened
// again while going down, it turns back up the same way.
TEST(CheckpointBarrierTest, ARequestDuringAMovementReversesItFromTheCurrentAngle)
{
    StartScene();
    ZrRefPtr<B> barrier(new B());
    ASSERT_TRUE(barrier->OpenBarrier());
    barrier->Advance(0.0f);
    barrier->Advance(1.0f);
    const f32 halfway = barrier->GetAngle();
    ASSERT_TRUE(barrier->CloseBarrier());
    EXPECT_EQ(barrier->GetState(), B::BARRIER_MOVING_DOWN);
    EXPECT_FLOAT_EQ(barrier->GetMovementStart(), 0.0f);
    EXPECT_FLOAT_EQ(barrier->GetMovementEnd(), 2.0f);
    barrier->Advance(1.0f);
    EXPECT_FLOAT_EQ(barrier->GetAngle(), halfway) << "no jump at the reversal";
    barrier->Advance(1.5f);
    EXPECT_FLOAT_EQ(barrier->GetAngle(), ZrMath::HALF_PI / 4.0f);
    ASSERT_TRUE(barrier->OpenBarrier());
    EXPECT_EQ(barrier->GetBarrierState(), B::BARRIER_MOVING_UP);
    barrier->Advance(1.5f);
    EXPECT_FLOAT_EQ(barrier->GetAngle(), ZrMath::HALF_PI / 4.0f);
    ASSERT_TRUE(barrier->CloseBarrier());
    barrier->Advance(2.0f);
    EXPECT_EQ(barrier->GetState(), B::BARRIER_MOVING_DOWN);
    barrier->Advance(2.1f);
    EXPECT_EQ(barrier->GetBarrierState(), B::BARRIER_DOWN);
    EXPECT_FLOAT_EQ(barrier->GetAngle(), 0.0f);
}
