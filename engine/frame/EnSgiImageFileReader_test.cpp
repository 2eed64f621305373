// EnSgiImageFileReader tests: files written byte by byte with one to four channels, two bytes per channel, encoded
// rows that stop at the row's width, and the files that are refused.
#include "engine/frame/EnSgiImageFileReader.h"

#include "engine/frame/EnPixelData.h"
#include "engine/main/EnMemoryByteStream.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace EnSgiReaderTest
{
class EnSgiImageFileReaderTest : public testing::Test
{
protected:
    EnPointer<EnPixelData> Read(const std::vector<u8>& k)
    {
        EnMemoryByteStream kFile(k.data(), u32(k.size()));
        return m_kReader.ReadFile(kFile, nullptr);
    }

    EnTestEngineScope m_kEngine;
    EnSgiImageFileReader m_kReader;
};

void PutBe16(std::vector<u8>& k, size_t uAt, u32 v)
{
    k[uAt] = u8(v >> 8);
    k[uAt + 1] = u8(v);
}

void AppendBe32(std::vector<u8>& k, u32 v)
{
    for (i32 i = 3; i >= 0; --i)
        k.push_back(u8(v >> (8 * i)));
}

std::vector<u8> Header(u32 uStorage, u32 uBpc, u32 x, u32 y, u32 z)
{
    std::vector<u8> k(512, 0);
    PutBe16(k, 0, 474);
    k[2] = u8(uStorage);
    k[3] = u8(uBpc);
    PutBe16(k, 4, 3);
    PutBe16(k, 6, x);
    PutBe16(k, 8, y);
    PutBe16(k, 10, z);
    return k;
}

std::vector<u8> Texels(const EnPixelData& k)
{
    return std::vector<u8>(k.GetPixels(0), k.GetPixels(0) + k.GetSizeInBytes(0));
}

TEST_F(EnSgiImageFileReaderTest, ChannelsSpreadIntoTheOutput)
{
    // 2 x 2 verbatim; channel c of file row r (from the bottom) texel x holds 0x10 * (c + 1) + 2 * r + x.
    auto kFile = [](u32 z, u32 uBpc) {
        std::vector<u8> k = Header(0, uBpc, 2, 2, z);
        for (u32 c = 0; c < z; ++c)
            for (u32 r = 0; r < 2; ++r)
                for (u32 x = 0; x < 2; ++x) {
                    k.push_back(u8(0x10 * (c + 1) + 2 * r + x));
                    if (uBpc == 2)
                        k.push_back(0xEE); // the low byte is dropped
                }
        return k;
    };
    auto V = [](u32 c, u32 uRowFromTop, u32 x) { return u8(0x10 * (c + 1) + 2 * (1 - uRowFromTop) + x); };
    const struct
    {
        u32 z, uBpc;
        const EnPixelFormat* pkFormat;
    } akCases[] = {{1, 1, &EnPixelFormat::RGB24}, {2, 1, &EnPixelFormat::RGBA32}, {3, 1, &EnPixelFormat::RGB24},
                   {4, 1, &EnPixelFormat::RGBA32}, {3, 2, &EnPixelFormat::RGB24}, {2, 2, &EnPixelFormat::RGBA32}};
    for (const auto& k : akCases) {
        EnPointer<EnPixelData> sp = Read(kFile(k.z, k.uBpc));
        ASSERT_TRUE(sp) << k.z << " " << k.uBpc;
        EXPECT_TRUE(sp->GetPixelFormat() == *k.pkFormat) << k.z;
        std::vector<u8> kWant;
        for (u32 y = 0; y < 2; ++y)
            for (u32 x = 0; x < 2; ++x) {
                if (k.z == 1)
                    kWant.insert(kWant.end(), {V(0, y, x), V(0, y, x), V(0, y, x)});
                else if (k.z == 2)
                    kWant.insert(kWant.end(), {V(0, y, x), V(0, y, x), V(0, y, x), V(1, y, x)});
                else
                    for (u32 c = 0; c < k.z; ++c)
                        kWant.push_back(V(c, y, x));
            }
        EXPECT_EQ(Texels(*sp), kWant) << k.z << " " << k.uBpc;
    }
}

// One channel, 2 rows; rows given as encoded bytes.
std::vector<u8> Encoded(u32 uBpc, u32 uWidth, const std::vector<std::vector<u8>>& kRows)
{
    std::vector<u8> k = Header(1, uBpc, uWidth, u32(kRows.size()), 1);
    u32 uOffset = 512 + 8 * u32(kRows.size());
    for (const auto& kRow : kRows) {
        AppendBe32(k, uOffset);
        uOffset += u32(kRow.size());
    }
    for (const auto& kRow : kRows)
        AppendBe32(k, u32(kRow.size()));
    for (const auto& kRow : kRows)
        k.insert(k.end(), kRow.begin(), kRow.end());
    return k;
}

TEST_F(EnSgiImageFileReaderTest, EncodedRowsStopAtTheWidth)
{
    // Row 0 (bottom): a literal of 1 then a run of 5 over a width of 3; row 1: a run of 2 then the end.
    EnPointer<EnPixelData> sp = Read(Encoded(1, 3, {{0x81, 9, 0x05, 7, 0}, {0x02, 4, 0x00}}));
    ASSERT_TRUE(sp);
    EXPECT_EQ(Texels(*sp), (std::vector<u8>{4, 4, 4, 4, 4, 4, 0, 0, 0, 9, 9, 9, 7, 7, 7, 7, 7, 7}));
    // Two bytes per channel: words, the high byte kept.
    EnPointer<EnPixelData> spWide = Read(Encoded(2, 2, {{0, 0x82, 0x12, 0x34, 0x56, 0x78, 0, 0}}));
    ASSERT_TRUE(spWide);
    EXPECT_EQ(Texels(*spWide), (std::vector<u8>{0x12, 0x12, 0x12, 0x56, 0x56, 0x56}));
}

TEST_F(EnSgiImageFileReaderTest, RefusedFiles)
{
    std::vector<u8> kOutside = Encoded(1, 2, {{0x02, 1, 0}});
    kOutside[512 + 3] = 0xF0; // the row's offset points past the data
    std::vector<u8> kBefore = Encoded(1, 2, {{0x02, 1, 0}});
    kBefore[512 + 2] = 0; // the row's offset points into the header
    std::vector<u8> kVerbatim = Header(0, 1, 2, 2, 3);
    kVerbatim.resize(kVerbatim.size() + 11);
    std::vector<u8> kMagic = Header(0, 1, 1, 1, 1);
    kMagic[1] = 0;
    kMagic.push_back(1);
    const struct
    {
        const char* pcName;
        std::vector<u8> kFile;
    } akCases[] = {
        {"offset past the data", kOutside},
        {"offset into the tables", kBefore},
        {"literal past the row", Encoded(1, 3, {{0x83, 1, 2}})},
        {"short verbatim data", kVerbatim},
        {"magic", kMagic},
        {"five channels", Header(0, 1, 1, 1, 5)},
        {"no channels", Header(0, 1, 1, 1, 0)},
        {"three bytes per channel", Header(0, 3, 1, 1, 1)},
        {"storage 2", Header(2, 1, 1, 1, 1)},
        {"width 0", Header(0, 1, 0, 1, 1)},
        {"height 16385", Header(0, 1, 1, 16385, 1)},
        {"short header", std::vector<u8>(511, 0)},
    };
    for (const auto& k : akCases)
        EXPECT_FALSE(Read(k.kFile)) << k.pcName;
    EXPECT_TRUE(m_kReader.CanReadFile(".RGBA") && m_kReader.CanReadFile(".inta") && !m_kReader.CanReadFile(".dds"));
}
} // namespace EnSgiReaderTest
