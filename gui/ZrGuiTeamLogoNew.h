// ZrGuiTeamLogoNew: a club crest that the movie draws from the club's 48-byte logo description: 15 colours, 14
// pattern measures and the shape and pattern nibbles.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiTeamLogoNew : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ELogoCode : u32
    {
        METHOD_SET_LOGO = 256,
        METHOD_CLEAR_FLAG = 257,
    };
    static constexpr u32 LOGO_BYTES = 48, COLOR_COUNT = 15, MEASURE_COUNT = 14;
    static constexpr u32 FIRST_COLOR_BYTE = 2, FIRST_MEASURE_BYTE = 32, NIBBLE_BYTE = 46;

    // Method 256 with the crest value.
    void SetLogoData(const u8* logo);
    // The crest value without calling the movie: [[r/31, g/63, b/31 for each colour], [the 14 bytes], [high
    // nibble, low nibble of byte 46]]. The description is read whole: the caller passes all 48 bytes.
    static void BuildLogoValue(const u8* logo, ZrFlashValue& out);
    // The same from a copy of the bytes taken first.
    static void BuildLogoValueCopy(const u8* logo, ZrFlashValue& out);
    // Method 257 [false]; screens call it right after SetLogoData.
    void ClearFlag();
};
