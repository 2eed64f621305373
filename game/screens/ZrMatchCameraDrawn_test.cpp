// The broadcast match camera drawn: the small stadium on the OpenGL device offscreen at 1280 x 720, the match ball
// placed in turn at five points of the pitch and left there 3 s of game time each; the camera never moves from
// beside the pitch, the ball's projection lies in the middle of the window and the ball shows there against the lit
// grass around it (unlit in the stadium, it is drawn darker than the grass). The same waits on the recording device
// leave the camera at the same positions with the same fields of view.
#include "tests/ZrClubGroundsFrame.h"

#include "app/ZrCamera.h"
#include "core/ZrRandomizer.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "scene/ZrUpdateContext.h"
#include "screens/match/cameras/ZrMatchUserCameraControllers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using Frame = ZrClubGroundsFrame;

f32 CameraShotLuma(const EnPixelData* shot, u32 x, u32 y)
{
    const Frame::Rgb c = Frame::Pixel(shot, x, y);
    return 0.299f * c.m_af[0] + 0.587f * c.m_af[1] + 0.114f * c.m_af[2];
}
} // namespace

namespace
{
struct CameraSeen
{
    ZrVec3 m_vAt;
    f32 m_fFov;
};

// The five waits of the broadcast camera on a device: where the camera stood and its field of view after each; on
// the OpenGL device the pictures are checked too. started is false when the device cannot start.
void RunBroadcastWaits(bool gl, bool& started, std::vector<CameraSeen>& seen)
{
    Frame frame;
    started = frame.StartRenderer(gl, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT);
    if (!started)
        return;
    ZrRandomizer::SeedAll();
    ASSERT_TRUE(frame.LoadStadium(1, ZrVec3(0.0f, -100.0f, 30.0f), ZrVec3(0.0f, 0.0f, 0.0f)));
    ZrLevel* level = frame.GetLevel();
    ZrActivity* activity = level->GetMainActivity();
    ASSERT_TRUE(activity);
    ZrRefPtr<ZrBallEntity> ball = ZrBallEntity::Create(ZrLabel8(), false, activity, 0, true, false);
    ASSERT_TRUE(ball);
    ZrCamera* camera = level->GetActiveCamera();
    ASSERT_TRUE(camera);
    ZrRefPtr<ZrMatchBroadcastCameraController> broadcast(new ZrMatchBroadcastCameraController());
    broadcast->SetLevel(level);
    ASSERT_TRUE(camera->AttachComponent(broadcast.Get(), 0));
    broadcast->SetTarget(ball->GetSceneObject());
    ball->SetTranslation(ZrVec3(0.0f, 0.0f, 0.11f));
    camera->SetActiveController(nullptr);
    ASSERT_TRUE(camera->SetActiveController(broadcast.Get()));
    // C - S x 1.5 W, 0.5 W high, for the pitch the camera frames.
    const ZrMatchCameraPitch& pitch = broadcast->GetPitch();
    const ZrVec3 stand(pitch.m_vCentre.m_fX - pitch.m_vAcross.m_fX * 1.5f * pitch.m_fWidth,
                       pitch.m_vCentre.m_fY - pitch.m_vAcross.m_fY * 1.5f * pitch.m_fWidth,
                       pitch.m_vCentre.m_fZ + 0.5f * pitch.m_fWidth);

    // One point in each quarter, one 5 m from a far corner; each at least 3 m from every line.
    const ZrVec3 points[] = {{-26.0f, -17.0f, 0.11f}, {26.0f, -17.0f, 0.11f}, {-26.0f, 17.0f, 0.11f},
                             {26.0f, 17.0f, 0.11f},   {49.0f, 30.5f, 0.11f}};
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    u32 index = 0;
    for (const ZrVec3& point : points) {
        ball->SetTranslation(point);
        for (u32 i = 0; i < 75; ++i)
            broadcast->Update(context);
        const std::string name = std::string(gl ? "match_camera_broadcast_" : "match_camera_broadcast_recording_") +
                                 std::to_string(index++);
        const EnPixelData* shot = frame.Shoot(name.c_str());
        const ZrVec3 at = camera->GetTranslation();
        seen.push_back(CameraSeen{at, camera->GetVerticalFov()});
        EXPECT_NEAR(at.m_fX, stand.m_fX, 1e-3f);
        EXPECT_NEAR(at.m_fY, stand.m_fY, 1e-3f);
        EXPECT_NEAR(at.m_fZ, stand.m_fZ, 1e-3f);
        if (!gl)
            continue;
        ASSERT_NE(shot, nullptr);
        const Frame::Projection view = frame.CameraProjection();
        f32 x = 0.0f, y = 0.0f;
        ASSERT_TRUE(view.Project(EnPoint3(point.m_fX, point.m_fY, point.m_fZ), x, y));
        const f32 w = f32(Frame::MATCH_WIDTH), h = f32(Frame::MATCH_HEIGHT);
        EXPECT_GE(x, 0.2f * w) << point.m_fX << " " << point.m_fY;
        EXPECT_LE(x, 0.8f * w) << point.m_fX << " " << point.m_fY;
        EXPECT_GE(y, 0.2f * h) << point.m_fX << " " << point.m_fY;
        EXPECT_LE(y, 0.8f * h) << point.m_fX << " " << point.m_fY;
        // Within 6 px of the ball's centre the picture differs from the same view with the ball taken away (the
        // camera held where it stands), and the grass around is lit.
        const auto disc = [&](const EnPixelData* picture) {
            std::vector<f32> out;
            for (i32 dy = -6; dy <= 6; ++dy)
                for (i32 dx = -6; dx <= 6; ++dx)
                    if (dx * dx + dy * dy <= 36)
                        out.push_back(CameraShotLuma(picture, u32(i32(x) + dx), u32(i32(y) + dy)));
            return out;
        };
        const std::vector<f32> with = disc(shot);
        f32 grass = 0.0f;
        for (u32 k = 0; k < 32; ++k) {
            const f32 angle = f32(k) * 6.2831853f / 32.0f;
            grass += CameraShotLuma(shot, u32(x + 25.0f * std::cos(angle)), u32(y + 25.0f * std::sin(angle))) / 32.0f;
        }
        EXPECT_GT(grass, 40.0f) << "lit grass, not a black frame";
        camera->SetActiveController(nullptr);
        ball->SetTranslation(ZrVec3(0.0f, 0.0f, -100.0f));
        const std::vector<f32> without = disc(frame.Shoot("match_camera_broadcast_empty"));
        f32 apart = 0.0f;
        for (size_t i = 0; i < with.size(); ++i)
            apart = std::max(apart, std::fabs(with[i] - without[i]));
        EXPECT_GT(apart, 25.0f) << point.m_fX << " " << point.m_fY << " at " << x << " " << y;
        ASSERT_TRUE(camera->SetActiveController(broadcast.Get()));
    }
    camera->SetActiveController(nullptr);
    camera->DetachComponent(broadcast.Get());
}
} // namespace

TEST(ZrMatchCameraDrawn, TheBroadcastCameraKeepsTheBallInTheMiddleOfThePictureFromBesideThePitch)
{
    bool started = false;
    std::vector<CameraSeen> drawn, recorded;
    RunBroadcastWaits(true, started, drawn);
    if (!started)
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(drawn.size(), 5u);
    // The same waits on the recording device: the same camera positions and fields of view.
    RunBroadcastWaits(false, started, recorded);
    ASSERT_TRUE(started) << "the recording device";
    ASSERT_EQ(recorded.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(recorded[i].m_vAt.m_fX, drawn[i].m_vAt.m_fX) << i;
        EXPECT_EQ(recorded[i].m_vAt.m_fY, drawn[i].m_vAt.m_fY) << i;
        EXPECT_EQ(recorded[i].m_vAt.m_fZ, drawn[i].m_vAt.m_fZ) << i;
        EXPECT_EQ(recorded[i].m_fFov, drawn[i].m_fFov) << i;
    }
}
