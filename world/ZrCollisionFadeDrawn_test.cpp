// The camera's collision fade on the club grounds, drawn on the OpenGL device offscreen at 1280 x 720: the
// windbreak south of the training pitch, tagged "Collidable=Fade", stands whole while the camera is far; flown in to
// 5 m from it, the level's collision manager fades it out, and the pixel at its projected centre reads what stands
// behind it (read from a frame with the windbreak hidden); flown back out, it fades in and the pixel reads the
// windbreak again.
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "engine/main/EnLight.h"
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

// Flown in towards the south exercise area, the camera passes through the windbreak: once the fade has hidden it, the
// pixel at its projected centre reads the chalk sand behind it as the sand's material and the lights give it (the
// sky's ambient colour and the sun's colour times its height, the sand facing up, over what the frame shows with
// both dark) within 4/255; flown back out, the pixel reads the windbreak again.
TEST(ZrCollisionFadeDrawn, FlownThroughTheWindbreakTheCameraSeesTheSandBehindItAsItsMaterialAndTheLightsGive)
{
    Frame frame;
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ZrFadeComponent::CreateStatic();
    ASSERT_TRUE(frame.LoadGrounds());
    ZrLevel* level = frame.GetLevel();
    ZrActivity* main = level->GetMainActivity();
    ZrEntity* fence = main->FindEntityByName(ZrString8("TrainingFence"));
    const ZrEntity* south = main->FindEntityByName(ZrString8("TrainingPitch_ExerciseAreaSouth"));
    ASSERT_TRUE(fence && fence->GetSceneObject() && south);
    EnLight* sun = Frame::FindLight(level, "Sun");
    EnLight* sky = Frame::FindLight(level, "Ambient");
    auto* sunLight = EnDynamicCast<EnDirectionalLight>(sun);
    ASSERT_TRUE(sunLight && sky);

    // The boards' centre and a point of the sand 2 m west and 1.5 m south of the area's centre, on one line.
    const ZrVec3 centre(fence->GetX(), fence->GetY(), 0.65f);
    const ZrVec3 sand(south->GetX() - 2.0f, south->GetY() - 1.5f, 0.08f);
    ZrVec3 along(sand.m_fX - centre.m_fX, sand.m_fY - centre.m_fY, sand.m_fZ - centre.m_fZ);
    const f32 length = std::sqrt(along.m_fX * along.m_fX + along.m_fY * along.m_fY + along.m_fZ * along.m_fZ);
    along = ZrVec3(along.m_fX / length, along.m_fY / length, along.m_fZ / length);
    const auto before = [&](f32 metres) {
        return ZrVec3(centre.m_fX - metres * along.m_fX, centre.m_fY - metres * along.m_fY,
                      centre.m_fZ - metres * along.m_fZ);
    };
    ASSERT_TRUE(frame.Aim(before(22.0f), sand));
    EnPointer<EnPixelData> whole(frame.Shoot("collision_sand_far"));
    ASSERT_TRUE(whole);
    f32 fx = 0.0f, fy = 0.0f;
    ASSERT_TRUE(frame.CameraProjection().Project(EnPoint3(centre.m_fX, centre.m_fY, centre.m_fZ), fx, fy));
    ASSERT_TRUE(fx >= 0.0f && fy >= 0.0f && fx < Frame::MATCH_WIDTH && fy < Frame::MATCH_HEIGHT) << fx << "," << fy;
    const Rgb fenceFar = Frame::Pixel(whole.Get(), u32(fx), u32(fy));
    const ZrFadeComponent* fade =
        static_cast<const ZrFadeComponent*>(fence->GetComponentByRtti(ZrFadeComponent::GetStaticRtti()));
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->GetState(), u32(ZrFadeComponent::VISIBLE));

    // Flown in a metre a frame to 5 m before the boards.
    for (f32 metres = 21.0f; metres >= 5.0f; metres -= 1.0f) {
        ASSERT_TRUE(frame.Aim(before(metres), sand));
        frame.Frame();
    }
    ASSERT_TRUE(RunUntil(frame, fade, ZrFadeComponent::HIDDEN));
    EnPointer<EnPixelData> faded(frame.Shoot("collision_sand_faded"));
    sun->SetDimmer(0.0f);
    sky->SetDimmer(0.0f);
    EnPointer<EnPixelData> dark(frame.Shoot("collision_sand_dark"));
    sun->SetDimmer(1.0f);
    sky->SetDimmer(1.0f);
    ASSERT_TRUE(faded && dark);
    EXPECT_EQ(fade->GetState(), u32(ZrFadeComponent::HIDDEN)) << "hidden while the camera stays inside";
    const Frame::Projection near = frame.CameraProjection();
    f32 nx = 0.0f, ny = 0.0f, gx = 0.0f, gy = 0.0f;
    ASSERT_TRUE(near.Project(EnPoint3(centre.m_fX, centre.m_fY, centre.m_fZ), nx, ny));
    ASSERT_TRUE(near.Project(EnPoint3(sand.m_fX, sand.m_fY, sand.m_fZ), gx, gy));
    ASSERT_TRUE(nx >= 0.0f && ny >= 0.0f && nx < Frame::MATCH_WIDTH && ny < Frame::MATCH_HEIGHT) << nx << "," << ny;
    EXPECT_NEAR(gx, nx, 0.5f) << "the sand lies behind the boards' centre";
    EXPECT_NEAR(gy, ny, 0.5f);
    const f32 material[3] = {0.80f, 0.72f, 0.50f};
    const EnColor& skyColour = sky->GetAmbientColor();
    const EnColor& sunColour = sun->GetDiffuseColor();
    const f32 skyC[3] = {skyColour.m_fR, skyColour.m_fG, skyColour.m_fB};
    const f32 sunC[3] = {sunColour.m_fR, sunColour.m_fG, sunColour.m_fB};
    const f32 rise = -sunLight->GetWorldDirection().m_fZ;
    ASSERT_GT(rise, 0.3f);
    const Rgb gone = Frame::Pixel(faded.Get(), u32(nx), u32(ny)), none = Frame::Pixel(dark.Get(), u32(nx), u32(ny));
    Rgb computed;
    for (u32 c = 0; c < 3; ++c) {
        computed.m_af[c] = none.m_af[c] + 255.0f * material[c] * (skyC[c] + sunC[c] * rise);
        EXPECT_NEAR(gone.m_af[c], computed.m_af[c], 4.0f) << "channel " << c << " (dark " << none.m_af[c] << ")";
    }
    EXPECT_GT(Apart(fenceFar, computed), 24.0f) << "from afar the pixel shows the windbreak, not the sand";

    // Flown back out the same way: it fades in and reads as it did from there.
    for (f32 metres = 6.0f; metres <= 22.0f; metres += 1.0f) {
        ASSERT_TRUE(frame.Aim(before(metres), sand));
        frame.Frame();
    }
    ASSERT_TRUE(RunUntil(frame, fade, ZrFadeComponent::VISIBLE));
    EnPointer<EnPixelData> back(frame.Shoot("collision_sand_back"));
    ASSERT_TRUE(back);
    const Rgb again = Frame::Pixel(back.Get(), u32(fx), u32(fy));
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(again.m_af[c], fenceFar.m_af[c], 4.0f) << "channel " << c;
}
