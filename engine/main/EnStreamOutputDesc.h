// EnStreamOutputDesc: the stream-output description of a rendering pass: the names of its targets, bound in order,
// and whether output appends to their contents.
#pragma once

#include "engine/main/EnSharedString.h"

class EnStreamOutputDesc : public EnRefObject
{
public:
    EnStreamOutputDesc() = default;
    ~EnStreamOutputDesc() override;
    EnStreamOutputDesc(const EnStreamOutputDesc&) = delete;
    EnStreamOutputDesc& operator=(const EnStreamOutputDesc&) = delete;

    // Appends a target name; -1 when the 16-bit capacity is exhausted.
    i32 AddTargetName(const char* name);
    // Null past the used size.
    const char* GetTargetName(u32 index) const { return index < m_uSize ? m_pkNames[index].GetString() : nullptr; }
    u32 GetTargetCount() const { return m_uSize; }
    u32 GetCapacity() const { return m_uCapacity; }
    bool GetAppend() const { return m_bAppend; }
    void SetAppend(bool append) { m_bAppend = append; }

private:
    // Handles with their element count in front, released together.
    EnFixedString* m_pkNames = nullptr;
    u16 m_uCapacity = 0;
    u16 m_uSize = 0;
    u16 m_uNonNull = 0;
    u16 m_uGrowBy = 1;
    bool m_bAppend = false;
};
