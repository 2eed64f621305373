// ZrMemStream and ZrStream tests: seeking to the size and past it, sticky errors, swapped transfers, copying,
// the shared buffer and the generic error texts.
#include "io/ZrMemStream.h"

#include "core/ZrLogger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
std::vector<u8> MemContents(ZrMemStream& stream)
{
    const u8* data = stream.GetData();
    return data ? std::vector<u8>(data, data + stream.GetSize()) : std::vector<u8>();
}

std::u16string Text16(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string(u"<null>");
}

// A source that never ends and never yields a byte: copying from it must stop rather than spin.
class ZrStuckStream : public ZrStream
{
public:
    u64 Read(void*, u64) override { return 0; }
    u64 Write(const void*, u64) override { return AccessViolation(); }
    u64 GetSize() override { return NotSupported(); }
    u64 GetPosition() override { return NotSupported(); }
    bool Seek(i64, u32) override { return SeekNotSupported(); }
    bool IsAtEnd() override { return false; }
    bool IsSequential() override { return true; }
};
} // namespace

TEST(ZrMemStreamTest, EmptyStreamIsAtEnd)
{
    ZrMemStream stream;
    EXPECT_TRUE(stream.IsAtEnd());
    EXPECT_EQ(stream.GetSize(), 0u);
    u8 byte;
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
    EXPECT_TRUE(stream.IsSuccess());
    EXPECT_FALSE(stream.IsSequential());
}

TEST(ZrMemStreamTest, WriteReadAndSeek)
{
    ZrMemStream stream;
    EXPECT_EQ(stream.Write("hello world", 11), 11u);
    EXPECT_EQ(stream.GetSize(), 11u);
    EXPECT_EQ(stream.GetPosition(), 11u);
    EXPECT_TRUE(stream.IsAtEnd());

    ASSERT_TRUE(stream.Seek(6, ZrStream::SEEK_ORIGIN_BEGIN));
    char buf[16] = {};
    EXPECT_EQ(stream.Read(buf, 16), 5u);
    EXPECT_STREQ(buf, "world");

    // Overwrite in the middle keeps the size; writing past the end raises it.
    ASSERT_TRUE(stream.Seek(-5, ZrStream::SEEK_ORIGIN_END));
    stream.Write("WORLD!!", 7);
    EXPECT_EQ(stream.GetSize(), 13u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), 13), "hello WORLD!!");
    EXPECT_EQ(stream.Write("x", 0), 0u);
    EXPECT_TRUE(stream.IsSuccess());
}

TEST(ZrMemStreamTest, SeekTable)
{
    struct Row
    {
        i64 start;
        i64 offset;
        u32 origin;
        bool ok;
        u64 position;
    };
    // Stream of 10 bytes; each row starts from position `start`.
    const Row rows[] = {
        {0, 10, ZrStream::SEEK_ORIGIN_BEGIN, true, 10},  {0, 11, ZrStream::SEEK_ORIGIN_BEGIN, false, 0},
        {0, -1, ZrStream::SEEK_ORIGIN_BEGIN, false, 0},  {4, 6, ZrStream::SEEK_ORIGIN_CURRENT, true, 10},
        {4, 7, ZrStream::SEEK_ORIGIN_CURRENT, false, 4}, {4, -4, ZrStream::SEEK_ORIGIN_CURRENT, true, 0},
        {4, -5, ZrStream::SEEK_ORIGIN_CURRENT, false, 4}, {0, 0, ZrStream::SEEK_ORIGIN_END, true, 10},
        {0, 1, ZrStream::SEEK_ORIGIN_END, false, 0},     {0, -10, ZrStream::SEEK_ORIGIN_END, true, 0},
        {0, -11, ZrStream::SEEK_ORIGIN_END, false, 0},   {2, 0, 3, false, 2},
        {0, INT64_MIN, ZrStream::SEEK_ORIGIN_END, false, 0}, {5, INT64_MAX, ZrStream::SEEK_ORIGIN_CURRENT, false, 5},
    };
    for (const Row& row : rows) {
        ZrMemStream stream("0123456789", 10);
        ASSERT_TRUE(stream.Seek(row.start, ZrStream::SEEK_ORIGIN_BEGIN));
        EXPECT_EQ(stream.Seek(row.offset, row.origin), row.ok) << row.offset << " from " << row.origin;
        EXPECT_EQ(stream.GetPosition(), row.position) << row.offset << " from " << row.origin;
        EXPECT_EQ(stream.GetError(), row.ok ? 0u : u32(ZrStream::ERR_SEEK_ERROR));
    }
}

TEST(ZrMemStreamTest, SeekToSizeIsEndAndPastItFails)
{
    ZrMemStream stream("abcd", 4);
    ASSERT_TRUE(stream.Seek(4, ZrStream::SEEK_ORIGIN_BEGIN));
    EXPECT_TRUE(stream.IsAtEnd());
    EXPECT_FALSE(stream.Seek(5, ZrStream::SEEK_ORIGIN_BEGIN));
    EXPECT_EQ(stream.GetError(), 0x01000007u);
    EXPECT_EQ(Text16(stream.GetErrorMessage()), u"The position in the stream could not be changed");
}

TEST(ZrMemStreamTest, FirstErrorSticks)
{
    ZrMemStream stream("abcd", 4);
    EXPECT_FALSE(stream.Seek(9, ZrStream::SEEK_ORIGIN_BEGIN));
    stream.SetError(ZrStream::ERR_WRITE_ERROR);
    EXPECT_FALSE(stream.Seek(-1, 7));
    EXPECT_EQ(stream.GetError(), u32(ZrStream::ERR_SEEK_ERROR));
    EXPECT_FALSE(stream.IsSuccess());
}

TEST(ZrMemStreamTest, GrowthKeepsBytes)
{
    ZrMemStream stream;
    std::vector<u8> expected;
    for (u32 i = 0; i < 5000; ++i) {
        u8 b = u8(i * 7 + 3);
        stream.Write(&b, 1);
        expected.push_back(b);
    }
    EXPECT_EQ(MemContents(stream), expected);
    u8* at = stream.Reserve(3);
    ASSERT_NE(at, nullptr);
    std::memcpy(at, "xyz", 3);
    EXPECT_EQ(stream.GetSize(), 5003u);
    EXPECT_EQ(stream.GetPosition(), 5003u);
    EXPECT_EQ(stream.GetData()[5002], 'z');
}

TEST(ZrMemStreamTest, ReserveInsideKeepsSizeWithinBuffer)
{
    // Reserving after a seek back must not claim bytes that were never written.
    ZrMemStream stream("abcdef", 6);
    ASSERT_TRUE(stream.Seek(2, ZrStream::SEEK_ORIGIN_BEGIN));
    u8* at = stream.Reserve(2);
    ASSERT_NE(at, nullptr);
    at[0] = 'X';
    at[1] = 'Y';
    EXPECT_EQ(stream.GetSize(), 6u);
    EXPECT_EQ(stream.GetPosition(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), 6), "abXYef");
}

TEST(ZrMemStreamTest, SharedBufferIsCopiedOnWrite)
{
    ZrMemStream a("shared", 6);
    ZrMemStream b(a);
    EXPECT_EQ(a.GetData(), b.GetData());
    b.Write("S", 1);
    EXPECT_NE(a.GetData(), b.GetData());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.GetData()), 6), "shared");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.GetData()), 6), "Shared");
}

TEST(ZrStreamTest, SwappedReadReversesFields)
{
    const u8 bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    {
        ZrMemStream stream(bytes, 4);
        stream.SetSwap(true);
        u8 out[4];
        EXPECT_EQ(stream.ReadSwapped(4, nullptr, 0, out, 1), 4u);
        EXPECT_EQ(std::vector<u8>(out, out + 4), (std::vector<u8>{4, 3, 2, 1}));
    }
    {
        ZrMemStream stream(bytes, 4);
        u8 out[4];
        EXPECT_EQ(stream.ReadSwapped(4, nullptr, 0, out, 1), 4u);
        EXPECT_EQ(std::vector<u8>(out, out + 4), (std::vector<u8>{1, 2, 3, 4}));
    }
    {
        // Element of 8 bytes: two 2-byte fields, one 1-byte field, one 3-byte field (left as read).
        // Two elements are asked for but only 13 bytes exist: the partial second one stays as read.
        const ZrStream::Field layout[] = {{2, 2}, {1, 1}, {3, 1}};
        ZrMemStream stream(bytes, 13);
        stream.SetSwap(true);
        u8 out[16] = {};
        EXPECT_EQ(stream.ReadSwapped(8, layout, 3, out, 2), 13u);
        EXPECT_EQ(std::vector<u8>(out, out + 13), (std::vector<u8>{2, 1, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    }
    {
        // A layout longer than the element never reaches past it.
        const ZrStream::Field layout[] = {{4, 3}};
        ZrMemStream stream(bytes, 8);
        stream.SetSwap(true);
        u8 out[8];
        EXPECT_EQ(stream.ReadSwapped(8, layout, 1, out, 1), 8u);
        EXPECT_EQ(std::vector<u8>(out, out + 8), (std::vector<u8>{4, 3, 2, 1, 8, 7, 6, 5}));
    }
}

TEST(ZrStreamTest, SwappedWriteMirrorsSwappedRead)
{
    const u8 element[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const ZrStream::Field layout[] = {{8, 1}, {2, 1}, {1, 1}};
    ZrMemStream stream;
    stream.SetSwap(true);
    EXPECT_EQ(stream.WriteSwapped(12, element, layout, 3, 1), 12u);
    EXPECT_EQ(MemContents(stream), (std::vector<u8>{8, 7, 6, 5, 4, 3, 2, 1, 10, 9, 11, 12}));

    ASSERT_TRUE(stream.Seek(0, ZrStream::SEEK_ORIGIN_BEGIN));
    u8 back[12];
    EXPECT_EQ(stream.ReadSwapped(12, layout, 3, back, 1), 12u);
    EXPECT_EQ(0, std::memcmp(back, element, 12));

    ZrMemStream plain;
    EXPECT_EQ(plain.WriteSwapped(12, element, layout, 3, 1), 12u);
    EXPECT_EQ(MemContents(plain), std::vector<u8>(element, element + 12));
}

TEST(ZrStreamTest, WriteStreamCopies)
{
    std::vector<u8> data(40000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = u8(i * 31);
    ZrMemStream source(data.data(), data.size());
    ZrMemStream target;
    EXPECT_EQ(target.WriteStream(source), data.size());
    EXPECT_EQ(MemContents(target), data);

    // The source is now at its end: nothing more is copied.
    EXPECT_EQ(target.WriteStream(source), 0u);

    ZrMemStream failed("abc", 3);
    failed.SetError(ZrStream::ERR_READ_ERROR);
    ZrMemStream none;
    EXPECT_EQ(none.WriteStream(failed), 0u);
    EXPECT_EQ(none.GetSize(), 0u);
}

TEST(ZrStreamTest, WriteStreamStopsOnSourceThatYieldsNothing)
{
    ZrStuckStream stuck;
    ZrMemStream target;
    EXPECT_EQ(target.WriteStream(stuck), 0u);
}

TEST(ZrStreamTest, WriteStringWritesBytesOnly)
{
    ZrMemStream stream;
    EXPECT_TRUE(stream.WriteString("abc"));
    EXPECT_TRUE(stream.WriteString(""));
    EXPECT_TRUE(stream.WriteString(ZrString8("de")));
    EXPECT_EQ(MemContents(stream), (std::vector<u8>{'a', 'b', 'c', 'd', 'e'}));
    EXPECT_TRUE(stream.GetPath().IsEmpty());
}

TEST(ZrStreamTest, ReadLine)
{
    struct Row
    {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // Each row lists the lines read until the first empty answer (which ends the list).
    const Row rows[] = {
        {"ab\r\n\r\ncd\n", {"ab", "cd"}},
        // The last line without a line break is kept.
        {"ab\r\ncd", {"ab", "cd"}},
        {"", {}},
        {"\r\n\n\r", {}},
        {"\n\nx", {"x"}},
        {"one\rtwo\n\nthree\r\n", {"one", "two", "three"}},
    };
    for (const Row& row : rows) {
        ZrMemStream stream(row.bytes.data(), row.bytes.size());
        std::vector<std::string> lines;
        for (;;) {
            ZrString8 line = stream.ReadLine();
            if (line.IsEmpty())
                break;
            lines.push_back(std::string(line.CStr(), line.Length()));
        }
        EXPECT_EQ(lines, row.lines) << row.bytes;
        EXPECT_TRUE(stream.ReadLine().IsEmpty());
        EXPECT_TRUE(stream.IsSuccess());
    }
}

TEST(ZrStreamTest, ReadToken)
{
    ZrMemStream stream("  alpha, beta,,gamma", 20);
    ZrString8 token;
    EXPECT_TRUE(stream.ReadToken(token, " ,"));
    EXPECT_EQ(token, "alpha");
    EXPECT_TRUE(stream.ReadToken(token, " ,"));
    EXPECT_EQ(token, "beta");
    // The stream ends inside the last token: false, the bytes stay in the output.
    EXPECT_FALSE(stream.ReadToken(token, " ,"));
    EXPECT_EQ(token, "gamma");
    EXPECT_FALSE(stream.ReadToken(token, " ,"));
    EXPECT_TRUE(token.IsEmpty());
}

TEST(ZrStreamTest, GenericMessages)
{
    struct Row
    {
        u32 code;
        const char16_t* text;
    };
    const Row rows[] = {
        {0, u"Success"},
        {0x01000000, u"An unsupported operation has been attempted"},
        {0x01000004, u"A read operation was attempted after the end of the stream"},
        {0x01000008, u"A string with a bad header has been read"},
        {0x01000009, nullptr},
        {0x03000000, nullptr},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Text16(ZrStream::GetGenericErrorMessage(row.code)), Text16(row.text)) << std::hex << row.code;
}
