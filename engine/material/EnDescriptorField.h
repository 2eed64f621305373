// EnDescriptorField: one named bit field of a descriptor's words (word, shift, width), the read and write of a field
// and the text form of a field table, shared by the standard material's three descriptor kinds.
#pragma once

#include "platform/ZrTypes.h"

class EnString;

struct EnDescriptorField
{
    const char* m_pcName;
    u8 m_uWord;
    u8 m_uShift;
    u8 m_uWidth;
};

inline u32 EnDescriptorFieldMask(const EnDescriptorField& k)
{
    return k.m_uWidth >= 32 ? 0xFFFFFFFFu : ((1u << k.m_uWidth) - 1u);
}

inline u32 EnGetDescriptorField(const u32* puWords, const EnDescriptorField& k)
{
    return (puWords[k.m_uWord] >> k.m_uShift) & EnDescriptorFieldMask(k);
}

// Values wider than the field keep only its low bits.
inline void EnSetDescriptorField(u32* puWords, const EnDescriptorField& k, u32 uValue)
{
    const u32 uMask = EnDescriptorFieldMask(k) << k.m_uShift;
    puWords[k.m_uWord] = (puWords[k.m_uWord] & ~uMask) | ((uValue << k.m_uShift) & uMask);
}

// One line per field in table order, "NAME = value" in decimal, lines joined by "\n" and no line break after the
// last; appended to the text (with a "\n" first when it is not empty).
void EnAppendDescriptorText(EnString& kText, const u32* puWords, const EnDescriptorField* pkFields, u32 uFieldCount);
