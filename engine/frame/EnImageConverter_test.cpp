// EnImageConverter tests: the plain and the full converter reading files written at test time (ESF by the engine's
// stream writer, TGA byte by byte), which conversions exist, the conversion pipeline, mipmaps, bump maps and the
// platform format table.
#include "engine/frame/EnDevImageConverter.h"

#include "engine/frame/EnBmpImageFileReader.h"
#include "engine/frame/EnDdsImageFileReader.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSgiImageFileReader.h"
#include "engine/frame/EnTgaImageFileReader.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

namespace EnImageConverterTest
{
using F = EnPixelFormat;

class EnImageConverterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        static std::atomic<int> s_iCounter{0};
        std::random_device kRandom;
        m_kRoot = std::filesystem::temp_directory_path() /
                  ("btv_converter_" + std::to_string(kRandom()) + "_" + std::to_string(s_iCounter++));
        ASSERT_TRUE(std::filesystem::create_directory(m_kRoot));
    }
    void TearDown() override
    {
        std::error_code kError;
        std::filesystem::remove_all(m_kRoot, kError);
    }
    std::string Write(const char* pcName, const std::vector<u8>& k) const
    {
        std::ofstream kOut(m_kRoot / pcName, std::ios::binary);
        kOut.write(reinterpret_cast<const char*>(k.data()), std::streamsize(k.size()));
        return (m_kRoot / pcName).string();
    }

    EnTestEngineScope m_kEngine;
    std::filesystem::path m_kRoot;
};

// A 2 x 2 24-bit Targa, top row first: texels (1,2,3) (4,5,6) / (7,8,9) (10,11,12) as R, G, B.
std::vector<u8> Tga2x2()
{
    std::vector<u8> k = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x20};
    for (u8 u : {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10})
        k.push_back(u);
    return k;
}

EnPixelData* Filled(u32 w, u32 h, const EnPixelFormat& kFormat, u8 uStart)
{
    EnPixelData* pk = new EnPixelData(w, h, kFormat, 1, 1);
    for (u32 i = 0; i < pk->GetSizeInBytes(0); ++i)
        pk->GetPixels(0)[i] = u8(uStart + i);
    return pk;
}

TEST_F(EnImageConverterTest, ThePlainConverterReadsOnlyEsfAndConvertsOnlyToItsOwnFormat)
{
    EnPointer<EnImageConverter> sp(new EnImageConverter);
    const std::string kDds = Write("a.dds", std::vector<u8>(200, 0));
    EXPECT_FALSE(sp->CanReadImageFile(kDds.c_str()));
    EXPECT_FALSE(sp->ReadImageFile(kDds.c_str(), nullptr));
    EXPECT_FALSE(sp->CanConvertPixelData(F::RGB24, F::RGBA32));
    EXPECT_TRUE(sp->CanConvertPixelData(F::RGB24, F::RGB24));

    EnPointer<EnPixelData> spImage(Filled(2, 1, F::RGB24, 1));
    EXPECT_FALSE(sp->ConvertPixelData(*spImage, F::RGBA32, nullptr, false));
    EXPECT_EQ(sp->ConvertPixelData(*spImage, F::RGB24, spImage, false), spImage.Get());
    EnPointer<EnPixelData> spCopy(sp->ConvertPixelData(*spImage, F::RGB24, nullptr, false));
    ASSERT_TRUE(spCopy);
    EXPECT_NE(spCopy.Get(), spImage.Get());
    EXPECT_EQ(0, std::memcmp(spCopy->GetPixels(0), spImage->GetPixels(0), 6));
}

TEST_F(EnImageConverterTest, EsfImagesHoldingOnePixelDataObjectAreRead)
{
    EnPointer<EnPixelData> spImage(Filled(2, 2, F::RGBA32, 10));
    EnPointer<EnPixelData> spOther(Filled(1, 1, F::RGBA32, 0));
    const std::string kOne = Write("one.esf", EnSaveObjects({spImage}));
    const std::string kTwo = Write("two.esf", EnSaveObjects({spImage, spOther}));
    for (EnImageConverter* pk : {new EnImageConverter, static_cast<EnImageConverter*>(new EnDevImageConverter)}) {
        EnPointer<EnImageConverter> sp(pk);
        EXPECT_TRUE(sp->CanReadImageFile(kOne.c_str()));
        EnPointer<EnPixelData> spRead(sp->ReadImageFile(kOne.c_str(), nullptr));
        ASSERT_TRUE(spRead);
        EXPECT_TRUE(spRead->IsEqual(spImage));
        EXPECT_FALSE(sp->ReadImageFile(kTwo.c_str(), nullptr));
        F kFormat;
        bool bMip = true;
        u32 w = 0, h = 0, uFaces = 0;
        ASSERT_TRUE(sp->ReadImageFileInfo(kOne.c_str(), kFormat, bMip, w, h, uFaces));
        EXPECT_EQ(kFormat, F::RGBA32);
        EXPECT_FALSE(bMip);
        EXPECT_EQ(w, 2u);
        EXPECT_EQ(h, 2u);
        EXPECT_EQ(uFaces, 1u);
        EXPECT_FALSE(sp->ReadImageFileInfo(kTwo.c_str(), kFormat, bMip, w, h, uFaces));
    }
}

TEST_F(EnImageConverterTest, TheFullConverterAsksItsReadersInOrderByExtension)
{
    EnPointer<EnDevImageConverter> sp(new EnDevImageConverter);
    const std::vector<const std::type_info*> kOrder = {&typeid(EnEsfImageFileReader), &typeid(EnTgaImageFileReader),
                                                       &typeid(EnSgiImageFileReader), &typeid(EnDdsImageFileReader),
                                                       &typeid(EnBmpImageFileReader)};
    std::vector<const std::type_info*> kSeen;
    for (EnImageFileReader* pk : sp->GetReaders())
        kSeen.push_back(&typeid(*pk));
    EXPECT_EQ(kSeen, kOrder);
    // A Targa passes the ESF reader, which refuses the extension, and reaches the Targa reader.
    const std::string kTga = Write("kit.TGA", Tga2x2());
    EXPECT_TRUE(sp->CanReadImageFile(kTga.c_str()));
    EnPointer<EnPixelData> spRead(sp->ReadImageFile(kTga.c_str(), nullptr));
    ASSERT_TRUE(spRead);
    EXPECT_EQ(spRead->GetPixelFormat(), F::RGB24);
    EXPECT_EQ(spRead->GetPixels(0)[0], 1);
    EXPECT_EQ(spRead->GetPixels(0)[11], 12);
    EXPECT_FALSE(sp->CanReadImageFile((m_kRoot / "missing.tga").string().c_str()));
    EXPECT_FALSE(sp->CanReadImageFile(Write("a.png", Tga2x2()).c_str()));
}

TEST_F(EnImageConverterTest, WhichConversionsExist)
{
    EnPointer<EnDevImageConverter> sp(new EnDevImageConverter);
    const struct
    {
        const F &kS, &kD;
        bool bCan;
    } akCases[] = {
        {F::RGB24, F::RGBA32, true},         {F::RGBA32, F::DXT1, false},       {F::DXT5, F::RGBA32, true},
        {F::DXT1, F::DXT1, true},            {F::RGB24, F::BGR565_BE, true},    {F::RGBA32, F::BGRA4443_BE, true},
        {F::RGBA32, F::RGBA32_BE, true},     {F::PAL4, F::RGB24, true},         {F::PAL4, F::BGR565, false},
        {F::PAL8, F::BGR565, true},          {F::PAL8, F::PALA8, true},         {F::PAL8, F::PAL4, false},
        {F::RGB24, F::BUMPLUMA32, true},     {F::BUMP16, F::BUMPLUMA32, true},  {F::BUMP16, F::RGBA32, false},
        {F::RGBA5551, F::BGRA5551, true},    {F::RGBA5551, F::BGR565, false},   {F::BGRA32, F::ARGB32, true},
        {F::RGB24, F::R16F, false},          {F::RGB24, F::BGR24, true},
    };
    for (const auto& k : akCases)
        EXPECT_EQ(sp->CanConvertPixelData(k.kS, k.kD), k.bCan) << &k - akCases;
}

TEST_F(EnImageConverterTest, ThePipelineReturnsTheSourceMipmapsDecompressesAndRefuses)
{
    EnPointer<EnDevImageConverter> sp(new EnDevImageConverter);
    EnPointer<EnPixelData> spImage(Filled(256, 256, F::RGBA32, 0));
    EXPECT_EQ(sp->ConvertPixelData(*spImage, F::RGBA32, nullptr, false), spImage.Get());
    EnPointer<EnPixelData> spMip(sp->ConvertPixelData(*spImage, F::RGBA32, nullptr, true));
    ASSERT_TRUE(spMip);
    EXPECT_NE(spMip.Get(), spImage.Get());
    EXPECT_EQ(spMip->GetNumMipmapLevels(), 9u);
    EXPECT_EQ(spMip->GetWidth(8), 1u);

    // One DXT5 block: alpha 255 everywhere (a0 = a1 = 255), colour c0 = c1 = pure red, indices 0.
    EnPointer<EnPixelData> spDxt(new EnPixelData(4, 4, F::DXT5, 1, 1));
    const u8 auBlock[16] = {255, 255, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    std::memcpy(spDxt->GetPixels(0), auBlock, 16);
    EnPointer<EnPixelData> spRgba(sp->ConvertPixelData(*spDxt, F::RGBA32, nullptr, false));
    ASSERT_TRUE(spRgba);
    EXPECT_EQ(spRgba->GetPixelFormat(), F::RGBA32);
    const u8 auRed[4] = {0xF8, 0, 0, 255};
    EXPECT_EQ(0, std::memcmp(spRgba->GetPixels(0) + 4 * 15, auRed, 4));

    EXPECT_FALSE(sp->ConvertPixelData(*spImage, F::DXT1, nullptr, false));

    // Into a given destination of the asked format.
    EnPointer<EnPixelData> spSmall(Filled(2, 1, F::RGB24, 1));
    EnPointer<EnPixelData> spDest(new EnPixelData(2, 1, F::BGRA32, 1, 1));
    EXPECT_EQ(sp->ConvertPixelData(*spSmall, F::BGRA32, spDest, false), spDest.Get());
    const u8 auBgra[8] = {3, 2, 1, 255, 6, 5, 4, 255};
    EXPECT_EQ(0, std::memcmp(spDest->GetPixels(0), auBgra, 8));
}

TEST_F(EnImageConverterTest, MipmapsAverageAndTruncate)
{
    EnPointer<EnDevImageConverter> sp(new EnDevImageConverter);
    EnPointer<EnPixelData> spRow(new EnPixelData(4, 1, F::RGB24, 1, 1));
    const u8 auRow[12] = {0, 10, 255, 3, 20, 255, 100, 0, 1, 201, 1, 0};
    std::memcpy(spRow->GetPixels(0), auRow, 12);
    EnPointer<EnPixelData> spMip(sp->GenerateMipmapLevels(*spRow, nullptr));
    ASSERT_TRUE(spMip);
    ASSERT_EQ(spMip->GetNumMipmapLevels(), 3u);
    const u8 auLevel1[6] = {1, 15, 255, 150, 0, 0};
    EXPECT_EQ(0, std::memcmp(spMip->GetPixels(1), auLevel1, 6));
    const u8 auLevel2[3] = {75, 7, 127};
    EXPECT_EQ(0, std::memcmp(spMip->GetPixels(2), auLevel2, 3));

    // 2 x 2 blocks, alpha averaged like the colours; a 1-wide level averages vertical pairs.
    EnPointer<EnPixelData> spSquare(new EnPixelData(2, 4, F::RGBA32, 1, 1));
    for (u32 i = 0; i < 32; ++i)
        spSquare->GetPixels(0)[i] = u8(i * 8);
    EnPointer<EnPixelData> spChain(sp->GenerateMipmapLevels(*spSquare, nullptr));
    ASSERT_TRUE(spChain);
    ASSERT_EQ(spChain->GetNumMipmapLevels(), 3u);
    // Level 1 texel 0: bytes 0, 4, 8, 12 of level 0 -> (0 + 32 + 64 + 96) / 4 = 48.
    EXPECT_EQ(spChain->GetPixels(1)[0], 48);
    EXPECT_EQ(spChain->GetPixels(1)[3], 72);
    EXPECT_EQ(spChain->GetPixels(2)[0], (48 + 176) / 2);

    EnPointer<EnPixelData> spFloat(new EnPixelData(2, 2, F::RGBA32F, 1, 1));
    EXPECT_FALSE(sp->GenerateMipmapLevels(*spFloat, nullptr));
}

TEST_F(EnImageConverterTest, BumpMapsFromHeights)
{
    EnPointer<EnDevImageConverter> sp(new EnDevImageConverter);
    EnPointer<EnPixelData> spHeights(new EnPixelData(2, 2, F::RGB24, 1, 1));
    const u8 auHeights[12] = {10, 0, 0, 30, 0, 0, 15, 0, 0, 5, 0, 0};
    std::memcpy(spHeights->GetPixels(0), auHeights, 12);
    EnPointer<EnPixelData> spBump(sp->ConvertToBumpMap(*spHeights, F::BUMP16));
    ASSERT_TRUE(spBump);
    EXPECT_EQ(spBump->GetPixelFormat(), F::BUMP16);
    // Right minus this (last column: this minus left), below minus this (last row: this minus above).
    const u8 auBump[8] = {20, 5, 20, u8(5 - 30), u8(5 - 15), 5, u8(5 - 15), u8(5 - 30)};
    EXPECT_EQ(0, std::memcmp(spBump->GetPixels(0), auBump, 8));
    EnPointer<EnPixelData> spLuma(sp->ConvertToBumpMap(*spHeights, F::BUMPLUMA32_PLATFORM));
    ASSERT_TRUE(spLuma);
    const u8 auTexel0[4] = {10, 255, u8(5 - 128), u8(20 - 128)};
    EXPECT_EQ(0, std::memcmp(spLuma->GetPixels(0), auTexel0, 4));
    EnPointer<EnPixelData> spPal(new EnPixelData(2, 2, F::PAL8, 1, 1));
    EXPECT_FALSE(sp->ConvertToBumpMap(*spPal, F::BUMP16));
}

TEST_F(EnImageConverterTest, PlatformFormats)
{
    EnPointer<EnDevImageConverter> sp(new EnDevImageConverter);
    using T = EnTexture;
    using D = EnDevImageConverter;
    const struct
    {
        u32 eTarget, eLayout, eAlpha;
        const F& kSource;
        const F* pkExpected;
    } akCases[] = {
        {D::TARGET_DX9, T::LAYOUT_COLOR_16, T::ALPHA_FORMAT_BINARY, F::RGBA32, &F::BGRA5551},
        {D::TARGET_DX9, T::LAYOUT_COLOR_16, T::ALPHA_FORMAT_SMOOTH, F::RGBA32, &F::BGRA4444},
        {D::TARGET_DX9, T::LAYOUT_COLOR_16, T::ALPHA_FORMAT_NONE, F::RGBA32, &F::BGR565},
        {D::TARGET_DX9, T::LAYOUT_COLOR_32, T::ALPHA_FORMAT_NONE, F::RGBA32, &F::BGRX32},
        {D::TARGET_DX9, T::LAYOUT_COLOR_32, T::ALPHA_FORMAT_DEFAULT, F::RGB24, &F::BGRA32},
        {D::TARGET_DX9, T::LAYOUT_COMPRESSED, T::ALPHA_FORMAT_DEFAULT, F::DXT3, &F::DXT3},
        {D::TARGET_DX9, T::LAYOUT_COMPRESSED, T::ALPHA_FORMAT_SMOOTH, F::RGBA32, &F::DXT5},
        {D::TARGET_DX9, T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_DEFAULT, F::RGBA32, &F::BGRA32},
        {D::TARGET_DX9, T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_DEFAULT, F::BGR565, &F::BGR565},
        {D::TARGET_DX9, T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_DEFAULT, F::BGRA4444, &F::BGRA4444},
        {D::TARGET_DX9, T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_DEFAULT, F::PAL8, &F::DXT1},
        {D::TARGET_DX9, T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_DEFAULT, F::RGB24, &F::RGB24},
        {D::TARGET_DX9, T::LAYOUT_SINGLE_8, T::ALPHA_FORMAT_NONE, F::RGB24, &F::L8},
        {D::TARGET_DX9, T::LAYOUT_FLOAT_128, T::ALPHA_FORMAT_NONE, F::RGB24, &F::RGBA32F},
        {D::TARGET_D3D10, T::LAYOUT_COLOR_32, T::ALPHA_FORMAT_NONE, F::RGB24, &F::RGBA32},
        {D::TARGET_D3D10, T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_SMOOTH, F::BGRA4444, &F::BGR565},
        {D::TARGET_PALETTED_BE, T::LAYOUT_PALETTE_8, T::ALPHA_FORMAT_DEFAULT, F::RGBA32, &F::PALA8},
        {D::TARGET_PALETTED_BE, T::LAYOUT_BUMPMAP, T::ALPHA_FORMAT_DEFAULT, F::RGB24, &F::BUMPLUMA32_PLATFORM},
        {D::TARGET_CONSOLE_BE, T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_DEFAULT, F::RGBA16F, &F::RGBA16F_BE},
        {D::TARGET_ANY, T::LAYOUT_BUMPMAP, T::ALPHA_FORMAT_DEFAULT, F::PAL8, &F::RGBA32},
        {D::TARGET_ANY, T::LAYOUT_COLOR_16, T::ALPHA_FORMAT_DEFAULT, F::PAL8, &F::PAL8},
        {1, T::LAYOUT_COLOR_16, T::ALPHA_FORMAT_DEFAULT, F::PAL8, nullptr},
    };
    for (const auto& k : akCases) {
        T::FormatPreferences kPrefs;
        kPrefs.m_ePixelLayout = k.eLayout;
        kPrefs.m_eAlphaFmt = k.eAlpha;
        const F* pk = sp->GetPlatformFormat(k.eTarget, kPrefs, k.kSource, k.kSource);
        if (!k.pkExpected)
            EXPECT_FALSE(pk) << &k - akCases;
        else
            EXPECT_TRUE(pk && *pk == *k.pkExpected) << &k - akCases;
    }
    // Conversion to the chosen format: RGB24 to BGRX32 for a 32-bit layout without alpha.
    EnPointer<EnPixelData> spImage(Filled(2, 1, F::RGB24, 1));
    T::FormatPreferences kPrefs;
    kPrefs.m_ePixelLayout = T::LAYOUT_COLOR_32;
    kPrefs.m_eAlphaFmt = T::ALPHA_FORMAT_NONE;
    EnPointer<EnPixelData> spOut(sp->ConvertToPlatformFormat(D::TARGET_DX9, kPrefs, *spImage, F::RGB24));
    ASSERT_TRUE(spOut);
    EXPECT_EQ(spOut->GetPixelFormat(), F::BGRX32);
    EXPECT_EQ(spOut->GetPixels(0)[0], 3);
    kPrefs.m_ePixelLayout = T::LAYOUT_DEFAULT;
    kPrefs.m_eAlphaFmt = T::ALPHA_FORMAT_DEFAULT;
    EXPECT_EQ(sp->ConvertToPlatformFormat(D::TARGET_DX9, kPrefs, *spImage, F::RGB24), spImage.Get());
}

TEST_F(EnImageConverterTest, LevelFilesBecomeOneChain)
{
    EnPointer<EnDevImageConverter> sp(new EnDevImageConverter);
    const std::string kLevel0 = Write("l0.tga", Tga2x2());
    std::vector<u8> kOne = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0x20, 30, 20, 10};
    const std::string kLevel1 = Write("l1.tga", kOne);
    const char* apcNames[2] = {kLevel0.c_str(), kLevel1.c_str()};
    EnPointer<EnPixelData> sp2(sp->ReadMipmapLevelFiles(apcNames, 2, nullptr));
    ASSERT_TRUE(sp2);
    EXPECT_EQ(sp2->GetNumMipmapLevels(), 2u);
    const u8 auLevel1[3] = {10, 20, 30};
    EXPECT_EQ(0, std::memcmp(sp2->GetPixels(1), auLevel1, 3));
    const char* apcWrong[2] = {kLevel0.c_str(), kLevel0.c_str()};
    EXPECT_FALSE(sp->ReadMipmapLevelFiles(apcWrong, 2, nullptr));
    const char* apcMissing[2] = {kLevel0.c_str(), nullptr};
    EXPECT_FALSE(sp->ReadMipmapLevelFiles(apcMissing, 2, nullptr));
}

TEST_F(EnImageConverterTest, TheCurrentConverterIsReplacedByReference)
{
    EnImageConverter* pkBefore = EnImageConverter::GetImageConverter();
    EnPointer<EnImageConverter> spKeep(pkBefore);
    EnPointer<EnDevImageConverter> spDev(new EnDevImageConverter);
    EnImageConverter::SetImageConverter(spDev);
    EXPECT_EQ(EnImageConverter::GetImageConverter(), spDev.Get());
    EXPECT_EQ(spDev->GetRefCount(), 2u);
    EnImageConverter::SetImageConverter(spDev);
    EXPECT_EQ(spDev->GetRefCount(), 2u);
    EnImageConverter::SetImageConverter(pkBefore);
    EXPECT_EQ(spDev->GetRefCount(), 1u);
    char ac[8];
    EXPECT_TRUE(EnImageConverter::ConvertFilenameToPlatformSpecific("a\\b.tga", ac, sizeof(ac)));
    EXPECT_STREQ(ac, "a\\b.tga");
    EXPECT_FALSE(EnImageConverter::ConvertFilenameToPlatformSpecific("long\\name.tga", ac, sizeof(ac)));
}
} // namespace EnImageConverterTest
