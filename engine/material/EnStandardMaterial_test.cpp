// EnStandardMaterial tests: the renderer's initial and current default material and its error shader, held through
// the services this library gives the renderer base; the class's sizes, versions and flags, program verification,
// the texture-transform binding and the vertex declaration.
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/material/EnShader.h"
#include "engine/material/EnStandardMaterial.h"
#include "engine/material/EnStandardMaterialDescriptor.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "tests/EnTestEngineScope.h"
#include "tests/EnTestMaterialScope.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
class EnStandardMaterialTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

TEST_F(EnStandardMaterialTest, TheRendererStartsWithAStandardMaterialAsItsDefault)
{
    EnPointer<EnRecordingRenderer> renderer(new EnRecordingRenderer(8, 8));
    EnMaterial* initial = renderer->GetInitialDefaultMaterial();
    ASSERT_NE(initial, nullptr);
    EXPECT_STREQ(initial->GetName().GetString(), "EnStandardMaterial");
    EXPECT_EQ(initial->GetRTTI(), &EnClassRecords::EnStandardMaterial);
    EXPECT_STREQ(static_cast<EnStandardMaterial*>(initial)->GetDescriptorName().GetString(),
                 "EnStandardMaterialDescriptor");
    EXPECT_EQ(renderer->GetDefaultMaterial(), initial);
    // The initial and the current default each hold one reference.
    EXPECT_EQ(initial->GetRefCount(), 2u);
}

TEST_F(EnStandardMaterialTest, AnErrorShaderIsCountedAndANullOneKeepsIt)
{
    EnPointer<EnShader> shader(new EnShader);
    EnPointer<EnShader> other(new EnShader);
    {
        EnPointer<EnRecordingRenderer> renderer(new EnRecordingRenderer(8, 8));
        renderer->SetErrorShader(shader);
        EXPECT_EQ(renderer->GetErrorShader(), shader.Get());
        EXPECT_EQ(shader->GetRefCount(), 2u);
        renderer->SetErrorShader(nullptr);
        EXPECT_EQ(renderer->GetErrorShader(), shader.Get());
        renderer->SetErrorShader(other);
        EXPECT_EQ(shader->GetRefCount(), 1u);
        EXPECT_EQ(other->GetRefCount(), 2u);
    }
    EXPECT_EQ(other->GetRefCount(), 1u);
    EXPECT_FALSE(shader->IsInitialized());
    EXPECT_TRUE(shader->Initialize());
    EXPECT_TRUE(shader->IsInitialized());
    EXPECT_EQ(shader->FirstPass(), 0u);
}

using M = EnStandardMaterialDescriptor;
using P = EnStandardPixelProgramDescriptor;

// A constant map that keeps the predefined entries it is given.
class RecordingConstantMap : public EnShaderConstantMap
{
public:
    RecordingConstantMap() : EnShaderConstantMap(0) {}
    u32 AddPredefinedEntry(const char* pcKey, u32 uExtra, u32, const char* pcVariable) override
    {
        m_kEntries.push_back({pcKey ? pcKey : "", uExtra, pcVariable ? pcVariable : ""});
        return 0;
    }
    struct Entry
    {
        std::string kKey;
        u32 uExtra;
        std::string kVariable;
    };
    std::vector<Entry> m_kEntries;
};

class EnStandardMaterialClassTest : public testing::Test
{
protected:
    void SetUp() override { m_spMaterial = new EnStandardMaterial(nullptr, false); }
    // A predefined "TexTransform"-like uniform naming an output coordinate.
    EnMaterialResource* Uniform(const char* pcSemantic, u32 uOutput)
    {
        m_spResource = new EnMaterialResource;
        m_spResource->SetSemantic(EnFixedString(pcSemantic));
        m_spResource->SetVariable(EnFixedString("g_TexTransform0"));
        m_spResource->SetType(EnFixedString("float4x4"));
        m_spResource->SetSource(EnMaterialResource::SOURCE_PREDEFINED);
        m_spResource->SetExtraData(uOutput);
        return m_spResource;
    }
    bool Bind(EnGPUProgramDescriptor* pkPixel)
    {
        return m_spMaterial->AddResourceToShaderConstantMap(nullptr, &m_kMap, m_spResource, nullptr, nullptr, pkPixel,
                                                            {}, 0, 0);
    }

    EnTestMaterialScope m_kScope;
    EnPointer<EnStandardMaterial> m_spMaterial;
    EnPointer<EnMaterialResource> m_spResource;
    RecordingConstantMap m_kMap;
};

TEST_F(EnStandardMaterialClassTest, ThePublicConstructorGivesTheStandardMaterial)
{
    EXPECT_STREQ(m_spMaterial->GetName(), "EnStandardMaterial");
    EXPECT_STREQ(m_spMaterial->GetDescriptorName(), "EnStandardMaterialDescriptor");
    EXPECT_EQ(m_spMaterial->GetProgramVersion(EnFragmentMaterial::PROGRAM_VERTEX) >> 16, 27u);
    EXPECT_EQ(m_spMaterial->GetProgramVersion(EnFragmentMaterial::PROGRAM_GEOMETRY) >> 16, 0u);
    EXPECT_EQ(m_spMaterial->GetProgramVersion(EnFragmentMaterial::PROGRAM_PIXEL) >> 16, 34u);
    EXPECT_FALSE(m_spMaterial->GetForcePerPixelLighting());
    EXPECT_FALSE(m_spMaterial->GetShadingSaturate());
    EXPECT_FALSE(m_spMaterial->GetTextureSaturate());
    EXPECT_EQ(m_spMaterial->GetMaterialDescriptorSize(), 5u);
    EXPECT_EQ(m_spMaterial->GetVertexProgramDescriptorSize(), 4u);
    EXPECT_EQ(m_spMaterial->GetGeometryProgramDescriptorSize(), 0u);
    EXPECT_EQ(m_spMaterial->GetPixelProgramDescriptorSize(), 5u);
    EXPECT_EQ(m_spMaterial->GetRTTI(), &EnClassRecords::EnStandardMaterial);
    EXPECT_EQ(m_spMaterial->GetRTTI()->GetBaseRTTI(), &EnClassRecords::EnFragmentMaterial);
    // No renderer: no shader.
    EXPECT_EQ(m_spMaterial->CreateShader(nullptr), nullptr);
    // With the standard library its versions join the program versions.
    EnPointer<EnStandardMaterial> spWithLibrary(new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false));
    EXPECT_EQ(spWithLibrary->GetNodeLibrary()->GetNodeCount(), 74u);
}

TEST_F(EnStandardMaterialClassTest, VerificationMasksTheMissingPrograms)
{
    EnPointer<EnGPUProgram> spVertex(new EnGPUProgram(0)), spPixel(new EnGPUProgram(1));
    EXPECT_EQ(m_spMaterial->VerifyShaderPrograms(nullptr, nullptr, spPixel), 4u);
    EXPECT_EQ(m_spMaterial->VerifyShaderPrograms(spVertex, nullptr, nullptr), 1u);
    EXPECT_EQ(m_spMaterial->VerifyShaderPrograms(nullptr, nullptr, nullptr), 5u);
    EXPECT_EQ(m_spMaterial->VerifyShaderPrograms(spVertex, nullptr, spPixel), 0u);
}

TEST_F(EnStandardMaterialClassTest, TextureTransformsBindToTheFirstMapKindReadingTheOutput)
{
    EnGPUProgramDescriptor kPixelWords(5);
    kPixelWords.SetIdentifier(EnFixedString(P::IDENTIFIER));
    P kPixel(kPixelWords);
    // Base (position 0) and dark (position 1) share output 0; glow (position 2) reads output 1.
    kPixel.Set(P::BASEMAPCOUNT, 1);
    kPixel.Set(P::DARKMAPCOUNT, 1);
    kPixel.Set(P::GLOWMAPCOUNT, 1);
    kPixel.SetMapOutput(0, 0);
    kPixel.SetMapOutput(1, 0);
    kPixel.SetMapOutput(2, 1);
    Uniform("texTRANSFORM", 0);
    ASSERT_TRUE(Bind(&kPixelWords));
    ASSERT_EQ(m_kMap.m_kEntries.size(), 1u);
    EXPECT_EQ(m_kMap.m_kEntries[0].kKey, "TexTransformBase");
    EXPECT_EQ(m_kMap.m_kEntries[0].uExtra, 0u);
    EXPECT_EQ(m_kMap.m_kEntries[0].kVariable, "g_TexTransform0");
    Uniform("TexTransform", 1);
    ASSERT_TRUE(Bind(&kPixelWords));
    EXPECT_EQ(m_kMap.m_kEntries.back().kKey, "TexTransformGlow");
    // Output 2 is read by no map.
    Uniform("TexTransform", 2);
    EXPECT_FALSE(Bind(&kPixelWords));
    // Without a standard pixel descriptor nothing binds.
    Uniform("TexTransform", 0);
    EXPECT_FALSE(Bind(nullptr));
    EnGPUProgramDescriptor kOther(5);
    kOther.SetIdentifier(EnFixedString("EnOtherPixelProgramDescriptor"));
    EXPECT_FALSE(Bind(&kOther));

    // Custom map 3 alone on output 1.
    EnGPUProgramDescriptor kCustomWords(5);
    kCustomWords.SetIdentifier(EnFixedString(P::IDENTIFIER));
    P kCustom(kCustomWords);
    kCustom.Set(P::CUSTOMMAP03COUNT, 1);
    kCustom.SetMapOutput(0, 1);
    Uniform("TexTransform", 1);
    ASSERT_TRUE(Bind(&kCustomWords));
    EXPECT_EQ(m_kMap.m_kEntries.back().kKey, "TexTransformShader");
    EXPECT_EQ(m_kMap.m_kEntries.back().uExtra, 3u);

    // Other resources go to the framework: a constant-source resource is refused there.
    const size_t uEntries = m_kMap.m_kEntries.size();
    Uniform("TexTransform", 0)->SetSource(EnMaterialResource::SOURCE_CONSTANT);
    EXPECT_FALSE(Bind(&kPixelWords));
    EXPECT_EQ(m_kMap.m_kEntries.size(), uEntries);

    const struct
    {
        u32 uKind;
        u32 uMapping;
        u32 uInstance;
    } MAPPINGS[] = {{0, 92, 0}, {1, 37, 0}, {2, 88, 0},  {3, 41, 0},  {4, 45, 0},  {5, 57, 0},
                    {6, 49, 0}, {7, 53, 0}, {8, 65, 0}, {12, 65, 4}, {13, 61, 0}, {15, 61, 2}};
    for (const auto& m : MAPPINGS) {
        u32 uMapping = 0, uInstance = 9;
        EXPECT_TRUE(EnStandardMaterial::GetTextureTransformMapping(m.uKind, uMapping, uInstance)) << m.uKind;
        EXPECT_EQ(uMapping, m.uMapping) << m.uKind;
        EXPECT_EQ(uInstance, m.uInstance) << m.uKind;
    }
    u32 uMapping = 0, uInstance = 0;
    EXPECT_FALSE(EnStandardMaterial::GetTextureTransformMapping(16, uMapping, uInstance));
}

namespace
{
// The shader's bindings as "GENERIC index" texts, in entry order.
std::vector<std::string> Bindings(const EnShader& kShader)
{
    std::vector<std::string> k;
    const EnSemanticAdapterTable& kTable = kShader.GetSemanticAdapterTable();
    for (u32 i = 0; i < kTable.GetFilledCount(); ++i) {
        const EnSemanticAdapterTable::Entry& e = kTable.GetEntry(i);
        k.push_back(std::string(e.m_kGenericSemantic.IsNull() ? "-" : e.m_kGenericSemantic.GetString()) + " " +
                    std::to_string(e.m_uGenericIndex));
    }
    return k;
}

struct DeclarationCase
{
    const char* pcWhat;
    std::vector<std::pair<M::EField, u32>> kFields;
    bool bResult;
    std::vector<std::string> kBindings;
};
} // namespace

TEST_F(EnStandardMaterialClassTest, TheDeclarationFollowsTheDescriptor)
{
    const std::vector<DeclarationCase> CASES = {
        {"skinned, normals, colours, two sets",
         {{M::TRANSFORM, 1}, {M::NORMAL, 1}, {M::VERTEXCOLORS, 1}, {M::INPUTUVCOUNT, 2}, {M::BASEMAPCOUNT, 1},
          {M::DARKMAPCOUNT, 1}, {M::MAP01UVSET, 1}},
         true,
         {"POSITION_BP 0", "BLENDWEIGHT 0", "BLENDINDICES 0", "NORMAL_BP 0", "COLOR 0", "TEXCOORD 0", "TEXCOORD 1"}},
        {"rigid, sets 0 and 2",
         {{M::INPUTUVCOUNT, 2}, {M::BASEMAPCOUNT, 1}, {M::DARKMAPCOUNT, 1}, {M::MAP01UVSET, 2}},
         true,
         {"POSITION 0", "TEXCOORD 0", "TEXCOORD 2"}},
        {"instanced, one set", {{M::TRANSFORM, 3}, {M::INPUTUVCOUNT, 1}, {M::BASEMAPCOUNT, 1}}, true,
         {"POSITION 0", "TEXCOORD 0", "INSTANCETRANSFORMS 0", "INSTANCETRANSFORMS 1", "INSTANCETRANSFORMS 2"}},
        {"instanced, six sets", {{M::TRANSFORM, 3}, {M::INPUTUVCOUNT, 6}}, false, {}},
        {"normal map with the frame", {{M::NORMAL, 2}, {M::NORMALMAPCOUNT, 1}, {M::INPUTUVCOUNT, 1}}, true,
         {"POSITION 0", "NORMAL 0", "TEXCOORD 0", "BINORMAL 0", "TANGENT 0"}},
        {"the frame without a normal or parallax map", {{M::NORMAL, 2}, {M::INPUTUVCOUNT, 1}}, true,
         {"POSITION 0", "NORMAL 0", "TEXCOORD 0"}},
    };
    for (const DeclarationCase& c : CASES) {
        EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(5));
        spDescriptor->SetIdentifier(EnFixedString(M::IDENTIFIER));
        M kM(*spDescriptor);
        for (const auto& f : c.kFields)
            kM.Set(f.first, f.second);
        EnPointer<EnShader> spShader(new EnShader);
        EXPECT_EQ(m_spMaterial->InitializeShader(spShader, spDescriptor, nullptr, 0), c.bResult) << c.pcWhat;
        if (c.bResult) {
            EXPECT_EQ(Bindings(*spShader), c.kBindings) << c.pcWhat;
        }
        // Instanced programs read their coordinates from register 3 on.
        const EnSemanticAdapterTable& kTable = spShader->GetSemanticAdapterTable();
        for (u32 i = 0; c.bResult && i < kTable.GetFilledCount(); ++i)
            if (kTable.GetEntry(i).m_kGenericSemantic.EqualsText("TEXCOORD") && kM.Get(M::TRANSFORM) == 3) {
                EXPECT_EQ(kTable.GetEntry(i).m_uRendererIndex, 3u) << c.pcWhat;
            }
    }
}
} // namespace
