// EnFile_test: buffered file reads and writes, seeks across the read-ahead, swapping transfers, memory streams and
// their growth, environment expansion in paths, directories and searches.
#include "engine/main/EnFile.h"

#include "core/ZrLogger.h"
#include "engine/main/EnMemoryByteStream.h"
#include "engine/main/EnPath.h"
#include "platform/ZrPlatformProcess.h"
#include "tests/EnTestAllocatorScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
class EnFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        static std::atomic<int> s_iCounter{0};
        std::random_device random;
        m_kRoot = std::filesystem::temp_directory_path() /
                  ("btv_enfile_" + std::to_string(random()) + "_" + std::to_string(s_iCounter++));
        ASSERT_TRUE(std::filesystem::create_directory(m_kRoot));
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_kRoot, error);
    }

    std::string Path(const char* name) const { return (m_kRoot / name).string(); }
    void WriteBytes(const char* name, const std::vector<u8>& bytes) const
    {
        std::ofstream out(m_kRoot / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<u8> ReadBack(const char* name) const
    {
        std::ifstream in(m_kRoot / name, std::ios::binary);
        return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<u8> Counting(u32 count)
    {
        std::vector<u8> bytes(count);
        for (u32 i = 0; i < count; ++i)
            bytes[i] = static_cast<u8>(i);
        return bytes;
    }

    EnTestAllocatorScope m_kAllocator;
    std::filesystem::path m_kRoot;
};
} // namespace

TEST_F(EnFileTest, BufferedReadsOfTenFromTwentyFive)
{
    WriteBytes("a.bin", Counting(25));
    EnFile* file = EnFile::Create(Path("a.bin").c_str(), EnFile::READ_ONLY, 16);
    ASSERT_TRUE(file->IsGood());
    EXPECT_EQ(file->GetFileSize(), 25u);
    u8 chunk[10];
    const u32 expected[] = {10, 10, 5, 0};
    u32 next = 0;
    for (u32 got : expected) {
        EXPECT_EQ(file->Read(chunk, 10), got);
        for (u32 i = 0; i < got; ++i)
            EXPECT_EQ(chunk[i], next + i);
        next += got;
        EXPECT_EQ(file->GetPosition(), next);
    }
    delete file;
}

TEST_F(EnFileTest, SeeksInsideAndBeyondTheReadAhead)
{
    WriteBytes("a.bin", Counting(100));
    EnFile file(Path("a.bin").c_str(), EnFile::READ_ONLY, 16);
    u8 byte = 0;
    file.Read(&byte, 1);
    // Inside the 16 bytes read ahead: only the cursor moves.
    file.SeekRelative(5);
    ASSERT_EQ(file.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 6);
    // Beyond it: the read-ahead not yet used is taken into account.
    file.SeekRelative(30);
    ASSERT_EQ(file.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 37);
    EXPECT_EQ(file.GetPosition(), 38u);
    file.SeekRelative(-20);
    ASSERT_EQ(file.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 18);
    EXPECT_TRUE(file.Seek(-3, EnFile::SEEK_FROM_END));
    ASSERT_EQ(file.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 97);
    // A long read goes straight to the destination.
    EXPECT_TRUE(file.Seek(0, EnFile::SEEK_FROM_START));
    std::vector<u8> all(100);
    EXPECT_EQ(file.Read(all.data(), 100), 100u);
    EXPECT_EQ(all, Counting(100));
}

TEST_F(EnFileTest, BufferedWritesAndAppend)
{
    {
        EnFile file(Path("w.bin").c_str(), EnFile::WRITE_ONLY, 8);
        ASSERT_TRUE(file.IsGood());
        const std::vector<u8> bytes = Counting(30);
        EXPECT_EQ(file.Write(bytes.data(), 5), 5u);
        EXPECT_EQ(file.Write(bytes.data() + 5, 20), 20u); // fills, flushes, writes 17 straight
        EXPECT_EQ(file.Write(bytes.data() + 25, 5), 5u);
        EXPECT_EQ(file.GetPosition(), 30u);
    }
    EXPECT_EQ(ReadBack("w.bin"), Counting(30));
    {
        EnFile file(Path("w.bin").c_str(), EnFile::APPEND_ONLY, 0);
        EXPECT_EQ(file.WriteString("xyz"), 3u);
    }
    std::vector<u8> expected = Counting(30);
    expected.insert(expected.end(), {'x', 'y', 'z'});
    EXPECT_EQ(ReadBack("w.bin"), expected);

    EnFile missing(Path("none/x.bin").c_str(), EnFile::READ_ONLY, 16);
    EXPECT_FALSE(missing.IsGood());
    u8 byte;
    EXPECT_EQ(missing.Read(&byte, 1), 0u);
    EXPECT_FALSE(missing.Seek(0, EnFile::SEEK_FROM_START));
    EXPECT_FALSE(EnFile::Access(Path("none.bin").c_str(), EnFile::READ_ONLY));
    EXPECT_TRUE(EnFile::Access(Path("w.bin").c_str(), EnFile::READ_ONLY));
}

TEST_F(EnFileTest, SwappingReadOfTwoAndFourByteComponents)
{
    WriteBytes("s.bin", Counting(12));
    EnFile file(Path("s.bin").c_str(), EnFile::READ_ONLY, 16);
    file.SetEndianSwap(true);
    const u32 sizes[] = {2, 4};
    u8 block[12];
    ASSERT_EQ(file.Read(block, 12, sizes, 2), 12u);
    const u8 expected[] = {1, 0, 5, 4, 3, 2, 7, 6, 11, 10, 9, 8};
    EXPECT_TRUE(std::equal(block, block + 12, expected));

    // Writing swaps a copy; the caller's data stays as it was.
    EnMemoryByteStream out;
    out.SetEndianSwap(true);
    const u8 source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const u32 eight[] = {8};
    EXPECT_EQ(out.Write(source, 8, eight, 1), 8u);
    EXPECT_EQ(source[0], 1);
    EXPECT_EQ(out.GetBuffer()[0], 8);
    EXPECT_EQ(out.GetBuffer()[7], 1);
}

TEST(EnSwapComponents, CasesOfSizes)
{
    struct Case
    {
        std::vector<u32> m_kSizes;
        u32 m_uLength;
        std::vector<u8> m_kExpected;
    };
    const Case cases[] = {
        {{1}, 6, {0, 1, 2, 3, 4, 5}},
        {{2}, 6, {1, 0, 3, 2, 5, 4}},
        {{3, 1}, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
        {{8}, 8, {7, 6, 5, 4, 3, 2, 1, 0}},
        // A component running past the length is left alone, never swapped with bytes beyond it.
        {{4}, 6, {3, 2, 1, 0, 4, 5}},
        {{0}, 6, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        std::vector<u8> bytes = {0, 1, 2, 3, 4, 5, 6, 7, 0xEE, 0xEE};
        EnSwapComponents(bytes.data(), c.m_uLength, c.m_kSizes.data(), static_cast<u32>(c.m_kSizes.size()));
        EXPECT_TRUE(std::equal(c.m_kExpected.begin(), c.m_kExpected.end(), bytes.begin())) << c.m_kSizes[0];
        EXPECT_EQ(bytes[8], 0xEE);
    }
}

TEST_F(EnFileTest, MemoryStreamGrowth)
{
    struct Case
    {
        u32 m_uOffset;
        u32 m_uBytes;
        u32 m_uCapacity;
    };
    // Capacity 1,024: 3,000 bytes at 0 need more than double; 100 bytes with 20 free double it.
    const Case cases[] = {{0, 3000, 3000}, {1004, 100, 2048}, {0, 1024, 1024}};
    for (const Case& c : cases) {
        EnMemoryByteStream stream;
        EXPECT_EQ(stream.GetCapacity(), 1024u);
        std::vector<u8> filler(c.m_uOffset, 0x11);
        stream.Write(filler.data(), c.m_uOffset);
        std::vector<u8> bytes(c.m_uBytes, 0x22);
        EXPECT_EQ(stream.Write(bytes.data(), c.m_uBytes), c.m_uBytes);
        EXPECT_EQ(stream.GetCapacity(), c.m_uCapacity);
        EXPECT_EQ(stream.GetEnd(), c.m_uOffset + c.m_uBytes);
        EXPECT_EQ(stream.GetBuffer()[0], c.m_uOffset ? 0x11 : 0x22);
    }
    const u32 cap = EnFile::MEMORY_GROWTH_CAP;
    EXPECT_EQ(EnFile::DefaultMemoryGrowth(64u << 20, 10, 0), (64ull << 20) + cap);
    EXPECT_EQ(EnFile::DefaultMemoryGrowth(1024, 100, 20), 2048u);
}

TEST_F(EnFileTest, MemoryStreamReadsStopAtTheEndOfTheData)
{
    EnMemoryByteStream stream;
    const char text[] = "0123456789";
    stream.Write(text, 10);
    stream.SeekRelative(-10);
    char out[8] = {};
    EXPECT_EQ(stream.Read(out, 4), 4u);
    EXPECT_EQ(std::string(out, 4), "0123");
    // A seek past the data end: nothing to read, never memory beyond the data.
    stream.SeekRelative(100);
    EXPECT_EQ(stream.GetPosition(), 104u);
    EXPECT_EQ(stream.Read(out, 4), 0u);
    // Out of range seeks change nothing.
    stream.SeekRelative(-1000);
    stream.SeekRelative(5000);
    EXPECT_EQ(stream.GetPosition(), 104u);
    // Writing there fills the gap with zeros.
    EXPECT_EQ(stream.Write("x", 1), 1u);
    EXPECT_EQ(stream.GetEnd(), 105u);
    EXPECT_EQ(stream.GetBuffer()[50], 0);

    // A read-only stream over a caller's buffer: no writes, reads up to its size.
    const u8 data[] = {'a', '\r', '\n', 'b', 'c', '\n', 'd'};
    EnMemoryByteStream borrowed(data, sizeof(data));
    EXPECT_EQ(borrowed.Write("z", 1), 0u);
    char line[8];
    EXPECT_EQ(borrowed.ReadLine(line, sizeof(line)), 3u);
    EXPECT_STREQ(line, "a");
    EXPECT_EQ(borrowed.ReadLine(line, 2), 1u);
    EXPECT_STREQ(line, "b");
    EXPECT_EQ(borrowed.ReadLine(line, sizeof(line)), 2u);
    EXPECT_STREQ(line, "c");
    EXPECT_EQ(borrowed.ReadLine(line, 1), 0u);
    EXPECT_EQ(borrowed.ReadLine(line, sizeof(line)), 1u);
    EXPECT_STREQ(line, "d");
}

TEST_F(EnFileTest, DetachedBufferBelongsToTheCaller)
{
    EnMemoryByteStream* stream = new EnMemoryByteStream;
    stream->Write("abc", 3);
    void* buffer = stream->DetachBuffer();
    // Growing after the hand-over must not free the caller's buffer.
    std::vector<u8> big(4000, 7);
    stream->Write(big.data(), 4000);
    delete stream;
    EXPECT_EQ(std::string(static_cast<char*>(buffer), 3), "abc");
    EnMemFree(buffer);
}

TEST_F(EnFileTest, EnvironmentReferencesExpandWithinTheirBuffer)
{
    ZrPlatformSetEnvironment("BTV_ENFILE_DIR", m_kRoot.string().c_str());
    WriteBytes("e.bin", Counting(3));
    EnFile file("%BTV_ENFILE_DIR%/e.bin", EnFile::READ_ONLY, 0);
    EXPECT_TRUE(file.IsGood());

    char out[EN_MAX_PATH];
    EXPECT_TRUE(EnExpandEnvironment("50% off %BTV_NO_SUCH_VARIABLE% %", out, sizeof(out)));
    EXPECT_STREQ(out, "50% off %BTV_NO_SUCH_VARIABLE% %");
    // A value that would run past 260 characters fails instead of writing beyond the buffer.
    const std::string longValue(300, 'v');
    ZrPlatformSetEnvironment("BTV_ENFILE_LONG", longValue.c_str());
    EXPECT_FALSE(EnExpandEnvironment("%BTV_ENFILE_LONG%", out, sizeof(out)));
    EXPECT_STREQ(out, "");
    const u32 errors = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EnFile tooLong("%BTV_ENFILE_LONG%", EnFile::READ_ONLY, 16);
    EXPECT_FALSE(tooLong.IsGood());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, errors, "does not fit 260 characters"), 1u);
}

TEST_F(EnFileTest, DirectoriesAndSearches)
{
    const std::string deep = Path("one") + "\\two/three";
    EXPECT_TRUE(EnFile::CreateDirectoryRecursive(deep.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(m_kRoot / "one" / "two" / "three"));
    EXPECT_TRUE(EnFile::DirectoryExists(Path("one").c_str()));
    EXPECT_EQ(EnFile::GetPathKind(Path("one").c_str()), EN_PATH_DIRECTORY);
    WriteBytes("one/Data.ESF", Counting(7));
    WriteBytes("one/other.txt", Counting(1));
    EXPECT_EQ(EnFile::GetPathKind(Path("one/data.esf").c_str()), EN_PATH_FILE); // found case-insensitively
    EXPECT_EQ(EnFile::GetPathKind(Path("one/none").c_str()), EN_PATH_MISSING);

    EnFindEntry entry;
    void* search = EnFile::FindFirst((Path("one") + "\\*.esf").c_str(), &entry);
    ASSERT_NE(search, nullptr);
    EXPECT_STREQ(entry.m_acName, "Data.ESF");
    EXPECT_EQ(entry.m_uSize, 7u);
    EXPECT_EQ(entry.m_uKind, EN_PATH_FILE);
    EXPECT_FALSE(EnFile::FindNext(search, &entry));
    EXPECT_TRUE(EnFile::FindClose(search));
    EXPECT_EQ(EnFile::FindFirst((Path("one") + "\\*.dds").c_str(), &entry), nullptr);

    const std::string tooLong = Path("x") + std::string(300, 'y');
    EXPECT_FALSE(EnFile::CreateDirectoryRecursive(tooLong.c_str()));
}

TEST_F(EnFileTest, ReplacedFactoryServesCreate)
{
    static u32 s_uCalls = 0;
    EnFile::SetFileFactory([](const char* path, u32 mode, u32 size) -> EnFile* {
        ++s_uCalls;
        return new EnFile(path, mode, size);
    });
    delete EnFile::Create(Path("x.bin").c_str(), EnFile::READ_ONLY, 0);
    EXPECT_EQ(s_uCalls, 1u);
    EnFile::SetFileFactory(nullptr);
    delete EnFile::Create(Path("x.bin").c_str(), EnFile::READ_ONLY, 0);
    EXPECT_EQ(s_uCalls, 1u);
}
