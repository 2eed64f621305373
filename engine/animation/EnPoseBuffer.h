// EnPoseBuffer: the typed value arrays a sequence's evaluators write. Here: the handle that names one item, its
// channel type in the low 16 bits and its index in the high 16.
#pragma once

#include "platform/ZrTypes.h"

class EnPoseBufferHandle
{
public:
    EnPoseBufferHandle() = default;
    EnPoseBufferHandle(u16 uChannelType, u16 uIndex) : m_uValue(u32(uIndex) << 16 | uChannelType) {}
    u16 GetChannelType() const { return u16(m_uValue & 0xFFFF); }
    u16 GetChannelIndex() const { return u16(m_uValue >> 16); }
    u32 GetValue() const { return m_uValue; }
    bool IsValid() const { return m_uValue != 0; }

private:
    u32 m_uValue = 0;
};
