// The training pitch's exercise areas on the club grounds, with the OpenGL device offscreen at 1280 x 720: each area
// keeps the outline of its generated mesh (the north one's triangle list and the south one's strip), and the drag
// and drop puts a carried person down on the point of the south area's outline nearest the pointer (within a pixel
// of a dense search on screen) while the pointer is near the area but off its mesh, on the area itself where the
// pointer is on it, and on the ground as before away from the areas (the hot spot between them); both areas are
// drawn in their lit chalk sand.
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRefObject.h"
#include "scene/ZrActivity.h"
#include "screens/club/ZrDragAndDropComponent.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrPointedDragAndDrop.h"
#include "tests/ZrTestBuildWorld.h"
#include "world/ZrMeshBoundaryComponent.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
using Frame = ZrClubGroundsFrame;

const ZrMeshBoundaryComponent* Boundary(const ZrEntity* area)
{
    return area ? static_cast<const ZrMeshBoundaryComponent*>(
                      area->GetComponentByRtti(ZrMeshBoundaryComponent::GetStaticRtti()))
                : nullptr;
}
} // namespace

TEST(ZrMeshBoundaryDrawn, ADropNearTheExerciseAreaButOffItSnapsToTheOutlinePointNearestThePointer)
{
    Frame frame;
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(frame.LoadGrounds());
    ZrLevel* level = frame.GetLevel();
    ZrActivity* main = level->GetMainActivity();
    const ZrEntity* north = main->FindEntityByName(ZrString8("TrainingPitch_ExerciseAreaNorth"));
    const ZrEntity* south = main->FindEntityByName(ZrString8("TrainingPitch_ExerciseAreaSouth"));
    ASSERT_TRUE(Boundary(north) && Boundary(south));
    // A 3 x 2 grid's outline has 10 segments, a strip of six triangles along its length 8.
    ASSERT_EQ(Boundary(north)->GetMeshRecords().size(), 1u);
    EXPECT_EQ(Boundary(north)->GetMeshRecords()[0]->m_kSegments.size(), 10u);
    ASSERT_EQ(Boundary(south)->GetMeshRecords().size(), 1u);
    EXPECT_EQ(Boundary(south)->GetMeshRecords()[0]->m_kSegments.size(), 8u);

    // The south area (12 x 8 m about its entity, 8 cm up) seen from the south at a slant.
    const f32 sx = south->GetX(), sy = south->GetY();
    ASSERT_TRUE(frame.Aim(ZrVec3(sx, sy - 24.0f, 14.0f), ZrVec3(sx, sy + 2.0f, 0.0f)));
    frame.Frame();
    ZrRefPtr<ZrPointedDragAndDrop> drag(new ZrPointedDragAndDrop());
    ASSERT_TRUE(level->AttachComponent(drag.Get()));
    const Frame::Projection projection = frame.CameraProjection();
    auto point = [&](const ZrVec3& at, f32& px, f32& py) {
        // Pixels of the 1280 x 720 frame, and the pointer in 0..1 of it.
        EXPECT_TRUE(projection.Project(EnPoint3(at.m_fX, at.m_fY, at.m_fZ), px, py));
        drag->m_fX = px / f32(Frame::MATCH_WIDTH);
        drag->m_fY = py / f32(Frame::MATCH_HEIGHT);
        drag->OnCursorMoved(at);
        return drag->GetCursorPoint();
    };
    const f32 z = 0.08f;
    const ZrVec3 corners[4] = {
        {sx - 6.0f, sy - 4.0f, z}, {sx + 6.0f, sy - 4.0f, z}, {sx + 6.0f, sy + 4.0f, z}, {sx - 6.0f, sy + 4.0f, z}};
    // Off the mesh, within the footprint (7.2 m about the centre): east of the east edge, south of the south edge,
    // north of the north edge.
    const ZrVec3 offs[] = {{sx + 7.0f, sy + 1.0f, z}, {sx + 2.0f, sy - 5.5f, z}, {sx - 3.0f, sy + 4.6f, z}};
    for (const ZrVec3& off : offs) {
        f32 cx = 0.0f, cy = 0.0f;
        const ZrVec3 put = point(off, cx, cy);
        f32 best = FLT_MAX, bx = 0.0f, by = 0.0f;
        for (u32 side = 0; side < 4; ++side) {
            const ZrVec3& a = corners[side];
            const ZrVec3& b = corners[(side + 1) % 4];
            for (u32 k = 0; k <= 20000; ++k) {
                const f32 t = f32(k) / 20000.0f;
                f32 sx = 0.0f, sy = 0.0f;
                ASSERT_TRUE(projection.Project(
                    EnPoint3(a.m_fX + t * (b.m_fX - a.m_fX), a.m_fY + t * (b.m_fY - a.m_fY), z), sx, sy));
                const f32 d = (sx - cx) * (sx - cx) + (sy - cy) * (sy - cy);
                if (d < best) {
                    best = d;
                    bx = sx;
                    by = sy;
                }
            }
        }
        ASSERT_GT(best, 4.0f) << "the pointer is off the outline by more than two pixels";
        f32 px = 0.0f, py = 0.0f;
        ASSERT_TRUE(projection.Project(EnPoint3(put.m_fX, put.m_fY, put.m_fZ), px, py));
        EXPECT_NEAR(px, bx, 1.0f) << off.m_fX << " " << off.m_fY;
        EXPECT_NEAR(py, by, 1.0f) << off.m_fX << " " << off.m_fY;
        EXPECT_NEAR(put.m_fZ, z, 1e-3f);
        const bool onSide = std::fabs(put.m_fX - (sx - 6.0f)) < 1e-2f || std::fabs(put.m_fX - (sx + 6.0f)) < 1e-2f ||
                            std::fabs(put.m_fY - (sy - 4.0f)) < 1e-2f || std::fabs(put.m_fY - (sy + 4.0f)) < 1e-2f;
        EXPECT_TRUE(onSide) << put.m_fX << " " << put.m_fY;
    }
    // On the area: where the pointer is.
    f32 cx = 0.0f, cy = 0.0f;
    const ZrVec3 on = point(ZrVec3(sx - 1.0f, sy - 1.0f, z), cx, cy);
    EXPECT_NEAR(on.m_fX, sx - 1.0f, 0.02f);
    EXPECT_NEAR(on.m_fY, sy - 1.0f, 0.02f);
    EXPECT_NEAR(on.m_fZ, z, 1e-3f);
    // The hot spot's centre, between the areas and beyond their footprints: the ground under the pointer.
    const ZrEntity* hotSpot = main->FindEntityByName(ZrString8("TrainingPitch_ExerciseHotSpot"));
    ASSERT_TRUE(hotSpot);
    const f32 spotX = hotSpot->GetX(), spotY = hotSpot->GetY();
    ASSERT_TRUE(spotY > sy + 4.0f && spotY < north->GetY() - 4.0f) << "the hot spot lies between the areas";
    ASSERT_TRUE(frame.Aim(ZrVec3(spotX, spotY - 24.0f, 14.0f), ZrVec3(spotX, spotY, 0.0f)));
    frame.Frame();
    const Frame::Projection above = frame.CameraProjection();
    f32 hx = 0.0f, hy = 0.0f;
    ASSERT_TRUE(above.Project(EnPoint3(spotX, spotY, 0.0f), hx, hy));
    drag->m_fX = hx / f32(Frame::MATCH_WIDTH);
    drag->m_fY = hy / f32(Frame::MATCH_HEIGHT);
    drag->OnCursorMoved(ZrVec3(spotX, spotY, 0.0f));
    EXPECT_NEAR(drag->GetCursorPoint().m_fX, spotX, 0.1f);
    EXPECT_NEAR(drag->GetCursorPoint().m_fY, spotY, 0.1f);
    ASSERT_TRUE(level->DetachComponent(drag.Get()));
}

// Both areas are drawn in their chalk sand (0.80, 0.72, 0.50) on the grass: at the middle of each cell the sky's
// share reads the material times the ambient light, the sun's share the material times the sun's colour times the
// height of the sun (the areas face up), each within 4/255; the grass beside them reads otherwise.
TEST(ZrMeshBoundaryDrawn, TheExerciseAreasShowTheirChalkSandLitByTheSunAndTheSky)
{
    Frame frame;
    if (!frame.StartRenderer(true, Frame::MATCH_WIDTH, Frame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(frame.LoadGrounds());
    ZrLevel* level = frame.GetLevel();
    EnLight* sun = Frame::FindLight(level, "Sun");
    EnLight* ambient = Frame::FindLight(level, "Ambient");
    ASSERT_TRUE(sun && ambient);
    auto* sunLight = EnDynamicCast<EnDirectionalLight>(sun);
    ASSERT_TRUE(sunLight);
    // From high south of the training pitch, both areas in sight.
    ZrActivity* main = level->GetMainActivity();
    const ZrEntity* north = main->FindEntityByName(ZrString8("TrainingPitch_ExerciseAreaNorth"));
    const ZrEntity* south = main->FindEntityByName(ZrString8("TrainingPitch_ExerciseAreaSouth"));
    const ZrEntity* hotSpot = main->FindEntityByName(ZrString8("TrainingPitch_ExerciseHotSpot"));
    ASSERT_TRUE(north && south && hotSpot);
    ASSERT_TRUE(frame.Aim(ZrVec3(hotSpot->GetX(), hotSpot->GetY() - 44.0f, 45.0f),
                          ZrVec3(hotSpot->GetX(), hotSpot->GetY(), 0.0f)));
    const auto shoot = [&](const char* name, f32 sunDimmer, f32 skyDimmer) {
        sun->SetDimmer(sunDimmer);
        ambient->SetDimmer(skyDimmer);
        return EnPointer<EnPixelData>(frame.Shoot(name));
    };
    EnPointer<EnPixelData> lit(shoot("exercise_areas_lit", 1.0f, 1.0f));
    EnPointer<EnPixelData> sky(shoot("exercise_areas_sky", 0.0f, 1.0f));
    EnPointer<EnPixelData> unlit(shoot("exercise_areas_unlit", 0.0f, 0.0f));
    sun->SetDimmer(1.0f);
    ambient->SetDimmer(1.0f);
    ASSERT_TRUE(lit && sky && unlit);

    const f32 sand[3] = {0.80f, 0.72f, 0.50f};
    const EnColor& skyColour = ambient->GetAmbientColor();
    const EnColor& sunColour = sun->GetDiffuseColor();
    const f32 skyC[3] = {skyColour.m_fR, skyColour.m_fG, skyColour.m_fB};
    const f32 sunC[3] = {sunColour.m_fR, sunColour.m_fG, sunColour.m_fB};
    const f32 rise = -sunLight->GetWorldDirection().m_fZ;
    ASSERT_GT(rise, 0.3f) << "the noon sun is high";
    const Frame::Projection projection = frame.CameraProjection();
    const auto pixel = [&](const EnPixelData* shot, f32 x, f32 y, f32 z) {
        f32 px = 0.0f, py = 0.0f;
        EXPECT_TRUE(projection.Project(EnPoint3(x, y, z), px, py));
        EXPECT_TRUE(px >= 0.0f && py >= 0.0f && px < Frame::MATCH_WIDTH && py < Frame::MATCH_HEIGHT) << px << "," << py;
        return Frame::Pixel(shot, u32(px), u32(py));
    };
    // Six points of each area (the north grid and the south strip about their entities), away from the black marker
    // at the area's centre and from its east end.
    for (const ZrEntity* area : {north, south}) {
        const f32 centreX = area->GetX(), centreY = area->GetY();
        for (const f32 dx : {-4.0f, -2.0f, 2.0f}) {
            for (const f32 dy : {-1.5f, 2.5f}) {
                const f32 x = centreX + dx, y = centreY + dy;
                const Frame::Rgb all = pixel(lit.Get(), x, y, 0.08f), skyOnly = pixel(sky.Get(), x, y, 0.08f),
                                 none = pixel(unlit.Get(), x, y, 0.08f);
                for (u32 c = 0; c < 3; ++c) {
                    EXPECT_LT(all.m_af[c], 250.0f) << "unsaturated";
                    EXPECT_NEAR(skyOnly.m_af[c] - none.m_af[c], 255.0f * sand[c] * skyC[c], 4.0f)
                        << "the sky's share at " << x << "," << y << " channel " << c;
                    EXPECT_NEAR(all.m_af[c] - skyOnly.m_af[c], 255.0f * sand[c] * sunC[c] * rise, 4.0f)
                        << "the sun's share at " << x << "," << y << " channel " << c;
                }
            }
        }
        // The grass 2 m beyond the area's west edge.
        const Frame::Rgb grass = pixel(sky.Get(), centreX - 8.0f, centreY, 0.0f),
                         none = pixel(unlit.Get(), centreX - 8.0f, centreY, 0.0f);
        const f32 sandSky = 255.0f * sand[0] * skyC[0];
        EXPECT_GT(std::fabs(grass.m_af[0] - none.m_af[0] - sandSky), 12.0f) << "the grass beside the area";
    }
}
