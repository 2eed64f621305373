// EnD3DXEffectParameter tests on the recording device: predefined matrices (inverse, transpose, unsupported skin
// forms), attributes from the mesh's extra data (defaults kept, colours widened), globals shared between files,
// textures from the texturing property and from files, and the attribute table's descriptions.
#include "engine/dx9/EnD3DXEffectParameter.h"

#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnShaderAttributeDesc.h"
#include "engine/main/EnTransform.h"
#include "engine/material/shader/EnGlobalConstantEntry.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "engine/mesh/EnMesh.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnDdsTestFiles.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
class EnD3DXEffectParameterTest : public testing::Test
{
protected:
    EnD3DXEffectParameterTest()
    {
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 32;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        m_spMesh = new EnMesh;
        m_spMesh->SetName(EnFixedString("Box"));
        m_kCall.m_pkMesh = m_spMesh;
    }
    ~EnD3DXEffectParameterTest() override
    {
        m_kParameters.clear();
        for (ID3DXEffect* pk : m_kEffects)
            pk->Release();
        m_spMesh = nullptr;
        m_pkValues.reset();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
    }
    ID3DXEffect* Load(const std::string& kText)
    {
        ID3DXEffect* pk = nullptr;
        ID3DXBuffer* pkErrors = nullptr;
        EXPECT_EQ(D3D_OK, D3DXCreateEffect(m_spRenderer->GetD3DDevice(), kText.data(), UINT(kText.size()), nullptr,
                                           nullptr, 0, nullptr, &pk, &pkErrors))
            << (pkErrors ? static_cast<const char*>(pkErrors->GetBufferPointer()) : "");
        if (pkErrors)
            pkErrors->Release();
        if (pk)
            m_kEffects.push_back(pk);
        m_kParser.ResetCounters();
        return pk;
    }
    // The effect's parameter as an engine parameter, or null when the parser or the parameter refuses it.
    EnD3DXEffectParameter* Make(ID3DXEffect* pkEffect, const char* pcName)
    {
        const EnD3DXEffectParser::ParameterDesc* pkDesc =
            m_kParser.ParseParameter(pkEffect, pkEffect->GetParameterByName(nullptr, pcName));
        if (!pkDesc)
            return nullptr;
        auto pk = std::make_unique<EnD3DXEffectParameter>();
        if (!pk->Initialize(*pkDesc, m_kTable))
            return nullptr;
        pk->SetHandle(pkEffect);
        m_kParameters.push_back(std::move(pk));
        return m_kParameters.back().get();
    }
    u32 Set(EnD3DXEffectParameter* pk, ID3DXEffect* pkEffect, bool bVertexShader = true)
    {
        if (!m_pkValues)
            m_pkValues = std::make_unique<EnD3DXEffectValues>(m_spRenderer);
        return pk->SetValue(&m_kCall, pkEffect, bVertexShader, m_pkValues.get());
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnPointer<EnMesh> m_spMesh;
    EnD3DRenderCall m_kCall;
    EnD3DXEffectParser m_kParser;
    EnD3DXEffectAttributeTable m_kTable;
    std::unique_ptr<EnD3DXEffectValues> m_pkValues;
    std::vector<std::unique_ptr<EnD3DXEffectParameter>> m_kParameters;
    std::vector<ID3DXEffect*> m_kEffects;
    bool m_bOwnTables = false;
};

const char* const MATRICES = R"(
float4x4 A : InvWorldViewProjTranspose;
float4x4 B : WorldViewProj;
float4x4 C : SkinWorldViewProj;
float4x4 D : InvWorld;
float T : time;
float4 Pos : POSITION;
technique Plain { pass P0 { } }
)";

bool Near(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    for (u32 i = 0; i < 16; ++i)
        if (std::fabs((&a._11)[i] - (&b._11)[i]) > 1e-4f)
            return false;
    return true;
}
} // namespace

TEST_F(EnD3DXEffectParameterTest, PredefinedMatricesAreInvertedAndTransposedAsNamed)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    ID3DXEffect* pkEffect = Load(MATRICES);
    ASSERT_NE(nullptr, pkEffect);
    EnTransform kWorld;
    kWorld.m_kTranslate = EnPoint3(1.0f, 2.0f, 3.0f);
    kWorld.m_fScale = 2.0f;
    m_spRenderer->SetModelTransform(kWorld);
    D3DXMATRIX W, V, P, WV, WVP, kInverse, kExpected;
    std::memcpy(&W._11, &m_spRenderer->GetWorldMatrix()._11, 64);
    std::memcpy(&V._11, &m_spRenderer->GetViewMatrix()._11, 64);
    std::memcpy(&P._11, &m_spRenderer->GetProjectionMatrix()._11, 64);
    D3DXMatrixMultiply(&WV, &W, &V);
    D3DXMatrixMultiply(&WVP, &WV, &P);
    ASSERT_NE(nullptr, D3DXMatrixInverse(&kInverse, nullptr, &WVP));
    D3DXMatrixTranspose(&kExpected, &kInverse);

    EnD3DXEffectParameter* pkA = Make(pkEffect, "A");
    ASSERT_NE(nullptr, pkA);
    EXPECT_EQ(24u, pkA->GetPredefinedMapping());
    EXPECT_EQ(u32(EnD3DXEffectParameter::RESULT_SET), Set(pkA, pkEffect));
    D3DXMATRIX kGot;
    ASSERT_EQ(D3D_OK, pkEffect->GetMatrix(pkA->GetHandle(), &kGot));
    EXPECT_TRUE(Near(kExpected, kGot)) << "the inverse of W V P, transposed";

    EnD3DXEffectParameter* pkB = Make(pkEffect, "B");
    ASSERT_NE(nullptr, pkB);
    EXPECT_EQ(0u, Set(pkB, pkEffect));
    ASSERT_EQ(D3D_OK, pkEffect->GetMatrix(pkB->GetHandle(), &kGot));
    EXPECT_TRUE(Near(WVP, kGot));
    EXPECT_FLOAT_EQ(2.0f, W._11) << "the renderer's world is the model transform";
    EXPECT_FLOAT_EQ(3.0f, W._43);

    struct Row
    {
        const char* m_pcName;
        u32 m_uResult;
    };
    const Row ROWS[] = {
        {"C", EnD3DXEffectParameter::RESULT_UNSUPPORTED}, // skinned world forms are not supported
        {"D", EnD3DXEffectParameter::RESULT_SET},
        {"T", EnD3DXEffectParameter::RESULT_UNSUPPORTED}, // no time data on the mesh
    };
    for (const Row& r : ROWS) {
        EnD3DXEffectParameter* pk = Make(pkEffect, r.m_pcName);
        ASSERT_NE(nullptr, pk) << r.m_pcName;
        EXPECT_EQ(r.m_uResult, Set(pk, pkEffect)) << r.m_pcName;
    }
    EnD3DXEffectParameter* pkPos = Make(pkEffect, "Pos");
    ASSERT_NE(nullptr, pkPos);
    EXPECT_EQ(0u, pkPos->GetPredefinedMapping()) << "a semantic outside the tables leaves an attribute";
}

TEST_F(EnD3DXEffectParameterTest, AttributesComeFromTheMeshsExtraDataOrKeepTheEffectsDefault)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    ID3DXEffect* pkEffect = Load(R"(
float Shininess = 7.0;
float3 Tint3 = {0.5, 0.5, 0.5};
float4 Tint4 = {0.5, 0.5, 0.5, 0.5};
float2 Offset;
bool Flag = false;
int Count = 2;
technique Plain { pass P0 { } }
)");
    ASSERT_NE(nullptr, pkEffect);
    EnD3DXEffectParameter* pkShininess = Make(pkEffect, "Shininess");
    ASSERT_NE(nullptr, pkShininess);
    EXPECT_EQ(u32(EnD3DXEffectParameter::RESULT_NOTHING), Set(pkShininess, pkEffect));
    f32 f = 0.0f;
    ASSERT_EQ(D3D_OK, pkEffect->GetFloat(pkShininess->GetHandle(), &f));
    EXPECT_FLOAT_EQ(7.0f, f) << "without extra data the effect's default stays";
    m_spMesh->AddExtraData(EnFixedString("Shininess"), new EnFloatExtraData(16.0f));
    EXPECT_EQ(0u, Set(pkShininess, pkEffect));
    ASSERT_EQ(D3D_OK, pkEffect->GetFloat(pkShininess->GetHandle(), &f));
    EXPECT_FLOAT_EQ(16.0f, f);

    const EnColorA kColor(0.25f, 0.5f, 0.75f, 0.125f);
    for (const char* pcName : {"Tint3", "Tint4"}) {
        auto* pkColor = new EnColorExtraData;
        pkColor->SetValue(kColor);
        m_spMesh->AddExtraData(EnFixedString(pcName), pkColor);
    }
    const f32 afOffset[2] = {3.0f, 4.0f};
    m_spMesh->AddExtraData(EnFixedString("Offset"), new EnFloatsExtraData(2, afOffset));
    struct Row
    {
        const char* m_pcName;
        D3DXVECTOR4 m_kExpected;
    };
    const Row ROWS[] = {
        {"Tint3", {0.25f, 0.5f, 0.75f, 1.0f}},    // a colour into three columns gets alpha 1
        {"Tint4", {0.25f, 0.5f, 0.75f, 0.125f}},
        {"Offset", {3.0f, 4.0f, 0.0f, 1.0f}},     // two floats widen to (x, y, 0, 1)
    };
    for (const Row& r : ROWS) {
        EnD3DXEffectParameter* pk = Make(pkEffect, r.m_pcName);
        ASSERT_NE(nullptr, pk) << r.m_pcName;
        EXPECT_EQ(0u, Set(pk, pkEffect)) << r.m_pcName;
        D3DXVECTOR4 v{};
        ASSERT_EQ(D3D_OK, pkEffect->GetVector(pk->GetHandle(), &v));
        const u32 uColumns = std::strcmp(r.m_pcName, "Tint3") == 0 ? 3 : std::strcmp(r.m_pcName, "Offset") == 0 ? 2 : 4;
        for (u32 c = 0; c < uColumns; ++c)
            EXPECT_FLOAT_EQ((&r.m_kExpected.x)[c], (&v.x)[c]) << r.m_pcName << " " << c;
    }
    // Each attribute is described once in the file's table, with its type.
    struct Described
    {
        const char* m_pcName;
        u32 m_uType;
    };
    const Described DESCRIBED[] = {{"Shininess", EnShaderAttributeDesc::TYPE_FLOAT},
                                   {"Tint3", EnShaderAttributeDesc::TYPE_POINT3},
                                   {"Tint4", EnShaderAttributeDesc::TYPE_POINT4},
                                   {"Offset", EnShaderAttributeDesc::TYPE_POINT2}};
    for (const Described& d : DESCRIBED) {
        const EnShaderAttributeDesc* pk = m_kTable.FindAttribute(d.m_pcName);
        ASSERT_NE(nullptr, pk) << d.m_pcName;
        EXPECT_EQ(d.m_uType, pk->GetType()) << d.m_pcName;
    }
    EXPECT_EQ(4u, m_kTable.GetCount());
    EXPECT_FALSE(m_kTable.AddFloat("shininess", false, 1.0f, 0.0f, 0.0f)) << "names compare without letter case";
}

TEST_F(EnD3DXEffectParameterTest, AGlobalOfTwoFilesIsOneConstantWithTwoReferences)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    ASSERT_NE(nullptr, EnShaderFactory::GetInstance());
    const char* const TEXT = R"(
float4x4 SharedMatrix < string VarType = "GLOBAL"; >;
technique Plain { pass P0 { } }
)";
    ID3DXEffect* pkFirst = Load(TEXT);
    ID3DXEffect* pkSecond = Load(TEXT);
    ASSERT_NE(nullptr, pkFirst);
    ASSERT_NE(nullptr, pkSecond);
    const u32 uBefore = EnShaderFactory::GetInstance()->GetGlobalConstantCount();
    EnD3DXEffectParameter* pkA = Make(pkFirst, "SharedMatrix");
    EnD3DXEffectParameter* pkB = Make(pkSecond, "SharedMatrix");
    ASSERT_NE(nullptr, pkA);
    ASSERT_NE(nullptr, pkB);
    EXPECT_TRUE(pkA->IsGlobal());
    EXPECT_EQ(uBefore + 1, EnShaderFactory::GetInstance()->GetGlobalConstantCount());
    const EnFixedString kKey("SharedMatrix");
    EnGlobalConstantEntry* pkEntry = EnShaderFactory::GetGlobalConstantEntry(kKey);
    ASSERT_NE(nullptr, pkEntry);
    EXPECT_EQ(2u, pkEntry->GetRefCount());
    EXPECT_EQ(0u, m_kTable.GetCount()) << "a global is no attribute of the file";

    f32 af[16] = {};
    for (u32 i = 0; i < 16; ++i)
        af[i] = f32(i);
    ASSERT_TRUE(EnShaderFactory::UpdateGlobalConstant(kKey, 64, af));
    EXPECT_EQ(0u, Set(pkB, pkSecond));
    D3DXMATRIX m;
    ASSERT_EQ(D3D_OK, pkSecond->GetMatrix(pkB->GetHandle(), &m));
    EXPECT_FLOAT_EQ(1.0f, m._12);
    EXPECT_FLOAT_EQ(15.0f, m._44);

    pkA->Release();
    EXPECT_EQ(1u, pkEntry->GetRefCount()) << "each file holds one reference";
}

TEST_F(EnD3DXEffectParameterTest, TexturesComeFromTheMapsAndFromFiles)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    const std::filesystem::path kDir = std::filesystem::temp_directory_path() /
                                       ("btv_effect_parameter_" +
                                        std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(kDir);
    // A 2 x 2 x 2 volume of two levels.
    EnDdsTestFile kVolume;
    kVolume.m_uWidth = kVolume.m_uHeight = 2;
    kVolume.m_uFlags = 0x1007 | 0x20000 | 0x800000;
    kVolume.m_uMipCount = 2;
    kVolume.m_uCaps2 = 0x200000;
    kVolume.m_uDataBytes = 2 * 2 * 2 * 4 + 4;
    std::vector<u8> kBytes = kVolume.Build();
    const u32 uDepth = 2;
    std::memcpy(kBytes.data() + 24, &uDepth, 4);
    const std::string kPath = (kDir / "Fog.dds").string();
    std::ofstream(kPath, std::ios::binary).write(reinterpret_cast<const char*>(kBytes.data()), std::streamsize(kBytes.size()));

    ID3DXEffect* pkEffect = Load(std::string(R"(
texture Volume < string type = "volume"; string name = ")") + kPath + R"("; >;
texture Dark < string UIName = "dark"; >;
texture Missing < string name = "no-such-file.dds"; >;
technique Plain { pass P0 { } }
)");
    ASSERT_NE(nullptr, pkEffect);
    EnD3DXEffectParameter* pkVolume = Make(pkEffect, "Volume");
    ASSERT_NE(nullptr, pkVolume);
    EXPECT_EQ(0u, Set(pkVolume, pkEffect));
    ASSERT_NE(nullptr, pkVolume->GetTexture());
    EXPECT_EQ(D3DRTYPE_VOLUMETEXTURE, pkVolume->GetTexture()->GetType());
    EXPECT_EQ(1u, pkVolume->GetTexture()->GetLevelCount()) << "volume textures are made with one level";
    pkVolume->ReleaseTexture();
    EXPECT_EQ(nullptr, pkVolume->GetTexture());

    EnD3DXEffectParameter* pkDark = Make(pkEffect, "Dark");
    ASSERT_NE(nullptr, pkDark);
    EXPECT_EQ(u32(EnD3DXEffectParameter::MAP_DARK), pkDark->GetMapCode());
    EXPECT_EQ(u32(EnD3DXEffectParameter::RESULT_NOTHING), Set(pkDark, pkEffect)) << "a mesh without a dark map";
    const EnShaderAttributeDesc* pkDescribed = m_kTable.FindAttribute("Dark");
    ASSERT_NE(nullptr, pkDescribed);
    EXPECT_EQ(u32(EnShaderAttributeDesc::TYPE_TEXTURE), pkDescribed->GetType());
    EXPECT_STREQ("dark", pkDescribed->GetDescription());

    // A file name that cannot be opened leaves neither a map nor a file: the next shader map.
    EnD3DXEffectParameter* pkMissing = Make(pkEffect, "Missing");
    ASSERT_NE(nullptr, pkMissing);
    EXPECT_EQ(u32(EnD3DXEffectParameter::MAP_SHADER), pkMissing->GetMapCode() & 0xFF000000u);
    std::filesystem::remove_all(kDir);
}
