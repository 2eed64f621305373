// ZrPlatformInput fuzz target: the pad feed's lines come from a file outside the program; whatever a line holds, it
// is either refused or names one of the controller's buttons and a state (or one of its axes and a value), and
// parsing it twice gives the same.
#include "platform/ZrPlatformInput.h"

#include "tests/ZrFuzzCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* line = reinterpret_cast<const char*>(data);
    const u32 length = size > 0xFFFF ? 0xFFFF : static_cast<u32>(size);
    u32 axis = 0;
    i16 value = 0;
    if (ZrPlatformParsePadFeedAxisLine(line, length, &axis, &value)) {
        // SDL numbers its controller's axes below 6; an axis line is never a button line.
        ZR_FUZZ_CHECK(axis < 6);
        u32 again = 0;
        i16 valueAgain = 0;
        ZR_FUZZ_CHECK(ZrPlatformParsePadFeedAxisLine(line, length, &again, &valueAgain));
        ZR_FUZZ_CHECK(again == axis && valueAgain == value);
        u32 button = 0;
        bool down = false;
        ZR_FUZZ_CHECK(!ZrPlatformParsePadFeedLine(line, length, &button, &down));
        return 0;
    }
    u32 button = 0;
    bool down = false;
    if (!ZrPlatformParsePadFeedLine(line, length, &button, &down))
        return 0;
    // SDL numbers its controller's buttons below 32.
    ZR_FUZZ_CHECK(button < 32);
    u32 again = 0;
    bool downAgain = false;
    ZR_FUZZ_CHECK(ZrPlatformParsePadFeedLine(line, length, &again, &downAgain));
    ZR_FUZZ_CHECK(again == button && downAgain == down);
    return 0;
}
