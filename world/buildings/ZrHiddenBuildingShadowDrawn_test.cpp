// A hidden building's sun shadow, drawn on the OpenGL device offscreen at 1024 x 576 through the grounds' check
// camera: the lounge casts its shadow on the rough grass north of it; hidden (through its scene object's root, as the
// tagged visibility hides a level object) it is gone from the picture and from the shadow map, so the grass there is
// lit by the sun; shown again, the shadow is back. The sun light lists the building's inner nodes apart from its root,
// so that a hidden root alone once left the shadow on the ground.
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnLight.h"
#include "scene/ZrActivity.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrDxt1Mean.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using Frame = ZrClubGroundsFrame;

// The mean of each channel (0..255) over a 40 x 40 grid of ground points in [x0, x1] x [y0, y1].
void HiddenShadowMeanOver(const EnPixelData* shot, const Frame::Projection& p, f32 x0, f32 y0, f32 x1, f32 y1,
                          f32 out[3])
{
    f64 sum[3] = {};
    u32 count = 0;
    constexpr u32 STEPS = 40;
    for (u32 i = 0; i < STEPS; ++i)
        for (u32 j = 0; j < STEPS; ++j) {
            const EnPoint3 point(x0 + (x1 - x0) * (i + 0.5f) / STEPS, y0 + (y1 - y0) * (j + 0.5f) / STEPS, 0.0f);
            f32 x = 0, y = 0;
            if (!p.Project(point, x, y) || x < 0 || y < 0 || x >= Frame::WIDTH || y >= Frame::HEIGHT)
                continue;
            for (u32 c = 0; c < 3; ++c)
                sum[c] += Frame::Channel(shot, u32(x), u32(y), c);
            ++count;
        }
    ASSERT_EQ(count, STEPS * STEPS) << "the area lies on the screen";
    for (u32 c = 0; c < 3; ++c)
        out[c] = f32(sum[c] / count);
}
} // namespace

// The grass's light is the ambient share alone in a shadow and ambient + sun x N.L in the sun, over the same
// texels: with the sun put out, the frame gives each area's material x texel share, from which its lit colour
// follows (lit / ambient times the ambient-only colour). The lounge's shadow area reads the ambient-only colour while
// the lounge stands, the lit colour while it is hidden, then the ambient-only colour again, each within 4/255; the
// lit grass west of it reads the lit colour throughout.
TEST(ZrHiddenBuildingShadowDrawn, AHiddenLoungeCastsNoSunShadowAndShownAgainCastsIt)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(frame.LoadGrounds());
    ZrLevel* level = frame.GetLevel();
    ZrEntity* lounge = level->GetMainActivity()->FindEntityByName(ZrString8("Lounge"));
    EnDirectionalLight* sun = EnDynamicCast<EnDirectionalLight>(Frame::FindLight(level, "Sun"));
    EnLight* ambient = Frame::FindLight(level, "Ambient");
    ASSERT_TRUE(lounge && lounge->GetSceneObject() && sun && ambient);
    const f32 shade = std::floor(ambient->GetAmbientColor().m_fR * 255.0f) / 255.0f;
    const f32 lit = shade - sun->GetWorldDirection().m_fZ * sun->GetDiffuseColor().m_fR;
    ASSERT_GT(lit, shade * 1.5f) << "the sun is plainly seen";
    const Frame::Projection p = frame.CameraProjection();

    // Where the lounge's shadow falls, between the path and the pitch's rail, and lit grass north of the gap to the
    // canteen (as the grounds' own drawing test has them).
    struct Area
    {
        const char* m_pName;
        f32 m_afBox[4];
    };
    const Area shadowArea{"the lounge's shadow", {3.0f, -47.5f, 11.0f, -44.0f}};
    const Area litArea{"the lit grass", {-5.5f, -47.5f, -1.5f, -44.0f}};
    struct Means
    {
        f32 m_afShadow[3], m_afLit[3];
    };
    const auto shoot = [&](const char* name, Means& out) {
        EnPointer<EnPixelData> shot(frame.Shoot(name));
        ASSERT_TRUE(shot);
        const f32* s = shadowArea.m_afBox;
        const f32* l = litArea.m_afBox;
        HiddenShadowMeanOver(shot.Get(), p, s[0], s[1], s[2], s[3], out.m_afShadow);
        HiddenShadowMeanOver(shot.Get(), p, l[0], l[1], l[2], l[3], out.m_afLit);
    };

    Means standing{}, sky{}, hidden{}, again{};
    ASSERT_NO_FATAL_FAILURE(shoot("hidden_lounge_standing", standing));
    ASSERT_TRUE(lounge->IsVisible());
    lounge->SetVisible(false);
    ASSERT_FALSE(lounge->IsVisible());
    ASSERT_NO_FATAL_FAILURE(shoot("hidden_lounge_hidden", hidden));
    sun->SetDimmer(0.0f);
    ASSERT_NO_FATAL_FAILURE(shoot("hidden_lounge_sky", sky));
    sun->SetDimmer(1.0f);
    lounge->SetVisible(true);
    ASSERT_NO_FATAL_FAILURE(shoot("hidden_lounge_again", again));

    // The grass's own colour, as a sanity bound: the rough grass material over its texture's mean texel (the areas
    // are smaller than a texture period: a wider margin).
    f32 texel[3] = {};
    ASSERT_TRUE(ZrMeanDxt1(std::string(BTV_GAMEDATA_BUILD_DIR) + "/Environment/Ground/RoughGrass.dds", texel));
    const f32 rough[3] = {0.42f, 0.56f, 0.30f};
    for (u32 c = 0; c < 3; ++c) {
        const f32 shadowLit = sky.m_afShadow[c] * lit / shade, grassLit = sky.m_afLit[c] * lit / shade;
        EXPECT_NEAR(sky.m_afShadow[c], 255.0f * rough[c] * shade * texel[c], 6.0f) << "ambient only, channel " << c;
        EXPECT_NEAR(standing.m_afShadow[c], sky.m_afShadow[c], 4.0f) << shadowArea.m_pName << " standing, " << c;
        EXPECT_NEAR(hidden.m_afShadow[c], shadowLit, 4.0f) << shadowArea.m_pName << " hidden, channel " << c;
        EXPECT_NEAR(again.m_afShadow[c], sky.m_afShadow[c], 4.0f) << shadowArea.m_pName << " again, channel " << c;
        for (const Means* m : {&standing, &hidden, &again})
            EXPECT_NEAR(m->m_afLit[c], grassLit, 4.0f) << litArea.m_pName << ", channel " << c;
    }
    EXPECT_GT(hidden.m_afShadow[1], standing.m_afShadow[1] + 10.0f) << "the hidden lounge's shadow is gone";
}
