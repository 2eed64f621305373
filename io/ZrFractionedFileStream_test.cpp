// ZrFractionedFileStream tests: part counting stops at the first gap, reads across parts, end-of-file, writing parts.
#include "io/ZrFractionedFileStream.h"

#include "io/ZrTempFolderFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ZrFractionedFileStreamTest : public ZrTempFolderFixture
{
protected:
    ZrPath Pattern(const char* name) const
    {
        return ZrPath(ZrString16(Program(Work() / name).c_str()));
    }
};

TEST_F(ZrFractionedFileStreamTest, PartNamesHaveAtLeastFourDigits)
{
    struct Row
    {
        u32 part;
        const char16_t* expected;
    } rows[] = {{0, u"d\\data0000.zr"}, {7, u"d\\data0007.zr"}, {1234, u"d\\data1234.zr"}, {98765, u"d\\data98765.zr"}};
    for (const Row& row : rows)
        EXPECT_EQ(Text(ZrFractionedFileStream::GetPartPath(ZrPath(u"d\\data%1.zr"), row.part)), row.expected);
    EXPECT_TRUE(ZrFractionedFileStream::IsFractionedPath(ZrPath(u"data%1.zr")));
    EXPECT_FALSE(ZrFractionedFileStream::IsFractionedPath(ZrPath(u"data%2.zr")));
}

TEST_F(ZrFractionedFileStreamTest, ReadStopsAtTheFirstMissingPartAndCrossesBoundaries)
{
    WriteFile(Work() / "f0000.bin", "abcd");
    WriteFile(Work() / "f0001.bin", "efg");
    WriteFile(Work() / "f0003.bin", "XXXXXXXX");
    ZrReadFractionedFileStream stream;
    ASSERT_TRUE(stream.Open(Pattern("f%1.bin")));
    EXPECT_EQ(stream.GetPartCount(), 2u);
    EXPECT_EQ(stream.GetSize(), 7u);

    ASSERT_TRUE(stream.Seek(2, ZrStream::SEEK_ORIGIN_BEGIN));
    char buffer[16] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "cdef");
    EXPECT_EQ(stream.Read(buffer, 16), 1u); // clamped to the total size
    EXPECT_EQ(buffer[0], 'g');
    EXPECT_TRUE(stream.IsAtEnd());
    EXPECT_TRUE(stream.IsSuccess());

    // Backwards into part 0 again, then the whole file.
    ASSERT_TRUE(stream.Seek(0, ZrStream::SEEK_ORIGIN_BEGIN));
    EXPECT_EQ(stream.Read(buffer, 7), 7u);
    EXPECT_EQ(std::string(buffer, 7), "abcdefg");

    EXPECT_EQ(stream.Read(buffer, 1), 0u);
    EXPECT_EQ(stream.GetError(), u32(ZrStream::ERR_EOF_ERROR));
}

TEST_F(ZrFractionedFileStreamTest, SeekOutsideTheFileFails)
{
    WriteFile(Work() / "s0000.bin", "0123456789");
    struct Row
    {
        i64 offset;
        u32 origin;
        bool ok;
        u64 position;
    } rows[] = {{10, 0, true, 10}, {11, 0, false, 0}, {-1, 0, false, 0}, {-3, 2, true, 7}, {-11, 2, false, 0}};
    for (const Row& row : rows) {
        ZrReadFractionedFileStream stream;
        ASSERT_TRUE(stream.Open(Pattern("s%1.bin")));
        EXPECT_EQ(stream.Seek(row.offset, row.origin), row.ok) << row.offset << " " << row.origin;
        EXPECT_EQ(stream.GetPosition(), row.position);
        EXPECT_EQ(stream.GetError(), row.ok ? 0u : u32(ZrStream::ERR_SEEK_ERROR));
    }
}

TEST_F(ZrFractionedFileStreamTest, OpenFailures)
{
    ZrReadFractionedFileStream plain;
    EXPECT_FALSE(plain.Open(Pattern("plain.bin")));
    EXPECT_EQ(plain.GetError(), u32(ZrFractionedFileStream::ERR_BAD_PATH_FORMAT));

    ZrReadFractionedFileStream none;
    EXPECT_FALSE(none.Open(Pattern("none%1.bin")));
    EXPECT_EQ(none.GetError(), u32(ZrFractionedFileStream::ERR_OPEN_ERROR));
    char byte;
    EXPECT_EQ(none.Read(&byte, 1), 0u);
    EXPECT_TRUE(none.IsAtEnd());
}

TEST_F(ZrFractionedFileStreamTest, WritingTwoAndAHalfPartSizesGivesThreeParts)
{
    std::string data(250, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char('A' + i % 26);
    {
        ZrWriteFractionedFileStream stream(Pattern("w%1.bin"), 100);
        ASSERT_TRUE(stream.IsSuccess());
        EXPECT_EQ(stream.Write(data.data(), data.size()), data.size());
        EXPECT_EQ(stream.GetPartCount(), 3u);
        EXPECT_EQ(stream.GetSize(), 250u);
        // Overwrite across the first boundary.
        ASSERT_TRUE(stream.Seek(98, ZrStream::SEEK_ORIGIN_BEGIN));
        EXPECT_EQ(stream.Write("####", 4), 4u);
        EXPECT_EQ(stream.GetSize(), 250u);
        EXPECT_EQ(stream.GetPartCount(), 3u);
    }
    data.replace(98, 4, "####");
    EXPECT_EQ(ReadFile(Work() / "w0000.bin"), data.substr(0, 100));
    EXPECT_EQ(ReadFile(Work() / "w0001.bin"), data.substr(100, 100));
    EXPECT_EQ(ReadFile(Work() / "w0002.bin"), data.substr(200, 50));
    EXPECT_FALSE(std::filesystem::exists(Work() / "w0003.bin"));

    ZrReadFractionedFileStream back;
    ASSERT_TRUE(back.Open(Pattern("w%1.bin")));
    std::string read(250, '\0');
    EXPECT_EQ(back.Read(read.data(), 250), 250u);
    EXPECT_EQ(read, data);

    char byte;
    ZrWriteFractionedFileStream writer(Pattern("w%1.bin"), 100);
    EXPECT_EQ(writer.Read(&byte, 1), 0u);
    EXPECT_EQ(writer.GetError(), u32(ZrStream::ERR_ACCESS_ERROR));
}
} // namespace
