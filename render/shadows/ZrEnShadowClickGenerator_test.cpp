// ZrEnShadowClickGenerator tests over the recording renderer: the held light orientation, fitting the tight box
// without stability, casters between slice and light moving the near side, views following the slice count, the
// PCF border, the transition settings, the per-slice bias constant and the quality's map size.
#include "render/shadows/ZrEnShadowClickGenerator.h"

#include "app/ZrGameStream.h"
#include "app/ZrRendererManager.h"
#include "core/ZrAllocator.h"
#include "core/ZrXmlDocManager.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/frame/EnShadowRenderClick.h"
#include "engine/main/EnLight.h"
#include "engine/mesh/EnMesh.h"
#include "render/ZrRenderLayerServices.h"
#include "render/ZrShadowGenerator.h"
#include "render/ZrShadowManager.h"
#include "render/shadows/ZrEnPSSMRenderListProcessor.h"
#include "render/shadows/ZrEnPSSMSliceRenderView.h"
#include "scene/ZrLight.h"
#include "scene/ZrScene.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrRecordingManagerScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class ZrEnShadowClickGeneratorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrNodeVisibility::ResetForTests();
        ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
        config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
        config->m_uWidth = 320;
        config->m_uHeight = 240;
        ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
        m_pClicks = ZrShadowManager::Get()->GetClickGenerator();
        ASSERT_TRUE(m_pClicks);
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"sun.xml",
                     "<stream><object class=\"ZrLight\" name=\"S\" type=\"Directional Light\"><shadow "
                     "class=\"ZrShadowGenerator\"><technique name=\"EnPCFShadowTechnique\"/><size_hint "
                     "value=\"1024\"/><depth_bias value=\"0.25\"/><pssm><slices lambda=\"0.5\"><slice index=\"0\"/>"
                     "<slice index=\"1\"/><slice index=\"2\" deph_bias_multiplier=\"1.5\"/><slice index=\"3\" "
                     "deph_bias_multiplier=\"2\"/></slices><transition noise_scale=\"0.5\"/></pssm></shadow>"
                     "</object></stream>");
        ASSERT_TRUE(m_kStream.Load(ZrPath(u"sun.xml"), false)) << m_kStream.GetLastErrorMessage().CStr();
        ZrLight* light = static_cast<ZrLight*>(m_kStream.GetScene()->FindObjectByName(ZrString8("S")));
        m_pGenerator = light->GetShadowGenerator();
        m_pEngine = m_pGenerator->GetEngineGenerator();
        m_pLight = light->GetEngineEffect();
        ASSERT_TRUE(ZrShadowManager::Get()->AddShadowGenerator(m_pGenerator));
        ASSERT_EQ(ZrShadowManager::Get()->GetPssmGenerator(), m_pEngine);
        m_pConfiguration = static_cast<ZrEnPSSMConfiguration*>(m_pGenerator->GetEnPssmConfiguration());
        // The scene camera at the origin looking along +x; the light along +x too, so light space is world space.
        m_spCamera = new EnCamera;
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.4f, -0.4f, 1.0f, 100.0f, false));
        m_spCamera->UpdateWorldData();
        EnShadowManager::GetShadowManager()->SetSceneCamera(m_spCamera);
        // One caster root the light affects.
        m_spRoot = new EnNode;
        m_spRoot->SetWorldBound(EnBound(EnPoint3(0, 0, 0), 100000.0f));
        m_pLight->AttachAffectedNode(m_spRoot);
    }
    void TearDown() override
    {
        m_pLight->DetachAffectedNode(m_spRoot);
        g_bShadowClickGeneratorFavorStability = true;
        g_fPssmSliceTransitionNoiseScale = -1.0f;
        g_uRenderingPssmSlice = ZrEnPSSMSliceRenderView::NO_SLICE;
        ZrShadowManager::Get()->RemoveShadowGenerator(m_pGenerator);
        m_kStream.GetScene()->Clear();
        ZrRendererManager::Destroy();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }

    bool Handle() { return m_pClicks->HandlePSSMDirectionalLight(m_pEngine, m_pLight, true, true, m_pConfiguration); }
    EnShadowRenderClick* Click() { return m_pEngine->GetShadowMap(0)->GetRenderClick(); }
    void TurnLight(f32 angle)
    {
        EnMatrix3 rotation;
        rotation.MakeZRotation(angle);
        m_pLight->SetRotate(rotation);
        m_pLight->UpdateWorldData();
    }
    EnPointer<EnMesh> Caster(const EnPoint3& at, f32 radius)
    {
        EnPointer<EnMesh> object(new EnMesh);
        object->SetWorldBound(EnBound(at, radius));
        m_spRoot->AttachChild(object);
        m_spRoot->SetWorldBound(EnBound(EnPoint3(0, 0, 0), 100000.0f));
        return object;
    }

    ZrRecordingManagerScope m_kRecording;
    ZrMemoryXmlFiles m_kFiles;
    ZrGameStream m_kStream;
    ZrEnShadowClickGenerator* m_pClicks = nullptr;
    ZrShadowGenerator* m_pGenerator = nullptr;
    EnShadowGenerator* m_pEngine = nullptr;
    EnDynamicEffect* m_pLight = nullptr;
    ZrEnPSSMConfiguration* m_pConfiguration = nullptr;
    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnNode> m_spRoot;
};
} // namespace

TEST_F(ZrEnShadowClickGeneratorTest, ASmallTurnKeepsTheSliceOrientationAndALargerOneIsTakenAtOnce)
{
    ASSERT_TRUE(Handle());
    EXPECT_EQ(Click()->GetViews().GetCount(), 4u);
    const EnMatrix3 first = m_pClicks->GetSliceCamera(0)->GetRotate();
    TurnLight(0.01f); // 1 - cos(0.005) is about 1.25e-5, under 1e-4
    ASSERT_TRUE(Handle());
    EXPECT_EQ(m_pClicks->GetSliceCamera(0)->GetRotate(), first);
    EXPECT_EQ(m_pClicks->GetSliceCamera(3)->GetRotate(), first);
    TurnLight(0.2f);
    ASSERT_TRUE(Handle());
    const EnMatrix3 turned = m_pClicks->GetSliceCamera(0)->GetRotate();
    EXPECT_NE(turned, first);
    EXPECT_NEAR(turned.GetColumn(0).m_fX, std::cos(0.2f), 1e-4f);
    // The new orientation is the reference now: a small turn from it is held.
    TurnLight(0.205f);
    ASSERT_TRUE(Handle());
    for (u32 c = 0; c < 3; ++c) {
        const EnPoint3 held = m_pClicks->GetSliceCamera(0)->GetRotate().GetColumn(c);
        EXPECT_NEAR((held - turned.GetColumn(c)).Length(), 0.0f, 1e-6f) << c;
    }
}

TEST_F(ZrEnShadowClickGeneratorTest, StabilitySizesSlicesBySpheresAndWithoutItTheTightBoxIsFitted)
{
    ASSERT_TRUE(Handle());
    for (u32 i = 0; i < 4; ++i) {
        const EnFrustum& f = m_pClicks->GetSliceCamera(i)->GetViewFrustum();
        EXPECT_TRUE(f.m_bOrtho);
        // A cube around the slice's bounding sphere: as wide as high.
        EXPECT_NEAR(f.m_fRight - f.m_fLeft, f.m_fTop - f.m_fBottom, 1e-3f) << i;
    }
    g_bShadowClickGeneratorFavorStability = false;
    ASSERT_TRUE(Handle());
    for (u32 i = 0; i < 4; ++i) {
        const EnFrustum& f = m_pClicks->GetSliceCamera(i)->GetViewFrustum();
        const EnFrustum& tight = m_pClicks->GetTightFrustum(i);
        EXPECT_NEAR(f.m_fRight - f.m_fLeft, tight.m_fRight - tight.m_fLeft, 1e-3f) << i;
        EXPECT_NEAR(f.m_fTop - f.m_fBottom, tight.m_fTop - tight.m_fBottom, 1e-3f) << i;
        // The frustum's aspect is the slice's: 0.5 wide by 0.4 high.
        EXPECT_NEAR((f.m_fRight - f.m_fLeft) / (f.m_fTop - f.m_fBottom), 0.5f / 0.4f, 1e-3f) << i;
    }
}

TEST_F(ZrEnShadowClickGeneratorTest, ATallCasterBetweenSliceAndLightMovesTheNearSide)
{
    g_bShadowClickGeneratorFavorStability = false;
    for (u32 twice = 0; twice < 2; ++twice)
        ASSERT_TRUE(Handle());
    const f32 alone = m_pClicks->GetSliceCamera(0)->GetTranslate().m_fX;
    const f32 aloneNear = m_pClicks->GetTightFrustum(0).m_fNear;
    // Beside the slice in y: no overlap, nothing moves.
    EnPointer<EnMesh> aside = Caster(EnPoint3(-40, 500, 0), 2.0f);
    for (u32 twice = 0; twice < 2; ++twice)
        ASSERT_TRUE(Handle());
    EXPECT_FLOAT_EQ(m_pClicks->GetSliceCamera(0)->GetTranslate().m_fX, alone);
    // Straight up the light's path: the camera and the tight near side move to the caster's front.
    EnPointer<EnMesh> tall = Caster(EnPoint3(-40, 0, 0), 2.0f);
    for (u32 twice = 0; twice < 2; ++twice)
        ASSERT_TRUE(Handle());
    EXPECT_EQ(static_cast<ZrEnPSSMSliceRenderView*>(Click()->GetViews().GetHeadPos()->m_pkElement)->GetSceneCount(), 1u);
    EXPECT_NEAR(m_pClicks->GetSliceCamera(0)->GetTranslate().m_fX, -42.1f, 1e-3f);
    EXPECT_LT(m_pClicks->GetSliceCamera(0)->GetTranslate().m_fX, alone);
    EXPECT_NEAR(m_pClicks->GetTightFrustum(0).m_fNear, 0.1f, 1e-3f);
    EXPECT_NE(m_pClicks->GetTightFrustum(0).m_fNear, aloneNear);
    // The same casters with the tall one moved further up: the next frame's near side follows it, in every slice
    // it overlaps (the slices share the casters' light-space bounds within a frame, never across frames).
    tall->SetWorldBound(EnBound(EnPoint3(-60, 0, 0), 2.0f));
    for (u32 twice = 0; twice < 2; ++twice)
        ASSERT_TRUE(Handle());
    EXPECT_NEAR(m_pClicks->GetSliceCamera(0)->GetTranslate().m_fX, -62.1f, 1e-3f);
    m_spRoot->DetachChild(aside);
    m_spRoot->DetachChild(tall);
}

TEST_F(ZrEnShadowClickGeneratorTest, LinesAndPointsUpTheLightsPathCastNothingAndLeaveTheNearSide)
{
    g_bShadowClickGeneratorFavorStability = false;
    for (u32 twice = 0; twice < 2; ++twice)
        ASSERT_TRUE(Handle());
    const f32 alone = m_pClicks->GetSliceCamera(0)->GetTranslate().m_fX;
    for (const u32 primitive : {u32(EnMesh::PRIMITIVE_LINES), u32(EnMesh::PRIMITIVE_LINESTRIPS),
                                u32(EnMesh::PRIMITIVE_POINTS)}) {
        EnPointer<EnMesh> thin = Caster(EnPoint3(-40, 0, 0), 2.0f);
        thin->SetPrimitiveType(primitive);
        for (u32 twice = 0; twice < 2; ++twice)
            ASSERT_TRUE(Handle());
        EXPECT_EQ(static_cast<ZrEnPSSMSliceRenderView*>(Click()->GetViews().GetHeadPos()->m_pkElement)->GetSceneCount(),
                  0u)
            << EnMesh::GetPrimitiveTypeName(primitive);
        EXPECT_FLOAT_EQ(m_pClicks->GetSliceCamera(0)->GetTranslate().m_fX, alone)
            << EnMesh::GetPrimitiveTypeName(primitive);
        // The same mesh of triangles casts.
        thin->SetPrimitiveType(EnMesh::PRIMITIVE_TRIANGLES);
        for (u32 twice = 0; twice < 2; ++twice)
            ASSERT_TRUE(Handle());
        EXPECT_NEAR(m_pClicks->GetSliceCamera(0)->GetTranslate().m_fX, -42.1f, 1e-3f);
        m_spRoot->DetachChild(thin);
    }
}

TEST_F(ZrEnShadowClickGeneratorTest, ViewsFollowTheSliceCountAndPcfKeepsTwoMoreBorderTexels)
{
    ASSERT_TRUE(Handle());
    ASSERT_EQ(Click()->GetViews().GetCount(), 4u);
    // Slice 3 lies in the first column of the bottom row: its right edge is the border.
    const u32 width = m_pEngine->GetShadowMap(0)->GetTexture()->GetWidth();
    EXPECT_EQ(width, 1024u);
    EXPECT_NEAR(m_pConfiguration->GetSliceViewports()[3].m_fRight, 0.5f - 2.0f / f32(width), 1e-6f);
    EXPECT_TRUE(Click()->GetProcessor()->GetRTTI()->IsKindOf(&ZrEnPSSMRenderListProcessor::ms_RTTI));

    m_pConfiguration->SetSliceCount(3);
    ASSERT_TRUE(Handle());
    EXPECT_EQ(Click()->GetViews().GetCount(), 3u);
    EXPECT_EQ(m_pClicks->GetSliceCount(), 3u);

    m_pEngine->SetShadowTechnique(EnShadowManager::GetShadowManager()->GetKnownShadowTechnique(
        EnFixedString("EnStandardShadowTechnique")));
    m_pConfiguration->SetSliceCount(4);
    ASSERT_TRUE(Handle());
    EXPECT_EQ(Click()->GetViews().GetCount(), 4u);
    EXPECT_NEAR(m_pConfiguration->GetSliceViewports()[3].m_fRight, 0.5f, 1e-6f);
}

TEST_F(ZrEnShadowClickGeneratorTest, TransitionSettingsOverrideOnlyAtZeroOrMore)
{
    ASSERT_TRUE(m_pConfiguration->GetSliceTransitionEnabled());
    ASSERT_TRUE(Handle());
    EXPECT_EQ(m_pConfiguration->GetTransitionNoiseScale(), 0.5f);
    EXPECT_TRUE(m_pClicks->GetTransitionNoiseMap());
    EXPECT_EQ(m_pClicks->GetShadowMapForSlot(EnPSSMShadowClickGenerator::NOISE_TEXTURE_SLOT),
              m_pClicks->GetTransitionNoiseMap());
    g_fPssmSliceTransitionNoiseScale = 0.0f;
    ASSERT_TRUE(Handle());
    EXPECT_EQ(m_pConfiguration->GetTransitionNoiseScale(), 0.0f);
    // The transition matrix keeps its projection onto the light's plane.
    const std::vector<f32>& matrix = m_pConfiguration->GetTransitionMatrix();
    for (u32 index : {2u, 3u, 6u, 7u, 11u, 14u})
        EXPECT_EQ(matrix[index], 0.0f) << index;
    EXPECT_EQ(matrix[10], 1.0f);
    EXPECT_EQ(matrix[15], 1.0f);
}

TEST_F(ZrEnShadowClickGeneratorTest, TheBiasConstantIsScaledOnlyWhileASliceIsDrawn)
{
    ASSERT_TRUE(Handle());
    f32 value[4] = {};
    g_uRenderingPssmSlice = ZrEnPSSMSliceRenderView::NO_SLICE;
    ASSERT_TRUE(m_pClicks->GetPSSMShaderConstant(value, sizeof value, m_pEngine, EnShadowGenerator::CONSTANT_SHADOW_BIAS,
                                                 nullptr));
    const f32 plain = value[0];
    EXPECT_NE(plain, 0.0f);
    const struct
    {
        u8 m_uSlice;
        f32 m_fFactor;
    } ROWS[] = {{0, 1.0f}, {2, 1.5f}, {3, 2.0f}};
    for (const auto& row : ROWS) {
        g_uRenderingPssmSlice = row.m_uSlice;
        ASSERT_TRUE(m_pClicks->GetPSSMShaderConstant(value, sizeof value, m_pEngine,
                                                     EnShadowGenerator::CONSTANT_SHADOW_BIAS, nullptr));
        EXPECT_FLOAT_EQ(value[0], plain * row.m_fFactor) << int(row.m_uSlice);
        // Another constant is never scaled.
        f32 slope[4] = {};
        ASSERT_TRUE(m_pClicks->GetPSSMShaderConstant(slope, sizeof slope, m_pEngine,
                                                     EnShadowGenerator::CONSTANT_SHADOW_SLOPE_BIAS, nullptr));
        EXPECT_EQ(slope[0], m_pEngine->GetSlopeBias());
    }

    // The processor marks the slice of the view whose list it draws, and clears it after.
    EnPointer<ZrEnPSSMRenderListProcessor> processor(new ZrEnPSSMRenderListProcessor());
    g_uCurrentPssmSlice = 3;
    EnRenderObjectList list;
    processor->PreProcessList(&list, &list, nullptr);
    EXPECT_EQ(g_uRenderingPssmSlice, 3);
    processor->PostProcessList(&list, nullptr);
    EXPECT_EQ(g_uRenderingPssmSlice, ZrEnPSSMSliceRenderView::NO_SLICE);
}

TEST_F(ZrEnShadowClickGeneratorTest, QualityOneQuartersTheSizeHint)
{
    m_pEngine->SetSizeHint(2048);
    m_pClicks->SetSizeShift(2);
    ASSERT_TRUE(Handle());
    EXPECT_EQ(m_pEngine->GetShadowMap(0)->GetTexture()->GetWidth(), 512u);
    m_pClicks->SetSizeShift(7);
    EXPECT_EQ(m_pClicks->GetSizeShift(), 2);
    m_pClicks->SetSizeShift(0);
}

TEST_F(ZrEnShadowClickGeneratorTest, TheShadowQualityOptionSetsTheShiftAndTheSwitch)
{
    EnShadowManager::GetShadowManager()->SetRendererShadowSupport(3, 0, 0, 0, 3, 0);
    ZrRenderLayerServices& services = ZrRenderLayerServices::Instance();
    m_pEngine->SetSizeHint(2048);
    const struct
    {
        bool m_bOn;
        u32 m_uDetail;
        u32 m_uSize;
    } ROWS[] = {{true, 2, 512}, {true, 1, 1024}, {true, 0, 2048}};
    for (const auto& row : ROWS) {
        services.SetShadows(row.m_bOn, row.m_uDetail);
        EXPECT_EQ(m_pClicks->GetSizeShift(), row.m_uDetail);
        EXPECT_TRUE(services.AreShadowsEnabled());
        ASSERT_TRUE(Handle());
        EXPECT_EQ(m_pEngine->GetShadowMap(0)->GetTexture()->GetWidth(), row.m_uSize) << row.m_uDetail;
    }
    services.SetShadows(false, 0);
    EXPECT_FALSE(services.AreShadowsEnabled());
    EXPECT_FALSE(m_pGenerator->IsActive());
    services.SetShadows(true, 0);
    EXPECT_TRUE(services.AreShadowsEnabled());
    EXPECT_EQ(ZrShadowManager::Get()->GetPssmGenerator(), m_pEngine);

    const u32 bad = ZrTestCountLog(ZrLogger::ERROR, "ApplyShadowConfiguration - invalid quality value");
    services.SetShadows(true, 3);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "ApplyShadowConfiguration - invalid quality value"), bad + 1);
    EXPECT_EQ(m_pClicks->GetSizeShift(), 0);
    // Another click generator active: logged, nothing changes.
    EnPointer<EnDefaultShadowClickGenerator> other(new EnDefaultShadowClickGenerator(EnFixedString("Other")));
    ASSERT_TRUE(EnShadowManager::GetShadowManager()->SetActiveShadowClickGenerator(other.Get()));
    services.SetShadows(false, 0);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "does not inherit from ZrEnShadowClickGenerator"), 1u);
    EXPECT_TRUE(services.AreShadowsEnabled());
    ASSERT_TRUE(EnShadowManager::GetShadowManager()->SetActiveShadowClickGenerator(m_pClicks));
}

TEST_F(ZrEnShadowClickGeneratorTest, ASteadyFrameWithAMovingCameraAllocatesNothing)
{
    std::vector<EnPointer<EnMesh>> casters;
    for (u32 i = 0; i < 64; ++i)
        casters.push_back(Caster(EnPoint3(5.0f + f32(i % 8) * 6.0f, f32(i / 8) * 3.0f - 12.0f, 0.0f), 1.0f));
    const auto moveCamera = [this](u32 frame) {
        m_spCamera->SetTranslate(EnPoint3(0.0f, 0.25f * f32(frame % 7), 0.1f * f32(frame % 3)));
        m_spCamera->UpdateWorldData();
    };
    // The first frames make the views, lists and maps (the count sees them).
    const u64 start = ZrAllocator::GetThreadAllocationCount();
    for (u32 frame = 0; frame < 3; ++frame) {
        moveCamera(frame);
        ASSERT_TRUE(Handle());
    }
    EXPECT_GT(ZrAllocator::GetThreadAllocationCount() - start, 0u);
    const u64 before = ZrAllocator::GetThreadAllocationCount();
    for (u32 frame = 3; frame < 23; ++frame) {
        moveCamera(frame);
        ASSERT_TRUE(Handle());
    }
    EXPECT_EQ(ZrAllocator::GetThreadAllocationCount() - before, 0u);
    EXPECT_EQ(Click()->GetViews().GetCount(), 4u);
    for (EnPointer<EnMesh>& caster : casters)
        m_spRoot->DetachChild(caster);
}

// The receivers choose their slice at their depth plus up to (constant + multiplier x depth) of noise: the band is
// scaled so that no receiver passes its neighbouring slice, each slice's map reaches back over the band (light and
// camera along +x, so a tight slice spans its depths along x), and the shaders get the scaled band.
TEST_F(ZrEnShadowClickGeneratorTest, TheTransitionBandNeverSendsAReceiverToASliceThatMissesIt)
{
    g_bShadowClickGeneratorFavorStability = false;
    const struct
    {
        bool m_bTransitions;
        f32 m_fConstant, m_fMultiplier, m_fFar;
    } ROWS[] = {{true, 300.0f, 0.0f, 0.0f}, {true, 200.0f, 0.0f, 300.0f}, {true, 2.0f, 0.0f, 0.0f},
                {true, 0.0f, 0.5f, 0.0f},   {false, 300.0f, 0.0f, 0.0f}};
    for (const auto& row : ROWS) {
        m_pConfiguration->SetSliceTransitions(row.m_bTransitions);
        m_pConfiguration->SetTransitionSizeConstant(row.m_fConstant);
        m_pConfiguration->SetTransitionSizeMultiplier(row.m_fMultiplier);
        m_pConfiguration->SetFlag(EnPSSMConfiguration::FLAG_CUSTOM_FAR, row.m_fFar > 0.0f);
        EnFrustum custom = m_pConfiguration->GetCustomFrustum();
        custom.m_fFar = row.m_fFar;
        m_pConfiguration->SetCustomFrustum(custom);
        m_pConfiguration->SetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED, true);
        ASSERT_TRUE(Handle());
        const std::vector<f32>& s = m_pConfiguration->GetSplitDistances();
        ASSERT_EQ(s.size(), 5u);
        EXPECT_FLOAT_EQ(s[4], row.m_fFar > 0.0f ? row.m_fFar : 100.0f);
        const f32 scale = m_pClicks->GetTransitionBandScale();
        const f32 c = scale * row.m_fConstant, m = scale * row.m_fMultiplier;
        EXPECT_LE(scale, 1.0f);
        for (u32 j = 1; j + 1 < 4 && row.m_bTransitions; ++j)
            EXPECT_LE(c + m * s[j], s[j + 1] - s[j] + 1e-3f) << "a receiver just short of split " << j;
        const bool wide = row.m_bTransitions && row.m_fConstant + row.m_fMultiplier * s[1] > s[2] - s[1];
        EXPECT_EQ(scale < 1.0f, wide) << row.m_fConstant;
        for (u32 i = 0; i < 4; ++i) {
            const f32 reach = i == 0 || !row.m_bTransitions ? s[i] : std::fmax(s[0], (s[i] - c) / (1.0f + m));
            EXPECT_NEAR(m_pClicks->GetSliceReach(i), reach, 1e-3f) << i;
            const EnFrustum& tight = m_pClicks->GetTightFrustum(i);
            EXPECT_NEAR(tight.m_fFar - tight.m_fNear, s[i + 1] - reach, 1e-2f) << i;
        }
        f32 value[4] = {};
        ASSERT_TRUE(m_pClicks->GetPSSMShaderConstant(value, sizeof value, m_pEngine,
                                                     EnPSSMShadowClickGenerator::CONSTANT_TRANSITION_SIZE_CONSTANT,
                                                     nullptr));
        EXPECT_FLOAT_EQ(value[0], c);
        ASSERT_TRUE(m_pClicks->GetPSSMShaderConstant(value, sizeof value, m_pEngine,
                                                     EnPSSMShadowClickGenerator::CONSTANT_TRANSITION_SIZE_MULTIPLIER,
                                                     nullptr));
        EXPECT_FLOAT_EQ(value[0], m);
        // The authored values stay as they were (they are saved).
        EXPECT_EQ(m_pConfiguration->GetTransitionSizeConstant(), row.m_fConstant);
    }
}
