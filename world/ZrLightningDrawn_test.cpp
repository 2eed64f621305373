// The storm's lightning drawn on the OpenGL device offscreen at 1280 x 720, on the club grounds by day and in the
// smallest stadium: the stormy day's lightning light lights what the level's other lights light. On flat ground
// (normal up) its flash adds its diffuse colour times the sine of its elevation times the ground's own reflectance,
// which the frame lit by the ambient light alone gives: per channel, flashed - dark = (ambient only - unlit) x flash
// colour x (-direction z) / ambient colour (the ground's ambient and diffuse colours are one). The rain is hidden, so
// that only the lights change between the frames; the lightning component is given intervals that never end, so that
// the test sets the flash itself.
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "engine/main/EnLight.h"
#include "scene/ZrActivity.h"
#include "scene/ZrLight.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrTestBuildWorld.h"
#include "world/ZrLightningComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using Frame = ZrClubGroundsFrame;
using Rgb = Frame::Rgb;

constexpr u32 STORM = 4;
// Light and dark spells that outlast the test.
constexpr f32 FOREVER = 1.0e6f;

// The mean colour of the 3 x 3 pixels around a point.
Rgb Patch(const EnPixelData* shot, u32 x, u32 y)
{
    Rgb mean{{0.0f, 0.0f, 0.0f}};
    for (u32 dy = 0; dy < 3; ++dy)
        for (u32 dx = 0; dx < 3; ++dx) {
            const Rgb p = Frame::Pixel(shot, x + dx - 1, y + dy - 1);
            for (u32 c = 0; c < 3; ++c)
                mean.m_af[c] += p.m_af[c] / 9.0f;
        }
    return mean;
}

class LightningDrawnTest : public ::testing::Test
{
protected:
    // The level's lightning light and its component, the component's spells made endless, the rain hidden.
    void FindStorm(const char* sceneName)
    {
        ZrLevel* level = m_kFrame.GetLevel();
        ASSERT_TRUE(level);
        auto* light = ZrRttiKindCast<ZrLight>(level->FindEntityByName(ZrString8("Lightning_Light")));
        ASSERT_TRUE(light && light->GetEntity()) << "a stormy day's lightning";
        ZrEntity* scene = level->GetMainActivity()->FindEntityByName(ZrString8(sceneName));
        ASSERT_TRUE(scene && scene->GetSceneObject());
        EXPECT_TRUE(light->IsAffectedObject(scene->GetSceneObject())) << "the flash lights " << sceneName;
        auto* lightning = static_cast<ZrLightningComponent*>(
            light->GetEntity()->GetComponentByRtti(ZrLightningComponent::GetStaticRtti()));
        ASSERT_TRUE(lightning);
        lightning->SetIntervals(FOREVER, 0.0f, FOREVER, 0.0f);
        // Its first update switches the light (and schedules the next switch for ever after).
        m_kFrame.Update();
        EXPECT_GT(lightning->GetNextSwitchTime(), FOREVER / 2.0f);
        m_pFlash = EnDynamicCast<EnDirectionalLight>(light->GetEngineEffect());
        ASSERT_TRUE(m_pFlash);
        ZrEntity* rain = level->GetMainActivity()->FindEntityByName(ZrString8("Weather"));
        ASSERT_TRUE(rain && rain->GetSceneObject()) << "the storm's rain";
        rain->SetVisible(false);
    }

    // Shots with the flash dark, the flash lit, the ambient light alone and nothing lit; at each ground point the
    // flash's addition equals the formula within 4/255 and is plainly seen (at least 20/255 in green).
    void CheckFlash(const char* prefix, EnLight* sun, EnLight* ambient, const std::vector<EnPoint3>& points)
    {
        ASSERT_TRUE(sun && ambient && m_pFlash);
        const auto shoot = [&](const char* what, f32 flash, f32 others, f32 sky) {
            m_pFlash->SetDimmer(flash);
            sun->SetDimmer(others);
            ambient->SetDimmer(sky);
            return EnPointer<EnPixelData>(m_kFrame.Shoot((std::string(prefix) + what).c_str()));
        };
        EnPointer<EnPixelData> dark(shoot("_dark", 0.0f, 1.0f, 1.0f));
        EnPointer<EnPixelData> lit(shoot("_flash", 1.0f, 1.0f, 1.0f));
        EnPointer<EnPixelData> ambientOnly(shoot("_ambient", 0.0f, 0.0f, 1.0f));
        EnPointer<EnPixelData> unlit(shoot("_unlit", 0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(dark && lit && ambientOnly && unlit);
        m_pFlash->SetDimmer(0.0f);
        sun->SetDimmer(1.0f);
        ambient->SetDimmer(1.0f);

        const f32 rise = -m_pFlash->GetWorldDirection().m_fZ;
        ASSERT_GT(rise, 0.5f) << "the flash comes from high in the sky";
        const EnColor& flashColour = m_pFlash->GetDiffuseColor();
        const EnColor& ambientColour = ambient->GetAmbientColor();
        const f32 flashC[3] = {flashColour.m_fR, flashColour.m_fG, flashColour.m_fB};
        const f32 ambientC[3] = {ambientColour.m_fR, ambientColour.m_fG, ambientColour.m_fB};
        const Frame::Projection projection = m_kFrame.CameraProjection();
        for (const EnPoint3& point : points) {
            f32 fx = 0.0f, fy = 0.0f;
            ASSERT_TRUE(projection.Project(point, fx, fy));
            ASSERT_TRUE(fx >= 2.0f && fy >= 2.0f && fx < Frame::MATCH_WIDTH - 2 && fy < Frame::MATCH_HEIGHT - 2)
                << fx << "," << fy;
            const u32 x = u32(fx), y = u32(fy);
            const Rgb a = Patch(dark.Get(), x, y), b = Patch(lit.Get(), x, y), d = Patch(ambientOnly.Get(), x, y),
                      e = Patch(unlit.Get(), x, y);
            for (u32 c = 0; c < 3; ++c) {
                const f32 expected = (d.m_af[c] - e.m_af[c]) * flashC[c] * rise / ambientC[c];
                EXPECT_LT(b.m_af[c], 250.0f) << "unsaturated at " << point.m_fX << "," << point.m_fY << " c" << c;
                EXPECT_NEAR(b.m_af[c] - a.m_af[c], expected, 4.0f)
                    << "at " << point.m_fX << "," << point.m_fY << " channel " << c << " (dark " << a.m_af[c]
                    << ", ambient " << d.m_af[c] << ", unlit " << e.m_af[c] << ")";
            }
            EXPECT_GE(b.m_af[1] - a.m_af[1], 20.0f) << "the flash is seen at " << point.m_fX << "," << point.m_fY;
        }
    }

    Frame m_kFrame;
    EnDirectionalLight* m_pFlash = nullptr;
};
} // namespace

TEST_F(LightningDrawnTest, TheStormsFlashLightsTheClubGroundsByTheFormula)
{
    if (!m_kFrame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(m_kFrame.LoadGrounds(12, STORM));
    ASSERT_NO_FATAL_FAILURE(FindStorm("Grounds"));
    // The main pitch's grass (z 0.05) seen from its south-west corner, away from its lines.
    ASSERT_TRUE(m_kFrame.Aim(ZrVec3(-10.0f, -60.0f, 18.0f), ZrVec3(0.0f, 0.0f, 0.0f)));
    ZrLevel* level = m_kFrame.GetLevel();
    CheckFlash("lightning_grounds", Frame::FindLight(level, "Sun"), Frame::FindLight(level, "Ambient"),
               {EnPoint3(-20.0f, -15.0f, 0.05f), EnPoint3(20.0f, -15.0f, 0.05f), EnPoint3(15.0f, 15.0f, 0.05f),
                EnPoint3(-15.0f, 15.0f, 0.05f)});
}

TEST_F(LightningDrawnTest, TheStormsFlashLightsTheStadiumsPitchByTheFormula)
{
    if (!m_kFrame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(m_kFrame.LoadStadium(1, ZrVec3(0.0f, -50.0f, 22.0f), ZrVec3(0.0f, 0.0f, 0.0f), STORM));
    ASSERT_NO_FATAL_FAILURE(FindStorm("Stadium_Small"));
    ZrLevel* level = m_kFrame.GetLevel();
    CheckFlash("lightning_stadium", Frame::FindLight(level, "Stadium floodlight"),
               Frame::FindLight(level, "Stadium ambient"),
               {EnPoint3(-20.0f, -15.0f, 0.02f), EnPoint3(20.0f, -15.0f, 0.02f), EnPoint3(15.0f, 15.0f, 0.02f),
                EnPoint3(-15.0f, 15.0f, 0.02f)});
}
