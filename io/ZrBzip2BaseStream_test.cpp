// ZrBzip2BaseStream tests: round trips, trailing bytes, corrupt and truncated input (one log line each),
// inner failures and the refused directions.
#include "io/ZrBzip2BaseStream.h"

#include "core/ZrLogger.h"
#include "io/ZrMemStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Inner streams live on the stack and hold one reference of their own, so a filter's release never deletes them.

namespace
{
std::vector<u8> Bzip2Contents(ZrMemStream& stream)
{
    const u8* data = stream.GetData();
    return data ? std::vector<u8>(data, data + stream.GetSize()) : std::vector<u8>();
}

std::vector<u8> Sample(u32 size, u32 seed)
{
    // Half repetitive text, half pseudo-random bytes: both kinds of block content.
    std::vector<u8> out(size);
    u32 x = seed * 2654435761u + 1;
    for (u32 i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        out[i] = (i / 4096) % 2 ? u8(x >> 16) : u8("the quick brown fox "[i % 20]);
    }
    return out;
}

std::vector<u8> Compress(const std::vector<u8>& plain, u32 piece)
{
    ZrMemStream out;
    ZrRefObject::AddRef(&out);
    {
        ZrBzip2CompressStream comp(&out);
        for (u64 at = 0; at < plain.size(); at += piece) {
            u64 n = std::min<u64>(piece, plain.size() - at);
            EXPECT_EQ(comp.Write(plain.data() + at, n), n);
        }
        EXPECT_EQ(comp.GetPosition(), plain.size());
        EXPECT_TRUE(comp.Finish());
    }
    EXPECT_TRUE(out.IsSuccess());
    return Bzip2Contents(out);
}

std::vector<u8> Decompress(const std::vector<u8>& packed, u32 piece, u32* error)
{
    ZrMemStream in(packed.data(), packed.size());
    ZrRefObject::AddRef(&in);
    ZrBzip2DecompressStream dec(&in);
    std::vector<u8> out;
    std::vector<u8> buf(piece);
    while (!dec.IsAtEnd()) {
        u64 got = dec.Read(buf.data(), piece);
        out.insert(out.end(), buf.begin(), buf.begin() + got);
        if (got == 0)
            break;
    }
    *error = dec.GetError();
    return out;
}

// An inner stream whose writes fail after a number of bytes.
class ZrFailingSink : public ZrMemStream
{
public:
    explicit ZrFailingSink(u64 limit)
        : m_uLimit(limit)
    {
    }
    u64 Write(const void* buffer, u64 count) override
    {
        if (GetSize() + count > m_uLimit) {
            SetError(ERR_WRITE_ERROR);
            return 0;
        }
        return ZrMemStream::Write(buffer, count);
    }

private:
    u64 m_uLimit;
};
} // namespace

TEST(ZrBzip2StreamTest, RoundTrip)
{
    struct Row
    {
        u32 size;
        u32 writePiece;
        u32 readPiece;
    };
    const Row rows[] = {{0, 1, 16}, {1, 1, 1}, {1000, 7, 3}, {300000, 65536, 4096}, {1000000, 999999, 100000}};
    for (const Row& row : rows) {
        std::vector<u8> plain = Sample(row.size, row.size);
        std::vector<u8> packed = Compress(plain, row.writePiece);
        ASSERT_GE(packed.size(), 4u);
        EXPECT_EQ(std::string(packed.begin(), packed.begin() + 4), "BZh9");
        u32 error = 0;
        EXPECT_EQ(Decompress(packed, row.readPiece, &error), plain) << row.size;
        EXPECT_EQ(error, 0u) << row.size;
    }
}

TEST(ZrBzip2StreamTest, CopyThroughWriteStream)
{
    // Every compressed byte is taken in at once while output is still pending: the copy must not stop early.
    std::vector<u8> plain = Sample(2000000, 5);
    std::vector<u8> packed = Compress(plain, 1 << 20);
    ZrMemStream in(packed.data(), packed.size());
    ZrRefObject::AddRef(&in);
    ZrBzip2DecompressStream dec(&in);
    ZrMemStream out;
    ZrRefObject::AddRef(&out);
    EXPECT_EQ(out.WriteStream(dec), plain.size());
    EXPECT_EQ(Bzip2Contents(out), plain);
    EXPECT_TRUE(dec.IsAtEnd());
    EXPECT_EQ(dec.GetPosition(), plain.size());
}

TEST(ZrBzip2StreamTest, StopsAtEndOfCompressedData)
{
    std::vector<u8> plain = Sample(5000, 9);
    std::vector<u8> packed = Compress(plain, 5000);
    const std::string trailer = "TRAILING BYTES";
    packed.insert(packed.end(), trailer.begin(), trailer.end());
    u32 error = 1;
    EXPECT_EQ(Decompress(packed, 512, &error), plain);
    EXPECT_EQ(error, 0u);
}

TEST(ZrBzip2StreamTest, CorruptOrTruncatedInputFailsWithOneLogLine)
{
    ZrLogger::Create();
    std::vector<u8> plain = Sample(100000, 3);
    std::vector<u8> packed = Compress(plain, 100000);

    std::vector<u8> flipped = packed;
    for (size_t i = flipped.size() / 2; i < flipped.size() / 2 + 8; ++i)
        flipped[i] ^= 0x5A;
    std::vector<u8> badMagic = packed;
    badMagic[0] = 'X';
    std::vector<u8> truncated(packed.begin(), packed.begin() + packed.size() / 2);
    const std::vector<u8> notBzip2 = {'h', 'e', 'l', 'l', 'o'};
    const std::vector<u8> empty;

    const std::vector<u8>* inputs[] = {&flipped, &badMagic, &truncated, &notBzip2, &empty};
    for (const std::vector<u8>* input : inputs) {
        u32 before = ZrLogger::s_pSingleton->m_uSequence;
        u32 error = 0;
        // bzip2 checks a block's CRC only after handing out its bytes: what came out is not trusted, the code is.
        Decompress(*input, 8192, &error);
        EXPECT_EQ(error, 0x07000000u) << "input of " << input->size() << " bytes";
        EXPECT_EQ(ZrLogger::s_pSingleton->m_uSequence, before + 1) << "input of " << input->size() << " bytes";
    }
}

TEST(ZrBzip2StreamTest, InnerErrorsComeFirst)
{
    std::vector<u8> plain = Sample(200000, 11);
    ZrFailingSink sink(1000);
    ZrRefObject::AddRef(&sink);
    {
        ZrBzip2CompressStream comp(&sink);
        comp.Write(plain.data(), plain.size());
        EXPECT_FALSE(comp.Finish());
        EXPECT_EQ(comp.GetError(), u32(ZrStream::ERR_WRITE_ERROR));
        EXPECT_EQ(std::u16string(comp.GetErrorMessage()), u"A write operation failed");
    }

    ZrMemStream in("BZh9", 4);
    ZrRefObject::AddRef(&in);
    in.SetError(ZrStream::ERR_READ_ERROR);
    ZrBzip2DecompressStream dec(&in);
    u8 buf[16];
    EXPECT_EQ(dec.Read(buf, 16), 0u);
    EXPECT_EQ(dec.GetError(), u32(ZrStream::ERR_READ_ERROR));
    EXPECT_EQ(std::u16string(dec.GetErrorMessage()), u"A read operation failed");
}

TEST(ZrBzip2StreamTest, OneDirectionEach)
{
    ZrMemStream target;
    ZrRefObject::AddRef(&target);
    {
        ZrBzip2CompressStream comp(&target);
        u8 buf[4];
        EXPECT_EQ(comp.Read(buf, 4), 0u);
        EXPECT_EQ(comp.GetError(), u32(ZrStream::ERR_ACCESS_ERROR));
        EXPECT_TRUE(comp.IsSequential());
        EXPECT_FALSE(comp.IsAtEnd());
    }
    ZrMemStream source;
    ZrRefObject::AddRef(&source);
    ZrBzip2DecompressStream dec(&source);
    EXPECT_EQ(dec.Write("x", 1), 0u);
    EXPECT_EQ(dec.GetError(), u32(ZrStream::ERR_ACCESS_ERROR));
    EXPECT_EQ(dec.GetSize(), 0u);
    EXPECT_FALSE(dec.Seek(0, 0));
}

TEST(ZrBzip2StreamTest, WritesAfterFinishFail)
{
    ZrMemStream target;
    ZrRefObject::AddRef(&target);
    ZrBzip2CompressStream comp(&target);
    comp.Write("abc", 3);
    EXPECT_TRUE(comp.Finish());
    EXPECT_EQ(comp.Write("def", 3), 0u);
    EXPECT_EQ(comp.GetError(), u32(ZrBzip2BaseStream::ERR_COMPRESSION_ERROR));
    EXPECT_EQ(std::u16string(comp.GetErrorMessage()), u"");
}
