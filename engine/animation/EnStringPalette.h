// EnStringPalette: older sequence files' block of NUL-terminated names addressed by byte offset; read only while
// such a file converts.
#pragma once

#include "engine/main/EnObject.h"

#include <vector>

class EnStringPalette : public EnObject
{
    EN_DECLARE_RTTI(EnStringPalette)
    EN_DECLARE_STREAM

public:
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);

    EnStringPalette() = default;
    // The used bytes; a palette made in code ends each text with its NUL.
    void SetBuffer(const char* pcBytes, u32 uLength);
    const char* GetBuffer() const { return m_kBuffer.data(); }
    u32 GetAllocatedSize() const { return u32(m_kBuffer.size()); }
    u32 GetLength() const { return m_uLength; }
    // The text at the offset, or null when the offset is not inside the used bytes or its text has no NUL there.
    const char* GetTextAt(u32 uOffset) const;

private:
    std::vector<char> m_kBuffer;
    u32 m_uLength = 0;
};
