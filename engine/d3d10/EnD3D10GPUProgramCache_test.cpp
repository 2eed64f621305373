// EnD3D10GPUProgramCache tests: the cache file's header, versions, profiles and stamps, entries kept, skipped and
// failed, a locked cache, the source dump's names and a cut file, on the recording device.
#include "engine/d3d10/EnD3D10GPUProgramCache.h"

#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestD3D10Library.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

namespace
{
const char* const CACHE_PIXEL = "cbuffer cb0 { float4 g_Color; };\nfloat4 Main() : SV_Target { return g_Color; }\n";
const char* const CACHE_GEOMETRY = "struct V { float4 Pos : SV_Position; };\n"
                             "[maxvertexcount(3)] void Main(triangle V In[3], inout TriangleStream<V> Out)\n"
                             "{\n    for (int i = 0; i < 3; ++i) Out.Append(In[i]);\n}\n";
// "EnGPUProgram Cache File", the endian tag, the version.
constexpr size_t HEADER_BYTES = 24 + 1 + 4;

class EnD3D10GPUProgramCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D10ResetHooks();
        m_kLibrary.Start();
        ASSERT_TRUE(EnD3D10Renderer::Create(EnD3D10Renderer::CreationParameters(), m_spRenderer));
        m_kRoot = std::filesystem::temp_directory_path() / ("btv_d3d10cache_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_kRoot);
        std::filesystem::create_directories(m_kRoot);
    }
    void TearDown() override
    {
        m_spRenderer.Release();
        m_kLibrary.Stop();
        std::filesystem::remove_all(m_kRoot);
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }
    EnPointer<EnD3D10GPUProgramCache> Make(u32 uStamp, const char* pcProfile = "ps_4_0", bool bLocked = false,
                                           bool bLoad = true, bool bSources = false,
                                           u32 uType = EnGPUProgram::PROGRAM_PIXEL)
    {
        return new EnD3D10GPUProgramCache(uStamp, m_kRoot.string().c_str(), uType, pcProfile, "Grass", false, bSources,
                                          bLocked, bLoad);
    }
    std::filesystem::path File(const char* pcProfile = "ps_4_0") const
    {
        return m_kRoot / (std::string("Grass_") + pcProfile + "_D3D10.cache");
    }
    std::string Bytes(const std::filesystem::path& kPath) const
    {
        std::ifstream k(kPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(k), {});
    }
    void Put(const std::filesystem::path& kPath, const std::string& kBytes) const
    {
        std::ofstream(kPath, std::ios::binary).write(kBytes.data(), std::streamsize(kBytes.size()));
    }
    // A saved cache of stamp 5 holding the pixel programs named.
    void SaveWith(std::initializer_list<const char*> kNames, u32 uStamp = 5)
    {
        EnPointer<EnD3D10GPUProgramCache> sp = Make(uStamp, "ps_4_0", false, false);
        for (const char* pc : kNames) {
            EnGPUProgramCache::UniformArray kUniforms;
            ASSERT_NE(nullptr, sp->GenerateProgram(pc, CACHE_PIXEL, kUniforms)) << pc;
        }
        ASSERT_TRUE(sp->Save());
        for (const char* pc : kNames)
            if (EnD3D10ShaderProgram* p = Find(pc))
                EnD3D10ShaderProgramFactory::RemoveProgram(p);
    }
    // A program the factory holds under the name (the cache's reads make their programs through it).
    static EnD3D10ShaderProgram* Find(const char* pcName)
    {
        EnD3D10PixelShader* pk = nullptr;
        ID3D10Blob* pkCode = nullptr;
        D3D10CreateBlob(4, &pkCode);
        EnD3D10ShaderProgramFactory::CreatePixelShaderFromByteCode(pkCode, "x.hlsl", pcName, pk);
        pkCode->Release();
        if (pk)
            pk->DecRefCount();
        return pk;
    }
    static std::string U32(u32 v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
    static std::string Str(const char* pc) { return U32(u32(std::strlen(pc) + 1)) + std::string(pc, std::strlen(pc) + 1); }
    static std::string Header(u32 uVersion, const char* pcProfile)
    {
        return std::string("EnGPUProgram Cache File", 24) + char(1) + U32(uVersion) + Str("D3D10") + Str("hlsl") +
               Str(pcProfile);
    }

    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
    EnPointer<EnD3D10Renderer> m_spRenderer;
    std::filesystem::path m_kRoot;
};
} // namespace

TEST_F(EnD3D10GPUProgramCacheTest, SavedProgramsLoadBackAndOldVersionsAreReplaced)
{
    EnPointer<EnD3D10GPUProgramCache> sp = Make(5, "ps_4_0", false, false);
    EXPECT_STREQ("Grass_ps_4_0_D3D10.cache", sp->GetFileName().GetString());
    ASSERT_EQ(1u, sp->GetValidProfiles().size());
    sp = nullptr;
    SaveWith({"Blade", "Tip"});
    const std::string kSaved = Bytes(File());
    EXPECT_EQ(Header(7, "ps_4_0"), kSaved.substr(0, Header(7, "ps_4_0").size()));
    {
        EnPointer<EnD3D10GPUProgramCache> spLoaded = Make(5);
        ASSERT_TRUE(spLoaded->IsLoaded());
        EXPECT_EQ(2u, spLoaded->GetProgramCount());
        EnGPUProgramCache::UniformArray kUniforms;
        bool bFailed = true;
        EnGPUProgram* pk = spLoaded->FindCachedProgram("Tip", kUniforms, bFailed);
        ASSERT_NE(nullptr, pk);
        EXPECT_NE(nullptr, dynamic_cast<EnD3D10PixelShader*>(pk));
        EXPECT_STREQ("g_Color", pk->GetVariableName(0));
        for (const char* pc : {"Blade", "Tip"})
            EnD3D10ShaderProgramFactory::RemoveProgram(Find(pc));
    }
    // Version 6: the load fails and leaves an empty cache of version 7.
    std::string kOld = kSaved;
    kOld[25] = 6;
    Put(File(), kOld);
    EXPECT_FALSE(Make(5)->IsLoaded());
    EXPECT_EQ(Header(7, "ps_4_0"), Bytes(File()));
}

TEST_F(EnD3D10GPUProgramCacheTest, ProfilesStampsAndNamesDecideWhatIsKept)
{
    SaveWith({"Blade"});
    // Another profile: not loaded, the file left as it was; the same profile in capitals is read.
    const std::string kSaved = Bytes(File());
    std::filesystem::copy_file(File(), File("vs_4_0"));
    EXPECT_FALSE(Make(5, "vs_4_0", false, true, false, EnGPUProgram::PROGRAM_VERTEX)->IsLoaded());
    EXPECT_EQ(kSaved, Bytes(File("vs_4_0")));
    std::filesystem::copy_file(File(), File("PS_4_0"));
    {
        EnPointer<EnD3D10GPUProgramCache> sp = Make(5, "PS_4_0");
        EXPECT_TRUE(sp->IsLoaded());
        EXPECT_EQ(1u, sp->GetProgramCount());
    }
    EnD3D10ShaderProgramFactory::RemoveProgram(Find("Blade"));

    // An entry of another stamp is read past, and the file rewritten without it.
    {
        EnPointer<EnD3D10GPUProgramCache> sp = Make(6);
        EXPECT_TRUE(sp->IsLoaded());
        EXPECT_EQ(0u, sp->GetProgramCount());
    }
    EXPECT_EQ(Header(7, "ps_4_0"), Bytes(File()));

    // Two entries of one name: the first is kept, the second read past.
    Put(File(), kSaved + kSaved.substr(Header(7, "ps_4_0").size()));
    {
        EnPointer<EnD3D10GPUProgramCache> sp = Make(5);
        EXPECT_TRUE(sp->IsLoaded());
        EXPECT_EQ(1u, sp->GetProgramCount());
    }
    EnD3D10ShaderProgramFactory::RemoveProgram(Find("Blade"));
}

TEST_F(EnD3D10GPUProgramCacheTest, FailedLockedAndCutCachesMakeNothingNew)
{
    {
        EnPointer<EnD3D10GPUProgramCache> sp = Make(5, "ps_4_0", false, false);
        sp->MarkProgramFailed("Broken");
        ASSERT_TRUE(sp->Save());
    }
    // A failed entry is the stamp, the name and the byte 1.
    EXPECT_EQ(Header(7, "ps_4_0") + U32(5) + Str("Broken") + char(1), Bytes(File()));
    {
        // A failed compile is no entry and marks nothing.
        EnPointer<EnD3D10GPUProgramCache> sp = Make(5);
        EnGPUProgramCache::UniformArray kUniforms;
        EXPECT_EQ(nullptr, sp->GenerateProgram("Bad", "float4 Main() : SV_Target { return g_None; }", kUniforms));
        EXPECT_EQ(1u, sp->GetFailureCount());
        EXPECT_EQ(0u, sp->GetProgramCount());
    }
    std::filesystem::remove(File());
    {
        EnPointer<EnD3D10GPUProgramCache> sp = Make(5, "ps_4_0", true, false);
        EnGPUProgramCache::UniformArray kUniforms;
        EXPECT_EQ(nullptr, sp->GenerateProgram("Blade", CACHE_PIXEL, kUniforms));
        EXPECT_EQ(nullptr, sp->GenerateProgram("Empty", "", kUniforms));
        EXPECT_EQ(0u, sp->GetProgramCount());
    }
    EXPECT_FALSE(std::filesystem::exists(File()));

    // A cut entry or a count past the end: what was whole is kept and the file rewritten with it.
    SaveWith({"Blade", "Tip"});
    const std::string kSaved = Bytes(File());
    Put(File(), kSaved.substr(0, kSaved.size() - 3));
    const u32 uCutAt = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Make(5)->IsLoaded());
    EXPECT_EQ(1u, ZrTestCountLogAfter(ZrLogger::WARNING, uCutAt, "EnGPUProgramCache::Load")) << "one line";
    for (const char* pc : {"Blade", "Tip"})
        if (EnD3D10ShaderProgram* p = Find(pc))
            EnD3D10ShaderProgramFactory::RemoveProgram(p);
    std::string kHuge = Bytes(File());
    EXPECT_LT(kHuge.size(), kSaved.size());
    {
        EnPointer<EnD3D10GPUProgramCache> sp = Make(5);
        EXPECT_TRUE(sp->IsLoaded());
        EXPECT_EQ(1u, sp->GetProgramCount());
    }
    for (const char* pc : {"Blade", "Tip"})
        if (EnD3D10ShaderProgram* p = Find(pc))
            EnD3D10ShaderProgramFactory::RemoveProgram(p);
    // The byte-code size of the entry left, after stamp, name, failed byte and class name.
    const size_t uNameAt = Header(7, "ps_4_0").size() + 4;
    u32 uNameBytes = 0;
    std::memcpy(&uNameBytes, &kHuge[uNameAt], 4);
    const size_t uSizeAt = uNameAt + 4 + uNameBytes + 1 + Str("EnD3D10PixelShader").size();
    kHuge.replace(uSizeAt, 4, U32(0x7FFFFFFF));
    Put(File(), kHuge);
    const u32 uHugeAt = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Make(5)->IsLoaded());
    EXPECT_EQ(1u, ZrTestCountLogAfter(ZrLogger::WARNING, uHugeAt, "EnGPUProgramCache::Load")) << "one line";
    EXPECT_EQ(Header(7, "ps_4_0"), Bytes(File()));
}

TEST_F(EnD3D10GPUProgramCacheTest, SourcesAreDumpedUnderTheMaterialsFolder)
{
    EnPointer<EnD3D10GPUProgramCache> sp = new EnD3D10GPUProgramCache(
        1, m_kRoot.string().c_str(), EnGPUProgram::PROGRAM_GEOMETRY, "gs_4_0", "Grass", false, true, false, false);
    for (u32 i = 0; i < 13; ++i) {
        EnGPUProgramCache::UniformArray kUniforms;
        ASSERT_NE(nullptr, sp->GenerateProgram(("Shell" + std::to_string(i)).c_str(), CACHE_GEOMETRY, kUniforms)) << i;
    }
    EXPECT_TRUE(std::filesystem::exists(m_kRoot / "Grass" / "Shader0012-P.hlsl"));
    EXPECT_EQ(CACHE_GEOMETRY, Bytes(m_kRoot / "Grass" / "Shader0012-P.hlsl"));
    // A pixel program's dump takes its name, made one safe file-name component.
    EnPointer<EnD3D10GPUProgramCache> spPixel = new EnD3D10GPUProgramCache(
        1, m_kRoot.string().c_str(), EnGPUProgram::PROGRAM_PIXEL, "ps_4_0", "../Grass", false, true, false, false);
    EXPECT_STREQ("___Grass_ps_4_0_D3D10.cache", spPixel->GetFileName().GetString());
    EnGPUProgramCache::UniformArray kUniforms;
    ASSERT_NE(nullptr, spPixel->GenerateProgram("a/../b", CACHE_PIXEL, kUniforms));
    EXPECT_TRUE(std::filesystem::exists(m_kRoot / "___Grass" / "a____b-P.hlsl"));
}
