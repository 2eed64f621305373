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

// The records of the ring of level stored after the message numbered sequence (ZrLogger::GetSequence).
inline std::string ZrTestLogTextAfter(u32 level, u32 sequence)
{
    std::string out;
    ZrLogger::DumpRingAfter(ZrLogger::s_pSingleton, level, sequence, ZrTestStringSink, &out);
    return out;
}

inline u32 ZrTestCountIn(const std::string& out, const std::string& text)
{
    u32 count = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
        ++count;
    return count;
}

// How often text stands in the ring of level.
inline u32 ZrTestCountLog(u32 level, const std::string& text)
{
    return ZrTestCountIn(ZrTestLogText(level), text);
}

// How often text stands in the ring of level among the records stored after the message numbered sequence.
inline u32 ZrTestCountLogAfter(u32 level, u32 sequence, const std::string& text)
{
    return ZrTestCountIn(ZrTestLogTextAfter(level, sequence), text);
}
