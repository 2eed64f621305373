// The broadcast match camera drawn: the small stadium on the OpenGL device offscreen at 1280 x 720, the match ball
// placed in turn at five points of the pitch and left there 3 s of game time each; the camera never moves from
// beside the pitch, the ball's projection lies in the middle of the window and the ball, lit by the stadium's lights,
// shows there clearly brighter than the lit grass around it. The match's ball and cameras: the match activity's
// ball, followed by the camera manager's broadcast controller. The same waits on the recording device leave the
// camera at the same positions with the same fields of view.
// In the large stadium the cameras that look down over the near stand take its roof out of their pictures.
#include "tests/ZrClubGroundsFrame.h"

#include "app/ZrCamera.h"
#include "core/ZrRandomizer.h"
#include "core/ZrVec3.h"
#include "engine/main/EnRefObject.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrUpdateContext.h"
#include "screens/match/cameras/ZrMatchCameraManager.h"
#include "screens/match/cameras/ZrMatchUserCameraControllers.h"
#include "world/ZrTaggedVisibility.h"
#include "world/buildings/ZrBuildingConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
    // The pitches the match reads, unless the stadium's load read them; the match's ball on the big pitch.
    const bool made = ZrPitchUtility::CreateInstance() != nullptr;
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    ASSERT_TRUE(pitches->FindPitch(ZrLabel8("BigPitch")) || pitches->LoadPitches());
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ASSERT_TRUE(level->AttachActivity(match.Get()));
    ASSERT_TRUE(match->InitializeMatch(ZrLabel8("BigPitch"), false, false));
    ZrBallEntity* ball = match->GetBall();
    ASSERT_TRUE(ball);
    ZrCamera* camera = level->GetActiveCamera();
    ASSERT_TRUE(camera);
    // The match's cameras on the level's camera; the manager switches to the broadcast one, which follows the ball.
    ZrRefPtr<ZrMatchCameraManager> cameras(new ZrMatchCameraManager());
    ASSERT_TRUE(level->AttachComponent(cameras.Get()));
    cameras->CreateControllers();
    ball->SetTranslation(ZrVec3(0.0f, 0.0f, 0.11f));
    ASSERT_TRUE(cameras->SwitchTo(MATCH_CAMERA_BROADCAST, true));
    cameras->SetRadarVisible(false);
    auto* broadcast = static_cast<ZrMatchBroadcastCameraController*>(cameras->GetController(MATCH_CAMERA_BROADCAST));
    ASSERT_TRUE(broadcast);
    ASSERT_EQ(camera->GetActiveController(), broadcast);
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
        // The ball is lit by the stadium's lights: its white under the floodlight (0.95) and the ambient (0.35)
        // saturates its lit side, so its brightest pixel (of those it changes) is near white and at least twice the
        // grass's; unlit it draws black.
        f32 ballLuma = 0.0f;
        for (size_t i = 0; i < with.size(); ++i)
            if (std::fabs(with[i] - without[i]) > 25.0f)
                ballLuma = std::max(ballLuma, with[i]);
        EXPECT_GT(ballLuma, std::max(150.0f, 2.0f * grass)) << "the ball against the grass " << grass;
        ASSERT_TRUE(camera->SetActiveController(broadcast));
    }
    camera->SetActiveController(nullptr);
    frame.UnloadLevel();
    cameras = ZrRefPtr<ZrMatchCameraManager>();
    match = ZrRefPtr<ZrMatchActivity>();
    if (made)
        ZrPitchUtility::DestroyInstance();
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

namespace
{
// The roof's concrete under the stadium's lights: a grey whose channels lie within 15 % of the largest, blue.
bool CameraShotIsRoofGrey(const Frame::Rgb& c)
{
    const f32 hi = std::max({c.m_af[0], c.m_af[1], c.m_af[2]}), lo = std::min({c.m_af[0], c.m_af[1], c.m_af[2]});
    return hi > 25.0f && hi == c.m_af[2] && hi - lo <= 0.15f * hi;
}

f32 CameraShotDifference(const Frame::Rgb& a, const Frame::Rgb& b)
{
    return std::fabs(a.m_af[0] - b.m_af[0]) + std::fabs(a.m_af[1] - b.m_af[1]) + std::fabs(a.m_af[2] - b.m_af[2]);
}
} // namespace

// The large stadium, whose roofs are one level object tagged "StadiumRoof", watched through the camera manager's
// cameras with the ball near the near touch line: the high camera looking along the pitch and the rail camera
// looking straight across take the roof out of their pictures, the broadcast and far cameras keep it, and leaving
// a camera that hid it shows it again. In each camera's picture the roof's points in view are compared with the
// same view with the roof's visibility turned the other way: grey concrete where the roof shows, something else
// where it is hidden.
TEST(ZrMatchCameraDrawn, TheHighAndTheRailCamerasTakeTheStadiumsRoofOutOfTheirPicturesAndTheOthersKeepIt)
{
    Frame frame;
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrRandomizer::SeedAll();
    ASSERT_TRUE(frame.LoadStadium(4, ZrVec3(0.0f, -100.0f, 30.0f), ZrVec3(0.0f, 0.0f, 0.0f)));
    ZrLevel* level = frame.GetLevel();
    const u8 context = ZrBuildingConstants::GetVisibilityContext();
    ASSERT_NE(context, 0u);
    std::vector<ZrObject*> tagged;
    level->GetGameplayInterpreter()->CollectObjectsTaggedAs(ZrLabel8("StadiumRoof"), ZrLabel8(""), &tagged);
    ASSERT_EQ(tagged.size(), 1u);
    ZrEntity* roof = ZrEntity::DynamicCast(tagged[0]);
    ASSERT_TRUE(roof && roof->GetSceneObject());
    const auto roofShown = [&] { return (roof->GetSceneObject()->GetSceneGraph()->GetVisibilityFlags() & context) != 0; };
    ASSERT_TRUE(roofShown());

    const bool made = ZrPitchUtility::CreateInstance() != nullptr;
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    ASSERT_TRUE(pitches->FindPitch(ZrLabel8("BigPitch")) || pitches->LoadPitches());
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ASSERT_TRUE(level->AttachActivity(match.Get()));
    ASSERT_TRUE(match->InitializeMatch(ZrLabel8("BigPitch"), false, false));
    ZrBallEntity* ball = match->GetBall();
    ASSERT_TRUE(ball);
    ball->SetTranslation(ZrVec3(0.0f, -30.0f, 0.11f));
    ZrRefPtr<ZrMatchCameraManager> cameras(new ZrMatchCameraManager());
    ASSERT_TRUE(level->AttachComponent(cameras.Get()));
    cameras->CreateControllers();
    cameras->SetRadarVisible(false);
    ZrCamera* camera = level->GetActiveCamera();
    ASSERT_TRUE(camera);

    // Points of the top faces of the near (south) and far (north) roofs, 12.86 m up over 43 to 60 m from the
    // pitch's middle line.
    std::vector<EnPoint3> roofPoints;
    for (f32 x = -55.0f; x <= 55.0f; x += 5.0f)
        for (f32 y : {44.5f, 48.0f, 51.5f, 55.0f, 58.5f}) {
            roofPoints.emplace_back(x, -y, 12.86f);
            roofPoints.emplace_back(x, y, 12.86f);
        }
    struct Case
    {
        u32 m_uKind;
        bool m_bHides;
        const char* m_pName;
    };
    const Case cases[] = {{MATCH_CAMERA_BROADCAST, false, "broadcast"},
                          {MATCH_CAMERA_BROADCAST_HORIZONTAL, true, "rail"},
                          {MATCH_CAMERA_FAR_HORIZONTAL, false, "far"},
                          {MATCH_CAMERA_BROADCAST_VERTICAL, true, "high"},
                          {MATCH_CAMERA_BROADCAST, false, "broadcast_again"}};
    ZrUpdateContext step;
    step.SetUpdateTimeDelta(0.04f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pName);
        ASSERT_TRUE(cameras->SwitchTo(c.m_uKind, true));
        ZrMatchCameraController* controller = cameras->GetController(c.m_uKind);
        ASSERT_EQ(camera->GetActiveController(), controller);
        EXPECT_EQ(roofShown(), !c.m_bHides);
        for (u32 i = 0; i < 75; ++i)
            controller->Update(step);
        const std::string name = std::string("match_camera_roof_") + c.m_pName;
        EnPointer<EnPixelData> own(frame.Shoot(name.c_str()));
        ASSERT_TRUE(own);
        EXPECT_EQ(roofShown(), !c.m_bHides) << "the camera's frames keep the roof as its activation left it";
        const Frame::Projection view = frame.CameraProjection();
        // The same view with the roof turned the other way, then back as the camera had it.
        SetTaggedObjectsVisibility(level, ZrLabel8("StadiumRoof"), c.m_bHides, context);
        EnPointer<EnPixelData> other(frame.Shoot((name + "_turned").c_str()));
        ASSERT_TRUE(other);
        SetTaggedObjectsVisibility(level, ZrLabel8("StadiumRoof"), !c.m_bHides, context);
        const EnPixelData* withRoof = c.m_bHides ? other.Get() : own.Get();
        const EnPixelData* withoutRoof = c.m_bHides ? own.Get() : other.Get();
        u32 inView = 0, roofSeen = 0;
        for (const EnPoint3& p : roofPoints) {
            f32 x = 0.0f, y = 0.0f;
            if (!view.Project(p, x, y) || x < 2.0f || y < 2.0f || x >= f32(Frame::MATCH_WIDTH) - 2.0f ||
                y >= f32(Frame::MATCH_HEIGHT) - 2.0f)
                continue;
            ++inView;
            const Frame::Rgb a = Frame::Pixel(withRoof, u32(x), u32(y)), b = Frame::Pixel(withoutRoof, u32(x), u32(y));
            if (CameraShotIsRoofGrey(a) && CameraShotDifference(a, b) > 12.0f)
                ++roofSeen;
        }
        // Most points in view show the roof where it is drawn (a few lie behind a nearer roof's edge or a stand).
        EXPECT_GE(inView, 6u);
        EXPECT_GE(roofSeen * 4, inView * 3) << roofSeen << " of " << inView;
        std::printf("%s: %u roof points in view, %u show the roof\n", c.m_pName, inView, roofSeen);
    }
    camera->SetActiveController(nullptr);
    EXPECT_TRUE(roofShown());
    frame.UnloadLevel();
    cameras = ZrRefPtr<ZrMatchCameraManager>();
    match = ZrRefPtr<ZrMatchActivity>();
    if (made)
        ZrPitchUtility::DestroyInstance();
}
