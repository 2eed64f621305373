// EnGlobalConstantEntry: one named shader constant any program may read, with its attribute type and its data; its
// reference count counts the registrations of the key.
#pragma once

#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"

class EnGlobalConstantEntry : public EnRefObject
{
public:
    EnGlobalConstantEntry(const EnFixedString& kKey, u32 uType) : m_kKey(kKey), m_uType(uType) {}
    ~EnGlobalConstantEntry() override;
    EnGlobalConstantEntry(const EnGlobalConstantEntry&) = delete;
    EnGlobalConstantEntry& operator=(const EnGlobalConstantEntry&) = delete;

    const EnFixedString& GetKey() const { return m_kKey; }
    u32 GetType() const { return m_uType; }
    u32 GetDataSize() const { return m_uDataSize; }
    u8* GetData() const { return m_pkData; }
    // A larger size replaces the buffer, so the data size never shrinks; data (when given) copies uSize bytes. False
    // when no buffer could be had.
    bool SetData(u32 uSize, const void* pvData);

private:
    EnFixedString m_kKey;
    u32 m_uType;
    u32 m_uDataSize = 0;
    u8* m_pkData = nullptr;
};
