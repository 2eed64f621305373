// The camera's collision fade on the club grounds, drawn on the OpenGL device offscreen at 1280 x 720: the
// windbreak south of the training pitch, tagged "Collidable=Fade", stands whole while the camera is far; flown in to
// 5 m from it, the level's collision manager fades it out, and the pixel at its projected centre reads what stands
// behind it (read from a frame with the windbreak hidden); flown back out, it fades in and the pixel reads the
// windbreak again.
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrFadeComponent.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrTestBuildWorld.h"
#include "world/ZrCollisionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using Frame = ZrClubGroundsFrame;

using Rgb = Frame::Rgb;

f32 Apart(const Rgb& a, const Rgb& b)
{
    f32 apart = 0.0f;
    for (u32 c = 0; c < 3; ++c)
        apart = std::max(apart, std::fabs(a.m_af[c] - b.m_af[c]));
    return apart;
}

// Frames until the fade reports the state; false when it never does within the cap.
bool RunUntil(Frame& frame, const ZrFadeComponent* fade, u32 state)
{
    for (u32 i = 0; i < 400 && fade->GetState() != state; ++i)
        frame.Frame();
    return fade->GetState() == state;
}
} // namespace

TEST(ZrCollisionFadeDrawn, TheWindbreakFadesWhileTheCameraPassesThroughItAndComesBackAfter)
{
    Frame frame;
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ZrFadeComponent::CreateStatic();
    ASSERT_TRUE(frame.LoadGrounds());
    ZrLevel* level = frame.GetLevel();
    auto* manager = static_cast<ZrCollisionManager*>(level->GetComponentByRtti(ZrCollisionManager::GetStaticRtti()));
    ASSERT_TRUE(manager) << "the grounds' collision manager";
    ZrEntity* fence = level->GetMainActivity()->FindEntityByName(ZrString8("TrainingFence"));
    ASSERT_TRUE(fence && fence->GetSceneObject());
    ZrSceneObject* model = fence->GetSceneObject();

    // The boards' centre, seen from 22 m south of it (outside its sphere and the camera's radius) and from 5 m.
    const ZrVec3 centre(fence->GetX(), fence->GetY(), 0.65f);
    const ZrVec3 far(centre.m_fX, centre.m_fY - 22.0f, 2.0f), near(centre.m_fX, centre.m_fY - 5.0f, 1.2f);
    ASSERT_TRUE(frame.Aim(far, centre));
    EnPointer<EnPixelData> whole(frame.Shoot("collision_fade_far"));
    ASSERT_TRUE(whole);
    f32 fx = 0.0f, fy = 0.0f;
    ASSERT_TRUE(frame.CameraProjection().Project(EnPoint3(centre.m_fX, centre.m_fY, centre.m_fZ), fx, fy));
    const Rgb fenceFar = Frame::Pixel(whole.Get(), u32(fx), u32(fy));
    const ZrFadeComponent* fade =
        static_cast<const ZrFadeComponent*>(fence->GetComponentByRtti(ZrFadeComponent::GetStaticRtti()));
    ASSERT_TRUE(fade) << "the manager gave the tagged windbreak its fade";
    EXPECT_EQ(fade->GetState(), u32(ZrFadeComponent::VISIBLE));

    // From near, without the manager: the windbreak, then what stands behind it with the windbreak hidden.
    ZrRefPtr<ZrCollisionManager> kept(manager);
    ASSERT_TRUE(level->DetachComponent(manager));
    ASSERT_TRUE(frame.Aim(near, centre));
    f32 nx = 0.0f, ny = 0.0f;
    ASSERT_TRUE(frame.CameraProjection().Project(EnPoint3(centre.m_fX, centre.m_fY, centre.m_fZ), nx, ny));
    ASSERT_TRUE(nx >= 0.0f && ny >= 0.0f && nx < Frame::MATCH_WIDTH && ny < Frame::MATCH_HEIGHT) << nx << "," << ny;
    EnPointer<EnPixelData> close(frame.Shoot("collision_fade_near"));
    ASSERT_TRUE(close);
    const Rgb fenceNear = Frame::Pixel(close.Get(), u32(nx), u32(ny));
    model->SetVisible(false);
    EnPointer<EnPixelData> behindShot(frame.Shoot("collision_fade_behind"));
    ASSERT_TRUE(behindShot);
    model->SetVisible(true);
    const Rgb behind = Frame::Pixel(behindShot.Get(), u32(nx), u32(ny));
    ASSERT_GT(Apart(fenceNear, behind), 24.0f) << "the windbreak stands out from what is behind it";

    // The manager back: the camera inside the sphere fades the windbreak out, and the pixel reads what is behind it.
    ASSERT_TRUE(level->AttachComponent(kept.Get()));
    ASSERT_TRUE(RunUntil(frame, fade, ZrFadeComponent::HIDDEN));
    EnPointer<EnPixelData> faded(frame.Shoot("collision_fade_faded"));
    ASSERT_TRUE(faded);
    EXPECT_EQ(fade->GetState(), u32(ZrFadeComponent::HIDDEN)) << "hidden while the camera stays inside";
    const Rgb gone = Frame::Pixel(faded.Get(), u32(nx), u32(ny));
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(gone.m_af[c], behind.m_af[c], 4.0f) << "channel " << c;

    // Flown back out: it fades in and reads as it did from there.
    ASSERT_TRUE(frame.Aim(far, centre));
    ASSERT_TRUE(RunUntil(frame, fade, ZrFadeComponent::VISIBLE));
    EnPointer<EnPixelData> back(frame.Shoot("collision_fade_back"));
    ASSERT_TRUE(back);
    const Rgb again = Frame::Pixel(back.Get(), u32(fx), u32(fy));
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(again.m_af[c], fenceFar.m_af[c], 4.0f) << "channel " << c;
}
