// EnD3D10ShaderConstantMap tests: entries and their result codes, the packed layout, the layout a program's
// reflection gives (transposed column-major matrices among them), the fill into the buffer and its binding, and the
// values: matrices and their transpose forms, time, the alpha test, the bone palette, a light's position and
// operators, a shadowing light's values and shadow slot, on the recording device.
#include "engine/d3d10/EnD3D10ShaderConstantMap.h"

#include "engine/d3d10/EnD3D10DeviceState.h"
#include "engine/d3d10/EnD3D10FragmentShader.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "engine/frame/EnRenderView.h"
#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/frame/EnShadowRenderClick.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTextureEffect.h"
#include "engine/main/EnTransform.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/EnTestShadowManager.h"
#include "tests/EnTestSkinStreams.h"
#include "tests/ZrTestD3D10Library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr u32 KIND_CONSTANT = 1u << 28, KIND_PREDEFINED = 2u << 28, KIND_ATTRIBUTE = 3u << 28;
using Map = EnD3D10ShaderConstantMap;

class EnD3D10ShaderConstantMapTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D10ResetHooks();
        m_kLibrary.Start();
        ASSERT_TRUE(EnD3D10Renderer::Create(EnD3D10Renderer::CreationParameters(), m_spRenderer));
        m_pkFactory = new EnShaderFactory();
        m_pkFactory->IncRefCount();
        EnShaderFactory::SetInstance(m_pkFactory);
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
        m_spMesh = new EnMesh();
        m_kContext.m_pkMesh = m_spMesh;
    }
    void TearDown() override
    {
        m_spMesh = nullptr;
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
        EnShaderFactory::SetInstance(nullptr);
        m_pkFactory->DecRefCount();
        m_spRenderer.Release();
        m_kLibrary.Stop();
        ZrD3D10ResetHooks();
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }
    // The floats of the layout image from a register on.
    std::vector<f32> Floats(const Map& kMap, u32 uRegister, u32 uCount) const
    {
        std::vector<f32> k(uCount, -99.0f);
        const u32 uBytes = uRegister * 16 + uCount * 4;
        if (uBytes <= kMap.GetLayoutSize())
            std::memcpy(k.data(), kMap.GetImage() + uRegister * 16, uCount * 4);
        return k;
    }

    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
    EnPointer<EnD3D10Renderer> m_spRenderer;
    EnShaderFactory* m_pkFactory = nullptr;
    bool m_bOwnTables = false;
    EnPointer<EnMesh> m_spMesh;
    EnD3D10GeometryContext m_kContext;
};

u32 Register(const EnShaderConstantMapEntry* pk)
{
    return pk ? Map::RegisterOf(pk->GetRegister()) : 0xFFFF;
}
u32 Word(const EnShaderConstantMapEntry* pk)
{
    return pk ? Map::WordOf(pk->GetRegister()) : 0xF;
}
} // namespace

TEST_F(EnD3D10ShaderConstantMapTest, EntriesAnswerTheirResultCodes)
{
    EnPointer<Map> spMap = new Map(0, nullptr);
    EXPECT_STREQ("$Globals", spMap->GetBufferName());
    const f32 af[4] = {1, 2, 3, 4};
    ASSERT_EQ(0u, spMap->AddEntry("Tint", KIND_CONSTANT, 0, 0, 1, nullptr, 16, 16, af, true));
    EXPECT_EQ(32u, spMap->AddEntry("tint", KIND_CONSTANT, 0, 0, 1, nullptr, 16, 16, af, true))
        << "the same key (in any case), flags and extra";
    EXPECT_EQ(1u, spMap->GetEntryCount()) << "the map is unchanged";
    EXPECT_EQ(Map::VALUE_POINT4, spMap->GetEntry("TINT")->GetValueType()) << "16 bytes are a point4";
    EXPECT_EQ(16u, spMap->RemoveEntry("Unknown"));
    EXPECT_EQ(64u, spMap->AddEntry("X", 9u << 28, 0, 0, 1, nullptr, 0, 0, nullptr, false)) << "no such kind";
    EXPECT_EQ(64u, spMap->AddPredefinedEntry("NotAPredefinedName", 0, 0, nullptr));
    EXPECT_EQ(0u, spMap->AddPredefinedEntry("WorldViewProj", 0, 1, nullptr));
    EXPECT_EQ(11u, spMap->GetEntry("WorldViewProj")->GetId());
    EXPECT_EQ(0u, spMap->AddPredefinedEntry("TaylorSin", 0, 2, nullptr));
    EXPECT_EQ(16u, spMap->GetEntry("TaylorSin")->GetDataSize()) << "the entry owns its coefficients";
    EXPECT_EQ(48u, spMap->AddObjectEntry("WorldTransform", 0, nullptr, 0, EnShaderConstantMap::OBJECT_POINT_LIGHT, 17))
        << "17 matrices exceed 64 registers";
    EXPECT_EQ(0u, spMap->RemoveEntry("Tint"));
    EXPECT_EQ(nullptr, spMap->GetEntryAtIndex(0)) << "removal leaves a hole";
    EXPECT_EQ(3u, spMap->GetEntryCount());
    EXPECT_EQ(nullptr, spMap->GetEntryAtIndex(3));
}

TEST_F(EnD3D10ShaderConstantMapTest, ThePackedLayoutFollowsTheRegisterRules)
{
    EnPointer<Map> spMap = new Map(0, "cbObject");
    const f32 afData[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const u32 FLOAT = KIND_CONSTANT | Map::VALUE_FLOAT;
    // Three floats then a float3: 0.x, 0.y, 0.z, and the float3 in register 1 (3 + 3 words do not fit).
    ASSERT_EQ(0u, spMap->AddEntry("A", KIND_ATTRIBUTE | Map::VALUE_FLOAT, 0, 0, 0, nullptr, 4, 4, afData, true));
    ASSERT_EQ(0u, spMap->AddEntry("B", KIND_ATTRIBUTE | Map::VALUE_FLOAT, 0, 0, 0, nullptr, 4, 4, afData + 1, true));
    ASSERT_EQ(0u, spMap->AddEntry("C", KIND_ATTRIBUTE | Map::VALUE_FLOAT, 0, 0, 0, nullptr, 4, 4, afData + 2, true));
    ASSERT_EQ(0u, spMap->AddEntry("D", KIND_ATTRIBUTE | Map::VALUE_POINT3, 0, 0, 0, nullptr, 12, 12, afData + 4, true));
    // A float, then a 4x4 that never starts mid-register.
    ASSERT_EQ(0u, spMap->AddEntry("E", FLOAT, 0, 0, 0, nullptr, 4, 4, afData + 8, true));
    ASSERT_EQ(0u, spMap->AddEntry("F", KIND_ATTRIBUTE | Map::VALUE_MATRIX4, 0, 0, 0, nullptr, 64, 64, afData, true));
    // Five elements of stride 16.
    ASSERT_EQ(0u, spMap->AddEntry("G", KIND_ATTRIBUTE | Map::VALUE_ARRAY, 0, 0, 0, nullptr, 80, 16, afData, true));
    // No register and no variable name: not laid out.
    ASSERT_EQ(0u, spMap->AddEntry("H", KIND_ATTRIBUTE | Map::VALUE_FLOAT, 0, Map::NO_REGISTER, 0, nullptr, 4, 4,
                                  afData, true));
    EXPECT_FALSE(spMap->IsLayoutReady());
    EXPECT_EQ(0u, spMap->UpdateConstants(m_kContext));
    EXPECT_TRUE(spMap->IsLayoutReady());

    struct Row
    {
        const char* pcKey;
        u32 uRegister, uWord;
    };
    const Row ROWS[] = {{"A", 0, 0}, {"B", 0, 1}, {"C", 0, 2}, {"D", 1, 0}, {"E", 1, 3}, {"F", 2, 0}, {"G", 6, 0}};
    for (const Row& r : ROWS) {
        const EnShaderConstantMapEntry* pk = spMap->GetEntry(r.pcKey);
        ASSERT_NE(nullptr, pk) << r.pcKey;
        EXPECT_TRUE(pk->IsPacked()) << r.pcKey;
        EXPECT_EQ(r.uRegister, Register(pk)) << r.pcKey;
        EXPECT_EQ(r.uWord, Word(pk)) << r.pcKey;
    }
    EXPECT_EQ(5u, Map::RegisterOf(spMap->GetEntry("G")->GetRegisterCount())) << "registers 6 to 10";
    EXPECT_EQ(3u, Map::WordOf(spMap->GetEntry("D")->GetRegisterCount()));
    EXPECT_FALSE(spMap->GetEntry("H")->IsPacked());
    EXPECT_EQ(11u * 16, spMap->GetLayoutSize());

    // The values in their places.
    EXPECT_EQ((std::vector<f32>{1, 2, 3, 0}), Floats(*spMap, 0, 4));
    EXPECT_EQ((std::vector<f32>{5, 6, 7, 9}), Floats(*spMap, 1, 4));
    EXPECT_EQ((std::vector<f32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), Floats(*spMap, 2, 16));
    EXPECT_EQ((std::vector<f32>{17, 18, 19, 20}), Floats(*spMap, 10, 4));

    // The buffer was made with the layout's size and filled from the image.
    ID3D10Buffer* pkBuffer = spMap->GetConstantBuffer();
    ASSERT_NE(nullptr, pkBuffer);
    D3D10_BUFFER_DESC kDesc{};
    pkBuffer->GetDesc(&kDesc);
    EXPECT_EQ(11u * 16, kDesc.ByteWidth);
    EXPECT_EQ(u32(D3D10_BIND_CONSTANT_BUFFER), kDesc.BindFlags);
}

TEST_F(EnD3D10ShaderConstantMapTest, TheReflectedLayoutTransposesColumnMajorMatrices)
{
    const char* const VERTEX = "cbuffer cbObject\n{\n    float g_Scale;\n    float3 g_Offset;\n"
                               "    column_major float4x3 g_Columns;\n    row_major float4x3 g_Rows;\n    float2 g_Pairs[3];\n};\n"
                               "float4 main(float4 Pos : POSITION) : SV_Position\n{\n"
                               "    return float4(mul(Pos, g_Columns) + mul(Pos, g_Rows) + g_Offset * g_Scale, g_Pairs[2].y);\n}\n";
    EnD3D10VertexShader* pkProgram = nullptr;
    ASSERT_TRUE(EnD3D10ShaderProgramFactory::CreateVertexShaderFromText(VERTEX, "Reflected.vsh", nullptr, nullptr,
                                                                        nullptr, nullptr, 0, "Reflected", pkProgram));
    ASSERT_NE(nullptr, pkProgram);
    const f32 afScale = 2.0f, afOffset[3] = {3, 4, 5};
    f32 afMatrix[16];
    for (u32 i = 0; i < 16; ++i)
        afMatrix[i] = f32(i + 10);
    EnPointer<Map> spMap = new Map(0, "cbObject");
    ASSERT_EQ(0u, spMap->AddEntry("Scale", KIND_CONSTANT | Map::VALUE_FLOAT, 0, Map::NO_REGISTER, 0, "g_Scale", 4, 4,
                                  &afScale, true));
    ASSERT_EQ(0u, spMap->AddEntry("g_Offset", KIND_CONSTANT | Map::VALUE_POINT3, 0, Map::NO_REGISTER, 0, nullptr, 12,
                                  12, afOffset, true));
    ASSERT_EQ(0u, spMap->AddEntry("Columns", KIND_CONSTANT | Map::VALUE_ARRAY, 0, Map::NO_REGISTER, 0, "g_Columns",
                                  48, 48, afMatrix, true));
    ASSERT_EQ(0u, spMap->AddEntry("Rows", KIND_CONSTANT | Map::VALUE_ARRAY, 0, Map::NO_REGISTER, 0, "g_Rows", 48, 48,
                                  afMatrix, true));
    const f32 afPairs[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(0u, spMap->AddEntry("Pairs", KIND_CONSTANT | Map::VALUE_ARRAY, 0, Map::NO_REGISTER, 0, "g_Pairs", 24, 8,
                                  afPairs, true));
    ASSERT_TRUE(spMap->SetupFromReflection(pkProgram));
    EXPECT_EQ(0u, spMap->GetBufferSlot());

    const EnShaderConstantMapEntry* pkScale = spMap->GetEntry("Scale");
    const EnShaderConstantMapEntry* pkOffset = spMap->GetEntry("g_Offset");
    const EnShaderConstantMapEntry* pkColumns = spMap->GetEntry("Columns");
    const EnShaderConstantMapEntry* pkRows = spMap->GetEntry("Rows");
    EXPECT_EQ(0u, Register(pkScale));
    EXPECT_EQ(0u, Word(pkScale));
    EXPECT_EQ(0u, Register(pkOffset)) << "a float3 after a float stays in its row";
    EXPECT_EQ(1u, Word(pkOffset));
    // Column-major 4x3: three columns of four words, each a whole register, delivered transposed.
    EXPECT_TRUE(pkColumns->GetTranspose());
    EXPECT_EQ(1u, Register(pkColumns));
    EXPECT_TRUE(Map::HasWholeRows(pkColumns->GetRegisterCount()));
    EXPECT_EQ(3u, Map::RegisterOf(pkColumns->GetRegisterCount()));
    EXPECT_EQ(0u, Map::WordOf(pkColumns->GetRegisterCount()));
    // Row-major 4x3: four rows of three words, every row but the last padded to its register.
    EXPECT_FALSE(pkRows->GetTranspose());
    EXPECT_EQ(4u, Register(pkRows));
    EXPECT_FALSE(Map::HasWholeRows(pkRows->GetRegisterCount()));
    EXPECT_EQ(3u, Map::RegisterOf(pkRows->GetRegisterCount()));
    EXPECT_EQ(3u, Map::WordOf(pkRows->GetRegisterCount()));
    EXPECT_EQ(8u, Register(spMap->GetEntry("Pairs"))) << "an array starts a register";
    EXPECT_EQ(11u * 16, spMap->GetLayoutSize());

    EXPECT_EQ(0u, spMap->UpdateConstants(m_kContext));
    EXPECT_EQ((std::vector<f32>{2, 3, 4, 5}), Floats(*spMap, 0, 4));
    EXPECT_EQ((std::vector<f32>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}), Floats(*spMap, 1, 12));
    EXPECT_EQ((std::vector<f32>{10, 11, 12, 0, 13, 14, 15, 0, 16, 17, 18, 0, 19, 20, 21}), Floats(*spMap, 4, 15));
    // Each element of a float2 array in a register of its own.
    EXPECT_EQ((std::vector<f32>{1, 2, 0, 0, 3, 4, 0, 0, 5, 6}), Floats(*spMap, 8, 10));

    // Bound at its slot of the vertex stage, and through the cache onto the device.
    EnD3D10ShaderConstantBufferSet kSet;
    spMap->BindConstantBuffer(kSet, pkProgram);
    EXPECT_EQ(spMap->GetConstantBuffer(), kSet.Get(EnD3D10ShaderConstantBufferSet::STAGE_VERTEX, 0));
    EXPECT_EQ(nullptr, kSet.Get(EnD3D10ShaderConstantBufferSet::STAGE_PIXEL, 0));
    Map::ApplyConstantBuffers(kSet, m_spRenderer->GetDeviceState(), m_spRenderer->GetD3DDevice());
    EXPECT_EQ(spMap->GetConstantBuffer(),
              m_spRenderer->GetDeviceState()->GetConstantBuffer(EnD3D10DeviceState::STAGE_VERTEX, 0));

    // A map whose buffer the program lacks is neither laid out from it nor bound.
    EnPointer<Map> spOther = new Map(1, "cbMissing");
    EXPECT_FALSE(spOther->SetupFromReflection(pkProgram));
    spOther->BindConstantBuffer(kSet, pkProgram);
    EXPECT_EQ(Map::NO_SLOT, spOther->GetBufferSlot());
    pkProgram->DecRefCount();
}

TEST_F(EnD3D10ShaderConstantMapTest, MatricesFollowTheirTransposeForms)
{
    EnTransform kWorld;
    kWorld.m_kTranslate = EnPoint3(1.0f, 2.0f, 3.0f);
    kWorld.m_fScale = 2.0f;
    m_kContext.m_pkWorld = &kWorld;
    // A view that moves everything by (0, 0, 10) and a projection that halves x.
    m_kContext.m_aafView[3][2] = 10.0f;
    m_kContext.m_aafProjection[0][0] = 0.5f;

    EnPointer<Map> spMap = new Map(0, nullptr);
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("WorldViewProjTranspose", 0, 0, nullptr));
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("InvWorldTranspose", 0, 1, nullptr));
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("WorldViewProj", 0, 2, nullptr));
    EXPECT_EQ(0u, spMap->UpdateConstants(m_kContext));
    // World x view x projection in rows: scale 2 (x halved to 1), translation (0.5, 2, 13).
    const std::vector<f32> kWorldViewProj{1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0.5f, 2, 13, 1};
    EXPECT_EQ(kWorldViewProj, Floats(*spMap, 8, 16));
    const std::vector<f32> kTransposed{1, 0, 0, 0.5f, 0, 2, 0, 2, 0, 0, 2, 13, 0, 0, 0, 1};
    EXPECT_EQ(kTransposed, Floats(*spMap, 0, 16));
    // The inverse world (scale 1/2, translation -(1, 2, 3)/2) transposed: the translation in the last column.
    const std::vector<f32> kInverseTransposed{0.5f, 0, 0, -0.5f, 0, 0.5f, 0, -1, 0, 0, 0.5f, -1.5f, 0, 0, 0, 1};
    EXPECT_EQ(kInverseTransposed, Floats(*spMap, 4, 16));

    // The entry's transpose flag (a column-major variable) undoes the form's transpose.
    spMap->GetEntry("WorldViewProjTranspose")->SetTranspose(true);
    spMap->GetEntry("WorldViewProj")->SetTranspose(true);
    EXPECT_EQ(0u, spMap->UpdateConstants(m_kContext));
    EXPECT_EQ(kWorldViewProj, Floats(*spMap, 0, 16));
    EXPECT_EQ(kTransposed, Floats(*spMap, 8, 16));
}

// A light's transform comes in the form of the predefined world matrix, for either packing, as on Direct3D 9: a
// program applies both alike. A light placed as the mesh is has the identity as its model-space transform.
TEST_F(EnD3D10ShaderConstantMapTest, ALightsTransformHasTheWorldMatrixForm)
{
    const EnMatrix3 kTurn(0, -1, 0, 1, 0, 0, 0, 0, 1);
    const EnPoint3 kAt(1.0f, 2.0f, 3.0f);
    EnPointer<EnPointLight> spLamp = new EnPointLight();
    spLamp->SetRotate(kTurn);
    spLamp->SetTranslate(kAt);
    spLamp->Update(0.0f);
    EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
    spEffects->AddEffect(spLamp);
    m_kContext.m_pkEffects = spEffects;
    EnTransform kWorld;
    kWorld.m_kRotate = kTurn;
    kWorld.m_kTranslate = kAt;
    m_kContext.m_pkWorld = &kWorld;

    EnPointer<Map> spMap = new Map(0, nullptr);
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("World", 0, 0, nullptr));
    ASSERT_EQ(0u, spMap->AddObjectEntry("WorldTransform", 4, nullptr, 0, EnShaderConstantMap::OBJECT_POINT_LIGHT, 1));
    ASSERT_EQ(0u, spMap->AddObjectEntry("ModelTransform", 8, nullptr, 0,
                                        EnShaderConstantMap::OBJECT_POINT_LIGHT, 1));
    // Row vectors: rows 0-2 the rotation's columns, row 3 the translation.
    const std::vector<f32> kRows{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    const std::vector<f32> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const bool bColumns : {false, true}) {
        for (const char* pc : {"World", "WorldTransform", "ModelTransform"})
            spMap->GetEntry(pc)->SetTranspose(bColumns);
        EXPECT_EQ(0u, spMap->UpdateConstants(m_kContext));
        std::vector<f32> kWant = kRows;
        if (bColumns)
            for (u32 r = 0; r < 4; ++r)
                for (u32 c = 0; c < 4; ++c)
                    kWant[c * 4 + r] = kRows[r * 4 + c];
        EXPECT_EQ(kWant, Floats(*spMap, 0, 16)) << "columns " << bColumns;
        EXPECT_EQ(kWant, Floats(*spMap, 4, 16)) << "columns " << bColumns;
        const std::vector<f32> kModel = Floats(*spMap, 8, 16);
        for (u32 i = 0; i < 16; ++i)
            EXPECT_NEAR(kIdentity[i], kModel[i], 1e-6f) << "columns " << bColumns << ", float " << i;
    }
}

TEST_F(EnD3D10ShaderConstantMapTest, TimeAndTheAlphaTestComeFromTheGeometry)
{
    EnPointer<Map> spMap = new Map(1, nullptr);
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("time_sin_cos_tan", 0, 0, nullptr));
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("AlphaTestFunction", 0, 1, nullptr));
    EnPointer<EnAlphaProperty> spAlpha = new EnAlphaProperty();
    spAlpha->SetFlags(u16((spAlpha->GetFlags() & ~(7u << 10)) | (5u << 10)));
    EnPointer<EnPropertyState> spProperties = new EnPropertyState();
    spProperties->SetProperty(spAlpha);
    m_kContext.m_pkProperties = spProperties;

    EXPECT_EQ(1u, spMap->UpdateConstants(m_kContext)) << "no \"EDL_UpdateTime\": the time is not written";
    EXPECT_EQ((std::vector<f32>{0, 0, 0, 0}), Floats(*spMap, 0, 4));
    EXPECT_EQ((std::vector<f32>{0, 0, 1}), Floats(*spMap, 1, 3)) << "test function 5";

    ASSERT_TRUE(m_spMesh->AddExtraData(EnFixedString("EDL_UpdateTime"), new EnFloatExtraData(0.5f)));
    EXPECT_EQ(0u, spMap->UpdateConstants(m_kContext));
    const std::vector<f32> k = Floats(*spMap, 0, 4);
    EXPECT_FLOAT_EQ(0.5f, k[0]);
    EXPECT_FLOAT_EQ(std::sin(0.5f), k[1]);
    EXPECT_FLOAT_EQ(std::cos(0.5f), k[2]);
    EXPECT_FLOAT_EQ(std::tan(0.5f), k[3]);
}

// An attribute takes the geometry's extra data of its name: a bool one word (1 or 0, as it changes), a float4 its
// four floats; without the extra data the entry's own value.
TEST_F(EnD3D10ShaderConstantMapTest, AttributesTakeTheGeometrysBoolAndFloatsExtraData)
{
    EnPointer<Map> spMap = new Map(0, "cbObject");
    const u8 uFalse = 0;
    const f32 afZero[4] = {};
    ASSERT_EQ(0u, spMap->AddEntry("bOn", KIND_ATTRIBUTE | Map::VALUE_BOOL, 0, 0, 0, nullptr, 1, 1, &uFalse, true));
    ASSERT_EQ(0u, spMap->AddEntry("bNone", KIND_ATTRIBUTE | Map::VALUE_BOOL, 0, 0, 0, nullptr, 1, 1, &uFalse, true));
    ASSERT_EQ(0u, spMap->AddEntry("kColor", KIND_ATTRIBUTE | Map::VALUE_POINT4, 0, 0, 0, nullptr, 16, 16, afZero,
                                  true));
    auto* pkOn = new EnBooleanExtraData(true);
    ASSERT_TRUE(m_spMesh->AddExtraData(EnFixedString("bOn"), pkOn));
    const f32 afColor[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_TRUE(m_spMesh->AddExtraData(EnFixedString("kColor"), new EnFloatsExtraData(4, afColor)));
    EXPECT_EQ(0u, spMap->UpdateConstants(m_kContext));
    const EnShaderConstantMapEntry* pkEntry = spMap->GetEntry("bOn");
    ASSERT_NE(nullptr, pkEntry);
    const u32 uOnWord = Register(pkEntry) * 4 + Word(pkEntry);
    const EnShaderConstantMapEntry* pkNone = spMap->GetEntry("bNone");
    ASSERT_NE(nullptr, pkNone);
    const u32 uNoneWord = Register(pkNone) * 4 + Word(pkNone);
    auto word = [&](u32 uWord) {
        u32 u = 0xDEADu;
        if ((uWord + 1) * 4 <= spMap->GetLayoutSize())
            std::memcpy(&u, spMap->GetImage() + uWord * 4, 4);
        return u;
    };
    EXPECT_EQ(1u, word(uOnWord)) << "the extra data's true";
    EXPECT_EQ(0u, word(uNoneWord)) << "no extra data: the entry's false";
    const EnShaderConstantMapEntry* pkColor = spMap->GetEntry("kColor");
    ASSERT_NE(nullptr, pkColor);
    EXPECT_EQ((std::vector<f32>{0.25f, 0.5f, 0.75f, 1.0f}), Floats(*spMap, Register(pkColor), 4));
    pkOn->SetValue(false);
    EXPECT_EQ(0u, spMap->UpdateConstants(m_kContext));
    EXPECT_EQ(0u, word(uOnWord)) << "switched off";
}

TEST_F(EnD3D10ShaderConstantMapTest, TheBonePaletteWritesThePartitionsBones)
{
    std::vector<EnPointer<EnNode>> kNodes;
    EnPointer<EnSkinningMeshModifier> spSkin = EnTestMakeSkin(24, kNodes);
    for (u32 i = 0; i < 24; ++i) {
        EnTransform k;
        k.m_kTranslate = EnPoint3(f32(i), 0.0f, 0.0f);
        kNodes[i]->SetWorldTransform(k);
    }
    EnTestAddSkinStreams(m_spMesh, 3, 12);
    ASSERT_TRUE(m_spMesh->AddModifierAt(0, spSkin, true));
    ASSERT_EQ(24u, spSkin->GetBoneMatrixCount());

    EnPointer<Map> spMap = new Map(0, nullptr);
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("SkinBoneMatrix3", 20u << 16, 0, nullptr));
    const f32 afMarker[4] = {-1, -1, -1, -1};
    ASSERT_EQ(0u, spMap->AddEntry("After", KIND_CONSTANT, 0, 0, 0, nullptr, 16, 16, afMarker, true));
    EXPECT_EQ(0u, spMap->UpdateConstants(m_kContext));
    EXPECT_EQ(60u, Map::RegisterOf(spMap->GetEntry("SkinBoneMatrix3")->GetRegisterCount()));
    EXPECT_EQ(60u, Register(spMap->GetEntry("After")));
    // Twelve bones of three rows, the translation in the fourth column; the rest of the room stays zero.
    for (u32 b = 0; b < 12; ++b)
        EXPECT_EQ((std::vector<f32>{1, 0, 0, f32(b), 0, 1, 0, 0, 0, 0, 1, 0}), Floats(*spMap, b * 3, 12)) << b;
    for (u32 r = 36; r < 60; ++r)
        EXPECT_EQ((std::vector<f32>{0, 0, 0, 0}), Floats(*spMap, r, 4)) << r;
    EXPECT_EQ((std::vector<f32>{-1, -1, -1, -1}), Floats(*spMap, 60, 4));
}

TEST_F(EnD3D10ShaderConstantMapTest, LightsAndOperatorsGiveTheirValues)
{
    // A directional light whose world direction is (0, 0, -1): its position is 2^20 against it.
    EnPointer<EnDirectionalLight> spSun = new EnDirectionalLight();
    spSun->SetRotate(EnMatrix3(0, 0, 1, 0, 1, 0, -1, 0, 0));
    spSun->Update(0.0f);
    EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
    spEffects->AddEffect(spSun);
    m_kContext.m_pkEffects = spEffects;

    EnPointer<Map> spMap = new Map(1, nullptr);
    ASSERT_EQ(0u, spMap->AddObjectEntry("WorldPosition", 0, nullptr, 0,
                                        EnShaderConstantMap::OBJECT_DIRECTIONAL_LIGHT, 1));
    ASSERT_EQ(0u, spMap->AddObjectEntry("Attenuation", 1, nullptr, 0, EnShaderConstantMap::OBJECT_POINT_LIGHT, 1));
    const f32 afScale = 4.0f, afVector[4] = {1, 2, 3, 4};
    ASSERT_EQ(0u, spMap->AddEntry("S", KIND_CONSTANT | Map::VALUE_FLOAT, 0, Map::NO_REGISTER, 0, nullptr, 4, 4,
                                  &afScale, true));
    ASSERT_EQ(0u, spMap->AddEntry("V", KIND_CONSTANT | Map::VALUE_POINT4, 0, Map::NO_REGISTER, 0, nullptr, 16, 16,
                                  afVector, true));
    ASSERT_EQ(0u, spMap->AddPredefinedEntry("World", 0, Map::NO_REGISTER, nullptr));
    // V / S, V - S, World / V (no value).
    ASSERT_EQ(0u, spMap->AddOperatorEntry("VoverS", Map::VALUE_POINT4, Map::MakeOperatorExtra(3, 2, 2, false, false),
                                          2, 1, nullptr));
    ASSERT_EQ(0u, spMap->AddOperatorEntry("VminusS", Map::VALUE_POINT4,
                                          Map::MakeOperatorExtra(3, 2, 4, false, false), 3, 1, nullptr));
    ASSERT_EQ(0u, spMap->AddOperatorEntry("WorldOverV", Map::VALUE_MATRIX4,
                                          Map::MakeOperatorExtra(4, 3, 2, false, false), 4, 4, nullptr));
    EXPECT_EQ(1u, spMap->UpdateConstants(m_kContext)) << "a matrix divided by a vector gives nothing";

    const std::vector<f32> kPosition = Floats(*spMap, 0, 4);
    EXPECT_NEAR(0.0f, kPosition[0], 1e-6f);
    EXPECT_NEAR(0.0f, kPosition[1], 1e-6f);
    EXPECT_FLOAT_EQ(1048576.0f, kPosition[2]);
    EXPECT_FLOAT_EQ(1.0f, kPosition[3]);
    EXPECT_EQ((std::vector<f32>{1, 0, 0, 0}), Floats(*spMap, 1, 4)) << "no point light: the default";
    EXPECT_EQ((std::vector<f32>{0.25f, 0.5f, 0.75f, 1}), Floats(*spMap, 2, 4));
    EXPECT_EQ((std::vector<f32>{-3, -2, -1, 0}), Floats(*spMap, 3, 4));
    EXPECT_EQ((std::vector<f32>(16, 0.0f)), Floats(*spMap, 4, 16)) << "left unwritten";
}

TEST_F(EnD3D10ShaderConstantMapTest, AGeometryProgramsBufferGoesToTheDevicesGeometryStage)
{
    const char* const GEOMETRY = "cbuffer cbExtrude { float g_Length; };\nstruct V { float4 Pos : SV_Position; };\n"
                                 "[maxvertexcount(3)] void main(triangle V In[3], inout TriangleStream<V> Out)\n"
                                 "{\n    for (int i = 0; i < 3; ++i) { V o = In[i]; o.Pos.z += g_Length; "
                                 "Out.Append(o); }\n}\n";
    EnD3D10GeometryShader* pkProgram = nullptr;
    ASSERT_TRUE(EnD3D10ShaderProgramFactory::CreateGeometryShaderFromText(
        GEOMETRY, "Extrude.gsh", nullptr, nullptr, nullptr, nullptr, 0, "Extrude", pkProgram));
    ASSERT_NE(nullptr, pkProgram);
    const f32 fLength = 3.0f;
    EnPointer<Map> spMap = new Map(EnGPUProgram::PROGRAM_GEOMETRY, "cbExtrude");
    ASSERT_EQ(0u, spMap->AddEntry("g_Length", KIND_CONSTANT | Map::VALUE_FLOAT, 0, Map::NO_REGISTER, 0, nullptr, 4, 4,
                                  &fLength, true));
    ASSERT_TRUE(spMap->SetupFromReflection(pkProgram));
    EXPECT_EQ(0u, spMap->UpdateConstants(m_kContext));
    EnD3D10ShaderConstantBufferSet kSet;
    spMap->BindConstantBuffer(kSet, pkProgram);
    EXPECT_EQ(spMap->GetConstantBuffer(), kSet.Get(EnD3D10ShaderConstantBufferSet::STAGE_GEOMETRY, 0));
    ZrD3D10ClearCalls(m_spRenderer->GetD3DDevice());
    Map::ApplyConstantBuffers(kSet, m_spRenderer->GetDeviceState(), m_spRenderer->GetD3DDevice());
    ZrD3D10CallRecord akCalls[8];
    const u32 uCalls = ZrD3D10GetCalls(m_spRenderer->GetD3DDevice(), akCalls, 8);
    bool bGeometry = false;
    for (u32 i = 0; i < uCalls; ++i)
        bGeometry = bGeometry || (akCalls[i].m_eCall == ZR_D3D10_CALL_SET_CONSTANT_BUFFERS && akCalls[i].m_uA == 2);
    EXPECT_TRUE(bGeometry) << "the geometry stage's buffers reach the device";
    pkProgram->DecRefCount();
}

TEST_F(EnD3D10ShaderConstantMapTest, AProjectedLightGivesItsProjection)
{
    EnPointer<EnTextureEffect> spLight = new EnTextureEffect();
    spLight->SetTextureType(EnTextureEffect::PROJECTED_LIGHT);
    spLight->SetModelProjectionMatrix(EnMatrix3(1, 2, 3, 4, 5, 6, 7, 8, 9));
    spLight->SetModelProjectionTranslation(EnPoint3(0.5f, 0.25f, 0.125f));
    spLight->SetTextureCoordGen(EnTextureEffect::DIFFUSE_CUBE_MAP);
    spLight->Update(0.0f);
    EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
    spEffects->AddEffect(spLight);
    m_kContext.m_pkEffects = spEffects;

    EnPointer<Map> spMap = new Map(0, nullptr);
    const u32 PROJECTED = EnShaderConstantMap::OBJECT_PROJECTED_LIGHT_MAP;
    ASSERT_EQ(0u, spMap->AddObjectEntry("ModelProjectionMatrix", 0, nullptr, 0, PROJECTED, 1));
    ASSERT_EQ(0u, spMap->AddObjectEntry("ModelProjectionTranslation", 0, nullptr, 0, PROJECTED, 1));
    ASSERT_EQ(0u, spMap->AddObjectEntry("TexCoordGen", 0, nullptr, 0, PROJECTED, 1));
    ASSERT_EQ(0u, spMap->AddObjectEntry("WorldClippingPlane", 0, nullptr, 0, PROJECTED, 1));
    EXPECT_EQ(0u, spMap->UpdateConstants(m_kContext));
    const u32 uMatrix = Register(spMap->GetEntry("ModelProjectionMatrix"));
    EXPECT_EQ((std::vector<f32>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}), Floats(*spMap, uMatrix, 12)) << "three rows";
    EXPECT_EQ((std::vector<f32>{0.5f, 0.25f, 0.125f, 1}),
              Floats(*spMap, Register(spMap->GetEntry("ModelProjectionTranslation")), 4));
    const EnShaderConstantMapEntry* pkMode = spMap->GetEntry("TexCoordGen");
    EXPECT_EQ(1.0f, Floats(*spMap, Register(pkMode), 4)[Word(pkMode)]) << "a diffuse cube map is mode 1";
    EXPECT_EQ((std::vector<f32>{0, 0, 0, 0}), Floats(*spMap, Register(spMap->GetEntry("WorldClippingPlane")), 4))
        << "clipping off";

    // The projection transform as row vectors (rows 0-2 the matrix's columns, row 3 the translation), as the world
    // matrix comes: a column-major entry takes it transposed.
    EnPointer<Map> spTransforms = new Map(0, nullptr);
    ASSERT_EQ(0u, spTransforms->AddObjectEntry("ModelProjectionTransform", 0, nullptr, 0, PROJECTED, 1));
    const std::vector<f32> kRows{1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 0.5f, 0.25f, 0.125f, 1};
    std::vector<f32> kColumns(16);
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c)
            kColumns[c * 4 + r] = kRows[r * 4 + c];
    for (const bool bColumns : {false, true}) {
        spTransforms->GetEntry("ModelProjectionTransform")->SetTranspose(bColumns);
        EXPECT_EQ(0u, spTransforms->UpdateConstants(m_kContext));
        EXPECT_EQ(bColumns ? kColumns : kRows, Floats(*spTransforms, 0, 16)) << "columns " << bColumns;
    }
}

// A shadowing spot light's values come from the map its generator owns for the mesh and from the generator, as on
// Direct3D 9 (the matrix, not marked transpose, the slice camera's transposed); the pass slot of its kind samples that
// map; without the generator the values are the defaults and the slot is empty.
TEST_F(EnD3D10ShaderConstantMapTest, ShadowValuesAndTheShadowSlotComeFromTheLightsMapAndGenerator)
{
    ASSERT_TRUE(EnTestRestartShadowManager());
    EnShadowManager* pkShadows = EnShadowManager::GetShadowManager();
    pkShadows->SetRendererShadowSupport(3, 0, 0, 0, 3, 0);
    EnPointer<EnNode> spRoot = new EnNode();
    m_spMesh->SetWorldBound(EnBound(EnPoint3(0.0f, 0.0f, 0.0f), 1.0f));
    spRoot->AttachChild(m_spMesh);
    EnPointer<EnSpotLight> spLight = new EnSpotLight();
    spLight->SetSpotAngle(30.0f);
    spLight->SetTranslate(EnPoint3(0.0f, 0.0f, 10.0f));
    spLight->UpdateWorldData();
    spLight->AttachAffectedNode(spRoot);
    EnPointer<EnShadowGenerator> spGenerator = new EnShadowGenerator(spLight);
    spGenerator->SetSizeHint(256);
    spGenerator->SetDepthBias(0.25f);
    spGenerator->SetSlopeBias(0.5f);
    ASSERT_TRUE(pkShadows->AddShadowGenerator(spGenerator));
    ASSERT_EQ(1u, pkShadows->GetShadowRenderClicks().GetCount());
    EnShadowMap* pkMap = spGenerator->GetShadowMap(0);
    ASSERT_NE(nullptr, pkMap);
    ASSERT_NE(nullptr, pkMap->GetTexture());
    const EnCamera* pkCamera = pkMap->GetRenderClick()->GetShadowView()->GetCamera();
    ASSERT_EQ(7u, spLight->GetEffectType());
    EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
    spEffects->AddEffect(spLight);
    m_kContext.m_pkEffects = spEffects;

    EnPointer<Map> spMap = new Map(1, nullptr);
    const u32 uSpot = EnShaderConstantMap::OBJECT_SHADOW_SPOT_LIGHT;
    const char* const KEYS[] = {"WorldToShadowMapMatrix", "TexSizeShadow", "ShadowBias", "ShadowSlopeBias"};
    for (u32 i = 0; i < 4; ++i)
        ASSERT_EQ(0u, spMap->AddObjectEntry(KEYS[i], i == 0 ? 0 : 3 + i, nullptr, 0, uSpot, 1)) << KEYS[i];
    spMap->UpdateConstants(m_kContext);
    // Not marked transpose (no reflection): the camera's rows go in as columns.
    std::vector<f32> kWant(16);
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c)
            kWant[c * 4 + r] = pkCamera->GetWorldToCameraMatrix()[r * 4 + c];
    EXPECT_EQ(kWant, Floats(*spMap, 0, 16));
    // The map's size (a float2) and the two biases pack into one register.
    EXPECT_EQ((std::vector<f32>{256, 256, 0.25f, 0.5f}), Floats(*spMap, 4, 4));
    // The spot-shadow slot (object kind 14, the first such light) samples the map; a directional one finds none.
    EXPECT_EQ(pkMap->GetTexture(),
              EnD3D10FragmentShader::ResolveSlot(0, u16(EnD3D10Pass::OBJECT_SPOT_SHADOW << 8), nullptr, spEffects));
    EXPECT_EQ(nullptr, EnD3D10FragmentShader::ResolveSlot(0, u16(EnD3D10Pass::OBJECT_DIRECTIONAL_SHADOW << 8),
                                                          nullptr, spEffects));
    EXPECT_EQ(nullptr, EnD3D10FragmentShader::ResolveSlot(0, u16((EnD3D10Pass::OBJECT_SPOT_SHADOW << 8) | 1),
                                                          nullptr, spEffects));

    pkShadows->RemoveShadowGenerator(spGenerator);
    spGenerator = nullptr;
    spMap->UpdateConstants(m_kContext);
    EXPECT_EQ((std::vector<f32>{1, 0, 0, 0}), Floats(*spMap, 0, 4)) << "the default matrix";
    EXPECT_EQ((std::vector<f32>{0, 0, 0, 0}), Floats(*spMap, 4, 4));
    EXPECT_EQ(nullptr,
              EnD3D10FragmentShader::ResolveSlot(0, u16(EnD3D10Pass::OBJECT_SPOT_SHADOW << 8), nullptr, spEffects));
    spLight->DetachAffectedNode(spRoot);
    EnShadowManager::Shutdown();
}

// The shadow-write materials get Direct3D 10's shadow-write shader; a shadow map's one 32-bit channel (and two) are
// float targets, as Direct3D 9 takes them.
TEST_F(EnD3D10ShaderConstantMapTest, ShadowMapsAreFloatTargetsWrittenByTheShadowWriteShader)
{
    EnPointer<EnShader> spShader(m_spRenderer->CreateShadowWriteShader(nullptr));
    ASSERT_TRUE(spShader);
    EXPECT_TRUE(spShader->GetRTTI()->IsKindOf(&EnD3D10ShadowWriteShader::ms_RTTI)) << spShader->GetRTTI()->GetName();
    EnTexture::FormatPreferences kPrefs;
    const struct
    {
        u32 m_uLayout, m_uFormat;
    } ROWS[] = {{EnTexture::LAYOUT_SINGLE_32, DXGI_FORMAT_R32_FLOAT},
                {EnTexture::LAYOUT_DOUBLE_64, DXGI_FORMAT_R32G32_FLOAT},
                {EnTexture::LAYOUT_SINGLE_16, DXGI_FORMAT_R16_UNORM},
                {EnTexture::LAYOUT_FLOAT_32, DXGI_FORMAT_R32_FLOAT}};
    for (const auto& k : ROWS) {
        kPrefs.m_ePixelLayout = k.m_uLayout;
        EXPECT_EQ(EnD3D10SystemDesc::GetPixelFormat(k.m_uFormat), m_spRenderer->FindClosestPixelFormat(kPrefs))
            << "layout " << k.m_uLayout;
    }
}
