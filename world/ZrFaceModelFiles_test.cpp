// Face model file tests: FG coefficients (absent arrays, the skipped detail texture, cut files, the magic), EGM and
// EGT modes (the texture's rows reversed into pixel triplets, declared sizes beyond the stream refused), a second
// read releasing the first's arrays, byte-swapped files, and the writers' files read back.
#include "world/ZrFaceModelFiles.h"

#include "core/ZrRefPtr.h"
#include "io/ZrMemStream.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A file's bytes, little-endian unless big.
struct Bytes
{
    std::vector<u8> m_k;
    bool m_bBig = false;

    Bytes& Text(const char* text)
    {
        m_k.insert(m_k.end(), text, text + std::strlen(text));
        return *this;
    }
    Bytes& Number(u64 value, u32 size)
    {
        for (u32 i = 0; i < size; ++i)
            m_k.push_back(static_cast<u8>(value >> (8 * (m_bBig ? size - 1 - i : i))));
        return *this;
    }
    Bytes& U32(u32 value) { return Number(value, 4); }
    Bytes& I16(i16 value) { return Number(static_cast<u16>(value), 2); }
    Bytes& F32(f32 value)
    {
        u32 bits = 0;
        std::memcpy(&bits, &value, 4);
        return Number(bits, 4);
    }
    Bytes& Zeros(u32 count)
    {
        m_k.insert(m_k.end(), count, 0);
        return *this;
    }
    Bytes& Raw(std::initializer_list<u8> bytes)
    {
        m_k.insert(m_k.end(), bytes);
        return *this;
    }
    ZrRefPtr<ZrMemStream> Stream(u32 cut = 0) const
    {
        ZrRefPtr<ZrMemStream> stream(new ZrMemStream(m_k.data(), m_k.size() - cut));
        stream->SetSwap(m_bBig);
        return stream;
    }
};

Bytes FgHeader(u32 gs, u32 ga, u32 ts, u32 ta, u32 detail, bool big = false)
{
    Bytes b;
    b.m_bBig = big;
    b.Text("FRFG0001").U32(7).U32(9).U32(gs).U32(ga).U32(ts).U32(ta).U32(0xDEAD).U32(detail);
    return b;
}

class FaceModelFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    u32 m_uMark = 0;
};
} // namespace

TEST_F(FaceModelFilesTest, AnFgFileReadsItsFourArraysAndSkipsADetailTexture)
{
    ZrRefPtr<ZrFaceCoords> coords(new ZrFaceCoords);
    ASSERT_TRUE(coords->Read(*FgHeader(0, 0, 0, 0, 0).Stream()));
    for (u32 k = 0; k < ZrFaceCoords::KIND_COUNT; ++k)
        EXPECT_EQ(coords->GetCoefficients(ZrFaceCoords::EKind(k)), nullptr) << k;
    EXPECT_EQ(coords->m_uGeometryVersion, 7u);
    EXPECT_EQ(coords->m_uTextureVersion, 9u);

    for (bool big : {false, true}) {
        Bytes file = FgHeader(2, 1, 0, 1, 1, big);
        file.I16(1000).I16(-3).I16(42).I16(-32768).Raw({0xFF, 0xEE, 0xDD});
        ASSERT_TRUE(coords->Read(*file.Stream())) << big;
        ASSERT_EQ(coords->GetCount(ZrFaceCoords::GEOMETRY_SYMMETRIC), 2u);
        EXPECT_EQ(coords->GetCoefficients(ZrFaceCoords::GEOMETRY_SYMMETRIC)[0], 1000);
        EXPECT_EQ(coords->GetCoefficients(ZrFaceCoords::GEOMETRY_SYMMETRIC)[1], -3);
        EXPECT_EQ(coords->GetCoefficients(ZrFaceCoords::GEOMETRY_ASYMMETRIC)[0], 42);
        EXPECT_EQ(coords->GetCoefficients(ZrFaceCoords::TEXTURE_SYMMETRIC), nullptr);
        EXPECT_EQ(coords->GetCoefficients(ZrFaceCoords::TEXTURE_ASYMMETRIC)[0], -32768);
    }
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, m_uMark, "Detail textures are not supported. Skipped"), 2u);

    // A second read releases the first's arrays.
    ASSERT_TRUE(coords->Read(*FgHeader(0, 0, 0, 0, 0).Stream()));
    EXPECT_EQ(coords->GetCoefficients(ZrFaceCoords::GEOMETRY_SYMMETRIC), nullptr);
}

TEST_F(FaceModelFilesTest, ShortCutOrMislabelledFilesFail)
{
    Bytes fg = FgHeader(2, 0, 1, 0, 0);
    fg.I16(1).I16(2).I16(3);
    Bytes egm;
    egm.Text("FREGM002").U32(2).U32(1).U32(1).U32(3).Zeros(40);
    for (int i = 0; i < 12; ++i) {
        if (i % 6 == 0)
            egm.F32(i == 0 ? 0.5f : 0.25f);
        egm.I16(static_cast<i16>(i));
    }
    ZrRefPtr<ZrFaceCoords> coords(new ZrFaceCoords);
    EXPECT_TRUE(coords->Read(*fg.Stream()));
    EXPECT_FALSE(coords->Read(*fg.Stream(u32(fg.m_k.size()) - 39)));
    EXPECT_FALSE(coords->Read(*fg.Stream(1)));
    Bytes wrong = fg;
    wrong.m_k[7] = '2';
    EXPECT_FALSE(coords->Read(*wrong.Stream()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Wrong magic number found in an FG header"), 1u);

    ZrRefPtr<ZrFaceShapeModes> shapes(new ZrFaceShapeModes);
    ASSERT_TRUE(shapes->Read(*egm.Stream()));
    ASSERT_EQ(shapes->GetSymmetric().size(), 1u);
    EXPECT_FLOAT_EQ(shapes->GetSymmetric()[0].m_fScale, 0.5f);
    EXPECT_EQ(shapes->GetSymmetric()[0].m_kDeltas, (std::vector<i16>{0, 1, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(shapes->GetAsymmetric()[0].m_fScale, 0.25f);
    EXPECT_EQ(shapes->GetAsymmetric()[0].m_kDeltas[5], 11);
    EXPECT_FALSE(shapes->Read(*egm.Stream(u32(egm.m_k.size()) - 63)));
    // Cut in the asymmetric mode: that kind's array is released, the symmetric one kept.
    EXPECT_FALSE(shapes->Read(*egm.Stream(2)));
    EXPECT_EQ(shapes->GetSymmetric().size(), 1u);
    EXPECT_TRUE(shapes->GetAsymmetric().empty());
    Bytes wrongEgm = egm;
    wrongEgm.m_k[7] = '3';
    EXPECT_FALSE(shapes->Read(*wrongEgm.Stream()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Wrong magic number found in an EGM header"), 1u);

    // Declared sizes beyond the stream are refused before anything is made.
    Bytes huge;
    huge.Text("FREGM002").U32(0xFFFFFFFFu).U32(0xFFFFFFFFu).U32(0).U32(0).Zeros(40).Zeros(16);
    EXPECT_FALSE(shapes->Read(*huge.Stream()));
    Bytes manyCoefficients = FgHeader(0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0);
    EXPECT_FALSE(coords->Read(*manyCoefficients.Stream()));
    Bytes wide;
    wide.Text("FREGT003").U32(0xFFFFFFFFu).U32(0xFFFFFFFFu).U32(1).U32(0).U32(0).Zeros(36).Zeros(16);
    ZrRefPtr<ZrFaceTextureModes> textures(new ZrFaceTextureModes);
    EXPECT_FALSE(textures->Read(*wide.Stream()));
    // Rows of no pixels hold nothing: a texture of width 0 and 2^32 - 1 rows reads its two scales at once.
    Bytes empty;
    empty.Text("FREGT003").U32(0).U32(0xFFFFFFFFu).U32(2).U32(0).U32(0).Zeros(36).F32(1.0f).F32(3.0f);
    ASSERT_TRUE(textures->Read(*empty.Stream()));
    ASSERT_EQ(textures->GetSymmetric().size(), 2u);
    EXPECT_TRUE(textures->GetSymmetric()[1].m_kDeltas.empty());
    EXPECT_FLOAT_EQ(textures->GetSymmetric()[1].m_fScale, 3.0f);
}

TEST_F(FaceModelFilesTest, AnEgtModeIsStoredAsPixelTripletsWithItsRowsReversed)
{
    for (bool big : {false, true}) {
        Bytes egt;
        egt.m_bBig = big;
        egt.Text("FREGT003").U32(2).U32(2).U32(1).U32(0).U32(4).Zeros(36).F32(2.0f);
        egt.Raw({1, 2, 3, 4, 10, 20, 30, 40, 0xFF, 0xFE, 0x80, 0x7F});
        ZrRefPtr<ZrFaceTextureModes> modes(new ZrFaceTextureModes);
        ASSERT_TRUE(modes->Read(*egt.Stream())) << big;
        EXPECT_EQ(modes->m_uTextureVersion, 4u);
        ASSERT_EQ(modes->GetSymmetric().size(), 1u);
        EXPECT_TRUE(modes->GetAsymmetric().empty());
        EXPECT_FLOAT_EQ(modes->GetSymmetric()[0].m_fScale, 2.0f);
        // File row 1 first: red 3, 4, then 1, 2.
        const std::vector<i8> expected = {3, 30, i8(0x80), 4, 40, 0x7F, 1, 10, -1, 2, 20, -2};
        EXPECT_EQ(modes->GetSymmetric()[0].m_kDeltas, expected);
        // A cut plane fails.
        EXPECT_FALSE(modes->Read(*egt.Stream(1)));
        EXPECT_TRUE(modes->GetSymmetric().empty());
    }
}

// The writers give files the readers read back field for field; an EGT's red plane is written in the file's row order.
TEST_F(FaceModelFilesTest, WrittenFilesReadBackAsTheirRecords)
{
    ZrRefPtr<ZrFaceCoords> coords(new ZrFaceCoords());
    coords->m_uGeometryVersion = 3;
    coords->m_uTextureVersion = 5;
    coords->m_akCoefficients[ZrFaceCoords::GEOMETRY_SYMMETRIC] = {1000, -32768, 32767};
    coords->m_akCoefficients[ZrFaceCoords::TEXTURE_ASYMMETRIC] = {-7};
    const std::vector<u8> fg = coords->Write();
    ASSERT_EQ(fg.size(), ZrFaceCoords::HEADER_BYTES + 8u);
    ZrRefPtr<ZrMemStream> fgStream(new ZrMemStream(fg.data(), fg.size()));
    ZrRefPtr<ZrFaceCoords> readCoords(new ZrFaceCoords());
    ASSERT_TRUE(readCoords->Read(*fgStream));
    EXPECT_EQ(readCoords->m_uGeometryVersion, 3u);
    EXPECT_EQ(readCoords->m_uTextureVersion, 5u);
    for (u32 k = 0; k < ZrFaceCoords::KIND_COUNT; ++k)
        EXPECT_EQ(readCoords->m_akCoefficients[k], coords->m_akCoefficients[k]) << k;

    ZrRefPtr<ZrFaceShapeModes> shapes(new ZrFaceShapeModes());
    shapes->m_uVertexCount = 2;
    shapes->m_uGeometryVersion = 3;
    shapes->m_kSymmetric.push_back({0.25f, {1, -2, 3, -4, 5, -6}});
    shapes->m_kAsymmetric.push_back({-1.5f, {7, 8, 9, 10, 11, 12}});
    const std::vector<u8> egm = shapes->Write();
    ASSERT_EQ(egm.size(), ZrFaceShapeModes::HEADER_BYTES + 2u * (4u + 12u));
    ZrRefPtr<ZrMemStream> egmStream(new ZrMemStream(egm.data(), egm.size()));
    ZrRefPtr<ZrFaceShapeModes> readShapes(new ZrFaceShapeModes());
    ASSERT_TRUE(readShapes->Read(*egmStream));
    EXPECT_EQ(readShapes->m_uVertexCount, 2u);
    EXPECT_EQ(readShapes->m_uGeometryVersion, 3u);
    ASSERT_EQ(readShapes->GetSymmetric().size(), 1u);
    ASSERT_EQ(readShapes->GetAsymmetric().size(), 1u);
    EXPECT_EQ(readShapes->GetSymmetric()[0].m_fScale, 0.25f);
    EXPECT_EQ(readShapes->GetSymmetric()[0].m_kDeltas, shapes->m_kSymmetric[0].m_kDeltas);
    EXPECT_EQ(readShapes->GetAsymmetric()[0].m_fScale, -1.5f);
    EXPECT_EQ(readShapes->GetAsymmetric()[0].m_kDeltas, shapes->m_kAsymmetric[0].m_kDeltas);

    ZrRefPtr<ZrFaceTextureModes> textures(new ZrFaceTextureModes());
    textures->m_uWidth = 2;
    textures->m_uHeight = 2;
    textures->m_uTextureVersion = 5;
    // Stored rows: the file's last row first; red 3, 4 then 1, 2 is the file's red plane 1, 2, 3, 4.
    textures->m_kSymmetric.push_back({2.0f, {3, 0, 0, 4, 0, -1, 1, 9, 0, 2, 0, -128}});
    const std::vector<u8> egt = textures->Write();
    ASSERT_EQ(egt.size(), ZrFaceTextureModes::HEADER_BYTES + 4u + 12u);
    const u8* red = egt.data() + ZrFaceTextureModes::HEADER_BYTES + 4;
    EXPECT_EQ(std::vector<u8>(red, red + 4), (std::vector<u8>{1, 2, 3, 4}));
    ZrRefPtr<ZrMemStream> egtStream(new ZrMemStream(egt.data(), egt.size()));
    ZrRefPtr<ZrFaceTextureModes> readTextures(new ZrFaceTextureModes());
    ASSERT_TRUE(readTextures->Read(*egtStream));
    EXPECT_EQ(readTextures->m_uTextureVersion, 5u);
    ASSERT_EQ(readTextures->GetSymmetric().size(), 1u);
    EXPECT_EQ(readTextures->GetSymmetric()[0].m_fScale, 2.0f);
    EXPECT_EQ(readTextures->GetSymmetric()[0].m_kDeltas, textures->m_kSymmetric[0].m_kDeltas);
    EXPECT_TRUE(readTextures->GetAsymmetric().empty());
}
