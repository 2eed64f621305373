// EnExtraData: small named values attached to named engine objects; the base and every kind of the main library.
//
// Sections: the base; one value (string, binary, integer, float, boolean, vector, colour); lists (strings,
// switch strings, floats, integers); vertex weights.
#pragma once

#include "engine/main/EnColor.h"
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

// Declares what every extra-data kind has: record, stream and clone slots, create function.
#define EN_DECLARE_EXTRA_DATA(className)                                                                           \
    EN_DECLARE_RTTI(className)                                                                                     \
    EN_DECLARE_STREAM                                                                                              \
    EN_DECLARE_CLONING                                                                                             \
public:                                                                                                            \
    static EnObject* CreateObject(const char* const*, u32);

//-----------------------------------------------------------------------------
// One value
//-----------------------------------------------------------------------------

class EnBinaryExtraData : public EnExtraData
{
    EN_DECLARE_EXTRA_DATA(EnBinaryExtraData)

public:
    EnBinaryExtraData() = default;
    ~EnBinaryExtraData() override;

    // Copies the bytes (none for size 0).
    void SetValue(const void* pvData, u32 uSize);
    const u8* GetValue() const { return m_puData; }
    u32 GetSize() const { return m_uSize; }

private:
    u8* m_puData = nullptr;
    u32 m_uSize = 0;
};

class EnIntegerExtraData : public EnExtraData
{
    EN_DECLARE_EXTRA_DATA(EnIntegerExtraData)

public:
    EnIntegerExtraData() = default;
    explicit EnIntegerExtraData(i32 iValue) : m_iValue(iValue) {}

    i32 GetValue() const { return m_iValue; }
    void SetValue(i32 iValue) { m_iValue = iValue; }

private:
    i32 m_iValue = 0;
};

class EnFloatExtraData : public EnExtraData
{
    EN_DECLARE_EXTRA_DATA(EnFloatExtraData)

public:
    EnFloatExtraData() = default;
    explicit EnFloatExtraData(f32 fValue) : m_fValue(fValue) {}

    f32 GetValue() const { return m_fValue; }
    void SetValue(f32 fValue) { m_fValue = fValue; }

private:
    f32 m_fValue = 0.0f;
};

class EnBooleanExtraData : public EnExtraData
{
    EN_DECLARE_EXTRA_DATA(EnBooleanExtraData)

public:
    EnBooleanExtraData() = default;
    explicit EnBooleanExtraData(bool bValue) : m_bValue(bValue) {}

    bool GetValue() const { return m_bValue; }
    void SetValue(bool bValue) { m_bValue = bValue; }

private:
    bool m_bValue = false;
};

class EnVectorExtraData : public EnExtraData
{
    EN_DECLARE_EXTRA_DATA(EnVectorExtraData)

public:
    EnVectorExtraData() = default;

    const f32* GetValue() const { return m_afVector; }
    void SetValue(f32 fX, f32 fY, f32 fZ, f32 fW)
    {
        m_afVector[0] = fX;
        m_afVector[1] = fY;
        m_afVector[2] = fZ;
        m_afVector[3] = fW;
    }

private:
    f32 m_afVector[4] = {};
};

class EnColorExtraData : public EnExtraData
{
    EN_DECLARE_EXTRA_DATA(EnColorExtraData)

public:
    EnColorExtraData() : m_kColor(0.0f, 0.0f, 0.0f, 1.0f) {}

    const EnColorA& GetValue() const { return m_kColor; }
    void SetValue(const EnColorA& kColor) { m_kColor = kColor; }

private:
    EnColorA m_kColor; // opaque black when new
};

//-----------------------------------------------------------------------------
// Lists
//-----------------------------------------------------------------------------

class EnStringsExtraData : public EnExtraData
{
    EN_DECLARE_EXTRA_DATA(EnStringsExtraData)

public:
    EnStringsExtraData() = default;
    ~EnStringsExtraData() override;

    // Copies the texts; null entries stay null.
    void SetArray(u32 uSize, const char* const* ppcValues);
    u32 GetSize() const { return m_uSize; }
    const char* GetValue(u32 uIndex) const { return uIndex < m_uSize && m_ppcValue ? m_ppcValue[uIndex] : nullptr; }

protected:
    u32 m_uSize = 0;
    char** m_ppcValue = nullptr;
};

// A list of texts with the selected one.
class EnSwitchStringExtraData : public EnExtraData
{
    EN_DECLARE_EXTRA_DATA(EnSwitchStringExtraData)

public:
    EnSwitchStringExtraData() = default;
    ~EnSwitchStringExtraData() override;

    void SetArray(u32 uSize, const char* const* ppcValues);
    u32 GetSize() const { return m_uSize; }
    const char* GetValue(u32 uIndex) const { return uIndex < m_uSize && m_ppcValue ? m_ppcValue[uIndex] : nullptr; }
    i32 GetIndex() const { return m_iIndex; }
    void SetIndex(i32 iIndex) { m_iIndex = iIndex; }

private:
    u32 m_uSize = 0;
    char** m_ppcValue = nullptr;
    i32 m_iIndex = -1;
};

class EnFloatsExtraData : public EnExtraData
{
    EN_DECLARE_EXTRA_DATA(EnFloatsExtraData)

public:
    EnFloatsExtraData() = default;
    EnFloatsExtraData(u32 uSize, const f32* pfValues) { SetArray(uSize, pfValues); }
    ~EnFloatsExtraData() override;

    // Copies the values; a null array or size 0 empties the list.
    void SetArray(u32 uSize, const f32* pfValues);
    // False, and nothing changes, for an index not below the size.
    bool SetValue(u32 uIndex, f32 fValue);
    // 0.0 for an index not below the size.
    f32 GetValue(u32 uIndex) const { return uIndex < m_uSize ? m_pfValue[uIndex] : 0.0f; }
    u32 GetSize() const { return m_uSize; }
    const f32* GetArray() const { return m_pfValue; }

private:
    u32 m_uSize = 0;
    f32* m_pfValue = nullptr;
};

class EnIntegersExtraData : public EnExtraData
{
    EN_DECLARE_EXTRA_DATA(EnIntegersExtraData)

public:
    EnIntegersExtraData() = default;
    ~EnIntegersExtraData() override;

    void SetArray(u32 uSize, const i32* piValues);
    i32 GetValue(u32 uIndex) const { return uIndex < m_uSize ? m_piValue[uIndex] : 0; }
    u32 GetSize() const { return m_uSize; }
    const i32* GetArray() const { return m_piValue; }

private:
    u32 m_uSize = 0;
    i32* m_piValue = nullptr;
};

//-----------------------------------------------------------------------------
// Vertex weights
//-----------------------------------------------------------------------------

// Carries nothing in files, not even its name; holders drop it once a load is linked.
class EnVertWeightsExtraData : public EnExtraData
{
    EN_DECLARE_RTTI(EnVertWeightsExtraData)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static EnObject* CreateObject(const char* const*, u32);
};
