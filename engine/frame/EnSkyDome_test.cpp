// EnSkyDome tests: the tessellation counts and ring spacing, the mesh layout and properties, the atmosphere's extra
// data on the mesh, the stages, and the refresh in the update passes.
#include "engine/frame/EnSkyDome.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/main/EnZBufferProperty.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
class EnSkyDomeTest : public testing::Test
{
protected:
    void Pass(EnAVObject* pk) { pk->UpdateWithProcess(m_kProcess); }
    static std::vector<f32> Stream(const EnMesh* pkMesh, const char* pcName)
    {
        EnDataStreamElementLock kLock(pkMesh, EnFixedString(pcName), 0, EnDataStreamElement::F_FLOAT32_3,
                                      EnDataStream::LOCK_READ | EnDataStream::LOCK_TOOL_READ);
        if (!kLock.DataIsLocked())
            return {};
        u32 uStride = 0;
        const u8* pu = kLock.ElementAt(0, uStride);
        std::vector<f32> k;
        for (u32 i = 0; i < kLock.GetCount(0); ++i, pu += uStride) {
            const f32* pf = reinterpret_cast<const f32*>(pu);
            k.insert(k.end(), {pf[0], pf[1], pf[2]});
        }
        return k;
    }
    EnTestMaterialScope m_kScope;
    EnUpdateProcess m_kProcess;
};

// Writes a fog-colour stage that multiplies.
class FogStage : public EnSkyDome::Stage
{
public:
    void Apply(EnMesh* pkMesh, u32 uStage, EnSkyMaterial*) override
    {
        ++m_uApplied;
        EnSkyMaterial::SetStageConfiguration(pkMesh, uStage, EnSkyMaterial::COLOR_FOG, EnSkyMaterial::MODIFIER_NONE,
                                             EnSkyMaterial::BLEND_MULTIPLY);
        SetChanged(false);
    }
    u32 m_uApplied = 0;
};
} // namespace

TEST_F(EnSkyDomeTest, TessellationCounts)
{
    const struct
    {
        f32 fDetail, fAxisBias;
        u32 uSegments, uRings;
    } ROWS[] = {
        {1.0f, 0.6f, 7, 12}, {0.4f, 0.6f, 4, 1}, {2.0f, 0.5f, 20, 20}, {1.0f, 0.0f, 20, 1},
        {1.0f, 1.0f, 4, 20}, {-3.0f, 0.6f, 4, 1}, {1e30f, 0.6f, 159, 240},
    };
    for (const auto& k : ROWS) {
        u32 uSegments = 0, uRings = 0;
        EnSkyDome::GetTessellation(k.fDetail, k.fAxisBias, uSegments, uRings);
        EXPECT_EQ(uSegments, k.uSegments) << k.fDetail << " " << k.fAxisBias;
        EXPECT_EQ(uRings, k.uRings) << k.fDetail << " " << k.fAxisBias;
    }
    EnPointer<EnMesh> spDefault(EnSkyDome::BuildDomeMesh(50000.0f, 1.0f, 0.6f, 0.9f));
    EXPECT_EQ(spDefault->GetTotalVertexCount(), 336u);
    EnPointer<EnMesh> spCoarse(EnSkyDome::BuildDomeMesh(50000.0f, 0.4f, 0.6f, 0.9f));
    EXPECT_EQ(spCoarse->GetTotalVertexCount(), 16u);
}

TEST_F(EnSkyDomeTest, RingElevationsFollowTheHorizonBias)
{
    const f32 HALF_PI = 1.5707964f;
    for (u32 k = 0; k <= 12; ++k) {
        const f32 t = f32(k) / 12.0f;
        EXPECT_FLOAT_EQ(EnSkyDome::GetRingElevation(k, 12, 0.0f), t * HALF_PI) << k;
        EXPECT_NEAR(EnSkyDome::GetRingElevation(k, 12, 1.0f), (1.0f - std::pow(1.0f - t, 3.0f)) * HALF_PI, 1e-6f)
            << k;
    }
    // Rings crowd towards the horizon: the last ring is the narrowest.
    EXPECT_LT(EnSkyDome::GetRingElevation(12, 12, 0.9f) - EnSkyDome::GetRingElevation(11, 12, 0.9f),
              EnSkyDome::GetRingElevation(1, 12, 0.9f) - EnSkyDome::GetRingElevation(0, 12, 0.9f));
}

TEST_F(EnSkyDomeTest, TheMeshIsAStripFromTheZenithToTheHorizonSeenFromInside)
{
    const f32 fRadius = 100.0f;
    EnPointer<EnMesh> sp(EnSkyDome::BuildDomeMesh(fRadius, 1.0f, 0.6f, 0.9f));
    EXPECT_STREQ(sp->GetName(), "SkyDome");
    EXPECT_EQ(sp->GetPrimitiveType(), u32(EnMesh::PRIMITIVE_TRISTRIPS));
    EXPECT_EQ(sp->GetSubmeshCount(), 1u);
    const std::vector<f32> kPositions = Stream(sp, "POSITION");
    const std::vector<f32> kNormals = Stream(sp, "NORMAL");
    ASSERT_EQ(kPositions.size(), 336u * 3);
    ASSERT_EQ(kNormals.size(), 336u * 3);
    EXPECT_EQ(kPositions[0], 0.0f);
    EXPECT_EQ(kPositions[1], 0.0f);
    EXPECT_EQ(kPositions[2], fRadius);
    EXPECT_EQ(kNormals[2], -1.0f);
    for (size_t i = 0; i < 336; ++i) {
        const EnPoint3 p(kPositions[3 * i], kPositions[3 * i + 1], kPositions[3 * i + 2]);
        const EnPoint3 n(kNormals[3 * i], kNormals[3 * i + 1], kNormals[3 * i + 2]);
        EXPECT_NEAR(p.Length(), fRadius, 1e-3f);
        EXPECT_NEAR((p * (1.0f / fRadius) + n).Length(), 0.0f, 1e-5f);
        EXPECT_GE(p.m_fZ, -1e-3f);
    }
    // The last ring's lower vertices lie on the horizon.
    EXPECT_NEAR(kPositions[3 * 335 + 2], 0.0f, 1e-3f);
    EXPECT_NEAR(kPositions[3 * 333 + 2], 0.0f, 1e-3f);
    EXPECT_NEAR(sp->GetModelBound().m_fRadius, fRadius * std::sqrt(1.25f), fRadius * 0.05f);

    auto* pkStencil = static_cast<EnStencilProperty*>(sp->GetProperty(EnProperty::STENCIL));
    ASSERT_NE(pkStencil, nullptr);
    EXPECT_FALSE(pkStencil->GetStencilOn());
    EXPECT_EQ(pkStencil->GetDrawMode(), u16(EnStencilProperty::DRAW_CW));
    EXPECT_EQ(pkStencil->GetMask(), 0xFFFFFFFFu);
    auto* pkDepth = static_cast<EnZBufferProperty*>(sp->GetProperty(EnProperty::ZBUFFER));
    ASSERT_NE(pkDepth, nullptr);
    EXPECT_EQ(pkDepth->GetFlags() & 3u, 0u);
}

TEST_F(EnSkyDomeTest, TheFirstPassBuildsTheMeshWithTheMaterialAndTheAtmosphere)
{
    EnPointer<EnSkyDome> spDome(new EnSkyDome);
    EnPointer<EnAtmosphere> spAtmosphere(new EnAtmosphere);
    spDome->SetAtmosphere(spAtmosphere);
    EXPECT_EQ(spDome->GetMesh(), nullptr);
    EXPECT_EQ(spDome->GetAtmosphere(), spAtmosphere.Get());
    ASSERT_NE(spDome->GetMaterial(), nullptr);
    EXPECT_EQ(spDome->GetMaterial(), EnSkyMaterial::Create());
    Pass(spDome);
    EnMesh* pkMesh = spDome->GetMesh();
    ASSERT_NE(pkMesh, nullptr);
    EXPECT_EQ(pkMesh->GetParent(), spDome.Get());
    EXPECT_FALSE(spDome->IsGeometryDirty());
    for (u32 i = 0; i < EnAtmosphere::PUBLISHED_COUNT; ++i)
        EXPECT_EQ(pkMesh->GetExtraData(EnAtmosphere::GetPublishedName(i)), spAtmosphere->GetPublishedData(i));
    auto* pkMode = EnDynamicCast<EnIntegerExtraData>(pkMesh->GetExtraData("g_AtmosphericCalculationMode"));
    ASSERT_NE(pkMode, nullptr);
    EXPECT_EQ(pkMode->GetValue(), 1);
    EXPECT_NE(pkMesh->GetProperty(EnProperty::TEXTURING), nullptr);
    EnMaterialInstanceList* pkList = EnMaterialInstanceList::Get(pkMesh, false);
    ASSERT_NE(pkList, nullptr);
    EXPECT_GE(pkList->GetActive(), 0);

    // A new atmosphere moves its data onto the existing mesh; a shape change rebuilds it with that data.
    EnPointer<EnAtmosphere> spOther(new EnAtmosphere);
    spDome->SetAtmosphere(spOther);
    EXPECT_EQ(pkMesh->GetExtraData("g_FrameData"), spOther->GetPublishedData(EnAtmosphere::PUBLISHED_FRAME_DATA));
    spDome->SetDetail(0.4f);
    EXPECT_TRUE(spDome->IsGeometryDirty());
    Pass(spDome);
    ASSERT_NE(spDome->GetMesh(), pkMesh);
    EXPECT_EQ(spDome->GetMesh()->GetTotalVertexCount(), 16u);
    EXPECT_EQ(spDome->GetChildCount(), 1u);
    EXPECT_EQ(spDome->GetMesh()->GetExtraData("g_FrameData"),
              spOther->GetPublishedData(EnAtmosphere::PUBLISHED_FRAME_DATA));
}

TEST_F(EnSkyDomeTest, EveryFullPassRefreshesTheModeAndStagesFollowTheirFlags)
{
    EnPointer<EnSkyDome> spDome(new EnSkyDome);
    Pass(spDome);
    EnMesh* pkMesh = spDome->GetMesh();
    // Nothing changed: the full pass still writes the mode.
    EnSkyMaterial::SetAtmosphericCalculationMode(pkMesh, 0);
    spDome->SetAtmosphericCalculationMode(2);
    Pass(spDome);
    EXPECT_EQ(spDome->GetMesh(), pkMesh);
    EXPECT_EQ(EnDynamicCast<EnIntegerExtraData>(pkMesh->GetExtraData("g_AtmosphericCalculationMode"))->GetValue(), 2);

    EnPointer<FogStage> spStage(new FogStage);
    spDome->SetStage(3, spStage);
    EXPECT_TRUE(spDome->AreStagesDirty());
    Pass(spDome);
    EXPECT_FALSE(spDome->AreStagesDirty());
    EXPECT_EQ(spStage->m_uApplied, 1u);
    u32 uSource = 0, uModifier = 0, uBlend = 0;
    EXPECT_TRUE(EnSkyMaterial::GetStageConfiguration(pkMesh, 3, uSource, uModifier, uBlend));
    EXPECT_EQ(uSource, u32(EnSkyMaterial::COLOR_FOG));
    // Unchanged: not applied again; changed: applied at the next pass; disabled: its configuration goes.
    Pass(spDome);
    EXPECT_EQ(spStage->m_uApplied, 1u);
    spStage->SetChanged(true);
    Pass(spDome);
    EXPECT_EQ(spStage->m_uApplied, 2u);
    spStage->SetEnabled(false);
    Pass(spDome);
    EXPECT_FALSE(EnSkyMaterial::GetStageConfiguration(pkMesh, 3, uSource, uModifier, uBlend));
}

TEST_F(EnSkyDomeTest, TheSunLightAffectsTheSky)
{
    EnPointer<EnSkyDome> spDome(new EnSkyDome);
    EnPointer<EnDirectionalLight> spSun(new EnDirectionalLight);
    spDome->SetSunLight(spSun);
    EXPECT_EQ(spDome->GetSunLight(), spSun.Get());
    EXPECT_TRUE(spSun->IsAffectedNode(spDome));
    spDome->SetSunLight(nullptr);
    EXPECT_EQ(spDome->GetSunLight(), nullptr);
}
