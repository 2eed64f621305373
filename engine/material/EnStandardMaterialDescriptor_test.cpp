// EnStandardMaterialDescriptor_test: the standard material's three descriptor kinds (fields, accessors, text form),
// the cut into one pass, texture map kinds and coordinates, and descriptor generation from test geometry,
// properties, lights and a shadow manager.
#include "engine/material/EnStandardMaterialDescriptor.h"

#include "engine/frame/EnPSSMShadowClickGenerator.h"
#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTextureEffect.h"
#include "engine/material/EnStandardMaterial.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using M = EnStandardMaterialDescriptor;
using V = EnStandardVertexProgramDescriptor;
using P = EnStandardPixelProgramDescriptor;
using Pass = EnFragmentMaterial::RenderPassDescriptor;

std::vector<std::string> Lines(const char* pc)
{
    std::vector<std::string> k;
    std::string s = pc ? pc : "";
    size_t uFrom = 0;
    for (size_t uAt = s.find('\n'); uAt != std::string::npos; uAt = s.find('\n', uFrom)) {
        k.push_back(s.substr(uFrom, uAt - uFrom));
        uFrom = uAt + 1;
    }
    k.push_back(s.substr(uFrom));
    return k;
}

// A geometry that answers the material's questions from plain lists.
class TestGeometry : public EnRenderObject
{
public:
    bool RequiresMaterialOption(const EnFixedString& k) const override
    {
        return (m_bSkinned && k.EqualsText("TRANSFORM_SKINNED")) || (m_bInstanced && k.EqualsText("TRANSFORM_INSTANCED"));
    }
    bool ContainsData(const EnFixedString& k, u32 uIndex) const override
    {
        return !k.IsNull() && m_kStreams.count({k.GetString(), uIndex}) != 0;
    }
    bool ContainsAnyData(const EnFixedString& k) const override
    {
        for (const auto& s : m_kStreams)
            if (!k.IsNull() && s.first == k.GetString())
                return true;
        return false;
    }
    TestGeometry& With(const char* pc, u32 uIndex = 0)
    {
        m_kStreams.insert({pc, uIndex});
        return *this;
    }
    // Positions, normals, binormals, tangents and one coordinate set.
    TestGeometry& Full() { return With("NORMAL").With("BINORMAL").With("TANGENT").With("TEXCOORD"); }

    std::set<std::pair<std::string, u32>> m_kStreams;
    bool m_bSkinned = false;
    bool m_bInstanced = false;
};

class EnStandardDescriptorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_spMaterial = new EnStandardMaterial(nullptr, false);
        m_spState = new EnPropertyState;
        m_spEffects = new EnDynamicEffectState;
        m_spTexture = new EnNode; // any engine object stands for a texture here
    }
    void TearDown() override
    {
        if (EnShadowManager::GetShadowManager())
            EnShadowManager::Shutdown();
    }

    // A texturing property with lighting applied, set into the state.
    EnTexturingProperty* Texturing()
    {
        if (!m_pkTexturing) {
            m_pkTexturing = new EnTexturingProperty;
            m_pkTexturing->SetApplyMode(2);
            m_spState->SetProperty(m_pkTexturing);
        }
        return m_pkTexturing;
    }
    EnTexturingProperty::Map* NewMap(u32 uSet, bool bTransformed = false)
    {
        auto* pk = new EnTexturingProperty::Map(m_spTexture, uSet);
        if (bTransformed)
            pk->m_pkTransform = new EnTexturingProperty::TextureTransform;
        return pk;
    }
    template <class Light>
    Light* AddLight(bool bOn = true)
    {
        Light* pk = new Light;
        pk->SetSwitch(bOn);
        m_kKeep.push_back(EnPointer<EnObject>(pk));
        m_spEffects->AddEffect(pk);
        return pk;
    }
    EnTextureEffect* AddTextureEffect(u32 uType, u32 uCoords, bool bClipped = false)
    {
        auto* pk = new EnTextureEffect;
        pk->SetTextureType(uType);
        pk->SetTextureCoordGen(uCoords);
        pk->SetClippingPlaneEnable(bClipped);
        m_kKeep.push_back(EnPointer<EnObject>(pk));
        m_spEffects->AddEffect(pk);
        return pk;
    }
    // A light's generator with one map and the active standard technique.
    EnShadowGenerator* Shadow(EnDynamicEffect* pkLight)
    {
        if (!EnShadowManager::GetShadowManager())
            EnShadowManager::Initialize();
        auto* pk = new EnShadowGenerator;
        pk->AddShadowMap(m_spTexture);
        pk->SetShadowTechnique(EnShadowManager::GetShadowManager()->GetActiveShadowTechnique(0));
        m_kGenerators.push_back(EnPointer<EnShadowGenerator>(pk));
        pkLight->SetShadowGenerator(pk);
        return pk;
    }
    // Runs the generation into a fresh descriptor.
    M Generate(TestGeometry& kGeometry)
    {
        m_spDescriptor = new EnMaterialDescriptor(EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS);
        EXPECT_TRUE(m_spMaterial->GenerateDescriptor(&kGeometry, m_spState, m_spEffects, *m_spDescriptor));
        return M(*m_spDescriptor);
    }

    EnTestMaterialScope m_kScope;
    EnPointer<EnStandardMaterial> m_spMaterial;
    EnPointer<EnPropertyState> m_spState;
    EnPointer<EnDynamicEffectState> m_spEffects;
    EnPointer<EnObject> m_spTexture;
    EnPointer<EnMaterialDescriptor> m_spDescriptor;
    EnTexturingProperty* m_pkTexturing = nullptr;
    std::vector<EnPointer<EnObject>> m_kKeep;
    std::vector<EnPointer<EnShadowGenerator>> m_kGenerators;
};

// A material descriptor of words and the pass it is cut into.
struct Cut
{
    explicit Cut(EnStandardMaterial* pkMaterial, const std::vector<std::pair<M::EField, u32>>& kFields = {})
        : m_spDescriptor(new EnMaterialDescriptor(EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS)), m_kM(*m_spDescriptor)
    {
        m_spDescriptor->SetIdentifier(EnFixedString(M::IDENTIFIER));
        for (const auto& f : kFields)
            m_kM.Set(f.first, f.second);
        m_kPass.CreateDescriptors(4, 0, 5);
        m_uResult = pkMaterial->GenerateShaderDescArray(m_spDescriptor, &m_kPass, 10, m_uPassCount);
    }
    u32 Vertex(V::EField e) { return V(*m_kPass.m_pkVertexDesc).Get(e); }
    u32 Pixel(P::EField e) { return P(*m_kPass.m_pkPixelDesc).Get(e); }

    EnPointer<EnMaterialDescriptor> m_spDescriptor;
    M m_kM;
    Pass m_kPass;
    u32 m_uResult = 0;
    u32 m_uPassCount = 0;
};
} // namespace

// ---- the descriptor kinds ----

TEST_F(EnStandardDescriptorTest, TextFormsListEveryFieldInWordAndBitOrder)
{
    EnGPUProgramDescriptor kPixelWords(5), kVertexWords(4);
    const std::vector<std::string> kPixel = Lines(P(kPixelWords).ToString().GetText());
    ASSERT_EQ(kPixel.size(), 56u);
    EXPECT_EQ(kPixel.front(), "APPLYMODE = 0");
    EXPECT_EQ(kPixel.back(), "ALPHATEST = 0");
    for (const std::string& k : kPixel)
        EXPECT_EQ(k.substr(k.size() - 4), " = 0") << k;
    const std::vector<std::string> kVertex = Lines(V(kVertexWords).ToString().GetText());
    ASSERT_EQ(kVertex.size(), 46u);
    EXPECT_EQ(kVertex.front(), "TRANSFORM = 0");
    EXPECT_EQ(kVertex.back(), "APPLYMODE = 0");
    // A mask prints as one decimal number.
    P(kPixelWords).Set(P::SHADOWMAPFORLIGHT, 0xA5);
    EXPECT_EQ(Lines(P(kPixelWords).ToString().GetText())[P::SHADOWMAPFORLIGHT], "SHADOWMAPFORLIGHT = 165");
    EXPECT_EQ(Lines(V(kVertexWords).ToString().GetText())[V::UVSET01], "UVSET01 = 0");
}

TEST_F(EnStandardDescriptorTest, EveryFieldAtItsMaximumLeavesItsNeighboursZero)
{
    const auto check = [](const char* pcKind, u32 uFields, u32 uWords, const EnDescriptorField& (*field)(u32)) {
        u32 auUnion[5] = {};
        for (u32 f = 0; f < uFields; ++f) {
            const EnDescriptorField& k = field(f);
            ASSERT_LT(k.m_uWord, uWords) << pcKind << " " << k.m_pcName;
            ASSERT_LE(k.m_uShift + k.m_uWidth, 32u) << k.m_pcName;
            const u32 uMask = EnDescriptorFieldMask(k) << k.m_uShift;
            EXPECT_EQ(auUnion[k.m_uWord] & uMask, 0u) << pcKind << " " << k.m_pcName << " overlaps";
            auUnion[k.m_uWord] |= uMask;
            u32 auWords[5] = {};
            EnSetDescriptorField(auWords, k, 0xFFFFFFFFu);
            EXPECT_EQ(EnGetDescriptorField(auWords, k), EnDescriptorFieldMask(k)) << k.m_pcName;
            for (u32 g = 0; g < uFields; ++g)
                if (g != f)
                    EXPECT_EQ(EnGetDescriptorField(auWords, field(g)), 0u) << k.m_pcName << " touches "
                                                                           << field(g).m_pcName;
        }
    };
    check("material", M::FIELD_COUNT, 5, [](u32 f) -> const EnDescriptorField& { return M::GetField(M::EField(f)); });
    check("vertex", V::FIELD_COUNT, 3, [](u32 f) -> const EnDescriptorField& { return V::GetField(V::EField(f)); });
    check("pixel", P::FIELD_COUNT, 5, [](u32 f) -> const EnDescriptorField& { return P::GetField(P::EField(f)); });
    // Spot checks of the layout.
    EXPECT_EQ(M::GetField(M::INPUTUVCOUNT).m_uShift, 12);
    EXPECT_EQ(M::GetField(M::MAP05TRANSFORM).m_uShift, 31);
    EXPECT_EQ(M::GetField(M::MAP06UVSET).m_uWord, 3);
    EXPECT_EQ(P::GetField(P::UVSETFORMAP05).m_uWord, 2);
    EXPECT_EQ(V::GetField(V::UVSET09).m_uWord, 2);
}

TEST_F(EnStandardDescriptorTest, AccessorsStayInTheirRanges)
{
    EnGPUProgramDescriptor kPixelWords(5);
    P kPixel(kPixelWords);
    EXPECT_EQ(kPixel.GetMapOutput(12), -1);
    kPixel.SetMapOutput(12, 5);
    kPixel.SetMapOutput(11, 9);
    EXPECT_EQ(kPixel.GetMapOutput(11), 9);
    EXPECT_EQ(kPixel.GetMapOutputCount(), 0u); // no map present yet
    kPixel.Set(P::BASEMAPCOUNT, 1);
    kPixel.SetMapOutput(0, 3);
    EXPECT_EQ(kPixel.GetMapOutputCount(), 4u);

    EnPointer<EnMaterialDescriptor> spWords(new EnMaterialDescriptor(5));
    M kM(*spWords);
    kM.SetMapUsage(12, 7, true);
    u32 uSet = 99;
    bool bTransformed = false;
    kM.GetMapUsage(12, uSet, bTransformed);
    EXPECT_EQ(uSet, 99u);
    for (u32 w = 0; w < 5; ++w)
        EXPECT_EQ(spWords->GetWords()[w], 0u);
    kM.SetMapUsage(11, 5, true);
    kM.GetMapUsage(11, uSet, bTransformed);
    EXPECT_EQ(uSet, 5u);
    EXPECT_TRUE(bTransformed);
    // Sixteen present maps: thirteen one-bit kinds and three decals.
    for (u32 e = M::PARALLAXMAPCOUNT; e <= M::CUSTOMMAP04COUNT; ++e)
        if (M::GetField(M::EField(e)).m_uWidth == 1 && std::string(M::GetField(M::EField(e)).m_pcName).find("COUNT") !=
                                                             std::string::npos)
            kM.Set(M::EField(e), 1);
    kM.Set(M::DECALMAPCOUNT, 3);
    EXPECT_EQ(kM.GetTextureMapCount(), 16u);
    kM.SetLightShadowBit(8, true);
    kM.SetLightShadowBit(7, true);
    EXPECT_EQ(kM.Get(M::SHADOWMAPFORLIGHT), 0x80u);
    kM.SetProjectedLightBits(1, true, 2);
    EXPECT_EQ(kM.Get(M::PROJLIGHTMAPTYPES), 2u);
    EXPECT_EQ(kM.Get(M::PROJLIGHTMAPCLIPPED), 2u);
    kM.SetProjectedLightBits(1, false, 1);
    EXPECT_EQ(kM.Get(M::PROJLIGHTMAPTYPES), 0u);
    EXPECT_EQ(kM.Get(M::PROJLIGHTMAPCLIPPED), 0u);
    EXPECT_EQ(EnStandardMaterial::DecodePSSMSliceCount(0), 1u);
    EXPECT_EQ(EnStandardMaterial::DecodePSSMSliceCount(2), 8u);
}

// ---- the cut ----

TEST_F(EnStandardDescriptorTest, TheCutMakesOnePassOfTheDescriptor)
{
    {
        Cut c(m_spMaterial, {{M::APPLYMODE, 0}, {M::POINTLIGHTCOUNT, 3}, {M::SPECULAR, 1}, {M::NORMAL, 1}});
        ASSERT_EQ(c.m_uResult, 0u);
        EXPECT_EQ(c.m_uPassCount, 1u);
        EXPECT_STREQ(c.m_kPass.m_pkVertexDesc->GetIdentifier(), "EnStandardVertexProgramDescriptor");
        EXPECT_STREQ(c.m_kPass.m_pkPixelDesc->GetIdentifier(), "EnStandardPixelProgramDescriptor");
        EXPECT_EQ(c.m_kPass.m_uRenderStateFlag, 1);
        EXPECT_EQ(c.m_kPass.m_bResetObjectOffsets, 1);
        EXPECT_EQ(c.Vertex(V::VERTEXLIGHTSONLY), 1u);
        EXPECT_EQ(c.Vertex(V::POINTLIGHTCOUNT) + c.Pixel(P::POINTLIGHTCOUNT), 0u);
        EXPECT_EQ(c.Vertex(V::SPECULAR) + c.Pixel(P::SPECULAR), 0u);
        EXPECT_EQ(c.Pixel(P::APPLYAMBIENT) + c.Pixel(P::APPLYEMISSIVE), 0u);
    }
    {
        Cut c(m_spMaterial, {{M::APPLYMODE, 1}, {M::PERVERTEXLIGHTING, 0}});
        EXPECT_EQ(c.Vertex(V::VERTEXLIGHTSONLY), 1u);
        EXPECT_EQ(c.Pixel(P::PERVERTEXLIGHTING), 1u);
        EXPECT_EQ(c.Pixel(P::APPLYAMBIENT), 1u);
        EXPECT_EQ(c.Pixel(P::APPLYEMISSIVE), 1u);
    }
    {
        Cut c(m_spMaterial, {{M::APPLYMODE, 1}, {M::PERVERTEXLIGHTING, 0}, {M::DIRLIGHTCOUNT, 2}, {M::SPECULAR, 1}});
        EXPECT_EQ(c.Pixel(P::DIRLIGHTCOUNT), 2u);
        EXPECT_EQ(c.Vertex(V::VERTEXLIGHTSONLY), 0u);
        EXPECT_EQ(c.Vertex(V::OUTPUTWORLDPOS) + c.Vertex(V::OUTPUTWORLDNBT) + c.Vertex(V::OUTPUTWORLDVIEW), 3u);
        EXPECT_EQ(c.Pixel(P::WORLDPOSITION) + c.Pixel(P::WORLDNORMAL) + c.Pixel(P::WORLDVIEW), 3u);
    }
    {
        Cut c(m_spMaterial, {{M::APPLYMODE, 1}, {M::PERVERTEXLIGHTING, 1}, {M::SPOTLIGHTCOUNT, 2}, {M::SPECULAR, 1}});
        EXPECT_EQ(c.Vertex(V::SPOTLIGHTCOUNT), 2u);
        EXPECT_EQ(c.Vertex(V::SPECULAR), 1u);
        EXPECT_EQ(c.Pixel(P::SPECULAR), 1u);
        EXPECT_EQ(c.Pixel(P::SPOTLIGHTCOUNT), 0u);
    }
    {
        Cut c(m_spMaterial, {{M::NORMAL, 2}, {M::ENVMAPTYPE, 5}});
        EXPECT_EQ(c.Vertex(V::NORMAL), 1u);
        EXPECT_EQ(c.Vertex(V::ENVMAPTYPE), 5u);
        EXPECT_EQ(c.Pixel(P::ENVMAPTYPE), 5u);
    }
    {
        Cut c(m_spMaterial, {{M::NORMAL, 2}, {M::NORMALMAPCOUNT, 1}, {M::ENVMAPTYPE, 3}, {M::FOGTYPE, 2}});
        EXPECT_EQ(c.Vertex(V::NORMAL), 2u);
        EXPECT_EQ(c.Vertex(V::ENVMAPTYPE), 0u);
        EXPECT_EQ(c.Pixel(P::ENVMAPTYPE), 3u);
        EXPECT_EQ(c.Vertex(V::OUTPUTWORLDNBT) + c.Pixel(P::WORLDNBT) + c.Pixel(P::WORLDVIEW), 3u);
        EXPECT_EQ(c.Vertex(V::FOGTYPE), 2u);
        EXPECT_EQ(c.Pixel(P::FOGENABLED), 1u);
    }
    {
        Cut c(m_spMaterial, {{M::PARALLAXMAPCOUNT, 1}, {M::PROJSHADOWMAPCOUNT, 1}, {M::PROJSHADOWMAPCLIPPED, 1},
                             {M::DECALMAPCOUNT, 3}, {M::ALPHATEST, 1}, {M::LIGHTINGMODE, 1}});
        EXPECT_EQ(c.Vertex(V::OUTPUTTANGENTVIEW) + c.Pixel(P::WORLDNBT), 2u);
        EXPECT_EQ(c.Vertex(V::OUTPUTWORLDPOS) + c.Pixel(P::WORLDPOSITION), 2u);
        EXPECT_EQ(c.Pixel(P::DECALMAPCOUNT), 3u);
        EXPECT_EQ(c.Pixel(P::ALPHATEST), 1u);
        EXPECT_EQ(c.Vertex(V::LIGHTINGMODE) + c.Pixel(P::LIGHTINGMODE), 2u);
        EXPECT_EQ(c.Vertex(V::PROJSHADOWMAPCOUNT), 1u);
    }
    // Another identifier: code 8 and no pass.
    EnPointer<EnMaterialDescriptor> spOther(new EnMaterialDescriptor(5));
    spOther->SetIdentifier(EnFixedString("EnOtherDescriptor"));
    Pass kPass;
    kPass.CreateDescriptors(4, 0, 5);
    u32 uCount = 7;
    EXPECT_EQ(m_spMaterial->GenerateShaderDescArray(spOther, &kPass, 10, uCount), 8u);
    EXPECT_EQ(uCount, 0u);
    EXPECT_TRUE(kPass.m_pkPixelDesc->GetIdentifier().IsNull());
}

TEST_F(EnStandardDescriptorTest, TheCutReadsTheShadowTechniqueOfTheSlot)
{
    Cut kNone(m_spMaterial, {{M::SHADOWMAPFORLIGHT, 1}, {M::APPLYMODE, 1}, {M::PERVERTEXLIGHTING, 1}});
    EXPECT_EQ(kNone.Pixel(P::SHADOWTECHNIQUE), 0u);
    EXPECT_EQ(kNone.Pixel(P::SHADOWMAPFORLIGHT), 0u);
    ASSERT_TRUE(EnShadowManager::Initialize());
    EnShadowManager* pkShadows = EnShadowManager::GetShadowManager();
    pkShadows->SetActiveShadowTechnique(2, pkShadows->GetKnownShadowTechnique(EnShadowManager::VSM_TECHNIQUE_ID));
    Cut c(m_spMaterial, {{M::SHADOWMAPFORLIGHT, 5}, {M::SHADOWTECHNIQUESLOT, 2}, {M::PSSMSLICECOUNT, 2},
                         {M::PSSMWHICHLIGHT, 3}, {M::PSSMSLICETRANSITIONSENABLED, 1}});
    EXPECT_EQ(c.Pixel(P::SHADOWMAPFORLIGHT), 5u);
    EXPECT_EQ(c.Pixel(P::SHADOWTECHNIQUE), EnShadowManager::VSM_TECHNIQUE_ID);
    EXPECT_EQ(c.Pixel(P::PSSMSLICECOUNT), 2u);
    EXPECT_EQ(c.Pixel(P::PSSMWHICHLIGHT), 3u);
    EXPECT_EQ(c.Pixel(P::PSSMSLICETRANSITIONSENABLED), 1u);
    pkShadows->SetActive(false);
    Cut kInactive(m_spMaterial, {{M::SHADOWMAPFORLIGHT, 5}, {M::SHADOWTECHNIQUESLOT, 2}});
    EXPECT_EQ(kInactive.Pixel(P::SHADOWTECHNIQUE), 0u);
}

TEST_F(EnStandardDescriptorTest, SixteenMapsHaveTwelveUsagesAndTheRestReadNoCoordinate)
{
    std::vector<std::pair<M::EField, u32>> kFields = {{M::DECALMAPCOUNT, 3}};
    for (M::EField e : {M::PARALLAXMAPCOUNT, M::BASEMAPCOUNT, M::NORMALMAPCOUNT, M::DARKMAPCOUNT, M::DETAILMAPCOUNT,
                        M::BUMPMAPCOUNT, M::GLOSSMAPCOUNT, M::GLOWMAPCOUNT, M::CUSTOMMAP00COUNT, M::CUSTOMMAP01COUNT,
                        M::CUSTOMMAP02COUNT, M::CUSTOMMAP03COUNT, M::CUSTOMMAP04COUNT})
        kFields.push_back({e, 1});
    // Every usage entry transformed: twelve outputs; the four maps without an entry add none.
    for (u32 i = 0; i < 12; ++i)
        kFields.push_back({M::EField(M::MAP00TRANSFORM + 2 * i), 1});
    Cut c(m_spMaterial, kFields);
    EXPECT_EQ(c.m_kM.GetTextureMapCount(), 16u);
    EXPECT_EQ(c.Vertex(V::OUTPUTUVCOUNT), 12u);
    EXPECT_EQ(P(*c.m_kPass.m_pkPixelDesc).GetMapOutput(11), 11);
}

// ---- texture map kinds and coordinates ----

TEST_F(EnStandardDescriptorTest, MapKindsAreNumberedAmongThePresentMaps)
{
    EnGPUProgramDescriptor kWords(5);
    P kPixel(kWords);
    for (u32 k = 0; k < 17; ++k) {
        EXPECT_EQ(EnStandardMaterial::GetTextureIndexOfMapKind(k, kPixel), -1) << k;
        EXPECT_EQ(EnStandardMaterial::GetUVSetOfMapKind(k, kPixel), -1) << k;
    }
    for (u32 k : {0u, 1u, 2u})
        EXPECT_TRUE(EnStandardMaterial::SetMapKind(k, true, kPixel));
    EXPECT_EQ(EnStandardMaterial::GetTextureIndexOfMapKind(2, kPixel), 2);
    EnStandardMaterial::SetMapKind(0, false, kPixel);
    EXPECT_EQ(EnStandardMaterial::GetTextureIndexOfMapKind(2, kPixel), 1);
    EXPECT_FALSE(EnStandardMaterial::SetMapKind(16, true, kPixel));
    EXPECT_FALSE(EnStandardMaterial::HasMapKind(16, kPixel));
    kPixel.Set(P::DECALMAPCOUNT, 3);
    EXPECT_TRUE(EnStandardMaterial::SetMapKind(14, false, kPixel));
    EXPECT_EQ(kPixel.Get(P::DECALMAPCOUNT), 2u);
    EXPECT_TRUE(EnStandardMaterial::HasMapKind(14, kPixel));
    EXPECT_FALSE(EnStandardMaterial::HasMapKind(15, kPixel));
    EXPECT_EQ(EnStandardMaterial::GetTextureIndexOfMapKind(14, kPixel), 3);

    const struct
    {
        u32 uEnum;
        const char* pcName; // null: no name
        u32 uInstance;
    } NAMES[] = {{0, "Parallax", 0},  {1, "Base", 0},        {7, "Glow", 0},          {8, "Shader", 0},
                 {12, "Shader", 4},   {13, "Decal", 0},      {15, "Decal", 2},        {16, nullptr, 0},
                 {20, nullptr, 0},    {22, nullptr, 0},      {23, "DirShadow", 0},    {30, "DirShadow", 7},
                 {31, "PointShadow", 0}, {46, "SpotShadow", 7}, {47, "GreyscaleNoise", 0}, {48, nullptr, 0}};
    for (const auto& n : NAMES) {
        EnFixedString kName;
        u32 uInstance = 99;
        EXPECT_EQ(EnStandardMaterial::GetTextureNameAndIndex(n.uEnum, kName, uInstance), n.pcName != nullptr) << n.uEnum;
        if (n.pcName) {
            EXPECT_STREQ(kName, n.pcName);
            EXPECT_EQ(uInstance, n.uInstance) << n.uEnum;
        }
    }
}

TEST_F(EnStandardDescriptorTest, CoordinatesAreSharedByUntransformedMapsOfOneSet)
{
    const struct
    {
        std::vector<int> kSets;
        std::vector<bool> kTransformed;
        std::vector<int> kMapOutputs;
        std::vector<std::pair<u32, bool>> kOutputs; // source set and flag per output
    } CASES[] = {
        {{1, 0, 1}, {false, true, false}, {0, 1, 0}, {{1, false}, {0, true}}},
        {{0, 0, 0}, {true, true, true}, {0, 1, 2}, {{0, true}, {0, true}, {0, true}}},
        {{2, 0, 2, 5}, {false, false, true, false}, {1, 0, 3, 2}, {{0, false}, {2, false}, {5, false}, {2, true}}},
        {{}, {}, {}, {}},
    };
    for (const auto& c : CASES) {
        EnGPUProgramDescriptor kVertexWords(4), kPixelWords(5);
        V kV(kVertexWords);
        P kP(kPixelWords);
        bool abTransformed[16] = {};
        for (u32 i = 0; i < c.kTransformed.size(); ++i)
            abTransformed[i] = c.kTransformed[i];
        EXPECT_TRUE(EnStandardMaterial::AssignTextureCoordinates(c.kSets.data(), abTransformed, u32(c.kSets.size()), kV,
                                                                 kP));
        EXPECT_EQ(kV.Get(V::OUTPUTUVCOUNT), c.kOutputs.size());
        for (u32 i = 0; i < c.kMapOutputs.size(); ++i)
            EXPECT_EQ(kP.GetMapOutput(i), c.kMapOutputs[i]) << i;
        for (u32 o = 0; o < c.kOutputs.size(); ++o) {
            u32 uSet = 99;
            bool bFlag = false;
            kV.GetOutputSource(o, uSet, bFlag);
            EXPECT_EQ(uSet, c.kOutputs[o].first) << o;
            EXPECT_EQ(bFlag, c.kOutputs[o].second) << o;
        }
    }
}
