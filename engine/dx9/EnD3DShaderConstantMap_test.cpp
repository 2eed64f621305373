// EnD3DShaderConstantMap tests: entries and their kinds, the value layouts the constant cache receives, operators,
// global entries that outlive their caller's registration, predefined and object values (the shadow values of a
// light's generator and map among them), and HLSL resolution.
#include "engine/dx9/EnD3DShaderConstantMap.h"

#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnD3DShaderProgram.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnPSSMShadowClickGenerator.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnTransform.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "engine/main/EnNode.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/d3d9/ZrD3DX.h"
#include "tests/EnTestEngineScope.h"
#include "tests/EnTestShadowManager.h"
#include "tests/EnTestSkinStreams.h"

#include <cmath>
#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr u32 KIND_CONSTANT = 1u << 28, KIND_PREDEFINED = 2u << 28, KIND_ATTRIBUTE = 3u << 28;

class EnD3DShaderConstantMapTest : public testing::Test
{
protected:
    EnD3DShaderConstantMapTest()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::ShutdownDirect3D();
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = 16;
        p.m_uHeight = 16;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        EnD3DProgramCreator::SetRenderer(m_spRenderer);
        EnD3DProgramFactory::Create();
        m_pkFactory = new EnShaderFactory();
        m_pkFactory->IncRefCount();
        EnShaderFactory::SetInstance(m_pkFactory);
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
        m_spProgram = new EnD3DVertexShader(m_spRenderer);
        m_kCall.m_pkMesh = m_spMesh;
    }
    ~EnD3DShaderConstantMapTest() override
    {
        m_spProgram = nullptr;
        m_spMesh = nullptr;
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
        EnShaderFactory::SetInstance(nullptr);
        m_pkFactory->DecRefCount();
        EnD3DProgramFactory::Destroy();
        EnD3DProgramCreator::SetRenderer(nullptr);
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    // Four floats of a vertex float register of the next draw.
    void Register(u32 uRegister, f32* pf) const
    {
        const void* pv = m_spRenderer->GetRenderStateCache()->GetShaderConstantCache()->GetRegister(
            EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT, uRegister);
        ASSERT_NE(nullptr, pv);
        std::memcpy(pf, pv, 16);
    }
    void ExpectRegister(u32 uRegister, f32 a, f32 b, f32 c, f32 d, f32 fTolerance = 0.0f) const
    {
        f32 af[4];
        Register(uRegister, af);
        EXPECT_NEAR(a, af[0], fTolerance) << "c" << uRegister;
        EXPECT_NEAR(b, af[1], fTolerance) << "c" << uRegister;
        EXPECT_NEAR(c, af[2], fTolerance) << "c" << uRegister;
        EXPECT_NEAR(d, af[3], fTolerance) << "c" << uRegister;
    }
    // Register r of a transposed camera matrix: column r of the camera's rows.
    void ExpectColumns(u32 uFirst, const f32* m) const
    {
        for (u32 r = 0; r < 4; ++r)
            ExpectRegister(uFirst + r, m[r], m[4 + r], m[8 + r], m[12 + r], 1e-5f);
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnShaderFactory* m_pkFactory = nullptr;
    bool m_bOwnTables = false;
    EnPointer<EnD3DVertexShader> m_spProgram;
    EnPointer<EnMesh> m_spMesh{new EnMesh()};
    EnD3DRenderCall m_kCall;
};
} // namespace

TEST_F(EnD3DShaderConstantMapTest, EntriesAddFindAndRemove)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(0);
    const f32 af[4] = {1, 2, 3, 4};
    EXPECT_EQ(0u, spMap->AddEntry("Tint", KIND_CONSTANT, 7, 2, 1, nullptr, 16, 4, af, true));
    EXPECT_EQ(32u, spMap->AddEntry("Tint", KIND_CONSTANT | 7, 7, 2, 1, nullptr, 16, 4, af, true))
        << "the stored flags carry the value type the size gave";
    EXPECT_EQ(0u, spMap->AddEntry("TINT", KIND_CONSTANT, 8, 3, 1, nullptr, 16, 4, af, true)) << "another extra";
    EXPECT_EQ(64u, spMap->AddEntry("Odd", 9u << 28, 0, 0, 1, nullptr, 16, 4, af, true));
    EXPECT_EQ(64u, spMap->AddPredefinedEntry("NoSuchValue", 0, 0, nullptr));
    ASSERT_NE(nullptr, spMap->GetEntry("tInT"));
    EXPECT_EQ(7u, spMap->GetEntry("tint")->GetExtra()) << "the first match";
    EXPECT_EQ(EnD3DShaderConstantMap::VALUE_POINT4, spMap->GetEntry("Tint")->GetValueType());
    EXPECT_EQ(EnD3DShaderConstantMap::NOT_FOUND_INDEX, spMap->GetEntryIndex("Missing"));
    EXPECT_EQ(16u, spMap->RemoveEntry("Missing"));
    EXPECT_EQ(0u, spMap->RemoveEntry("Tint"));
    EXPECT_EQ(nullptr, spMap->GetEntryAt(0)) << "the place is left empty";
    EXPECT_EQ(0u, spMap->AddEntry("Next", KIND_CONSTANT, 0, 4, 1, nullptr, 16, 4, af, true));
    EXPECT_EQ(0u, spMap->GetEntryIndex("Next")) << "a new entry takes the first free place";

    // The predefined set-up: register counts from the table, the bone palette's from its bone count.
    EXPECT_EQ(0u, spMap->AddPredefinedEntry("SkinBoneMatrix3", 20u << 16, 10, nullptr));
    EXPECT_EQ(60u, spMap->GetEntry("SkinBoneMatrix3")->GetRegisterCount());
    EXPECT_EQ(0u, spMap->AddPredefinedEntry("WorldViewProj", 0, 20, nullptr));
    EXPECT_EQ(4u, spMap->GetEntry("WorldViewProj")->GetRegisterCount());
    EXPECT_EQ(11u, spMap->GetEntry("WorldViewProj")->GetId());
}

TEST_F(EnD3DShaderConstantMapTest, ConstantLayoutsBySize)
{
    ASSERT_NE(nullptr, m_spRenderer);
    struct Row
    {
        u32 uSize;
        f32 afExpected[4];
    };
    const f32 afSource[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Row ROWS[] = {
        {4, {1, 1, 1, 1}},
        {8, {1, 2, 1, 2}},
        {12, {1, 2, 3, 1}},
        {16, {1, 2, 3, 4}},
    };
    EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(0);
    for (u32 i = 0; i < 4; ++i) {
        char acKey[8];
        std::snprintf(acKey, sizeof(acKey), "K%u", i);
        ASSERT_EQ(0u, spMap->AddEntry(acKey, KIND_CONSTANT | EnD3DShaderConstantMap::VALUE_FLOAT, 0, i, 1, nullptr,
                                      ROWS[i].uSize, 4, afSource, true));
    }
    // Nine floats: three rows padded with zero and a zero fourth row.
    ASSERT_EQ(0u, spMap->AddEntry("M3", KIND_CONSTANT, 0, 8, 4, nullptr, 36, 4, afSource, true));
    EXPECT_FALSE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    for (u32 i = 0; i < 4; ++i)
        ExpectRegister(i, ROWS[i].afExpected[0], ROWS[i].afExpected[1], ROWS[i].afExpected[2],
                       ROWS[i].afExpected[3]);
    ExpectRegister(8, 1, 2, 3, 0);
    ExpectRegister(9, 4, 5, 6, 0);
    ExpectRegister(10, 7, 8, 9, 0);
    ExpectRegister(11, 0, 0, 0, 0);

    // Arrays: 12-byte elements spread over whole registers.
    ASSERT_EQ(0u, spMap->AddEntry("Arr", KIND_CONSTANT | EnD3DShaderConstantMap::VALUE_ARRAY, 0, 12, 2, nullptr, 24,
                                  12, afSource, true));
    EXPECT_FALSE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    f32 af[4];
    Register(12, af);
    EXPECT_EQ(1.0f, af[0]);
    EXPECT_EQ(3.0f, af[2]);
    Register(13, af);
    EXPECT_EQ(4.0f, af[0]);
    EXPECT_EQ(6.0f, af[2]);
}

TEST_F(EnD3DShaderConstantMapTest, LaterSubmeshesWriteOnlyTheBonePalette)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(0);
    const f32 afA[4] = {1, 1, 1, 1}, afB[4] = {2, 2, 2, 2};
    ASSERT_EQ(0u, spMap->AddEntry("Value", KIND_CONSTANT, 0, 0, 1, nullptr, 16, 4, afA, false));
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("SkinBoneMatrix3", 2u << 16, 4, nullptr));
    EXPECT_TRUE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false)) << "a mesh without a skin fails its palette";
    ExpectRegister(0, 1, 1, 1, 1);
    spMap->GetEntry("Value")->SetData(16, 4, afB, true);
    m_kCall.m_uSubmesh = 1;
    EXPECT_TRUE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false)) << "the palette is tried again";
    ExpectRegister(0, 1, 1, 1, 1);
    m_kCall.m_uSubmesh = 0;
    EXPECT_TRUE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    ExpectRegister(0, 2, 2, 2, 2);
}

TEST_F(EnD3DShaderConstantMapTest, AttributesPreferTheMeshAndFallBackToTheirOwnData)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(0);
    const f32 afOwn[3] = {7, 8, 9};
    ASSERT_EQ(0u, spMap->AddAttributeEntry("g_Wind", EnD3DShaderConstantMap::VALUE_POINT3, 0, 5, 1, nullptr, 12, 12,
                                           afOwn, true));
    EXPECT_FALSE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    ExpectRegister(5, 7, 8, 9, 1);
    const f32 afMesh[3] = {1, 2, 3};
    m_spMesh->AddExtraData(EnFixedString("g_Wind"), new EnFloatsExtraData(3, afMesh));
    // The cache a shader builds for the mesh points at the same data.
    std::vector<EnD3DShaderConstantMap*> kPasses{spMap};
    EnD3DShaderConstantMap::BuildSCMExtraData(m_spMesh, nullptr, nullptr, kPasses, {});
    ASSERT_NE(nullptr, m_spMesh->GetExtraData(EnD3DShaderConstantMap::GetSCMDataName()));
    EXPECT_FALSE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    ExpectRegister(5, 1, 2, 3, 1);
}

TEST_F(EnD3DShaderConstantMapTest, GlobalEntriesHoldTheirRegistrationAndReadItsCurrentData)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(0);
    const EnFixedString kKey("g_Sun");
    const f32 afFirst[4] = {1, 2, 3, 4};
    // As the material framework adds one: register, add with the record's data, let go.
    ASSERT_TRUE(EnShaderFactory::RegisterGlobalConstant(kKey, EnD3DShaderConstantMap::VALUE_POINT4, 16, afFirst));
    EnGlobalConstantEntry* pkGlobal = EnShaderFactory::GetGlobalConstantEntry(kKey);
    ASSERT_NE(nullptr, pkGlobal);
    ASSERT_EQ(0u, spMap->AddGlobalEntry("g_Sun", EnD3DShaderConstantMap::VALUE_POINT4, 0, 6, 1, nullptr, 16, 16,
                                        pkGlobal->GetData(), false));
    EXPECT_TRUE(EnShaderFactory::ReleaseGlobalConstant(kKey));
    ASSERT_EQ(pkGlobal, EnShaderFactory::GetGlobalConstantEntry(kKey)) << "the map's registration keeps the record";
    // A larger update replaces the record's buffer; the map must not read the old one.
    const f32 afLarger[8] = {5, 6, 7, 8, 0, 0, 0, 0};
    ASSERT_TRUE(EnShaderFactory::UpdateGlobalConstant(kKey, 32, afLarger));
    EXPECT_FALSE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    ExpectRegister(6, 5, 6, 7, 8);
    EXPECT_EQ(0u, spMap->RemoveEntry("g_Sun"));
    EXPECT_EQ(nullptr, EnShaderFactory::GetGlobalConstantEntry(kKey)) << "the last registration went with the entry";

    // Destroying the map releases what its entries hold.
    ASSERT_EQ(0u, spMap->AddGlobalEntry("g_Sky", EnD3DShaderConstantMap::VALUE_FLOAT, 0, 7, 1, nullptr, 4, 4,
                                        afFirst, false));
    EXPECT_NE(nullptr, EnShaderFactory::GetGlobalConstantEntry(EnFixedString("g_Sky")));
    spMap = nullptr;
    EXPECT_EQ(nullptr, EnShaderFactory::GetGlobalConstantEntry(EnFixedString("g_Sky")));
}

TEST_F(EnD3DShaderConstantMapTest, OperatorsCombineTheirOperands)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(0);
    const f32 afVector[4] = {1, 2, 3, 4}, fScalar = 2.0f;
    ASSERT_EQ(0u, spMap->AddEntry("V", KIND_CONSTANT | EnD3DShaderConstantMap::VALUE_POINT4, 0,
                                  EnShaderConstantMapEntry::NO_REGISTER, 1, nullptr, 16, 4, afVector, true));
    ASSERT_EQ(0u, spMap->AddEntry("S", KIND_CONSTANT | EnD3DShaderConstantMap::VALUE_FLOAT, 0,
                                  EnShaderConstantMapEntry::NO_REGISTER, 1, nullptr, 4, 4, &fScalar, true));
    using Map = EnD3DShaderConstantMap;
    ASSERT_EQ(0u, spMap->AddOperatorEntry("VxS", 0, Map::MakeOperatorExtra(0, 1, Map::OPERATOR_MULTIPLY, false, false),
                                          0, 1, nullptr));
    ASSERT_EQ(0u, spMap->AddOperatorEntry("VmS", 0, Map::MakeOperatorExtra(0, 1, Map::OPERATOR_SUBTRACT, false, false),
                                          1, 1, nullptr));
    EXPECT_FALSE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    ExpectRegister(0, 2, 4, 6, 8);
    ExpectRegister(1, -1, 0, 1, 2);
    ASSERT_EQ(0u, spMap->AddOperatorEntry("SxV", 0, Map::MakeOperatorExtra(1, 0, Map::OPERATOR_MULTIPLY, false, false),
                                          2, 1, nullptr));
    EXPECT_TRUE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    EXPECT_EQ(1u, spMap->OperatorConstant(&m_kCall, m_spProgram, spMap->GetEntry("SxV")));
    ASSERT_EQ(0u, spMap->AddOperatorEntry("Bad", 0, Map::MakeOperatorExtra(0, 99, Map::OPERATOR_ADD, false, false), 3,
                                          1, nullptr));
    EXPECT_EQ(1u, spMap->OperatorConstant(&m_kCall, m_spProgram, spMap->GetEntry("Bad")));
}

TEST_F(EnD3DShaderConstantMapTest, PredefinedAndObjectValues)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(0);
    EnTransform kWorld;
    kWorld.m_kTranslate = EnPoint3(1.0f, 2.0f, 3.0f);
    kWorld.m_fScale = 2.0f;
    m_kCall.m_pkWorld = &kWorld;
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("World", 0, 0, nullptr));
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("WorldTranspose", 0, 4, nullptr));
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("AmbientLight", 0, 8, nullptr));
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("TaylorSin", 0, 9, nullptr));
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("TexSizeBase", 0, 10, nullptr));
    EXPECT_EQ(EnD3DShaderConstantMap::VALUE_POINT2, spMap->GetEntry("TexSizeBase")->GetValueType());
    ASSERT_EQ(0u, spMap->AddObjectEntry("WorldPosition", 11, nullptr, 0, EnShaderConstantMap::OBJECT_DIRECTIONAL_LIGHT,
                                        1));
    ASSERT_EQ(0u, spMap->AddObjectEntry("Direction", 12, nullptr, 0, EnShaderConstantMap::OBJECT_DIRECTIONAL_LIGHT, 1));
    ASSERT_EQ(64u, spMap->AddObjectEntry("NotAnObjectValue", 13, nullptr, 0, 3, 1));

    // No lights: the ambient sum is opaque black and the light values fall back (no object: no text, but failed).
    EXPECT_TRUE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    ExpectRegister(8, 0, 0, 0, 1);
    ExpectRegister(11, 0, 0, 0, 1);
    ExpectRegister(12, 1, 0, 0, 1);
    ExpectRegister(9, 1.0f, -0.161616161f, 0.00833330024f, -0.000198409994f);
    ExpectRegister(10, 0, 0, 0, 0); // no base map writes nothing
    // World: scale on the diagonal, translation in row 3; the transpose has it in column 3.
    ExpectRegister(0, 2, 0, 0, 0);
    ExpectRegister(3, 1, 2, 3, 1);
    ExpectRegister(4, 2, 0, 0, 1);
    ExpectRegister(6, 0, 0, 2, 3);

    // A directional light (world direction +x) and an ambient light dimmed to a half.
    EnPointer<EnDirectionalLight> spSun = new EnDirectionalLight();
    spSun->Update(0.0f);
    EnPointer<EnAmbientLight> spAmbient = new EnAmbientLight();
    spAmbient->SetAmbientColor(EnColor(0.2f, 0.4f, 0.6f));
    spAmbient->SetDimmer(0.5f);
    EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
    spEffects->AddEffect(spSun);
    spEffects->AddEffect(spAmbient);
    m_kCall.m_pkEffects = spEffects;
    // A base map of 256 x 128 (the converter uploads it).
    EnPointer<EnImageConverter> spConverter = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    EnPointer<EnPixelData> spPixels = new EnPixelData(256, 128, EnPixelFormat::RGBA32, 1, 1);
    EnPointer<EnSourceTexture> spTexture = EnSourceTexture::Create(spPixels, EnTexture::ms_kDefaultPreferences);
    EnImageConverter::SetImageConverter(spConverter);
    ASSERT_NE(nullptr, spTexture);
    ASSERT_EQ(256u, spTexture->GetWidth());
    EnPointer<EnTexturingProperty> spTexturing = new EnTexturingProperty();
    spTexturing->SetMap(EnTexturingProperty::BASE_INDEX, new EnTexturingProperty::Map(spTexture, 0));
    EnPointer<EnPropertyState> spProperties = new EnPropertyState();
    spProperties->SetProperty(spTexturing);
    m_kCall.m_pkProperties = spProperties;

    EXPECT_FALSE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    ExpectRegister(8, 0.1f, 0.2f, 0.3f, 1.0f, 1e-6f);
    const EnPoint3& d = spSun->GetWorldDirection();
    ExpectRegister(11, -d.m_fX * 1048576.0f, -d.m_fY * 1048576.0f, -d.m_fZ * 1048576.0f, 1);
    ExpectRegister(12, d.m_fX, d.m_fY, d.m_fZ, 1);
    ExpectRegister(10, 256, 128, 0, 0);
}

// A spot light's cone reaches the light fragment as (cos inner, cos outer, exponent): inside the inner cone the
// fragment's (cos a - y) / (x - y) is 1 or more, outside the outer cone below 0.
TEST_F(EnD3DShaderConstantMapTest, ASpotLightsConeGoesOutAsTheInnerAndOuterCosinesAndTheExponent)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(0);
    ASSERT_EQ(0u, spMap->AddObjectEntry("SpotAttenuation", 0, nullptr, 0, EnShaderConstantMap::OBJECT_SPOT_LIGHT, 1));
    ASSERT_EQ(0u, spMap->AddObjectEntry("Attenuation", 1, nullptr, 0, EnShaderConstantMap::OBJECT_SPOT_LIGHT, 1));
    EnPointer<EnSpotLight> spSpot = new EnSpotLight();
    spSpot->SetSpotAngle(30.0f);
    spSpot->SetInnerSpotAngle(20.0f);
    spSpot->SetSpotExponent(2.0f);
    spSpot->UpdateWorldData();
    EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
    spEffects->AddEffect(spSpot);
    m_kCall.m_pkEffects = spEffects;
    EXPECT_FALSE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false)); // nothing failed
    ExpectRegister(0, std::cos(20.0f * 3.1415927f / 180.0f), std::cos(30.0f * 3.1415927f / 180.0f), 2.0f, 0.0f, 1e-6f);
    ExpectRegister(1, 1.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(EnD3DShaderConstantMapTest, HLSLProgramsResolveByVariableName)
{
    ASSERT_NE(nullptr, m_spRenderer);
    const char* const pcSource = "float4 g_Tint; float4x4 g_World; int g_Count; bool g_On;\n"
                                 "float4 Main(float4 p : POSITION) : POSITION {\n"
                                 "  float4 r = mul(p, g_World) + g_Tint;\n"
                                 "  for (int i = 0; i < g_Count; ++i) r += 1;\n"
                                 "  if (g_On) r *= 2;\n"
                                 "  return r; }\n";
    EnPointer<EnD3DVertexShader> spHLSL = EnD3DProgramCreatorHLSL::Get().CreateVertexShaderFromBuffer(
        pcSource, u32(std::strlen(pcSource)), "Resolve", "Main", "vs_3_0", nullptr, 0, true);
    ASSERT_NE(nullptr, spHLSL);
    spHLSL->DecRefCount(); // the creator's reference
    EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(0);
    const f32 afTint[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    ASSERT_EQ(0u, spMap->AddEntry("g_Tint", KIND_CONSTANT, 0, 0, 0, nullptr, 16, 4, afTint, true));
    f32 afWorld[16] = {};
    for (u32 i = 0; i < 16; ++i)
        afWorld[i] = f32(i + 1);
    ASSERT_EQ(0u, spMap->AddEntry("g_World", KIND_CONSTANT, 0, 0, 0, nullptr, 64, 4, afWorld, true));
    const u8 uOn = 1;
    // A bool sent to the int loop count's registers writes nothing.
    ASSERT_EQ(0u, spMap->AddEntry("g_Count", KIND_CONSTANT | EnD3DShaderConstantMap::VALUE_BOOL, 0, 0, 0, nullptr, 1,
                                  1, &uOn, true));
    EXPECT_TRUE(spMap->SetShaderConstants(&m_kCall, spHLSL, false));
    EnShaderConstantMapEntry* pkTint = spMap->GetEntry("g_Tint");
    EXPECT_TRUE(pkTint->IsResolved());
    EXPECT_STREQ("g_Tint", pkTint->GetVariableName().GetString()) << "the key became the variable name";
    EnShaderConstantMapEntry* pkWorld = spMap->GetEntry("g_World");
    ASSERT_TRUE(pkWorld->IsResolved());
    EXPECT_EQ(4u, pkWorld->GetRegisterCount());
    ExpectRegister(pkTint->GetRegister(), 0.5f, 0.25f, 0.125f, 1.0f);
    // Column-major: register i holds column i of the engine's row-major matrix.
    ExpectRegister(pkWorld->GetRegister(), 1, 5, 9, 13);
    ExpectRegister(pkWorld->GetRegister() + 3, 4, 8, 12, 16);
    EXPECT_EQ(u8(D3DXRS_INT4), spMap->GetEntry("g_Count")->GetRegisterSet());

    // A name the program lacks fails.
    ASSERT_EQ(0u, spMap->AddEntry("Other", KIND_CONSTANT, 0, 0, 0, "g_Missing", 16, 4, afTint, true));
    EXPECT_TRUE(spMap->SetShaderConstants(&m_kCall, spHLSL, false));
    EXPECT_FALSE(spMap->GetEntry("Other")->IsResolved());
}

TEST_F(EnD3DShaderConstantMapTest, TheBonePaletteWritesThreeRowsABone)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnPointer<EnNode> spFirst = new EnNode(), spSecond = new EnNode();
    EnTransform kFirst, kSecond;
    kFirst.m_kTranslate = EnPoint3(1.0f, 2.0f, 3.0f);
    kSecond.m_fScale = 2.0f;
    spFirst->SetWorldTransform(kFirst);
    spSecond->SetWorldTransform(kSecond);
    EnPointer<EnSkinningMeshModifier> spSkin = new EnSkinningMeshModifier(2);
    spSkin->SetBone(0, spFirst);
    spSkin->SetBone(1, spSecond);
    // Attached, the skin's matrices carry the bind pose to world: the bones' own transforms here.
    EnPointer<EnNode> spRootParent = new EnNode();
    spSkin->SetRootBoneParent(spRootParent);
    EnTestAddSkinStreams(m_spMesh);
    ASSERT_TRUE(m_spMesh->AddModifierAt(0, spSkin, true));
    ASSERT_TRUE(m_spMesh->IsModifierEnabled(0));

    EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(0);
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("SkinBoneMatrix3", 2u << 16, 4, nullptr));
    EXPECT_EQ(6u, spMap->GetEntry("SkinBoneMatrix3")->GetRegisterCount());
    EXPECT_FALSE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    // Each bone's 3x4 as rows: the transposed transform, translation in the fourth column.
    ExpectRegister(4, 1, 0, 0, 1);
    ExpectRegister(5, 0, 1, 0, 2);
    ExpectRegister(6, 0, 0, 1, 3);
    ExpectRegister(7, 2, 0, 0, 0);
    ExpectRegister(9, 0, 0, 2, 0);

    // The rows are the modifier's matrices, not the renderer's own product: a bone moved since the skin last
    // computed them changes nothing until it computes them again.
    EnTransform kMoved;
    kMoved.m_kTranslate = EnPoint3(5.0f, 6.0f, 7.0f);
    spFirst->SetWorldTransform(kMoved);
    EXPECT_FALSE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    ExpectRegister(4, 1, 0, 0, 1);
    EXPECT_EQ(spSkin->GetBoneMatrices()[0].m_afRow[0][3], 1.0f);
}

namespace
{
// The shadow manager for one test: shader model 3 reported, the PSSM click generator active when asked.
struct ShadowScope
{
    explicit ShadowScope(bool bPSSM)
    {
        EnTestRestartShadowManager();
        m_pk = EnShadowManager::GetShadowManager();
        m_pk->SetRendererShadowSupport(3, 0, 0, 0, 3, 0);
        if (bPSSM) {
            m_spPSSM = new EnPSSMShadowClickGenerator;
            m_pk->SetActiveShadowClickGenerator(m_spPSSM.Get());
        }
    }
    ~ShadowScope()
    {
        if (m_spGenerator)
            m_pk->RemoveShadowGenerator(m_spGenerator);
        m_spGenerator = nullptr;
        EnPSSMShadowClickGenerator::SetDesignatedGenerator(nullptr);
        m_spPSSM = nullptr;
        EnShadowManager::Shutdown();
    }
    EnShadowManager* m_pk = nullptr;
    EnPointer<EnPSSMShadowClickGenerator> m_spPSSM;
    EnPointer<EnShadowGenerator> m_spGenerator;
};
} // namespace

TEST_F(EnD3DShaderConstantMapTest, ShadowValuesComeFromTheLightsMapAndGenerator)
{
    ASSERT_NE(nullptr, m_spRenderer);
    ShadowScope kShadows(false);
    EnPointer<EnNode> spRoot = new EnNode();
    EnPointer<EnMesh> spCaster = new EnMesh();
    spCaster->SetWorldBound(EnBound(EnPoint3(0.0f, 0.0f, 0.0f), 1.0f));
    spRoot->AttachChild(spCaster);
    EnPointer<EnSpotLight> spLight = new EnSpotLight();
    spLight->SetSpotAngle(30.0f);
    spLight->SetTranslate(EnPoint3(0.0f, 0.0f, 10.0f));
    spLight->UpdateWorldData();
    spLight->AttachAffectedNode(spRoot);
    kShadows.m_spGenerator = new EnShadowGenerator(spLight);
    kShadows.m_spGenerator->SetSizeHint(256);
    kShadows.m_spGenerator->SetDepthBias(0.25f);
    kShadows.m_spGenerator->SetSlopeBias(0.5f);
    ASSERT_TRUE(kShadows.m_pk->AddShadowGenerator(kShadows.m_spGenerator));
    ASSERT_EQ(1u, kShadows.m_pk->GetShadowRenderClicks().GetCount());
    EnShadowMap* pkMap = kShadows.m_spGenerator->GetShadowMap(0);
    ASSERT_NE(nullptr, pkMap);
    const EnCamera* pkCamera = pkMap->GetRenderClick()->GetShadowView()->GetCamera();
    ASSERT_EQ(7u, spLight->GetEffectType());

    EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(0);
    const u32 uSpot = EnShaderConstantMap::OBJECT_SHADOW_SPOT_LIGHT;
    struct Row
    {
        const char* m_pcKey;
        u32 m_uRegister;
    };
    const Row akRows[] = {{"WorldToShadowMapMatrix", 0}, {"TexSizeShadow", 4},          {"ShadowBias", 5},
                          {"ShadowSlopeBias", 6},        {"ShadowVSMPowerEpsilon", 7},  {"ShadowPSSMSplitDistances", 8},
                          {"ShadowPSSMAtlasViewports", 9}};
    for (const Row& k : akRows)
        ASSERT_EQ(0u, spMap->AddObjectEntry(k.m_pcKey, k.m_uRegister, nullptr, 0, uSpot, 1)) << k.m_pcKey;
    EXPECT_EQ(4u, spMap->GetEntry("WorldToShadowMapMatrix")->GetRegisterCount());
    EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
    spEffects->AddEffect(spLight);
    m_kCall.m_pkEffects = spEffects;

    // The spot light's generator answers the biases but no split values: those fall back (the commit reports it).
    EXPECT_TRUE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    ExpectColumns(0, pkCamera->GetWorldToCameraMatrix());
    ExpectRegister(4, 256, 256, 0, 0);
    ExpectRegister(5, 0.25f, 0, 0, 0);
    ExpectRegister(6, 0.5f, 0, 0, 0);
    ExpectRegister(7, 10.0f, 0.001f, 0, 0);
    ExpectRegister(8, 0, 0, 0, 0);
    ExpectRegister(9, 1, 1, 0, 0);
    EXPECT_EQ(EnD3DShaderConstantMap::RESULT_NO_OBJECT, spMap->GetLastError());

    // Without its generator the light's shadow values are the defaults.
    kShadows.m_pk->RemoveShadowGenerator(kShadows.m_spGenerator);
    kShadows.m_spGenerator = nullptr;
    EXPECT_TRUE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));
    ExpectRegister(0, 0, 0, 0, 0);
    ExpectRegister(4, 0, 0, 0, 0);
    ExpectRegister(5, 0, 0, 0, 0);
    spLight->DetachAffectedNode(spRoot);
}

TEST_F(EnD3DShaderConstantMapTest, SplitValuesComeFromThePSSMConfiguration)
{
    ASSERT_NE(nullptr, m_spRenderer);
    ShadowScope kShadows(true);
    EnPointer<EnNode> spRoot = new EnNode();
    EnPointer<EnMesh> spCaster = new EnMesh();
    spCaster->SetWorldBound(EnBound(EnPoint3(20.0f, 0.0f, 0.0f), 1.0f));
    spRoot->AttachChild(spCaster);
    EnPointer<EnCamera> spScene = new EnCamera();
    spScene->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
    spScene->UpdateWorldData();
    kShadows.m_pk->SetSceneCamera(spScene);
    EnPointer<EnDirectionalLight> spSun = new EnDirectionalLight();
    spSun->UpdateWorldData();
    spSun->AttachAffectedNode(spRoot);
    kShadows.m_spGenerator = new EnShadowGenerator(spSun);
    kShadows.m_spGenerator->SetSizeHint(512);
    EnPSSMShadowClickGenerator::SetDesignatedGenerator(kShadows.m_spGenerator);
    ASSERT_TRUE(kShadows.m_pk->AddShadowGenerator(kShadows.m_spGenerator));
    ASSERT_EQ(1u, kShadows.m_pk->GetShadowRenderClicks().GetCount());
    EnPSSMConfiguration* pkConfig = kShadows.m_spPSSM->GetConfiguration(kShadows.m_spGenerator, false);
    ASSERT_NE(nullptr, pkConfig);
    ASSERT_EQ(4u, pkConfig->GetSliceCount());

    EnPointer<EnD3DShaderConstantMap> spMap = new EnD3DShaderConstantMap(0);
    const u32 uSun = EnShaderConstantMap::OBJECT_SHADOW_DIRECTIONAL_LIGHT;
    ASSERT_EQ(0u, spMap->AddObjectEntry("ShadowPSSMSplitDistances", 0, nullptr, 0, uSun, 1));
    ASSERT_EQ(0u, spMap->AddObjectEntry("ShadowPSSMSplitMatrices", 1, nullptr, 0, uSun, 4));
    EXPECT_EQ(16u, spMap->GetEntry("ShadowPSSMSplitMatrices")->GetRegisterCount());
    ASSERT_EQ(0u, spMap->AddObjectEntry("ShadowPSSMTransitionSizeConstant", 17, nullptr, 0, uSun, 1));
    ASSERT_EQ(0u, spMap->AddObjectEntry("ShadowPSSMTransitionSizeMultiplier", 18, nullptr, 0, uSun, 1));
    ASSERT_EQ(0u, spMap->AddObjectEntry("ShadowPSSMAtlasViewports", 19, nullptr, 0, uSun, 4));
    ASSERT_EQ(0u, spMap->AddObjectEntry("ShadowBias", 23, nullptr, 0, uSun, 1));
    EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
    spEffects->AddEffect(spSun);
    m_kCall.m_pkEffects = spEffects;
    EXPECT_FALSE(spMap->SetShaderConstants(&m_kCall, m_spProgram, false));

    const std::vector<f32>& d = pkConfig->GetSplitDistances();
    ExpectRegister(0, d[1], d[2], d[3], 3.4028235e+38f);
    const std::vector<f32>& m = pkConfig->GetSplitMatrices();
    for (u32 i = 0; i < 4; ++i) {
        // Orthographic slice cameras: the last row is (0, 0, 0, 1).
        EXPECT_EQ(1.0f, m[size_t(i) * 16 + 15]);
        ExpectColumns(1 + 4 * i, &m[size_t(i) * 16]);
    }
    ExpectRegister(17, 300.0f, 0, 0, 0);
    ExpectRegister(18, 0, 0, 0, 0);
    const std::vector<f32>& a = pkConfig->GetShaderAtlasViewports();
    for (u32 i = 0; i < 4; ++i)
        ExpectRegister(19 + i, a[i * 4], a[i * 4 + 1], a[i * 4 + 2], a[i * 4 + 3]);
    // Slice 0 sits in the top row's right half of the atlas: 2x scale, offset (-0.5, -0).
    ExpectRegister(19, 2.0f, 2.0f, -0.5f, 0.0f, 1e-6f);
    // Non-split ids still reach the default getter.
    ExpectRegister(23, kShadows.m_spGenerator->GetDepthBias(), 0, 0, 0);
    spSun->DetachAffectedNode(spRoot);
}
