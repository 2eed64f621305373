// ZrSoundSampleWriter: writes 16-bit PCM as a WAV file or encodes it as Ogg Vorbis (fixed quality and stream serial,
// so the same samples give the same bytes); the audio tool makes the game's banks with it.
#pragma once

#include "platform/ZrTypes.h"

#include <vector>

namespace ZrSound
{
std::vector<u8> WriteWav(const std::vector<i16>& pcm, u32 channels, u32 rate);
// False when the encoder refuses the format.
bool WriteOgg(const std::vector<i16>& pcm, u32 channels, u32 rate, std::vector<u8>& out);
} // namespace ZrSound
