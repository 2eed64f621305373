// ZrGuiTeamLogoNew: a club crest drawn by its movie from the club's 48-byte logo description. Least form: only the
// crest value the texture layers and lists hand to movies; the widget itself comes with the club widgets.
#pragma once

#include "core/ZrTypes.h"
#include "gui/ZrFlashValue.h"

class ZrGuiTeamLogoNew
{
public:
    static constexpr u32 LOGO_BYTES = 48;

    // [45 colour channels (15 colours 5-6-5, first byte high, as r / 31, g / 63, b / 31), the 14 bytes 32-45,
    // the high and low nibbles of byte 46].
    static void BuildLogoValue(const u8* logo, ZrFlashValue& out);
};
