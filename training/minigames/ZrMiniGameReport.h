// ZrMiniGameReport: a test hook. With BTV_MINIGAME_REPORT set, the moments a road waits on in a mini-game played by
// hand (a player taken or given back, a round's end with the score so far, a shot) are said on the error stream, one
// line each (the engine keeps its log in rings), stamped with the level clock, so that a window run and its headless
// twin say the same lines.
#pragma once

#include "platform/ZrTypes.h"

#include <string>

class ZrPlayerBaseEntity;

class ZrMiniGameReport
{
public:
    // On when the variable is set, or while a test captures the lines.
    static bool IsEnabled();
    // One line "btv minigame: clock <seconds>: <text>".
    static void Say(f32 clock, const char* format, ...);
    // The player's id (0 without his data), as the training log names him.
    static u32 PlayerId(const ZrPlayerBaseEntity* player);
    // Lines go to the string instead of the error stream while it is set; null ends the capture.
    static void SetCaptureForTests(std::string* capture);
};
