// ZrWaveCapture: what the tests that hear the game share: an OpenAL Soft configuration whose only device is its wave
// writer (float stereo, real time), the reading of what it wrote and the bursts of sound in it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Writes the configuration into the folder; ALSOFT_CONF names the answer, the writer's output goes to wavePath.
inline std::string ZrWriteWaveWriterConfig(const std::string& folder, const std::string& wavePath)
{
    const std::string path = folder + "/alsoft-wave.conf";
    std::ofstream(path) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = float32\nfrequency = 48000\n"
                           "output-limiter = false\ndither = false\nhrtf = false\n[wave]\nfile = "
                        << wavePath << "\n";
    return path;
}

struct ZrWaveCapture
{
    uint32_t m_uRate = 0;
    uint32_t m_uChannels = 0;
    std::vector<float> m_kSamples; // interleaved
};

struct ZrWaveBurst
{
    double m_dStart; // seconds from the file's start
    double m_dEnd;
    float m_fPeak;
};

// Reads a float WAV as the writer makes it (plain or extensible format); false when it is none.
inline bool ZrReadFloatWave(const std::string& path, ZrWaveCapture& out)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    auto u16 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    bool isFloat = false;
    uint32_t bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        uint32_t size = u32(at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + size <= bytes.size()) {
            const uint32_t tag = u16(body);
            out.m_uChannels = u16(body + 2);
            out.m_uRate = u32(body + 4);
            bits = u16(body + 14);
            // Extensible: the sub-format's first two bytes are the plain tag.
            isFloat = tag == 3 || (tag == 0xFFFE && size >= 26 && u16(body + 24) == 3);
        } else if (id == "data") {
            // A writer that was not closed leaves the size unset: take what is there.
            if (size == 0 || body + size > bytes.size())
                size = uint32_t(bytes.size() - body);
            if (!isFloat || bits != 32 || out.m_uChannels == 0)
                return false;
            out.m_kSamples.resize(size / 4);
            std::memcpy(out.m_kSamples.data(), bytes.data() + body, out.m_kSamples.size() * 4);
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}

// The stretches where any channel exceeds the threshold, joined across quiet gaps shorter than gapSeconds.
inline std::vector<ZrWaveBurst> ZrFindWaveBursts(const ZrWaveCapture& wave, float threshold, double gapSeconds)
{
    std::vector<ZrWaveBurst> bursts;
    if (!wave.m_uChannels || !wave.m_uRate)
        return bursts;
    const size_t frames = wave.m_kSamples.size() / wave.m_uChannels;
    const double gapFrames = gapSeconds * wave.m_uRate;
    size_t lastLoud = 0;
    bool open = false;
    for (size_t frame = 0; frame < frames; ++frame) {
        float peak = 0.0f;
        for (uint32_t c = 0; c < wave.m_uChannels; ++c)
            peak = std::fmax(peak, std::fabs(wave.m_kSamples[frame * wave.m_uChannels + c]));
        if (peak <= threshold)
            continue;
        if (!open || double(frame - lastLoud) > gapFrames) {
            bursts.push_back(ZrWaveBurst{double(frame) / wave.m_uRate, double(frame) / wave.m_uRate, 0.0f});
            open = true;
        }
        bursts.back().m_dEnd = double(frame + 1) / wave.m_uRate;
        bursts.back().m_fPeak = std::fmax(bursts.back().m_fPeak, peak);
        lastLoud = frame;
    }
    return bursts;
}

// The amplitude of one frequency in the first channel over the frames [first, first + count) (Goertzel).
inline double ZrWaveToneLevel(const ZrWaveCapture& wave, size_t first, size_t count, double frequency)
{
    if (!wave.m_uChannels || !wave.m_uRate || count == 0)
        return 0.0;
    const double step = 2.0 * 3.14159265358979323846 * frequency / wave.m_uRate;
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < count && (first + i) * wave.m_uChannels < wave.m_kSamples.size(); ++i) {
        const double value = wave.m_kSamples[(first + i) * wave.m_uChannels];
        re += value * std::cos(step * double(i));
        im += value * std::sin(step * double(i));
    }
    return 2.0 * std::sqrt(re * re + im * im) / double(count);
}
