// The club grounds' weather and animated objects drawn on the OpenGL device offscreen at 1280 x 720, the grounds
// loaded once on a foggy day: the rain line's puddles in front of the lounge show at "ZR_WEATHER_LINE_RAIN" 1.0 and
// are gone at 0.0; the car park's gate swings open by its "Gate_Open" sequence through the level's sequence manager
// and ends on its last key; the foggy day's fog controller at depth 0.25 (camera near 1, far 1001) fogs the trees from
// 751 to 1001 and the lounge's front wall, 876 units away, is its fog-free colour blended half way toward the fog
// colour by the linear fog formula f = (end - z) / (end - start). On a clear day the rain line's wet roofs and the
// snow line's snow caps lie on every building's roof and fade with it; the lounge's south slope seen from the south is
// its material lit by the ambient light and the sun: per channel 255 x min(1, diffuse x (ambient + n.l x sun)) x the
// mean texel, over one texture period (the tiles dry, the darker tiles wet, the white snow untextured).
#include "app/ZrSequenceManager.h"
#include "core/ZrColor.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "engine/main/EnCamera.h"
#include "render/trees/ZrTreesConfiguration.h"
#include "render/trees/ZrTreesManager.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTransform.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrDxt1Mean.h"
#include "world/buildings/ZrBuildingModel.h"
#include "world/buildings/ZrBuildingPart.h"
#include "world/ZrAnimationComponent.h"
#include "world/ZrFogController.h"
#include "world/ZrSequencePlayer.h"
#include "world/ZrWeatherLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using Frame = ZrClubGroundsFrame;

constexpr u32 FOGGY = 2;

// The sum of a pixel's three channels.
f32 Sum(const Frame::Rgb& c)
{
    return c.m_af[0] + c.m_af[1] + c.m_af[2];
}

// A world point's pixel, which must lie on the screen.
bool PixelOf(const Frame& frame, const ZrVec3& p, u32& x, u32& y)
{
    f32 fx = 0.0f, fy = 0.0f;
    if (!frame.CameraProjection().Project(EnPoint3(p.m_fX, p.m_fY, p.m_fZ), fx, fy))
        return false;
    if (fx < 0.0f || fy < 0.0f || fx >= f32(Frame::MATCH_WIDTH) || fy >= f32(Frame::MATCH_HEIGHT))
        return false;
    x = u32(fx);
    y = u32(fy);
    return true;
}

// The mean of each channel over the pixels of a steps x steps grid of points of the parallelogram origin + s u + t v;
// false if a point lies off the screen.
bool MeanOver(const Frame& frame, const EnPixelData* shot, const EnPoint3& origin, const EnPoint3& u,
              const EnPoint3& v, f32 out[3], u32 steps = 16)
{
    f64 sum[3] = {};
    for (u32 i = 0; i < steps; ++i)
        for (u32 j = 0; j < steps; ++j) {
            const EnPoint3 p = origin + u * ((f32(i) + 0.5f) / f32(steps)) + v * ((f32(j) + 0.5f) / f32(steps));
            u32 x = 0, y = 0;
            if (!PixelOf(frame, ZrVec3(p.m_fX, p.m_fY, p.m_fZ), x, y))
                return false;
            const Frame::Rgb c = Frame::Pixel(shot, x, y);
            for (u32 k = 0; k < 3; ++k)
                sum[k] += c.m_af[k];
        }
    for (u32 k = 0; k < 3; ++k)
        out[k] = f32(sum[k] / f64(steps * steps));
    return true;
}

// The ZR_WEATHER_LINE_* settings back at their defaults, and the game's sequence file cache while the test runs.
struct WeatherScope
{
    bool m_bOwn = !ZrSequenceManager::Instance() && ZrSequenceManager::Create();
    ~WeatherScope()
    {
        for (const char* key : {"ZR_WEATHER_LINE_RAIN", "ZR_WEATHER_LINE_FOG", "ZR_WEATHER_LINE_SNOW"})
            ZrSettings::SetFloatUnsafe(key, 0.0f);
        if (m_bOwn)
            ZrSequenceManager::Destroy();
    }
};
} // namespace

TEST(ZrGroundsWeatherDrawn, PuddlesFollowTheRainTheGateOpensByItsSequenceAndTheFarLoungeIsFogged)
{
    // The gate's sequences come through the game's sequence file cache.
    WeatherScope scope;
    Frame frame;
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_EQ(Frame::GetWidth(), Frame::MATCH_WIDTH);
    ASSERT_EQ(Frame::GetHeight(), Frame::MATCH_HEIGHT);
    // A clear line for the first shots: the fog controller at depth 0 fogs nothing before the far plane.
    ZrSettings::SetFloatUnsafe("ZR_WEATHER_LINE_FOG", 0.0f);
    ZrSettings::SetFloatUnsafe("ZR_WEATHER_LINE_RAIN", 1.0f);
    ASSERT_TRUE(frame.LoadGrounds(12, FOGGY));
    ZrLevel* level = frame.GetLevel();
    ZrGameplayInterpreter* names = level->GetGameplayInterpreter();
    ASSERT_TRUE(names);

    // The puddle in front of the lounge (a dark 2.6 x 1.4 m patch centred at 10, -52.5), seen from the north, the
    // lounge behind it; the path 2.5 m east of it is no puddle.
    const ZrVec3 puddle(10.0f, -52.5f, 0.01f), path(12.5f + 1.3f, -52.5f, 0.0f);
    ASSERT_TRUE(frame.Aim(ZrVec3(10.0f, -46.0f, 6.0f), puddle));
    EnPointer<EnPixelData> wet(frame.Shoot("grounds_weather_wet"));
    ASSERT_TRUE(wet);
    auto* puddles = ZrRttiKindCast<ZrModel>(level->FindEntityByName(ZrString8("Puddles_Model")));
    ASSERT_TRUE(puddles);
    ASSERT_EQ(puddles->GetMeshes().size(), 4u);
    for (ZrMesh* mesh : puddles->GetMeshes())
        EXPECT_TRUE(mesh->IsVisible()) << "rain 1.0 shows the puddles";
    ZrSettings::SetFloatUnsafe("ZR_WEATHER_LINE_RAIN", 0.0f);
    EnPointer<EnPixelData> dry(frame.Shoot("grounds_weather_dry"));
    ASSERT_TRUE(dry);
    for (ZrMesh* mesh : puddles->GetMeshes())
        EXPECT_FALSE(mesh->IsVisible()) << "rain 0.0 hides them";
    u32 px = 0, py = 0, qx = 0, qy = 0;
    ASSERT_TRUE(PixelOf(frame, puddle, px, py));
    ASSERT_TRUE(PixelOf(frame, path, qx, qy));
    const Frame::Rgb wetPuddle = Frame::Pixel(wet, px, py), dryPuddle = Frame::Pixel(dry, px, py);
    // The lit puddle covers the dark grass it lies on.
    EXPECT_GT(std::fabs(Sum(wetPuddle) - Sum(dryPuddle)), 30.0f) << "the wet patch is not the dry ground";
    const Frame::Rgb wetPath = Frame::Pixel(wet, qx, qy), dryPath = Frame::Pixel(dry, qx, qy);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(wetPath.m_af[c], dryPath.m_af[c], 4.0f) << "beside the puddle nothing changes, channel " << c;

    // The gate: its leaf (3 m along +x from the hinge post, 0.1 to 1.2 m high) swings a quarter turn about the
    // vertical to lie along +y; seen from the north-east, where neither position hides the other.
    auto* gate = ZrRttiKindCast<ZrEntity>(names->TryGetLevelObject(ZrLabel8("CarParkGate")));
    ASSERT_TRUE(gate && gate->GetSceneObject());
    auto* animation =
        static_cast<ZrAnimationComponent*>(gate->GetComponentByRtti(ZrAnimationComponent::GetStaticRtti()));
    ASSERT_TRUE(animation && animation->GetPlayer());
    ZrSceneGraphNode* leaf = gate->GetSceneObject()->GetSceneGraphNode(ZrString8("D_Gate"));
    ASSERT_TRUE(leaf && leaf->GetEngineObject());
    const ZrVec3 hinge = gate->GetTranslation();
    const ZrVec3 closedLeaf(hinge.m_fX + 1.6f, hinge.m_fY, 0.65f), openLeaf(hinge.m_fX + 0.1f, hinge.m_fY + 1.5f, 0.65f);
    ASSERT_TRUE(frame.Aim(ZrVec3(hinge.m_fX + 8.0f, hinge.m_fY + 6.5f, 3.0f),
                          ZrVec3(hinge.m_fX + 1.0f, hinge.m_fY + 0.5f, 0.65f)));
    EnPointer<EnPixelData> closed(frame.Shoot("grounds_weather_gate_closed"));
    ASSERT_TRUE(closed);
    ASSERT_TRUE(animation->SetTargetSequence(ZrLabel8("Gate_Open")));
    // The opening lasts 2 s; its chained pose holds it open.
    for (u32 step = 0; step < 60; ++step)
        frame.Update();
    EXPECT_TRUE(animation->GetPlayer()->GetCurrentLabel() == ZrLabel8("Gate_Opened"));
    const ZrMat3 r = ZrTransform::FromEngine(leaf->GetEngineObject()->GetLocalTransform()).GetRotation();
    // The last key: x to y, y to -x, about z.
    const f32 last[9] = {0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (u32 i = 0; i < 9; ++i)
        EXPECT_NEAR(r[i], last[i], 1e-4f) << "rotation entry " << i;
    EnPointer<EnPixelData> open(frame.Shoot("grounds_weather_gate_open"));
    ASSERT_TRUE(open);
    ASSERT_TRUE(PixelOf(frame, closedLeaf, px, py));
    ASSERT_TRUE(PixelOf(frame, openLeaf, qx, qy));
    // The white leaf is far brighter than the grounds behind it where it stands, and gone where it stood.
    EXPECT_GT(Sum(Frame::Pixel(closed, px, py)), Sum(Frame::Pixel(open, px, py)) + 60.0f) << "it left";
    EXPECT_GT(Sum(Frame::Pixel(open, qx, qy)), Sum(Frame::Pixel(closed, qx, qy)) + 60.0f) << "it arrived";

    // The fog: the lounge's front wall (its outer face at y = -57, one brick period each way between its windows and
    // door around 5.3, -57, 3.8) seen 876 units away from the north, 45 degrees up, through a long lens.
    ZrFogController* fog = nullptr;
    for (const char* name : {"Weather", "Weather_Foggy"})
        if (!fog)
            fog = ZrRttiKindCast<ZrFogController>(names->TryGetLevelObject(ZrLabel8(name)));
    ASSERT_TRUE(fog) << "the foggy day's controller";
    const ZrVec3 wall(5.3f, -57.0f, 3.8f);
    const f32 distance = 876.0f, slope = 0.0075f;
    const f32 rise = distance * std::sqrt(0.5f);
    ASSERT_TRUE(frame.Aim(ZrVec3(wall.m_fX, wall.m_fY + rise, wall.m_fZ + rise), wall));
    ZrCamera* camera = level->GetActiveCamera();
    ASSERT_TRUE(camera);
    ZrCamera::SetPerspective(camera, 2.0f * std::atan(slope), 16.0f / 9.0f, 1.0f, 1001.0f);
    ASSERT_TRUE(frame.Aim(ZrVec3(wall.m_fX, wall.m_fY + rise, wall.m_fZ + rise), wall));
    fog->SetEnabled(false);
    EnPointer<EnPixelData> clear(frame.Shoot("grounds_weather_fog_off"));
    ASSERT_TRUE(clear);
    // The fog line's thick mark gives depth 0.9: the line at 0.25 / 0.9 gives 0.25.
    ZrSettings::SetFloatUnsafe("ZR_WEATHER_LINE_FOG", 0.25f / 0.9f);
    fog->SetEnabled(true);
    EnPointer<EnPixelData> fogged(frame.Shoot("grounds_weather_fog_on"));
    ASSERT_TRUE(fogged);
    EXPECT_NEAR(fog->GetDepth(), 0.25f, 1e-5f);
    const f32 start = 1001.0f - fog->GetDepth() * 1000.0f, end = 1001.0f;
    const ZrTreesRenderInfo& trees = ZrTreesManager::GetInstance()->GetRenderInfo();
    EXPECT_NEAR(trees.m_fFogStartDistance, 751.0f, 0.01f);
    EXPECT_NEAR(trees.m_fFogEndDistance, 1001.0f, 0.01f);
    const ZrColor colour = fog->GetColor();
    const f32 fogColour[3] = {255.0f * colour.m_fR, 255.0f * colour.m_fG, 255.0f * colour.m_fB};
    const Frame::Projection view = frame.CameraProjection();
    // A grid of points of the wall patch, each pixel against its own fog-free colour at its own view depth.
    for (i32 i = -2; i <= 2; ++i) {
        for (i32 j = -2; j <= 2; ++j) {
            const ZrVec3 p(wall.m_fX + 0.4f * f32(i), wall.m_fY, wall.m_fZ + 0.4f * f32(j));
            ASSERT_TRUE(PixelOf(frame, p, px, py));
            const f32 z = (EnPoint3(p.m_fX, p.m_fY, p.m_fZ) - view.m_kEye).Dot(view.m_kDirection);
            const f32 f = (end - z) / (end - start);
            ASSERT_NEAR(f, 0.5f, 0.01f);
            const Frame::Rgb plain = Frame::Pixel(clear, px, py), got = Frame::Pixel(fogged, px, py);
            // The dim red brick of a foggy day, far from the grey fog.
            EXPECT_GT(Sum(plain), 30.0f) << "the lit wall, not black, at " << i << ", " << j;
            EXPECT_GT(fogColour[0] + fogColour[1] + fogColour[2] - Sum(plain), 300.0f) << "at " << i << ", " << j;
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(got.m_af[c], f * plain.m_af[c] + (1.0f - f) * fogColour[c], 4.0f)
                    << "at " << i << ", " << j << ", channel " << c;
        }
    }
}

TEST(ZrGroundsWeatherDrawn, TheRainWetsAndTheSnowCapsEveryRoofAsTheLightsLightThem)
{
    WeatherScope scope;
    Frame frame;
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrSettings::SetFloatUnsafe("ZR_WEATHER_LINE_RAIN", 0.0f);
    ZrSettings::SetFloatUnsafe("ZR_WEATHER_LINE_SNOW", 0.0f);
    ASSERT_TRUE(frame.LoadGrounds(12, 0));
    ZrLevel* level = frame.GetLevel();

    // Every building's roof part carries its wet layer and its snow cap, so that they fade and hide with it.
    struct Roof
    {
        ZrMesh* m_pWet = nullptr;
        ZrMesh* m_pSnow = nullptr;
    };
    std::vector<Roof> roofs;
    for (const char* name : {"Clubhouse", "Canteen", "Lounge", "Terrace", "GamesRoom", "MediaRoom"}) {
        const std::string base(name);
        auto* model = ZrRttiKindCast<ZrBuildingModel>(level->FindEntityByName(ZrString8((base + "_Model").c_str())));
        ASSERT_TRUE(model) << name;
        Roof roof;
        roof.m_pWet = model->GetMeshByName(ZrString8((base + "_RoofWetMesh").c_str()));
        roof.m_pSnow = model->GetMeshByName(ZrString8((base + "_RoofSnowMesh").c_str()));
        ASSERT_TRUE(roof.m_pWet && roof.m_pSnow) << name;
        const ZrBuildingPart* part = nullptr;
        for (u32 i = 0; i < model->GetPartCount(); ++i)
            if (model->GetPart(i)->GetKind() == ZrBuildingPart::KIND_ROOF)
                part = model->GetPart(i);
        ASSERT_TRUE(part) << name;
        for (ZrMesh* layer : {roof.m_pWet, roof.m_pSnow}) {
            const auto& meshes = part->GetExternalMeshes();
            EXPECT_TRUE(std::any_of(meshes.begin(), meshes.end(),
                                    [layer](const ZrRefPtr<ZrBuildingPartMesh>& m) { return m.Get() == layer; }))
                << layer->GetName().CStr() << " belongs to its roof";
        }
        roofs.push_back(roof);
    }
    const auto expectShown = [&roofs](bool wet, bool snow, const char* when) {
        for (const Roof& roof : roofs) {
            EXPECT_EQ(roof.m_pWet->IsVisible(), wet) << roof.m_pWet->GetName().CStr() << " " << when;
            EXPECT_EQ(roof.m_pSnow->IsVisible(), snow) << roof.m_pSnow->GetName().CStr() << " " << when;
        }
    };

    // The lounge's south slope (the building centred at 7, -62 on the ground: eaves 5.3 m south at 5 m, the ridge at
    // 7.5 m), seen from high in the south; one texture period (2 x 2 m) of it in the middle.
    const EnPoint3 centre(7.0f, -62.0f, 0.0f);
    const f32 run = 5.3f, rise = 2.5f, length = std::sqrt(run * run + rise * rise);
    const EnPoint3 upSlope(0.0f, run / length, rise / length), normal(0.0f, -rise / length, run / length);
    const EnPoint3 eave(centre.m_fX, centre.m_fY - run, 5.0f);
    const EnPoint3 origin = eave + EnPoint3(-1.0f, 0.0f, 0.0f) + upSlope * 1.9f;
    const EnPoint3 across(2.0f, 0.0f, 0.0f), up = upSlope * 2.0f;
    const EnPoint3 look = eave + upSlope * 2.9f;
    ASSERT_TRUE(frame.Aim(ZrVec3(centre.m_fX, centre.m_fY - 30.0f, 22.0f), ZrVec3(look.m_fX, look.m_fY, look.m_fZ)));
    EnPointer<EnPixelData> dry(frame.Shoot("grounds_roofs_dry"));
    ASSERT_TRUE(dry);
    expectShown(false, false, "on a dry day");
    ZrSettings::SetFloatUnsafe("ZR_WEATHER_LINE_RAIN", 1.0f);
    EnPointer<EnPixelData> wet(frame.Shoot("grounds_roofs_wet"));
    ASSERT_TRUE(wet);
    expectShown(true, false, "in the rain");
    ZrSettings::SetFloatUnsafe("ZR_WEATHER_LINE_RAIN", 0.0f);
    ZrSettings::SetFloatUnsafe("ZR_WEATHER_LINE_SNOW", 1.0f);
    EnPointer<EnPixelData> snowy(frame.Shoot("grounds_roofs_snow"));
    ASSERT_TRUE(snowy);
    expectShown(false, true, "in the snow");

    // The lights: the sky's ambient light and the sun.
    EnLight* ambient = Frame::FindLight(level, "Ambient");
    auto* sun = EnDynamicCast<EnDirectionalLight>(Frame::FindLight(level, "Sun"));
    ASSERT_TRUE(ambient && sun);
    const EnPoint3& travel = sun->GetWorldDirection();
    const f32 nDotL = -travel.Dot(normal);
    ASSERT_GT(nDotL, 0.3f) << "the sun lights the south slope";
    const EnColor& a = ambient->GetAmbientColor();
    const EnColor& d = sun->GetDiffuseColor();
    const f32 sky = ambient->GetDimmer(), day = sun->GetDimmer();
    const f32 ambientC[3] = {a.m_fR * sky, a.m_fG * sky, a.m_fB * sky};
    const f32 sunC[3] = {d.m_fR * day, d.m_fG * day, d.m_fB * day};
    f32 tiles[3] = {};
    ASSERT_TRUE(ZrMeanDxt1(std::string(BTV_GAMEDATA_BUILD_DIR) + "/Environment/Buildings/RoofTiles.dds", tiles));
    const f32 white[3] = {1.0f, 1.0f, 1.0f};
    const auto lit = [&](const f32* diffuse, const f32* texel, u32 c) {
        const f32 light = std::floor(ambientC[c] * 255.0f) / 255.0f + std::max(nDotL, 0.0f) * sunC[c];
        return 255.0f * std::min(1.0f, diffuse[c] * light) * texel[c];
    };
    const struct
    {
        const char* m_pWhat;
        const EnPixelData* m_pShot;
        f32 m_afDiffuse[3];
        const f32* m_pTexel;
    } cases[] = {{"dry tiles", dry.Get(), {0.50f, 0.20f, 0.15f}, tiles},
                 {"wet tiles", wet.Get(), {0.30f, 0.12f, 0.09f}, tiles},
                 {"snow", snowy.Get(), {0.92f, 0.93f, 0.96f}, white}};
    f32 means[3][3] = {};
    for (u32 k = 0; k < 3; ++k) {
        ASSERT_TRUE(MeanOver(frame, cases[k].m_pShot, origin, across, up, means[k])) << cases[k].m_pWhat;
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(means[k][c], lit(cases[k].m_afDiffuse, cases[k].m_pTexel, c), 4.0f)
                << cases[k].m_pWhat << ", channel " << c;
    }
    for (u32 c = 0; c < 3; ++c)
        EXPECT_LT(means[1][c], 0.75f * means[0][c]) << "the wet roof is plainly darker, channel " << c;
    EXPECT_GT(means[2][1], means[0][1] + 100.0f) << "the snow is plainly white";

    // Dry again: both layers go.
    ZrSettings::SetFloatUnsafe("ZR_WEATHER_LINE_SNOW", 0.0f);
    frame.Update();
    expectShown(false, false, "once the snow has gone");
}
