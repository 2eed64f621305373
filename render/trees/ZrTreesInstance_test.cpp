// ZrTreesInstance_test: the fader's curve under a driven clock, instances sharing a model record, the transparent-
// target test in depth, and the forests' views, LOD records, cull tasks and instance alphas.
#include "render/trees/ZrTreesInstance.h"

#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnCamera.h"
#include "render/trees/ZrTreesBase.h"
#include "render/trees/ZrTreesManager.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
u64 s_uTreesTestNow = 0;
u64 TreesTestClock() { return s_uTreesTestNow; }

f32 Eased(u64 elapsed) { return std::sin(static_cast<f32>(f32(elapsed) / 500.0f * 1.5708)); }

// A camera at (0, 0, 2) looking along +x, z up, 90° across.
EnPointer<EnCamera> AlongX(f32 x = 0.0f)
{
    EnPointer<EnCamera> camera = new EnCamera;
    camera->SetTranslate(EnPoint3(x, 0, 2));
    camera->SetRotate(EnMatrix3(1, 0, 0, 0, 0, -1, 0, 1, 0));
    camera->SetViewFrustum(EnFrustum(-1, 1, 0.75f, -0.75f, 1, 2000, false));
    camera->UpdateWorldData();
    return camera;
}

class ZrTreesInstanceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Engine objects (the render clicks) need the engine, started once per process.
        ZrTestStartSceneFramework();
        ZrLogger::Create();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        ZrXmlDocManager::GetInstance()->FlushCache();
        if (!ZrThreadSystem::IsRunning()) {
            ASSERT_TRUE(ZrThreadSystem::Start());
            m_bOwnThreads = true;
        }
        ZrTreesManager::CreateInstance();
        m_pManager = ZrTreesManager::GetInstance();
        s_uTreesTestNow = 1000;
        ZrTreesFader::SetClock(&TreesTestClock);
        m_strBroad = std::string(BTV_TREES_FIXTURES_DIR) + "/Broad.srt";
    }
    void TearDown() override
    {
        ZrTreesFader::SetClock(nullptr);
        ZrTreesManager::DestroyInstance();
        ZrXmlDocManager::GetInstance()->FlushCache();
        if (m_bOwnThreads)
            ZrThreadSystem::Shutdown();
    }
    ZrRefPtr<ZrTreesInstance> Place(f32 x, f32 y)
    {
        ZrRefPtr<ZrTreesInstance> instance = new ZrTreesInstance();
        const f32 p[3] = {x, y, 0};
        EXPECT_TRUE(instance->Place(m_strBroad.c_str(), p, 0.0f, 1.0f));
        return instance;
    }
    ZrMemoryXmlFiles m_kFiles;
    ZrTreesManager* m_pManager = nullptr;
    std::string m_strBroad;
    bool m_bOwnThreads = false;
};
} // namespace

TEST_F(ZrTreesInstanceTest, AContinuousOverlapHoldsTheTreeAtTheFloorThenItReturnsAlongTheSine)
{
    ZrTreesFader fader;
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 1.0f);
    fader.FadeOut();
    EXPECT_EQ(fader.GetState(), ZrTreesFader::STATE_FADING_OUT);
    s_uTreesTestNow += 250;
    EXPECT_FLOAT_EQ(fader.GetAlpha(), ZrTreesFader::MIN_ALPHA + ZrTreesFader::RANGE * (1.0f - Eased(250)));
    // Overlapping every frame while it fades and after: held at the floor.
    for (int frame = 0; frame < 6; ++frame) {
        fader.FadeOut();
        s_uTreesTestNow += 100;
        if (s_uTreesTestNow >= 1500)
            EXPECT_FLOAT_EQ(fader.GetAlpha(), ZrTreesFader::MIN_ALPHA) << frame;
        else
            fader.GetAlpha();
    }
    // The overlap ends: 500 ms back to 1 along sin(t × 1.5708).
    EXPECT_FLOAT_EQ(fader.GetAlpha(), ZrTreesFader::MIN_ALPHA);
    EXPECT_EQ(fader.GetState(), ZrTreesFader::STATE_FADING_IN);
    for (u64 t : {100u, 250u, 400u}) {
        const u64 start = s_uTreesTestNow;
        s_uTreesTestNow = start + (t - (t == 100 ? 0 : t == 250 ? 100 : 250));
        EXPECT_NEAR(fader.GetAlpha(), ZrTreesFader::MIN_ALPHA + ZrTreesFader::RANGE * Eased(t), 1e-5f) << t;
    }
    s_uTreesTestNow += 200;
    EXPECT_NEAR(fader.GetAlpha(), 1.0f, 1e-6f);
    EXPECT_EQ(fader.GetState(), ZrTreesFader::STATE_OPAQUE);
    EXPECT_FLOAT_EQ(fader.GetAlpha(), 1.0f);
}

TEST_F(ZrTreesInstanceTest, TwoInstancesOfOneModelShareItsRecordWithConsecutiveIndices)
{
    ZrRefPtr<ZrTreesInstance> a = Place(10, 0), b = Place(20, 0);
    ASSERT_TRUE(a->GetModel());
    EXPECT_EQ(a->GetModel(), b->GetModel());
    EXPECT_EQ(a->GetModelIndex(), 0);
    EXPECT_EQ(b->GetModelIndex(), 1);
    EXPECT_EQ(a->GetModel()->GetInstance(1), b.Get());
    EXPECT_EQ(a->GetModel()->GetInstance(2), nullptr);
    ASSERT_TRUE(m_pManager->GetDefaultForest());
    EXPECT_EQ(a->GetForest(), m_pManager->GetDefaultForest());
    EXPECT_EQ(m_pManager->GetDefaultForest()->GetTreeModelCount(), 1u);
    EXPECT_TRUE(m_pManager->HasTreeModel(a->GetModel()));
    // A model that does not load places nothing.
    ZrRefPtr<ZrTreesInstance> none = new ZrTreesInstance();
    const f32 p[3] = {0, 0, 0};
    EXPECT_FALSE(none->Place((std::string(BTV_TREES_FIXTURES_DIR) + "/Cut.srt").c_str(), p, 0, 1));
    EXPECT_EQ(none->GetModel(), nullptr);
}

TEST_F(ZrTreesInstanceTest, OnlyATargetBehindTheTreeFadesIt)
{
    EnPointer<EnCamera> camera = AlongX();
    m_pManager->SetCamera(camera);
    ZrRefPtr<ZrTreesInstance> tree = Place(20, 0);
    const f32 axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const f32 half[3] = {0.5f, 0.5f, 1.0f}, one[3] = {1, 1, 1};
    struct Case
    {
        f32 m_fX;
        bool m_bFades;
    };
    for (const Case& c : {Case{10, false}, Case{40, true}}) {
        ZrTreesFader* fader = tree->GetFader();
        const f32 centre[3] = {c.m_fX, 0, 2};
        tree->TestTransparentTarget(centre, axes, half, one, true);
        EXPECT_EQ(fader->GetState() == ZrTreesFader::STATE_FADING_OUT, c.m_bFades) << c.m_fX;
    }
    // Without a camera nothing is tested.
    m_pManager->SetCamera(nullptr);
    ZrRefPtr<ZrTreesInstance> other = Place(30, 0);
    const f32 behind[3] = {60, 0, 2};
    other->TestTransparentTarget(behind, axes, half, one, true);
    EXPECT_EQ(other->GetFader()->GetState(), ZrTreesFader::STATE_OPAQUE);
}

TEST_F(ZrTreesInstanceTest, LodRecordsUnscaledAndForShadows)
{
    const ZrTreeKit::SLodRange r = ZrTreesForest::MakeLodRange(1.0f);
    EXPECT_FLOAT_EQ(r.m_f3dRange, 900.0f);
    EXPECT_FLOAT_EQ(r.m_fBillboardRange, 200.0f);
    const ZrTreeKit::SLodRange half = ZrTreesForest::MakeLodRange(0.5f);
    EXPECT_FLOAT_EQ(half.m_fBillboardFinalDistance, 750.0f);
    EXPECT_FLOAT_EQ(half.m_f3dRange, 450.0f);
    const ZrTreeKit::SLodRange shadow = ZrTreesForest::MakeShadowLodRange(2.0f);
    EXPECT_FLOAT_EQ(shadow.m_fHighDetail3dDistance, 0.0f);
    EXPECT_FLOAT_EQ(shadow.m_fLowDetail3dDistance, 1.0f);
    EXPECT_FLOAT_EQ(shadow.m_f3dRange, 1.0f);
    EXPECT_FLOAT_EQ(shadow.m_fBillboardRange, 400.0f);
}

TEST_F(ZrTreesInstanceTest, AVisibleInstanceMovedByOneBitKeepsItsAlphaSlotAndIsNotCounted)
{
    // LOD scale 1: the unscaled distances.
    m_kFiles.Set(u"lod.xml", "<params><quality quality=\"0\"><v name=\"ZR_TREES_SETTING_LOD_SCALE\" "
                             "value=\"1\"/></quality></params>");
    m_pManager->LoadConfiguration(ZrPath(u"lod.xml"));
    EnPointer<EnCamera> camera = AlongX();
    m_pManager->SetCamera(camera);
    ZrRefPtr<ZrTreesInstance> a = Place(20, 0), b = Place(30, -6);
    ZrTreesForest* forest = m_pManager->GetDefaultForest();
    ASSERT_TRUE(forest->InitTreeGraphics());
    ASSERT_TRUE(forest->SetupView(ZrTreesForest::MAIN_VIEW));
    ASSERT_TRUE(forest->Cull(ZrTreesForest::MAIN_VIEW));
    ASSERT_EQ(forest->GetMainCull().GetInstanceCount(), 2u);
    // Both fade; the first then moves by the last bit of x, so the culled copy no longer finds it.
    a->FadeOut();
    b->FadeOut();
    s_uTreesTestNow += 250;
    const f32 moved[3] = {std::nextafter(20.0f, 100.0f), 0, 0};
    a->SetPosition(moved);
    forest->UpdateInstanceAlphas();
    EXPECT_EQ(forest->GetTransparentInstanceCount(), 1);
    ASSERT_EQ(forest->GetInstanceAlphas().size(), 2u);
    // The moved one's slot keeps the 1.0 it was made with; the other holds its fading opacity.
    const std::vector<f32>& alphas = forest->GetInstanceAlphas();
    const f32 fading = ZrTreesFader::MIN_ALPHA + ZrTreesFader::RANGE * (1.0f - Eased(250));
    EXPECT_TRUE((alphas[0] == 1.0f && alphas[1] == fading) || (alphas[1] == 1.0f && alphas[0] == fading))
        << alphas[0] << " " << alphas[1];
    // Once a pass has run, an unchanged view needs no cull; a moved camera does.
    forest->RenderGrass(false); // clears the per-frame flags without a device
    EXPECT_FALSE(forest->SetupView(ZrTreesForest::MAIN_VIEW));
    EXPECT_FALSE(forest->Cull(ZrTreesForest::MAIN_VIEW));
    EnPointer<EnCamera> moved2 = AlongX(1.0f);
    m_pManager->SetCamera(moved2);
    EXPECT_TRUE(forest->SetupView(ZrTreesForest::MAIN_VIEW));
}

TEST_F(ZrTreesInstanceTest, SplitZeroReCullsOnAnyMoveAndSplitTwoOnlyBeyondSixteenUnits)
{
    ZrRefPtr<ZrTreesInstance> a = Place(20, 0);
    ZrTreesForest* forest = m_pManager->GetDefaultForest();
    EnPointer<ZrTreesRenderClick> shadows = new ZrTreesRenderClick(ZrTreesRenderClick::KIND_SHADOWS);
    m_pManager->SetShadowSplitsClick(shadows);
    EnPointer<EnCamera> split = AlongX(0.0f);
    shadows->AddSplit(split, split->GetViewFrustum());
    struct Step
    {
        f32 m_fX;
        bool m_bSplit0, m_bSplit2;
    };
    // From rest: the first look at each split culls; small moves re-cull split 0 only; 17 units re-cull split 2.
    const Step steps[] = {{0.5f, true, true}, {1.0f, true, false}, {10.0f, true, false}, {17.5f, true, true}};
    for (const Step& s : steps) {
        EnPointer<EnCamera> camera = AlongX(s.m_fX);
        m_pManager->SetShadowCamera(camera, camera->GetViewFrustum());
        const bool zero = forest->SetupView(0);
        const bool two = forest->SetupView(2);
        EXPECT_EQ(zero, s.m_bSplit0) << s.m_fX;
        EXPECT_EQ(two, s.m_bSplit2) << s.m_fX;
        forest->MarkSplitUpToDate(0);
        forest->MarkSplitUpToDate(2);
    }
    // Without splits no split needs a cull.
    shadows->ClearSplits();
    EnPointer<EnCamera> far = AlongX(100.0f);
    m_pManager->SetShadowCamera(far, far->GetViewFrustum());
    EXPECT_FALSE(forest->SetupView(0));
    m_pManager->SetShadowSplitsClick(nullptr);
}

TEST_F(ZrTreesInstanceTest, AForestInALevelWithoutShadowsRegistersTwoCullTasks)
{
    m_kFiles.Set(u"threaded.xml", "<params><settings name=\"ZR_TREES_MULTI-THREADED\" value=\"true\"/>"
                                  "<settings name=\"ZR_TREES_CULLING_BY_THREAD\" value=\"true\"/></params>");
    m_pManager->SetAffinityMaskOverride(0x3);
    m_pManager->LoadConfiguration(ZrPath(u"threaded.xml"));
    ASSERT_EQ(m_pManager->GetCullingThreadCount(), 2u);
    ASSERT_EQ(m_pManager->GetRenderInfo().m_iShadowMapCount, 0);
    ZrRefPtr<ZrTreesForest> forest = new ZrTreesForest();
    EXPECT_EQ(m_pManager->GetCullingThread(0)->GetCullTaskCount(), 1u);
    EXPECT_EQ(m_pManager->GetCullingThread(1)->GetCullTaskCount(), 1u);
}
