// ZrVideoTool: the zrvideo command; writes one of the project's Ogg Theora videos, drawn here from a recipe (flat
// colour bars, frames that carry their number in their brightness, a sine tone), so the build makes the welcome
// video and the video tests' fixtures instead of committing them. The same name gives the same bytes.
//
// zrvideo NAME OUTPUT.ogv
//   welcome        320 x 240, 24 fps, 2 s, 4:2:0, eight flat colour bars, mono 22050 Hz tone of 440 Hz
//   theora_only    64 x 48, 1 s, no sound          format422 / format444: the same in 4:2:2 / 4:4:4
//   odd420         321 x 241 at (1, 1), 4:2:0      odd444: the same in 4:4:4
//   three_channels picture with three-channel sound
//   vorbis_only    sound without picture           corrupt_header: its second Theora header damaged
//   tiny           a whole video under 4096 bytes  seek10: 10 s, 64 x 48, frame k at luma 16 + k on the left, noise on the
//                  right, with the tone
//   seek10_silent  the same without sound
//   corrupt_frames theora_only of key frames, each damaged: frame numbers but no picture
#include "platform/video/ZrVideoOggWriter.h"
#include "tools/ZrToolFiles.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The welcome's bars, left to right, as flat Y'CbCr samples.
constexpr u8 WELCOME_BARS[8][3] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                                   {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128}};
constexpr f64 TONE_FREQUENCY = 440.0;

struct Recipe
{
    const char* m_pName;
    u32 m_uWidth, m_uHeight, m_uX, m_uY;
    u32 m_uPixelFormat;
    u32 m_uFrames; // 0: no picture
    u32 m_uChannels; // 0: no sound
    u32 m_uRate;
    bool m_bCorrupt;
    // 0 bars, 1 the frame number in the luma.
    u32 m_uContent;
    u32 m_uKeyFrameInterval;
    i32 m_iQuality;
    bool m_bCorruptFrames = false;
};

const Recipe RECIPES[] = {
    {"welcome", 320, 240, 0, 0, 0, 48, 1, 22050, false, 0, 24, 56},
    {"theora_only", 64, 48, 0, 0, 0, 24, 0, 0, false, 0, 12, 48},
    {"format422", 64, 48, 0, 0, 2, 24, 0, 0, false, 0, 12, 48},
    {"format444", 64, 48, 0, 0, 3, 24, 0, 0, false, 0, 12, 48},
    {"odd420", 321, 241, 1, 1, 0, 4, 0, 0, false, 0, 12, 32},
    {"odd444", 321, 241, 1, 1, 3, 4, 0, 0, false, 0, 12, 32},
    {"three_channels", 64, 48, 0, 0, 0, 24, 3, 22050, false, 0, 12, 48},
    {"vorbis_only", 0, 0, 0, 0, 0, 0, 1, 22050, false, 0, 12, 48},
    {"corrupt_header", 64, 48, 0, 0, 0, 24, 0, 0, true, 0, 12, 48},
    {"tiny", 16, 16, 0, 0, 0, 2, 0, 0, false, 0, 12, 0},
    {"seek10", 64, 48, 0, 0, 0, 240, 1, 22050, false, 1, 24, 40},
    {"seek10_silent", 64, 48, 0, 0, 0, 240, 0, 0, false, 1, 24, 40},
    {"corrupt_frames", 64, 48, 0, 0, 0, 24, 0, 0, false, 0, 1, 48, true},
};

// The Y'CbCr of picture pixel (x, y) of frame k.
void Sample(const Recipe& recipe, u32 frame, u32 x, u32 y, u8 out[3])
{
    if (recipe.m_uContent == 1) {
        // The left half carries the frame number; the right half is noise, so that pages hold few frames.
        u32 noise = (frame * 73856093u) ^ (x * 19349663u) ^ (y * 83492791u);
        noise = noise * 1103515245u + 12345u;
        out[0] = x < recipe.m_uWidth / 2 ? static_cast<u8>(16 + (frame < 239 ? frame : 239))
                                         : static_cast<u8>(16 + (noise >> 16) % 220);
        out[1] = 128;
        out[2] = 128;
        return;
    }
    (void)y;
    const u32 bar = x * 8 / recipe.m_uWidth;
    std::memcpy(out, WELCOME_BARS[bar < 8 ? bar : 7], 3);
}

bool Write(const Recipe& recipe, std::vector<u8>& bytes)
{
    ZrVideoOggWriter writer;
    ZrVideoOggWriter::Video video;
    video.m_uPictureWidth = recipe.m_uWidth;
    video.m_uPictureHeight = recipe.m_uHeight;
    video.m_uPictureX = recipe.m_uX;
    video.m_uPictureY = recipe.m_uY;
    video.m_uPixelFormat = recipe.m_uPixelFormat;
    video.m_uKeyFrameInterval = recipe.m_uKeyFrameInterval;
    video.m_iQuality = recipe.m_iQuality;
    video.m_bCorruptFrames = recipe.m_bCorruptFrames;
    ZrVideoOggWriter::Audio audio;
    audio.m_uChannels = recipe.m_uChannels;
    audio.m_uRate = recipe.m_uRate;
    if (!writer.Begin(recipe.m_uFrames ? &video : nullptr, recipe.m_uChannels ? &audio : nullptr,
                      recipe.m_bCorrupt))
        return false;
    // The sound lasts as long as the picture (1 s without one).
    const f64 seconds = recipe.m_uFrames ? recipe.m_uFrames / 24.0 : 1.0;
    const u32 sampleFrames = static_cast<u32>(seconds * recipe.m_uRate);
    u32 written = 0;
    const u32 frameWidth = writer.GetFrameWidth(), frameHeight = writer.GetFrameHeight();
    const u32 chromaWidth = recipe.m_uPixelFormat == 3 ? frameWidth : frameWidth / 2;
    const u32 chromaHeight = recipe.m_uPixelFormat == 0 ? frameHeight / 2 : frameHeight;
    std::vector<u8> planes[3];
    planes[0].resize(static_cast<size_t>(frameWidth) * frameHeight);
    planes[1].resize(static_cast<size_t>(chromaWidth) * chromaHeight);
    planes[2].resize(static_cast<size_t>(chromaWidth) * chromaHeight);
    auto writeSound = [&](u32 until, bool last) {
        std::vector<f32> samples;
        while (written < until) {
            const u32 count = until - written < 1024 ? until - written : 1024;
            samples.assign(static_cast<size_t>(count) * recipe.m_uChannels, 0.0f);
            for (u32 i = 0; i < count; ++i) {
                const f64 t = static_cast<f64>(written + i) / recipe.m_uRate;
                const f32 value = static_cast<f32>(0.5 * std::sin(2.0 * M_PI * TONE_FREQUENCY * t));
                for (u32 c = 0; c < recipe.m_uChannels; ++c)
                    samples[i * recipe.m_uChannels + c] = value;
            }
            if (!writer.WriteAudio(samples.data(), count, false))
                return false;
            written += count;
        }
        return !last || writer.WriteAudio(nullptr, 0, true);
    };
    for (u32 frame = 0; frame < recipe.m_uFrames; ++frame) {
        // Outside the picture the frame is black.
        std::memset(planes[0].data(), 16, planes[0].size());
        std::memset(planes[1].data(), 128, planes[1].size());
        std::memset(planes[2].data(), 128, planes[2].size());
        for (u32 y = 0; y < recipe.m_uHeight; ++y)
            for (u32 x = 0; x < recipe.m_uWidth; ++x) {
                u8 s[3];
                Sample(recipe, frame, x, y, s);
                const u32 fx = recipe.m_uX + x, fy = recipe.m_uY + y;
                planes[0][static_cast<size_t>(fy) * frameWidth + fx] = s[0];
                const u32 cx = chromaWidth == frameWidth ? fx : fx / 2;
                const u32 cy = chromaHeight == frameHeight ? fy : fy / 2;
                planes[1][static_cast<size_t>(cy) * chromaWidth + cx] = s[1];
                planes[2][static_cast<size_t>(cy) * chromaWidth + cx] = s[2];
            }
        const u8* const pointers[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
        const i32 strides[3] = {static_cast<i32>(frameWidth), static_cast<i32>(chromaWidth),
                                static_cast<i32>(chromaWidth)};
        if (!writer.WriteFrame(pointers, strides, frame + 1 == recipe.m_uFrames))
            return false;
        if (recipe.m_uChannels &&
            !writeSound(static_cast<u32>(static_cast<u64>(frame + 1) * sampleFrames / recipe.m_uFrames), false))
            return false;
    }
    if (recipe.m_uChannels && !writeSound(sampleFrames, true))
        return false;
    return writer.Finish(bytes);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zrvideo NAME OUTPUT.ogv\n");
        return 2;
    }
    for (const Recipe& recipe : RECIPES) {
        if (std::strcmp(recipe.m_pName, argv[1]) != 0)
            continue;
        std::vector<u8> bytes;
        if (!Write(recipe, bytes)) {
            std::fprintf(stderr, "zrvideo: the encoder refused %s\n", argv[1]);
            return 1;
        }
        if (!ZrToolWriteFile(argv[2], bytes)) {
            std::fprintf(stderr, "zrvideo: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "zrvideo: no video is named %s\n", argv[1]);
    return 2;
}
