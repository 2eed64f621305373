// ZrMatchStadiumDrawn tests: a match day's stadium document loaded as the match screen loads it and drawn by the
// renderer manager on the OpenGL device offscreen at 1024 x 576: its pitch is lit by the stadium's own lights (a
// stadium without them drew every surface black), its grass green and its lines white; its crowd stands on the stands'
// steps as the impostor set's quads of the spectator figures, none of which stands on the pitch; in rain (a match frame
// of 1280 x 720) its drops fall over the pitch, seen from the match's slow-motion camera, and the recording device
// draws them at once; in snow its flakes drift slowly down over the pitch, drawn at once too; under a clear sky it has
// none.
#include "tests/ZrClubGroundsFrame.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPoint3.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnParticleRandom.h"
#include "game/presentation/ZrSlowMotionModeCameraController.h"
#include "match/ZrMatchSupporterManager.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/ZrRendererManagerDx9.h"
#include "render/postprocessing/ZrImpostorSet.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using Frame = ZrClubGroundsFrame;

struct Area
{
    u32 m_uPoints = 0;
    u32 m_uGreen = 0;
    u32 m_uWhite = 0;
    f32 m_afMean[3] = {0.0f, 0.0f, 0.0f};
};

// The pixels of a grid of ground points in [x0, x1] x [y0, y1]: how many show lit grass (green well above red and
// blue) or a white line, and their mean colour.
Area Sample(const EnPixelData* shot, const Frame::Projection& p, f32 x0, f32 y0, f32 x1, f32 y1)
{
    Area area;
    constexpr u32 STEPS = 24;
    for (u32 i = 0; i < STEPS; ++i)
        for (u32 j = 0; j < STEPS; ++j) {
            const EnPoint3 point(x0 + (x1 - x0) * (i + 0.5f) / STEPS, y0 + (y1 - y0) * (j + 0.5f) / STEPS, 0.02f);
            f32 x = 0, y = 0;
            if (!p.Project(point, x, y) || x < 0 || y < 0 || x >= Frame::WIDTH || y >= Frame::HEIGHT)
                continue;
            const u32 r = Frame::Channel(shot, u32(x), u32(y), 0), g = Frame::Channel(shot, u32(x), u32(y), 1),
                      b = Frame::Channel(shot, u32(x), u32(y), 2);
            ++area.m_uPoints;
            area.m_uGreen += g > 40 && g > r + r / 2 && g > b + b / 2;
            area.m_uWhite += r > 150 && g > 150 && b > 150;
            area.m_afMean[0] += f32(r);
            area.m_afMean[1] += f32(g);
            area.m_afMean[2] += f32(b);
        }
    for (f32& mean : area.m_afMean)
        mean = area.m_uPoints ? mean / f32(area.m_uPoints) : 0.0f;
    return area;
}
} // namespace

TEST(ZrMatchStadiumDrawn, TheSmallStadiumShowsItsPitchLitGreenWithItsWhiteLine)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    // The small stadium, seen from above the halfway line's end, looking at the centre spot.
    ASSERT_TRUE(frame.LoadStadium(1, ZrVec3(0.0f, -45.0f, 30.0f), ZrVec3(0.0f, 0.0f, 0.0f)));
    const EnPixelData* shot = frame.Shoot("match_stadium_small");
    ASSERT_NE(shot, nullptr);
    const Frame::Projection p = frame.CameraProjection();
    // Grass between the centre circle and the penalty box, clear of every line.
    const Area grass = Sample(shot, p, 12.0f, 4.0f, 30.0f, 16.0f);
    ASSERT_EQ(grass.m_uPoints, 24u * 24u) << "the area lies on the screen";
    EXPECT_GE(grass.m_uGreen, grass.m_uPoints * 95 / 100)
        << "mean " << grass.m_afMean[0] << " " << grass.m_afMean[1] << " " << grass.m_afMean[2];
    EXPECT_GT(grass.m_afMean[1], 60.0f) << "lit, not black";
    // The halfway line, 0.12 m wide, sampled along its middle: white where the grass is green.
    const Area line = Sample(shot, p, -0.01f, -20.0f, 0.01f, -10.0f);
    EXPECT_GE(line.m_uWhite, line.m_uPoints / 2)
        << "mean " << line.m_afMean[0] << " " << line.m_afMean[1] << " " << line.m_afMean[2];
}

// The empty small stadium seen from just behind the centre spot at a player's height: the spectator figures are in
// the crowd's slot views and in the main view no more, so nothing stands on the spot. Each point of where a figure's
// shirt and head stood (0.44 m wide, 0.55 m high) shows the pitch its ray meets beyond: lit grass off the lines, the
// halfway line's white along it, and no pixel of the figures' red shirt or skin.
TEST(ZrMatchStadiumDrawn, TheEmptySmallStadiumsCentreSpotShowsOnlyThePitch)
{
    Frame frame;
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    const EnPoint3 eye(0.0f, -5.5f, 1.5f);
    ASSERT_TRUE(frame.LoadStadium(1, ZrVec3(eye.m_fX, eye.m_fY, eye.m_fZ), ZrVec3(0.0f, 0.0f, 1.1f)));
    ZrLevel* level = frame.GetLevel();
    u32 figures = 0;
    for (u32 i = 0; i < level->GetSceneObjectCount(); ++i) {
        ZrSceneObject* object = level->GetSceneObject(i);
        ZrEntity* entity = object->GetEntity();
        if (!entity || std::string(entity->GetName().CStr()).rfind("Spectator_", 0) != 0)
            continue;
        ++figures;
        EXPECT_FALSE(level->GetMainRenderView()->HasScene(object->GetSceneGraphRoot()->GetEngineObject()))
            << entity->GetName().CStr();
    }
    EXPECT_EQ(figures, 4u);
    EXPECT_EQ(frame.GetSupporters()->GetCrowdCount(), 4u);
    const EnPixelData* shot = frame.Shoot("match_stadium_centre_spot");
    ASSERT_NE(shot, nullptr);
    const Frame::Projection p = frame.CameraProjection();

    constexpr u32 COLUMNS = 23, ROWS = 28;
    u32 grass = 0, grassPoints = 0, line = 0, linePoints = 0, figure = 0;
    std::string first;
    for (u32 i = 0; i < COLUMNS; ++i)
        for (u32 j = 0; j < ROWS; ++j) {
            const EnPoint3 point(-0.22f + 0.44f * f32(i) / f32(COLUMNS - 1), -0.14f,
                                 0.02f + 0.53f * f32(j) / f32(ROWS - 1));
            f32 x = 0, y = 0;
            ASSERT_TRUE(p.Project(point, x, y));
            ASSERT_TRUE(x >= 0 && y >= 0 && x < f32(Frame::MATCH_WIDTH) && y < f32(Frame::MATCH_HEIGHT));
            // Where the eye's ray through the point meets the ground.
            const EnPoint3 ground = eye + (point - eye) * (eye.m_fZ / (eye.m_fZ - point.m_fZ));
            const i32 r = Frame::Channel(shot, u32(x), u32(y), 0), g = Frame::Channel(shot, u32(x), u32(y), 1),
                      b = Frame::Channel(shot, u32(x), u32(y), 2);
            const bool red = r > 120 && r > 3 * g && r > 3 * b;
            const bool skin = r > 150 && g > 100 && b > 70 && r > g + 25 && g > b + 15;
            figure += red || skin;
            if ((red || skin) && first.empty())
                first = "at pixel " + std::to_string(x) + " " + std::to_string(y) + ": " + std::to_string(r) + " " +
                        std::to_string(g) + " " + std::to_string(b);
            // Off the halfway line (0.12 m wide) and clear of the spot; or on the line's middle beyond the spot.
            if (std::fabs(ground.m_fX) > 0.12f && ground.Length() > 0.3f) {
                ++grassPoints;
                grass += g > 40 && g > r + r / 2 && g > b + b / 2;
            } else if (std::fabs(ground.m_fX) < 0.03f && ground.m_fY > 0.3f) {
                ++linePoints;
                line += r > 140 && g > 140 && b > 140;
            }
        }
    EXPECT_EQ(figure, 0u) << first;
    ASSERT_GT(grassPoints, COLUMNS * ROWS / 3);
    EXPECT_EQ(grass, grassPoints);
    ASSERT_GT(linePoints, 0u);
    EXPECT_EQ(line, linePoints);
}

// Far lines seen at a grazing angle project thinner than a pixel: drawn as strips alone they fell between the pixel
// centres and showed dashed or not at all. Each line, sampled along its projected middle, is white at every point
// (on its pixel or a neighbour, wherever the projection rounds).
TEST(ZrMatchStadiumDrawn, TheSmallStadiumsFarLinesShowWholeAlongTheirLength)
{
    struct Case
    {
        const char* m_pcName;
        u32 m_uWidth, m_uHeight;
        ZrVec3 m_kEye, m_kLook;
        EnPoint3 m_kFrom, m_kTo; // on the line's middle
    };
    const Case cases[] = {
        {"match_stadium_lines_halfway", Frame::WIDTH, Frame::HEIGHT, ZrVec3(-50.0f, 0.0f, 15.0f),
         ZrVec3(0.0f, 0.0f, 0.0f), EnPoint3(0.0f, -30.0f, 0.01f), EnPoint3(0.0f, -2.0f, 0.01f)},
        {"match_stadium_lines_halfway", Frame::WIDTH, Frame::HEIGHT, ZrVec3(-50.0f, 0.0f, 15.0f),
         ZrVec3(0.0f, 0.0f, 0.0f), EnPoint3(0.0f, 2.0f, 0.01f), EnPoint3(0.0f, 30.0f, 0.01f)},
        // Across the centre spot, where nothing stands.
        {"match_stadium_lines_halfway", Frame::WIDTH, Frame::HEIGHT, ZrVec3(-50.0f, 0.0f, 15.0f),
         ZrVec3(0.0f, 0.0f, 0.0f), EnPoint3(0.0f, -2.0f, 0.01f), EnPoint3(0.0f, 2.0f, 0.01f)},
        {"match_stadium_lines_far_touchline", Frame::WIDTH, Frame::HEIGHT, ZrVec3(0.0f, -45.0f, 30.0f),
         ZrVec3(0.0f, 0.0f, 0.0f), EnPoint3(-30.0f, 34.0f, 0.01f), EnPoint3(30.0f, 34.0f, 0.01f)},
        // Low and far off the near touchline, as a match frame is seen: the far touchline's whole length.
        {"match_stadium_lines_far_touchline_low", Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT,
         ZrVec3(0.0f, -50.0f, 10.0f), ZrVec3(0.0f, 0.0f, 0.0f), EnPoint3(-45.0f, 34.0f, 0.01f),
         EnPoint3(45.0f, 34.0f, 0.01f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        Frame frame;
        if (!frame.StartRenderer(true, c.m_uWidth, c.m_uHeight))
            GTEST_SKIP() << "no OpenGL device";
        ASSERT_TRUE(frame.LoadStadium(1, c.m_kEye, c.m_kLook));
        const EnPixelData* shot = frame.Shoot(c.m_pcName);
        ASSERT_NE(shot, nullptr);
        const Frame::Projection p = frame.CameraProjection();
        constexpr u32 POINTS = 240;
        u32 onScreen = 0, white = 0;
        std::string gap;
        for (u32 i = 0; i < POINTS; ++i) {
            const f32 t = (f32(i) + 0.5f) / f32(POINTS);
            const EnPoint3 point = c.m_kFrom + (c.m_kTo - c.m_kFrom) * t;
            f32 x = 0, y = 0;
            if (!p.Project(point, x, y) || x < 1 || y < 1 || x >= f32(c.m_uWidth - 1) || y >= f32(c.m_uHeight - 1))
                continue;
            ++onScreen;
            bool found = false;
            for (i32 dy = -1; dy <= 1 && !found; ++dy)
                for (i32 dx = -1; dx <= 1 && !found; ++dx) {
                    const u32 px = u32(i32(x) + dx), py = u32(i32(y) + dy);
                    found = Frame::Channel(shot, px, py, 0) > 140 && Frame::Channel(shot, px, py, 1) > 140 &&
                            Frame::Channel(shot, px, py, 2) > 140;
                }
            white += found;
            if (!found && gap.empty())
                gap = "first gap at pixel " + std::to_string(x) + " " + std::to_string(y);
        }
        EXPECT_EQ(onScreen, POINTS) << "the line lies on the screen";
        EXPECT_EQ(white, onScreen) << gap;
    }
}

// The crowd of the small stadium seen from above the pitch in front of the north stand: the supporters hand the four
// figures to the stadium's impostor set, each to a slot view of its own, and the set's quads stand on every seat
// marker of the stands' steps. Where a marker projects, the pixel is the shirt of the figure in the slot its quad
// shows (each figure drawn into the atlas under its own ambient light of 1.0), the rows in front hiding no marker
// behind them from this height; from low in front, each row's heads hide the legs of the row behind.
TEST(ZrMatchStadiumDrawn, TheSmallStadiumsCrowdShowsEachSeatsFigureInItsShirtColour)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    // The quads' slots are drawn from the engine's generator.
    ZrRandomizer::SeedAll();
    ASSERT_TRUE(frame.LoadStadium(1, ZrVec3(0.0f, 30.0f, 12.0f), ZrVec3(0.0f, 42.0f, 1.5f)));
    ZrLevel* level = frame.GetLevel();
    auto* set = static_cast<ZrImpostorSet*>(level->GetComponentByRtti(ZrImpostorSet::GetStaticRtti()));
    ASSERT_NE(set, nullptr);
    // The frame's supporters took the figures at the load, as the match screen's do.
    ZrMatchSupporterManager* supporters = frame.GetSupporters();
    ASSERT_NE(supporters, nullptr);
    EXPECT_EQ(supporters->GetCrowdCount(), 4u);
    ASSERT_EQ(set->GetSlotCount(), 4u);
    EXPECT_EQ(set->GetSlotGridSize(), 2u);
    // Four stands of two halves: 2 x (72 + 48) seats on each of 8 steps.
    ASSERT_EQ(set->GetLeafGroups().size(), 8u);
    u32 seats = 0;
    for (const ZrRefPtr<ZrImpostorSet::LeafGroup>& group : set->GetLeafGroups())
        seats += u32(group->m_kInstances.size());
    EXPECT_EQ(seats, 3840u);

    // Each slot's figure, found among the slot views' roots, and its shirt (the art's colours in bytes).
    const struct
    {
        const char* m_pName;
        i32 m_aiShirt[3];
    } figures[] = {{"Spectator_Red", {204, 26, 31}},
                   {"Spectator_Blue", {31, 64, 191}},
                   {"Spectator_Yellow", {235, 199, 38}},
                   {"Spectator_White", {235, 235, 230}}};
    const i32* shirtOf[4] = {nullptr, nullptr, nullptr, nullptr};
    for (const auto& figure : figures) {
        ZrSceneObject* object = nullptr;
        for (u32 i = 0; i < level->GetSceneObjectCount() && !object; ++i)
            if (ZrEntity* entity = level->GetSceneObject(i)->GetEntity(); entity && entity->GetName() == figure.m_pName)
                object = level->GetSceneObject(i);
        ASSERT_NE(object, nullptr) << figure.m_pName;
        EnAVObject* node = object->GetSceneGraphRoot()->GetEngineObject();
        u32 views = 0;
        for (u32 slot = 0; slot < 4; ++slot)
            if (set->GetSlotView(slot)->HasScene(node)) {
                shirtOf[slot] = figure.m_aiShirt;
                ++views;
            }
        EXPECT_EQ(views, 1u) << figure.m_pName << " stands in one slot view, and in the main view no more";
    }
    for (u32 slot = 0; slot < 4; ++slot)
        ASSERT_NE(shirtOf[slot], nullptr) << slot;

    const EnPixelData* shot = frame.Shoot("match_stadium_crowd");
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(set->IsRendererDataAttached());
    const Frame::Projection p = frame.CameraProjection();
    const EnTransform root = set->GetImpostorRoot()->GetWorldTransform();

    // The markers of the north stand's first steps near its middle, each with the slot its quad shows.
    u32 checked = 0;
    for (const ZrRefPtr<ZrImpostorSet::LeafGroup>& group : set->GetLeafGroups()) {
        EnDataStream* stream = group->GetMesh()->FindStreamBySemantic(EnFixedString("POSITION"), 0)->GetDataStream();
        const auto* v = static_cast<const f32*>(stream->Lock(EnDataStream::LOCK_TOOL_READ | EnDataStream::LOCK_READ));
        ASSERT_NE(v, nullptr);
        const u32 quads = stream->GetCount() / 4;
        for (u32 q = 0; q < quads; ++q) {
            const f32* vertex = v + size_t(q) * 24;
            const EnPoint3 marker = root.TransformPoint(EnPoint3(vertex[0], vertex[1], vertex[2]));
            if (marker.m_fY < 39.0f || marker.m_fY > 42.5f || std::fabs(marker.m_fX) > 6.0f)
                continue;
            f32 x = 0.0f, y = 0.0f;
            ASSERT_TRUE(p.Project(marker, x, y));
            ASSERT_TRUE(x >= 0.0f && y >= 0.0f && x < Frame::WIDTH && y < Frame::HEIGHT) << x << " " << y;
            const u32 slot = u32(vertex[5]);
            ASSERT_LT(slot, 4u);
            SCOPED_TRACE("marker (" + std::to_string(marker.m_fX) + ", " + std::to_string(marker.m_fY) + ", " +
                         std::to_string(marker.m_fZ) + "), slot " + std::to_string(slot));
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(Frame::Channel(shot, u32(x), u32(y), c), shirtOf[slot][c], 4) << "channel " << c;
            ++checked;
        }
        stream->Unlock(EnDataStream::LOCK_TOOL_READ | EnDataStream::LOCK_READ);
    }
    // Fifteen seats a step across the 12 m about the gangway between the halves, three steps.
    EXPECT_EQ(checked, 45u);

    // From low in front of the stand each row's heads stand before the legs of the row behind: the quads test the
    // depth of what is drawn before them, so the head of every figure on the first steps shows its skin.
    ASSERT_TRUE(frame.Aim(ZrVec3(0.0f, 30.0f, 3.0f), ZrVec3(0.0f, 42.0f, 2.4f)));
    const EnPixelData* low = frame.Shoot("match_stadium_crowd_low");
    ASSERT_NE(low, nullptr);
    const Frame::Projection q = frame.CameraProjection();
    const i32 skin[3] = {217, 166, 128};
    u32 heads = 0;
    for (const ZrRefPtr<ZrImpostorSet::LeafGroup>& group : set->GetLeafGroups())
        for (const ZrImpostorSet::InstanceRecord& seat : group->m_kInstances) {
            const EnPoint3 head = root.TransformPoint(
                EnPoint3(seat.m_afPosition[0], seat.m_afPosition[1], seat.m_afPosition[2] + 0.42f));
            if (head.m_fY < 39.0f || head.m_fY > 42.5f || std::fabs(head.m_fX) > 4.0f)
                continue;
            f32 x = 0.0f, y = 0.0f;
            ASSERT_TRUE(q.Project(head, x, y));
            ASSERT_TRUE(x >= 0.0f && y >= 0.0f && x < Frame::WIDTH && y < Frame::HEIGHT) << x << " " << y;
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(Frame::Channel(low, u32(x), u32(y), c), skin[c], 4)
                    << "head at (" << head.m_fX << ", " << head.m_fY << ", " << head.m_fZ << ") channel " << c;
            ++heads;
        }
    EXPECT_EQ(heads, 30u);
}

// The two team benches beside the south touchline, seen from the pitch 16.5 m in front of them: the seat's
// top and the back behind it show each bench's frame colour lit by the stadium's lights (they drew black boxes while
// the lights reached the stadium's scene alone), team 0's blue west of the halfway line and team 1's red east of it
// (from the pitch, looking south, west is on the right).
TEST(ZrMatchStadiumDrawn, TheSmallStadiumsBenchesShowTheirFrameColoursLit)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(frame.LoadStadium(1, ZrVec3(0.0f, -20.0f, 1.6f), ZrVec3(0.0f, -36.5f, 0.8f)));
    const EnPixelData* shot = frame.Shoot("match_stadium_benches");
    ASSERT_NE(shot, nullptr);
    const Frame::Projection p = frame.CameraProjection();
    const struct
    {
        f32 m_fX;
        u32 m_uMain; // the channel the frame's colour is made of
        const char* m_pName;
    } benches[] = {{-7.0f, 2, "team 0's blue bench"}, {7.0f, 0, "team 1's red bench"}};
    for (const auto& bench : benches) {
        SCOPED_TRACE(bench.m_pName);
        // Points on the seat's top (z 0.49) and on the back's front face (y -36.76), across the bench's middle.
        std::vector<EnPoint3> points;
        for (f32 dx = -2.4f; dx <= 2.41f; dx += 0.8f) {
            points.emplace_back(bench.m_fX + dx, -36.5f, 0.49f);
            points.emplace_back(bench.m_fX + dx, -36.76f, 1.1f);
        }
        u32 coloured = 0;
        for (const EnPoint3& point : points) {
            f32 x = 0.0f, y = 0.0f;
            ASSERT_TRUE(p.Project(point, x, y));
            ASSERT_TRUE(x >= 0.0f && y >= 0.0f && x < Frame::WIDTH && y < Frame::HEIGHT) << x << " " << y;
            const u32 c[3] = {Frame::Channel(shot, u32(x), u32(y), 0), Frame::Channel(shot, u32(x), u32(y), 1),
                              Frame::Channel(shot, u32(x), u32(y), 2)};
            const u32 main = c[bench.m_uMain], other = std::max(c[(bench.m_uMain + 1) % 3], c[(bench.m_uMain + 2) % 3]);
            const bool lit = main > 60 && main > other + 30;
            coloured += lit;
            EXPECT_TRUE(lit) << "at (" << point.m_fX << ", " << point.m_fY << ", " << point.m_fZ << ") pixel " << c[0]
                             << " " << c[1] << " " << c[2];
        }
        EXPECT_EQ(coloured, u32(points.size()));
    }
}

namespace
{
// The particle systems anywhere in the scene graphs of the level's scene objects.
void CollectParticles(EnAVObject* object, std::vector<EnPSParticleSystem*>& out)
{
    if (auto* system = EnDynamicCast<EnPSParticleSystem>(object))
        out.push_back(system);
    if (auto* node = EnDynamicCast<EnNode>(object))
        for (u32 c = 0; c < node->GetArrayCount(); ++c)
            if (EnAVObject* child = node->GetAt(c))
                CollectParticles(child, out);
}
std::vector<EnPSParticleSystem*> ParticlesOf(ZrLevel* level)
{
    std::vector<EnPSParticleSystem*> out;
    for (u32 i = 0; i < level->GetSceneObjectCount(); ++i)
        if (ZrSceneGraphNode* root = level->GetSceneObject(i)->GetSceneGraphRoot())
            CollectParticles(root->GetEngineObject(), out);
    return out;
}

// The cloud's box over the pitch (120 x 80 m at 25 m) swept down to the ground.
constexpr f32 RAIN_HALF_X = 60.0f, RAIN_HALF_Y = 40.0f, RAIN_TOP = 25.0f;
constexpr const char* SLOW_MOTION_DISTANCE = "ZR_FLOAT_SLOW_MOTION_MODE_CAMERA_CONTROLLER_DISTANCE_FROM_FOCAL_POINT";

// A fresh slow-motion controller made the level camera's active one (the previous one detached), at a distance from
// the centre spot (its setting put back after), the cursor held in the window's middle so that it stays where it
// starts; false (reported) otherwise.
bool SlowMotionOverTheCentreSpot(Frame& frame, f32 distance)
{
    ZrCamera* camera = frame.GetLevel()->GetActiveCamera();
    if (!camera) {
        ADD_FAILURE() << "no level camera";
        return false;
    }
    if (ZrCameraController* previous = camera->GetActiveController())
        camera->DetachComponent(previous);
    const f32 saved = ZrSettings::GetFloatUnsafe(SLOW_MOTION_DISTANCE);
    ZrSettings::SetFloatUnsafe(SLOW_MOTION_DISTANCE, distance);
    ZrRefPtr<ZrSlowMotionModeCameraController> slowMotion(new ZrSlowMotionModeCameraController());
    const bool attached = camera->AttachComponent(slowMotion.Get(), 0);
    ZrSettings::SetFloatUnsafe(SLOW_MOTION_DISTANCE, saved);
    if (!attached || camera->GetActiveController() != slowMotion.Get()) {
        ADD_FAILURE() << "the slow-motion controller drives the level's camera";
        return false;
    }
    slowMotion->GetScrollingHelper()->SetCursor(0.5f, 0.5f);
    slowMotion->SetFocalPoint(ZrVec3(0.0f, 0.0f, 0.0f));
    return true;
}

// The small stadium in rain seen from the slow-motion camera over the centre spot, after 5 s of fixed updates of
// 0.1 s (the first shot's own four steps included); false (reported) otherwise.
bool LoadRainyStadium(Frame& frame, EnPSParticleSystem*& rain)
{
    // The drops this test checks come from the particles' own generator: a fresh process's seed, whatever ran first.
    EnParticleRandom::Library().Seed(1);
    if (!frame.LoadStadium(1, ZrVec3(0.0f, -45.0f, 12.0f), ZrVec3(0.0f, 0.0f, 0.0f), 3)) {
        ADD_FAILURE() << "the rainy stadium does not load";
        return false;
    }
    const std::vector<EnPSParticleSystem*> systems = ParticlesOf(frame.GetLevel());
    if (systems.size() != 1) {
        ADD_FAILURE() << "the rainy weather's entity holds the rain, and nothing else has particles: "
                      << systems.size();
        return false;
    }
    rain = systems[0];
    if (!SlowMotionOverTheCentreSpot(frame, ZrSettings::GetFloatUnsafe(SLOW_MOTION_DISTANCE)))
        return false;
    frame.SetStep(0.1f);
    for (u32 i = 0; i < 46; ++i)
        frame.Frame();
    return true;
}

// The rain drawn from the slow-motion camera at a distance, against the same view with the rain hidden (the rain
// stands still: the steps are 0 from the first call on): the eye stands at the controller's distance and 45 degrees
// up, the centre spot at the frame's centre; every pixel no drop's quad reaches (its screen square at its depth, a
// fifth wider and a pixel more each way for the edges' smoothing) reads as in the dry view within 1/255; over the
// grass a drop only brightens; the column where the most drops project holds a brighter pixel. Answers that
// column's drop count.
u32 CheckRainView(Frame& frame, EnPSParticleSystem* rain, f32 distance, const char* name)
{
    SCOPED_TRACE(std::string("slow-motion camera ") + std::to_string(distance) + " m from the centre spot");
    if (!SlowMotionOverTheCentreSpot(frame, distance))
        return 0;
    const EnPixelData* wet = frame.Shoot(name);
    frame.SetStep(0.0f);
    if (!wet) {
        ADD_FAILURE() << "no shot";
        return 0;
    }
    const Frame::Projection p = frame.CameraProjection();
    const u32 width = p.m_uWidth, height = p.m_uHeight;
    EXPECT_EQ(wet->GetWidth(), width);
    EXPECT_EQ(wet->GetHeight(), height);
    const std::vector<u8> wetPixels(wet->GetPixels(), wet->GetPixels() + size_t(width) * height * 4);
    const auto wetChannel = [&](u32 x, u32 y, u32 c) { return wetPixels[(size_t(y) * width + x) * 4 + 2 - c]; };
    EXPECT_NEAR(p.m_kEye.m_fZ, distance * std::sin(3.14159265f / 4.0f), 1e-3f * distance);
    EXPECT_NEAR(std::hypot(p.m_kEye.m_fX, p.m_kEye.m_fY), distance * std::cos(3.14159265f / 4.0f), 1e-3f * distance);
    f32 spotX = 0.0f, spotY = 0.0f;
    EXPECT_TRUE(p.Project(EnPoint3(0.0f, 0.0f, 0.0f), spotX, spotY));
    EXPECT_NEAR(spotX, width / 2.0f, 1.0f);
    EXPECT_NEAR(spotY, height / 2.0f, 1.0f);

    const f32 focal = f32(height) / (p.m_kFrustum.m_fTop - p.m_kFrustum.m_fBottom);
    std::vector<u8> touched(width * height, 0);
    std::vector<u32> column(width, 0);
    const EnTransform world = rain->GetWorldTransform();
    for (u32 i = 0; i < rain->GetNumParticles(); ++i) {
        const f32* at = rain->GetPositions() + 3 * i;
        EnPoint3 drop(at[0], at[1], at[2]);
        if (!rain->GetWorldSpace())
            drop = world.TransformPoint(drop);
        const f32 r = std::fabs(rain->GetRadii()[i] * rain->GetSizes()[i]);
        f32 x = 0.0f, y = 0.0f;
        const f32 depth = (drop - p.m_kEye).Dot(p.m_kDirection);
        if (depth - r <= 0.0f || !p.Project(drop, x, y))
            continue;
        const f32 half = r / depth * focal * 1.2f + 1.0f;
        if (x + half < 0.0f || y + half < 0.0f || x - half >= width || y - half >= height)
            continue;
        const i32 x0 = std::max(i32(std::floor(x - half)), 0);
        const i32 x1 = std::min(i32(std::ceil(x + half)), i32(width) - 1);
        const i32 y0 = std::max(i32(std::floor(y - half)), 0);
        const i32 y1 = std::min(i32(std::ceil(y + half)), i32(height) - 1);
        for (i32 py = y0; py <= y1; ++py)
            for (i32 px = x0; px <= x1; ++px)
                touched[size_t(py) * width + u32(px)] = 1;
        for (i32 px = x0; px <= x1; ++px)
            ++column[u32(px)];
    }

    rain->SetAppCulled(true);
    const EnPixelData* dry = frame.Shoot((std::string(name) + "_hidden").c_str());
    rain->SetAppCulled(false);
    if (!dry) {
        ADD_FAILURE() << "no shot";
        return 0;
    }
    const u32 chosen = u32(std::max_element(column.begin(), column.end()) - column.begin());
    bool brighterInColumn = false;
    for (u32 y = 0; y < height && !brighterInColumn; ++y) {
        u32 sumWet = 0, sumDry = 0;
        for (u32 c = 0; c < 3; ++c) {
            sumWet += wetChannel(chosen, y, c);
            sumDry += Frame::Channel(dry, chosen, y, c);
        }
        brighterInColumn = sumWet > sumDry;
    }
    EXPECT_TRUE(brighterInColumn) << "column " << chosen << " with " << column[chosen] << " drops";

    f32 touchX = 0.0f, touchY = 0.0f;
    const bool farLine = p.Project(EnPoint3(0.0f, 34.0f, 0.0f), touchX, touchY); // the pitch's far touchline
    const u32 grassTop = farLine ? u32(std::max(touchY, 0.0f)) + 2 : 0;
    u32 differing = 0, untouched = 0, brighter = 0, darker = 0;
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x) {
            i32 sum = 0, most = 0;
            for (u32 c = 0; c < 3; ++c) {
                const i32 d = i32(wetChannel(x, y, c)) - i32(Frame::Channel(dry, x, y, c));
                sum += d;
                most = std::max(most, std::abs(d));
            }
            if (!touched[size_t(y) * width + x]) {
                ++untouched;
                if (most > 1 && ++differing <= 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " differs by " << most << " where no drop projects";
                continue;
            }
            // Wherever the grass is darker than the drops' colour in every channel (not on a white line), a blended
            // drop only brightens.
            const bool under = Frame::Channel(dry, x, y, 0) < 180 && Frame::Channel(dry, x, y, 1) < 190 &&
                               Frame::Channel(dry, x, y, 2) < 210;
            if (most > 1 && y >= grassTop && under) {
                brighter += sum > 0;
                darker += sum < 0;
            }
        }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(untouched, width * height / 2) << "most of the frame sees no drop";
    EXPECT_GT(brighter, 0u) << "the drops show over the grass";
    EXPECT_EQ(darker, 0u) << "pale drops over a darker stadium";
    return column[chosen];
}
} // namespace

// The small stadium in rain after five seconds of fixed updates: the rain holds its steady count and every drop lies
// in the cloud's box swept down to the ground (so its quad projects inside the box's projection). Seen from the
// match's slow-motion camera over the centre spot at its own 10 m (inside the rain, which it sees as a few drops)
// and at 60 m (above the cloud, seeing most of it, where a column holds 20 drops), the drops brighten the frame
// where they project and nowhere else.
TEST(ZrMatchStadiumDrawn, TheSmallStadiumsRainFallsOverThePitchAndBrightensOnlyWhereItsDropsAre)
{
    Frame frame;
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_EQ(Frame::GetWidth(), Frame::MATCH_WIDTH);
    ASSERT_EQ(Frame::GetHeight(), Frame::MATCH_HEIGHT);
    EnPSParticleSystem* rain = nullptr;
    ASSERT_TRUE(LoadRainyStadium(frame, rain));
    const f32 own = ZrSettings::GetFloatUnsafe(SLOW_MOTION_DISTANCE);
    EXPECT_EQ(own, 10.0f);
    EXPECT_GE(CheckRainView(frame, rain, own, "match_stadium_small_rain"), 1u);
    const u32 live = rain->GetNumParticles();
    EXPECT_GE(live, 8000u);
    EXPECT_LE(live, 10000u);
    const EnTransform world = rain->GetWorldTransform();
    u32 outside = 0;
    for (u32 i = 0; i < live; ++i) {
        const f32* at = rain->GetPositions() + 3 * i;
        EnPoint3 drop(at[0], at[1], at[2]);
        if (!rain->GetWorldSpace())
            drop = world.TransformPoint(drop);
        constexpr f32 EPSILON = 1e-3f;
        if (std::fabs(drop.m_fX) > RAIN_HALF_X + EPSILON || std::fabs(drop.m_fY) > RAIN_HALF_Y + EPSILON ||
            drop.m_fZ < -EPSILON || drop.m_fZ > RAIN_TOP + EPSILON) {
            if (++outside <= 5)
                ADD_FAILURE() << "drop " << i << " at " << drop.m_fX << " " << drop.m_fY << " " << drop.m_fZ
                              << " outside the cloud's swept box";
        }
    }
    EXPECT_EQ(outside, 0u);
    EXPECT_GE(CheckRainView(frame, rain, 60.0f, "match_stadium_small_rain_above"), 20u);
}

// The same rain on the recording device: the rain's quads are one draw of two triangles a drop, the only draw the
// frame loses when the rain is hidden.
TEST(ZrMatchStadiumDrawn, OnTheRecordingDeviceTheStadiumsRainIsOneDraw)
{
    Frame frame;
    ASSERT_TRUE(frame.StartRenderer(false, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT));
    EnPSParticleSystem* rain = nullptr;
    ASSERT_TRUE(LoadRainyStadium(frame, rain));
    frame.Frame();
    frame.Frame();
    frame.Frame();
    frame.Frame();
    IDirect3DDevice9* device = ZrRendererManagerDx9::Get()->GetDX9Renderer()->GetD3DDevice();
    ASSERT_NE(device, nullptr);
    frame.SetStep(0.0f);
    // A frame's draws, and the triangle lists of as many triangles as two a live drop.
    const auto drawFrame = [&](u32& draws, u32& rainDraws) {
        frame.Frame();
        ZrD3D9ClearCalls(device);
        frame.Frame();
        draws = ZrD3D9CountCalls(device, ZR_D3D9_CALL_DRAW);
        std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
        calls.resize(ZrD3D9GetCalls(device, calls.data(), u32(calls.size())));
        rainDraws = u32(std::count_if(calls.begin(), calls.end(), [&](const ZrD3D9CallRecord& call) {
            return call.m_eCall == ZR_D3D9_CALL_DRAW && call.m_uA == u32(D3DPT_TRIANGLELIST) &&
                   call.m_uB == 2 * rain->GetNumParticles();
        }));
    };
    u32 wetDraws = 0, wetRain = 0, dryDraws = 0, dryRain = 0;
    drawFrame(wetDraws, wetRain);
    EXPECT_GE(rain->GetNumParticles(), 8000u);
    EXPECT_EQ(wetRain, 1u) << "every drop in one draw";
    rain->SetAppCulled(true);
    drawFrame(dryDraws, dryRain);
    EXPECT_EQ(dryRain, 0u);
    EXPECT_EQ(wetDraws, dryDraws + 1);
}

// The small stadium in snow on the recording device after the rain's five seconds of fixed updates: the snowy
// weather's entity holds one particle system, the snow's white flakes of 5 cm, 800 a second with none old
// enough to land (25 m at 1 m/s), drifting sideways a few metres at most over the cloud's swept box and drawn as one
// draw of two triangles a flake.
TEST(ZrMatchStadiumDrawn, TheSmallStadiumsSnowFallsSlowlyOverThePitchAsOneDraw)
{
    Frame frame;
    ASSERT_TRUE(frame.StartRenderer(false, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT));
    ASSERT_TRUE(frame.LoadStadium(1, ZrVec3(0.0f, -45.0f, 12.0f), ZrVec3(0.0f, 0.0f, 0.0f), 5));
    const std::vector<EnPSParticleSystem*> systems = ParticlesOf(frame.GetLevel());
    ASSERT_EQ(systems.size(), 1u) << "the snowy weather's entity holds the snow, and nothing else has particles";
    EnPSParticleSystem* snow = systems[0];
    frame.SetStep(0.1f);
    for (u32 i = 0; i < 46; ++i)
        frame.Frame();
    const u32 live = snow->GetNumParticles();
    EXPECT_NEAR(f32(live), 800.0f * 4.5f, 8.0f) << "800 a second over the 4.5 s since its first update";
    const EnTransform world = snow->GetWorldTransform();
    u32 outside = 0, drifted = 0;
    for (u32 i = 0; i < live; ++i) {
        const f32* at = snow->GetPositions() + 3 * i;
        EnPoint3 flake(at[0], at[1], at[2]);
        if (!snow->GetWorldSpace())
            flake = world.TransformPoint(flake);
        constexpr f32 DRIFT = 10.0f;
        if (std::fabs(flake.m_fX) > RAIN_HALF_X + DRIFT || std::fabs(flake.m_fY) > RAIN_HALF_Y + DRIFT ||
            flake.m_fZ < 15.0f || flake.m_fZ > RAIN_TOP + 1e-3f)
            ++outside;
        const f32* v = snow->GetVelocities() + 3 * i;
        drifted += v[0] * v[0] + v[1] * v[1] > 1e-4f;
        ASSERT_EQ(snow->GetColors()[4 * i + 0], 255) << "white";
        ASSERT_EQ(snow->GetColors()[4 * i + 2], 255) << "white";
        ASSERT_NEAR(std::fabs(snow->GetRadii()[i] * snow->GetSizes()[i]), 0.05f, 1e-6f);
    }
    EXPECT_EQ(outside, 0u) << "over the pitch, about 1 m/s down";
    EXPECT_GT(drifted, live / 2) << "the wind and turbulence move the flakes sideways";

    IDirect3DDevice9* device = ZrRendererManagerDx9::Get()->GetDX9Renderer()->GetD3DDevice();
    ASSERT_NE(device, nullptr);
    frame.SetStep(0.0f);
    frame.Frame();
    ZrD3D9ClearCalls(device);
    frame.Frame();
    std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
    calls.resize(ZrD3D9GetCalls(device, calls.data(), u32(calls.size())));
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [&](const ZrD3D9CallRecord& call) {
                                return call.m_eCall == ZR_D3D9_CALL_DRAW && call.m_uA == u32(D3DPT_TRIANGLELIST) &&
                                       call.m_uB == 2 * snow->GetNumParticles();
                            }),
              1)
        << "every flake in one draw";
}

// Under a clear sky the small stadium has no particle system anywhere in its scenes.
TEST(ZrMatchStadiumDrawn, UnderAClearSkyTheSmallStadiumHasNoParticleSystem)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(frame.LoadStadium(1, ZrVec3(0.0f, -45.0f, 12.0f), ZrVec3(0.0f, 0.0f, 6.0f), 0));
    EXPECT_GT(frame.GetLevel()->GetSceneObjectCount(), 0u);
    EXPECT_TRUE(ParticlesOf(frame.GetLevel()).empty());
}
