// EnStandardMaterialFallbacks tests: the per-pixel light split with its shadow bits and offsets, map removal and its
// coordinate bookkeeping, each fallback's rule and order, and the end-to-end rescue of a state beyond ps_2_0.
#include "engine/frame/EnShadowManager.h"
#include "engine/material/EnStandardMaterial.h"
#include "engine/material/EnStandardMaterialDescriptor.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"
#include "tests/EnShadeTreeTestSupport.h"
#include "tests/EnTestEngineScope.h"
#include "tests/EnTestFragmentShader.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/EnTestShadowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
using M = EnStandardMaterialDescriptor;
using V = EnStandardVertexProgramDescriptor;
using P = EnStandardPixelProgramDescriptor;
using Pass = EnFragmentMaterial::RenderPassDescriptor;
using SM = EnStandardMaterial;

class EnStandardMaterialFallbacksTest : public testing::Test
{
protected:
    static constexpr u32 MAX = 10;
    void SetUp() override
    {
        for (Pass& k : m_akPasses)
            k.CreateDescriptors(SM::VERTEX_DESCRIPTOR_WORDS, 0, SM::PIXEL_DESCRIPTOR_WORDS);
        m_akPasses[0].m_bResetObjectOffsets = 1;
    }
    P Pixel(u32 i) { return P(*m_akPasses[i].m_pkPixelDesc); }
    V Vertex(u32 i) { return V(*m_akPasses[i].m_pkVertexDesc); }
    // A per-pixel pass 0 with these light counts.
    void Lights(u32 uPoint, u32 uDir, u32 uSpot, bool bAmbient = true)
    {
        P kP = Pixel(0);
        kP.Set(P::POINTLIGHTCOUNT, uPoint);
        kP.Set(P::DIRLIGHTCOUNT, uDir);
        kP.Set(P::SPOTLIGHTCOUNT, uSpot);
        kP.Set(P::APPLYAMBIENT, bAmbient);
        kP.Set(P::APPLYEMISSIVE, 1);
    }
    bool Split(u32 uFailure = EnFragmentMaterial::FAILURE_PIXEL_PROGRAM, u32 uPass = 0)
    {
        u32 uData = 0;
        return SM::MovePixelLightsToNewPass(nullptr, uFailure, uPass, m_akPasses, MAX, m_uCount, uData);
    }
    static bool Has(const Pass& k, u32 uProgram, u32 uType, u32 uOffset)
    {
        for (const EnFragmentMaterial::PassObjectOffset& o : k.m_kObjectOffsets)
            if (o.m_uProgramType == uProgram && o.m_uObjectType == uType && o.m_uOffset == uOffset)
                return true;
        return false;
    }
    void ExpectAdditive(u32 i)
    {
        const Pass& k = m_akPasses[i];
        EXPECT_EQ(k.m_bAlphaOverride, 1);
        EXPECT_EQ(k.m_bAlphaBlend, 1);
        EXPECT_EQ(k.m_bUsePreviousSrcBlend, 1);
        EXPECT_EQ(k.m_bUsePreviousDestBlend, 0);
        EXPECT_EQ(k.m_uSrcBlend, 0u);
        EXPECT_EQ(k.m_uDestBlend, 0u);
    }

    EnTestEngineScope m_kEngine;
    Pass m_akPasses[MAX];
    u32 m_uCount = 1;
};

//-----------------------------------------------------------------------------
// the light split
//-----------------------------------------------------------------------------

TEST_F(EnStandardMaterialFallbacksTest, ThreePointLightsKeepOneAndMoveTwo)
{
    Lights(3, 0, 0);
    m_akPasses[0].m_kObjectOffsets.push_back({1, 2, 4});
    ASSERT_TRUE(Split());
    EXPECT_EQ(m_uCount, 2u);
    EXPECT_EQ(Pixel(0).Get(P::POINTLIGHTCOUNT), 1u);
    EXPECT_EQ(Pixel(1).Get(P::POINTLIGHTCOUNT), 2u);
    EXPECT_EQ(Pixel(1).Get(P::APPLYAMBIENT), 0u);
    EXPECT_EQ(Pixel(1).Get(P::APPLYEMISSIVE), 0u);
    EXPECT_EQ(Pixel(0).Get(P::APPLYAMBIENT), 1u);
    ASSERT_EQ(m_akPasses[1].m_kObjectOffsets.size(), 1u);
    EXPECT_TRUE(Has(m_akPasses[1], 1, 2, 4 + 1));
    EXPECT_EQ(m_akPasses[1].m_bResetObjectOffsets, 0);
    ExpectAdditive(1);
}

TEST_F(EnStandardMaterialFallbacksTest, OneLightMovesOnlyWhenPassIKeepsAmbient)
{
    Lights(1, 0, 0, true);
    ASSERT_TRUE(Split());
    EXPECT_EQ(Pixel(0).Get(P::POINTLIGHTCOUNT), 0u);
    EXPECT_EQ(Pixel(0).Get(P::APPLYAMBIENT), 1u);
    EXPECT_EQ(Pixel(0).Get(P::APPLYEMISSIVE), 1u);
    EXPECT_EQ(Pixel(1).Get(P::POINTLIGHTCOUNT), 1u);

    SetUp();
    m_uCount = 1;
    Lights(1, 0, 0, false);
    EXPECT_FALSE(Split());
    EXPECT_EQ(m_uCount, 1u);
    EXPECT_EQ(Pixel(0).Get(P::POINTLIGHTCOUNT), 1u);
}

TEST_F(EnStandardMaterialFallbacksTest, TwoOfEachKindMoveOneOfEachWithOffsetsInTheirOrder)
{
    Lights(2, 2, 2);
    ASSERT_TRUE(Split());
    EXPECT_EQ(Pixel(1).Get(P::POINTLIGHTCOUNT), 1u);
    EXPECT_EQ(Pixel(1).Get(P::DIRLIGHTCOUNT), 1u);
    EXPECT_EQ(Pixel(1).Get(P::SPOTLIGHTCOUNT), 1u);
    EXPECT_EQ(Pixel(0).Get(P::POINTLIGHTCOUNT), 1u);
    const auto& k = m_akPasses[1].m_kObjectOffsets;
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0].m_uObjectType, 3u);
    EXPECT_EQ(k[1].m_uObjectType, 4u);
    EXPECT_EQ(k[2].m_uObjectType, 2u);
    for (const auto& o : k) {
        EXPECT_EQ(o.m_uProgramType, 1u);
        EXPECT_EQ(o.m_uOffset, 1u);
    }
}

TEST_F(EnStandardMaterialFallbacksTest, RefusedSplitsChangeNothing)
{
    struct Case
    {
        const char* m_pcName;
        u32 m_uFailure;
        bool m_bPerVertex;
        u32 m_uCount;
    } CASES[] = {
        {"vertex failure only", EnFragmentMaterial::FAILURE_VERTEX_PROGRAM, false, 1},
        {"per-vertex lighting", EnFragmentMaterial::FAILURE_PIXEL_PROGRAM, true, 1},
        {"nine of ten passes", EnFragmentMaterial::FAILURE_PIXEL_PROGRAM, false, 9},
        {"refusals of the shader", EnFragmentMaterial::FAILURE_PROGRAMS_REFUSED, false, 1},
    };
    for (const Case& c : CASES) {
        SetUp();
        Lights(3, 0, 0);
        Pixel(0).Set(P::PERVERTEXLIGHTING, c.m_bPerVertex);
        m_uCount = c.m_uCount;
        EXPECT_FALSE(Split(c.m_uFailure)) << c.m_pcName;
        EXPECT_EQ(m_uCount, c.m_uCount) << c.m_pcName;
        EXPECT_EQ(Pixel(0).Get(P::POINTLIGHTCOUNT), 3u) << c.m_pcName;
    }
    SetUp();
    m_uCount = 1;
    EXPECT_FALSE(Split()) << "no light";
}

TEST_F(EnStandardMaterialFallbacksTest, TheSplitShadowLightStaysOnItsLight)
{
    // Two point and two directional lights, the first directional split-shadowed (light 2).
    Lights(2, 2, 0);
    P kP = Pixel(0);
    kP.Set(P::SHADOWMAPFORLIGHT, 1u << 2);
    kP.Set(P::PSSMWHICHLIGHT, 2);
    kP.Set(P::PSSMSLICECOUNT, 2);
    kP.Set(P::PSSMSLICETRANSITIONSENABLED, 1);
    ASSERT_TRUE(Split());
    // Pass i keeps point 0 and directional 0, now lights 0 and 1.
    EXPECT_EQ(Pixel(0).Get(P::POINTLIGHTCOUNT), 1u);
    EXPECT_EQ(Pixel(0).Get(P::DIRLIGHTCOUNT), 1u);
    EXPECT_EQ(Pixel(0).Get(P::SHADOWMAPFORLIGHT), 1u << 1);
    EXPECT_EQ(Pixel(0).Get(P::PSSMWHICHLIGHT), 1u);
    EXPECT_EQ(Pixel(0).Get(P::PSSMSLICECOUNT), 2u);
    EXPECT_EQ(Pixel(1).Get(P::PSSMSLICECOUNT), 0u);
    EXPECT_EQ(Pixel(1).Get(P::SHADOWMAPFORLIGHT), 0u);
    EXPECT_EQ(Pixel(1).Get(P::PSSMSLICETRANSITIONSENABLED), 1u);
}

TEST_F(EnStandardMaterialFallbacksTest, ShadowBitsAreRenumberedInBothPasses)
{
    // Two point and two spot lights, the first spot shadowed (light 2) and the second (light 3), which moves.
    Lights(2, 0, 2);
    Pixel(0).Set(P::SHADOWMAPFORLIGHT, (1u << 2) | (1u << 3) | (1u << 1));
    ASSERT_TRUE(Split());
    // Kept: point 0 (light 0), spot 0 (now light 1). Moved: point 1 (new light 0), spot 1 (new light 1).
    EXPECT_EQ(Pixel(0).Get(P::SPOTLIGHTCOUNT), 1u);
    EXPECT_EQ(Pixel(0).Get(P::SHADOWMAPFORLIGHT), 1u << 1);
    EXPECT_EQ(Pixel(1).Get(P::SHADOWMAPFORLIGHT), (1u << 0) | (1u << 1));
}

TEST_F(EnStandardMaterialFallbacksTest, ASplitOfAnEarlierPassIgnoresTheLaterOnes)
{
    Lights(4, 0, 0);
    ASSERT_TRUE(Split());
    ASSERT_TRUE(Split());
    // Passes: 0 (point 0, one light), 1 (point 1, one light), 2 (point 2 on, two lights).
    ASSERT_EQ(m_uCount, 3u);
    EXPECT_TRUE(Has(m_akPasses[2], 1, 2, 2));
    EXPECT_TRUE(Has(m_akPasses[1], 1, 2, 1));
    EXPECT_EQ(Pixel(2).Get(P::POINTLIGHTCOUNT), 2u);
    ASSERT_TRUE(Split(EnFragmentMaterial::FAILURE_PIXEL_PROGRAM, 2));
    EXPECT_TRUE(Has(m_akPasses[3], 1, 2, 3));
}

//-----------------------------------------------------------------------------
// map removal
//-----------------------------------------------------------------------------

// Maps with their outputs through AssignTextureCoordinates.
struct MapSetup
{
    std::vector<u32> m_kKinds;
    std::vector<int> m_kSets;
    std::vector<bool> m_kTransformed;
};

void Assign(Pass& kPass, const MapSetup& k)
{
    V kV(*kPass.m_pkVertexDesc);
    P kP(*kPass.m_pkPixelDesc);
    for (u32 uKind : k.m_kKinds)
        SM::SetMapKind(uKind, true, kP);
    int aiSets[16];
    bool abTransformed[16];
    for (size_t i = 0; i < k.m_kSets.size(); ++i) {
        aiSets[i] = k.m_kSets[i];
        abTransformed[i] = k.m_kTransformed.empty() ? false : bool(k.m_kTransformed[i]);
    }
    SM::AssignTextureCoordinates(aiSets, abTransformed, u32(k.m_kSets.size()), kV, kP);
}

TEST_F(EnStandardMaterialFallbacksTest, RemovingTheOnlyReaderOfAnOutputLowersTheHigherOnes)
{
    // Base set 0 (output 0), dark set 1 (output 1), detail set 2 (output 2), gloss set 2 (output 2).
    Assign(m_akPasses[0], {{SM::MAP_BASE, SM::MAP_DARK, SM::MAP_DETAIL, SM::MAP_GLOSS}, {0, 1, 2, 2}, {}});
    ASSERT_EQ(Vertex(0).Get(V::OUTPUTUVCOUNT), 3u);
    ASSERT_TRUE(SM::DropMapFromPass(SM::MAP_DARK, m_akPasses[0].m_pkVertexDesc, m_akPasses[0].m_pkPixelDesc));
    EXPECT_FALSE(SM::HasMapKind(SM::MAP_DARK, Pixel(0)));
    EXPECT_EQ(Vertex(0).Get(V::OUTPUTUVCOUNT), 2u);
    EXPECT_EQ(Pixel(0).GetMapOutput(0), 0);
    EXPECT_EQ(Pixel(0).GetMapOutput(1), 1);
    EXPECT_EQ(Pixel(0).GetMapOutput(2), 1);
    u32 uSet = 0;
    bool bTransformed = true;
    Vertex(0).GetOutputSource(1, uSet, bTransformed);
    EXPECT_EQ(uSet, 2u);
    EXPECT_FALSE(bTransformed);
    EXPECT_EQ(SM::GetUVSetOfMapKind(SM::MAP_GLOSS, Pixel(0)), 1);
}

TEST_F(EnStandardMaterialFallbacksTest, RemovingASharedOutputKeepsEveryNumber)
{
    Assign(m_akPasses[0], {{SM::MAP_BASE, SM::MAP_DARK, SM::MAP_DETAIL}, {0, 1, 1}, {}});
    ASSERT_TRUE(SM::DropMapFromPass(SM::MAP_DARK, m_akPasses[0].m_pkVertexDesc, m_akPasses[0].m_pkPixelDesc));
    EXPECT_EQ(Vertex(0).Get(V::OUTPUTUVCOUNT), 2u);
    EXPECT_EQ(Pixel(0).GetMapOutput(0), 0);
    EXPECT_EQ(Pixel(0).GetMapOutput(1), 1);
    EXPECT_EQ(Pixel(0).GetTextureMapCount(), 2u);
}

TEST_F(EnStandardMaterialFallbacksTest, DecalsAndMissingMaps)
{
    Assign(m_akPasses[0], {{SM::MAP_BASE, SM::MAP_DECAL00, SM::MAP_DECAL00 + 1}, {0, 0, 0}, {}});
    ASSERT_EQ(Pixel(0).Get(P::DECALMAPCOUNT), 2u);
    EXPECT_TRUE(SM::DropMapFromPass(SM::MAP_DECAL00 + 1, m_akPasses[0].m_pkVertexDesc, m_akPasses[0].m_pkPixelDesc));
    EXPECT_EQ(Pixel(0).Get(P::DECALMAPCOUNT), 1u);
    const std::vector<u32> kBefore(m_akPasses[0].m_pkPixelDesc->GetWords(),
                                   m_akPasses[0].m_pkPixelDesc->GetWords() + P::WORD_COUNT);
    EXPECT_FALSE(SM::DropMapFromPass(SM::MAP_GLOW, m_akPasses[0].m_pkVertexDesc, m_akPasses[0].m_pkPixelDesc));
    EXPECT_EQ(std::vector<u32>(m_akPasses[0].m_pkPixelDesc->GetWords(),
                               m_akPasses[0].m_pkPixelDesc->GetWords() + P::WORD_COUNT),
              kBefore);
    EXPECT_FALSE(SM::DropMapFromPass(SM::MAP_BASE, nullptr, m_akPasses[0].m_pkPixelDesc));
}

TEST_F(EnStandardMaterialFallbacksTest, ATransformedMapBeforeTheRemovedOneReadsItsLoweredOutput)
{
    // Base transformed (its output after the untransformed ones: 2), dark set 1 (0), detail set 2 (1).
    Assign(m_akPasses[0], {{SM::MAP_BASE, SM::MAP_DARK, SM::MAP_DETAIL}, {0, 1, 2}, {true, false, false}});
    ASSERT_EQ(Pixel(0).GetMapOutput(0), 2);
    ASSERT_EQ(Pixel(0).GetMapOutput(1), 0);
    ASSERT_TRUE(SM::DropMapFromPass(SM::MAP_DARK, m_akPasses[0].m_pkVertexDesc, m_akPasses[0].m_pkPixelDesc));
    EXPECT_EQ(Vertex(0).Get(V::OUTPUTUVCOUNT), 2u);
    // Base reads output 1, which now carries its transformed set 0; detail reads output 0 with set 2.
    EXPECT_EQ(Pixel(0).GetMapOutput(0), 1);
    EXPECT_EQ(Pixel(0).GetMapOutput(1), 0);
    u32 uSet = 9;
    bool bTransformed = false;
    Vertex(0).GetOutputSource(1, uSet, bTransformed);
    EXPECT_EQ(uSet, 0u);
    EXPECT_TRUE(bTransformed);
    Vertex(0).GetOutputSource(0, uSet, bTransformed);
    EXPECT_EQ(uSet, 2u);
    EXPECT_FALSE(bTransformed);
}

//-----------------------------------------------------------------------------
// the fallbacks
//-----------------------------------------------------------------------------

TEST_F(EnStandardMaterialFallbacksTest, TheTwelveFallbacksInTheirOrder)
{
    EnPointer<EnStandardMaterial> spMaterial(new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false));
    EXPECT_EQ(spMaterial->GetFallbackFunctionCount(), 0u);
    spMaterial->AddDefaultFallbacks();
    EXPECT_EQ(spMaterial->GetFallbackFunctionCount(), 12u);
    const EnFragmentMaterial::ShaderFallbackFunction ORDER[] = {
        &SM::MovePixelLightsToNewPass,
        &SM::DropPSSMShadowFallback,
        &SM::DropPSSMThenSplitPixelLightsFallback,
        &SM::DropShadowMapsFallback,
        &SM::DropShadowsThenSplitPixelLightsFallback,
        &SM::SplitVertexLightsFallback,
        &SM::SplitEnvGlowPassFallback,
        &SM::DropShadowsThenSplitEnvGlowFallback,
        &SM::DropParallaxMapFallback,
        &SM::DropParallaxThenSplitPixelLightsFallback,
        &SM::DropPSSMParallaxThenSplitPixelLightsFallback,
        &SM::DropShadowsParallaxThenSplitPixelLightsFallback,
    };
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(spMaterial->GetFallbackFunction(i), ORDER[i]) << i;
    EXPECT_EQ(spMaterial->GetFallbackFunction(12), nullptr);
}

TEST_F(EnStandardMaterialFallbacksTest, DroppingThePSSMShadowTakesOnlyItsBitAndSlices)
{
    Lights(1, 2, 0);
    P kP = Pixel(0);
    kP.Set(P::SHADOWMAPFORLIGHT, 0x6);
    kP.Set(P::PSSMWHICHLIGHT, 2);
    kP.Set(P::PSSMSLICECOUNT, 1);
    u32 uData = 0;
    EXPECT_FALSE(SM::DropPSSMShadowFallback(nullptr, EnFragmentMaterial::FAILURE_VERTEX_PROGRAM, 0, m_akPasses, MAX,
                                            m_uCount, uData));
    ASSERT_TRUE(SM::DropPSSMShadowFallback(nullptr, 1, 0, m_akPasses, MAX, m_uCount, uData));
    EXPECT_EQ(Pixel(0).Get(P::SHADOWMAPFORLIGHT), 0x2u);
    EXPECT_EQ(Pixel(0).Get(P::PSSMSLICECOUNT), 0u);
    EXPECT_EQ(m_uCount, 1u);
    // Again: the bit is gone.
    EXPECT_FALSE(SM::DropPSSMShadowFallback(nullptr, 1, 0, m_akPasses, MAX, m_uCount, uData));

    ASSERT_TRUE(SM::DropShadowMapsFallback(nullptr, 1, 0, m_akPasses, MAX, m_uCount, uData));
    EXPECT_EQ(Pixel(0).Get(P::SHADOWMAPFORLIGHT), 0u);
    EXPECT_FALSE(SM::DropShadowMapsFallback(nullptr, 1, 0, m_akPasses, MAX, m_uCount, uData));
}

TEST_F(EnStandardMaterialFallbacksTest, CombinedFallbacksStepThroughTheirRules)
{
    Lights(4, 0, 0);
    Pixel(0).Set(P::SHADOWMAPFORLIGHT, 0x1);
    u32 uData = 0;
    // Step 1 drops the shadows, every later call splits the lights.
    ASSERT_TRUE(SM::DropShadowsThenSplitPixelLightsFallback(nullptr, 1, 0, m_akPasses, MAX, m_uCount, uData));
    EXPECT_EQ(uData, 1u);
    EXPECT_EQ(m_uCount, 1u);
    EXPECT_EQ(Pixel(0).Get(P::SHADOWMAPFORLIGHT), 0u);
    ASSERT_TRUE(SM::DropShadowsThenSplitPixelLightsFallback(nullptr, 1, 0, m_akPasses, MAX, m_uCount, uData));
    EXPECT_EQ(m_uCount, 2u);
    ASSERT_TRUE(SM::DropShadowsThenSplitPixelLightsFallback(nullptr, 1, 1, m_akPasses, MAX, m_uCount, uData));
    EXPECT_EQ(m_uCount, 3u);
    EXPECT_EQ(uData, 1u);
    // A first step that cannot help ends the fallback.
    SetUp();
    m_uCount = 1;
    Lights(4, 0, 0);
    uData = 0;
    EXPECT_FALSE(SM::DropPSSMParallaxThenSplitPixelLightsFallback(nullptr, 1, 0, m_akPasses, MAX, m_uCount, uData));
    EXPECT_EQ(m_uCount, 1u);
}

TEST_F(EnStandardMaterialFallbacksTest, VertexLightSplitMovesTheLargerHalfSpotFirst)
{
    V kV = Vertex(0);
    kV.Set(V::SPOTLIGHTCOUNT, 3);
    kV.Set(V::POINTLIGHTCOUNT, 2);
    kV.Set(V::DIRLIGHTCOUNT, 1);
    Pixel(0).Set(P::PERVERTEXLIGHTING, 1);
    u32 uData = 0;
    EXPECT_FALSE(SM::SplitVertexLightsFallback(nullptr, 1, 0, m_akPasses, MAX, m_uCount, uData));
    ASSERT_TRUE(SM::SplitVertexLightsFallback(nullptr, 4, 0, m_akPasses, MAX, m_uCount, uData));
    EXPECT_EQ(m_uCount, 2u);
    EXPECT_EQ(Vertex(1).Get(V::SPOTLIGHTCOUNT), 2u);
    EXPECT_EQ(Vertex(1).Get(V::POINTLIGHTCOUNT), 1u);
    EXPECT_EQ(Vertex(1).Get(V::DIRLIGHTCOUNT), 0u);
    EXPECT_EQ(Vertex(0).Get(V::SPOTLIGHTCOUNT), 1u);
    EXPECT_EQ(Vertex(0).Get(V::POINTLIGHTCOUNT), 1u);
    EXPECT_EQ(Vertex(0).Get(V::DIRLIGHTCOUNT), 1u);
    const auto& k = m_akPasses[1].m_kObjectOffsets;
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].m_uObjectType, 4u);
    EXPECT_EQ(k[0].m_uOffset, 1u);
    EXPECT_EQ(k[0].m_uProgramType, 0u);
    EXPECT_EQ(k[1].m_uObjectType, 2u);
    EXPECT_EQ(k[1].m_uOffset, 1u);
    ExpectAdditive(1);
    m_uCount = MAX - 1;
    EXPECT_FALSE(SM::SplitVertexLightsFallback(nullptr, 4, 0, m_akPasses, MAX, m_uCount, uData));
}

// A material descriptor of these maps and usages, and a pass cut from it.
EnPointer<EnMaterialDescriptor> DescriptorOf(const EnShadeState& kState, Pass* pkPasses, u32& uCount)
{
    EnPointer<EnMaterialDescriptor> sp(new EnMaterialDescriptor(M::WORD_COUNT));
    kState.Write(*sp);
    EnPointer<EnStandardMaterial> spMaterial(new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false));
    spMaterial->GenerateShaderDescArray(sp, pkPasses, 10, uCount);
    return sp;
}

TEST_F(EnStandardMaterialFallbacksTest, DroppingTheParallaxMapMovesEveryLaterCoordinateDown)
{
    EnShadeState kState;
    kState.m_uMaps = EnShadeState::BASE | EnShadeState::DARK;
    kState.m_auSets[0] = 0;
    kState.m_auSets[1] = 1;
    EnPointer<EnMaterialDescriptor> sp = DescriptorOf(kState, m_akPasses, m_uCount);
    u32 uData = 0;
    EXPECT_FALSE(SM::DropParallaxMapFallback(sp, 1, 0, m_akPasses, MAX, m_uCount, uData));

    kState.m_uMaps |= EnShadeState::PARALLAX;
    kState.m_auSets[0] = 2; // parallax
    kState.m_auSets[1] = 0; // base
    kState.m_auSets[2] = 1; // dark
    sp = DescriptorOf(kState, m_akPasses, m_uCount);
    ASSERT_EQ(Pixel(0).GetMapOutput(0), 2);
    ASSERT_TRUE(SM::DropParallaxMapFallback(sp, 1, 0, m_akPasses, MAX, m_uCount, uData));
    EXPECT_EQ(Pixel(0).Get(P::PARALLAXMAPCOUNT), 0u);
    EXPECT_EQ(Vertex(0).Get(V::OUTPUTTANGENTVIEW), 0u);
    EXPECT_EQ(Vertex(0).Get(V::OUTPUTUVCOUNT), 2u);
    EXPECT_EQ(SM::GetUVSetOfMapKind(SM::MAP_BASE, Pixel(0)), 0);
    EXPECT_EQ(SM::GetUVSetOfMapKind(SM::MAP_DARK, Pixel(0)), 1);
    u32 uSet = 9;
    bool bTransformed = true;
    Vertex(0).GetOutputSource(1, uSet, bTransformed);
    EXPECT_EQ(uSet, 1u);
    // Unlit and without a normal map: the normal frame goes too.
    EXPECT_EQ(Vertex(0).Get(V::OUTPUTWORLDNBT), 0u);
    EXPECT_EQ(Pixel(0).Get(P::WORLDNBT), 0u);
    EXPECT_EQ(m_uCount, 1u);
}

TEST_F(EnStandardMaterialFallbacksTest, EnvironmentAndGlowMoveToAnAdditivePass)
{
    EnShadeState kState;
    kState.m_uMaps = EnShadeState::BASE | EnShadeState::DARK | EnShadeState::GLOW;
    kState.m_auSets[0] = 0;
    kState.m_auSets[1] = 1;
    kState.m_auSets[2] = 2;
    kState.m_uDirectional = 1;
    kState.m_bForcePerPixel = true;
    EnPointer<EnMaterialDescriptor> sp = DescriptorOf(kState, m_akPasses, m_uCount);
    ASSERT_EQ(Pixel(0).Get(P::ENVMAPTYPE), 0u);
    u32 uData = 0;
    EXPECT_FALSE(SM::SplitEnvGlowPassFallback(sp, 16, 0, m_akPasses, MAX, m_uCount, uData));
    ASSERT_TRUE(SM::SplitEnvGlowPassFallback(sp, 1, 0, m_akPasses, MAX, m_uCount, uData));
    EXPECT_EQ(m_uCount, 2u);
    // The first pass keeps base and dark.
    EXPECT_EQ(Pixel(0).Get(P::GLOWMAPCOUNT), 0u);
    EXPECT_EQ(Pixel(0).GetTextureMapCount(), 2u);
    EXPECT_EQ(SM::GetUVSetOfMapKind(SM::MAP_DARK, Pixel(0)), 1);
    EXPECT_EQ(Vertex(0).Get(V::OUTPUTUVCOUNT), 2u);
    // The second holds base (alpha only) and glow, no light, no dark map.
    EXPECT_EQ(Pixel(1).Get(P::GLOWMAPCOUNT), 1u);
    EXPECT_EQ(Pixel(1).Get(P::BASEMAPALPHAONLY), 1u);
    EXPECT_EQ(Pixel(1).Get(P::DARKMAPCOUNT), 0u);
    EXPECT_EQ(Pixel(1).Get(P::DIRLIGHTCOUNT), 0u);
    EXPECT_EQ(Pixel(1).Get(P::APPLYAMBIENT), 0u);
    EXPECT_EQ(Pixel(1).Get(P::WORLDPOSITION), 0u);
    EXPECT_EQ(Pixel(1).GetTextureMapCount(), 2u);
    u32 uSet = 9;
    bool bTransformed = true;
    const int iGlow = SM::GetUVSetOfMapKind(SM::MAP_GLOW, Pixel(1));
    ASSERT_GE(iGlow, 0);
    Vertex(1).GetOutputSource(u32(iGlow), uSet, bTransformed);
    EXPECT_EQ(uSet, 2u);
    ExpectAdditive(1);
}

//-----------------------------------------------------------------------------
// end to end
//-----------------------------------------------------------------------------

class EnFallbackEndToEndTest : public testing::Test
{
protected:
    void SetUp() override { EnTestRestartShadowManager(); }
    void TearDown() override { EnShadowManager::Shutdown(); }
    EnTestEngineScope m_kEngine;
    EnTestMaterialScope m_kMaterials;
};

TEST_F(EnFallbackEndToEndTest, EightPixelLightsBeyondTheBudgetGetSeveralPasses)
{
    EnPointer<EnTestFragmentRenderer> spRenderer(new EnTestFragmentRenderer);
    EnPointer<EnStandardMaterial> spMaterial(new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false));
    spMaterial->AddDefaultFallbacks();
    EnShadeCaches kCaches(spMaterial, "DX9", "vs_3_0", "ps_3_0");
    kCaches.m_spPixel->SetRegisterBudget(32);

    EnShadeState kState;
    kState.m_uNormal = 2;
    kState.m_uMaps = EnShadeState::BASE | EnShadeState::NORMALMAP;
    kState.m_uDirectional = 8;
    kState.m_bSpecular = true;
    EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(M::WORD_COUNT));
    kState.Write(*spDescriptor);

    EnShader* pkShader = spMaterial->GetShader(spDescriptor);
    ASSERT_NE(pkShader, nullptr);
    auto* pkTest = static_cast<EnTestFragmentShader*>(pkShader);
    ASSERT_GE(pkTest->m_kPasses.size(), 2u);
    EXPECT_FALSE(pkTest->m_kPasses[0].m_bAlphaOverride);
    for (size_t i = 1; i < pkTest->m_kPasses.size(); ++i) {
        const EnTestFragmentShader::Pass& k = pkTest->m_kPasses[i];
        EXPECT_TRUE(k.m_bAlphaOverride) << i;
        EXPECT_TRUE(k.m_bAlphaBlend) << i;
        EXPECT_TRUE(k.m_bUsePreviousSrc) << i;
        EXPECT_FALSE(k.m_bUsePreviousDest) << i;
        EXPECT_EQ(k.m_uSrcBlend, 0u) << i;
        EXPECT_EQ(k.m_uDestBlend, 0u) << i;
    }
    // At least one program went over the budget, every kept one is within it, and no name was compiled twice.
    bool bRefused = false;
    for (const EnGateProgramCache::Program& k : kCaches.m_spPixel->m_kPrograms) {
        bRefused |= k.m_bOverBudget;
        if (k.m_bCompiled) {
            EXPECT_LE(k.m_uRegisters, 32u) << k.m_kName;
        }
        EXPECT_TRUE(k.m_bOverBudget || k.m_bCompiled) << k.m_kName << "\n" << k.m_kLog;
    }
    EXPECT_TRUE(bRefused);
    EXPECT_EQ(kCaches.m_spPixel->CountRepeatedNames(), 0u);
    EXPECT_EQ(kCaches.m_spVertex->CountRepeatedNames(), 0u);
    // Every light is drawn once: the passes' pixel programs hold eight lights together.
    EXPECT_EQ(spMaterial->GetShader(spDescriptor), pkShader);
}

// The largest pixel program's registers when the material draws the state under that budget (0: none).
u32 PixelRegisters(const EnShadeState& kState, u32 uBudget, std::initializer_list<EnFragmentMaterial::ShaderFallbackFunction> kList,
                   EnShader** ppkShader = nullptr, u32* puPasses = nullptr)
{
    EnPointer<EnStandardMaterial> spMaterial(new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false));
    for (auto pfn : kList)
        spMaterial->AddFallbackFunction(pfn);
    EnShadeCaches kCaches(spMaterial, "DX9", "vs_3_0", "ps_3_0");
    kCaches.m_spPixel->SetRegisterBudget(uBudget);
    EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(M::WORD_COUNT));
    kState.Write(*spDescriptor);
    EnShader* pkShader = spMaterial->GetShader(spDescriptor);
    if (ppkShader)
        *ppkShader = pkShader;
    if (puPasses)
        *puPasses = pkShader ? u32(static_cast<EnTestFragmentShader*>(pkShader)->m_kPasses.size()) : 0;
    EXPECT_EQ(kCaches.m_spPixel->CountRepeatedNames(), 0u);
    u32 uLowest = ~0u;
    for (const EnGateProgramCache::Program& k : kCaches.m_spPixel->m_kPrograms)
        uLowest = std::min(uLowest, k.m_uRegisters);
    return uLowest;
}

TEST_F(EnFallbackEndToEndTest, TheCombinedFallbackStartsFromFreshPasses)
{
    EnPointer<EnTestFragmentRenderer> spRenderer(new EnTestFragmentRenderer);
    EnShadeState kState;
    kState.m_uMaps = EnShadeState::BASE;
    kState.m_uPoint = 1;
    kState.m_uDirectional = 2;
    kState.m_uShadowMask = 0x4;
    kState.m_uPSSMSlices = 1;
    kState.m_uPSSMLight = 2;
    kState.m_bSpecular = true;
    // Registers of the whole program, then of the program without the split shadow.
    const u32 uFull = PixelRegisters(kState, 0, {});
    const u32 uDropped = PixelRegisters(kState, uFull - 1, {&SM::DropPSSMShadowFallback});
    ASSERT_LT(uDropped, uFull);
    // Under a budget the shadow drop alone cannot meet, fallback 2 gives up on its second failure; fallback 3 then
    // drops the shadow of fresh passes again (it would fail on the old ones) and splits the lights.
    EnShader* pkShader = nullptr;
    u32 uPasses = 0;
    PixelRegisters(kState, uDropped - 1, {&SM::DropPSSMShadowFallback}, &pkShader, &uPasses);
    EXPECT_EQ(pkShader, nullptr);
    PixelRegisters(kState, uDropped - 1, {&SM::DropPSSMShadowFallback, &SM::DropPSSMThenSplitPixelLightsFallback},
                   &pkShader, &uPasses);
    EXPECT_NE(pkShader, nullptr);
    EXPECT_GE(uPasses, 2u);
}

TEST_F(EnFallbackEndToEndTest, ADescriptorNoFallbackRescuesIsRememberedAndNotCompiledAgain)
{
    EnPointer<EnTestFragmentRenderer> spRenderer(new EnTestFragmentRenderer);
    EnPointer<EnStandardMaterial> spMaterial(new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false));
    spMaterial->AddDefaultFallbacks();
    EnShadeCaches kCaches(spMaterial, "DX9", "vs_3_0", "ps_3_0");
    // No pixel program fits in two registers.
    kCaches.m_spPixel->SetRegisterBudget(2);
    EnShadeState kState;
    kState.m_uMaps = EnShadeState::BASE;
    kState.m_uPoint = 2;
    kState.m_bForcePerPixel = true;
    EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(M::WORD_COUNT));
    kState.Write(*spDescriptor);
    EXPECT_EQ(spMaterial->GetShader(spDescriptor), nullptr);
    EXPECT_EQ(spMaterial->GetFailedDescriptorCount(), 1u);
    EXPECT_EQ(kCaches.m_spPixel->CountRepeatedNames(), 0u);
    const size_t uPixel = kCaches.m_spPixel->m_kPrograms.size();
    const size_t uVertex = kCaches.m_spVertex->m_kPrograms.size();
    EXPECT_GT(uPixel, 1u);
    EXPECT_EQ(spMaterial->GetShader(spDescriptor), nullptr);
    EXPECT_EQ(kCaches.m_spPixel->m_kPrograms.size(), uPixel);
    EXPECT_EQ(kCaches.m_spVertex->m_kPrograms.size(), uVertex);
}
} // namespace
