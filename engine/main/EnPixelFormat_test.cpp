// EnPixelFormat tests: mask recognition, comparison under masks, channel order from masks, mip levels and the stream
// forms of old and new files.
#include "engine/main/EnPixelFormat.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnPixelFormatTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// Carries one pixel format in its stream data, as the persistent texture data does.
class PixelFormatHolder : public EnObject
{
public:
    void StreamLoad(EnStream& kStream) override
    {
        EnObject::StreamLoad(kStream);
        m_kFormat.LoadBinary(kStream);
    }
    void StreamSave(EnStream& kStream) override
    {
        EnObject::StreamSave(kStream);
        m_kFormat.SaveBinary(kStream);
    }
    EnPixelFormat m_kFormat;
};

EnObject* CreateHolder(const char* const*, u32)
{
    return new PixelFormatHolder;
}

// The meanings of the channels in order.
std::vector<u32> Meanings(const EnPixelFormat& k)
{
    std::vector<u32> kOut;
    for (u32 i = 0; i < k.GetChannelCount(); ++i)
        kOut.push_back(k.m_akChannels[i].m_uMeaning);
    return kOut;
}
} // namespace

TEST_F(EnPixelFormatTest, MasksAndComparison)
{
    EnPixelFormat kDefault;
    EnPixelFormat kRgb;
    kRgb.FromMasks(0, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    EXPECT_FALSE(kRgb.Matches(kDefault, EnPixelFormat::TEST_LAYOUT));
    EXPECT_TRUE(kRgb.Matches(kDefault, EnPixelFormat::TEST_FLAG0 | EnPixelFormat::TEST_TILING));
    EXPECT_EQ(Meanings(kRgb), (std::vector<u32>{0, 1, 2}));

    EnPixelFormat kHinted = kRgb;
    kHinted.m_iRendererHint = 5;
    EXPECT_TRUE(kHinted.Matches(kRgb, EnPixelFormat::TEST_HINT));
    EnPixelFormat kOtherHint = kRgb;
    kOtherHint.m_iRendererHint = 6;
    EXPECT_FALSE(kHinted.Matches(kOtherHint, EnPixelFormat::TEST_HINT));

    struct Row
    {
        u32 eFormat;
        u8 uBits;
        u32 auMasks[4];
        u32 eExpected;
        std::vector<u32> kMeanings;
    };
    const Row ROWS[] = {
        {1, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 1, {0, 1, 2, 3}},
        {1, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 1, {2, 1, 0, 3}},
        {0, 16, {0xF800, 0x07E0, 0x001F, 0}, 0, {2, 1, 0}},
        {0, 16, {0x7C00, 0x03E0, 0x001F, 0}, 16, {16}},
        {1, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, 1, {2, 1, 0, 3}},
        {8, 16, {1, 2, 3, 4}, 8, {5, 6}},
        {5, 0, {}, 5, {4}},
    };
    for (const Row& r : ROWS) {
        EnPixelFormat k;
        k.FromMasks(r.eFormat, r.uBits, r.auMasks[0], r.auMasks[1], r.auMasks[2], r.auMasks[3]);
        EXPECT_EQ(k.m_eFormat, r.eExpected) << r.eFormat << "/" << int(r.uBits);
        EXPECT_EQ(Meanings(k), r.kMeanings) << r.eFormat << "/" << int(r.uBits);
    }

    EnPixelFormat kFromChannels;
    kFromChannels.FromChannelMasks(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    EXPECT_EQ(Meanings(kFromChannels), (std::vector<u32>{0, 1, 2, 3}));
    EXPECT_EQ(kFromChannels.m_eFormat, u32(EnPixelFormat::FORMAT_RGBA));
    kFromChannels.FromChannelMasks(16, 0xF800, 0x07E0, 0x001F, 0);
    EXPECT_EQ(Meanings(kFromChannels), (std::vector<u32>{2, 1, 0}));
    EXPECT_EQ(kFromChannels.m_akChannels[1].m_uBits, 6);
    EXPECT_EQ(kFromChannels.m_eFormat, u32(EnPixelFormat::FORMAT_RGB));
}

TEST_F(EnPixelFormatTest, MipmapLevels)
{
    const u32 ROWS[][3] = {{256, 64, 9}, {1, 1, 1}, {0, 64, 0}, {64, 0, 0}, {300, 2, 9}, {3, 1, 2}};
    for (const auto& r : ROWS)
        EXPECT_EQ(EnPixelFormat::GetNumMipmapLevels(r[0], r[1]), r[2]) << r[0] << "x" << r[1];
}

TEST_F(EnPixelFormatTest, StreamFormsOfOldAndNewFiles)
{
    EnStream::RegisterCreateFunction("EnObject", &CreateHolder);
    // Up to 10.2.0.2: masks, then the record they name.
    EnEsfBuilder kOld;
    kOld.U32(1).U32(0xFF0000).U32(0xFF00).U32(0xFF).U32(0xFF000000).U32(0x120).U32(7).U32(7).U32(7);
    // Before 20.3.0.4 no extra byte, and the sign comes from the meaning and convention.
    EnEsfBuilder kMiddle;
    kMiddle.U32(8).U8(16).U32(0xFFFFFFFF).U32(0).U8(1).U32(0);
    kMiddle.U32(5).U32(0).U8(8).U8(0).U32(6).U32(2).U8(8).U8(0).U32(0).U32(1).U8(0).U8(0).U32(19).U32(5).U8(0).U8(1);
    EnEsfBuilder kNew;
    kNew.U32(0).U8(24).U32(3).U32(0).U8(1).U32(0).U8(7);
    kNew.U32(0).U32(0).U8(8).U8(0).U32(1).U32(0).U8(8).U8(0).U32(2).U32(0).U8(8).U8(0).U32(19).U32(5).U8(0).U8(0);
    struct Row
    {
        u32 uVersion;
        std::vector<u8> kBody;
    };
    const Row ROWS[] = {{0x0A020002, kOld.m_kBytes}, {0x14030003, kMiddle.m_kBytes}, {0x14030004, kNew.m_kBytes}};
    std::vector<EnPixelFormat> kLoaded;
    for (const Row& r : ROWS) {
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, EnEsfBuilder::File(r.uVersion, {{"EnObject", r.kBody}})))
            << r.uVersion << kStream.GetLastErrorMessage();
        kLoaded.push_back(static_cast<PixelFormatHolder*>(kStream.GetObjectAt(0))->m_kFormat);
    }
    EXPECT_EQ(kLoaded[0].m_uBitsPerPixel, 0x20);
    EXPECT_EQ(Meanings(kLoaded[0]), (std::vector<u32>{2, 1, 0, 3}));
    EXPECT_EQ(kLoaded[1].m_uExtra, 0);
    EXPECT_EQ(kLoaded[1].m_akChannels[0].m_uSigned, 1); // meaning 5
    EXPECT_EQ(kLoaded[1].m_akChannels[1].m_uSigned, 1); // meaning 6
    EXPECT_EQ(kLoaded[1].m_akChannels[2].m_uSigned, 1); // convention 1
    EXPECT_EQ(kLoaded[1].m_akChannels[3].m_uSigned, 0);
    EXPECT_EQ(kLoaded[2].m_uExtra, 1);
    EXPECT_EQ(kLoaded[2].m_iRendererHint, 3);

    // A save writes the newest form, which loads back the same.
    EnPointer<PixelFormatHolder> sp(new PixelFormatHolder);
    sp->m_kFormat = kLoaded[1];
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({sp})));
    EXPECT_TRUE(static_cast<PixelFormatHolder*>(kStream.GetObjectAt(0))->m_kFormat == kLoaded[1]);
    EnStream::UnregisterCreateFunction("EnObject");
}

TEST_F(EnPixelFormatTest, ExtraDataAndSrgbStayOutOfTheComparison)
{
    EnPixelFormat a = EnPixelFormat::RGBA32;
    EnPixelFormat b = a;
    b.m_uExtraData = 9;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b = a;
    b.m_uExtra = 1; // sRGB
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a.Matches(b, EnPixelFormat::TEST_EXTRA));
    b = a;
    b.m_iRendererHint = 21;
    EXPECT_TRUE(a == b);
    a.m_iRendererHint = 22;
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(EnPixelFormat::BGR565 != EnPixelFormat::BGR565_BE);
}

TEST_F(EnPixelFormatTest, MasksShiftsAndBitsFollowTheByteOrder)
{
    using P = EnPixelFormat;
    const struct
    {
        const P* m_pkFormat;
        u32 m_uComponent;
        u32 m_uMask, m_uShift, m_uBits;
    } rows[] = {
        {&P::BGR565, P::COMP_GREEN, 0x07E0, 5, 6},       {&P::BGR565_BE, P::COMP_GREEN, 0xE007, 13, 6},
        {&P::BGR565, P::COMP_RED, 0xF800, 11, 5},        {&P::BGR565, P::COMP_ALPHA, 0, 0, 0},
        {&P::RGBA32, P::COMP_ALPHA, 0xFF000000, 24, 8},  {&P::RGBA32_BE, P::COMP_RED, 0xFF000000, 24, 8},
        {&P::R32F, P::COMP_RED, 0xFFFFFFFF, 0, 32},      {&P::BGRA32, P::COMP_RED, 0x00FF0000, 16, 8},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.m_pkFormat->GetMask(row.m_uComponent), row.m_uMask) << row.m_uComponent;
        EXPECT_EQ(row.m_pkFormat->GetShift(row.m_uComponent), row.m_uShift) << row.m_uComponent;
        EXPECT_EQ(row.m_pkFormat->GetBits(row.m_uComponent), row.m_uBits) << row.m_uComponent;
    }
    const EnPixelFormat made = EnPixelFormat::CreateFromMasks(16, 0xF800, 0x07E0, 0x001F, 0);
    EXPECT_TRUE(made == EnPixelFormat::BGR565);
    EXPECT_EQ(EnPixelFormat::CreateFromMasks(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000).m_eFormat,
              u32(EnPixelFormat::FORMAT_RGBA));
}

TEST_F(EnPixelFormatTest, EveryStaticFormatTravelsThroughAStreamUnchanged)
{
    EnStream::RegisterCreateFunction("EnObject", &CreateHolder);
    u32 count = 0;
    const EnPixelFormat* const* formats = EnPixelFormat::GetStaticFormats(count);
    EXPECT_EQ(count, 45u);
    for (u32 i = 0; i < count; ++i) {
        EnPointer<PixelFormatHolder> sp(new PixelFormatHolder);
        sp->m_kFormat = *formats[i];
        EnStream stream;
        ASSERT_TRUE(EnLoadObjects(stream, EnSaveObjects({sp}))) << i;
        const EnPixelFormat& loaded = static_cast<PixelFormatHolder*>(stream.GetObjectAt(0))->m_kFormat;
        EXPECT_TRUE(loaded == *formats[i]) << i;
        EXPECT_TRUE(loaded.Matches(*formats[i], 0x3F)) << i;
    }
    // The old mask form maps onto the same records.
    EnPixelFormat old;
    old.FromMasks(EnPixelFormat::FORMAT_RGB, 16, 0xF800, 0x07E0, 0x001F, 0);
    EXPECT_TRUE(old == EnPixelFormat::BGR565);
    old.FromMasks(EnPixelFormat::FORMAT_RGBA, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    EXPECT_TRUE(old == EnPixelFormat::BGRA32);
    EnStream::UnregisterCreateFunction("EnObject");
}
