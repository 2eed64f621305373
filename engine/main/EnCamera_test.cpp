// EnCamera and EnCullingProcess tests: near-plane limits, projection, aiming, screen sizes, and the plane test with
// its mask and plane cache.
#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnUpdateProcess.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace
{
class EnCameraTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// A culling process that runs DoCulling and records every visit with the mask it saw.
class EnRecordingCuller : public EnCullingProcess
{
public:
    using EnCullingProcess::EnCullingProcess;
    void Process(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible) override
    {
        DoCulling(pkCamera, pkScene, pkVisible);
    }
    void PreProcess() override {}
    void PostProcess() override {}
    void ProcessObject(EnAVObject* pkObject) override
    {
        m_kVisits.push_back({pkObject, GetActivePlanes()});
        EnCullingProcess::ProcessObject(pkObject);
    }
    std::vector<std::pair<EnAVObject*, u32>> m_kVisits;
};

// A leaf that is drawn: it joins the visible set when seen.
class EnDrawnLeaf : public EnAVObject
{
public:
    EnDrawnLeaf(const EnPoint3& kAt, f32 fRadius) { m_kWorldBound = EnBound(kAt, fRadius); }
    void OnVisible(EnCullingProcess& k) override { k.GetVisibleSet()->Add(this); }
};

// A node placed and bounded by hand, without an update pass.
class EnPlacedNode : public EnNode
{
public:
    EnPlacedNode(const EnPoint3& kAt, f32 fRadius) { m_kWorldBound = EnBound(kAt, fRadius); }
};
} // namespace

TEST_F(EnCameraTest, NearPlaneLimits)
{
    struct Case
    {
        f32 fNear, fFar, fExpectedNear;
    };
    const Case CASES[] = {{1.0f, 100000.0f, 10.0f}, {0.01f, 100.0f, 0.1f}, {2.0f, 100.0f, 2.0f}};
    for (const Case& c : CASES) {
        EnPointer<EnCamera> sp(new EnCamera);
        EnFrustum k = sp->GetViewFrustum();
        k.m_fNear = c.fNear;
        k.m_fFar = c.fFar;
        sp->SetViewFrustum(k);
        EXPECT_FLOAT_EQ(sp->GetViewFrustum().m_fNear, c.fExpectedNear) << c.fNear << " " << c.fFar;
        EXPECT_EQ(sp->GetViewFrustum().m_fFar, c.fFar);
    }
}

TEST_F(EnCameraTest, ProjectionAimingAndScreenSizes)
{
    EnPointer<EnCamera> sp(new EnCamera);
    sp->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
    sp->SetTranslate(EnPoint3(1.0f, 2.0f, 3.0f));
    sp->UpdateWorldData();
    ASSERT_TRUE(sp->LookAtWorldPoint(EnPoint3(1.0f, 12.0f, 3.0f), EnPoint3(0.0f, 0.0f, 1.0f)));
    EXPECT_NEAR(sp->GetWorldDirection().m_fY, 1.0f, 1e-6f);
    EXPECT_NEAR(sp->GetWorldUpVector().m_fZ, 1.0f, 1e-6f);

    f32 fX, fY;
    EXPECT_TRUE(sp->WorldPtToScreenPt(EnPoint3(1.0f, 7.0f, 3.0f), fX, fY));
    EXPECT_NEAR(fX, 0.5f, 1e-6f);
    EXPECT_NEAR(fY, 0.5f, 1e-6f);
    // Half the window's height above the axis at distance 5: the top edge of the viewport.
    EXPECT_TRUE(sp->WorldPtToScreenPt(EnPoint3(1.0f, 7.0f, 5.5f), fX, fY));
    EXPECT_NEAR(fY, 1.0f, 1e-5f);
    EXPECT_FALSE(sp->WorldPtToScreenPt(EnPoint3(1.0f, -5.0f, 3.0f), fX, fY)); // behind the eye
    EXPECT_EQ(fX, FLT_MAX);
    EXPECT_EQ(fY, FLT_MAX);

    EnPoint3 kOrigin, kDirection;
    sp->FrustumPointToRay(0.0f, 0.0f, kOrigin, kDirection);
    EXPECT_EQ(kOrigin, sp->GetWorldLocation());
    EXPECT_NEAR(kDirection.m_fY, 1.0f, 1e-6f);

    // Aiming fails and changes nothing when up lies along the view line, or the target is the eye.
    EnMatrix3 kBefore = sp->GetRotate();
    EXPECT_FALSE(sp->LookAtWorldPoint(EnPoint3(1.0f, 12.0f, 3.0f), EnPoint3(0.0f, 1.0f, 0.0f)));
    EXPECT_FALSE(sp->LookAtWorldPoint(sp->GetWorldLocation(), EnPoint3(0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(sp->GetRotate(), kBefore);

    f32 fWidth, fHeight;
    sp->GetScreenSizeOfBound(EnBound(EnPoint3(1.0f, 12.0f, 3.0f), 1.0f), fWidth, fHeight);
    EXPECT_NEAR(fWidth, 0.2f, 1e-6f);
    EXPECT_NEAR(fHeight, 0.2f, 1e-6f);
    sp->GetScreenSizeOfBound(EnBound(EnPoint3(3.0f, 2.0f, 3.0f), 1.0f), fWidth, fHeight); // on the eye's plane
    EXPECT_EQ(fWidth, FLT_MAX);
    EXPECT_EQ(fHeight, FLT_MAX);
}

TEST_F(EnCameraTest, ScreenSizeOfSpheresAroundTheEyesPlane)
{
    // Frustum 1 wide and 1 high, looking along +y from (1, 2, 3); a sphere of radius 1 at a given distance a in front
    // of (or behind) the eye's plane. Within the tolerance the size is unmeasurable; from the tolerance on it is
    // 2 r / |a|, also behind the eye.
    EnPointer<EnCamera> sp(new EnCamera);
    sp->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
    sp->SetTranslate(EnPoint3(1.0f, 2.0f, 3.0f));
    sp->UpdateWorldData();
    ASSERT_TRUE(sp->LookAtWorldPoint(EnPoint3(1.0f, 12.0f, 3.0f), EnPoint3(0.0f, 0.0f, 1.0f)));
    const f32 fTolerance = 0.5f;
    struct Case
    {
        f32 fDistance, fExpected;
    };
    const Case CASES[] = {
        {0.25f, FLT_MAX}, {-0.25f, FLT_MAX}, {0.0f, FLT_MAX}, {0.5f, 4.0f}, {-0.5f, 4.0f}, {2.0f, 1.0f}, {-2.0f, 1.0f},
    };
    for (const Case& c : CASES) {
        f32 fWidth = 0.0f, fHeight = 0.0f;
        sp->GetScreenSizeOfBound(EnBound(EnPoint3(1.0f, 2.0f + c.fDistance, 3.0f), 1.0f), fWidth, fHeight, fTolerance);
        EXPECT_FLOAT_EQ(fWidth, c.fExpected) << c.fDistance;
        EXPECT_FLOAT_EQ(fHeight, c.fExpected) << c.fDistance;
    }
}

TEST_F(EnCameraTest, CullingRejectsTouchingSpheresAndStopsTestingInsidePlanes)
{
    EnPointer<EnCamera> spCamera(new EnCamera);
    spCamera->SetViewFrustum(EnFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f, false));
    spCamera->UpdateWorldData(); // looks along +x from the origin

    EnPtrArray<EnAVObject> kVisible(0, 8);
    EnPointer<EnRecordingCuller> spCuller(new EnRecordingCuller(&kVisible));
    EnPointer<EnPlacedNode> spInside(new EnPlacedNode(EnPoint3(50.0f, 0.0f, 0.0f), 2.0f));
    EnDrawnLeaf* pkChild = new EnDrawnLeaf(EnPoint3(50.0f, 0.0f, 0.0f), 1.0f);
    spInside->AttachChild(pkChild);

    spCuller->Cull(spCamera, spInside, nullptr);
    ASSERT_EQ(spCuller->m_kVisits.size(), 2u);
    EXPECT_EQ(spCuller->m_kVisits[0], std::make_pair(static_cast<EnAVObject*>(spInside.Get()), 0x3Fu));
    EXPECT_EQ(spCuller->m_kVisits[1], std::make_pair(static_cast<EnAVObject*>(pkChild), 0u));
    EXPECT_EQ(kVisible.GetSize(), 1u);
    EXPECT_EQ(spCuller->GetActivePlanes(), 0x3Fu);
    EXPECT_EQ(spCuller->GetPlaneUpdateCount(), 1u);

    // A sphere whose distance to the near plane is exactly minus its radius is outside.
    EnPointer<EnDrawnLeaf> spTouching(new EnDrawnLeaf(EnPoint3(0.5f, 0.0f, 0.0f), 0.5f));
    spCuller->Cull(spCamera, spTouching, nullptr);
    EXPECT_EQ(kVisible.GetSize(), 1u);
    EXPECT_EQ(spCuller->GetPlaneUpdateCount(), 1u); // same camera, same frustum: no new planes

    // An application-culled object is never handed over; a null scene changes nothing.
    spInside->SetAppCulled(true);
    size_t uVisits = spCuller->m_kVisits.size();
    spCuller->Cull(spCamera, spInside, nullptr);
    spCuller->Cull(spCamera, nullptr, nullptr);
    EXPECT_EQ(spCuller->m_kVisits.size(), uVisits);
    EXPECT_EQ(kVisible.GetSize(), 1u);

    spCamera->SetTranslate(EnPoint3(0.0f, 1.0f, 0.0f));
    spCamera->UpdateWorldData();
    spCuller->Cull(spCamera, spTouching, nullptr);
    EXPECT_EQ(spCuller->GetPlaneUpdateCount(), 2u);
}

namespace
{
class EnTestDrawn : public EnRenderObject
{
};

bool WalkAll(EnNode*, void*)
{
    return true;
}
} // namespace

TEST_F(EnCameraTest, ShadowCollectionOfRenderObjects)
{
    EnPointer<EnNode> spRoot(new EnNode);
    EnTestDrawn* pkA = new EnTestDrawn;
    EnTestDrawn* pkCulled = new EnTestDrawn;
    pkCulled->SetAppCulled(true);
    EnNode* pkInner = new EnNode;
    EnTestDrawn* pkB = new EnTestDrawn;
    EnAVObject* pkPlain = new EnAVObject;
    spRoot->AttachChild(pkA);
    spRoot->AttachChild(pkCulled);
    spRoot->AttachChild(pkInner);
    pkInner->AttachChild(pkB);
    pkInner->AttachChild(pkPlain);

    EnPtrList<EnAVObject> kList;
    EnCullingProcess::AddRenderObjects(spRoot, kList, &WalkAll, nullptr);
    ASSERT_EQ(kList.GetCount(), 3u);
    EXPECT_EQ(kList.GetHeadPos()->m_pkElement, pkB); // render objects at the head, latest first
    EXPECT_EQ(kList.GetHeadPos()->m_pkNext->m_pkElement, pkA);
    EXPECT_EQ(kList.GetTailPos()->m_pkElement, pkPlain); // other children appended as they are
    EnCullingProcess::RemoveRenderObjects(spRoot, kList, &WalkAll, nullptr);
    ASSERT_EQ(kList.GetCount(), 1u);
    EXPECT_EQ(kList.GetHeadPos()->m_pkElement, pkPlain);
    EXPECT_STREQ(EnRenderObject::GetCommonSemantic(1), "POSITION");
    EXPECT_EQ(EnRenderObject::GetCommonSemantic(19), nullptr);
}
