// A grounds building's lamp drawn on the OpenGL device offscreen at 1280 x 720: the lounge's point lamp lights the
// bench and the planter of its group, where the level places them and after the lounge moves (the group carries all
// three). The lounge is hidden, so that its furniture is seen; between the frames with the lamp on and off a face
// turned up changes per channel by the point light's formula:
// lamp colour x face colour x cos(incidence) / (constant + linear d + quadratic d^2).
// Beyond the lamp the furniture is lit as the rest of the grounds is, by the sky and the sun.
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnLight.h"
#include "scene/ZrActivity.h"
#include "scene/ZrLight.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTransform.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <initializer_list>
#include <string>

namespace
{
using Frame = ZrClubGroundsFrame;
using Rgb = Frame::Rgb;

// The mean colour of the 3 x 3 pixels around a point.
Rgb LampPatch(const EnPixelData* shot, u32 x, u32 y)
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

// A point of an upward face and its colour (BuildingProps' materials).
struct LitFace
{
    EnPoint3 m_kPoint;
    f32 m_afColour[3];
};

class BuildingLampDrawnTest : public ::testing::Test
{
protected:
    // Shots with the lamp off and on from eye towards look; at each face the lamp adds the formula's light from the
    // lamp at source, within 4/255, and is plainly seen (at least 15/255 in red).
    void CheckLamp(const char* prefix, const EnPoint3& source, const ZrVec3& eye, const ZrVec3& look,
                   std::initializer_list<LitFace> faces)
    {
        ASSERT_TRUE(m_kFrame.Aim(eye, look));
        m_pLight->SetDimmer(0.0f);
        EnPointer<EnPixelData> dark(m_kFrame.Shoot((std::string(prefix) + "_off").c_str()));
        m_pLight->SetDimmer(1.0f);
        EnPointer<EnPixelData> lit(m_kFrame.Shoot((std::string(prefix) + "_on").c_str()));
        ASSERT_TRUE(dark && lit);
        // The engine's lamp stands where its group put it.
        const EnPoint3 at = m_pLight->GetWorldTranslate();
        EXPECT_NEAR(at.m_fX, source.m_fX, 1e-3f);
        EXPECT_NEAR(at.m_fY, source.m_fY, 1e-3f);
        EXPECT_NEAR(at.m_fZ, source.m_fZ, 1e-3f);
        const EnColor& colour = m_pLight->GetDiffuseColor();
        const f32 lampC[3] = {colour.m_fR, colour.m_fG, colour.m_fB};
        const Frame::Projection projection = m_kFrame.CameraProjection();
        for (const LitFace& face : faces) {
            f32 fx = 0.0f, fy = 0.0f;
            ASSERT_TRUE(projection.Project(face.m_kPoint, fx, fy));
            ASSERT_TRUE(fx >= 2.0f && fy >= 2.0f && fx < Frame::MATCH_WIDTH - 2 && fy < Frame::MATCH_HEIGHT - 2)
                << fx << "," << fy;
            const EnPoint3 toLamp = source - face.m_kPoint;
            const f32 d = std::sqrt(toLamp.Dot(toLamp));
            const f32 falloff = (toLamp.m_fZ / d) /
                                (m_pLight->GetConstantAttenuation() + m_pLight->GetLinearAttenuation() * d +
                                 m_pLight->GetQuadraticAttenuation() * d * d);
            const Rgb a = LampPatch(dark.Get(), u32(fx), u32(fy)), b = LampPatch(lit.Get(), u32(fx), u32(fy));
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(b.m_af[c] - a.m_af[c], 255.0f * lampC[c] * face.m_afColour[c] * falloff, 4.0f)
                    << prefix << " at " << face.m_kPoint.m_fX << "," << face.m_kPoint.m_fY << " channel " << c
                    << " (off " << a.m_af[c] << ", on " << b.m_af[c] << ")";
            EXPECT_GE(b.m_af[0] - a.m_af[0], 15.0f) << prefix << " at " << face.m_kPoint.m_fX;
        }
    }

    Frame m_kFrame;
    EnPointLight* m_pLight = nullptr;
};
} // namespace

TEST_F(BuildingLampDrawnTest, TheLoungesLampLightsItsFurnitureByThePointLightFormulaWhereverTheLoungeStands)
{
    if (!m_kFrame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(m_kFrame.LoadGrounds(12));
    ZrLevel* level = m_kFrame.GetLevel();
    ZrActivity* main = level->GetMainActivity();
    ZrEntity* lounge = main->FindEntityByName(ZrString8("Lounge"));
    ZrEntity* bench = main->FindEntityByName(ZrString8("Lounge_Bench"));
    ZrEntity* planter = main->FindEntityByName(ZrString8("Lounge_Planter"));
    ASSERT_TRUE(lounge && lounge->GetSceneGraphRoot() && bench && planter);
    auto* lamp = ZrRttiKindCast<ZrLight>(level->FindEntityByName(ZrString8("Lounge_Lamp")));
    ASSERT_TRUE(lamp);
    EXPECT_TRUE(lamp->IsAffectedObject(bench->GetSceneObject()));
    EXPECT_TRUE(lamp->IsAffectedObject(planter->GetSceneObject()));
    m_pLight = EnDynamicCast<EnPointLight>(lamp->GetEngineEffect());
    ASSERT_TRUE(m_pLight);
    lounge->SetVisible(false);

    // As the level places them: the lamp 2.8 m up 2.5 m north of the lounge's centre (7, -62), the bench's seat top
    // (0.48 m) 2 m west and 1 m north of it, the planter box's top (0.6 m) beside its shrub 2.5 m east, 1.5 m north.
    const f32 wood[3] = {0.55f, 0.38f, 0.22f}, stone[3] = {0.45f, 0.45f, 0.42f};
    // Seen from above and north of the bench, clear of its back.
    CheckLamp("building_lamp", EnPoint3(7.0f, -59.5f, 2.8f), ZrVec3(6.0f, -57.0f, 5.0f), ZrVec3(6.5f, -61.0f, 0.5f),
              {{EnPoint3(5.0f, -61.0f, 0.48f), {wood[0], wood[1], wood[2]}},
               {EnPoint3(4.5f, -61.0f, 0.48f), {wood[0], wood[1], wood[2]}},
               {EnPoint3(9.15f, -60.5f, 0.6f), {stone[0], stone[1], stone[2]}}});

    // Moved 6 m east and 1 m south, the lounge takes its lamp and furniture along and the lamp lights them there.
    ZrSceneGraphNode* root = lounge->GetSceneGraphRoot();
    ZrTransform moved = root->GetLocalTransform();
    moved.m_vTranslation = ZrVec3(13.0f, -63.0f, 0.0f);
    root->SetLocalTransform(moved);
    m_kFrame.Frame();
    CheckLamp("building_lamp_moved", EnPoint3(13.0f, -60.5f, 2.8f), ZrVec3(12.0f, -58.0f, 5.0f),
              ZrVec3(12.5f, -62.0f, 0.5f),
              {{EnPoint3(11.0f, -62.0f, 0.48f), {wood[0], wood[1], wood[2]}},
               {EnPoint3(10.5f, -62.0f, 0.48f), {wood[0], wood[1], wood[2]}},
               {EnPoint3(15.15f, -61.5f, 0.6f), {stone[0], stone[1], stone[2]}}});
}

// Every building's bench and planter is in the lists of the sky's and the sun's lights, as the buildings are. Drawn,
// the faces the lounge's lamp cannot reach (its back's and the planter box's south sides, the box's west side) read
// the sky's share (material x ambient colour) and the sun's (material x sun colour x cos(incidence)), each within
// 4/255, and are plainly seen: before, they were black.
TEST_F(BuildingLampDrawnTest, FurnitureTheLampCannotReachIsLitByTheSkyAndTheSunAsTheGroundsAre)
{
    if (!m_kFrame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(m_kFrame.LoadGrounds(12));
    ZrLevel* level = m_kFrame.GetLevel();
    ZrActivity* main = level->GetMainActivity();
    auto* sunObject = ZrRttiKindCast<ZrLight>(level->FindEntityByName(ZrString8("Sun")));
    auto* skyObject = ZrRttiKindCast<ZrLight>(level->FindEntityByName(ZrString8("Ambient")));
    ASSERT_TRUE(sunObject && skyObject);
    for (const char* building : {"Clubhouse", "Canteen", "Lounge", "Terrace", "GamesRoom", "MediaRoom"}) {
        for (const char* piece : {"_Bench", "_Planter"}) {
            const std::string name = std::string(building) + piece;
            ZrEntity* furniture = main->FindEntityByName(ZrString8(name.c_str()));
            ASSERT_TRUE(furniture && furniture->GetSceneObject()) << name;
            EXPECT_TRUE(sunObject->IsAffectedObject(furniture->GetSceneObject())) << name << " in the sun's list";
            EXPECT_TRUE(skyObject->IsAffectedObject(furniture->GetSceneObject())) << name << " in the sky's list";
        }
    }
    EnLight* sun = Frame::FindLight(level, "Sun");
    EnLight* sky = Frame::FindLight(level, "Ambient");
    auto* sunLight = EnDynamicCast<EnDirectionalLight>(sun);
    auto* lamp = ZrRttiKindCast<ZrLight>(level->FindEntityByName(ZrString8("Lounge_Lamp")));
    ZrEntity* lounge = main->FindEntityByName(ZrString8("Lounge"));
    ASSERT_TRUE(sunLight && sky && lamp && lounge);
    m_pLight = EnDynamicCast<EnPointLight>(lamp->GetEngineEffect());
    ASSERT_TRUE(m_pLight);
    m_pLight->SetDimmer(0.0f);
    lounge->SetVisible(false);

    // From south of the lounge's furniture, low, looking north at it, with the sun's shadows on: the hidden lounge
    // casts none, and the faces seen turn to the sun with nothing between, so the sun's share is the formula's.
    ASSERT_TRUE(m_kFrame.Aim(ZrVec3(7.0f, -67.0f, 1.6f), ZrVec3(7.0f, -61.0f, 0.6f)));
    const auto shoot = [&](const char* name, f32 sunDimmer, f32 skyDimmer) {
        sun->SetDimmer(sunDimmer);
        sky->SetDimmer(skyDimmer);
        return EnPointer<EnPixelData>(m_kFrame.Shoot(name));
    };
    EnPointer<EnPixelData> lit(shoot("building_furniture_lit", 1.0f, 1.0f));
    EnPointer<EnPixelData> skyOnly(shoot("building_furniture_sky", 0.0f, 1.0f));
    EnPointer<EnPixelData> unlit(shoot("building_furniture_unlit", 0.0f, 0.0f));
    sun->SetDimmer(1.0f);
    sky->SetDimmer(1.0f);
    m_pLight->SetDimmer(1.0f);
    ASSERT_TRUE(lit && skyOnly && unlit);

    const EnColor& skyColour = sky->GetAmbientColor();
    const EnColor& sunColour = sun->GetDiffuseColor();
    const f32 skyC[3] = {skyColour.m_fR, skyColour.m_fG, skyColour.m_fB};
    const f32 sunC[3] = {sunColour.m_fR, sunColour.m_fG, sunColour.m_fB};
    const EnPoint3 toSun = -sunLight->GetWorldDirection();
    const f32 wood[3] = {0.55f, 0.38f, 0.22f}, stone[3] = {0.45f, 0.45f, 0.42f};
    struct Side
    {
        EnPoint3 m_kPoint, m_kNormal;
        const f32* m_pfColour;
    };
    // The bench stands at (5, -61), its back 0.2 m south of its middle and 5 cm thick; the planter box, 0.8 m wide
    // and 0.6 m high, at (9.5, -60.5).
    const Side sides[] = {{EnPoint3(5.0f, -61.225f, 0.8f), EnPoint3(0.0f, -1.0f, 0.0f), wood},
                          {EnPoint3(9.5f, -60.9f, 0.3f), EnPoint3(0.0f, -1.0f, 0.0f), stone},
                          {EnPoint3(9.1f, -60.6f, 0.3f), EnPoint3(-1.0f, 0.0f, 0.0f), stone}};
    const Frame::Projection projection = m_kFrame.CameraProjection();
    for (const Side& side : sides) {
        f32 fx = 0.0f, fy = 0.0f;
        ASSERT_TRUE(projection.Project(side.m_kPoint, fx, fy));
        ASSERT_TRUE(fx >= 2.0f && fy >= 2.0f && fx < Frame::MATCH_WIDTH - 2 && fy < Frame::MATCH_HEIGHT - 2)
            << fx << "," << fy;
        const u32 x = u32(fx), y = u32(fy);
        const Rgb all = LampPatch(lit.Get(), x, y), skyPart = LampPatch(skyOnly.Get(), x, y),
                  none = LampPatch(unlit.Get(), x, y);
        const f32 incidence = std::max(0.0f, side.m_kNormal.Dot(toSun));
        for (u32 c = 0; c < 3; ++c) {
            EXPECT_NEAR(skyPart.m_af[c] - none.m_af[c], 255.0f * side.m_pfColour[c] * skyC[c], 4.0f)
                << "the sky's share at " << side.m_kPoint.m_fX << "," << side.m_kPoint.m_fY << " channel " << c;
            EXPECT_NEAR(all.m_af[c] - skyPart.m_af[c], 255.0f * side.m_pfColour[c] * sunC[c] * incidence, 4.0f)
                << "the sun's share at " << side.m_kPoint.m_fX << "," << side.m_kPoint.m_fY << " channel " << c;
        }
        EXPECT_GE(all.m_af[0], 30.0f) << "seen at " << side.m_kPoint.m_fX << "," << side.m_kPoint.m_fY;
    }
}
