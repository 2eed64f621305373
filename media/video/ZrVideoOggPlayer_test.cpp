// Video colour conversion tests: the channel values of known Y'CbCr samples, clamping at both ends, narrow texture
// components keeping the top bits, the chroma shared by a 4:2:0 block, and the byte order of every pixel size.
#include "media/video/ZrVideoOggPlayer.h"

#include "engine/main/EnPixelFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// A picture of width x height with every sample of a plane given; chroma planes sized for the layout.
struct Frame
{
    Frame(u32 width, u32 height, u32 chromaWidth, u32 chromaHeight, u8 y, u8 cb, u8 cr)
        : m_kY(width * height, y), m_kCb(chromaWidth * chromaHeight, cb), m_kCr(chromaWidth * chromaHeight, cr)
    {
        m_kPicture.m_akPlanes[0] = ZrVideoPlane{i32(width), i32(height), i32(width), m_kY.data()};
        m_kPicture.m_akPlanes[1] = ZrVideoPlane{i32(chromaWidth), i32(chromaHeight), i32(chromaWidth), m_kCb.data()};
        m_kPicture.m_akPlanes[2] = ZrVideoPlane{i32(chromaWidth), i32(chromaHeight), i32(chromaWidth), m_kCr.data()};
    }
    std::vector<u8> m_kY, m_kCb, m_kCr;
    ZrVideoPicture m_kPicture;
};

// The channels of one 4:4:4 pixel converted into RGBA32 (red in the low byte).
void Channels(u8 y, u8 cb, u8 cr, u32& red, u32& green, u32& blue)
{
    ZrVideoOggPlayer player;
    EXPECT_TRUE(player.BuildChannelTables(EnPixelFormat::RGBA32, ZrVideoOggPlayer::PIXEL_FORMAT_444));
    player.SetPictureArea(0, 0, 1, 1);
    Frame frame(1, 1, 1, 1, y, cb, cr);
    u32 pixel = 0;
    player.Convert(frame.m_kPicture, reinterpret_cast<u8*>(&pixel));
    red = pixel & 0xFF;
    green = (pixel >> 8) & 0xFF;
    blue = (pixel >> 16) & 0xFF;
}
} // namespace

TEST(VideoConversionTest, KnownSamplesGiveTheirChannelsClampedToTheByte)
{
    const struct
    {
        u8 m_uY, m_uCb, m_uCr;
        u32 m_uRed, m_uGreen, m_uBlue;
    } cases[] = {
        {235, 128, 128, 235, 235, 235}, {0, 128, 255, 144, 0, 0},       {16, 128, 128, 16, 16, 16},
        {255, 255, 255, 255, 131, 255}, {0, 0, 0, 0, 124, 0},           {128, 128, 128, 128, 128, 128},
    };
    for (const auto& row : cases) {
        u32 red = 0, green = 0, blue = 0;
        Channels(row.m_uY, row.m_uCb, row.m_uCr, red, green, blue);
        EXPECT_EQ(red, row.m_uRed) << int(row.m_uY) << " " << int(row.m_uCb) << " " << int(row.m_uCr);
        EXPECT_EQ(green, row.m_uGreen) << int(row.m_uY) << " " << int(row.m_uCb) << " " << int(row.m_uCr);
        EXPECT_EQ(blue, row.m_uBlue) << int(row.m_uY) << " " << int(row.m_uCb) << " " << int(row.m_uCr);
    }
}

// A 5-6-5 texture receives the top 5, 6 and 5 bits of each channel value.
TEST(VideoConversionTest, ANarrowComponentKeepsTheTopBits)
{
    ZrVideoOggPlayer player;
    ASSERT_TRUE(player.BuildChannelTables(EnPixelFormat::BGR565, ZrVideoOggPlayer::PIXEL_FORMAT_444));
    player.SetPictureArea(0, 0, 1, 1);
    Frame frame(1, 1, 1, 1, 200, 128, 128);
    u16 pixel = 0;
    player.Convert(frame.m_kPicture, reinterpret_cast<u8*>(&pixel));
    const u32 red = pixel >> EnPixelFormat::BGR565.GetShift(EnPixelFormat::COMP_RED) & 0x1F;
    const u32 green = pixel >> EnPixelFormat::BGR565.GetShift(EnPixelFormat::COMP_GREEN) & 0x3F;
    const u32 blue = pixel >> EnPixelFormat::BGR565.GetShift(EnPixelFormat::COMP_BLUE) & 0x1F;
    EXPECT_EQ(red, 200u >> 3);
    EXPECT_EQ(green, 200u >> 2);
    EXPECT_EQ(blue, 200u >> 3);
}

// In 4:2:0 each 2 x 2 block takes its Cb and Cr from one chroma sample; the picture offsets move all three planes.
TEST(VideoConversionTest, A420BlockSharesItsChromaAndOffsetsMoveThePlanes)
{
    ZrVideoOggPlayer player;
    ASSERT_TRUE(player.BuildChannelTables(EnPixelFormat::RGBA32, ZrVideoOggPlayer::PIXEL_FORMAT_420));
    Frame frame(6, 4, 3, 2, 100, 128, 128);
    // The chroma sample of the block at (2, 2) (chroma (1, 1)) is strongly red; luma varies inside it.
    frame.m_kCr[1 * 3 + 1] = 255;
    frame.m_kY[2 * 6 + 2] = 50;
    frame.m_kY[3 * 6 + 3] = 150;
    player.SetPictureArea(2, 2, 4, 2);
    std::vector<u32> out(4 * 2, 0);
    player.Convert(frame.m_kPicture, reinterpret_cast<u8*>(out.data()));
    u32 red[4], reference[4];
    Channels(50, 128, 255, red[0], reference[1], reference[2]);
    Channels(100, 128, 255, red[1], reference[1], reference[2]);
    Channels(150, 128, 255, red[3], reference[1], reference[2]);
    EXPECT_EQ(out[0] & 0xFF, red[0]);
    EXPECT_EQ(out[1] & 0xFF, red[1]);
    EXPECT_EQ(out[4] & 0xFF, red[1]);
    EXPECT_EQ(out[5] & 0xFF, red[3]);
    // The next block's chroma is neutral.
    EXPECT_EQ(out[2] & 0xFF, 100u);
    EXPECT_EQ(out[7] & 0xFF, 100u);
}

// Every size stores its low bytes, least significant first; the reserved layout writes nothing.
TEST(VideoConversionTest, EverySizeStoresItsLowBytesAndTheReservedLayoutNothing)
{
    const struct
    {
        const EnPixelFormat* m_pFormat;
        u32 m_uBytes;
    } cases[] = {{&EnPixelFormat::I8, 1}, {&EnPixelFormat::BGR565, 2}, {&EnPixelFormat::BGR24, 3},
                 {&EnPixelFormat::BGRA32, 4}};
    for (const auto& row : cases) {
        for (u32 layout : {ZrVideoOggPlayer::PIXEL_FORMAT_420, ZrVideoOggPlayer::PIXEL_FORMAT_422,
                           ZrVideoOggPlayer::PIXEL_FORMAT_444}) {
            ZrVideoOggPlayer player;
            ASSERT_TRUE(player.BuildChannelTables(*row.m_pFormat, layout));
            player.SetPictureArea(0, 0, 2, 2);
            Frame frame(2, 2, 2, 2, 235, 128, 128);
            std::vector<u8> out(2 * 2 * row.m_uBytes + 4, 0xAB);
            player.Convert(frame.m_kPicture, out.data());
            // What the 4:4:4 single pixel gives, as the texture's bytes.
            u32 expected = player.m_auRed[1024 + 235] | player.m_auGreen[1024 + 235] | player.m_auBlue[1024 + 235];
            for (u32 pixel = 0; pixel < 4; ++pixel)
                for (u32 b = 0; b < row.m_uBytes; ++b)
                    EXPECT_EQ(out[pixel * row.m_uBytes + b], u8(expected >> (8 * b))) << row.m_uBytes << " " << layout;
            EXPECT_EQ(out[4 * row.m_uBytes], 0xAB);
        }
        ZrVideoOggPlayer reserved;
        ASSERT_TRUE(reserved.BuildChannelTables(*row.m_pFormat, ZrVideoOggPlayer::PIXEL_FORMAT_RESERVED));
        reserved.SetPictureArea(0, 0, 2, 2);
        Frame frame(2, 2, 2, 2, 235, 128, 128);
        std::vector<u8> out(16, 0xAB);
        reserved.Convert(frame.m_kPicture, out.data());
        EXPECT_EQ(out[0], 0xAB);
    }
    ZrVideoOggPlayer player;
    EXPECT_FALSE(player.BuildChannelTables(EnPixelFormat::RGBA32, 4));
}
