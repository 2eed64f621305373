// EnFragmentMaterial tests: the shader road end to end through compiled and cached programs, the framework's failure
// and fallback rules, its caches and hashing, and the uniforms a shade tree declares and a pass binds.
#include "engine/material/EnFragmentMaterial.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "engine/main/EnShaderAttributeDesc.h"
#include "tests/EnTestFragmentShader.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>

// Named, as the tests of one folder share a translation unit.
namespace en_fragment_material_test
{
EnFixedString F(const char* pc)
{
    return EnFixedString(pc);
}

EnMaterialFragmentNode* Fragment(const char* pcName, const char* pcBody)
{
    EnMaterialFragmentNode* pk = new EnMaterialFragmentNode;
    pk->SetType(F("Vertex/Pixel"));
    pk->SetName(F(pcName));
    EnMaterialCodeBlock* pkBlock = new EnMaterialCodeBlock;
    pkBlock->SetLanguage(F("hlsl/Cg"));
    pkBlock->SetPlatform(F("D3D10/DX9"));
    pkBlock->SetTarget(F("vs_3_0/ps_3_0"));
    pkBlock->SetText(pcBody);
    pk->AddCodeBlock(pkBlock);
    return pk;
}

// "ProjectPosition" for the vertex program, "Tint" for the pixel program.
EnMaterialNodeLibrary* TestLibrary(u16 uVersion = 5)
{
    EnMaterialNodeLibrary* pkLibrary = new EnMaterialNodeLibrary(uVersion);
    EnMaterialFragmentNode* pkProject =
        Fragment("ProjectPosition", "    ProjPos = mul(float4(Position, 1.0), WorldViewProj);");
    pkProject->AddInputResource(F("float3"), F("Position"), F(""), F("Position"));
    pkProject->AddInputResource(F("float4x4"), F(""), F(""), F("WorldViewProj"));
    pkProject->AddOutputResource(F("float4"), F("Position"), F(""), F("ProjPos"));
    pkLibrary->AddNode(pkProject);
    EnMaterialFragmentNode* pkTint = Fragment("Tint", "    Result = Color * Scale;");
    pkTint->AddInputResource(F("float4"), F("Color"), F(""), F("Color"));
    pkTint->AddInputResource(F("float4"), F(""), F(""), F("Scale"));
    pkTint->AddOutputResource(F("float4"), F("Color"), F(""), F("Result"));
    pkLibrary->AddNode(pkTint);
    return pkLibrary;
}

// Settings the static fallbacks of the tests read and change.
struct FallbackLog
{
    u32 m_uFirstCalls = 0;
    u32 m_uSecondCalls = 0;
    u32 m_uFirstCode = 0;
    u32 m_uSecondPixelWord = 0;
    u32 m_uSecondPassCount = 0;
    u32 m_uLastData = 0;
    bool m_bAccept = false;
};
FallbackLog g_kFallbacks;

// A material whose descriptor is four words it is given, cut into a number of passes; its shade trees build the
// graphs of the test library, and its shaders are the renderer's or, without one, test shaders.
class TestMaterial : public EnFragmentMaterial
{
public:
    TestMaterial(const char* pcName, EnMaterialNodeLibrary* pkLibrary, bool bAutoCaches = false)
        : EnFragmentMaterial(pkLibrary, F(pcName), 2, 0, 3, bAutoCaches)
    {
    }

    bool GenerateDescriptor(EnRenderObject*, EnPropertyState*, EnDynamicEffectState*,
                            EnMaterialDescriptor& kDescriptor) override
    {
        kDescriptor.SetIdentifier(F("TestDescriptor"));
        for (u32 i = 0; i < 4; ++i)
            kDescriptor.GetWords()[i] = m_auWords[i];
        return m_bDescriptor;
    }
    u32 GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                u32& uPassCount) override
    {
        ++m_uSplits;
        if (m_uSplitError != 0)
            return m_uSplitError;
        uPassCount = m_uPassCount < uMaxPasses ? m_uPassCount : uMaxPasses;
        for (u32 i = 0; i < uPassCount; ++i) {
            pkPasses[i].m_pkVertexDesc->GetWords()[0] = pkDescriptor->GetWords()[0] + i;
            pkPasses[i].m_pkPixelDesc->GetWords()[0] = pkDescriptor->GetWords()[1] + i;
            pkPasses[i].m_uRenderStateFlag = static_cast<u8>(m_uRenderStateFlag + i);
        }
        return 0;
    }
    u32 VerifyShaderPrograms(EnGPUProgram* pkVertex, EnGPUProgram*, EnGPUProgram* pkPixel) override
    {
        return (pkVertex ? 0 : FAILURE_VERTEX_PROGRAM) | (pkPixel ? 0 : FAILURE_PIXEL_PROGRAM);
    }
    EnShader* CreateShader(EnMaterialDescriptor* pkDescriptor) override
    {
        EnRenderer* pkRenderer = EnRenderer::GetRenderer();
        EnShader* pkShader =
            pkRenderer ? pkRenderer->CreateFragmentShader(pkDescriptor) : new EnTestFragmentShader(pkDescriptor);
        auto* pkTest = static_cast<EnTestFragmentShader*>(pkShader);
        pkTest->m_bAccepts = m_bAccepts || g_kFallbacks.m_bAccept;
        pkTest->m_kRefusedAppends = m_kRefusedAppends;
        m_pkLastShader = pkTest;
        return pkShader;
    }
    bool InitializeShader(EnShader*, EnMaterialDescriptor*, RenderPassDescriptor*, u32) override
    {
        return m_bInitialize;
    }
    bool GenerateVertexShadeTree(Context& kContext, EnGPUProgramDescriptor*) override
    {
        if (m_bEmptyVertexTree)
            return true;
        if (!CreateShaderInputOutputNodes(kContext, PROGRAM_VERTEX))
            return false;
        EnMaterialNodeGraph* pkGraph = kContext.m_spGraph;
        EnMaterialNode* pkProject = GetFragmentNode(F("ProjectPosition"));
        if (!pkProject)
            return false;
        pkGraph->AddNode(pkProject);
        EnMaterialResource* pkPosition =
            kContext.m_spInputs->AddOutputResource(F("float3"), F("Position"), F(""), F("Position"));
        EnMaterialResource* pkMatrix = AddPredefinedConstant(kContext.m_spUniforms, 11, 4, 1, 0);
        EnMaterialResource* pkOut = kContext.m_spOutputs->AddInputResource(F("float4"), F("Position"), F(""), F("Pos"));
        return pkGraph->ConnectByName(pkPosition, F("Position"), pkProject) &&
               pkGraph->ConnectByName(pkMatrix, F("WorldViewProj"), pkProject) &&
               pkGraph->ConnectOutputByName(F("ProjPos"), pkProject, pkOut);
    }
    bool GeneratePixelShadeTree(Context& kContext, EnGPUProgramDescriptor*) override
    {
        if (!CreateShaderInputOutputNodes(kContext, PROGRAM_PIXEL))
            return false;
        EnMaterialNodeGraph* pkGraph = kContext.m_spGraph;
        EnMaterialNode* pkTint = GetFragmentNode(F("Tint"));
        if (!pkTint)
            return false;
        pkGraph->AddNode(pkTint);
        EnMaterialResource* pkColor =
            kContext.m_spInputs->AddOutputResource(F("float4"), F("Color"), F(""), F("Diffuse"));
        EnMaterialResource* pkScale =
            m_bConstantUniform
                ? kContext.m_spUniforms->AddOutputResource(F("float4"), F(""), F(""), F("g_Fixed"), 1,
                                                           EnMaterialResource::SOURCE_CONSTANT)
                : AddAttributeConstant(kContext.m_spUniforms, "TintScale", EnShaderAttributeDesc::TYPE_POINT4, 1);
        EnMaterialResource* pkOut = kContext.m_spOutputs->AddInputResource(F("float4"), F("Color"), F(""), F("Color"));
        return pkGraph->ConnectByName(pkColor, F("Color"), pkTint) && pkGraph->ConnectByName(pkScale, F("Scale"), pkTint) &&
               pkGraph->ConnectOutputByName(F("Result"), pkTint, pkOut);
    }

    EnShader* Request()
    {
        return GetCurrentShader(nullptr, nullptr, nullptr, nullptr);
    }

    u32 m_auWords[4] = {0x10, 0x20, 0, 0};
    bool m_bDescriptor = true;
    u32 m_uSplitError = 0;
    u32 m_uPassCount = 1;
    u32 m_uRenderStateFlag = 7;
    u32 m_uSplits = 0;
    bool m_bAccepts = true;
    bool m_bInitialize = true;
    bool m_bEmptyVertexTree = false;
    bool m_bConstantUniform = false;
    std::set<u32> m_kRefusedAppends;
    EnTestFragmentShader* m_pkLastShader = nullptr;
};

class EnFragmentMaterialTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_kFallbacks = FallbackLog();
        static std::atomic<int> s_iCounter{0};
        std::random_device random;
        m_kRoot = std::filesystem::temp_directory_path() /
                  ("btv_fragment_" + std::to_string(random()) + "_" + std::to_string(s_iCounter++));
        ASSERT_TRUE(std::filesystem::create_directory(m_kRoot));
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_kRoot, error);
    }

    // Non-compiling caches (the payload is the text) for the vertex and pixel programs.
    static void GiveCaches(TestMaterial& kMaterial)
    {
        kMaterial.SetProgramCache(new EnTestProgramCache(1, false, "vs_3_0"), EnFragmentMaterial::PROGRAM_VERTEX);
        kMaterial.SetProgramCache(new EnTestProgramCache(1, false, "ps_3_0"), EnFragmentMaterial::PROGRAM_PIXEL);
    }
    static EnTestProgramCache* Cache(TestMaterial& kMaterial, u32 uType)
    {
        return static_cast<EnTestProgramCache*>(kMaterial.GetProgramCache(uType));
    }
    std::string Dir() const { return m_kRoot.string(); }
    u32 FileCount() const
    {
        u32 n = 0;
        for (const auto& kEntry : std::filesystem::recursive_directory_iterator(m_kRoot)) {
            (void)kEntry;
            ++n;
        }
        return n;
    }

    EnTestMaterialScope m_kScope;
    std::filesystem::path m_kRoot;
};

//-----------------------------------------------------------------------------
// End to end
//-----------------------------------------------------------------------------

TEST_F(EnFragmentMaterialTest, AShaderFromCompiledProgramsIsFoundAgainAndTheNextStartCompilesNothing)
{
    EnPointer<EnTestFragmentRenderer> spRenderer = new EnTestFragmentRenderer();
    spRenderer->m_kDirectory = Dir();
    EnPointer<TestMaterial> spMaterial = new TestMaterial("EndToEnd", TestLibrary(), true);
    ASSERT_EQ(spRenderer->m_kCaches.size(), 2u);
    EnTestProgramCache* pkVertexCache = Cache(*spMaterial, EnFragmentMaterial::PROGRAM_VERTEX);
    EnTestProgramCache* pkPixelCache = Cache(*spMaterial, EnFragmentMaterial::PROGRAM_PIXEL);
    ASSERT_TRUE(pkVertexCache && pkPixelCache);
    EXPECT_EQ(pkVertexCache->GetVersion(), (2u << 16) + 5);
    EXPECT_EQ(pkPixelCache->GetVersion(), (3u << 16) + 5);

    EnShader* pkShader = spMaterial->Request();
    ASSERT_TRUE(pkShader);
    auto* pkTest = static_cast<EnTestFragmentShader*>(pkShader);
    EXPECT_TRUE(pkShader->IsInitialized());
    EXPECT_EQ(pkTest->m_uRenderStateFlag, 7u);
    ASSERT_EQ(pkTest->m_kPasses.size(), 1u);
    const EnTestFragmentShader::Pass& kPass = pkTest->m_kPasses[0];
    ASSERT_TRUE(kPass.m_aspPrograms[0] && kPass.m_aspPrograms[1]);
    EXPECT_FALSE(kPass.m_aspPrograms[2]);
    EXPECT_EQ(pkVertexCache->m_uGenerated, 1u);
    EXPECT_EQ(pkPixelCache->m_uGenerated, 1u);
    // Named by their key texts.
    EnGPUProgramCache::UniformArray kFound;
    EnGPUProgramCache::UniformArray kPixelFound;
    bool bFailed = true;
    EXPECT_EQ(pkVertexCache->FindCachedProgram("00000010-00000000-00000000-00000000", kFound, bFailed),
              kPass.m_aspPrograms[0].Get());
    EXPECT_EQ(pkPixelCache->FindCachedProgram("00000020-00000000-00000000-00000000", kPixelFound, bFailed),
              kPass.m_aspPrograms[1].Get());
    EXPECT_FALSE(bFailed);
    ASSERT_EQ(kFound.GetCount(), 1u);
    ASSERT_EQ(kPixelFound.GetCount(), 1u);
    // One entry per uniform read: the matrix and the tint.
    ASSERT_EQ(kPass.m_aspMaps[0]->m_kEntries.size(), 1u);
    EXPECT_EQ(kPass.m_aspMaps[0]->m_kEntries[0].m_eKind, u32(EnTestConstantMap::KIND_PREDEFINED));
    EXPECT_EQ(kPass.m_aspMaps[0]->m_kEntries[0].m_kKey, "WorldViewProj");
    EXPECT_EQ(kPass.m_aspMaps[0]->m_kEntries[0].m_kVariable, "g_WorldViewProj");
    ASSERT_EQ(kPass.m_aspMaps[1]->m_kEntries.size(), 1u);
    EXPECT_EQ(kPass.m_aspMaps[1]->m_kEntries[0].m_eKind, u32(EnTestConstantMap::KIND_ATTRIBUTE));
    EXPECT_EQ(kPass.m_aspMaps[1]->m_kEntries[0].m_kKey, "TintScale");
    EXPECT_EQ(kPass.m_aspMaps[1]->m_kEntries[0].m_uDataSize, 16u);

    // An equal descriptor: the same shader, nothing compiled.
    EXPECT_EQ(spMaterial->Request(), pkShader);
    EXPECT_EQ(spRenderer->m_uShadersMade, 1u);
    EXPECT_EQ(pkVertexCache->m_uGenerated + pkPixelCache->m_uGenerated, 2u);
    EXPECT_TRUE(spMaterial->IsShaderCurrent(pkShader, nullptr, nullptr, nullptr, nullptr));
    spMaterial->m_auWords[2] = 1;
    EXPECT_FALSE(spMaterial->IsShaderCurrent(pkShader, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(spMaterial->IsShaderCurrent(nullptr, nullptr, nullptr, nullptr, nullptr));
    spMaterial->m_auWords[2] = 0;

    std::vector<std::string> kVertexUniforms;
    for (u32 i = 0; i < kFound.GetCount(); ++i)
        kVertexUniforms.push_back(kFound.GetAt(i)->GetVariable().GetString());
    spMaterial = nullptr;
    spRenderer->m_kCaches.clear();

    // A new material and caches on the same directory read both programs from the files.
    EnPointer<TestMaterial> spAgain = new TestMaterial("EndToEnd", TestLibrary(), true);
    EnTestProgramCache* pkVertexAgain = Cache(*spAgain, EnFragmentMaterial::PROGRAM_VERTEX);
    EnTestProgramCache* pkPixelAgain = Cache(*spAgain, EnFragmentMaterial::PROGRAM_PIXEL);
    ASSERT_TRUE(pkVertexAgain && pkPixelAgain);
    EXPECT_EQ(pkVertexAgain->GetProgramCount(), 1u);
    EXPECT_EQ(pkPixelAgain->GetProgramCount(), 1u);
    EnShader* pkNext = spAgain->Request();
    ASSERT_TRUE(pkNext);
    EXPECT_EQ(pkVertexAgain->m_uGenerated + pkPixelAgain->m_uGenerated, 0u);
    EnGPUProgramCache::UniformArray kRead;
    ASSERT_TRUE(pkVertexAgain->FindCachedProgram("00000010-00000000-00000000-00000000", kRead, bFailed));
    std::vector<std::string> kReadUniforms;
    for (u32 i = 0; i < kRead.GetCount(); ++i)
        kReadUniforms.push_back(kRead.GetAt(i)->GetVariable().GetString());
    EXPECT_EQ(kReadUniforms, kVertexUniforms);
    EXPECT_EQ(static_cast<EnTestFragmentShader*>(pkNext)->m_kPasses[0].m_aspMaps[0]->m_kEntries.size(), 1u);
}

TEST_F(EnFragmentMaterialTest, MaterialNamesThatCouldLeaveTheDirectoryWriteNoFile)
{
    EnPointer<EnTestFragmentRenderer> spRenderer = new EnTestFragmentRenderer();
    spRenderer->m_kDirectory = Dir();
    for (const char* pcName : {"a/../b", "%HOME%", "c:\\d", ".."}) {
        EnPointer<TestMaterial> spMaterial = new TestMaterial(pcName, TestLibrary(), true);
        EXPECT_TRUE(spMaterial->Request()) << pcName;
        EnGPUProgramCache* pkCache = spMaterial->GetProgramCache(EnFragmentMaterial::PROGRAM_VERTEX);
        EXPECT_TRUE(pkCache->GetCacheFilePath().IsNull()) << pcName;
        EXPECT_FALSE(pkCache->Save()) << pcName;
        EXPECT_FALSE(pkCache->Load()) << pcName;
    }
    EXPECT_EQ(FileCount(), 0u);
}

TEST_F(EnFragmentMaterialTest, TheRendererGivesCachesRootedInTheDefaultDirectoryAndNoneWithoutIt)
{
    ASSERT_EQ(EnRenderer::GetRenderer(), nullptr);
    EnPointer<TestMaterial> spAlone = new TestMaterial("NoRenderer", TestLibrary(), true);
    for (u32 uType = 0; uType < EnFragmentMaterial::PROGRAM_TYPE_COUNT; ++uType)
        EXPECT_EQ(spAlone->GetProgramCache(uType), nullptr);
    EnRenderer::SetDefaultProgramCache(spAlone);
    EXPECT_EQ(spAlone->GetProgramCache(EnFragmentMaterial::PROGRAM_VERTEX), nullptr);
    // No programs: the verify mask fails the pass.
    EXPECT_EQ(spAlone->Request(), nullptr);

    EnRenderer::SetDefaultProgramCacheSettings(0, Dir().c_str());
    EnPointer<EnTestFragmentRenderer> spRenderer = new EnTestFragmentRenderer();
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Rooted", TestLibrary(), true);
    EnRenderer::SetDefaultProgramCacheSettings(0, nullptr);
    EnGPUProgramCache* pkCache = spMaterial->GetProgramCache(EnFragmentMaterial::PROGRAM_PIXEL);
    ASSERT_TRUE(pkCache);
    EXPECT_EQ(std::string(pkCache->GetWorkingDirectory().GetString()), Dir());
    EXPECT_EQ(spMaterial->GetProgramCache(EnFragmentMaterial::PROGRAM_GEOMETRY), nullptr);
    ASSERT_TRUE(spMaterial->Request());
    EXPECT_TRUE(std::filesystem::exists(m_kRoot / "Rooted_ps_3_0_DX9.cache"));
    EXPECT_TRUE(std::filesystem::exists(m_kRoot / "Rooted_vs_3_0_DX9.cache"));
}

// A renderer going takes back the caches it gave (they make its kind of programs); the next renderer gives its own.
// Caches a material was given by hand stay.
TEST_F(EnFragmentMaterialTest, TheCachesARendererGaveGoWithItAndTheNextRendererGivesItsOwn)
{
    EnPointer<EnTestFragmentRenderer> spRenderer = new EnTestFragmentRenderer();
    EnPointer<TestMaterial> spTaking = new TestMaterial("TakesCaches", TestLibrary(), true);
    EnPointer<TestMaterial> spGiven = new TestMaterial("GivenCaches", TestLibrary());
    GiveCaches(*spGiven);
    EnGPUProgramCache* pkGiven = spGiven->GetProgramCache(EnFragmentMaterial::PROGRAM_VERTEX);
    EnPointer<EnGPUProgramCache> spFirst = spTaking->GetProgramCache(EnFragmentMaterial::PROGRAM_VERTEX);
    ASSERT_TRUE(spFirst && pkGiven);
    ASSERT_TRUE(spTaking->Request());
    EXPECT_EQ(spTaking->GetCachedShaderCount(), 1u);

    EXPECT_EQ(EnFragmentMaterial::ReleaseRendererProgramCaches(), 1u);
    for (u32 uType = 0; uType < EnFragmentMaterial::PROGRAM_TYPE_COUNT; ++uType)
        EXPECT_EQ(spTaking->GetProgramCache(uType), nullptr) << uType;
    EXPECT_EQ(spTaking->GetCachedShaderCount(), 0u) << "its shaders came from the renderer's programs";
    EXPECT_EQ(spGiven->GetProgramCache(EnFragmentMaterial::PROGRAM_VERTEX), pkGiven);
    EXPECT_EQ(EnFragmentMaterial::ReleaseRendererProgramCaches(), 0u);

    EXPECT_GE(EnFragmentMaterial::CreateMissingProgramCaches(spRenderer), 1u);
    EnGPUProgramCache* pkSecond = spTaking->GetProgramCache(EnFragmentMaterial::PROGRAM_VERTEX);
    ASSERT_TRUE(pkSecond);
    EXPECT_NE(pkSecond, spFirst.Get());
    EXPECT_TRUE(spTaking->Request());
}

//-----------------------------------------------------------------------------
// Framework
//-----------------------------------------------------------------------------

TEST_F(EnFragmentMaterialTest, ASplitThatFailsOrGivesNoPassIsRememberedWithoutAskingAgain)
{
    const struct
    {
        u32 m_uError;
        u32 m_uPasses;
    } CASES[] = {{5, 1}, {0, 0}};
    for (const auto& kCase : CASES) {
        EnPointer<TestMaterial> spMaterial = new TestMaterial("Split", TestLibrary());
        GiveCaches(*spMaterial);
        spMaterial->m_uSplitError = kCase.m_uError;
        spMaterial->m_uPassCount = kCase.m_uPasses;
        EXPECT_EQ(spMaterial->Request(), nullptr);
        EXPECT_EQ(spMaterial->Request(), nullptr);
        EXPECT_EQ(spMaterial->m_uSplits, 1u) << kCase.m_uError;
        EXPECT_EQ(spMaterial->GetFailedDescriptorCount(), 1u);
        // Another descriptor is tried.
        spMaterial->m_auWords[3] = 1;
        EXPECT_EQ(spMaterial->Request(), nullptr);
        EXPECT_EQ(spMaterial->m_uSplits, 2u);
    }
}

TEST_F(EnFragmentMaterialTest, NoDescriptorAndARefusingShaderGiveNoShader)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Refusals", TestLibrary());
    GiveCaches(*spMaterial);
    spMaterial->m_bDescriptor = false;
    EXPECT_EQ(spMaterial->Request(), nullptr);
    EXPECT_FALSE(spMaterial->PrecacheShaderForObject(nullptr, nullptr, nullptr));
    EXPECT_EQ(spMaterial->m_uSplits, 0u);
    spMaterial->m_bDescriptor = true;
    spMaterial->m_bInitialize = false;
    EXPECT_EQ(spMaterial->Request(), nullptr);
    EXPECT_EQ(spMaterial->GetFailedDescriptorCount(), 1u);
}

TEST_F(EnFragmentMaterialTest, WithoutAFallbackTheFirstFailureFails)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("NoFallback", TestLibrary());
    GiveCaches(*spMaterial);
    spMaterial->m_bAccepts = false;
    EXPECT_EQ(spMaterial->Request(), nullptr);
    EXPECT_EQ(spMaterial->m_uSplits, 1u);
    EXPECT_EQ(spMaterial->GetFailedDescriptorCount(), 1u);
    EXPECT_EQ(EnTestFragmentShader::ms_iLive, 0);
}

bool FirstFallback(EnMaterialDescriptor*, u32 uCode, u32, EnFragmentMaterial::RenderPassDescriptor* pkPasses, u32,
                   u32& uPassCount, u32&)
{
    ++g_kFallbacks.m_uFirstCalls;
    g_kFallbacks.m_uFirstCode = uCode;
    // Spoils the passes: the next function must see fresh ones.
    pkPasses[0].m_pkPixelDesc->GetWords()[0] = 0xDEAD;
    uPassCount = 3;
    return false;
}

bool SecondFallback(EnMaterialDescriptor*, u32, u32, EnFragmentMaterial::RenderPassDescriptor* pkPasses, u32,
                    u32& uPassCount, u32& uData)
{
    ++g_kFallbacks.m_uSecondCalls;
    g_kFallbacks.m_uSecondPixelWord = pkPasses[0].m_pkPixelDesc->GetWords()[0];
    g_kFallbacks.m_uSecondPassCount = uPassCount;
    g_kFallbacks.m_uLastData = uData;
    // Keeps trying with its own memory until the third call, which repairs the pass.
    ++uData;
    if (uData == 3)
        g_kFallbacks.m_bAccept = true;
    return true;
}

TEST_F(EnFragmentMaterialTest, AFallbackAnsweringFalseIsReplacedByTheNextOnFreshPasses)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Fallbacks", TestLibrary());
    GiveCaches(*spMaterial);
    spMaterial->m_bAccepts = false;
    EXPECT_EQ(spMaterial->AddFallbackFunction(&FirstFallback), 0u);
    EXPECT_EQ(spMaterial->AddFallbackFunction(nullptr), 1u);
    EXPECT_EQ(spMaterial->AddFallbackFunction(&SecondFallback), 2u);
    EnShader* pkShader = spMaterial->Request();
    ASSERT_TRUE(pkShader);
    EXPECT_EQ(g_kFallbacks.m_uFirstCalls, 1u);
    EXPECT_EQ(g_kFallbacks.m_uFirstCode, u32(EnFragmentMaterial::FAILURE_PROGRAMS_REFUSED));
    EXPECT_EQ(g_kFallbacks.m_uSecondCalls, 3u);
    EXPECT_EQ(g_kFallbacks.m_uSecondPixelWord, 0x20u);
    EXPECT_EQ(g_kFallbacks.m_uSecondPassCount, 1u);
    EXPECT_EQ(g_kFallbacks.m_uLastData, 2u);
    // The first split, then a fresh one for the second function.
    EXPECT_EQ(spMaterial->m_uSplits, 2u);
    EXPECT_EQ(spMaterial->GetCachedShaderCount(), 1u);
    EXPECT_EQ(EnTestFragmentShader::ms_iLive, 1);
}

TEST_F(EnFragmentMaterialTest, ExhaustedFallbacksFailTheDescriptor)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Exhausted", TestLibrary());
    GiveCaches(*spMaterial);
    spMaterial->m_bAccepts = false;
    spMaterial->AddFallbackFunction(&FirstFallback);
    EXPECT_EQ(spMaterial->Request(), nullptr);
    EXPECT_EQ(g_kFallbacks.m_uFirstCalls, 1u);
    EXPECT_EQ(spMaterial->m_uSplits, 2u);
    EXPECT_EQ(spMaterial->GetFailedDescriptorCount(), 1u);
}

TEST_F(EnFragmentMaterialTest, ARefusedAppendOnlyLacksThatPass)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Append", TestLibrary());
    GiveCaches(*spMaterial);
    spMaterial->m_uPassCount = 3;
    spMaterial->m_kRefusedAppends = {1};
    EnShader* pkShader = spMaterial->Request();
    ASSERT_TRUE(pkShader);
    const auto* pkTest = static_cast<EnTestFragmentShader*>(pkShader);
    ASSERT_EQ(pkTest->m_kPasses.size(), 2u);
    // Passes 0 and 2 of the split: their pixel programs' first words differ by 2.
    const auto* pkFirst = static_cast<EnTestProgram*>(pkTest->m_kPasses[0].m_aspPrograms[1].Get());
    const auto* pkSecond = static_cast<EnTestProgram*>(pkTest->m_kPasses[1].m_aspPrograms[1].Get());
    EXPECT_NE(pkFirst, pkSecond);
    EXPECT_EQ(Cache(*spMaterial, EnFragmentMaterial::PROGRAM_PIXEL)->GetProgramCount(), 2u);
}

TEST_F(EnFragmentMaterialTest, TheSameCacheKeepsTheShadersAnotherEmptiesThem)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Caches", TestLibrary());
    GiveCaches(*spMaterial);
    ASSERT_TRUE(spMaterial->Request());
    EXPECT_EQ(spMaterial->GetCachedShaderCount(), 1u);
    spMaterial->SetProgramCache(spMaterial->GetProgramCache(EnFragmentMaterial::PROGRAM_VERTEX),
                                EnFragmentMaterial::PROGRAM_VERTEX);
    EXPECT_EQ(spMaterial->GetCachedShaderCount(), 1u);
    spMaterial->SetProgramCache(new EnTestProgramCache(1, false, "vs_3_0"), EnFragmentMaterial::PROGRAM_VERTEX);
    EXPECT_EQ(spMaterial->GetCachedShaderCount(), 0u);
    EXPECT_EQ(EnTestFragmentShader::ms_iLive, 0);
}

TEST_F(EnFragmentMaterialTest, UnloadingKeepsTheFailedDescriptors)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Unload", TestLibrary());
    GiveCaches(*spMaterial);
    ASSERT_TRUE(spMaterial->Request());
    spMaterial->m_auWords[0] = 0x11;
    spMaterial->m_bAccepts = false;
    EXPECT_EQ(spMaterial->Request(), nullptr);
    EXPECT_EQ(Cache(*spMaterial, EnFragmentMaterial::PROGRAM_PIXEL)->GetProgramCount(), 1u);
    spMaterial->UnloadShaders();
    EXPECT_EQ(spMaterial->GetCachedShaderCount(), 0u);
    EXPECT_EQ(spMaterial->GetFailedDescriptorCount(), 1u);
    EXPECT_EQ(Cache(*spMaterial, EnFragmentMaterial::PROGRAM_PIXEL)->GetProgramCount(), 0u);
    spMaterial->m_bAccepts = true;
    EXPECT_EQ(spMaterial->Request(), nullptr);
}

TEST_F(EnFragmentMaterialTest, AShadeTreeAddingNoNodeGivesNoProgramAndNoFailureMark)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("EmptyTree", TestLibrary());
    GiveCaches(*spMaterial);
    spMaterial->m_bEmptyVertexTree = true;
    EXPECT_EQ(spMaterial->Request(), nullptr);
    EnTestProgramCache* pkVertex = Cache(*spMaterial, EnFragmentMaterial::PROGRAM_VERTEX);
    EXPECT_EQ(pkVertex->m_uGenerated, 0u);
    EXPECT_EQ(pkVertex->GetFailureCount(), 0u);

    // A graph that gives no text marks its name failed.
    EnPointer<TestMaterial> spBroken = new TestMaterial("BrokenTree", new EnMaterialNodeLibrary(1));
    GiveCaches(*spBroken);
    EXPECT_EQ(spBroken->Request(), nullptr);
    EXPECT_EQ(Cache(*spBroken, EnFragmentMaterial::PROGRAM_VERTEX)->GetFailureCount(), 0u);
}

TEST_F(EnFragmentMaterialTest, AProgramThatFailsToCompileIsMarkedAndNotCompiledAgain)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Failing", TestLibrary());
    EnTestProgramCache* pkVertex = new EnTestProgramCache(1, false, "vs_3_0", false, true);
    spMaterial->SetProgramCache(pkVertex, EnFragmentMaterial::PROGRAM_VERTEX);
    // A locked pixel cache compiles nothing.
    spMaterial->SetProgramCache(new EnTestProgramCache(1, false, "ps_3_0", true), EnFragmentMaterial::PROGRAM_PIXEL);
    EXPECT_EQ(spMaterial->Request(), nullptr);
    EnTestProgramCache* pkPixel = Cache(*spMaterial, EnFragmentMaterial::PROGRAM_PIXEL);
    EXPECT_EQ(pkPixel->GetFailureCount(), 1u);
    EnGPUProgramCache::UniformArray kUniforms;
    bool bFailed = false;
    EXPECT_EQ(pkPixel->FindCachedProgram("00000020-00000000-00000000-00000000", kUniforms, bFailed), nullptr);
    EXPECT_TRUE(bFailed);
    EXPECT_EQ(pkVertex->GetProgramCount(), 1u);
}

TEST_F(EnFragmentMaterialTest, BucketsHashTheWordsAndVersionsAddTheLibraries)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Hash", TestLibrary(5));
    const struct
    {
        std::vector<u32> m_kWords;
        u32 m_uBucket;
    } CASES[] = {{{}, 0}, {{1}, 1}, {{37}, 0}, {{1, 2}, 35 % 37}, {{0xFFFFFFFF, 7}, (0xFFFFFFFFu * 33u + 7u) % 37u},
                 {{1, 2, 3, 4, 5}, 1261199 % 37},
                 {{7, 0xFFFFFFFF, 3, 9}, (((7u * 33u + 0xFFFFFFFFu) * 33u + 3u) * 33u + 9u) % 37u},
                 {{0xFFFFFFFF, 0x80000001, 3}, ((0xFFFFFFFFu * 33u + 0x80000001u) * 33u + 3u) % 37u}};
    for (const auto& kCase : CASES) {
        EnPointer<EnMaterialDescriptor> spDescriptor = new EnMaterialDescriptor(u32(kCase.m_kWords.size()));
        EnGPUProgramDescriptor kProgram(u32(kCase.m_kWords.size()));
        for (u32 i = 0; i < kCase.m_kWords.size(); ++i)
            spDescriptor->GetWords()[i] = kProgram.GetWords()[i] = kCase.m_kWords[i];
        EXPECT_EQ(spMaterial->HashMaterialDescriptor(spDescriptor), kCase.m_uBucket);
        EXPECT_EQ(spMaterial->HashProgramDescriptor(&kProgram), kCase.m_uBucket);
    }
    spMaterial->AddNodeLibrary(new EnMaterialNodeLibrary(7));
    EXPECT_EQ(spMaterial->GetProgramVersion(EnFragmentMaterial::PROGRAM_VERTEX), (2u << 16) + 12);
    EXPECT_EQ(spMaterial->GetProgramVersion(EnFragmentMaterial::PROGRAM_PIXEL), (3u << 16) + 12);
    EXPECT_EQ(spMaterial->GetProgramVersion(EnFragmentMaterial::PROGRAM_GEOMETRY), 12u);
    EXPECT_EQ(spMaterial->GetProgramVersion(9), 12u);
    EXPECT_STREQ(spMaterial->GetUVSetName(3).GetString(), "UVSet3");
    EXPECT_EQ(spMaterial->GetMaxPassCount(), 10u);
    // The first library listing a name wins; a copy comes back.
    EnPointer<EnMaterialNode> spTint = spMaterial->GetFragmentNode(F("Tint"));
    ASSERT_TRUE(spTint);
    EXPECT_NE(spTint.Get(), spMaterial->GetNodeLibrary(0)->GetFragmentNode(F("Tint"), false));
    EXPECT_EQ(spMaterial->GetFragmentNode(F("Missing")), nullptr);
}

EnMaterialDescriptor* WordsDescriptor(const char* pcIdentifier, const std::vector<u32>& kWords)
{
    EnMaterialDescriptor* pkDescriptor = new EnMaterialDescriptor(u32(kWords.size()));
    pkDescriptor->SetIdentifier(F(pcIdentifier));
    for (u32 i = 0; i < kWords.size(); ++i)
        pkDescriptor->GetWords()[i] = kWords[i];
    return pkDescriptor;
}

TEST_F(EnFragmentMaterialTest, CacheLookUpsCompareIdentifierAndWordsOverTheShorterCount)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Keys", TestLibrary());
    EnPointer<EnMaterialDescriptor> spQuery = WordsDescriptor("Key", {1, 2, 3, 4, 5, 6, 7, 8});
    // Each shader's own descriptor is its key; all go to the query's bucket. The first equal one answers.
    const struct
    {
        const char* m_pcIdentifier;
        std::vector<u32> m_kWords;
        bool m_bDescriptor;
    } ENTRIES[] = {
        {"Other", {1, 2, 3, 4, 5, 6, 7, 8}, true}, // another identifier
        {"Key", {1, 2, 3, 4, 5, 6, 7, 0}, true},   // differs past the words kept inline
        {"Key", {1, 2, 30, 4}, true},              // differs in an inline word
        {"Key", {}, false},                        // a shader without material descriptor
        {"Key", {1, 2, 3, 4}, true},               // equal over the shorter count: the answer
        {"Key", {1, 2, 3, 4, 5, 6, 7, 8}, true},   // equal, but later
    };
    std::vector<EnPointer<EnShader>> kShaders;
    for (const auto& kEntry : ENTRIES) {
        kShaders.push_back(new EnTestFragmentShader(
            kEntry.m_bDescriptor ? WordsDescriptor(kEntry.m_pcIdentifier, kEntry.m_kWords) : nullptr));
        spMaterial->AddShaderToCache(kShaders.back(), spQuery);
    }
    EXPECT_EQ(spMaterial->GetCachedShaderCount(), 6u);
    EXPECT_EQ(spMaterial->FindCachedShader(spQuery), kShaders[4].Get());
    EXPECT_EQ(spMaterial->GetShader(spQuery), kShaders[4].Get());
    EnPointer<EnMaterialDescriptor> spEmpty = new EnMaterialDescriptor(0);
    spMaterial->AddShaderToCache(kShaders[3], spEmpty);
    EXPECT_EQ(spMaterial->FindCachedShader(spEmpty), nullptr);
    EXPECT_EQ(spMaterial->FindCachedShader(nullptr), nullptr);

    // The identifier does not enter the hash: the other one shares the bucket and still differs.
    spMaterial->AddFailedDescriptor(WordsDescriptor("Key", {9, 2, 3, 4, 5, 6, 7, 8}));
    EnPointer<EnMaterialDescriptor> spSame = WordsDescriptor("Key", {9, 2, 3, 4, 5, 6, 7, 8});
    EnPointer<EnMaterialDescriptor> spOther = WordsDescriptor("Other", {9, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_TRUE(spMaterial->IsKnownFailedDescriptor(spSame));
    EXPECT_FALSE(spMaterial->IsKnownFailedDescriptor(spOther));
    EXPECT_FALSE(spMaterial->IsKnownFailedDescriptor(nullptr));
}

// GetShader of four and five words reads the words' hashes of buckets keyed by one count, through a start index by
// the hash's top bits; a miss asks the split (counted), which fails and makes the descriptor a known failure.
TEST_F(EnFragmentMaterialTest, ShortLookUpsFindTheFirstEqualKeyWhateverTheHashesShare)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Short", TestLibrary());
    spMaterial->m_uSplitError = EnFragmentMaterial::ERROR_WRONG_DESCRIPTOR;
    std::vector<EnPointer<EnShader>> kShaders;
    auto cache = [&](const char* pcIdentifier, const std::vector<u32>& kWords) {
        EnPointer<EnMaterialDescriptor> spOwn = WordsDescriptor(pcIdentifier, kWords);
        kShaders.push_back(new EnTestFragmentShader(spOwn));
        spMaterial->AddShaderToCache(kShaders.back(), spOwn);
        return kShaders.back().Get();
    };
    // {0,1,0,0} and {0,0,33,0} hash alike (1089, bucket 16), as do {0,0,0,1,0} and {0,0,0,0,33}; {0,0,0,1} and
    // {0,0,0,38} share bucket and index slot; 335544343 shares bucket 1 with them in another slot.
    EnShader* pkA = cache("Key", {0, 1, 0, 0});
    EnShader* pkB = cache("Key", {0, 0, 33, 0});
    EnShader* pkOther = cache("Other", {0, 1, 0, 0});
    EnShader* pkFiveA = cache("Key", {0, 0, 0, 1, 0});
    EnShader* pkFiveB = cache("Key", {0, 0, 0, 0, 33});
    EnShader* pkSlotA = cache("Key", {0, 0, 0, 1});
    EnShader* pkSlotB = cache("Key", {0, 0, 0, 38});
    const struct
    {
        const char* m_pcIdentifier;
        std::vector<u32> m_kWords;
        EnShader* m_pkExpected;
    } CASES[] = {
        {"Key", {0, 1, 0, 0}, pkA},      {"Key", {0, 0, 33, 0}, pkB},        {"Other", {0, 1, 0, 0}, pkOther},
        {"Other", {0, 0, 33, 0}, nullptr}, {"Key", {0, 0, 0, 1, 0}, pkFiveA}, {"Key", {0, 0, 0, 0, 33}, pkFiveB},
        {"Key", {0, 0, 0, 1}, pkSlotA},  {"Key", {0, 0, 0, 38}, pkSlotB},    {"Key", {0, 0, 0, 75}, nullptr},
        {"Key", {0, 0, 0, 0, 34}, nullptr},
    };
    for (const auto& kCase : CASES) {
        EnPointer<EnMaterialDescriptor> spQuery = WordsDescriptor(kCase.m_pcIdentifier, kCase.m_kWords);
        const u32 uSplits = spMaterial->m_uSplits;
        EXPECT_EQ(spMaterial->GetShader(spQuery), kCase.m_pkExpected) << kCase.m_kWords.size() << " words";
        // A miss is split once, then known to fail.
        EXPECT_EQ(spMaterial->m_uSplits, uSplits + (kCase.m_pkExpected ? 0 : 1));
        EXPECT_EQ(spMaterial->GetShader(spQuery), kCase.m_pkExpected);
        EXPECT_EQ(spMaterial->m_uSplits, uSplits + (kCase.m_pkExpected ? 0 : 1));
    }

    // A bucket of more entries than the index counts: 300 in slot 0 of bucket 1, then one in slot 5.
    for (u32 k = 0; k < 300; ++k)
        cache("Many", {0, 0, 0, 1 + 37 * k});
    EnShader* pkLate = cache("Many", {0, 0, 0, 335544343});
    EnPointer<EnMaterialDescriptor> spLate = WordsDescriptor("Many", {0, 0, 0, 335544343});
    EXPECT_EQ(spMaterial->GetShader(spLate), pkLate);
    EnPointer<EnMaterialDescriptor> spMany280 = WordsDescriptor("Many", {0, 0, 0, 1 + 37 * 280});
    EXPECT_EQ(spMaterial->GetShader(spMany280), kShaders[kShaders.size() - 21].Get());

    // Unloading empties the index with the entries: the next request is split again.
    spMaterial->UnloadShaders();
    const u32 uSplits = spMaterial->m_uSplits;
    EXPECT_EQ(spMaterial->GetShader(spLate), nullptr);
    EXPECT_EQ(spMaterial->m_uSplits, uSplits + 1);
}

// A bucket whose keys differ in word count compares every entry over the shorter count, in order.
TEST_F(EnFragmentMaterialTest, ShortLookUpsInBucketsOfMixedCountsCompareOverTheShorterCount)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Mixed", TestLibrary());
    spMaterial->m_uSplitError = EnFragmentMaterial::ERROR_WRONG_DESCRIPTOR;
    EnPointer<EnMaterialDescriptor> spQuery = WordsDescriptor("Key", {1, 2, 3, 4});
    // An eight-word key equal over four words, then the four-word key itself: the first answers.
    EnPointer<EnShader> spLong = new EnTestFragmentShader(WordsDescriptor("Key", {1, 2, 3, 4, 5, 6, 7, 8}));
    EnPointer<EnShader> spShort = new EnTestFragmentShader(WordsDescriptor("Key", {1, 2, 3, 4}));
    // No key at all first: a bucket of such entries answers nothing.
    EnPointer<EnShader> spNone = new EnTestFragmentShader(nullptr);
    spMaterial->AddShaderToCache(spNone, spQuery);
    EXPECT_EQ(spMaterial->FindCachedShader(spQuery), nullptr);
    spMaterial->AddShaderToCache(spLong, spQuery);
    spMaterial->AddShaderToCache(spShort, spQuery);
    EXPECT_EQ(spMaterial->GetShader(spQuery), spLong.Get());
    EXPECT_EQ(spMaterial->m_uSplits, 0u);

    // A known failure of eight words in the bucket of {1,2,3,4,...} (last word 14) fails four-word requests too.
    EnPointer<EnMaterialDescriptor> spFailedLong = WordsDescriptor("Key", {1, 2, 3, 4, 5, 6, 7, 14});
    ASSERT_EQ(spMaterial->HashMaterialDescriptor(spFailedLong), spMaterial->HashMaterialDescriptor(spQuery));
    spMaterial->UnloadShaders();
    spMaterial->AddFailedDescriptor(spFailedLong);
    EXPECT_EQ(spMaterial->GetShader(spQuery), nullptr);
    EXPECT_EQ(spMaterial->m_uSplits, 0u);
    EnPointer<EnMaterialDescriptor> spOtherFour = WordsDescriptor("Key", {1, 2, 3, 5});
    spMaterial->GetShader(spOtherFour);
    EXPECT_EQ(spMaterial->m_uSplits, 1u);
}

// A repeated look-up is answered from the last answer; every change of the key or of either cache asks the buckets
// again, so the answers stay those of the caches (misses are split once and then known to fail).
TEST_F(EnFragmentMaterialTest, RepeatedLookUpsFollowEveryChangeOfKeyAndCaches)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Repeated", TestLibrary());
    spMaterial->m_uSplitError = EnFragmentMaterial::ERROR_WRONG_DESCRIPTOR;
    EnPointer<EnMaterialDescriptor> spFour = WordsDescriptor("Key", {1, 2, 3, 4});
    EnPointer<EnMaterialDescriptor> spFive = WordsDescriptor("Key", {1, 2, 3, 4, 5});
    EnPointer<EnShader> spFourShader = new EnTestFragmentShader(WordsDescriptor("Key", {1, 2, 3, 4}));
    EnPointer<EnShader> spFiveShader = new EnTestFragmentShader(WordsDescriptor("Key", {1, 2, 3, 4, 5}));
    auto expect = [&](EnMaterialDescriptor* pkQuery, EnShader* pkExpected, u32 uNewSplits, const char* pcStep) {
        const u32 uSplits = spMaterial->m_uSplits;
        EXPECT_EQ(spMaterial->GetShader(pkQuery), pkExpected) << pcStep;
        EXPECT_EQ(spMaterial->GetShader(pkQuery), pkExpected) << pcStep << ", again";
        EXPECT_EQ(spMaterial->m_uSplits, uSplits + uNewSplits) << pcStep;
    };
    expect(spFour, nullptr, 1, "a miss fails");
    // A shader equal to the known failure answers before it.
    spMaterial->AddShaderToCache(spFourShader, spFour);
    expect(spFour, spFourShader, 0, "a shader added after the failure");
    // The same descriptor with other words, then its words back.
    spFour->GetWords()[3] = 40;
    expect(spFour, nullptr, 1, "words changed in place");
    spFour->GetWords()[3] = 4;
    expect(spFour, spFourShader, 0, "words changed back");
    EnPointer<EnMaterialDescriptor> spOther = WordsDescriptor("Other", {1, 2, 3, 4});
    expect(spOther, nullptr, 1, "another identifier");
    spMaterial->AddShaderToCache(spFiveShader, spFive);
    expect(spFive, spFiveShader, 0, "five words");
    expect(spFour, spFourShader, 0, "four words after five");
    EnPointer<EnMaterialDescriptor> spFiveOther = WordsDescriptor("Key", {1, 2, 3, 4, 6});
    EXPECT_EQ(spMaterial->GetShader(spFiveOther), spMaterial->FindCachedShader(spFiveOther)) << "last word differs";
    // Unloading drops the shaders, not the failures: the four-word key fails again without a split, and the
    // five-word one is split anew.
    expect(spFour, spFourShader, 0, "before unloading");
    spMaterial->UnloadShaders();
    expect(spFour, nullptr, 0, "unloaded, known to fail");
    expect(spFive, nullptr, 1, "unloaded, split again");
    // A failure added by hand is found while the last answer is another key's.
    expect(spFour, nullptr, 0, "failure again");
    spMaterial->AddFailedDescriptor(WordsDescriptor("Key", {7, 7, 7, 7}));
    EnPointer<EnMaterialDescriptor> spSeven = WordsDescriptor("Key", {7, 7, 7, 7});
    expect(spSeven, nullptr, 0, "a failure added by hand");
}

TEST_F(EnFragmentMaterialTest, TheHighestObjectOffsetSearchesBackToAResetPass)
{
    EnFragmentMaterial::RenderPassDescriptor akPasses[4];
    akPasses[0].m_kObjectOffsets = {{0, 2, 5}};
    akPasses[1].m_kObjectOffsets = {{1, 2, 3}, {0, 4, 9}};
    akPasses[1].m_bResetObjectOffsets = 1;
    akPasses[2].m_kObjectOffsets = {{0, 2, 2}};
    const struct
    {
        u32 m_uType;
        u32 m_uPass;
        u32 m_uOffset;
    } CASES[] = {{2, 0, 0}, {2, 1, 5}, {2, 2, 3}, {2, 3, 3}, {4, 3, 9}, {7, 3, 0}};
    for (const auto& kCase : CASES)
        EXPECT_EQ(EnFragmentMaterial::GetHighestObjectOffset(kCase.m_uType, akPasses, kCase.m_uPass),
                  kCase.m_uOffset)
            << kCase.m_uType << " " << kCase.m_uPass;
    akPasses[3].CopyFrom(akPasses[1]);
    EXPECT_EQ(akPasses[3].m_kObjectOffsets.size(), 2u);
    EXPECT_EQ(akPasses[3].m_bResetObjectOffsets, 1u);
    akPasses[3].Reset();
    EXPECT_EQ(akPasses[3].m_bResetObjectOffsets, 0u);
    EXPECT_EQ(akPasses[3].m_uSrcBlend, 6u);
    EXPECT_EQ(akPasses[3].m_uDestBlend, 7u);
    EXPECT_EQ(akPasses[3].m_kObjectOffsets.size(), 2u);
}

TEST_F(EnFragmentMaterialTest, LoadingAllCachesReachesEveryFragmentMaterial)
{
    EnPointer<TestMaterial> spFirst = new TestMaterial("LoadFirst", TestLibrary());
    EnPointer<TestMaterial> spSecond = new TestMaterial("LoadSecond", TestLibrary());
    for (TestMaterial* pk : {spFirst.Get(), spSecond.Get()}) {
        GiveCaches(*pk);
        Cache(*pk, EnFragmentMaterial::PROGRAM_VERTEX)->SetFileName("x.cache");
    }
    spFirst->SetWorkingDirectory(Dir().c_str());
    EXPECT_EQ(std::string(Cache(*spFirst, EnFragmentMaterial::PROGRAM_VERTEX)->GetWorkingDirectory().GetString()),
              Dir());
    EXPECT_TRUE(Cache(*spSecond, EnFragmentMaterial::PROGRAM_VERTEX)->GetWorkingDirectory().IsNull());
    {
        const std::string kBytes =
            EnTestCacheFileBuilder().Header(7, "DX9", "hlsl", "vs_3_0").Program(1, "A", "text").Bytes();
        std::FILE* pkFile = std::fopen((m_kRoot / "x.cache").string().c_str(), "wb");
        ASSERT_TRUE(pkFile);
        std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile);
        std::fclose(pkFile);
    }
    EnFragmentMaterial::LoadAllProgramCaches();
    EXPECT_TRUE(Cache(*spFirst, EnFragmentMaterial::PROGRAM_VERTEX)->IsLoaded());
    EXPECT_EQ(Cache(*spFirst, EnFragmentMaterial::PROGRAM_VERTEX)->GetProgramCount(), 1u);
    EXPECT_FALSE(Cache(*spSecond, EnFragmentMaterial::PROGRAM_VERTEX)->IsLoaded());
}

//-----------------------------------------------------------------------------
// Uniforms
//-----------------------------------------------------------------------------

TEST_F(EnFragmentMaterialTest, DeclaredUniformsTakeTheirNamesAndSources)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Uniforms", TestLibrary());
    EnFragmentMaterial::Context kContext;
    kContext.m_spGraph = new EnMaterialNodeGraph(F("DX9"), F("hlsl"));
    ASSERT_TRUE(spMaterial->CreateShaderInputOutputNodes(kContext, EnFragmentMaterial::PROGRAM_GEOMETRY));
    EXPECT_TRUE(kContext.m_spInputs->GetName().EqualsText("GeometryIn"));
    EXPECT_TRUE(kContext.m_spOutputs->GetName().EqualsText("GeometryOut"));
    EXPECT_EQ(kContext.m_spGraph->GetNodeCount(), 4u);
    EnMaterialNode* pkUniforms = kContext.m_spUniforms;

    EnMaterialResource* pkFirst = spMaterial->AddAttributeConstant(pkUniforms, "Gloss", 4, 1);
    EXPECT_EQ(spMaterial->AddAttributeConstant(pkUniforms, "Gloss", 7, 3), pkFirst);
    EXPECT_TRUE(pkFirst->GetType().EqualsText("float"));
    EXPECT_EQ(pkFirst->GetCount(), 1u);

    const struct
    {
        u32 m_uIndex;
        const char* m_pcVariable;
    } OBJECTS[] = {{1, "g_LightDimmer"}, {0, "g_LightDimmer0"}, {3, "g_LightDimmer3"}};
    for (const auto& kCase : OBJECTS) {
        EnMaterialResource* pk = spMaterial->AddObjectConstant(pkUniforms, 1, 2, kCase.m_uIndex, "Light", 1);
        ASSERT_TRUE(pk);
        EXPECT_STREQ(pk->GetVariable().GetString(), kCase.m_pcVariable);
        EXPECT_STREQ(pk->GetSemantic().GetString(), "Dimmer");
        EXPECT_EQ(pk->GetSource(), 1u);
        EXPECT_EQ(pk->GetObjectType(), 2u);
        EXPECT_EQ(pk->GetExtraData(), kCase.m_uIndex);
    }
    EXPECT_STREQ(spMaterial->AddObjectConstant(pkUniforms, 1, 2, 1, nullptr, 1)->GetVariable().GetString(),
                 "g_Dimmer");
    // Ids past the info table declare nothing.
    EXPECT_EQ(spMaterial->AddObjectConstant(pkUniforms, 37, 2, 1, "", 1), nullptr);
    EXPECT_EQ(spMaterial->AddObjectConstant(pkUniforms, 400, 2, 1, "", 1), nullptr);

    const struct
    {
        u32 m_uKind;
        u32 m_uIndex;
        const char* m_pcVariable;
        const char* m_pcType;
    } SAMPLERS[] = {{0, 0, "BaseMap", "sampler2D"}, {0, 2, "BaseMap2", "sampler2D"}, {1, 1, "BaseMap1", "samplerCUBE"}};
    for (const auto& kCase : SAMPLERS) {
        EnMaterialResource* pk = spMaterial->AddTextureSampler(kContext, "BaseMap", kCase.m_uKind, kCase.m_uIndex, 8);
        ASSERT_TRUE(pk);
        EXPECT_STREQ(pk->GetVariable().GetString(), kCase.m_pcVariable);
        EXPECT_STREQ(pk->GetType().GetString(), kCase.m_pcType);
        EXPECT_STREQ(pk->GetSemantic().GetString(), "BaseMap");
        EXPECT_EQ(pk->GetSource(), 2u);
        EXPECT_EQ(pk->GetExtraData(), kCase.m_uIndex);
    }
    EnMaterialResource* pkWorld = spMaterial->AddPredefinedConstant(pkUniforms, 11, 3, 1, 6);
    ASSERT_TRUE(pkWorld);
    EXPECT_STREQ(pkWorld->GetVariable().GetString(), "g_WorldViewProj");
    EXPECT_STREQ(pkWorld->GetType().GetString(), "BONEMATRIX_TYPE");
    EXPECT_EQ(pkWorld->GetExtraData(), 6u);
    EXPECT_EQ(spMaterial->AddGlobalConstant(pkUniforms, "Wind", 5, 1)->GetSource(), 5u);
    kContext.m_spGraph->Reset();
}

TEST_F(EnFragmentMaterialTest, AttributeTypesConvertBothWays)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Types", TestLibrary());
    const struct
    {
        const char* m_pcText;
        u32 m_uType;
    } FROM[] = {{"bool", 1}, {"INT", 3}, {"uint", 3}, {"float", 4}, {"Float2", 5}, {"float3", 6}, {"float4", 7},
                {"float3x3", 8}, {"float4x4", 9}, {"sampler", 11}, {"half", 0}, {"", 0}, {nullptr, 0}};
    for (const auto& kCase : FROM)
        EXPECT_EQ(spMaterial->GetAttributeTypeFromString(kCase.m_pcText), kCase.m_uType)
            << (kCase.m_pcText ? kCase.m_pcText : "null");
    const char* const TO[] = {"", "bool", "", "int", "float", "float2", "float3", "float4", "BONEMATRIX_TYPE",
                              "float4x4", "float4", "sampler", "", "", ""};
    for (u32 u = 0; u < sizeof(TO) / sizeof(TO[0]); ++u)
        EXPECT_STREQ(spMaterial->GetStringFromAttributeType(u), TO[u]) << u;
}

TEST_F(EnFragmentMaterialTest, ResourcesBecomeTheirConstantMapEntries)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Entries", TestLibrary());
    EnPointer<EnTestFragmentShader> spShader = new EnTestFragmentShader(nullptr);
    u32 uPass = 0;
    ASSERT_TRUE(spShader->AppendRenderPass(uPass));
    EnPointer<EnTestConstantMap> spMap = new EnTestConstantMap(1);
    const EnFragmentMaterial::ObjectOffsetArray kOffsets = {{0, 2, 40}, {1, 2, 4}, {1, 8, 2}};
    auto Add = [&](EnMaterialResource* pk) {
        return spMaterial->AddResourceToShaderConstantMap(spShader, spMap, pk, nullptr, nullptr, nullptr, kOffsets,
                                                          uPass, 1);
    };
    auto Make = [](const char* pcType, const char* pcSemantic, const char* pcVariable, u32 uCount, u32 uSource,
                   u32 uObjectType, u32 uExtra) {
        EnMaterialResource* pk = new EnMaterialResource();
        pk->SetType(F(pcType));
        pk->SetSemantic(F(pcSemantic));
        pk->SetVariable(F(pcVariable));
        pk->SetCount(uCount);
        pk->SetSource(uSource);
        pk->SetObjectType(uObjectType);
        pk->SetExtraData(uExtra);
        return EnPointer<EnMaterialResource>(pk);
    };

    // An attribute array: type 14, three elements' data, the count in the extra's upper half.
    EXPECT_TRUE(Add(Make("float4", "Tints", "Tints", 3, 4, 0, 1)));
    ASSERT_EQ(spMap->m_kEntries.size(), 1u);
    EXPECT_EQ(spMap->m_kEntries[0].m_uFlags, 14u);
    EXPECT_EQ(spMap->m_kEntries[0].m_uDataSize, 48u);
    EXPECT_EQ(spMap->m_kEntries[0].m_uStride, 16u);
    EXPECT_EQ(spMap->m_kEntries[0].m_uExtra, (3u << 16) + 1);
    // The same key and flags again is refused.
    EXPECT_FALSE(Add(Make("float4", "Tints", "Tints", 3, 4, 0, 1)));
    EXPECT_TRUE(Add(Make("float", "Gloss", "Gloss", 1, 4, 0, 0)));
    EXPECT_EQ(spMap->m_kEntries[1].m_uFlags, 4u);
    EXPECT_EQ(spMap->m_kEntries[1].m_uDataSize, 4u);

    // An object constant: its index moved by the pass's offset of its program and object type.
    EXPECT_TRUE(Add(Make("float", "Dimmer", "g_Dimmer2", 1, 1, 2, 2)));
    EXPECT_EQ(spMap->m_kEntries.back().m_uObjectIndex, 6u);
    EXPECT_FALSE(Add(Make("float", "NoSuchMapping", "g_X", 1, 1, 2, 0)));

    // Samplers go to the shader, moved by the offset only for an object type.
    EXPECT_TRUE(Add(Make("sampler2D", "ProjectedLight", "ProjectedLight", 1, 2, 8, 1)));
    EXPECT_TRUE(Add(Make("samplerCUBE", "Base", "Base", 1, 2, 0, 3)));
    ASSERT_EQ(spShader->m_kPasses[0].m_kSamplers.size(), 2u);
    EXPECT_EQ(spShader->m_kPasses[0].m_kSamplers[0].m_uObjectIndex, 3u);
    EXPECT_EQ(spShader->m_kPasses[0].m_kSamplers[1].m_uObjectIndex, 3u);
    EXPECT_TRUE(Add(Make("float4x4", "WorldViewProj", "g_WorldViewProj", 1, 2, 0, 0)));
    EXPECT_FALSE(Add(Make("float4x4", "NotAMapping", "g_NotAMapping", 1, 2, 0, 0)));

    // Constants, sampler attributes and unknown sources have no entry.
    EXPECT_FALSE(Add(Make("float4", "", "g_Fixed", 1, 3, 0, 0)));
    EXPECT_FALSE(Add(Make("sampler", "Map", "Map", 1, 4, 0, 0)));
    EXPECT_FALSE(Add(Make("sampler", "Map", "Map", 1, 5, 0, 0)));
    EXPECT_FALSE(Add(Make("float", "Odd", "Odd", 1, 9, 0, 0)));
    // A global without a shader factory cannot be registered.
    EXPECT_FALSE(Add(Make("float4", "Wind", "Wind", 1, 5, 0, 0)));
}

TEST_F(EnFragmentMaterialTest, AGlobalUniformIsRegisteredForItsEntryAndReleasedAgain)
{
    EnPointer<EnShaderFactory> spFactory = new EnShaderFactory();
    EnShaderFactory* pkOld = EnShaderFactory::GetInstance();
    EnShaderFactory::SetInstance(spFactory);
    // The game's own registration keeps the constant alive.
    ASSERT_TRUE(EnShaderFactory::RegisterGlobalConstant(F("Wind"), 7, 16, nullptr));
    EnPointer<TestMaterial> spMaterial = new TestMaterial("Globals", TestLibrary());
    EnPointer<EnTestFragmentShader> spShader = new EnTestFragmentShader(nullptr);
    EnPointer<EnTestConstantMap> spMap = new EnTestConstantMap(0);
    EnPointer<EnMaterialResource> spWind = new EnMaterialResource();
    spWind->SetType(F("float4"));
    spWind->SetVariable(F("Wind"));
    spWind->SetSource(5);
    EXPECT_TRUE(spMaterial->AddResourceToShaderConstantMap(spShader, spMap, spWind, nullptr, nullptr, nullptr, {}, 0,
                                                           0));
    ASSERT_EQ(spMap->m_kEntries.size(), 1u);
    EXPECT_EQ(spMap->m_kEntries[0].m_eKind, u32(EnTestConstantMap::KIND_GLOBAL));
    EXPECT_EQ(spMap->m_kEntries[0].m_pvData, EnShaderFactory::GetGlobalConstantEntry(F("Wind"))->GetData());
    EXPECT_EQ(EnShaderFactory::GetGlobalConstantEntry(F("Wind"))->GetRefCount(), 1u);
    EXPECT_TRUE(EnShaderFactory::ReleaseGlobalConstant(F("Wind")));
    EnShaderFactory::SetInstance(pkOld);
}

TEST_F(EnFragmentMaterialTest, AConstantSourceUniformFailsThePassWith32)
{
    EnPointer<TestMaterial> spMaterial = new TestMaterial("ConstantUniform", TestLibrary());
    GiveCaches(*spMaterial);
    spMaterial->m_bConstantUniform = true;
    spMaterial->AddFallbackFunction(&FirstFallback);
    EXPECT_EQ(spMaterial->Request(), nullptr);
    EXPECT_EQ(g_kFallbacks.m_uFirstCode, u32(EnFragmentMaterial::FAILURE_CONSTANT_MAP));
}
} // namespace en_fragment_material_test
