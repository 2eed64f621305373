// EnStandardMaterialDescriptor_test: the standard material's three descriptor kinds (fields, accessors, text form),
// the cut into one pass, texture map kinds and coordinates, and descriptor generation from test geometry,
// properties, lights and a shadow manager.
#include "engine/material/EnStandardMaterialDescriptor.h"

#include "engine/frame/EnPSSMShadowClickGenerator.h"
#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/frame/EnShadowMap.h"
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

// An ambient light that carries the point-light type code.
class OddLight : public EnAmbientLight
{
public:
    OddLight() { SetEffectType(2); }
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
        auto* pk = new EnShadowGenerator(pkLight);
        // The default callbacks keep one map: a map outside the manager's pools stands for it.
        EnDefaultShadowClickGenerator::InstallDefaultCallbacks(pk);
        pk->SetOwnerData(&m_kMap);
        pk->SetShadowTechnique(EnShadowManager::GetShadowManager()->GetActiveShadowTechnique(0u));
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
    EnShadowMap m_kMap;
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

//-----------------------------------------------------------------------------
// the descriptor kinds
//-----------------------------------------------------------------------------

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
                if (g != f) {
                    EXPECT_EQ(EnGetDescriptorField(auWords, field(g)), 0u) << k.m_pcName << " touches "
                                                                           << field(g).m_pcName;
                }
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

//-----------------------------------------------------------------------------
// the cut
//-----------------------------------------------------------------------------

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
    // Without a manager first: the start-up's goes.
    EnShadowManager::Shutdown();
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

//-----------------------------------------------------------------------------
// texture map kinds and coordinates
//-----------------------------------------------------------------------------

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

//-----------------------------------------------------------------------------
// generation
//-----------------------------------------------------------------------------

TEST_F(EnStandardDescriptorTest, GenerationFailsOnlyWithoutAPropertyState)
{
    TestGeometry kGeometry;
    EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(16));
    EXPECT_FALSE(m_spMaterial->GenerateDescriptor(&kGeometry, nullptr, m_spEffects, *spDescriptor));
    EXPECT_TRUE(spDescriptor->GetIdentifier().IsNull());
    EXPECT_TRUE(m_spMaterial->GenerateDescriptor(&kGeometry, m_spState, nullptr, *spDescriptor));
    EXPECT_STREQ(spDescriptor->GetIdentifier(), "EnStandardMaterialDescriptor");
}

TEST_F(EnStandardDescriptorTest, GeometryDecidesTransformNormalsAndColours)
{
    TestGeometry kRigid;
    kRigid.With("NORMAL").With("BINORMAL", 5).With("TANGENT", 7).With("COLOR");
    M k = Generate(kRigid);
    EXPECT_EQ(k.Get(M::TRANSFORM), 0u);
    EXPECT_EQ(k.Get(M::NORMAL), 2u);
    EXPECT_EQ(k.Get(M::VERTEXCOLORS), 1u);
    // Skinned geometry reads the bone-palette names.
    TestGeometry kSkinned;
    kSkinned.m_bSkinned = true;
    kSkinned.With("NORMAL").With("NORMAL_BP");
    k = Generate(kSkinned);
    EXPECT_EQ(k.Get(M::TRANSFORM), 1u);
    EXPECT_EQ(k.Get(M::NORMAL), 1u);
    TestGeometry kInstanced;
    kInstanced.m_bInstanced = true;
    kInstanced.With("BINORMAL").With("TANGENT");
    k = Generate(kInstanced);
    EXPECT_EQ(k.Get(M::TRANSFORM), 3u);
    EXPECT_EQ(k.Get(M::NORMAL), 0u); // no normal at index 0: binormals and tangents are not looked for
}

TEST_F(EnStandardDescriptorTest, PropertiesDecideColourSourceSpecularFogAndAlphaTest)
{
    TestGeometry kGeometry;
    kGeometry.With("COLOR");
    auto* pkColors = new EnVertexColorProperty;
    pkColors->SetSourceMode(2);
    pkColors->SetLightingMode(1);
    m_spState->SetProperty(pkColors);
    auto* pkSpecular = new EnSpecularProperty;
    pkSpecular->SetFlags(1);
    m_spState->SetProperty(pkSpecular);
    auto* pkFog = new EnFogProperty;
    pkFog->SetFog(true);
    pkFog->SetFogFunction(1);
    m_spState->SetProperty(pkFog);
    auto* pkAlpha = new EnAlphaProperty;
    pkAlpha->SetFlags(u16(0x200 | (4 << 10)));
    m_spState->SetProperty(pkAlpha);
    M k = Generate(kGeometry);
    EXPECT_EQ(k.Get(M::AMBDIFFEMISSIVE), 2u);
    EXPECT_EQ(k.Get(M::LIGHTINGMODE), 1u);
    EXPECT_EQ(k.Get(M::SPECULAR), 1u);
    EXPECT_EQ(k.Get(M::FOGTYPE), 2u);
    EXPECT_EQ(k.Get(M::ALPHATEST), 1u);
    // Without vertex colours on the geometry the source is the material's; the lighting mode still follows.
    TestGeometry kPlain;
    pkFog->SetFog(false);
    pkAlpha->SetFlags(u16(0x200));
    k = Generate(kPlain);
    EXPECT_EQ(k.Get(M::AMBDIFFEMISSIVE), 0u);
    EXPECT_EQ(k.Get(M::LIGHTINGMODE), 1u);
    EXPECT_EQ(k.Get(M::FOGTYPE), 0u);
    EXPECT_EQ(k.Get(M::ALPHATEST), 0u);
}

TEST_F(EnStandardDescriptorTest, LightsAreNumberedPointDirectionalSpotAndCappedAtEight)
{
    TestGeometry kGeometry;
    kGeometry.Full();
    Texturing();
    for (u32 i = 0; i < 9; ++i)
        AddLight<EnPointLight>();
    AddLight<EnDirectionalLight>();
    EnSpotLight* pkSpot = AddLight<EnSpotLight>();
    Shadow(pkSpot); // number 10: never a shadow bit
    M k = Generate(kGeometry);
    EXPECT_EQ(k.Get(M::POINTLIGHTCOUNT), 8u);
    EXPECT_EQ(k.Get(M::DIRLIGHTCOUNT), 0u);
    EXPECT_EQ(k.Get(M::SPOTLIGHTCOUNT), 0u);
    EXPECT_EQ(k.Get(M::SHADOWMAPFORLIGHT), 0u);
    EXPECT_EQ(k.Get(M::PERVERTEXLIGHTING), 1u);
}

TEST_F(EnStandardDescriptorTest, SwitchedOffLightsTakeNoNumberAndOtherClassesNoCount)
{
    TestGeometry kGeometry;
    kGeometry.Full();
    Texturing();
    AddLight<EnPointLight>(false);
    // A light of another class typed as a point light: numbered, not counted.
    AddLight<OddLight>();
    EnPointLight* pkShadowed = AddLight<EnPointLight>();
    Shadow(pkShadowed);
    M k = Generate(kGeometry);
    EXPECT_EQ(k.Get(M::POINTLIGHTCOUNT), 1u);
    // The switched-off light took no number, the ambient one number 0: the shadowed light is number 1.
    EXPECT_EQ(k.Get(M::SHADOWMAPFORLIGHT), 2u);
    EXPECT_EQ(k.Get(M::PERVERTEXLIGHTING), 0u);
}

TEST_F(EnStandardDescriptorTest, ApplyModeZeroAndMissingNormalsRemoveTheLights)
{
    TestGeometry kGeometry;
    kGeometry.Full();
    Texturing()->SetApplyMode(0);
    AddLight<EnPointLight>();
    M k = Generate(kGeometry);
    EXPECT_EQ(k.Get(M::APPLYMODE), 0u);
    EXPECT_EQ(k.Get(M::POINTLIGHTCOUNT), 0u);

    Texturing()->SetApplyMode(2);
    Texturing()->SetMap(EnTexturingProperty::BASE_INDEX, NewMap(0));
    AddTextureEffect(EnTextureEffect::ENVIRONMENT_MAP, EnTextureEffect::SPECULAR_CUBE_MAP);
    TestGeometry kNoNormals;
    kNoNormals.With("TEXCOORD");
    EnPointLight* pkLight = static_cast<EnPointLight*>(m_kKeep[0].Get());
    Shadow(pkLight);
    k = Generate(kNoNormals);
    // Decided with the light counted and shadowed, then the counts and the environment type went.
    EXPECT_EQ(k.Get(M::PERVERTEXLIGHTING), 0u);
    EXPECT_EQ(k.Get(M::SHADOWMAPFORLIGHT), 1u);
    EXPECT_EQ(k.Get(M::POINTLIGHTCOUNT), 0u);
    EXPECT_EQ(k.Get(M::ENVMAPTYPE), 0u);
}

TEST_F(EnStandardDescriptorTest, MapsAreRecordedOnlyWhereTheyCanBeUsed)
{
    EnTexturingProperty* pk = Texturing();
    pk->SetMap(EnTexturingProperty::NORMAL_INDEX, NewMap(0));
    pk->SetMap(EnTexturingProperty::PARALLAX_INDEX, NewMap(0));
    pk->SetMap(EnTexturingProperty::BUMP_INDEX, NewMap(0));
    pk->SetMap(EnTexturingProperty::GLOSS_INDEX, NewMap(0));
    pk->SetMap(EnTexturingProperty::GLOW_INDEX, NewMap(1));
    TestGeometry kNormalsOnly;
    kNormalsOnly.With("NORMAL").With("TEXCOORD");
    M k = Generate(kNormalsOnly);
    EXPECT_EQ(k.Get(M::NORMALMAPCOUNT) + k.Get(M::PARALLAXMAPCOUNT), 0u);
    EXPECT_EQ(k.Get(M::BUMPMAPCOUNT) + k.Get(M::GLOSSMAPCOUNT), 0u);
    EXPECT_EQ(k.Get(M::GLOWMAPCOUNT), 1u);
    EXPECT_EQ(k.Get(M::INPUTUVCOUNT), 1u);
    TestGeometry kFull;
    kFull.Full();
    k = Generate(kFull);
    EXPECT_EQ(k.Get(M::NORMALMAPCOUNT) + k.Get(M::PARALLAXMAPCOUNT), 2u);
    EXPECT_EQ(k.Get(M::PERVERTEXLIGHTING), 1u); // no lights
    // Without texture coordinates nothing is recorded, the apply mode still is.
    TestGeometry kNoCoordinates;
    kNoCoordinates.With("NORMAL");
    k = Generate(kNoCoordinates);
    EXPECT_EQ(k.GetTextureMapCount(), 0u);
    EXPECT_EQ(k.Get(M::APPLYMODE), 1u);
}

TEST_F(EnStandardDescriptorTest, DecalsCustomMapsAndUsages)
{
    EnTexturingProperty* pk = Texturing();
    for (u32 d = 0; d < 4; ++d)
        pk->SetDecalMap(d, NewMap(d));
    TestGeometry kGeometry;
    kGeometry.Full();
    M k = Generate(kGeometry);
    EXPECT_EQ(k.Get(M::DECALMAPCOUNT), 3u);
    // A decal without a texture is skipped and does not count toward the limit.
    pk->GetMap(EnTexturingProperty::DECAL_BASE)->SetTexture(nullptr);
    k = Generate(kGeometry);
    EXPECT_EQ(k.Get(M::DECALMAPCOUNT), 3u);
    u32 uSet = 0;
    bool bTransformed = false;
    k.GetMapUsage(0, uSet, bTransformed);
    EXPECT_EQ(uSet, 1u);

    EnTexturingProperty* pkCustom = new EnTexturingProperty;
    pkCustom->SetApplyMode(2);
    auto* pkShaderMap = new EnTexturingProperty::ShaderMap;
    pkShaderMap->SetTexture(m_spTexture);
    pkShaderMap->m_uFlags = u16((pkShaderMap->m_uFlags & 0xFF00) | 2);
    pkShaderMap->m_pkTransform = new EnTexturingProperty::TextureTransform;
    pkCustom->SetShaderMap(1, pkShaderMap);
    m_spState->SetProperty(pkCustom);
    k = Generate(kGeometry);
    EXPECT_EQ(k.Get(M::CUSTOMMAP00COUNT), 0u);
    EXPECT_EQ(k.Get(M::CUSTOMMAP01COUNT), 1u);
    k.GetMapUsage(0, uSet, bTransformed);
    EXPECT_EQ(uSet, 2u);
    EXPECT_TRUE(bTransformed);
    EXPECT_EQ(pkCustom->GetShaderMap(0), nullptr);
    EXPECT_EQ(pkCustom->GetShaderMapCount(), 2u);
}

TEST_F(EnStandardDescriptorTest, UsagesBeyondTwelveAreDroppedButTheirSetsCount)
{
    EnTexturingProperty* pk = Texturing();
    // Thirteen maps: base, dark, detail, glow, five custom maps, three decals, and a gloss map with specular.
    const u32 SLOTS[] = {EnTexturingProperty::BASE_INDEX, EnTexturingProperty::DARK_INDEX,
                         EnTexturingProperty::DETAIL_INDEX, EnTexturingProperty::GLOW_INDEX,
                         EnTexturingProperty::GLOSS_INDEX};
    for (u32 i = 0; i < 5; ++i)
        pk->SetMap(SLOTS[i], NewMap(0));
    for (u32 i = 0; i < 5; ++i) {
        auto* pkMap = new EnTexturingProperty::ShaderMap;
        pkMap->SetTexture(m_spTexture);
        pk->SetShaderMap(i, pkMap);
    }
    for (u32 d = 0; d < 3; ++d)
        pk->SetDecalMap(d, NewMap(d == 2 ? 6 : 0)); // the last decal is the thirteenth map
    auto* pkSpecular = new EnSpecularProperty;
    pkSpecular->SetFlags(1);
    m_spState->SetProperty(pkSpecular);
    TestGeometry kGeometry;
    kGeometry.Full();
    M k = Generate(kGeometry);
    EXPECT_EQ(k.GetTextureMapCount(), 13u);
    EXPECT_EQ(k.Get(M::INPUTUVCOUNT), 2u); // sets 0 and 6, the 6 only on the thirteenth map
    for (u32 e = 0; e < 12; ++e) {
        u32 uSet = 9;
        bool bTransformed = true;
        k.GetMapUsage(e, uSet, bTransformed);
        EXPECT_EQ(uSet, 0u) << e;
    }
}

TEST_F(EnStandardDescriptorTest, EightDistinctSetsStoreSevenRatherThanWrapping)
{
    EnTexturingProperty* pk = Texturing();
    const u32 SLOTS[] = {EnTexturingProperty::BASE_INDEX, EnTexturingProperty::DARK_INDEX,
                         EnTexturingProperty::DETAIL_INDEX, EnTexturingProperty::GLOW_INDEX};
    for (u32 i = 0; i < 4; ++i)
        pk->SetMap(SLOTS[i], NewMap(i));
    for (u32 d = 0; d < 3; ++d)
        pk->SetDecalMap(d, NewMap(4 + d));
    auto* pkMap = new EnTexturingProperty::ShaderMap;
    pkMap->SetTexture(m_spTexture);
    pkMap->m_uFlags = u16((pkMap->m_uFlags & 0xFF00) | 7);
    pk->SetShaderMap(0, pkMap);
    TestGeometry kGeometry;
    kGeometry.Full();
    EXPECT_EQ(Generate(kGeometry).Get(M::INPUTUVCOUNT), 7u);
    // A set above 7 counts as its low three bits, as its usage entry stores it: set 9 is set 1 again.
    pkMap->m_uFlags = u16((pkMap->m_uFlags & 0xFF00) | 9);
    EXPECT_EQ(Generate(kGeometry).Get(M::INPUTUVCOUNT), 7u);
}

TEST_F(EnStandardDescriptorTest, TextureEffectsGiveEnvironmentAndProjectedMaps)
{
    TestGeometry kGeometry;
    kGeometry.Full();
    Texturing();
    EnTextureEffect* pkEnvironment = AddTextureEffect(EnTextureEffect::ENVIRONMENT_MAP, 3);
    EXPECT_EQ(Generate(kGeometry).Get(M::ENVMAPTYPE), 5u);
    pkEnvironment->SetTextureCoordGen(4);
    EXPECT_EQ(Generate(kGeometry).Get(M::ENVMAPTYPE), 4u);
    pkEnvironment->SetTextureCoordGen(0);
    EXPECT_EQ(Generate(kGeometry).Get(M::ENVMAPTYPE), 1u);
    pkEnvironment->SetSwitch(false);
    EXPECT_EQ(Generate(kGeometry).Get(M::ENVMAPTYPE), 0u);

    AddTextureEffect(EnTextureEffect::PROJECTED_LIGHT, 2);       // skipped, takes no index
    AddTextureEffect(EnTextureEffect::PROJECTED_LIGHT, 1, true); // index 0, perspective, clipped
    AddTextureEffect(EnTextureEffect::PROJECTED_LIGHT, 0);       // index 1, parallel
    AddTextureEffect(EnTextureEffect::PROJECTED_LIGHT, 0);
    AddTextureEffect(EnTextureEffect::PROJECTED_LIGHT, 1); // a fourth accepted: ignored
    AddTextureEffect(EnTextureEffect::PROJECTED_SHADOW, 1);
    const M k = Generate(kGeometry);
    EXPECT_EQ(k.Get(M::PROJLIGHTMAPCOUNT), 3u);
    EXPECT_EQ(k.Get(M::PROJLIGHTMAPTYPES), 1u);
    EXPECT_EQ(k.Get(M::PROJLIGHTMAPCLIPPED), 1u);
    EXPECT_EQ(k.Get(M::PROJSHADOWMAPCOUNT), 1u);
    EXPECT_EQ(k.Get(M::PROJSHADOWMAPTYPES), 1u);
}

TEST_F(EnStandardDescriptorTest, ShadowsAndSplitShadowMaps)
{
    // Under a parent, so that excluding the parent excludes the geometry.
    EnPointer<EnNode> spParent(new EnNode);
    TestGeometry* pkGeometry = new TestGeometry;
    spParent->AttachChild(pkGeometry);
    TestGeometry& kGeometry = *pkGeometry;
    kGeometry.Full();
    Texturing();
    EnPointLight* pkPoint = AddLight<EnPointLight>();
    EnDirectionalLight* pkSun = AddLight<EnDirectionalLight>();
    EnShadowGenerator* pkPointShadow = Shadow(pkPoint);
    EnShadowGenerator* pkSunShadow = Shadow(pkSun);
    EnShadowManager* pkShadows = EnShadowManager::GetShadowManager();
    pkShadows->SetActiveShadowTechnique(3, pkShadows->GetKnownShadowTechnique(EnShadowManager::PCF_TECHNIQUE_ID));
    pkSunShadow->SetShadowTechnique(pkShadows->GetKnownShadowTechnique(EnShadowManager::PCF_TECHNIQUE_ID));
    M k = Generate(kGeometry);
    EXPECT_EQ(k.Get(M::SHADOWMAPFORLIGHT), 3u);
    EXPECT_EQ(k.Get(M::SHADOWTECHNIQUESLOT), 3u);
    EXPECT_EQ(k.Get(M::PERVERTEXLIGHTING), 0u);
    // The receiver excluded, the generator inactive, or no map: no bit.
    pkPointShadow->GetUnaffectedReceiverNodeList().AddTail(spParent);
    pkSunShadow->SetActive(false, false, true);
    k = Generate(kGeometry);
    EXPECT_EQ(k.Get(M::SHADOWMAPFORLIGHT), 0u);
    EXPECT_EQ(k.Get(M::PERVERTEXLIGHTING), 1u);
    pkPointShadow->GetUnaffectedReceiverNodeList().RemoveAll();
    pkSunShadow->SetActive(true, false, true);
    m_spDescriptor = new EnMaterialDescriptor(16);
    M kSlot(*m_spDescriptor);
    kSlot.DescribeShadowTechnique(&kGeometry, m_spEffects);
    EXPECT_EQ(kSlot.Get(M::SHADOWTECHNIQUESLOT), 3u);

    // Split shadow maps: slice counts 1, 4, 5, 8 give codes 0, 1, 2, 2; transitions only with a code.
    EnPointer<EnPSSMShadowClickGenerator> spClicks(new EnPSSMShadowClickGenerator);
    EnPointer<EnPSSMConfiguration> spConfiguration(new EnPSSMConfiguration);
    spConfiguration->SetSliceTransitions(true);
    spClicks->SetConfiguration(pkSunShadow, spConfiguration);
    EnPSSMShadowClickGenerator::SetDesignatedGenerator(pkSunShadow);
    pkShadows->SetActiveShadowClickGenerator(spClicks);
    const struct
    {
        u8 uSlices;
        u32 uCode;
    } SLICES[] = {{1, 0}, {4, 1}, {5, 2}, {8, 2}};
    for (const auto& s : SLICES) {
        spConfiguration->SetSliceCount(s.uSlices);
        k = Generate(kGeometry);
        EXPECT_EQ(k.Get(M::PSSMSLICECOUNT), s.uCode) << int(s.uSlices);
        EXPECT_EQ(k.Get(M::PSSMWHICHLIGHT), 1u);
        EXPECT_EQ(k.Get(M::PSSMSLICETRANSITIONSENABLED), s.uCode != 0 ? 1u : 0u) << int(s.uSlices);
    }
    // An inactive shadow system sets no bit.
    pkShadows->SetActive(false);
    EXPECT_EQ(Generate(kGeometry).Get(M::SHADOWMAPFORLIGHT), 0u);
    EnPSSMShadowClickGenerator::SetDesignatedGenerator(nullptr);
}
