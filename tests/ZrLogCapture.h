// ZrLogCapture: the logger's rings read back as text, for tests that check what was logged (every test binary).
#pragma once

#include "core/ZrLogger.h"

#include <string>

// A logger sink that appends to the std::string given as context.
inline void ZrTestStringSink(const void* bytes, u32 count, void* context)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), count);
}

// The ring of level as the dump writes it: "%08X " sequence prefixes and messages, oldest first.
inline std::string ZrTestLogText(u32 level)
{
    std::string out;
    ZrLogger::DumpRing(ZrLogger::s_pSingleton, level, ZrTestStringSink, &out);
    return out;
}

// How often text stands in the ring of level.
inline u32 ZrTestCountLog(u32 level, const std::string& text)
{
    const std::string out = ZrTestLogText(level);
    u32 count = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
        ++count;
    return count;
}
