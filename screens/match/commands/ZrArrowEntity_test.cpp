// ZrArrowEntity tests: the pass arrow's middle point for 40 m and 10 m, the bands on either side of the line from
// the source to the target and lifted 0.1 m, the band width growing with the length; the arrow kinds' texts and
// their types; the end rotation's columns; the groups each type shows on a made-up arrow graph, the nodes placed in
// world space and the marker at the target; a target entity equal to the arrow ignored; a zero-length arrow hiding
// its bands.
#include "screens/match/commands/ZrArrowEntity.h"

#include "core/ZrString.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "match/ZrMatchCommandDefinitions.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ArrowShapeTest, ThePassArrowsMiddlePointAndBandsFollowItsLength)
{
    struct Case
    {
        f32 m_fLength;
        f32 m_fHeight;
        f32 m_fFraction;
        f32 m_fHalfWidth;
    };
    // 40 m: L2 1600, h 9.6, f min(0.8, 0.9), width factor 1.12; 10 m: h 0.6, f 0.525, factor 1; 60 m: 21.6 capped
    // at 16, factor 2.52.
    const Case cases[] = {{40.0f, 9.6f, 0.8f, 0.56f}, {10.0f, 0.6f, 0.525f, 0.5f}, {60.0f, 16.0f, 0.8f, 1.26f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_fLength);
        const ZrVec3 s(1.0f, 2.0f, 0.0f);
        const ZrVec3 t(1.0f + c.m_fLength, 2.0f, 0.0f);
        const ZrArrowEntity::Shape shape = ZrArrowEntity::ComputeShape(ZrArrowEntity::TYPE_PASS, s, t);
        EXPECT_NEAR(shape.m_fMiddleHeight, c.m_fHeight, 1e-4f);
        EXPECT_NEAR(shape.m_fMiddleFraction, c.m_fFraction, 1e-5f);
        ASSERT_EQ(shape.m_uBandCount, 6u);
        EXPECT_STREQ(shape.m_apBandNames[0], "Arrow_Start_R");
        EXPECT_STREQ(shape.m_apBandNames[4], "Arrow_Middle_L");
        // Along +x the side vector is (0, -1, 0): the right bands at y + w, the left at y - w.
        EXPECT_NEAR(shape.m_avBandPositions[0].m_fY, 2.0f + c.m_fHalfWidth, 1e-4f);
        EXPECT_NEAR(shape.m_avBandPositions[3].m_fY, 2.0f - c.m_fHalfWidth, 1e-4f);
        EXPECT_NEAR(shape.m_avBandPositions[0].m_fZ, 0.1f, 1e-6f);
        EXPECT_NEAR(shape.m_avBandPositions[1].m_fX, 1.0f + c.m_fFraction * c.m_fLength, 1e-3f);
        EXPECT_NEAR(shape.m_avBandPositions[1].m_fZ, c.m_fHeight, 1e-4f);
        EXPECT_NEAR(shape.m_avBandPositions[2].m_fX, t.m_fX, 1e-4f);
        EXPECT_STREQ(shape.m_pMarker, "Target");
        EXPECT_NEAR(shape.m_fMarkerScale, 2.0f * c.m_fHalfWidth, 1e-4f);
    }
}

TEST(ArrowShapeTest, StraightBandsTheTargetMarkerAndAZeroLengthArrow)
{
    // A diagonal run: the band's direction is its first column, its points beside S and T.
    const ZrVec3 s(0.0f, 0.0f, 0.0f);
    const ZrVec3 t(3.0f, 4.0f, 0.0f);
    const ZrArrowEntity::Shape run = ZrArrowEntity::ComputeShape(ZrArrowEntity::TYPE_GO_TO, s, t);
    ASSERT_EQ(run.m_uBandCount, 4u);
    EXPECT_STREQ(run.m_apBandNames[1], "GoTo_End_R");
    EXPECT_EQ(run.m_pMarker, nullptr);
    EXPECT_NEAR(run.m_kBandRotation[0], 0.6f, 1e-6f);
    EXPECT_NEAR(run.m_kBandRotation[3], 0.8f, 1e-6f);
    // side = (0.8, -0.6): the right end at T - 0.5 side.
    EXPECT_NEAR(run.m_avBandPositions[1].m_fX, 3.0f - 0.4f, 1e-5f);
    EXPECT_NEAR(run.m_avBandPositions[1].m_fY, 4.0f + 0.3f, 1e-5f);
    EXPECT_NEAR(run.m_avBandPositions[2].m_fX, 0.4f, 1e-5f);
    const ZrArrowEntity::Shape mark = ZrArrowEntity::ComputeShape(ZrArrowEntity::TYPE_MARKING, s, t);
    EXPECT_STREQ(mark.m_apBandNames[0], "Marking_Start_R");
    EXPECT_STREQ(mark.m_pMarker, "Marking");
    const ZrArrowEntity::Shape target = ZrArrowEntity::ComputeShape(ZrArrowEntity::TYPE_TARGET, s, t);
    EXPECT_EQ(target.m_uBandCount, 0u);
    EXPECT_STREQ(target.m_pMarker, "Target");
    EXPECT_EQ(target.m_fMarkerScale, 0.4f);
    // A player at his run target: no direction, the bands hide and nothing is a NaN.
    for (i32 type : {0, 1, 2}) {
        const ZrArrowEntity::Shape zero = ZrArrowEntity::ComputeShape(type, t, t);
        EXPECT_TRUE(zero.m_bDegenerate) << type;
        EXPECT_EQ(zero.m_uBandCount, 0u) << type;
    }
}

// The heads of a pass and a run: the base across the band's end at the target (over the band), two band widths
// wide, the tip a band width beyond; the marking line and the target marker have none.
TEST(ArrowShapeTest, APassAndARunEndInAHeadAtTheirTarget)
{
    const ZrVec3 s(0.0f, 0.0f, 0.0f);
    struct Case
    {
        i32 m_iType;
        f32 m_fLength;
        const char* m_pTip;
    };
    const Case cases[] = {
        {ZrArrowEntity::TYPE_GO_TO, 10.0f, "GoTo_Head_Tip"},
        {ZrArrowEntity::TYPE_PASS, 10.0f, "Arrow_Head_Tip"},
        {ZrArrowEntity::TYPE_GO_TO, 0.5f, "GoTo_Head_Tip"}, // shorter than the head
    };
    for (const Case& c : cases) {
        const ZrArrowEntity::Shape shape = ZrArrowEntity::ComputeShape(c.m_iType, s, ZrVec3(0.0f, c.m_fLength, 0.0f));
        ASSERT_STREQ(shape.m_apHeadNames[0], c.m_pTip) << c.m_iType;
        const f32 y = c.m_fLength;
        // Along +y the side is +x; the band's half width 0.5.
        const ZrVec3 expected[3] = {{0.0f, y + 1.0f, 0.11f}, {-1.0f, y, 0.11f}, {1.0f, y, 0.11f}};
        for (u32 i = 0; i < 3; ++i) {
            EXPECT_NEAR(shape.m_avHeadPositions[i].m_fX, expected[i].m_fX, 1e-5f) << c.m_iType << " " << i;
            EXPECT_NEAR(shape.m_avHeadPositions[i].m_fY, expected[i].m_fY, 1e-5f) << c.m_iType << " " << i;
            EXPECT_NEAR(shape.m_avHeadPositions[i].m_fZ, expected[i].m_fZ, 1e-5f) << c.m_iType << " " << i;
        }
    }
    for (i32 type : {i32(ZrArrowEntity::TYPE_MARKING), i32(ZrArrowEntity::TYPE_TARGET)})
        EXPECT_EQ(ZrArrowEntity::ComputeShape(type, s, ZrVec3(0.0f, 10.0f, 0.0f)).m_apHeadNames[0], nullptr) << type;
}

TEST(ArrowShapeTest, TheArrowKindsAndTheEndRotation)
{
    EXPECT_EQ(ZrMatchCommandTypes::FromText(ZrString8("RUN")), 1u);
    EXPECT_EQ(ZrMatchCommandTypes::FromText(ZrString8("MARK")), 2u);
    EXPECT_EQ(ZrMatchCommandTypes::FromText(ZrString8("PASS")), 3u);
    EXPECT_EQ(ZrMatchCommandTypes::FromText(ZrString8("Pass")), 0u);
    const i32 types[] = {3, 1, 2, 0, 3};
    for (i32 kind = 0; kind <= 4; ++kind)
        EXPECT_EQ(ZrArrowEntity::TypeFromArrowKind(kind), types[kind]) << kind;
    // Towards +y: r is the x axis, the second column d x r = -z, the third r x (d x r) = +y.
    const ZrMat3 along = ZrArrowEntity::BuildEndRotation(ZrVec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(along[0], 1.0f);
    EXPECT_NEAR(along[7], -1.0f, 1e-6f);
    EXPECT_NEAR(along[5], 1.0f, 1e-6f);
    // Mostly along x: the z axis is the reference.
    const ZrMat3 goal = ZrArrowEntity::BuildEndRotation(ZrVec3(1.0f, 0.1f, 0.0f));
    EXPECT_EQ(goal[6], 1.0f);
}

namespace
{
// An arrow graph of the five groups under the root, each band and marker under its group.
ZrRefPtr<ZrArrowEntity> MakeArrow()
{
    EnNode* root = new EnNode;
    root->SetName("Arrow");
    const struct
    {
        const char* m_pGroup;
        std::vector<const char*> m_apChildren;
    } groups[] = {
        {"Pass_Arrow",
         {"Arrow_Start_R", "Arrow_Middle_R", "Arrow_End_R", "Arrow_Start_L", "Arrow_Middle_L", "Arrow_End_L"}},
        {"GoTo", {"GoTo_Start_R", "GoTo_End_R", "GoTo_Start_L", "GoTo_End_L"}},
        {"MarkingLine", {"Marking_Start_R", "Marking_End_R", "Marking_Start_L", "Marking_End_L"}},
        {"Marking", {}},
        {"Target", {}},
    };
    for (const auto& group : groups) {
        EnNode* node = new EnNode;
        node->SetName(group.m_pGroup);
        for (const char* child : group.m_apChildren) {
            EnNode* band = new EnNode;
            band->SetName(child);
            node->AttachChild(band);
        }
        root->AttachChild(node);
    }
    ZrRefPtr<ZrSceneObject> scene(new ZrSceneObject());
    scene->SetSceneGraph(new ZrSceneGraph(root));
    ZrRefPtr<ZrArrowEntity> arrow(new ZrArrowEntity());
    arrow->SetSceneObject(scene.Get());
    return arrow;
}

bool Shown(const ZrArrowEntity& arrow, const char* name)
{
    const ZrSceneGraphNode* node = arrow.GetSceneGraphNode(ZrString8(name));
    return node && node->IsVisible(0x80);
}
} // namespace

TEST(ArrowEntityTest, EachTypeShowsItsGroupsAndTheUpdatePlacesItsNodes)
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrRefPtr<ZrArrowEntity> arrow = MakeArrow();
    ASSERT_NE(arrow->GetSceneGraphNode(ZrString8("GoTo_End_L")), nullptr);
    const char* const groups[] = {"Pass_Arrow", "GoTo", "MarkingLine", "Marking", "Target"};
    const bool shown[4][5] = {{true, false, false, false, false},
                              {false, true, false, false, false},
                              {false, false, true, true, false},
                              {false, false, false, false, true}};
    for (i32 type = 0; type < 4; ++type) {
        arrow->SetArrowType(type);
        for (u32 g = 0; g < 5; ++g)
            EXPECT_EQ(Shown(*arrow, groups[g]), shown[type][g]) << type << " " << groups[g];
    }

    // A run from the player to a point: the bands beside S and T, the arrow at the origin.
    ZrRefPtr<ZrEntity> player(new ZrEntity());
    ASSERT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    player->SetTranslation(ZrVec3(10.0f, 5.0f, 0.0f));
    arrow->SetTranslation(ZrVec3(3.0f, 3.0f, 3.0f));
    arrow->SetSource(player.Get());
    arrow->SetTargetPosition(ZrVec3(20.0f, 5.0f, 0.0f));
    arrow->SetArrowType(ZrArrowEntity::TYPE_GO_TO);
    arrow->UpdateShape();
    EXPECT_EQ(arrow->GetTranslation().m_fX, 0.0f);
    const ZrVec3 end = arrow->GetSceneGraphNode(ZrString8("GoTo_End_L"))->GetLocalTranslation();
    EXPECT_NEAR(end.m_fX, 20.0f, 1e-5f);
    EXPECT_NEAR(end.m_fY, 4.5f, 1e-5f);
    EXPECT_NEAR(end.m_fZ, 0.1f, 1e-6f);
    EXPECT_TRUE(Shown(*arrow, "GoTo_End_L"));

    // A target entity equal to the arrow is ignored for the target position.
    arrow->SetTargetEntity(arrow.Get());
    EXPECT_EQ(arrow->GetTargetPoint().m_fX, 20.0f);
    arrow->SetTargetEntity(player.Get());
    EXPECT_EQ(arrow->GetTargetPoint().m_fX, 10.0f);

    // The player at his target: the bands hide; with a length again they show.
    arrow->UpdateShape();
    EXPECT_FALSE(Shown(*arrow, "GoTo_End_L"));
    EXPECT_FALSE(Shown(*arrow, "GoTo_Start_R"));
    arrow->SetTargetEntity(nullptr);
    arrow->UpdateShape();
    EXPECT_TRUE(Shown(*arrow, "GoTo_End_L"));

    // The pass arrow's marker at the target, lifted, scaled by the width factor.
    arrow->SetArrowType(ZrArrowEntity::TYPE_PASS);
    arrow->UpdateShape();
    const ZrSceneGraphNode* marker = arrow->GetSceneGraphNode(ZrString8("Target"));
    EXPECT_NEAR(marker->GetLocalTranslation().m_fX, 20.0f, 1e-5f);
    EXPECT_NEAR(marker->GetLocalTranslation().m_fZ, 0.1f, 1e-6f);
    EXPECT_EQ(marker->GetLocalScale(), 1.0f);
    arrow->SetArrowType(ZrArrowEntity::TYPE_TARGET);
    arrow->UpdateShape();
    EXPECT_NEAR(marker->GetLocalScale(), 0.4f, 1e-6f);
    arrow->DetachFromLevel(false);
    EXPECT_EQ(arrow->GetSource(), nullptr);
}
