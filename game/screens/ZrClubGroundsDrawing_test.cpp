// ZrClubGroundsDrawing tests: the club grounds' level document loaded the way a game screen loads it, drawn whole by
// the renderer manager on the OpenGL device offscreen at 1024 x 576 through the level's "RenderCheckCamera": the sky
// of the level's atmosphere, the pitch and the ground lit by its sun and ambient light with the sun's split shadows,
// the level's trees, then FXAA; the club's buildings and an upgrade's piece, each from near. Each checked colour is
// worked out from the material's colour, the texture's texels and the lights, never read from a stored image.
#include "app/ZrEntity.h"
#include "app/ZrRendererManager.h"
#include "core/ZrSettings.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrSquadData.h"
#include "data/ZrDataTables.h"
#include "game/screens/ZrBtvScreen.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiMovie.h"
#include "media/audio/ZrAudioPreferenceWindow.h"
#include "platform/ZrPlatformCrash.h"
#include "platform/ZrPlatformProcess.h"
#include "render/trees/ZrTreesGrassGenerator.h"
#include "render/trees/ZrTreesManager.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrLight.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrDxt1Mean.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestWhenAsked.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
using Frame = ZrClubGroundsFrame;
const std::string kData = BTV_GAMEDATA_BUILD_DIR;

// The mean of each channel (0..255) over the pixels of a grid of ground points in [x0, x1] x [y0, y1] at height z.
void MeanOver(const EnPixelData* shot, const Frame::Projection& p, f32 x0, f32 y0, f32 x1, f32 y1, f32 z, f32 out[3])
{
    f64 sum[3] = {};
    u32 count = 0;
    constexpr u32 STEPS = 40;
    for (u32 i = 0; i < STEPS; ++i)
        for (u32 j = 0; j < STEPS; ++j) {
            const EnPoint3 point(x0 + (x1 - x0) * (i + 0.5f) / STEPS, y0 + (y1 - y0) * (j + 0.5f) / STEPS, z);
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

// The same over a grid of points of a wall facing south (y fixed), in [x0, x1] x [z0, z1].
void MeanOverWall(const EnPixelData* shot, const Frame::Projection& p, f32 x0, f32 x1, f32 y, f32 z0, f32 z1,
                  f32 out[3])
{
    f64 sum[3] = {};
    u32 count = 0;
    constexpr u32 STEPS = 40;
    for (u32 i = 0; i < STEPS; ++i)
        for (u32 j = 0; j < STEPS; ++j) {
            const EnPoint3 point(x0 + (x1 - x0) * (i + 0.5f) / STEPS, y, z0 + (z1 - z0) * (j + 0.5f) / STEPS);
            f32 x = 0, sy = 0;
            if (!p.Project(point, x, sy) || x < 0 || sy < 0 || x >= Frame::WIDTH || sy >= Frame::HEIGHT)
                continue;
            for (u32 c = 0; c < 3; ++c)
                sum[c] += Frame::Channel(shot, u32(x), u32(sy), c);
            ++count;
        }
    ASSERT_EQ(count, STEPS * STEPS) << "the wall lies on the screen";
    for (u32 c = 0; c < 3; ++c)
        out[c] = f32(sum[c] / count);
}
} // namespace

TEST(ZrClubGroundsDrawing, TheGroundsShowTheLitPitchTheLoungesShadowTheTreeAndTheSkyInTheirSlots)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_EQ(Frame::GetWidth(), Frame::WIDTH);
    ASSERT_EQ(Frame::GetHeight(), Frame::HEIGHT);
    ASSERT_TRUE(frame.LoadGrounds());
    ZrLevel* level = frame.GetLevel();
    EnDirectionalLight* sun = EnDynamicCast<EnDirectionalLight>(Frame::FindLight(level, "Sun"));
    EnLight* ambient = Frame::FindLight(level, "Ambient");
    ASSERT_TRUE(sun && ambient) << "the time document's lights";
    EnPointer<EnPixelData> shot(frame.Shoot("club_grounds"));
    ASSERT_TRUE(shot);

    // The sun stands 20 degrees up in the south: its light travels north and down.
    const EnPoint3 travel = sun->GetWorldDirection();
    EXPECT_NEAR(travel.m_fX, 0.0f, 1e-3f);
    EXPECT_NEAR(travel.m_fY, 0.9397f, 1e-3f);
    EXPECT_NEAR(travel.m_fZ, -0.3420f, 1e-3f);
    // The ground's light: the global ambient reaches the device as an 8-bit colour; N.L of the ground is -travel.z.
    const f32 shade = std::floor(ambient->GetAmbientColor().m_fR * 255.0f) / 255.0f;
    const f32 lit = shade - travel.m_fZ * sun->GetDiffuseColor().m_fR;
    const Frame::Projection p = frame.CameraProjection();

    // The frame's slots hold, in order: the sun's shadow click and the trees' shadow click, the clear and the
    // atmosphere's sky, the trees before the scene, the grass first and the transparent trees last, then FXAA.
    const char* const slots[][3] = {{"Shadow Render Click", "ZrTreesRenderClickShadows", nullptr},
                                    {"Background", "Render Click", nullptr},
                                    {"ZrTreesRenderClick", "3D scene view render click", nullptr},
                                    {"ZrTreesRenderGrassClick", "Render Click", "ZrTreesRenderTransparentClick"},
                                    {"FXAA", nullptr, nullptr}};
    for (u32 pass = 0; pass < 5; ++pass) {
        EnRenderClickList& clicks = ZrRendererManager::Get()->GetRenderPass(pass)->GetRenderClicks();
        u32 i = 0;
        for (auto* node = clicks.GetHeadPos(); node; node = node->m_pkNext, ++i) {
            ASSERT_LT(i, 3u) << "pass " << pass;
            ASSERT_NE(slots[pass][i], nullptr) << "pass " << pass << " click " << node->m_pkElement->GetName();
            EXPECT_STREQ(node->m_pkElement->GetName(), slots[pass][i]) << "pass " << pass;
        }
        EXPECT_TRUE(i == 3 || !slots[pass][i]) << "pass " << pass << " has " << i << " clicks";
    }
    EXPECT_EQ(ZrRendererManager::Get()->GetRenderPass(1)->GetRenderClicks().GetTailPos()->m_pkElement->GetNumObjectsDrawn(), 1u)
        << "the sky dome is drawn";

    // The top rows are the atmosphere's sky, looking away from the sun: blue over the whole width.
    for (u32 x = 8; x < Frame::WIDTH; x += 64) {
        EXPECT_GT(Frame::Channel(shot, x, 8, 2), Frame::Channel(shot, x, 8, 0) + 20) << x;
        EXPECT_GE(Frame::Channel(shot, x, 8, 2), Frame::Channel(shot, x, 8, 1)) << x;
    }

    // The pitch in the lower half: whole texture periods (10 m) clear of its lines, the lit mean texel.
    f32 texel[3] = {}, got[3] = {};
    ASSERT_TRUE(ZrMeanDxt1(kData + "/Environment/Ground/PitchGrass.dds", texel));
    MeanOver(shot, p, 2.0f, -31.0f, 22.0f, -21.0f, 0.05f, got);
    const f32 pitch[3] = {0.30f, 0.62f, 0.25f};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * std::min(1.0f, pitch[c] * lit) * texel[c], 4.0f) << "pitch channel " << c;

    // The lounge's shadow on the rough grass north of it, between the path and the pitch's rail, against the lit
    // rough grass north of the gap to the canteen: in the shadow only the ambient light is left. The areas are
    // smaller than a texture period: a wider margin.
    ASSERT_TRUE(ZrMeanDxt1(kData + "/Environment/Ground/RoughGrass.dds", texel));
    const f32 rough[3] = {0.42f, 0.56f, 0.30f};
    f32 dark[3] = {}, bright[3] = {};
    MeanOver(shot, p, 3.0f, -47.5f, 11.0f, -44.0f, 0.0f, dark);
    MeanOver(shot, p, -5.5f, -47.5f, -1.5f, -44.0f, 0.0f, bright);
    for (u32 c = 0; c < 3; ++c) {
        EXPECT_NEAR(dark[c], 255.0f * rough[c] * shade * texel[c], 6.0f) << "shadow channel " << c;
        EXPECT_NEAR(bright[c], 255.0f * rough[c] * lit * texel[c], 8.0f) << "lit channel " << c;
    }
    EXPECT_LT(dark[1] + 10.0f, bright[1]) << "the shadow is darker than the lit ground";

    // The grass generator built its map from the level's patches (the extents patch first) and draws the cells it
    // placed along the pitch's sides: a texel of the south strip grows grass, one of the bare grounds none.
    ZrTreesGrassGenerator* grass = ZrTreesManager::GetInstance()->GetGrassGenerator();
    ASSERT_NE(grass, nullptr);
    ASSERT_TRUE(grass->IsReady());
    ZrTreesGrassGenerator::SSample sample;
    EXPECT_TRUE(grass->SampleGrassMap(0.0f, -38.0f, 0.0f, false, sample));
    EXPECT_NEAR(sample.m_fDensity, 0.6f, 1.0f / 63.0f);
    EXPECT_FALSE(grass->SampleGrassMap(0.0f, -20.0f, 0.0f, false, sample));
    EXPECT_FALSE(grass->GetCulledCells().m_aVisible.empty());
    EXPECT_GT(grass->GetRenderStats().m_uDraws, 0u);

    // The broad tree north of the canteen (the forest's first instance): its trunk's lower half, on the side turned
    // to the camera, is the painted bark under the trees' light (ambient + diffuse x N.L of the trunk's slanted side,
    // the level's lights; gamedata/Art/Trees.xml and TreeTextures.xml); its crown's middle is leaf green.
    ZrTreesManager* trees = ZrTreesManager::GetInstance();
    ASSERT_TRUE(trees && trees->GetForestCount() > 0);
    const f32 base[2] = {-14.0f, -44.0f};
    const f32 bottom = 0.5f, top = 0.35f, height = 5.0f, tilt = (bottom - top) / height;
    EnPoint3 toEye(p.m_kEye.m_fX - base[0], p.m_kEye.m_fY - base[1], 0.0f);
    toEye.Normalize();
    const EnPoint3 normal = EnPoint3(toEye.m_fX, toEye.m_fY, tilt) / std::sqrt(1.0f + tilt * tilt);
    const f32 nl = std::max(0.0f, -normal.Dot(travel));
    const f32 treeLight = std::min(1.0f, shade + sun->GetDiffuseColor().m_fR * nl);
    f32 x = 0, y = 0;
    const f32 radius = bottom - tilt * height * 0.25f;
    ASSERT_TRUE(p.Project(EnPoint3(base[0] + 0.9f * radius * toEye.m_fX, base[1] + 0.9f * radius * toEye.m_fY,
                                   height * 0.25f),
                          x, y));
    const f32 bark[3] = {110, 78, 46};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(Frame::Channel(shot, u32(x), u32(y), c),
                    std::lround(bark[c] * std::lround(treeLight * 255) / 255.0f), 4)
            << "trunk channel " << c << " at " << x << ", " << y;
    ASSERT_TRUE(p.Project(EnPoint3(base[0], base[1], 7.0f), x, y));
    EXPECT_GT(Frame::Channel(shot, u32(x), u32(y), 1), Frame::Channel(shot, u32(x), u32(y), 0) + 15)
        << x << ", " << y;
}

// A renderer made after another one of its kind went, in the same process, draws the grounds as the first did: what
// was loaded for the first renderer's device must not reach the second one's frame (on Direct3D 9 it drew a flat pale
// frame, on Direct3D 10 only the clear colour). The pitch's middle is green, as is the tree's crown (Direct3D 10 has
// no tree graphics: its forests are removed), and the sky above them is blue.
TEST(ZrClubGroundsDrawing, ASecondRendererInTheSameProcessDrawsTheGroundsAsTheFirst)
{
    for (bool dx10 : {false, true}) {
        SCOPED_TRACE(dx10 ? "Direct3D 10" : "Direct3D 9");
        f32 pitch[2][3] = {};
        for (u32 run = 0; run < 2; ++run) {
            Frame frame;
            if (dx10)
                ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 0);
            if (!frame.StartRenderer(true, Frame::WIDTH, Frame::HEIGHT, dx10))
                GTEST_SKIP() << "no OpenGL device";
            ASSERT_TRUE(frame.LoadGrounds()) << "run " << run;
            ZrTreesManager* trees = ZrTreesManager::GetInstance();
            while (dx10 && trees && trees->GetForestCount() > 0)
                trees->RemoveForest(trees->GetForest(0));
            const std::string name =
                std::string(dx10 ? "club_grounds_d3d10_renderer_" : "club_grounds_renderer_") + std::to_string(run);
            EnPointer<EnPixelData> shot(frame.Shoot(name.c_str()));
            ASSERT_TRUE(shot) << "run " << run;
            const Frame::Projection p = frame.CameraProjection();
            MeanOver(shot, p, 2.0f, -31.0f, 22.0f, -21.0f, 0.05f, pitch[run]);
            EXPECT_GT(pitch[run][1], pitch[run][2] + 20.0f) << "the pitch is green in run " << run;
            f32 x = 0, y = 0;
            ASSERT_TRUE(p.Project(EnPoint3(-14.0f, -44.0f, 7.0f), x, y));
            if (!dx10) {
                EXPECT_GT(Frame::Channel(shot, u32(x), u32(y), 1), Frame::Channel(shot, u32(x), u32(y), 0) + 15)
                    << "the crown in run " << run;
            }
            EXPECT_GT(Frame::Channel(shot, 8, 8, 2), Frame::Channel(shot, 8, 8, 0) + 20) << "the sky in run " << run;
        }
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(pitch[1][c], pitch[0][c], 4.0f) << "pitch channel " << c;
    }
}

// The club's buildings, each the level's building entity drawn by its model from its own scene file, seen from high
// south of them towards the starting view's focal point (Settings/Btv/Application/ClubGrounds.xml), where the whole
// row is in sight, then each from near its south wall: each wall, turned to the sun, shows the lit brick at its
// projected centre. The sun and the ambient light of the level light the buildings as they light the grounds. Then the
// gymnasium's hall, an upgrade's scene instance, switched in.
TEST(ZrClubGroundsDrawing, EveryBuildingsWallAndTheSwitchedInHallShowTheirLitBrick)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(frame.LoadGrounds());
    ZrLevel* level = frame.GetLevel();
    EnDirectionalLight* sun = EnDynamicCast<EnDirectionalLight>(Frame::FindLight(level, "Sun"));
    EnLight* ambient = Frame::FindLight(level, "Ambient");
    ASSERT_TRUE(sun && ambient);
    ZrGameplayInterpreter* names = level->GetGameplayInterpreter();
    ASSERT_TRUE(names);
    const EnPoint3 travel = sun->GetWorldDirection();
    const f32 shade = std::floor(ambient->GetAmbientColor().m_fR * 255.0f) / 255.0f;
    // N.L of a wall facing south (-y): the light travels north.
    const f32 lit = shade + std::max(0.0f, travel.m_fY) * sun->GetDiffuseColor().m_fR;
    f32 texel[3] = {};
    ASSERT_TRUE(ZrMeanDxt1(kData + "/Environment/Buildings/Brick.dds", texel));
    const f32 brick[3] = {0.72f, 0.36f, 0.26f};
    // Each building's centre, its half width and half depth (its south wall's face) and its wall height.
    const struct
    {
        const char* m_pName;
        f32 m_fX, m_fY, m_fHalfWidth, m_fHalfDepth, m_fHeight;
    } buildings[] = {{"Clubhouse", -45, -62, 12, 6, 7}, {"Canteen", -15, -62, 8, 5, 5}, {"Lounge", 7, -62, 7, 5, 5},
                     {"Terrace", 27, -60, 8, 4, 3.5f},  {"GamesRoom", 47, -62, 7, 5, 5}, {"MediaRoom", 66, -62, 7, 5, 6}};
    ASSERT_TRUE(frame.Aim(ZrVec3(10.0f, -150.0f, 45.0f), ZrVec3(10.0f, -40.0f, 0.0f)));
    EnPointer<EnPixelData> row(frame.Shoot("club_grounds_buildings"));
    ASSERT_TRUE(row);
    const Frame::Projection p = frame.CameraProjection();
    for (const auto& b : buildings) {
        SCOPED_TRACE(b.m_pName);
        ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(names->TryGetLevelObject(ZrLabel8(b.m_pName)));
        ASSERT_TRUE(building && building->GetBuildingModel());
        EXPECT_EQ(building->GetBuildingModel()->GetState(), u32(ZrBuildingModel::STATE_CLOSED));
        // From the row's view the mortar is finer than a pixel and comes and goes between the pixels: the wall's
        // centre is the lit brick's red, between the brick under the ambient light alone and under both lights.
        const f32 y = b.m_fY - b.m_fHalfDepth - 0.01f, z = b.m_fHeight / 2;
        f32 sx = 0, sy = 0;
        ASSERT_TRUE(p.Project(EnPoint3(b.m_fX, y, z), sx, sy));
        ASSERT_TRUE(sx >= 0 && sy >= 0 && sx < Frame::WIDTH && sy < Frame::HEIGHT) << sx << ", " << sy;
        f32 got[3] = {};
        MeanOverWall(row, p, b.m_fX - 1.0f, b.m_fX + 1.0f, y, z - 1.0f, z + 1.0f, got);
        EXPECT_GT(got[0], got[1] + 40.0f) << "brick red at " << sx << ", " << sy;
        EXPECT_GT(got[0], 255.0f * brick[0] * shade * texel[0] + 20.0f) << "lit by the sun";
        EXPECT_LT(got[0], 255.0f * std::min(1.0f, brick[0] * lit) * texel[0] + 4.0f);
    }

    // Near each wall, 9 m south of it (inside the grounds' fence) level with its centre, a texture period (2 m) spans
    // about 130 pixels: the mean over one period each way about the wall's centre is the lit mean texel.
    for (const auto& b : buildings) {
        SCOPED_TRACE(b.m_pName);
        const f32 y = b.m_fY - b.m_fHalfDepth - 0.01f, z = b.m_fHeight / 2;
        ASSERT_TRUE(frame.Aim(ZrVec3(b.m_fX, y - 9.0f, z), ZrVec3(b.m_fX, y, z)));
        EnPointer<EnPixelData> shot(frame.Shoot((std::string("club_grounds_wall_") + b.m_pName).c_str()));
        ASSERT_TRUE(shot);
        const Frame::Projection near = frame.CameraProjection();
        f32 sx = 0, sy = 0;
        ASSERT_TRUE(near.Project(EnPoint3(b.m_fX, y, z), sx, sy));
        EXPECT_NEAR(sx, Frame::WIDTH / 2.0f, 1.0f);
        EXPECT_NEAR(sy, Frame::HEIGHT / 2.0f, 1.0f);
        f32 got[3] = {};
        MeanOverWall(shot, near, b.m_fX - 1.0f, b.m_fX + 1.0f, y, z - 1.0f, z + 1.0f, got);
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], 255.0f * std::min(1.0f, brick[c] * lit) * texel[c], 4.0f) << "wall channel " << c;
    }

    // The gymnasium's hall, switched in as when the club owns it, stands where the shed stood: its south wall shows
    // the brick lit by the grounds' sun and ambient light, which reach the pieces the scene instances switch in.
    ZrSceneInstance* hall = level->FindSceneInstance(ZrLabel8("Gymnasium_Hall"));
    ASSERT_TRUE(hall);
    EXPECT_FALSE(hall->GetActiveModule()) << "switched off until owned";
    ASSERT_TRUE(hall->Enable());
    const f32 y = 5.0f - 7.0f - 0.01f, z = 3.5f;
    ASSERT_TRUE(frame.Aim(ZrVec3(82.0f, y - 9.0f, z), ZrVec3(82.0f, y, z)));
    EnPointer<EnPixelData> shot(frame.Shoot("club_grounds_gymnasium_hall"));
    ASSERT_TRUE(shot);
    f32 got[3] = {};
    MeanOverWall(shot, frame.CameraProjection(), 81.0f, 83.0f, y, z - 1.0f, z + 1.0f, got);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * std::min(1.0f, brick[c] * lit) * texel[c], 4.0f) << "hall channel " << c;
    EXPECT_TRUE(hall->Disable());
}

// In a career the clubhouse holds the user's club item: the clothing rack's shirts show his squad's shirt colour (the
// first colour of its second kit), lit by the lights that light the clubhouse.
TEST(ZrClubGroundsDrawing, TheUsersClothingRackShowsHisSquadsShirtsInTheOpenClubhouse)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(kData);
    const ZrSquadData squad(ZrTestFirstPlayedLeagueSquad());
    ASSERT_FALSE(squad.IsNull());
    ASSERT_TRUE(frame.LoadGrounds(12, 0, ZrBtvScreen::MakeSquadLook(squad)));
    ZrLevel* level = frame.GetLevel();
    ZrEntity* item = level->GetMainActivity()->FindEntityByName(ZrString8(ZrBtvScreen::CLUB_ITEM_NAME));
    ASSERT_TRUE(item) << "the club item stands";
    ZrBuildingEntity* clubhouse =
        ZrBuildingEntity::DynamicCast(level->GetMainActivity()->FindEntityByName(ZrString8("Clubhouse")));
    ASSERT_TRUE(clubhouse);
    clubhouse->SetBuildingOpen(true);
    for (u32 i = 0; i < 40; ++i)
        frame.Frame();
    const ZrDataBlock kit = ZrSquadsDataTable::GetKit2(squad.GetRecord());
    ASSERT_TRUE(kit.m_pBytes && kit.m_uLength >= 10);
    const ZrColor shirts = ZrSquadData::DecodeKitColour(kit.m_pBytes + 8);
    const f32 x = ZrBtvScreen::CLUB_ITEM_SPOT[0], front = ZrBtvScreen::CLUB_ITEM_SPOT[1] - 0.02f - 0.001f, z = 1.2f;
    ASSERT_TRUE(frame.Aim(ZrVec3(x, front - 1.6f, z), ZrVec3(x, front, z)));
    EnPointer<EnPixelData> shot(frame.Shoot("club_grounds_clothing_rack"));
    ASSERT_TRUE(shot);
    const Frame::Projection p = frame.CameraProjection();
    f32 got[3] = {};
    MeanOverWall(shot, p, x - 0.15f, x + 0.15f, front, z - 0.2f, z + 0.2f, got);
    // The shirts' face looks south, away from the clubhouse's lamp north of it, and the clubhouse keeps the sun off
    // it: the grounds' ambient light alone, as the device gets it in 8 bits, lights the squad's colour.
    EnLight* ambient = Frame::FindLight(level, "Ambient");
    ASSERT_TRUE(ambient);
    const f32 shade = std::floor(ambient->GetAmbientColor().m_fR * 255.0f) / 255.0f;
    const f32 colour[3] = {shirts.m_fR, shirts.m_fG, shirts.m_fB};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * colour[c] * shade, 4.0f) << "shirt channel " << c;
    EXPECT_GT(got[0], 20.0f) << "lit, not black";
}

// At night the grounds' moon (the night's time document's light where the sun stands) and the ambient light light
// the upgrades' pieces as they light the buildings: each version of the gymnasium, switched in on its own, shows its
// south wall under the moon's blue-grey light, channel by channel, nowhere near its daylit colour.
TEST(ZrClubGroundsDrawing, AtNightTheSwitchedInGymnasiumsShowTheirWallsUnderTheMoon)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(frame.LoadGrounds(22));
    ZrLevel* level = frame.GetLevel();
    EnDirectionalLight* moon = EnDynamicCast<EnDirectionalLight>(Frame::FindLight(level, "Sun"));
    EnLight* ambient = Frame::FindLight(level, "Ambient");
    ASSERT_TRUE(moon && ambient);
    EXPECT_NEAR(moon->GetDiffuseColor().m_fB, 0.25f, 1e-4f) << "the night's light";
    const EnPoint3 travel = moon->GetWorldDirection();
    const f32 shade = std::floor(ambient->GetAmbientColor().m_fR * 255.0f) / 255.0f;
    const f32 diffuse[3] = {moon->GetDiffuseColor().m_fR, moon->GetDiffuseColor().m_fG, moon->GetDiffuseColor().m_fB};

    // Each piece about (82, 5): its south face's y, its wall's middle height, its wall's texture and colour.
    const struct
    {
        const char* m_pInstance;
        f32 m_fY;
        f32 m_fZ;
        const char* m_pTexture;
        f32 m_afColour[3];
    } pieces[] = {{"Gymnasium_Shed", 5.0f - 4.0f - 0.01f, 1.75f, "/Environment/Buildings/Wood.dds", {0.45f, 0.30f, 0.18f}},
                  {"Gymnasium_Hall", 5.0f - 7.0f - 0.01f, 3.5f, "/Environment/Buildings/Brick.dds", {0.72f, 0.36f, 0.26f}}};
    // Only one version stands at a time, as the upgrade manager switches them.
    for (const auto& piece : pieces)
        if (ZrSceneInstance* instance = level->FindSceneInstance(ZrLabel8(piece.m_pInstance))) {
            EXPECT_TRUE(instance->Disable());
        }
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.m_pInstance);
        f32 texel[3] = {};
        ASSERT_TRUE(ZrMeanDxt1(kData + piece.m_pTexture, texel));
        ZrSceneInstance* instance = level->FindSceneInstance(ZrLabel8(piece.m_pInstance));
        ASSERT_TRUE(instance);
        ASSERT_TRUE(instance->Enable());
        const f32 y = piece.m_fY, z = piece.m_fZ;
        ASSERT_TRUE(frame.Aim(ZrVec3(82.0f, y - 9.0f, z), ZrVec3(82.0f, y, z)));
        EnPointer<EnPixelData> shot(frame.Shoot((std::string("club_grounds_night_") + piece.m_pInstance).c_str()));
        ASSERT_TRUE(shot);
        f32 got[3] = {};
        MeanOverWall(shot, frame.CameraProjection(), 81.0f, 83.0f, y, z - 1.0f, z + 1.0f, got);
        const f32* colour = piece.m_afColour;
        const f32 day = 255.0f * std::min(1.0f, colour[0] * (shade + 0.9397f * 0.7f)) * texel[0];
        for (u32 c = 0; c < 3; ++c) {
            const f32 light = shade + std::max(0.0f, travel.m_fY) * diffuse[c];
            EXPECT_NEAR(got[c], 255.0f * std::min(1.0f, colour[c] * light) * texel[c], 4.0f) << "wall channel " << c;
        }
        EXPECT_LT(got[0], 0.6f * day) << "not the daylit wall";
        EXPECT_TRUE(instance->Disable());
    }
}

// The media room's radio shows the audio console: once the room is open the console's movie shows and draws, and
// the radio's screen (0.32 x 0.16 m on the cabinet's front, lit by nothing) shows it whole from 1.6 m: the confirm
// button's green and the check box's dark fill where the movie draws them, the cabinet's brown above the screen.
TEST(ZrClubGroundsDrawing, TheMediaRoomsRadioShowsTheAudioConsolesMovieWhileTheRoomIsOpen)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    // As the bundled settings of the grounds say (Settings/Btv/Application/ClubGrounds.xml), and the build's fonts.
    ZrSettings::SetString8Unsafe("ZR_GAME_BUILDING_NAME", ZrString8("MediaRoom"));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
    ASSERT_TRUE(ZrFlashManager::Create(ZrRendererManagerDx9::Get()->GetDX9Renderer()));
    // The level goes before the interface manager, as in the game: the console holds one of its movies.
    struct FlashScope
    {
        Frame& m_kFrame;
        ~FlashScope()
        {
            m_kFrame.UnloadLevel();
            ZrFlashManager::Destroy();
        }
    } flash{frame};
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(frame.LoadGrounds());
    ZrLevel* level = frame.GetLevel();
    auto* console = ZrRttiKindCast<ZrAudioPreferenceWindow>(level->GetComponentByName(ZrString8("AudioConsole")));
    ASSERT_TRUE(console);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Error loading"), 0u);
    ASSERT_TRUE(console->GetInterface() && console->GetModel());
    EXPECT_STREQ(console->GetModel()->GetName().CStr(), "RadioGUI");
    ASSERT_TRUE(console->GetModel()->GetMeshByName(ZrString8("L0_RadioGUI")));
    ZrFlashMovie* movie = console->GetInterface()->GetFlashMovie();
    ASSERT_TRUE(movie);
    ZrBuildingEntity* room = ZrBuildingEntity::DynamicCast(level->GetMainActivity()->FindEntityByName(ZrString8("MediaRoom")));
    ASSERT_TRUE(room);

    frame.Frame();
    EXPECT_FALSE(movie->IsVisible()) << "the room is closed";
    room->SetBuildingOpen(true);
    frame.Frame();
    EXPECT_TRUE(movie->IsVisible());
    EXPECT_FALSE(movie->IsPaused());

    // The screen's centre on the table (62.5, -62, 0.8) plus its place on the cabinet.
    const f32 left = 62.5f - 0.03f - 0.16f, top = 0.8f + 0.19f + 0.08f, front = -62.0f - 0.125f - 0.001f;
    ASSERT_TRUE(frame.Aim(ZrVec3(62.47f, front - 1.6f, 0.99f), ZrVec3(62.47f, front, 0.99f)));
    ZrFlashManager::Get()->Update(false);
    EnPointer<EnPixelData> shot(frame.Shoot("club_grounds_radio_console"));
    ASSERT_TRUE(shot);
    const Frame::Projection p = frame.CameraProjection();
    // A point of the movie (512 x 256 pixels) on the screen's front.
    auto at = [&](f32 mx, f32 my, u8 rgb[3]) {
        f32 x = 0, y = 0;
        ASSERT_TRUE(p.Project(EnPoint3(left + 0.32f * mx / 512.0f, front, top - 0.16f * my / 256.0f), x, y));
        ASSERT_TRUE(x >= 0 && y >= 0 && x < Frame::WIDTH && y < Frame::HEIGHT) << x << ", " << y;
        for (u32 c = 0; c < 3; ++c)
            rgb[c] = Frame::Channel(shot, u32(x), u32(y), c);
    };
    f32 x0 = 0, x1 = 0, y0 = 0;
    ASSERT_TRUE(p.Project(EnPoint3(left, front, top), x0, y0));
    ASSERT_TRUE(p.Project(EnPoint3(left + 0.32f, front, top), x1, y0));
    EXPECT_GT(x1 - x0, 100.0f) << "the screen spans enough pixels to tell the movie's parts";
    const struct
    {
        const char* m_pPart;
        f32 m_fX, m_fY;
        u8 m_auColour[3];
    } PARTS[] = {{"the confirm button's fill", 404, 214, {0x2D, 0x6A, 0x4F}},
                 {"the cancel button's fill", 284, 234, {0x2D, 0x6A, 0x4F}},
                 {"the check box's fill", 92, 180, {0x0E, 0x14, 0x1A}}};
    for (const auto& part : PARTS) {
        u8 got[3] = {};
        at(part.m_fX, part.m_fY, got);
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(int(got[c]), int(part.m_auColour[c]), 6) << part.m_pPart << " channel " << c;
    }
    f32 x = 0, y = 0;
    ASSERT_TRUE(p.Project(EnPoint3(62.47f, -62.0f - 0.121f, 0.8f + 0.32f), x, y));
    const u8 red = Frame::Channel(shot, u32(x), u32(y), 0), blue = Frame::Channel(shot, u32(x), u32(y), 2);
    EXPECT_NEAR(int(red), int(0.45f * 255.0f), 4) << "the cabinet above the screen";
    EXPECT_NEAR(int(blue), int(0.18f * 255.0f), 4);

    room->SetBuildingOpen(false);
    frame.Frame();
    EXPECT_FALSE(movie->IsVisible()) << "closed again";
    EXPECT_TRUE(movie->IsPaused());
}

// The parity frame of one renderer, drawn by the parity test below in a process of its own ($BTV_PARITY_RENDERER
// "dx10" or "dx9"): the grounds with FXAA off and without the trees (neither has a Direct3D 10 form), the sun's
// shadows and the atmosphere's sky included, checked against their formulas; then the shadow casters' count and the
// frame (its B, G, R, X bytes) written to $BTV_PARITY_SHOT. Run only by the parity test: only its process holds it.
namespace
{
class ZrClubGroundsParityFrame : public testing::Test
{
    void TestBody() override;
};

[[maybe_unused]] const bool s_bClubGroundsParityFrameHeld =
    ZrRegisterTestWhenAsked<testing::Test, ZrClubGroundsParityFrame>(
        "BTV_PARITY_RENDERER", "ZrClubGroundsDrawing", "TheParityFrameOfOneRenderer", __FILE__, __LINE__);
} // namespace

void ZrClubGroundsParityFrame::TestBody()
{
    const char* renderer = std::getenv("BTV_PARITY_RENDERER");
    const char* out = std::getenv("BTV_PARITY_SHOT");
    ASSERT_TRUE(renderer && out) << "run by the parity test";
    const bool dx10 = std::string(renderer) == "dx10";
    const char* const on = dx10 ? " on Direct3D 10" : " on Direct3D 9";
    Frame frame;
    ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 0);
    ASSERT_TRUE(frame.StartRenderer(true, Frame::WIDTH, Frame::HEIGHT, dx10)) << "no OpenGL device";
    ASSERT_TRUE(frame.LoadGrounds());
    ZrTreesManager* trees = ZrTreesManager::GetInstance();
    while (trees && trees->GetForestCount() > 0)
        trees->RemoveForest(trees->GetForest(0));
    EnPointer<EnPixelData> shot(frame.Shoot(dx10 ? "club_grounds_d3d10" : "club_grounds_d3d9"));
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->GetWidth(), Frame::WIDTH);
    ASSERT_EQ(shot->GetHeight(), Frame::HEIGHT);
    // The sky dome's atmosphere (not the clear colour): blue over the top rows, paler towards the horizon (row 188
    // in this camera).
    for (u32 x = 8; x < Frame::WIDTH; x += 64) {
        EXPECT_GT(Frame::Channel(shot, x, 8, 2), Frame::Channel(shot, x, 8, 0) + 20) << x << on;
        EXPECT_GE(Frame::Channel(shot, x, 8, 2), Frame::Channel(shot, x, 8, 1)) << x << on;
        EXPECT_GT(Frame::Channel(shot, x, 170, 0), Frame::Channel(shot, x, 8, 0) + 30) << x << on;
    }
    ZrLevel* level = frame.GetLevel();
    EnDirectionalLight* sun = EnDynamicCast<EnDirectionalLight>(Frame::FindLight(level, "Sun"));
    EnLight* ambient = Frame::FindLight(level, "Ambient");
    ASSERT_TRUE(sun && ambient);
    const f32 shade = std::floor(ambient->GetAmbientColor().m_fR * 255.0f) / 255.0f;
    const f32 lit = shade - sun->GetWorldDirection().m_fZ * sun->GetDiffuseColor().m_fR;
    // The pitch is its lit mean texel.
    f32 pitch[3] = {}, texel[3] = {};
    MeanOver(shot, frame.CameraProjection(), 2.0f, -31.0f, 22.0f, -21.0f, 0.05f, pitch);
    ASSERT_TRUE(ZrMeanDxt1(kData + "/Environment/Ground/PitchGrass.dds", texel));
    const f32 grass[3] = {0.30f, 0.62f, 0.25f};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(pitch[c], 255.0f * std::min(1.0f, grass[c] * lit) * texel[c], 4.0f) << "pitch channel " << c << on;
    // The sun's split shadow maps are written (on Direct3D 10 through its shadow-write shader into a float map) and
    // read by the ground: the lounge's shadow on the rough grass north of it, where only the ambient light is left,
    // against the lit grass north of the gap to the canteen (as the first test computes them).
    EnRenderClick* shadows = ZrRendererManager::Get()->GetRenderPass(0)->GetRenderClicks().GetHeadPos()->m_pkElement;
    ASSERT_STREQ(shadows->GetName(), "Shadow Render Click");
    const u32 casters = shadows->GetNumObjectsDrawn();
    EXPECT_GT(casters, 0u) << "shadow casters drawn" << on;
    f32 rough[3] = {}, dark[3] = {}, bright[3] = {};
    ASSERT_TRUE(ZrMeanDxt1(kData + "/Environment/Ground/RoughGrass.dds", rough));
    const f32 roughTint[3] = {0.42f, 0.56f, 0.30f};
    MeanOver(shot, frame.CameraProjection(), 3.0f, -47.5f, 11.0f, -44.0f, 0.0f, dark);
    MeanOver(shot, frame.CameraProjection(), -5.5f, -47.5f, -1.5f, -44.0f, 0.0f, bright);
    for (u32 c = 0; c < 3; ++c) {
        EXPECT_NEAR(dark[c], 255.0f * roughTint[c] * shade * rough[c], 6.0f) << "shadow channel " << c << on;
        EXPECT_NEAR(bright[c], 255.0f * roughTint[c] * lit * rough[c], 8.0f) << "lit channel " << c << on;
    }
    EXPECT_LT(dark[1] + 10.0f, bright[1]) << "the lounge's shadow" << on;
    std::ofstream file(out, std::ios::binary);
    const u32 header[3] = {shot->GetWidth(), shot->GetHeight(), casters};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    file.write(reinterpret_cast<const char*>(shot->GetPixels()), std::streamsize(size_t(Frame::WIDTH) * Frame::HEIGHT * 4));
    ASSERT_TRUE(file.good());
}

// The grounds through Direct3D 10 and through Direct3D 9, each in a fresh process (the frame above): each frame
// matches its formulas, the same shadow casters are drawn, and every pixel of the two frames agrees within 2/255
// per channel (the depth terms too agree to their last bit).
TEST(ZrClubGroundsDrawing, TheGroundsThroughDirect3D10MatchThemThroughDirect3D9)
{
    if (!Frame().StartRenderer(true, Frame::WIDTH, Frame::HEIGHT, true))
        GTEST_SKIP() << "no OpenGL device";
    char self[4096] = {};
    ASSERT_TRUE(ZrPlatformGetExecutablePath(self, sizeof(self)));
    // A folder of this run's own: runs of other build trees may share the temporary folder.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("btv_grounds_parity_" + std::to_string(std::random_device{}()))).string();
    std::filesystem::create_directories(folder);
    EnPointer<EnPixelData> shots[2];
    u32 casters[2] = {};
    const char* const renderers[2] = {"dx10", "dx9"};
    for (u32 run = 0; run < 2; ++run) {
        const std::string path = folder + "/" + renderers[run] + ".shot";
        std::filesystem::remove(path);
        i32 code = -1;
        ASSERT_TRUE(ZrPlatformRunProcess({self, "--gtest_filter=ZrClubGroundsDrawing.TheParityFrameOfOneRenderer"},
                                         nullptr,
                                         {std::string("BTV_PARITY_RENDERER=") + renderers[run],
                                          "BTV_PARITY_SHOT=" + path},
                                         (folder + "/" + renderers[run] + ".log").c_str(), &code, nullptr));
        ASSERT_EQ(code, 0) << renderers[run] << "'s frame (its log: " << folder << "/" << renderers[run] << ".log)";
        std::ifstream file(path, std::ios::binary);
        u32 header[3] = {};
        file.read(reinterpret_cast<char*>(header), sizeof(header));
        ASSERT_TRUE(file.good() && header[0] == Frame::WIDTH && header[1] == Frame::HEIGHT) << renderers[run];
        casters[run] = header[2];
        shots[run] = new EnPixelData(Frame::WIDTH, Frame::HEIGHT, EnPixelFormat::RGBA32);
        file.read(reinterpret_cast<char*>(shots[run]->GetPixels()), std::streamsize(size_t(Frame::WIDTH) * Frame::HEIGHT * 4));
        ASSERT_TRUE(file.good()) << renderers[run];
    }
    EXPECT_EQ(casters[0], casters[1]) << "the same shadow casters on both renderers";
    u32 apart = 0, worst = 0;
    for (u32 y = 0; y < Frame::HEIGHT; ++y)
        for (u32 x = 0; x < Frame::WIDTH; ++x) {
            u32 d = 0;
            for (u32 c = 0; c < 3; ++c)
                d = std::max(d, u32(std::abs(int(Frame::Channel(shots[0], x, y, c)) -
                                             int(Frame::Channel(shots[1], x, y, c)))));
            worst = std::max(worst, d);
            if (d > 2 && apart++ < 4)
                ADD_FAILURE() << "pixel " << x << ", " << y << " differs by " << d << "/255";
        }
    Frame::Compare(shots[0], shots[1], 2, "club_grounds_difference");
    EXPECT_EQ(apart, 0u) << "pixels more than 2/255 apart";
    EXPECT_LE(worst, 2u);
    RecordProperty("PixelsApart", std::to_string(apart));
    RecordProperty("WorstDifference", std::to_string(worst));
    std::filesystem::remove_all(folder);
}

// On the recording device the grounds' frame through Direct3D 10 holds the clicks of Direct3D 9's frame in the
// same slots (FXAA off, without the forests), each drawing as many objects; but for Direct3D 9's gamma click (at
// gamma 1 it changes no pixel), an effect-library click, which has no Direct3D 10 form.
TEST(ZrClubGroundsDrawing, OnTheRecordingDeviceDirect3D10sFrameHoldsDirect3D9sClicksInTheirSlots)
{
    std::vector<std::string> slots[2];
    for (u32 run = 0; run < 2; ++run) {
        Frame frame;
        ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 0);
        if (!frame.StartRenderer(false, Frame::WIDTH, Frame::HEIGHT, run == 0))
            GTEST_SKIP() << "no video";
        ASSERT_TRUE(frame.LoadGrounds()) << "run " << run;
        ZrTreesManager* trees = ZrTreesManager::GetInstance();
        while (trees && trees->GetForestCount() > 0)
            trees->RemoveForest(trees->GetForest(0));
        for (u32 i = 0; i < 4; ++i)
            frame.Frame();
        for (u32 pass = 0; ZrRendererManager::Get()->GetRenderPass(pass); ++pass) {
            EnRenderClickList& clicks = ZrRendererManager::Get()->GetRenderPass(pass)->GetRenderClicks();
            for (auto* node = clicks.GetHeadPos(); node; node = node->m_pkNext)
                slots[run].push_back(std::to_string(pass) + " " + node->m_pkElement->GetName() + " " +
                                     std::to_string(node->m_pkElement->GetNumObjectsDrawn()));
        }
    }
    const std::string gamma = "7 Windowed gamma correction click 1";
    EXPECT_EQ(std::count(slots[1].begin(), slots[1].end(), gamma), 1) << "Direct3D 9's gamma click";
    slots[1].erase(std::remove(slots[1].begin(), slots[1].end(), gamma), slots[1].end());
    EXPECT_GE(slots[0].size(), 4u);
    EXPECT_EQ(slots[0], slots[1]);
}

// The main pitch's north-west corner (x -55.5 to -44, y 24 to 37) shows the main pitch's grass alone from every eye,
// near and far: the frame there equals the frame drawn without the training pitch's grass, pixel for pixel (neither
// the training pitch's grass nor its lines reach it; the training pitch lies north of the rail), while the frame
// without the main pitch's grass shows what lies under it instead. FXAA off and no forests, so that nothing but the
// grass changes between the frames. The points checked keep 1 m from the corner's sides and 1.5 m from its ends,
// more than a pixel of the far eye's view spans there.
TEST(ZrClubGroundsDrawing, TheMainPitchsNorthWestCornerShowsItsOwnGrassAloneFromEveryEye)
{
    for (bool dx10 : {false, true}) {
        SCOPED_TRACE(dx10 ? "Direct3D 10" : "Direct3D 9");
        Frame frame;
        ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 0);
        if (!frame.StartRenderer(true, Frame::WIDTH, Frame::HEIGHT, dx10))
            GTEST_SKIP() << "no OpenGL device";
        ASSERT_TRUE(frame.LoadGrounds());
        ZrTreesManager* trees = ZrTreesManager::GetInstance();
        while (trees && trees->GetForestCount() > 0)
            trees->RemoveForest(trees->GetForest(0));
        ZrEntity* grounds = frame.GetLevel()->GetMainActivity()->FindEntityByName(ZrString8("Grounds"));
        ASSERT_TRUE(grounds && grounds->GetSceneObject() && grounds->GetSceneObject()->GetSceneGraphRoot());
        EnNode* root = EnDynamicCast<EnNode>(grounds->GetSceneObject()->GetSceneGraphRoot()->GetEngineObject());
        ASSERT_TRUE(root);
        EnAVObject* mainGrass = EnDynamicCast<EnAVObject>(root->GetObjectByName(EnFixedString("MainPitch_GrassMesh")));
        EnAVObject* trainingGrass =
            EnDynamicCast<EnAVObject>(root->GetObjectByName(EnFixedString("TrainingPitch_GrassMesh")));
        ASSERT_TRUE(mainGrass && trainingGrass);

        const struct
        {
            const char* m_pName;
            ZrVec3 m_kEye;
        } EYES[] = {{"club_grounds_corner_south", {-50.0f, 4.0f, 10.0f}},
                    {"club_grounds_corner_low", {-38.0f, 12.0f, 2.5f}},
                    {"club_grounds_corner_east", {-20.0f, 30.5f, 6.0f}},
                    {"club_grounds_corner_far", {0.0f, -140.0f, 45.0f}}};
        for (const auto& eye : EYES) {
            SCOPED_TRACE(eye.m_pName);
            const std::string name = std::string(eye.m_pName) + (dx10 ? "_d3d10" : "_d3d9");
            ASSERT_TRUE(frame.Aim(eye.m_kEye, ZrVec3(-50.0f, 30.5f, 0.0f)));
            mainGrass->SetAppCulled(false);
            trainingGrass->SetAppCulled(false);
            EnPointer<EnPixelData> both(frame.Shoot(name.c_str()));
            mainGrass->SetAppCulled(true);
            EnPointer<EnPixelData> training(frame.Shoot((name + "_training_only").c_str()));
            mainGrass->SetAppCulled(false);
            trainingGrass->SetAppCulled(true);
            EnPointer<EnPixelData> main(frame.Shoot((name + "_main_only").c_str()));
            trainingGrass->SetAppCulled(false);
            ASSERT_TRUE(both && training && main);
            const Frame::Projection p = frame.CameraProjection();
            u32 points = 0, unlike = 0, tilingSeen = 0;
            for (f32 x = -54.5f; x <= -45.0f; x += 0.25f)
                for (f32 y = 25.5f; y <= 35.5f; y += 0.25f) {
                    f32 sx = 0, sy = 0;
                    ASSERT_TRUE(p.Project(EnPoint3(x, y, 0.07f), sx, sy) && sx >= 0 && sy >= 0 && sx < Frame::WIDTH &&
                                sy < Frame::HEIGHT)
                        << x << ", " << y << " lies on the screen";
                    ++points;
                    u32 worst = 0, apart = 0;
                    for (u32 c = 0; c < 3; ++c) {
                        const int b = Frame::Channel(both, u32(sx), u32(sy), c);
                        worst = std::max(worst, u32(std::abs(b - int(Frame::Channel(main, u32(sx), u32(sy), c)))));
                        apart = std::max(apart, u32(std::abs(b - int(Frame::Channel(training, u32(sx), u32(sy), c)))));
                    }
                    unlike += worst > 1;
                    tilingSeen += apart > 1;
                }
            EXPECT_GT(points, 1000u);
            EXPECT_EQ(unlike, 0u) << "of " << points << " points, the training grass shows in the main pitch's corner";
            EXPECT_GT(tilingSeen, points / 4) << "without the main pitch's grass the corner would look otherwise";
        }
    }
}
