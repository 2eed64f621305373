// EnBillboardNode tests: billboard flags and facing rotations, BSP culling order and the object palette's map,
// filling, cloning and stream record.
#include "engine/main/EnAVObjectPalette.h"
#include "engine/main/EnBSPNode.h"
#include "engine/main/EnBillboardNode.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnTriShape.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestCuller.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnBillboardNodeTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

EnPointer<EnCamera> BillboardCameraAt(const EnPoint3& kPosition, const EnPoint3& kLookAt, const EnPoint3& kUp)
{
    EnPointer<EnCamera> sp(new EnCamera);
    sp->SetTranslate(kPosition);
    sp->UpdateWorldData();
    if (kLookAt != kPosition)
        sp->LookAtWorldPoint(kLookAt, kUp);
    sp->UpdateWorldData();
    return sp;
}
} // namespace

TEST_F(EnBillboardNodeTest, FlagsOfNewAndLoadedNodes)
{
    EnPointer<EnBillboardNode> sp(static_cast<EnBillboardNode*>(EnBillboardNode::CreateObject(nullptr, 0)));
    EXPECT_EQ(sp->GetFlags16(), 9);
    const std::vector<u8> kFile = EnSaveObjects({sp});
    EXPECT_EQ(kFile[kFile.size() - 10], 9);
    sp->SetMode(EnBillboardNode::ALWAYS_FACE_CAMERA);
    // The flags are the record's last field, before the top-level list (count 1, id 0): stored as 0 by hand.
    std::vector<u8> kZero = EnSaveObjects({sp});
    ASSERT_EQ(kZero[kZero.size() - 10], 8);
    kZero[kZero.size() - 10] = 0;
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kZero));
    auto* pk = EnDynamicCast<EnBillboardNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetFlags16(), 8);
    EXPECT_TRUE(pk->IsEqual(sp));
    pk->SetMode(6);
    EXPECT_TRUE(EnHasViewerLine(pk, "m_eMode = UNKNOWN!!!"));
}

TEST_F(EnBillboardNodeTest, DegenerateCamerasLeaveTheRotation)
{
    struct Case
    {
        u16 uMode;
        EnPoint3 kCamera;
    };
    // Straight above for rotation about up; within the square-root distance for the centre modes.
    const Case CASES[] = {{EnBillboardNode::ROTATE_ABOUT_UP, {0, 10, 0}},
                          {EnBillboardNode::ALWAYS_FACE_CENTER, {0.01f, 0.01f, 0}},
                          {EnBillboardNode::RIGID_FACE_CENTER, {0, 0, 0.02f}}};
    for (const Case& c : CASES) {
        EnPointer<EnBillboardNode> sp(new EnBillboardNode);
        sp->SetMode(c.uMode);
        EnMatrix3 kRotate;
        kRotate.MakeRotation(0.3f, 0.0f, 1.0f, 0.0f);
        sp->SetRotate(kRotate);
        EnPointer<EnCamera> spCamera = BillboardCameraAt(c.kCamera, c.kCamera, EnPoint3(0, 1, 0));
        sp->RotateToCamera(spCamera);
        EXPECT_EQ(sp->GetWorldRotate(), kRotate) << c.uMode;
    }
    // Facing the camera otherwise turns the node.
    EnPointer<EnBillboardNode> sp(new EnBillboardNode);
    EnPointer<EnCamera> spCamera = BillboardCameraAt(EnPoint3(10, 0, 0), EnPoint3(0, 0, 0), EnPoint3(0, 1, 0));
    sp->RotateToCamera(spCamera);
    EnMatrix3 kIdentity;
    kIdentity.MakeIdentity();
    EXPECT_NE(sp->GetWorldRotate(), kIdentity);
}

TEST_F(EnBillboardNodeTest, BSPOrderFollowsTheCameraSide)
{
    EnPointer<EnBSPNode> sp(new EnBSPNode);
    EnAVObject* pkLeft = new EnTriShape;
    EnAVObject* pkRight = new EnTriShape;
    sp->AttachChild(pkLeft);
    sp->AttachChild(pkRight);
    sp->SetModelPlane(EnPlane(EnPoint3(1, 0, 0), 0.0f));
    sp->UpdateWorldData();
    struct Case
    {
        EnPoint3 kPosition, kLookAt;
        bool bRightFirst;
    };
    const Case CASES[] = {
        {{-5, 0, 0}, {0, 0, 0}, true},
        {{5, 0, 0}, {0, 0, 0}, false},
        // On the plane: the view direction decides, and along the plane left comes first.
        {{0, 0, 5}, {-1, 0, 5}, true},
        {{0, 0, 5}, {0, 0, 0}, false},
    };
    for (const Case& c : CASES) {
        EnPointer<EnCamera> spCamera = BillboardCameraAt(c.kPosition, c.kLookAt, EnPoint3(0, 1, 0));
        EnTestCuller kCuller;
        const std::vector<EnAVObject*> kSeen = kCuller.Run(spCamera, sp);
        const std::vector<EnAVObject*> kExpected =
            c.bRightFirst ? std::vector<EnAVObject*>{pkRight, pkLeft} : std::vector<EnAVObject*>{pkLeft, pkRight};
        EXPECT_EQ(kSeen, kExpected) << c.kPosition.m_fX << " " << c.kLookAt.m_fX;
    }
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({sp}))) << kStream.GetLastErrorMessage();
    EXPECT_TRUE(kStream.GetObjectAt(0)->IsEqual(sp));
}

TEST_F(EnBillboardNodeTest, PaletteFillsFromTheSceneAndKeepsWhatItFound)
{
    EnPointer<EnNode> spRoot(new EnNode);
    EnNode* pkChild = new EnNode;
    pkChild->SetName("Flag");
    spRoot->AttachChild(pkChild);
    EnPointer<EnDefaultAVObjectPalette> sp(new EnDefaultAVObjectPalette);
    sp->SetScene(spRoot);
    EXPECT_EQ(sp->GetAVObject("Missing"), nullptr);
    EXPECT_EQ(sp->GetCount(), 0u);
    EXPECT_EQ(sp->GetAVObject("Flag"), pkChild);
    EXPECT_EQ(sp->GetCount(), 1u);
    EnPointer<EnAVObject> spKept = spRoot->DetachChild(pkChild);
    EXPECT_EQ(sp->GetAVObject("Flag"), pkChild);
    sp->SetAVObject("Absent", nullptr);
    EXPECT_EQ(sp->GetCount(), 1u);
    spRoot->AttachChild(pkChild);

    // Saved with its scene: the names and objects come back; ids naming no scene object are dropped.
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spRoot, sp})));
    auto* pk = EnDynamicCast<EnDefaultAVObjectPalette>(kStream.GetObjectAt(1));
    ASSERT_NE(pk, nullptr);
    EXPECT_TRUE(pk->IsEqual(sp));
    EXPECT_EQ(pk->GetScene(), kStream.GetObjectAt(0));

    // A clone of the palette alone has no root and drops the objects that were not cloned.
    EnPointer<EnObject> spAlone(sp->Clone());
    EXPECT_EQ(static_cast<EnDefaultAVObjectPalette*>(spAlone.Get())->GetScene(), nullptr);
    EXPECT_EQ(static_cast<EnDefaultAVObjectPalette*>(spAlone.Get())->GetCount(), 0u);
}

TEST_F(EnBillboardNodeTest, PaletteEntryNamingNoObjectIsDropped)
{
    EnEsfBuilder b;
    b.U32(7).U32(2).Sized("a").U32(0).Sized("b").U32(9);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnEsfBuilder::File(0x14060000, {{"EnDefaultAVObjectPalette", b.m_kBytes}})))
        << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnDefaultAVObjectPalette>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetScene(), nullptr);
    // Id 0 is the palette itself, which is no scene object.
    EXPECT_EQ(pk->GetCount(), 0u);
}
