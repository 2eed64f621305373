// EnKeyChannelQueries: the key-channel queries that key-based interpolators and key-based evaluators answer alike
// from their own key accessors (channel count, key count, key array, stride).
#pragma once

#include "platform/ZrTypes.h"

#include <cfloat>
#include <cstring>

// The earliest first key and the latest last key over the channels (a key's first float is its time); [0, 0]
// without keys.
template <class T>
void EnKeyTimeRange(const T& k, f32& fBegin, f32& fEnd)
{
    fBegin = FLT_MAX;
    fEnd = -FLT_MAX;
    for (u16 c = 0; c < k.GetKeyChannelCount(); ++c) {
        const u8* pu = static_cast<const u8*>(k.GetKeyArray(c));
        const u32 n = k.GetKeyCount(c);
        if (!pu || n == 0)
            continue;
        f32 fFirst = 0.0f, fLast = 0.0f;
        std::memcpy(&fFirst, pu, sizeof fFirst);
        std::memcpy(&fLast, pu + size_t(n - 1) * k.GetKeyStride(c), sizeof fLast);
        fBegin = fFirst < fBegin ? fFirst : fBegin;
        fEnd = fLast > fEnd ? fLast : fEnd;
    }
    if (fBegin == FLT_MAX && fEnd == -FLT_MAX)
        fBegin = fEnd = 0.0f;
}

// The channel's key array plus index times its stride; null without keys.
template <class T>
void* EnKeyAddress(const T& k, u32 uIndex, u16 uChannel)
{
    u8* pu = static_cast<u8*>(k.GetKeyArray(uChannel));
    return pu ? pu + size_t(uIndex) * k.GetKeyStride(uChannel) : nullptr;
}
