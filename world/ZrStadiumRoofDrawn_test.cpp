// The large stadium's roofs, with the OpenGL device offscreen at 1280 x 720: they are one level object of their own,
// tagged "StadiumRoof", so that hiding the tag takes every roof out of the picture at once while the stands stay,
// and showing it again brings the same picture back.
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnRefObject.h"
#include "scene/ZrActivity.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraph.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrTestBuildWorld.h"
#include "world/ZrTaggedVisibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
using Frame = ZrClubGroundsFrame;

using Rgb = Frame::Rgb;

// The roof's concrete (0.55, 0.57, 0.60) under the bluish ambient (0.35, 0.35, 0.4) and the floodlight: a grey whose
// channels lie within 15 % of the largest, blue.
bool RoofIsGrey(const Rgb& c)
{
    const f32 hi = std::max({c.m_af[0], c.m_af[1], c.m_af[2]}), lo = std::min({c.m_af[0], c.m_af[1], c.m_af[2]});
    return hi > 25.0f && hi == c.m_af[2] && hi - lo <= 0.15f * hi;
}

f32 RoofDifference(const Rgb& a, const Rgb& b)
{
    return std::abs(a.m_af[0] - b.m_af[0]) + std::abs(a.m_af[1] - b.m_af[1]) + std::abs(a.m_af[2] - b.m_af[2]);
}
} // namespace

TEST(ZrStadiumRoofDrawn, HidingTheStadiumRoofTagTakesEveryRoofOutOfThePictureAndShowingItBringsThemBack)
{
    Frame frame;
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    // High over the pitch's south half, looking at the north stand's roof (its top 12.86 m up over y 43 to 60).
    ASSERT_TRUE(frame.LoadStadium(4, ZrVec3(0.0f, -30.0f, 70.0f), ZrVec3(0.0f, 51.5f, 12.86f)));
    ZrLevel* level = frame.GetLevel();
    std::vector<ZrObject*> tagged;
    level->GetGameplayInterpreter()->CollectObjectsTaggedAs(ZrLabel8("StadiumRoof"), ZrLabel8(""), &tagged);
    ASSERT_EQ(tagged.size(), 1u);
    ZrEntity* roof = ZrEntity::DynamicCast(tagged[0]);
    ASSERT_TRUE(roof && roof->GetSceneObject());
    EXPECT_TRUE(roof->GetName() == ZrString8("Stadium_Large_Oval01_Roof"));
    ZrEntity* stadium = level->GetMainActivity()->FindEntityByName(ZrString8("Stadium_Large_Oval01"));
    ASSERT_TRUE(stadium && stadium->GetSceneObject());

    // Three points of the north roof and one of the pitch, where no roof is.
    const Frame::Projection projection = frame.CameraProjection();
    const EnPoint3 points[] = {EnPoint3(0.0f, 51.5f, 12.86f), EnPoint3(-30.0f, 51.5f, 12.86f),
                               EnPoint3(30.0f, 51.5f, 12.86f), EnPoint3(0.0f, 25.0f, 0.0f)};
    struct Spot
    {
        u32 m_uX, m_uY;
    };
    std::vector<Spot> spots;
    for (const EnPoint3& p : points) {
        f32 x = 0.0f, y = 0.0f;
        ASSERT_TRUE(projection.Project(p, x, y));
        ASSERT_TRUE(x >= 0.0f && x < f32(Frame::MATCH_WIDTH) && y >= 0.0f && y < f32(Frame::MATCH_HEIGHT));
        spots.push_back({u32(x), u32(y)});
    }
    const auto shoot = [&](const char* name, std::vector<Rgb>& out) {
        EnPointer<EnPixelData> shot(frame.Shoot(name));
        ASSERT_TRUE(shot);
        out.clear();
        for (const Spot& s : spots)
            out.push_back(Frame::Pixel(shot.Get(), s.m_uX, s.m_uY));
    };
    std::vector<Rgb> shown, hidden, again;
    ASSERT_NO_FATAL_FAILURE(shoot("stadium_roof_shown", shown));
    SetTaggedObjectsVisibility(level, ZrLabel8("StadiumRoof"), false, 0x80);
    EXPECT_EQ(roof->GetSceneObject()->GetSceneGraph()->GetVisibilityFlags() & 0x80, 0);
    EXPECT_NE(stadium->GetSceneObject()->GetSceneGraph()->GetVisibilityFlags() & 0x80, 0) << "the stands stay";
    ASSERT_NO_FATAL_FAILURE(shoot("stadium_roof_hidden", hidden));
    SetTaggedObjectsVisibility(level, ZrLabel8("StadiumRoof"), true, 0x80);
    ASSERT_NO_FATAL_FAILURE(shoot("stadium_roof_again", again));

    for (size_t i = 0; i < spots.size(); ++i) {
        const Rgb& c = shown[i];
        if (i + 1 < spots.size()) {
            EXPECT_TRUE(RoofIsGrey(c)) << i << ": " << c.m_af[0] << " " << c.m_af[1] << " " << c.m_af[2];
            EXPECT_GT(RoofDifference(c, hidden[i]), 12.0f) << i << ": the stand under the roof shows";
        } else {
            EXPECT_LE(RoofDifference(c, hidden[i]), 6.0f) << "the pitch is the same";
        }
        EXPECT_LE(RoofDifference(c, again[i]), 6.0f) << i;
    }
}
