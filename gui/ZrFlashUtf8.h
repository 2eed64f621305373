// ZrFlashUtf8: the game's texts to and from the player's UTF-8, over the player's own length and conversion
// routines; a refused text gives one warning and false, and the callers treat it as undefined.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"

class ZrFlashUtf8
{
public:
    static bool Encode(const ZrStringBase16& text, ZrString8& out);
    static bool Decode(const ZrStringBase8& text, ZrString16& out);
    // A NUL-terminated UTF-8 text, as the player hands them over.
    static bool Decode(const char* text, ZrString16& out);
};
