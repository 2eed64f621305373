// ZrGenerationCodeText_fuzz: libFuzzer target for the text form of generation codes, read from scene and save XML.
// The input's first byte picks the block (the 100-byte person code or the 50-byte object code); the rest is the
// text. A text is accepted only at its exact length, never writes past the block, and an accepted text prints back
// as itself with upper-case digits.
#include "core/ZrLogger.h"
#include "tests/ZrFuzzCheck.h"
#include "world/ZrHumanMeshCollection.h"

#include <cctype>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrLogger::Create();
    if (size == 0 || size > 4096)
        return 0;
    const u32 block = (data[0] & 1) ? 50 : 100;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    u8 code[100 + 8];
    std::memset(code, 0xA5, sizeof(code));
    const bool ok = ZrHumanMeshCollection::GenerationCodeFromText(
        ZrStringBase8(text.data(), static_cast<u32>(text.size())), code, block);
    for (u32 i = block; i < sizeof(code); ++i)
        ZR_FUZZ_CHECK(code[i] == 0xA5);
    if (ok) {
        ZR_FUZZ_CHECK(text.size() == 2 + 2 * block);
        const ZrString8 back = ZrHumanMeshCollection::GenerationCodeToText(code, block);
        std::string upper = text;
        for (size_t i = 2; i < upper.size(); ++i)
            upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
        ZR_FUZZ_CHECK(std::string(back.CStr(), back.Length()) == upper);
    }
    return 0;
}
