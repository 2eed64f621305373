// EnD3DXEffectParser tests: effect texts through the D3DX stand-in's compiler into descriptions: shapes and their
// annotation rules, textures and their maps, scene objects and their variants, predefined spellings, techniques.
#include "engine/dx9/EnD3DXEffectParser.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_kParserReports;
u32 RecordParserReport(const char* pcMessage, u32, bool)
{
    g_kParserReports.push_back(pcMessage);
    return 0;
}

class EnD3DXEffectParserTest : public testing::Test
{
protected:
    EnD3DXEffectParserTest()
    {
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
        EnShaderFactory::SetErrorCallback(RecordParserReport);
        g_kParserReports.clear();
    }
    ~EnD3DXEffectParserTest() override
    {
        EnShaderFactory::SetErrorCallback(nullptr);
        if (m_pkCompiler)
            m_pkCompiler->Release();
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
    }
    ID3DXEffectCompiler* Load(const std::string& text)
    {
        if (m_pkCompiler)
            m_pkCompiler->Release();
        m_pkCompiler = nullptr;
        ID3DXBuffer* errors = nullptr;
        const HRESULT hr = D3DXCreateEffectCompiler(text.data(), UINT(text.size()), nullptr, nullptr, 0, &m_pkCompiler,
                                                    &errors);
        EXPECT_EQ(D3D_OK, hr) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        if (errors)
            errors->Release();
        m_kParser.ResetCounters();
        return m_pkCompiler;
    }
    const EnD3DXEffectParser::ParameterDesc* Parse(const char* name)
    {
        return m_kParser.ParseParameter(m_pkCompiler, m_pkCompiler->GetParameterByName(nullptr, name));
    }
    bool Reported(const char* text) const
    {
        for (const std::string& r : g_kParserReports)
            if (r.find(text) != std::string::npos)
                return true;
        return false;
    }

    EnTestEngineScope m_kEngine;
    EnD3DXEffectParser m_kParser;
    ID3DXEffectCompiler* m_pkCompiler = nullptr;
    bool m_bOwnTables = false;
};
} // namespace

TEST_F(EnD3DXEffectParserTest, ShapesAndTheirAnnotations)
{
    ASSERT_NE(nullptr, Load(R"(
float4 Swatch < string uiwidget = "colorswatch"; > = {0.1, 0.2, 0.3, 1};
float4 Swatches[3] < string uiwidget = "colorswatch"; >;
float3x4 Rows[2] < string uiwidget = "colorswatch"; >;
float4x4 Single[1];
float Many[300];
float2 Pairs[2] = {1, 2, 3, 4};
float Gloss < float uimin = 0.5; float uimax = 8; string desc = "shine"; > = 4;
bool Flag < bool hidden = true; > = true;
int Count < int max = 9; > = 3;
float4 Plain : ATTRIBUTE;
float4 Shared < string VarType = "GLOBAL"; >;
float4 Skipped : StandardsGlobal;
string Text = "x";
)"));
    const struct
    {
        const char* m_pcName;
        u32 m_uKind; // 0: no description
    } KINDS[] = {
        {"Swatch", EnD3DXEffectParser::KIND_VECTOR},   {"Swatches", EnD3DXEffectParser::KIND_ARRAY},
        {"Rows", EnD3DXEffectParser::KIND_MATRIX},     {"Single", EnD3DXEffectParser::KIND_FLOAT},
        {"Many", 0},                                   {"Pairs", EnD3DXEffectParser::KIND_ARRAY},
        {"Gloss", EnD3DXEffectParser::KIND_FLOAT},     {"Flag", EnD3DXEffectParser::KIND_BOOL},
        {"Count", EnD3DXEffectParser::KIND_UNSIGNED},  {"Plain", EnD3DXEffectParser::KIND_VECTOR},
        {"Shared", EnD3DXEffectParser::KIND_VECTOR},   {"Skipped", 0},
        {"Text", 0},
    };
    for (const auto& k : KINDS) {
        const EnD3DXEffectParser::ParameterDesc* d = Parse(k.m_pcName);
        EXPECT_EQ(k.m_uKind, d ? d->m_uKind : 0u) << k.m_pcName;
        if (d) {
            EXPECT_EQ(k.m_pcName, d->m_kName);
        }
    }
    const auto* swatch = static_cast<const EnD3DXEffectParser::VectorDesc*>(Parse("Swatch"));
    EXPECT_TRUE(swatch->m_bColor);
    EXPECT_EQ(0.2f, swatch->m_afValue[1]);
    EXPECT_TRUE(static_cast<const EnD3DXEffectParser::ArrayDesc*>(Parse("Swatches"))->m_bColor);
    const auto* pairs = static_cast<const EnD3DXEffectParser::ArrayDesc*>(Parse("Pairs"));
    EXPECT_EQ((std::vector<f32>{1, 2, 3, 4}), std::vector<f32>(pairs->m_afValues, pairs->m_afValues + 4))
        << "float2 elements packed back to back";
    const auto* gloss = static_cast<const EnD3DXEffectParser::FloatDesc*>(Parse("Gloss"));
    EXPECT_EQ(4.0f, gloss->m_fValue);
    EXPECT_EQ(0.5f, gloss->m_fMinimum);
    EXPECT_EQ(8.0f, gloss->m_fMaximum);
    EXPECT_EQ("shine", gloss->m_kDescription);
    const auto* flag = static_cast<const EnD3DXEffectParser::BoolDesc*>(Parse("Flag"));
    EXPECT_TRUE(flag->m_bValue && flag->m_bHidden);
    const auto* count = static_cast<const EnD3DXEffectParser::UnsignedDesc*>(Parse("Count"));
    EXPECT_EQ(3u, count->m_uValue);
    EXPECT_EQ(9u, count->m_uMaximum);
    EXPECT_FALSE(Parse("Plain")->m_bGlobal);
    EXPECT_TRUE(Parse("Shared")->m_bGlobal);
}

TEST_F(EnD3DXEffectParserTest, TexturesAndTheirMaps)
{
    ASSERT_NE(nullptr, Load(R"(
texture Spec : SpecularMap;
texture Spec2 : SpecularMap;
texture Decal < string UIName = "decal2"; >;
texture Mine < string UIName = "myShader"; >;
texture Diffuse : DiffuseMap;
texture Volume < string type = "volume"; string name = "missing-file.dds"; >;
texture Lit < string Object = "ProjectedLightMap"; >;
texture Channel < int MapChannel = 2; string format = "A8R8G8B8"; >;
)"));
    const struct
    {
        const char* m_pcName;
        const char* m_pcMap;
        i32 m_iIndex;
    } MAPS[] = {{"Spec", "shader", 0},  {"Spec2", "shader", 1}, {"Decal", "decal", 2},
                {"Mine", "shader", 2},  {"Diffuse", "base", -1}, {"Volume", "shader", 3},
                {"Lit", "", -1},        {"Channel", "shader", 4}};
    for (const auto& m : MAPS) {
        const auto* t = static_cast<const EnD3DXEffectParser::TextureDesc*>(Parse(m.m_pcName));
        ASSERT_NE(nullptr, t) << m.m_pcName;
        EXPECT_EQ(EnD3DXEffectParser::KIND_TEXTURE, t->m_uKind);
        EXPECT_EQ(m.m_pcMap, t->m_kMapName) << m.m_pcName;
        EXPECT_EQ(m.m_iIndex, t->m_iMapIndex) << m.m_pcName;
    }
    EXPECT_TRUE(Reported("Unsupported texture semantic \"SpecularMap\" used."));
    const auto* volume = static_cast<const EnD3DXEffectParser::TextureDesc*>(Parse("Volume"));
    EXPECT_EQ(u32(EnD3DXEffectParser::TEXTURE_VOLUME), volume->m_uTextureType);
    EXPECT_TRUE(volume->m_kFileName.empty()) << "a file that does not open is no source";
    EXPECT_EQ(u32(EnD3DXEffectParser::TEXTURE_2D), static_cast<const EnD3DXEffectParser::TextureDesc*>(Parse("Diffuse"))->m_uTextureType);
    const auto* lit = static_cast<const EnD3DXEffectParser::TextureDesc*>(Parse("Lit"));
    EXPECT_EQ(10u, lit->m_uObjectType);
    EXPECT_TRUE(Reported("texture annotation \"MapChannel\" used, but \"Texcoord\" annotation is missing!"));
    EXPECT_TRUE(Reported("Attribute \"Channel\" - unsupported texture annotation \"format\" used."));
}

TEST_F(EnD3DXEffectParserTest, ObjectsPredefinedValuesAndTechniques)
{
    ASSERT_NE(nullptr, Load(R"(
float4 SpotA : Position < string Object = "SpotLight"; >;
float4 SpotB : Position < string Object = "SpotLight"; >;
float4 SpotC : Position < string Object = "SpotLight"; int RefID = 7; >;
float4 Undimmed : Diffuse < string Object = "PointLight"; string Usage = "Undimmed"; >;
float4 Wrong : ShadowMap < string Object = "PointLight"; >;
float4x4 A : WorldViewProjI;
float4x4 B : invworldviewproj;
float4x4 C : worldit;
float4x4 D : Unheardof;
float4x3 Bones[20] : SkinBoneMatrix3;
technique Plain { }
technique Annotated < string shadername = "Foo"; int implementation = 2; string nbtmethod = "max";
                      int bonesperpartition = 30; string semanticadaptertable = "nonsense ::"; >
{
    pass P { VertexShader = compile vs_3_0 Vs(); PixelShader = compile ps_2_0 Ps(); }
}
float4 Vs(float4 p : POSITION) : POSITION { return p; }
float4 Ps() : COLOR0 { return 1; }
)"));
    const struct
    {
        const char* m_pcName;
        u32 m_uIndex;
    } SPOTS[] = {{"SpotA", 0}, {"SpotB", 1}, {"SpotC", 7}};
    for (const auto& s : SPOTS) {
        const auto* o = static_cast<const EnD3DXEffectParser::ObjectDesc*>(Parse(s.m_pcName));
        ASSERT_NE(nullptr, o) << s.m_pcName;
        ASSERT_EQ(EnD3DXEffectParser::KIND_OBJECT, o->m_uKind);
        EXPECT_EQ(4u, o->m_uObjectType);
        EXPECT_EQ(s.m_uIndex, o->m_uObjectIndex) << s.m_pcName;
    }
    const auto* undimmed = static_cast<const EnD3DXEffectParser::ObjectDesc*>(Parse("Undimmed"));
    ASSERT_NE(nullptr, undimmed);
    EXPECT_EQ(3u, undimmed->m_uMapping) << "UndimmedDiffuse";
    u32 shadowMap = 0;
    ASSERT_TRUE(EnShaderConstantMap::LookUpObjectMapping("ShadowMap", shadowMap));
    ASSERT_FALSE(EnShaderConstantMap::IsObjectMappingValidForType(shadowMap, 2));
    const EnD3DXEffectParser::ParameterDesc* wrong = Parse("Wrong");
    EXPECT_TRUE(Reported("Semantic specified for incompatible object type on \"Wrong\" parameter"));
    EXPECT_TRUE(!wrong || wrong->m_uKind != EnD3DXEffectParser::KIND_OBJECT) << "refused as an object";
    u32 inverse = 0, inverseTranspose = 0, number = 0;
    ASSERT_TRUE(EnShaderConstantMap::LookUpPredefinedMapping("InvWorldViewProj", inverse, number));
    ASSERT_TRUE(EnShaderConstantMap::LookUpPredefinedMapping("InvWorldTranspose", inverseTranspose, number));
    for (const char* name : {"A", "B"}) {
        const auto* p = static_cast<const EnD3DXEffectParser::PredefinedDesc*>(Parse(name));
        ASSERT_NE(nullptr, p) << name;
        EXPECT_EQ(inverse, p->m_uMapping) << name;
    }
    EXPECT_EQ("WorldViewProjI", static_cast<const EnD3DXEffectParser::PredefinedDesc*>(Parse("A"))->m_kSemantic);
    EXPECT_EQ(inverseTranspose, static_cast<const EnD3DXEffectParser::PredefinedDesc*>(Parse("C"))->m_uMapping);
    EXPECT_EQ(EnD3DXEffectParser::KIND_MATRIX, Parse("D")->m_uKind) << "an unknown semantic is an attribute";
    const auto* bones = static_cast<const EnD3DXEffectParser::PredefinedDesc*>(Parse("Bones"));
    ASSERT_NE(nullptr, bones);
    EXPECT_EQ(20u, bones->m_uElementCount);

    EnD3DXEffectParser::TechniqueDesc t;
    m_kParser.ParseTechnique(t, m_pkCompiler, m_pkCompiler->GetTechniqueByName("Plain"));
    EXPECT_EQ("Plain", t.m_kShaderName);
    EXPECT_EQ(0u, t.m_uVertexShaderVersion);
    EXPECT_EQ(0u, t.m_uPixelShaderVersion);
    EXPECT_EQ(0xFFFFu, t.m_uNBTSourceUV);
    m_kParser.ParseTechnique(t, m_pkCompiler, m_pkCompiler->GetTechniqueByName("Annotated"));
    EXPECT_EQ("Foo", t.m_kShaderName);
    EXPECT_EQ("Annotated", t.m_kTechniqueName);
    EXPECT_EQ(2u, t.m_uImplementation);
    EXPECT_EQ(30u, t.m_uBonesPerPartition);
    EXPECT_EQ(0x1000u, t.m_uNBTMethod);
    EXPECT_TRUE(Reported("deprecated \"MAX\" value assigned to the \"NBTMethod\" annotation specified on \"Annotated\""));
    EXPECT_TRUE(Reported("Invalid SemanticAdapterTable annotation specified on the\"Annotated\" technique"));
    EXPECT_EQ(0xFFFE0300u, t.m_uVertexShaderVersion);
    EXPECT_EQ(0xFFFF0200u, t.m_uPixelShaderVersion);
}
