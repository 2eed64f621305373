// ZrSoundOggReader_fuzz: libFuzzer target for the sound system's Ogg Vorbis bank reader. Whatever the bytes, a read
// either refuses with a reason and no samples, or gives 1 or 2 channels at 8000-48000 Hz and at most the longest
// sample's frames, all of them present.
#include "platform/sound/ZrSoundSampleReader.h"
#include "tests/ZrFuzzCheck.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    using namespace ZrSound;
    if (size > (1u << 20))
        return 0;
    SampleData sample;
    const char* error = nullptr;
    const i32 result = ReadOgg(data, static_cast<u32>(size), sample, &error);
    if (result != RESULT_OK) {
        ZR_FUZZ_CHECK(result == RESULT_ERR_FORMAT && error && std::strlen(error) > 0);
        ZR_FUZZ_CHECK(sample.m_kPcm.empty());
        return 0;
    }
    ZR_FUZZ_CHECK(sample.m_uChannels == 1 || sample.m_uChannels == 2);
    ZR_FUZZ_CHECK(sample.m_uRate >= MIN_RATE && sample.m_uRate <= MAX_RATE);
    ZR_FUZZ_CHECK(sample.m_uFrames > 0 && sample.m_uFrames <= MAX_FRAMES);
    ZR_FUZZ_CHECK(sample.m_kPcm.size() == size_t(sample.m_uFrames) * sample.m_uChannels);
    return 0;
}
