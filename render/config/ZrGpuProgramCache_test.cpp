// ZrGpuProgramCache tests: one entry file per program named by prefix and name hash; look-ups through the
// installation folder first; appends there, or nowhere while disabled; the stepped load of this cache's files only;
// damaged files count as missing; the profile pair rule.
#include "render/config/ZrGpuProgramCache.h"

#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrPerfTimer.h"
#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnD3DShaderProgram.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/material/EnFragmentMaterial.h"
#include "engine/material/EnGPUProgram.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
class ZrGpuProgramCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSystem({RTTI_MODULE_ENGINE});
        m_kRoot = std::filesystem::temp_directory_path() / ("btv_zrc_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_kRoot);
        std::filesystem::create_directories(m_kRoot / "user");
        std::filesystem::create_directories(m_kRoot / "install");
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        ZrGpuProgramCache::DestroyGlobals();
        std::error_code ignored;
        std::filesystem::remove_all(m_kRoot, ignored);
    }
    std::string Folder(const char* name) const { return (m_kRoot / name).string(); }
    static EnPointer<ZrGpuProgramCache> Make(const char* material = "Shirt", u32 stamp = 7)
    {
        return EnPointer<ZrGpuProgramCache>(new ZrGpuProgramCache(material, "ps_3_0", stamp, EnGPUProgram::PROGRAM_PIXEL));
    }
    // A failed-program entry as the engine lays it out: stamp, name with its zero, failed flag 1.
    static void WriteFailedEntry(const std::string& path, u32 stamp, const char* name)
    {
        std::ofstream file(path, std::ios::binary);
        const u32 length = u32(std::strlen(name) + 1);
        file.write(reinterpret_cast<const char*>(&stamp), 4);
        file.write(reinterpret_cast<const char*>(&length), 4);
        file.write(name, length);
        file.put(1);
    }

    // Runs the load's steps as the rendering thread runs its tasks, until the load is over.
    static void FinishLoad(ZrGpuProgramCache* cache)
    {
        ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
        ZrTaskJobSlot* renderer = scheduler ? scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK) : nullptr;
        for (u32 round = 0; renderer && cache->IsLoading() && round < 100; ++round)
            scheduler->RunTasks(renderer, 50);
        if (renderer)
            scheduler->DestroyJobSlot(renderer);
    }

    EnTestEngineScope m_kEngine;
    std::filesystem::path m_kRoot;
    u32 m_uMark = 0;
};
} // namespace

TEST_F(ZrGpuProgramCacheTest, EntryFilesAreNamedByPrefixAndNameHash)
{
    EnPointer<ZrGpuProgramCache> cache = Make();
    EXPECT_STREQ(cache->GetRTTI()->GetName(), "ZrGpuProgramCache");
    char expected[9];
    std::snprintf(expected, sizeof(expected), "%08X", ZrLabel8::HashName(cache->GetFileName().GetString()));
    EXPECT_EQ(cache->GetPrefix(), expected);
    EXPECT_EQ(cache->GetPrefix().size(), 8u);
    std::snprintf(expected, sizeof(expected), "%08X", ZrLabel8::HashName("P1"));
    EXPECT_EQ(cache->GetEntryFileName("dir", "P1"), "dir/" + cache->GetPrefix() + "-" + expected + ".zrc");
}

TEST_F(ZrGpuProgramCacheTest, AppendsGoToTheInstallationFolderAndLookUpsTryItFirst)
{
    ZrGpuProgramCache::SetFolders(Folder("user"), Folder("install"));
    EnPointer<ZrGpuProgramCache> writer = Make();
    writer->MarkProgramFailed("P1");
    const std::string installed = writer->GetEntryFileName(Folder("install"), "P1");
    EXPECT_TRUE(std::filesystem::exists(installed));
    EXPECT_FALSE(std::filesystem::exists(writer->GetEntryFileName(Folder("user"), "P1")));

    // Another cache of the same material finds it there; a user file of the same name is not read first.
    WriteFailedEntry(writer->GetEntryFileName(Folder("user"), "P2"), 7, "P2");
    EnPointer<ZrGpuProgramCache> reader = Make();
    EnGPUProgramCache::UniformArray uniforms;
    bool failed = false;
    EXPECT_EQ(reader->FindCachedProgram("P1", uniforms, failed), nullptr);
    EXPECT_TRUE(failed);
    EXPECT_EQ(reader->GetFailureCount(), 1u);
    // The user folder is tried after the installation folder.
    EXPECT_EQ(reader->FindCachedProgram("P2", uniforms, failed), nullptr);
    EXPECT_TRUE(failed);
    // Another stamp is out of date: missing.
    WriteFailedEntry(writer->GetEntryFileName(Folder("user"), "P3"), 8, "P3");
    EXPECT_EQ(reader->FindCachedProgram("P3", uniforms, failed), nullptr);
    EXPECT_FALSE(failed);
    // Without an installation folder appends go to the user folder.
    ZrGpuProgramCache::SetFolders(Folder("user"), "");
    writer->MarkProgramFailed("P4");
    EXPECT_TRUE(std::filesystem::exists(writer->GetEntryFileName(Folder("user"), "P4")));
}

TEST_F(ZrGpuProgramCacheTest, WhileDisabledNothingIsWritten)
{
    ZrGpuProgramCache::SetFolders(Folder("user"), "");
    ZrGpuProgramCache::DisableAppend();
    ZrGpuProgramCache::DisableAppend();
    EnPointer<ZrGpuProgramCache> cache = Make();
    cache->MarkProgramFailed("Skin_PS");
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, m_uMark, "ZrGpuProgramCache::AppendEntry: Disabled for shader Skin_PS\n"),
              1u);
    EXPECT_TRUE(std::filesystem::is_empty(m_kRoot / "user"));
    ZrGpuProgramCache::EnableAppend();
    EXPECT_TRUE(ZrGpuProgramCache::IsAppendDisabled());
    ZrGpuProgramCache::EnableAppend();
    EXPECT_FALSE(ZrGpuProgramCache::IsAppendDisabled());
    cache->MarkProgramFailed("Skin_PS");
    EXPECT_FALSE(std::filesystem::is_empty(m_kRoot / "user"));
}

TEST_F(ZrGpuProgramCacheTest, TheLoadReadsItsOwnFilesTwentyAtATime)
{
    ZrGpuProgramCache::SetFolders(Folder("user"), "");
    EnPointer<ZrGpuProgramCache> cache = Make();
    for (u32 i = 0; i < 45; ++i) {
        const std::string name = "Program" + std::to_string(i);
        WriteFailedEntry(cache->GetEntryFileName(Folder("user"), name.c_str()), 7, name.c_str());
    }
    // Files of another cache's prefix, and of no prefix at all, are never read.
    EnPointer<ZrGpuProgramCache> other = Make("Boot");
    ASSERT_NE(other->GetPrefix(), cache->GetPrefix());
    for (u32 i = 0; i < 5; ++i) {
        const std::string name = "Other" + std::to_string(i);
        WriteFailedEntry(other->GetEntryFileName(Folder("user"), name.c_str()), 7, name.c_str());
    }
    WriteFailedEntry(Folder("user") + "/short.zrc", 7, "Short");
    ZrGpuProgramCache::ScanCacheFolders();
    const u32 steps[] = {20, 20, 5, 0};
    for (u32 expected : steps)
        EXPECT_EQ(cache->LoadStep(), expected);
    EXPECT_EQ(cache->GetFailureCount(), 45u);
    EXPECT_EQ(other->GetFailureCount(), 0u);
    // Load starts again from the first file.
    EnPointer<ZrGpuProgramCache> again = Make("Boot");
    EXPECT_TRUE(again->Load());
    FinishLoad(again);
    EXPECT_EQ(again->GetFailureCount(), 5u);
}

// With a task system the load runs in steps on the rendering thread's tasks: nothing is read until that thread runs
// them; a second load while one is under way says so and starts again; a cache destroyed mid-load takes its step back.
TEST_F(ZrGpuProgramCacheTest, TheBackgroundLoadRunsItsStepsAsRenderingTasks)
{
    ZrGpuProgramCache::SetFolders(Folder("user"), "");
    EnPointer<ZrGpuProgramCache> cache = Make();
    for (u32 i = 0; i < 45; ++i) {
        const std::string name = "Program" + std::to_string(i);
        WriteFailedEntry(cache->GetEntryFileName(Folder("user"), name.c_str()), 7, name.c_str());
    }
    ZrGpuProgramCache::ScanCacheFolders();
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ASSERT_TRUE(scheduler);
    m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(cache->Load());
    EXPECT_TRUE(cache->IsLoading());
    ZrSleep(20);
    EXPECT_EQ(cache->GetFailureCount(), 0u) << "the workers leave the rendering thread's tasks alone";
    EXPECT_TRUE(cache->Load());
    EXPECT_NE(ZrTestLogTextAfter(ZrLogger::ERROR, m_uMark).find("Load called while another ZrGpuProgramCache::Load"),
              std::string::npos);
    FinishLoad(cache);
    EXPECT_FALSE(cache->IsLoading());
    EXPECT_EQ(cache->GetFailureCount(), 45u);
    // Destroyed with a step queued: the step is taken back and never runs on a freed cache.
    EnPointer<ZrGpuProgramCache> dropped = Make();
    EXPECT_TRUE(dropped->Load());
    EXPECT_TRUE(dropped->IsLoading());
    ZrGpuProgramCache* raw = dropped;
    dropped = nullptr;
    EXPECT_NE(raw, nullptr);
    ZrTaskJobSlot* renderer = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
    EXPECT_FALSE(scheduler->RunTasks(renderer, 20)) << "nothing is left to run";
    scheduler->DestroyJobSlot(renderer);
}

namespace
{
// A fragment material with nothing to generate: only its caches matter here.
class CachedMaterial : public EnFragmentMaterial
{
public:
    CachedMaterial() : EnFragmentMaterial(nullptr, EnFixedString("CachedMaterial"), 1, 0, 1, false) {}
    u32 GenerateShaderDescArray(EnMaterialDescriptor*, RenderPassDescriptor*, u32, u32& passes) override
    {
        passes = 0;
        return 1;
    }
    EnShader* CreateShader(EnMaterialDescriptor*) override { return nullptr; }
    bool InitializeShader(EnShader*, EnMaterialDescriptor*, RenderPassDescriptor*, u32) override { return false; }
};

std::vector<std::string> g_kCompileErrors;
u32 RecordCompileError(const char* message, u32, bool)
{
    g_kCompileErrors.push_back(message ? message : "");
    return 0;
}
} // namespace

// A generated program compiles under its entry file's name in the sources folder and is written as its own file,
// which another cache of the same material reads without compiling; a program that fails writes nothing.
TEST_F(ZrGpuProgramCacheTest, GeneratedProgramsAreWrittenAsTheirOwnEntryFiles)
{
    ZrD3D9ResetHooks();
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    EnDX9Renderer::ShutdownDirect3D();
    EnDX9Renderer::CreationParameters parameters;
    parameters.m_uWidth = parameters.m_uHeight = 16;
    parameters.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
    EnPointer<EnDX9Renderer> renderer = EnDX9Renderer::Create(parameters);
    ASSERT_TRUE(renderer);
    EnD3DProgramCreator::SetRenderer(renderer);
    EnD3DProgramFactory::Create();
    ASSERT_TRUE(EnD3DProgramFactory::RegisterCreator("hlsl", &EnD3DProgramCreatorHLSL::Get()));
    EnShaderFactory* factory = new EnShaderFactory();
    factory->IncRefCount();
    EnShaderFactory::SetInstance(factory);
    EnShaderFactory::SetErrorCallback(RecordCompileError);
    g_kCompileErrors.clear();
    {
        ZrGpuProgramCache::SetFolders(Folder("user"), "");
        EnPointer<ZrGpuProgramCache> cache = Make();
        EnGPUProgramCache::UniformArray uniforms;
        EnGPUProgram* program =
            cache->GenerateProgram("Red", "float4 Main() : COLOR { return float4(1, 0, 0, 1); }", uniforms);
        ASSERT_NE(program, nullptr) << (g_kCompileErrors.empty() ? "" : g_kCompileErrors[0]);
        const EnD3DShaderProgram* compiled = dynamic_cast<const EnD3DShaderProgram*>(program);
        ASSERT_TRUE(compiled && compiled->GetName());
        EXPECT_EQ(std::string(compiled->GetName()),
                  cache->GetEntryFileName("Cache/Shaders/Sources/", "Red") + "-P.hlsl");
        EXPECT_TRUE(std::filesystem::exists(cache->GetEntryFileName(Folder("user"), "Red")));
        EXPECT_EQ(cache->GenerateProgram("Broken", "float4 Main() : COLOR { return 1 1; }", uniforms), nullptr);
        EXPECT_FALSE(std::filesystem::exists(cache->GetEntryFileName(Folder("user"), "Broken")));
        EXPECT_FALSE(g_kCompileErrors.empty());

        // Every fragment material gets the two caches once, with the device's profiles.
        EnPointer<CachedMaterial> material = new CachedMaterial();
        const u32 materials = ZrGpuProgramCache::CreateAllMaterialCaches();
        EXPECT_GE(materials, 1u) << "the renderer's own materials count too";
        EnGPUProgramCache* pixel = material->GetProgramCache(EnGPUProgram::PROGRAM_PIXEL);
        ASSERT_TRUE(pixel);
        EXPECT_STREQ(pixel->GetRTTI()->GetName(), "ZrGpuProgramCache");
        EXPECT_TRUE(material->GetProgramCache(EnGPUProgram::PROGRAM_VERTEX));
        EXPECT_EQ(ZrGpuProgramCache::CreateAllMaterialCaches(), materials);
        EXPECT_EQ(material->GetProgramCache(EnGPUProgram::PROGRAM_PIXEL), pixel) << "kept, not made again";

        // After a device reset a material that lost its caches has the game's again; unregistered, it stays bare.
        ASSERT_TRUE(ZrGpuProgramCache::RegisterDeviceResetCallback(renderer));
        ASSERT_TRUE(ZrGpuProgramCache::RegisterDeviceResetCallback(renderer));
        pixel = nullptr;
        for (u32 pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "registered" : "unregistered");
            material->SetProgramCache(nullptr, EnGPUProgram::PROGRAM_PIXEL);
            material->SetProgramCache(nullptr, EnGPUProgram::PROGRAM_VERTEX);
            ASSERT_TRUE(renderer->ResetDevice());
            EnGPUProgramCache* remade = material->GetProgramCache(EnGPUProgram::PROGRAM_PIXEL);
            EXPECT_EQ(pass == 0, remade && std::string(remade->GetRTTI()->GetName()) == "ZrGpuProgramCache");
            EXPECT_EQ(pass == 0, material->GetProgramCache(EnGPUProgram::PROGRAM_VERTEX) != nullptr);
            ZrGpuProgramCache::UnregisterDeviceResetCallback(renderer);
        }
        EXPECT_FALSE(ZrGpuProgramCache::RegisterDeviceResetCallback(nullptr));

        // A look-up never compiles: what it finds came from the file.
        EnPointer<ZrGpuProgramCache> reader = Make();
        bool failed = false;
        EXPECT_NE(reader->FindCachedProgram("Red", uniforms, failed), nullptr);
        EXPECT_FALSE(failed);
    }
    EnShaderFactory::SetErrorCallback(nullptr);
    factory->DecRefCount();
    EnD3DProgramFactory::Destroy();
    EnD3DProgramCreator::SetRenderer(nullptr);
    renderer = nullptr;
    EnDX9Renderer::ShutdownDirect3D();
    ZrD3D9ResetHooks();
}

TEST_F(ZrGpuProgramCacheTest, ADamagedEntryFileCountsAsMissing)
{
    ZrGpuProgramCache::SetFolders(Folder("user"), "");
    EnPointer<ZrGpuProgramCache> cache = Make();
    struct Row
    {
        const char* m_pcCase;
        std::string m_kBytes;
    };
    const std::string name = "P1";
    const u32 huge = 0xFFFFFFF0u;
    const Row rows[] = {
        {"empty", std::string()},
        {"cut stamp", std::string("\x07\x00", 2)},
        {"name past the end", std::string("\x07\x00\x00\x00", 4) + std::string(reinterpret_cast<const char*>(&huge), 4)},
        {"no flag", std::string("\x07\x00\x00\x00\x03\x00\x00\x00P1\x00", 11)},
        {"no program", std::string("\x07\x00\x00\x00\x03\x00\x00\x00P1\x00\x00", 12)},
    };
    for (const Row& row : rows) {
        std::ofstream(cache->GetEntryFileName(Folder("user"), "P1"), std::ios::binary) << row.m_kBytes;
        EnGPUProgramCache::UniformArray uniforms;
        bool failed = true;
        EXPECT_EQ(cache->FindCachedProgram("P1", uniforms, failed), nullptr) << row.m_pcCase;
        EXPECT_FALSE(failed) << row.m_pcCase;
    }
}

TEST(ZrGpuProgramCacheProfileTest, ShaderModelThreeVertexNeedsShaderModelThreePixel)
{
    struct Row
    {
        const char* m_pcVertex;
        const char* m_pcPixel;
        const char* m_pcChosen;
    };
    const Row rows[] = {{"vs_3_0", "ps_2_0", "vs_2_a"},
                        {"vs_3_0", "ps_2_b", "vs_2_a"},
                        {"vs_3_0", "ps_3_0", "vs_3_0"},
                        {"vs_2_0", "ps_2_0", "vs_2_0"}};
    for (const Row& row : rows)
        EXPECT_EQ(ZrGpuProgramCache::ChooseVertexProfile(row.m_pcVertex, row.m_pcPixel), row.m_pcChosen)
            << row.m_pcVertex << " " << row.m_pcPixel;
}
