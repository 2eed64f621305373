// ZrEngineUtils tests: the depth-first searches and their order, attaching with a carried effect, the forward vector,
// and the highlight material: one per base, the registry's type check, its constants on a mesh, the graph it
// splices and the descriptor bits it adds.
#include "scene/ZrEngineUtils.h"

#include "engine/main/EnExtraData.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTimeSyncController.h"
#include "scene/ZrBaseInterfaceEntity.h"
#include "render/ZrMaterialNodeLibraryLoader.h"
#include "scene/ZrEnHighlightMaterial.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
class Drawn : public EnRenderObject
{
};

class TestController : public EnShaderTimeController
{
public:
    void Update(f32) override {}
    bool HasRequiredTargetType() const override { return true; }
};

// A record below the standard material's, so the base counts as a standard material.
const EnRTTI TEST_STANDARD_RECORD{"TestStandardMaterial", &EnClassRecords::EnStandardMaterial};

// Lighting.Color -> PixelOut.Color; PixelIn.WorldNormal and WorldView each through a "NormalizeFloat3".
class TestBaseMaterial : public EnFragmentMaterial
{
public:
    TestBaseMaterial(const char* pcName, bool bStandard)
        : EnFragmentMaterial(nullptr, EnFixedString(pcName), 2, 0, 3, false), m_bStandard(bStandard)
    {
    }
    const EnRTTI* GetRTTI() const override { return m_bStandard ? &TEST_STANDARD_RECORD : &ms_RTTI; }
    bool GeneratePixelShadeTree(Context& kContext, EnGPUProgramDescriptor*) override
    {
        EnMaterialNodeGraph* pkGraph = kContext.m_spGraph;
        EnMaterialNode* pkLighting = Fragment("Lighting");
        pkLighting->AddOutputResource(F("float4"), F(""), F(""), F("Color"));
        pkGraph->AddNode(pkLighting);
        for (const char* pcVector : {"WorldNormal", "WorldView"}) {
            EnMaterialResource* pkOut = kContext.m_spInputs->AddOutputResource(F("float3"), F(""), F(""), F(pcVector));
            EnMaterialNode* pkNormalize = Fragment("NormalizeFloat3");
            EnMaterialResource* pkIn = pkNormalize->AddInputResource(F("float3"), F(""), F(""), F("VectorIn"));
            pkNormalize->AddOutputResource(F("float3"), F(""), F(""), F("VectorOut"));
            pkGraph->AddNode(pkNormalize);
            pkGraph->Connect(pkOut, pkIn);
        }
        EnMaterialResource* pkColor = kContext.m_spOutputs->AddInputResource(F("float4"), F("Color"), F(""), F("Color"));
        return pkGraph->Connect(pkLighting->GetOutputResource(0), pkColor);
    }
    u32 GenerateShaderDescArray(EnMaterialDescriptor*, RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                u32& uPassCount) override
    {
        uPassCount = uMaxPasses;
        for (u32 i = 0; i < uMaxPasses; ++i)
            pkPasses[i].m_pkPixelDesc->GetWords()[0] = m_uPixelWord;
        return 0;
    }

    static EnFixedString F(const char* pc) { return EnFixedString(pc); }
    static EnMaterialNode* Fragment(const char* pcName)
    {
        EnMaterialFragmentNode* pk = new EnMaterialFragmentNode;
        pk->SetName(F(pcName));
        return pk;
    }

    bool m_bStandard;
    u32 m_uPixelWord = 0;
};

EnMaterialNodeLibrary* HighlightLibrary()
{
    EnMaterialNodeLibrary* pkLibrary = new EnMaterialNodeLibrary(1);
    EnMaterialNode* pkAdd = TestBaseMaterial::Fragment("AddHighlight");
    const struct
    {
        const char* m_pType;
        const char* m_pName;
    } inputs[] = {{"float4", "ColorIn"},   {"float3", "NormalWS"}, {"float3", "ViewWS"},    {"float3", "BaseColor"},
                  {"float", "Exponent"},   {"float3", "GlowColor"}, {"float", "GlowAmount"}};
    for (const auto& input : inputs)
        pkAdd->AddInputResource(EnFixedString(input.m_pType), EnFixedString(""), EnFixedString(""),
                                EnFixedString(input.m_pName));
    pkAdd->AddOutputResource(EnFixedString("float4"), EnFixedString(""), EnFixedString(""), EnFixedString("ColorOut"));
    pkLibrary->AddNode(pkAdd);
    return pkLibrary;
}

class ZrEngineUtilsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!EnMaterial::HasRegistry()) {
            EnMaterial::CreateRegistry();
            m_bOwnRegistry = true;
        }
        ZrEngineUtils::StartMaterials();
    }
    void TearDown() override
    {
        ZrEngineUtils::StopMaterials();
        ZrEngineUtils::SetNodeLibraryLoader(nullptr);
        if (m_bOwnRegistry)
            EnMaterial::DestroyRegistry();
    }

    EnTestEngineScope m_kEngine;
    bool m_bOwnRegistry = false;
};

// The text of the link that feeds the input of that variable: "node.output", or "" when none does.
std::string Feeder(EnMaterialNodeGraph* pkGraph, const char* pcVariable, EnMaterialNode* pkNode)
{
    for (u32 i = 0; i < pkGraph->GetLinkCount(); ++i) {
        EnMaterialResourceLink* pkLink = pkGraph->GetLinkAt(i);
        if (pkLink->GetInputNode() == pkNode && pkLink->GetInput()->GetVariable().EqualsText(pcVariable))
            return std::string(pkLink->GetOutputNode()->GetName().GetString()) + "." +
                   pkLink->GetOutput()->GetVariable().GetString();
    }
    return "";
}
} // namespace

TEST_F(ZrEngineUtilsTest, SearchesTestTheObjectThenTheChildrenFromTheLast)
{
    // Root { Holder { deep light }, last light }: the last child wins over the deeper one of the first.
    EnPointer<EnNode> spRoot(new EnNode);
    EnNode* pkHolder = new EnNode;
    spRoot->AttachChild(pkHolder);
    EnPointLight* pkDeep = new EnPointLight;
    pkHolder->AttachChild(pkDeep);
    EnPointLight* pkLast = new EnPointLight;
    spRoot->AttachChild(pkLast);
    EXPECT_EQ(ZrEngineUtils::FindFirstOfClass(spRoot, &EnPointLight::ms_RTTI), pkLast);
    EXPECT_EQ(ZrEngineUtils::FindFirstOfClass(spRoot, &EnNode::ms_RTTI), spRoot.Get());
    EXPECT_EQ(ZrEngineUtils::FindFirstOfClass(pkHolder, &EnLight::ms_RTTI), pkDeep);
    EXPECT_EQ(ZrEngineUtils::FindFirstOfClass(spRoot, &EnSpotLight::ms_RTTI), nullptr);
    EXPECT_EQ(ZrEngineUtils::FindFirstMesh(spRoot), nullptr);
    EXPECT_EQ(ZrEngineUtils::FindFirstOfClass(nullptr, &EnNode::ms_RTTI), nullptr);

    // Controllers: the object's own, then its properties', before any child's.
    EnPointer<EnNode> spTree(new EnNode);
    EnNode* pkChild = new EnNode;
    spTree->AttachChild(pkChild);
    TestController* pkChildController = new TestController;
    pkChildController->SetTarget(pkChild);
    EXPECT_EQ(ZrEngineUtils::FindController(spTree, &EnShaderTimeController::ms_RTTI), pkChildController);
    EnAlphaProperty* pkAlpha = new EnAlphaProperty;
    spTree->AddProperty(pkAlpha);
    TestController* pkPropertyController = new TestController;
    pkPropertyController->SetTarget(pkAlpha);
    EXPECT_EQ(ZrEngineUtils::FindController(spTree, &EnTimeController::ms_RTTI), pkPropertyController);
    TestController* pkOwnController = new TestController;
    pkOwnController->SetTarget(spTree);
    EXPECT_EQ(ZrEngineUtils::FindController(spTree, &EnShaderTimeController::ms_RTTI), pkOwnController);
    EXPECT_EQ(ZrEngineUtils::FindController(spTree, &EnTimeSyncController::ms_RTTI), nullptr);
}

TEST_F(ZrEngineUtilsTest, AnObjectWithAnEffectIsAttachedBesideACloneOfIt)
{
    EnPointer<EnNode> spParent(new EnNode);
    EnNode* pkEarlier = new EnNode;
    spParent->AttachChild(pkEarlier);
    Drawn* pkPlain = new Drawn;
    ZrEngineUtils::AttachUnderNode(spParent, pkPlain);
    ASSERT_EQ(spParent->GetChildCount(), 2u);
    EXPECT_EQ(spParent->GetAt(1), pkPlain);

    EnPointer<EnPointLight> spLight(new EnPointLight);
    spLight->SetDimmer(0.5f);
    EnPointer<Drawn> spLit(new Drawn);
    EnDynamicEffectState* pkState = new EnDynamicEffectState;
    pkState->AddEffect(spLight);
    spLit->SetEffectState(pkState);
    ZrEngineUtils::AttachUnderNode(spParent, spLit);
    ASSERT_EQ(spParent->GetChildCount(), 4u);
    EnPointLight* pkClone = EnDynamicCast<EnPointLight>(spParent->GetAt(2));
    ASSERT_TRUE(pkClone);
    EXPECT_NE(pkClone, spLight.Get());
    EXPECT_EQ(pkClone->GetDimmer(), 0.5f);
    EnNode* pkHolder = EnDynamicCast<EnNode>(spParent->GetAt(3));
    ASSERT_TRUE(pkHolder);
    EXPECT_TRUE(pkClone->IsAffectedNode(pkHolder));
    EXPECT_EQ(spLit->GetParent(), pkHolder);
}

TEST_F(ZrEngineUtilsTest, TheForwardComponentIsTheFirstColumn)
{
    const struct
    {
        ZrMat3 m_kMatrix;
        ZrVec3 m_kExpected;
    } cases[] = {
        {ZrMat3::IDENTITY, ZrVec3(1.0f, 0.0f, 0.0f)},
        {ZrMat3(1, 2, 3, 4, 5, 6, 7, 8, 9), ZrVec3(1.0f, 4.0f, 7.0f)},
    };
    for (const auto& row : cases) {
        ZrVec3 result(9.0f, 9.0f, 9.0f);
        ZrEngineUtils::FillForwardComponent(row.m_kMatrix, result);
        EXPECT_EQ(result.m_fX, row.m_kExpected.m_fX);
        EXPECT_EQ(result.m_fY, row.m_kExpected.m_fY);
        EXPECT_EQ(result.m_fZ, row.m_kExpected.m_fZ);
    }
}

TEST_F(ZrEngineUtilsTest, OneHighlightMaterialPerBaseAndTheRegistryTypeCheck)
{
    EnPointer<TestBaseMaterial> spBase(new TestBaseMaterial("Shirt", true));
    // No library can be read yet: the request fails with its line.
    const u32 uLoadErrors = ZrTestCountLog(ZrLogger::ERROR, "Error loading material library for ZrEnHighlightMaterial");
    EXPECT_EQ(ZrEngineUtils::GetHighlightMaterial(spBase), nullptr);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Error loading material library for ZrEnHighlightMaterial"),
              uLoadErrors + 1);

    ZrEngineUtils::SetHighlightNodeLibrary(HighlightLibrary());
    ZrEnHighlightMaterial* pkFirst = ZrEngineUtils::GetHighlightMaterial(spBase);
    ASSERT_TRUE(pkFirst);
    EXPECT_STREQ(pkFirst->GetName().GetString(), "Shirt_H");
    // The base's versions, plus the highlight library's version 1.
    EXPECT_EQ(pkFirst->GetProgramVersion(EnFragmentMaterial::PROGRAM_VERTEX), (2u << 16) + 1);
    EXPECT_EQ(pkFirst->GetProgramVersion(EnFragmentMaterial::PROGRAM_PIXEL), (3u << 16) + 1);
    EXPECT_EQ(ZrEngineUtils::GetHighlightMaterial(spBase), pkFirst);
    EXPECT_EQ(ZrEngineUtils::GetHighlightMaterialCount(), 1u);

    // "Kit_H" taken by another kind of material.
    EnPointer<TestBaseMaterial> spKit(new TestBaseMaterial("Kit", true));
    EnPointer<TestBaseMaterial> spSquatter(new TestBaseMaterial("Kit_H", true));
    const u32 uTypeErrors = ZrTestCountLog(ZrLogger::ERROR, "Error: material \"Kit_H\" is not of type");
    EXPECT_EQ(ZrEngineUtils::GetHighlightMaterial(spKit), nullptr);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Error: material \"Kit_H\" is not of type"), uTypeErrors + 1);
    EXPECT_EQ(ZrEngineUtils::GetHighlightMaterialCount(), 1u);
}

TEST_F(ZrEngineUtilsTest, TheConstantsLiveOnTheMeshBetweenApplyAndRemove)
{
    EnPointer<TestBaseMaterial> spBase(new TestBaseMaterial("Boot", true));
    ZrEngineUtils::SetHighlightNodeLibrary(HighlightLibrary());
    ZrEnHighlightMaterial* pkMaterial = ZrEngineUtils::GetHighlightMaterial(spBase);
    ASSERT_TRUE(pkMaterial);
    EnPointer<Drawn> spMesh(new Drawn);
    // Without the constants the setters change nothing.
    ZrEngineUtils::SetGlowFactor(spMesh, 0.5f);
    EXPECT_EQ(spMesh->GetExtraDataSize(), 0u);

    EXPECT_TRUE(ZrEngineUtils::ApplyHighlight(spMesh, pkMaterial));
    EXPECT_FALSE(ZrEngineUtils::ApplyHighlight(spMesh, pkMaterial));
    EXPECT_EQ(spMesh->GetExtraDataSize(), 4u);
    auto* pkColor = EnDynamicCast<EnFloatsExtraData>(spMesh->GetExtraData(EnFixedString("g_kHighlightColor")));
    auto* pkExponent = EnDynamicCast<EnFloatExtraData>(spMesh->GetExtraData(EnFixedString("g_kHighlightExp")));
    auto* pkGlow = EnDynamicCast<EnFloatsExtraData>(spMesh->GetExtraData(EnFixedString("g_kGlowColor")));
    auto* pkFactor = EnDynamicCast<EnFloatExtraData>(spMesh->GetExtraData(EnFixedString("g_kGlowFactor")));
    ASSERT_TRUE(pkColor && pkExponent && pkGlow && pkFactor);
    EXPECT_EQ(pkColor->GetSize(), 3u);
    EXPECT_EQ(pkExponent->GetValue(), 1.0f);
    EXPECT_EQ(pkFactor->GetValue(), 0.0f);

    ZrEngineUtils::SetHighlightColor(spMesh, ZrVec3(0.25f, 0.5f, 0.75f));
    ZrEngineUtils::SetHighlightExponent(spMesh, 8.0f);
    ZrEngineUtils::SetGlowColor(spMesh, ZrVec3(1.0f, 0.0f, 0.5f));
    ZrEngineUtils::SetGlowFactor(spMesh, 0.5f);
    EXPECT_EQ(pkColor->GetValue(2), 0.75f);
    EXPECT_EQ(pkExponent->GetValue(), 8.0f);
    EXPECT_EQ(pkGlow->GetValue(2), 0.5f);
    EXPECT_EQ(pkFactor->GetValue(), 0.5f);

    EXPECT_TRUE(ZrEngineUtils::RemoveHighlight(spMesh, pkMaterial));
    EXPECT_EQ(spMesh->GetExtraDataSize(), 0u);
    EXPECT_FALSE(ZrEngineUtils::RemoveHighlight(spMesh, pkMaterial));
}

std::string ReadBundled(const char* pcPath)
{
    std::ifstream kFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + pcPath, std::ios::binary);
    std::ostringstream kText;
    kText << kFile.rdbuf();
    return kText.str();
}

TEST_F(ZrEngineUtilsTest, TheHighlightGraphPassesTheFinalColourThroughTheFragment)
{
    // The fragment built in code, then the bundled library file through the renderer's reader.
    ZrTestXmlDocumentsScope kDocuments;
    ZrMemoryXmlFiles kFiles;
    kFiles.Set(u"HighlightMaterialNodeLibrary.xml", ReadBundled("Shaders/HighlightMaterialNodeLibrary.xml"));
    const struct
    {
        bool m_bFromFile;
        bool m_bStandard;
    } akCases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const auto& kCase : akCases) {
        const bool bFromFile = kCase.m_bFromFile;
        const bool bStandard = kCase.m_bStandard;
        if (bFromFile) {
            ZrEngineUtils::SetHighlightNodeLibrary(nullptr);
            ZrEngineUtils::SetNodeLibraryLoader(&ZrLoadMaterialNodeLibraryFile);
        } else {
            ZrEngineUtils::SetHighlightNodeLibrary(HighlightLibrary());
        }
        const std::string kName = std::string(bStandard ? "Standard" : "Other") + (bFromFile ? "File" : "");
        EnPointer<TestBaseMaterial> spBase(new TestBaseMaterial(kName.c_str(), bStandard));
        ZrEnHighlightMaterial* pkMaterial = ZrEngineUtils::GetHighlightMaterial(spBase);
        ASSERT_TRUE(pkMaterial);

        EnPointer<EnMaterialNodeGraph> spGraph(new EnMaterialNodeGraph(EnFixedString("DX9"), EnFixedString("hlsl")));
        EnMaterialResourceProducerNode* pkUniforms =
            new EnMaterialResourceProducerNode(EnFixedString("Uniforms"), EnFixedString("Uniform"));
        EnMaterialResourceProducerNode* pkPixelIn =
            new EnMaterialResourceProducerNode(EnFixedString("PixelIn"), EnFixedString("Pixel"));
        EnMaterialResourceConsumerNode* pkPixelOut =
            new EnMaterialResourceConsumerNode(EnFixedString("PixelOut"), EnFixedString("Pixel"));
        spGraph->AddNode(pkUniforms);
        spGraph->AddNode(pkPixelIn);
        spGraph->AddNode(pkPixelOut);
        EnFragmentMaterial::Context kContext;
        kContext.m_spGraph = spGraph;
        kContext.m_spUniforms = pkUniforms;
        kContext.m_spInputs = pkPixelIn;
        kContext.m_spOutputs = pkPixelOut;
        ASSERT_TRUE(pkMaterial->GeneratePixelShadeTree(kContext, nullptr)) << bStandard;

        EnMaterialNode* pkAdd = nullptr;
        for (u32 i = 0; i < spGraph->GetNodeCount(); ++i)
            if (spGraph->GetNodeAt(i)->GetName().EqualsText("AddHighlight"))
                pkAdd = spGraph->GetNodeAt(i);
        ASSERT_TRUE(pkAdd);
        EXPECT_EQ(Feeder(spGraph, "Color", pkPixelOut), "AddHighlight.ColorOut");
        EXPECT_EQ(Feeder(spGraph, "ColorIn", pkAdd), "Lighting.Color");
        EXPECT_EQ(Feeder(spGraph, "NormalWS", pkAdd), bStandard ? "NormalizeFloat3.VectorOut" : "");
        EXPECT_EQ(Feeder(spGraph, "ViewWS", pkAdd), bStandard ? "NormalizeFloat3.VectorOut" : "");
        EXPECT_EQ(Feeder(spGraph, "BaseColor", pkAdd), "Uniforms.g_kHighlightColor");
        EXPECT_EQ(Feeder(spGraph, "Exponent", pkAdd), "Uniforms.g_kHighlightExp");
        EXPECT_EQ(Feeder(spGraph, "GlowColor", pkAdd), "Uniforms.g_kGlowColor");
        EXPECT_EQ(Feeder(spGraph, "GlowAmount", pkAdd), "Uniforms.g_kGlowFactor");
        EXPECT_TRUE(pkUniforms->GetOutputResource(0)->GetSemantic().EqualsText("Color"));
        EXPECT_EQ(pkUniforms->GetOutputResource(0)->GetSource(), 4u);
    }
}

TEST_F(ZrEngineUtilsTest, DescriptorsOfAStandardBaseCarryTheWorldVectorsToThePixelStage)
{
    ZrEngineUtils::SetHighlightNodeLibrary(HighlightLibrary());
    const struct
    {
        u32 m_uPixelIn;
        u32 m_uPixelOut;
    } cases[] = {{0x0, 0x14}, {0x8, 0x18}, {0x4, 0x14}, {0x1, 0x15}};
    EnPointer<TestBaseMaterial> spBase(new TestBaseMaterial("Grass", true));
    ZrEnHighlightMaterial* pkMaterial = ZrEngineUtils::GetHighlightMaterial(spBase);
    ASSERT_TRUE(pkMaterial);
    for (const auto& row : cases) {
        spBase->m_uPixelWord = row.m_uPixelIn;
        EnFragmentMaterial::RenderPassDescriptor akPasses[2];
        for (EnFragmentMaterial::RenderPassDescriptor& kPass : akPasses)
            kPass.CreateDescriptors(4, 4, 4);
        u32 uPassCount = 0;
        EXPECT_EQ(pkMaterial->GenerateShaderDescArray(nullptr, akPasses, 2, uPassCount), 0u);
        EXPECT_EQ(uPassCount, 2u);
        EXPECT_EQ(akPasses[1].m_pkVertexDesc->GetWords()[0], 0x18u);
        EXPECT_EQ(akPasses[1].m_pkPixelDesc->GetWords()[0], row.m_uPixelOut) << row.m_uPixelIn;
    }

    EnPointer<TestBaseMaterial> spOther(new TestBaseMaterial("Water", false));
    ZrEnHighlightMaterial* pkOther = ZrEngineUtils::GetHighlightMaterial(spOther);
    ASSERT_TRUE(pkOther);
    EnFragmentMaterial::RenderPassDescriptor kPass;
    kPass.CreateDescriptors(4, 4, 4);
    u32 uPassCount = 0;
    const u32 uErrors = ZrTestCountLog(ZrLogger::ERROR, "cannot add view vector as pixel shader input");
    EXPECT_EQ(pkOther->GenerateShaderDescArray(nullptr, &kPass, 1, uPassCount), EnFragmentMaterial::ERROR_WRONG_DESCRIPTOR);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "cannot add view vector as pixel shader input"), uErrors + 1);
}

TEST_F(ZrEngineUtilsTest, TheInterfaceEntityBaseIsAnEntityNotCreatedByName)
{
    ZrStartSceneForTests();
    const ZrRttiGenericClass* type = ZrBaseInterfaceEntity::GetStaticRtti();
    EXPECT_TRUE(ZrRttiClass::IsKindOf(type, ZrEntity::GetStaticRtti()));
    EXPECT_STREQ(type->GetTypeName(), "ZrBaseInterfaceEntity");
}
