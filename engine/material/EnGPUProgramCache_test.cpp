// EnGPUProgramCache tests: the cache file's round trip, its edge cases (format, stale and repeated records, strings),
// the refusal of unsafe names, the bounds on stored lengths and the mend of a torn record.
#include "engine/material/EnGPUProgramCache.h"
#include "engine/main/EnPath.h"
#include "tests/EnTestEngineScope.h"
#include "tests/EnTestProgramCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace
{
class EnGPUProgramCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        static std::atomic<int> s_iCounter{0};
        std::random_device random;
        m_kRoot = std::filesystem::temp_directory_path() /
                  ("btv_programcache_" + std::to_string(random()) + "_" + std::to_string(s_iCounter++));
        ASSERT_TRUE(std::filesystem::create_directory(m_kRoot));
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_kRoot, error);
    }

    std::string Dir() const { return m_kRoot.string(); }
    std::string FilePath(const char* pcName = "mat.cache") const { return (m_kRoot / pcName).string(); }
    void WriteFile(const std::string& kBytes, const char* pcName = "mat.cache") const
    {
        std::ofstream out(m_kRoot / pcName, std::ios::binary);
        out.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    }
    std::string ReadFile(const char* pcName = "mat.cache") const
    {
        std::ifstream in(m_kRoot / pcName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static u32 U32At(const std::string& kBytes, size_t uOffset)
    {
        u32 u = 0;
        for (u32 i = 0; i < 4; ++i)
            u |= u32(u8(kBytes[uOffset + i])) << (8 * i);
        return u;
    }
    // A cache on the test folder with the usual file name.
    static void Place(EnTestProgramCache& kCache, const std::string& kDir, const char* pcFile = "mat.cache")
    {
        kCache.SetFileName(pcFile);
        ASSERT_TRUE(kCache.SetWorkingDirectory(kDir.c_str()));
    }
    static EnGPUProgram* Add(EnTestProgramCache& kCache, const char* pcName, const char* pcText,
                             std::initializer_list<const char*> kVariables = {})
    {
        EnGPUProgramCache::UniformArray kUniforms;
        for (const char* pcVariable : kVariables) {
            EnMaterialResource* pkResource = new EnMaterialResource();
            pkResource->SetType("float4");
            pkResource->SetVariable(pcVariable);
            pkResource->SetSource(EnMaterialResource::SOURCE_PREDEFINED);
            pkResource->SetExtraData(7);
            kUniforms.Add(pkResource);
        }
        return kCache.GenerateProgram(pcName, pcText, kUniforms);
    }
    static std::string TextOf(EnGPUProgram* pkProgram)
    {
        return pkProgram ? static_cast<EnTestProgram*>(pkProgram)->GetText() : std::string("<none>");
    }

    EnTestEngineScope m_kEngine;
    std::filesystem::path m_kRoot;
};

TEST_F(EnGPUProgramCacheTest, NoWorkingDirectoryFailsAndTouchesNothing)
{
    EnTestProgramCache kCache(4, true);
    kCache.SetFileName("mat.cache");
    EXPECT_TRUE(kCache.GetCacheFilePath().IsNull());
    EXPECT_FALSE(kCache.Load());
    EXPECT_FALSE(kCache.Save());
    kCache.MarkProgramFailed("A");
    EXPECT_FALSE(kCache.AppendEntry(nullptr, "A"));
    EXPECT_TRUE(std::filesystem::is_empty(m_kRoot));
}

TEST_F(EnGPUProgramCacheTest, RelativeDirectoryIsMadeAbsoluteWhenSet)
{
    char acOld[EN_MAX_PATH];
    ASSERT_NE(EnFile::GetCurrentDirectory(sizeof(acOld), acOld), 0u);
    ASSERT_TRUE(EnFile::SetCurrentDirectory(Dir().c_str()));
    EnTestProgramCache kCache(4, false);
    kCache.SetFileName("mat.cache");
    ASSERT_TRUE(kCache.SetWorkingDirectory("sub"));
    const std::string kDir = kCache.GetWorkingDirectory().GetString();
    EnFile::SetCurrentDirectory(acOld);
    EXPECT_FALSE(EnIsRelativePath(kDir.c_str()));
    // The later change of the current directory does not move the cache.
    ASSERT_TRUE(kCache.Save());
    EXPECT_TRUE(std::filesystem::exists(m_kRoot / "sub" / "mat.cache"));
}

TEST_F(EnGPUProgramCacheTest, RoundTripKeepsProgramsUniformsAndFailures)
{
    {
        EnTestProgramCache kCache(4, true);
        Place(kCache, Dir());
        EXPECT_TRUE(kCache.Load() == false); // no file yet
        ASSERT_NE(Add(kCache, "00000001-00000002", "float4 main() : COLOR { return 1; }", {"gColor", "gScale"}),
                  nullptr);
        kCache.MarkProgramFailed("DEAD");
    }
    EnTestProgramCache kCache(4, true);
    Place(kCache, Dir());
    ASSERT_TRUE(kCache.Load());
    EXPECT_EQ(kCache.m_uGenerated, 0u);
    EnGPUProgramCache::UniformArray kUniforms;
    bool bFailed = true;
    EnGPUProgram* pkProgram = kCache.FindCachedProgram("00000001-00000002", kUniforms, bFailed);
    EXPECT_EQ(TextOf(pkProgram), "float4 main() : COLOR { return 1; }");
    EXPECT_FALSE(bFailed);
    ASSERT_EQ(kUniforms.GetCount(), 2u);
    EXPECT_STREQ(kUniforms.GetAt(0)->GetVariable(), "gColor");
    EXPECT_STREQ(kUniforms.GetAt(1)->GetVariable(), "gScale");
    EXPECT_STREQ(kUniforms.GetAt(1)->GetType(), "float4");
    EXPECT_EQ(kUniforms.GetAt(1)->GetSource(), u32(EnMaterialResource::SOURCE_PREDEFINED));
    EXPECT_EQ(kUniforms.GetAt(1)->GetExtraData(), 7u);
    // The caller's array is not emptied first.
    kCache.FindCachedProgram("00000001-00000002", kUniforms, bFailed);
    EXPECT_EQ(kUniforms.GetCount(), 4u);

    EnGPUProgramCache::UniformArray kNone;
    EXPECT_EQ(kCache.FindCachedProgram("DEAD", kNone, bFailed), nullptr);
    EXPECT_TRUE(bFailed);
    EXPECT_EQ(kCache.FindCachedProgram("UNKNOWN", kNone, bFailed), nullptr);
    EXPECT_FALSE(bFailed);
    EXPECT_EQ(kNone.GetCount(), 0u);
}

TEST_F(EnGPUProgramCacheTest, LoadReadsOnceUntilCleared)
{
    WriteFile(EnTestCacheFileBuilder().Header().Program(4, "P", "text").Bytes());
    EnTestProgramCache kCache(4, false);
    Place(kCache, Dir());
    ASSERT_TRUE(kCache.Load());
    ASSERT_TRUE(kCache.Load());
    EXPECT_EQ(kCache.m_uPayloadsRead, 1u);
    EXPECT_TRUE(kCache.Clear());
    EXPECT_FALSE(kCache.IsLoaded());
    EXPECT_EQ(kCache.GetProgramCount(), 0u);
    ASSERT_TRUE(kCache.Load());
    EXPECT_EQ(kCache.m_uPayloadsRead, 2u);
    // A changed path empties the maps and allows a new load.
    kCache.SetFileName("other.cache");
    EXPECT_FALSE(kCache.IsLoaded());
    EXPECT_EQ(kCache.GetProgramCount(), 0u);
}

TEST_F(EnGPUProgramCacheTest, OldFormatIsReplacedByCurrentOne)
{
    WriteFile(EnTestCacheFileBuilder().Header(6).Program(4, "P", "text").Bytes());
    EnTestProgramCache kCache(4, false);
    Place(kCache, Dir());
    EXPECT_FALSE(kCache.Load());
    const std::string kBytes = ReadFile();
    ASSERT_GE(kBytes.size(), 29u);
    EXPECT_EQ(U32At(kBytes, 25), 7u);
    EXPECT_EQ(kBytes[24], 1);
    EXPECT_EQ(kBytes, EnTestCacheFileBuilder().Header().Bytes());
}

TEST_F(EnGPUProgramCacheTest, StaleRecordIsSkippedAndFileRewritten)
{
    WriteFile(EnTestCacheFileBuilder().Header().Program(3, "OLD", "old").Program(4, "NEW", "new").Bytes());
    EnTestProgramCache kCache(4, false);
    Place(kCache, Dir());
    ASSERT_TRUE(kCache.Load());
    EXPECT_EQ(kCache.GetProgramCount(), 1u);
    const std::string kBytes = ReadFile();
    EXPECT_EQ(kBytes.find("OLD"), std::string::npos);
    EXPECT_EQ(kBytes, EnTestCacheFileBuilder().Header().Program(4, "NEW", "new").Bytes());
}

TEST_F(EnGPUProgramCacheTest, FirstRecordOfANameWinsWithoutRewrite)
{
    const std::string kFile =
        EnTestCacheFileBuilder().Header(7, "DX9", "hlsl", "ps_2_0", 0xAB).Program(4, "P", "first").Program(4, "P", "second").Bytes();
    WriteFile(kFile);
    EnTestProgramCache kCache(4, false);
    Place(kCache, Dir());
    ASSERT_TRUE(kCache.Load());
    EnGPUProgramCache::UniformArray kUniforms;
    bool bFailed = false;
    EXPECT_EQ(TextOf(kCache.FindCachedProgram("P", kUniforms, bFailed)), "first");
    EXPECT_EQ(ReadFile(), kFile);
}

TEST_F(EnGPUProgramCacheTest, StringsStoreEmptyAndMissingTexts)
{
    EnTestProgramCache kCache(4, false);
    Place(kCache, Dir());
    {
        EnFile* pkFile = EnFile::Create(FilePath("s.bin").c_str(), EnFile::WRITE_ONLY, 64);
        ASSERT_TRUE(pkFile && pkFile->IsGood());
        EXPECT_TRUE(EnGPUProgramCache::WriteString(pkFile, ""));
        EXPECT_TRUE(EnGPUProgramCache::WriteString(pkFile, nullptr));
        EXPECT_TRUE(EnGPUProgramCache::WriteString(pkFile, "ab"));
        delete pkFile;
    }
    EXPECT_EQ(ReadFile("s.bin"), EnTestCacheFileBuilder().U32(1).Raw(std::string(1, '\0')).U32(0).Text("ab").Bytes());
    EnFile* pkFile = EnFile::Create(FilePath("s.bin").c_str(), EnFile::READ_ONLY, 64);
    char acText[8] = "junk";
    EXPECT_TRUE(EnGPUProgramCache::ReadString(pkFile, acText, sizeof(acText)));
    EXPECT_STREQ(acText, "");
    std::strcpy(acText, "junk");
    EXPECT_TRUE(EnGPUProgramCache::ReadString(pkFile, acText, sizeof(acText)));
    EXPECT_STREQ(acText, "");
    // A text longer than the buffer is a failed read.
    EXPECT_FALSE(EnGPUProgramCache::ReadString(pkFile, acText, 2));
    delete pkFile;
}

TEST_F(EnGPUProgramCacheTest, ForeignHeadersFailAndLeaveTheFile)
{
    struct Case
    {
        const char* pcWhat;
        std::string kBytes;
    };
    const Case akCases[] = {
        {"platform", EnTestCacheFileBuilder().Header(7, "D3D10").Program(4, "P", "x").Bytes()},
        {"language", EnTestCacheFileBuilder().Header(7, "DX9", "glsl").Program(4, "P", "x").Bytes()},
        {"profile", EnTestCacheFileBuilder().Header(7, "DX9", "hlsl", "vs_2_0").Program(4, "P", "x").Bytes()},
        {"header", std::string("EnGPUProgram Cache Filx") + std::string(40, '\0')},
        {"short", std::string("EnGPU")},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        WriteFile(kCase.kBytes);
        EnTestProgramCache kCache(4, false);
        Place(kCache, Dir());
        EXPECT_FALSE(kCache.Load());
        EXPECT_EQ(ReadFile(), kCase.kBytes);
    }
    // Case of the header and names does not matter.
    WriteFile(EnTestCacheFileBuilder().Header(7, "dx9", "HLSL", "PS_2_0").Bytes());
    std::string kBytes = ReadFile();
    kBytes.replace(0, 12, "ENGPUPROGRAM");
    WriteFile(kBytes);
    EnTestProgramCache kCache(4, false);
    Place(kCache, Dir());
    EXPECT_TRUE(kCache.Load());
}

TEST_F(EnGPUProgramCacheTest, OverlongAndOversizedFieldsFailTheLoad)
{
    const std::string kLong(599, 'n');
    struct Case
    {
        const char* pcWhat;
        std::string kBytes;
    };
    const Case akCases[] = {
        {"600-byte name", EnTestCacheFileBuilder().Header().Program(4, kLong.c_str(), "x").Bytes()},
        {"length past the end", EnTestCacheFileBuilder().Header().U32(4).U32(400).Raw("abc").Bytes()},
        {"uniform count past the end",
         EnTestCacheFileBuilder().Header().U32(4).Text("P").Raw(std::string(1, '\0')).U32(1).Raw("x").U32(100000).Bytes()},
        {"payload past the end", EnTestCacheFileBuilder().Header().U32(4).Text("P").Raw(std::string(1, '\0')).U32(90).Bytes()},
        {"truncated", EnTestCacheFileBuilder().Header().Program(4, "P", "text", {"gA"}).Bytes().substr(0, 80)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        WriteFile(kCase.kBytes);
        EnTestProgramCache kCache(4, false);
        Place(kCache, Dir());
        EXPECT_FALSE(kCache.Load());
        EXPECT_FALSE(kCache.IsLoaded());
    }
}

TEST_F(EnGPUProgramCacheTest, TornRecordIsMendedSoLaterAppendsAreRead)
{
    const std::string kGood = EnTestCacheFileBuilder().Header().Program(4, "A", "alpha").Bytes();
    WriteFile(kGood + EnTestCacheFileBuilder().U32(4).Text("B").Raw(std::string(1, '\0')).U32(50).Raw("torn").Bytes());
    {
        EnTestProgramCache kCache(4, true);
        Place(kCache, Dir());
        EXPECT_FALSE(kCache.Load());
        EXPECT_EQ(ReadFile(), kGood);
        ASSERT_NE(Add(kCache, "C", "gamma"), nullptr);
    }
    EnTestProgramCache kCache(4, true);
    Place(kCache, Dir());
    ASSERT_TRUE(kCache.Load());
    EnGPUProgramCache::UniformArray kUniforms;
    bool bFailed = false;
    EXPECT_EQ(TextOf(kCache.FindCachedProgram("A", kUniforms, bFailed)), "alpha");
    EXPECT_EQ(TextOf(kCache.FindCachedProgram("C", kUniforms, bFailed)), "gamma");
}

TEST_F(EnGPUProgramCacheTest, UnsafeFileNamesGetNoPath)
{
    for (const char* pcName : {"a/../b.cache", "%HOME%.cache", "a\\b.cache", "c:x.cache", "..cache"}) {
        SCOPED_TRACE(pcName);
        EnTestProgramCache kCache(4, true);
        kCache.SetFileName(pcName);
        ASSERT_TRUE(kCache.SetWorkingDirectory(Dir().c_str()));
        EXPECT_TRUE(kCache.GetCacheFilePath().IsNull());
        EXPECT_FALSE(kCache.Load());
        EXPECT_FALSE(kCache.Save());
        EXPECT_EQ(Add(kCache, "P", "text") != nullptr, true); // kept in memory only
        kCache.MarkProgramFailed("F");
        EXPECT_FALSE(kCache.AppendEntry(nullptr, "F"));
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_kRoot));
}

TEST_F(EnGPUProgramCacheTest, FailureWithoutFileIsWrittenTwiceAndLoadsOnce)
{
    EnTestProgramCache kCache(4, true);
    Place(kCache, Dir());
    kCache.MarkProgramFailed("F");
    EXPECT_EQ(ReadFile(), EnTestCacheFileBuilder().Header().Failure(4, "F").Failure(4, "F").Bytes());
    EnTestProgramCache kAgain(9, false);
    Place(kAgain, Dir());
    ASSERT_TRUE(kAgain.Load()); // failure records are accepted whatever their version
    EXPECT_EQ(kAgain.GetFailureCount(), 1u);
}

class NamedProgram : public EnGPUProgram
{
public:
    NamedProgram() : EnGPUProgram(PROGRAM_PIXEL) {}
    u32 GetVariableCount() const override { return 2; }
    const char* GetVariableName(u32 u) const override { return u == 0 ? "gB" : (u == 1 ? "gD" : nullptr); }
};

TEST_F(EnGPUProgramCacheTest, RemoveUnusedUniformsKeepsOrderOfUsedOnes)
{
    EnTestProgramCache kCache(4, false);
    EnGPUProgramCache::UniformArray kUniforms;
    for (const char* pcVariable : {"gA", "gB", "gC", "gD", "gb"}) {
        EnMaterialResource* pkResource = new EnMaterialResource();
        pkResource->SetVariable(pcVariable);
        kUniforms.Add(pkResource);
    }
    EnPointer<NamedProgram> spProgram = new NamedProgram();
    EXPECT_TRUE(kCache.RemoveUnusedUniforms(spProgram, kUniforms));
    ASSERT_EQ(kUniforms.GetCount(), 2u);
    EXPECT_STREQ(kUniforms.GetAt(0)->GetVariable(), "gB");
    EXPECT_STREQ(kUniforms.GetAt(1)->GetVariable(), "gD");

    // Past the mark table every uniform counts as used.
    EnGPUProgramCache::UniformArray kMany;
    for (u32 i = 0; i < 1030; ++i) {
        EnMaterialResource* pkResource = new EnMaterialResource();
        pkResource->SetVariable("unused");
        kMany.Add(pkResource);
    }
    EXPECT_TRUE(kCache.RemoveUnusedUniforms(spProgram, kMany));
    EXPECT_EQ(kMany.GetCount(), 6u);
}
} // namespace

namespace
{
TEST_F(EnGPUProgramCacheTest, CompiledProgramsKeepTheirUsedUniformsAcrossRuns)
{
    const char* pcGood = "float4 gUsed;\nfloat4 gUnused;\nfloat4 Main() : COLOR0 { return gUsed; }\n";
    {
        EnTestProgramCache kCache(4, true, "ps_3_0", false, true);
        Place(kCache, Dir());
        EnGPUProgram* pkProgram = Add(kCache, "00000001", pcGood, {"gUnused", "gUsed"});
        ASSERT_NE(pkProgram, nullptr);
        EXPECT_EQ(pkProgram->GetProgramType(), u32(EnGPUProgram::PROGRAM_PIXEL));
        EXPECT_EQ(Add(kCache, "00000002", "float4 Main() : COLOR0 { return undefinedName; }"), nullptr);
        EnGPUProgramCache::UniformArray kUniforms;
        bool bFailed = false;
        EXPECT_EQ(kCache.FindCachedProgram("00000002", kUniforms, bFailed), nullptr);
        EXPECT_TRUE(bFailed);
        kCache.FindCachedProgram("00000001", kUniforms, bFailed);
        ASSERT_EQ(kUniforms.GetCount(), 1u);
        EXPECT_STREQ(kUniforms.GetAt(0)->GetVariable(), "gUsed");
    }
    EnTestProgramCache kCache(4, true, "ps_3_0", false, true);
    Place(kCache, Dir());
    ASSERT_TRUE(kCache.Load());
    EnGPUProgramCache::UniformArray kUniforms;
    bool bFailed = true;
    EXPECT_EQ(TextOf(kCache.FindCachedProgram("00000001", kUniforms, bFailed)), pcGood);
    EXPECT_FALSE(bFailed);
    ASSERT_EQ(kUniforms.GetCount(), 1u);
    EXPECT_STREQ(kUniforms.GetAt(0)->GetVariable(), "gUsed");
    EXPECT_EQ(kCache.FindCachedProgram("00000002", kUniforms, bFailed), nullptr);
    EXPECT_TRUE(bFailed);
    EXPECT_EQ(kCache.m_uGenerated, 0u);
}
} // namespace
