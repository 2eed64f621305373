// ZrFxUtf8_fuzz: libFuzzer target for the player's UTF-8 routines. The input is decoded as UTF-8 and, read as
// UTF-16 units, encoded: an accepted text comes back unchanged through the other direction, and the lengths the
// routines announce are the lengths they write.
#include "platform/flash/ZrFxUtf8.h"
#include "tests/ZrFuzzCheck.h"

#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    i32 units = ZrFxUtf8::GetDecodedLength(text, size);
    if (units >= 0) {
        std::vector<char16_t> decoded(static_cast<size_t>(units) + 1, 0xFFFF);
        ZR_FUZZ_CHECK(ZrFxUtf8::Decode(text, size, decoded.data()));
        ZR_FUZZ_CHECK(decoded[units] == 0);
        i32 bytes = ZrFxUtf8::GetEncodedLength(decoded.data(), static_cast<u32>(units));
        ZR_FUZZ_CHECK(bytes == static_cast<i32>(size));
        std::vector<char> encoded(static_cast<size_t>(bytes) + 1, 'x');
        ZR_FUZZ_CHECK(ZrFxUtf8::Encode(decoded.data(), static_cast<u32>(units), encoded.data()));
        ZR_FUZZ_CHECK(encoded[bytes] == 0 && (size == 0 || std::memcmp(encoded.data(), text, size) == 0));
    }
    std::vector<char16_t> wide(size / 2);
    if (!wide.empty())
        std::memcpy(wide.data(), data, wide.size() * 2);
    i32 bytes = ZrFxUtf8::GetEncodedLength(wide.data(), static_cast<u32>(wide.size()));
    if (bytes >= 0) {
        std::vector<char> encoded(static_cast<size_t>(bytes) + 1);
        ZR_FUZZ_CHECK(ZrFxUtf8::Encode(wide.data(), static_cast<u32>(wide.size()), encoded.data()));
        ZR_FUZZ_CHECK(ZrFxUtf8::GetDecodedLength(encoded.data(), static_cast<size_t>(bytes)) ==
                      static_cast<i32>(wide.size()));
        std::vector<char16_t> back(wide.size() + 1);
        ZR_FUZZ_CHECK(ZrFxUtf8::Decode(encoded.data(), static_cast<size_t>(bytes), back.data()));
        ZR_FUZZ_CHECK(wide.empty() || std::memcmp(back.data(), wide.data(), wide.size() * 2) == 0);
    }
    return 0;
}
