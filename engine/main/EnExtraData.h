// EnExtraData: small named values attached to named engine objects; the base and the string and vertex-weight kinds.
#pragma once

#include "engine/main/EnObject.h"
#include "engine/main/EnSharedString.h"

class EnExtraData : public EnObject
{
    EN_DECLARE_RTTI(EnExtraData)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    EnExtraData() = default;
    explicit EnExtraData(const EnFixedString& kName) : m_kName(kName) {}

    const EnFixedString& GetName() const { return m_kName; }
    void SetName(const EnFixedString& kName) { m_kName = kName; }

    // A holder saves only extra data that answer true.
    virtual bool IsStreamable() const { return true; }
    // A holder's clone gets clones only of extra data that answer true.
    virtual bool IsCloneable() const { return true; }

    static EnObject* CreateObject(const char* const*, u32);

protected:
    EnFixedString m_kName;
};

class EnStringExtraData : public EnExtraData
{
    EN_DECLARE_RTTI(EnStringExtraData)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    EnStringExtraData() = default;
    explicit EnStringExtraData(const EnFixedString& kValue) : m_kString(kValue) {}

    const EnFixedString& GetValue() const { return m_kString; }
    void SetValue(const EnFixedString& kValue) { m_kString = kValue; }

    static EnObject* CreateObject(const char* const*, u32);

private:
    EnFixedString m_kString;
};

// Carries nothing in files, not even its name; holders drop it once a load is linked.
class EnVertWeightsExtraData : public EnExtraData
{
    EN_DECLARE_RTTI(EnVertWeightsExtraData)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static EnObject* CreateObject(const char* const*, u32);
};
