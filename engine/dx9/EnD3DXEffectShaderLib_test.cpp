// EnD3DXEffectShaderLib tests on the recording device: the loader's collection order (".fx", ".fxo", ".fxl", sub-
// directories in place), the file added last winning a shader name, refused and missing paths, no library without
// effect files or on another renderer, one factory file per path, and one lost/reset notice per effect and
// generation however many shaders report it.
#include "engine/dx9/EnD3DXEffectShaderLib.h"

#include "core/ZrBadFile.h"

#include "engine/dx9/EnD3DXEffectFile.h"
#include "engine/dx9/EnD3DXEffectShader.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_kLibraryLines;
void RecordLibraryTrace(const char* pcLine)
{
    g_kLibraryLines.push_back(std::string("trace: ") + pcLine);
}
u32 RecordLibraryError(const char* pcMessage, u32, bool)
{
    g_kLibraryLines.push_back(std::string("error: ") + pcMessage);
    return 0;
}

std::string Effect(const char* pcShaderName, const char* pcColour)
{
    return std::string("float4 VsMain(float4 p : POSITION) : POSITION { return p; }\n"
                       "float4 PsMain() : COLOR0 { return float4(") +
           pcColour + ");}\ntechnique T < string shadername = \"" + pcShaderName +
           "\"; > { pass P0 { VertexShader = compile vs_2_0 VsMain(); PixelShader = compile ps_2_0 PsMain(); } }\n";
}

class EnD3DXEffectShaderLibTest : public testing::Test
{
protected:
    EnD3DXEffectShaderLibTest()
    {
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        m_kDir = std::filesystem::temp_directory_path() /
                 ("btv_effect_library_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_kDir);
        std::filesystem::create_directories(m_kDir / "sub");
        EnD3DXEffectShaderLib::SetTraceHook(RecordLibraryTrace);
        g_kLibraryLines.clear();
    }
    ~EnD3DXEffectShaderLibTest() override
    {
        m_spLibrary = nullptr;
        EnD3DXEffectFactory::Shutdown();
        EnD3DXEffectLoader::Shutdown();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
        EnD3DXEffectShaderLib::SetTraceHook(nullptr);
        EnShaderFactory::SetErrorCallback(nullptr);
        std::filesystem::remove_all(m_kDir);
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
    }
    void MakeRenderer()
    {
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 32;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        ASSERT_NE(nullptr, m_spRenderer.Get());
        ASSERT_NE(nullptr, EnShaderFactory::GetInstance());
        EnShaderFactory::SetErrorCallback(RecordLibraryError);
    }
    void Write(const std::filesystem::path& kPath, const std::string& kText) { std::ofstream(kPath) << kText; }
    EnD3DXEffectShaderLib* LoadAll(bool bRecurse)
    {
        const std::string kDir = m_kDir.string();
        const char* apc[1] = {kDir.c_str()};
        m_spLibrary = LoadD3DXEffectFiles(m_spRenderer, 1, apc, bRecurse);
        return static_cast<EnD3DXEffectShaderLib*>(m_spLibrary.Get());
    }
    // The file names of the paths the loader listed, in order.
    static std::vector<std::string> Listed()
    {
        std::vector<std::string> k;
        for (const std::string& s : EnD3DXEffectLoader::PeekInstance()->GetFileList())
            k.push_back(s.substr(s.find_last_of('\\') + 1));
        return k;
    }
    static u32 Lines(const std::string& kText)
    {
        u32 n = 0;
        for (const std::string& s : g_kLibraryLines)
            n += s.find(kText) != std::string::npos ? 1 : 0;
        return n;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnPointer<EnShaderLibraryBase> m_spLibrary;
    std::filesystem::path m_kDir;
    bool m_bOwnTables = false;
};

// Another renderer kind: the effect library is Direct3D 9's only.
class OtherRenderer : public EnRecordingRenderer
{
public:
    OtherRenderer() : EnRecordingRenderer(16, 16) {}
    u32 GetRendererID() const override { return RENDERER_ID_D3D10; }
};
} // namespace

TEST_F(EnD3DXEffectShaderLibTest, FilesAreCollectedByExtensionWithSubdirectoriesInPlace)
{
    MakeRenderer();
    Write(m_kDir / "a.fx", Effect("A", "1, 0, 0, 1"));
    Write(m_kDir / "b.FXO", Effect("B", "0, 1, 0, 1"));
    Write(m_kDir / "sub" / "c.fx", Effect("C", "0, 0, 1, 1"));
    Write(m_kDir / "notes.txt", "not an effect");
    EnD3DXEffectShaderLib* pkLibrary = LoadAll(true);
    ASSERT_NE(nullptr, pkLibrary);
    EXPECT_EQ((std::vector<std::string>{"a.fx", "c.fx", "b.FXO"}), Listed());
    EXPECT_EQ(3u, Lines("Recurse directory")) << "one walk per extension, the directory met each time";
    EXPECT_EQ(3u, pkLibrary->GetEffectFileCount());
    EXPECT_EQ(3u, Lines("Loaded "));
    for (const char* pcName : {"A", "B", "C"})
        EXPECT_NE(nullptr, pkLibrary->FindTechniqueSet(pcName)) << pcName;
    ASSERT_NE(nullptr, pkLibrary->GetLibraryInfo());
    EXPECT_EQ(3u, pkLibrary->GetLibraryInfo()->GetShaderInfoCount());
    EXPECT_EQ(pkLibrary, LoadAll(false)) << "the one library grows";
    EXPECT_EQ((std::vector<std::string>{"a.fx", "b.FXO"}), Listed()) << "no recursion, no sub\\c.fx";
    EXPECT_EQ(2u, Lines("already in list??")) << "each path is added once";
    EXPECT_EQ(3u, pkLibrary->GetEffectFileCount());

    // The library hands out the technique set's shader and releases it by name.
    EnShader* pkShader = pkLibrary->GetShader(m_spRenderer, "B", 0);
    ASSERT_NE(nullptr, pkShader);
    EXPECT_EQ(&EnD3DXEffectShader::ms_RTTI, pkShader->GetRTTI());
    EXPECT_EQ(nullptr, pkLibrary->GetShader(m_spRenderer, "Missing", 0));
    EXPECT_TRUE(pkLibrary->ReleaseShader(pkShader));
    EXPECT_FALSE(pkLibrary->ReleaseShaderByName("B", 0)) << "already dropped";
}

TEST_F(EnD3DXEffectShaderLibTest, TheFileAddedLastWinsAShaderName)
{
    MakeRenderer();
    Write(m_kDir / "first.fx", Effect("Foo", "1, 0, 0, 1"));
    Write(m_kDir / "second.fxo", Effect("Foo", "0, 1, 0, 1"));
    EnD3DXEffectShaderLib* pkLibrary = LoadAll(false);
    ASSERT_NE(nullptr, pkLibrary);
    EnD3DXEffectTechniqueSet* pkSet = pkLibrary->FindTechniqueSet("Foo");
    ASSERT_NE(nullptr, pkSet);
    EnD3DXEffectFile* pkSecond = nullptr;
    for (u32 i = 0; i < pkLibrary->GetEffectFileCount(); ++i)
        if (std::string(pkLibrary->GetEffectFile(i)->GetPath()).find("second.fxo") != std::string::npos)
            pkSecond = pkLibrary->GetEffectFile(i);
    ASSERT_NE(nullptr, pkSecond);
    EXPECT_EQ(pkSecond->GetTechniqueSet("Foo"), pkSet) << "\".fxo\" is collected after \".fx\"";
    auto* pkShader = static_cast<EnD3DXEffectShader*>(pkLibrary->GetShader(m_spRenderer, "Foo", 0));
    ASSERT_NE(nullptr, pkShader);
    EXPECT_EQ(pkSecond, pkShader->GetTechnique()->GetFile());
}

TEST_F(EnD3DXEffectShaderLibTest, RefusedAndMissingPathsAreReportedAndSkipped)
{
    MakeRenderer();
    EnD3DXEffectFactory::SetRenderer(m_spRenderer);
    struct Row
    {
        std::string m_kPath;
        std::vector<std::string> m_kErrors;
    };
    const Row ROWS[] = {
        {"", {"error: Missing D3D Effect file name\n"}},
        {(m_kDir / "readme.txt").string(), {"error: Invalid D3D Effect file " + (m_kDir / "readme.txt").string() + "\n"}},
        {(m_kDir / "gone.fx").string(),
         {"error: Invalid or no D3D Effect directory\n",
          "error: Failed to find D3D Effect file " + (m_kDir / "gone.fx").string() + "\n"}},
    };
    Write(m_kDir / "readme.txt", "text");
    for (const Row& r : ROWS) {
        g_kLibraryLines.clear();
        EnD3DXEffectFile* pkFile = nullptr;
        EXPECT_FALSE(EnD3DXEffectFactory::LoadEffectFile(r.m_kPath.c_str(), pkFile)) << r.m_kPath;
        EXPECT_EQ(nullptr, pkFile);
        EXPECT_EQ(r.m_kErrors, g_kLibraryLines) << r.m_kPath;
    }
    // A broken effect reports its compiler's text.
    Write(m_kDir / "broken.fx", "technique T { pass P0 { VertexShader = compile vs_2_0 Nowhere(); } }\n");
    g_kLibraryLines.clear();
    EnD3DXEffectFile* pkFile = nullptr;
    EXPECT_FALSE(EnD3DXEffectFactory::LoadEffectFile((m_kDir / "broken.fx").string().c_str(), pkFile));
    EXPECT_EQ(1u, Lines("Failed to compile D3D Effect using Temp Device:\n "));

    // Through the loader a missing file is one more "Failed to load" and the rest still loads.
    Write(m_kDir / "good.fx", Effect("Good", "1, 1, 1, 1"));
    g_kLibraryLines.clear();
    EnD3DXEffectShaderLib* pkLibrary = LoadAll(false);
    ASSERT_NE(nullptr, pkLibrary);
    EXPECT_EQ(1u, pkLibrary->GetEffectFileCount());
    EXPECT_EQ(1u, Lines("trace: Failed to load ")) << "broken.fx";
}

// The user is told of each damaged effect file once (junk, cut, empty, a folder in its place); a missing one and a
// file that is no effect by its name are not damage; the whole effects still load.
TEST_F(EnD3DXEffectShaderLibTest, EachDamagedEffectFileIsToldOnceAndTheOthersLoad)
{
    MakeRenderer();
    ZrForgetBadFiles();
    const std::string kWhole = Effect("Whole", "1, 1, 1, 1");
    Write(m_kDir / "whole.fx", kWhole);
    Write(m_kDir / "junk.fx", std::string("\x11\x72\xd3\x34\x95\x08", 6));
    Write(m_kDir / "cut.fx", kWhole.substr(0, kWhole.size() / 2));
    Write(m_kDir / "empty.fx", "");
    std::filesystem::create_directories(m_kDir / "folder.fx");
    Write(m_kDir / "notes.txt", "not an effect");
    EnD3DXEffectShaderLib* pkLibrary = LoadAll(true);
    ASSERT_NE(nullptr, pkLibrary);
    EXPECT_EQ(1u, pkLibrary->GetEffectFileCount());
    EXPECT_NE(nullptr, pkLibrary->FindTechniqueSet("Whole"));
    EXPECT_EQ(4u, ZrGetBadFileCount());
    for (const char* pcName : {"junk.fx", "cut.fx", "empty.fx", "folder.fx"})
        EXPECT_TRUE(ZrIsBadFileNamedIn((m_kDir / pcName).string().c_str())) << pcName;
    EXPECT_FALSE(ZrIsBadFileNamedIn((m_kDir / "whole.fx").string().c_str()));
    LoadAll(true);
    EXPECT_EQ(4u, ZrGetBadFileCount()) << "told once a run";
    ZrForgetBadFiles();
}

TEST_F(EnD3DXEffectShaderLibTest, NoLibraryWithoutEffectFilesOrOnAnotherRenderer)
{
    MakeRenderer();
    Write(m_kDir / "notes.txt", "nothing");
    EXPECT_EQ(nullptr, LoadAll(true));
    EXPECT_EQ(nullptr, EnD3DXEffectShaderLib::GetInstance()) << "the empty library is gone";
    EnShaderLibraryBase* pkOut = nullptr;
    const std::string kDir = m_kDir.string();
    const char* apc[1] = {kDir.c_str()};
    EXPECT_FALSE(CreateD3DXEffectShaderLib(nullptr, m_spRenderer, 1, apc, true, pkOut));
    EXPECT_EQ(nullptr, pkOut);
    EXPECT_EQ(nullptr, LoadD3DXEffectFiles(nullptr, 1, apc, true));

    m_spRenderer = nullptr;
    EnDX9Renderer::ShutdownDirect3D();
    Write(m_kDir / "real.fx", Effect("Real", "1, 1, 1, 1"));
    EnPointer<OtherRenderer> spOther = new OtherRenderer;
    pkOut = reinterpret_cast<EnShaderLibraryBase*>(this);
    EXPECT_TRUE(CreateD3DXEffectShaderLib(nullptr, spOther, 1, apc, true, pkOut));
    EXPECT_EQ(nullptr, pkOut) << "another renderer: true with no library";
}

TEST_F(EnD3DXEffectShaderLibTest, OnePathIsOneFactoryFile)
{
    MakeRenderer();
    const std::string kPath = (m_kDir / "once.fx").string();
    Write(kPath, Effect("Once", "1, 1, 1, 1"));
    EnD3DXEffectFactory::SetRenderer(m_spRenderer);
    EnD3DXEffectFile* pkFirst = EnD3DXEffectFactory::GetOrLoadEffectFile(kPath.c_str());
    ASSERT_NE(nullptr, pkFirst);
    EXPECT_TRUE(pkFirst->IsCreatedOnDevice());
    EXPECT_EQ(pkFirst, EnD3DXEffectFactory::GetOrLoadEffectFile(kPath.c_str()));
    EnPointer<EnShaderLibraryBase> spLibrary = new EnD3DXEffectShaderLib;
    auto* pkLibrary = static_cast<EnD3DXEffectShaderLib*>(spLibrary.Get());
    EXPECT_TRUE(pkLibrary->AddEffectFile(pkFirst));
    EXPECT_FALSE(pkLibrary->AddEffectFile(pkFirst));
    EXPECT_EQ(1u, Lines("trace: File " + kPath + " already in list??\n"));
    EXPECT_EQ(1u, pkLibrary->GetEffectFileCount());

    // Unbinding the renderer releases the effects; the next request re-creates the effect into the same file.
    EnD3DXEffectFactory::SetRenderer(nullptr);
    EXPECT_EQ(nullptr, pkFirst->GetEffect());
    EXPECT_EQ(pkFirst, EnD3DXEffectFactory::GetOrLoadEffectFile(kPath.c_str())) << "no renderer: the parsed file";
    EXPECT_EQ(nullptr, pkFirst->GetEffect());
    EnD3DXEffectFactory::SetRenderer(m_spRenderer);
    EXPECT_EQ(pkFirst, EnD3DXEffectFactory::GetOrLoadEffectFile(kPath.c_str()));
    EXPECT_NE(nullptr, pkFirst->GetEffect());
    EXPECT_TRUE(pkFirst->IsCreatedOnDevice());
    spLibrary = nullptr;
    EXPECT_EQ(0u, EnD3DXEffectFactory::GetInstance(false)->GetEffectFileCount()) << "a deleted file leaves the map";
}

TEST_F(EnD3DXEffectShaderLibTest, TenShadersOfOneGenerationLoseTheirEffectOnce)
{
    MakeRenderer();
    std::string kText = "float4 VsMain(float4 p : POSITION) : POSITION { return p; }\n";
    for (u32 i = 0; i < 10; ++i)
        kText += "technique T" + std::to_string(i) + " < string shadername = \"S" + std::to_string(i) +
                 "\"; > { pass P0 { VertexShader = compile vs_2_0 VsMain(); } }\n";
    Write(m_kDir / "ten.fx", kText);
    EnD3DXEffectShaderLib* pkLibrary = LoadAll(false);
    ASSERT_NE(nullptr, pkLibrary);
    std::vector<EnD3DXEffectShader*> kShaders;
    for (u32 i = 0; i < 10; ++i) {
        auto* pk = static_cast<EnD3DXEffectShader*>(pkLibrary->GetShader(m_spRenderer, ("S" + std::to_string(i)).c_str(), 0));
        ASSERT_NE(nullptr, pk);
        ASSERT_TRUE(pk->Initialize());
        kShaders.push_back(pk);
    }
    EXPECT_EQ(10u, m_spRenderer->GetShaderListSize()) << "effect shaders take part in resets";
    ID3DXEffect* pkEffect = kShaders[0]->GetEffectInterface();
    ASSERT_NE(nullptr, pkEffect);
    const u32 uLive = ZrD3D9LiveObjects(ZR_D3D9_OBJECT_SHADER);
    kShaders[0]->NotifyDeviceLost();
    const u32 uLost = ZrD3D9LiveObjects(ZR_D3D9_OBJECT_SHADER);
    EXPECT_LT(uLost, uLive) << "the effect dropped its programs";
    // Made again by hand: a second OnLostDevice of the same generation would drop them once more.
    ASSERT_EQ(D3D_OK, pkEffect->OnResetDevice());
    EXPECT_EQ(uLive, ZrD3D9LiveObjects(ZR_D3D9_OBJECT_SHADER));
    for (u32 i = 1; i < 10; ++i)
        kShaders[i]->NotifyDeviceLost();
    EXPECT_EQ(uLive, ZrD3D9LiveObjects(ZR_D3D9_OBJECT_SHADER)) << "one OnLostDevice per effect and generation";

    // A real reset: the next generation is told again, and the effect comes back.
    ASSERT_TRUE(m_spRenderer->ResetDevice());
    EXPECT_EQ(uLive, ZrD3D9LiveObjects(ZR_D3D9_OBJECT_SHADER));
    EXPECT_NE(nullptr, kShaders[3]->GetEffectInterface());
}
