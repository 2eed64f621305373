// EnLogRegistry: the engine's 16 log slots and 32 message channels; the game binds channels to callback slots to
// route engine messages into its own logger.
#pragma once

#include "platform/ZrTypes.h"

using EnLogCallback = void (*)(u32 channel, const char* text, void* context);

class EnLogRegistry
{
public:
    static constexpr u32 MAX_LOGS = 16;
    static constexpr u32 MAX_CHANNELS = 32;
    static constexpr i32 NO_SLOT = -1;

    // The first free slot takes the callback; -1 when all 16 are in use or the callback is null.
    static i32 AddCallbackLog(EnLogCallback callback, void* context);
    static void RemoveLog(i32 slot);
    // Routes a channel to a slot (-1 unbinds).
    static bool BindChannel(u32 channel, i32 slot);
    // Hands text to the slot bound to channel; false when nothing took it.
    static bool Log(u32 channel, const char* text);
    static u32 GetLogCount();
    // Empties every slot and binding (the state the process starts in).
    static void Clear();
};
