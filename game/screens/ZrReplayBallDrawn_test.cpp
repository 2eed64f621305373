// A replayed ball drawn on the club grounds, lit by their lights, on the OpenGL device offscreen at 1280 x 720: the grounds' main activity
// keeps the replay time lines, the match ball (made as the match makes it, with its transform line) is moved by
// scripted steps in front of the check camera for 12 s, and the last 10 s play back. Paused halfway between two
// recorded samples, the ball's centre there on the screen shows its leather lit by the grounds' ambient light and sun,
// worked out from its material and the lights, and the place it stood live shows the grounds again.
#include "tests/ZrClubGroundsFrame.h"

#include "animation/ZrReplayTimeLine.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "animation/ZrReplayTimeLineInterfaceTransform.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "core/ZrVec3.h"
#include "game/flow/ZrGameDirector.h"
#include "match/ZrBallEntity.h"
#include "rtti/ZrEventsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using Frame = ZrClubGroundsFrame;

// The replay manager the match screen owns, made for the test unless one is there.
struct ReplayManagerScope
{
    ReplayManagerScope()
    {
        if (m_bOwn)
            ZrReplayTimeLineManager::Create();
    }
    bool m_bOwn = !ZrReplayTimeLineManager::Instance();
    ~ReplayManagerScope()
    {
        if (m_bOwn)
            ZrReplayTimeLineManager::Destroy();
    }
};
} // namespace

TEST(ZrReplayBallDrawn, APausedReplayShowsTheLitBallHalfwayBetweenItsRecordedSamples)
{
    Frame frame;
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(frame.LoadGrounds());
    ReplayManagerScope scope;
    ZrReplayTimeLineManager* manager = ZrReplayTimeLineManager::Instance();
    ASSERT_TRUE(manager);
    ZrActivity* activity = frame.GetLevel()->GetMainActivity();
    ASSERT_TRUE(activity);
    ZrRefPtr<ZrReplayTimeLineManagerComponent> keeper(new ZrReplayTimeLineManagerComponent());
    ASSERT_TRUE(activity->AttachComponent(keeper.Get()));
    ZrRefPtr<ZrBallEntity> ball = ZrBallEntity::Create(ZrLabel8(), false, activity, 0, true, false);
    ASSERT_TRUE(ball);
    // Lit as the grounds' people are, by the grounds' ambient light and sun.
    ZrGameDirector::LinkToGroundsLights(frame.GetLevel(), ball->GetSceneObject());
    auto* line = static_cast<ZrReplayTimeLineComponent*>(ball->GetComponentByRtti(ZrReplayTimeLineComponent::GetStaticRtti()));
    ASSERT_TRUE(line);
    if (!line->GetInterface())
        line->StartTimeLine();
    ASSERT_TRUE(line->GetInterface());
    ZrReplayTimeLine* samples = line->GetInterface()->GetTimeLine();

    // In front of the check camera, 4 m away; the ball crosses the view from left to right, a step each 0.04 s.
    const Frame::Projection view = frame.CameraProjection();
    const ZrVec3 eye(view.m_kEye.m_fX, view.m_kEye.m_fY, view.m_kEye.m_fZ);
    const ZrVec3 ahead(view.m_kDirection.m_fX, view.m_kDirection.m_fY, view.m_kDirection.m_fZ);
    const ZrVec3 right(view.m_kRight.m_fX, view.m_kRight.m_fY, view.m_kRight.m_fZ);
    const auto place = [&](u32 step) {
        const f32 across = -1.2f + 0.008f * f32(step);
        return ZrVec3(eye.m_fX + 4.0f * ahead.m_fX + across * right.m_fX, eye.m_fY + 4.0f * ahead.m_fY + across * right.m_fY,
                      eye.m_fZ + 4.0f * ahead.m_fZ + across * right.m_fZ);
    };
    manager->StartRecording();
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    // 12 s of activity steps without drawing: the ball's script, the activity, then the time lines' clock.
    u32 step = 0;
    for (; step < 300; ++step) {
        ball->SetTranslation(place(step));
        activity->Update(context);
        manager->Update(context, nullptr, activity->IsRunning());
    }
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    const ZrVec3 live = ball->GetTranslation();

    manager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    for (u32 i = 0; i < 10 && !samples->IsPlaying(); ++i)
        manager->Update(context, nullptr, activity->IsRunning());
    ASSERT_TRUE(samples->IsPlaying());
    manager->SetMode(ZrReplayTimeLineManager::MODE_PAUSED);
    manager->Update(context, nullptr, activity->IsRunning());
    ASSERT_FALSE(activity->IsRunning()) << "the replay pauses live play";

    // Two translation samples around 5 s, and the replay paused halfway between them.
    const ZrReplayTimeLineEventTransform* before = nullptr;
    const ZrReplayTimeLineEventTransform* after = nullptr;
    for (u32 i = 0; i < samples->GetEventCount(); ++i) {
        const auto* e = static_cast<const ZrReplayTimeLineEventTransform*>(samples->GetEventAt(i));
        if (e->m_iKind != ZrReplayTimeLineEventTransform::CHANNEL_TRANSLATION)
            continue;
        if (e->m_fStart <= 5.01f)
            before = e;
        else if (!after)
            after = e;
    }
    ASSERT_TRUE(before && after);
    const f32 start = keeper->GetReplayStart();
    keeper->SetPosition((0.5f * (before->m_fStart + after->m_fStart) - start) / keeper->GetReplayDuration());
    keeper->Update(context);
    const ZrVec3& a = before->m_kTransform.m_vTranslation;
    const ZrVec3& b = after->m_kTransform.m_vTranslation;
    const ZrVec3 half(0.5f * (a.m_fX + b.m_fX), 0.5f * (a.m_fY + b.m_fY), 0.5f * (a.m_fZ + b.m_fZ));
    const ZrVec3 shown = ball->GetTranslation();
    ASSERT_NEAR(shown.m_fX, half.m_fX, 1e-4f);
    ASSERT_NEAR(shown.m_fY, half.m_fY, 1e-4f);
    ASSERT_NEAR(shown.m_fZ, half.m_fZ, 1e-4f);

    ball->SetVisible(false);
    EnPointer<EnPixelData> behind(frame.Shoot("replay_ball_behind"));
    ball->SetVisible(true);
    EnPointer<EnPixelData> replayed(frame.Shoot("replay_ball"));
    ASSERT_TRUE(behind && replayed);
    EXPECT_EQ(ball->GetTranslation().m_fX, shown.m_fX) << "drawing moved nothing";

    // The leather's colour at the centre, whose normal faces the camera: the material's ambient and diffuse are its
    // diffuse colour (0.95 grey); the global ambient reaches the device as an 8-bit colour; no specular.
    EnDirectionalLight* sun = EnDynamicCast<EnDirectionalLight>(Frame::FindLight(frame.GetLevel(), "Sun"));
    EnLight* ambient = Frame::FindLight(frame.GetLevel(), "Ambient");
    ASSERT_TRUE(sun && ambient);
    EnPoint3 normal = view.m_kEye - EnPoint3(shown.m_fX, shown.m_fY, shown.m_fZ);
    normal.Normalize();
    const f32 nDotL = std::max(0.0f, -normal.Dot(sun->GetWorldDirection()));
    const f32 sunColour[3] = {sun->GetDiffuseColor().m_fR, sun->GetDiffuseColor().m_fG, sun->GetDiffuseColor().m_fB};
    const f32 ambientColour[3] = {ambient->GetAmbientColor().m_fR, ambient->GetAmbientColor().m_fG,
                                  ambient->GetAmbientColor().m_fB};
    f32 x = 0.0f, y = 0.0f;
    ASSERT_TRUE(view.Project(EnPoint3(shown.m_fX, shown.m_fY, shown.m_fZ), x, y));
    ASSERT_TRUE(x >= 0.0f && y >= 0.0f && x < Frame::MATCH_WIDTH && y < Frame::MATCH_HEIGHT) << x << "," << y;
    f32 apart = 0.0f;
    for (u32 c = 0; c < 3; ++c) {
        const f32 lit =
            255.0f * std::min(1.0f, 0.95f * (std::floor(ambientColour[c] * 255.0f) / 255.0f + nDotL * sunColour[c]));
        apart = std::max(apart, std::fabs(f32(Frame::Channel(behind.Get(), u32(x), u32(y), c)) - lit));
        EXPECT_NEAR(f32(Frame::Channel(replayed.Get(), u32(x), u32(y), c)), lit, 4.0f)
            << "the ball's centre at " << x << "," << y << ", channel " << c;
    }
    EXPECT_GT(apart, 24.0f) << "the lit ball is not what lies behind it";
    // Where it stood live, 7 s further on its path, the grounds show.
    f32 lx = 0.0f, ly = 0.0f;
    ASSERT_TRUE(view.Project(EnPoint3(live.m_fX, live.m_fY, live.m_fZ), lx, ly));
    ASSERT_GT(std::fabs(lx - x), 100.0f);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(f32(Frame::Channel(replayed.Get(), u32(lx), u32(ly), c)),
                    f32(Frame::Channel(behind.Get(), u32(lx), u32(ly), c)), 8.0f)
            << "the live place at " << lx << "," << ly;

    manager->SetMode(ZrReplayTimeLineManager::MODE_LIVE);
    manager->Update(context, nullptr, activity->IsRunning());
    ball->DetachAllComponents(true);
    activity->DetachEntity(ball.Get());
    activity->DetachComponent(keeper.Get());
}
