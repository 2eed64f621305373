// EnShaderInfo: the counted records that describe shaders and shader libraries (names, version ranges, settings),
// the names of the material options render objects require, and the attribute type tables the renderers read.
//
// Sections: named records; shader information; library information; material options and type tables.
#pragma once

#include "engine/main/EnPtrArray.h"
#include "engine/main/EnSharedString.h"

//-----------------------------------------------------------------------------
// named records
//-----------------------------------------------------------------------------

// A name and a description, each an owned copy or null.
class EnShaderInfoBase : public EnRefObject
{
public:
    EnShaderInfoBase() = default;
    ~EnShaderInfoBase() override;
    EnShaderInfoBase(const EnShaderInfoBase&) = delete;
    EnShaderInfoBase& operator=(const EnShaderInfoBase&) = delete;

    virtual const char* GetName() const { return m_pcName; }
    virtual const char* GetDescription() const { return m_pcDescription; }
    // A null or empty text leaves the field null.
    virtual void SetName(const char* name);
    virtual void SetDescription(const char* description);

protected:
    // Frees the old copy and stores a copy of text, or null.
    static void CopyText(char** field, const char* text);

    char* m_pcName = nullptr;
    char* m_pcDescription = nullptr;
};

//-----------------------------------------------------------------------------
// shader information
//-----------------------------------------------------------------------------

class EnShaderInfo : public EnShaderInfoBase
{
public:
    static constexpr u32 RANGE_COUNT = 4;
    static constexpr u32 EMPTY_MINIMUM = 0xFFFFFFFF;
    // The flag bits that have accessors of their own.
    enum : u32
    {
        FLAG_BIT1 = 0x02,
        FLAG_BIT3 = 0x08,
        FLAG_BIT5 = 0x20,
    };

    EnShaderInfo();

    // An empty range has a minimum above its maximum. Ranges are numbered 0 to 3.
    virtual u32 GetMinimum(u32 range) const { return range < RANGE_COUNT ? m_auMinimum[range] : EMPTY_MINIMUM; }
    virtual u32 GetMaximum(u32 range) const { return range < RANGE_COUNT ? m_auMaximum[range] : 0; }
    // Widens the range to hold value.
    virtual void AddToRange(u32 range, u32 value);
    virtual u32 GetFlags() const { return m_uFlags; }
    virtual bool HasFlag(u32 flag) const { return (m_uFlags & flag) != 0; }
    virtual void SetFlags(u32 bits) { m_uFlags |= bits; }
    virtual void ClearFlags(u32 bits) { m_uFlags &= ~bits; }
    virtual void SetFlag(u32 flag, bool on) { on ? SetFlags(flag) : ClearFlags(flag); }

    u32 GetValue1() const { return m_uValue1; }
    u32 GetValue2() const { return m_uValue2; }
    u16 GetShortValue() const { return m_uShortValue; }
    u8 GetByte(u32 index) const { return index < 3 ? m_auBytes[index] : 0; }
    virtual void SetValue1(u32 value) { m_uValue1 = value; }
    virtual void SetValue2(u32 value) { m_uValue2 = value; }
    virtual void SetShortValue(u16 value) { m_uShortValue = value; }
    virtual void SetByte(u32 index, u8 value)
    {
        if (index < 3)
            m_auBytes[index] = value;
    }

private:
    u32 m_auMinimum[RANGE_COUNT];
    u32 m_auMaximum[RANGE_COUNT];
    u32 m_uFlags = 0;
    u32 m_uValue1 = 0;
    u32 m_uValue2 = 0;
    u16 m_uShortValue = 0xFFFF;
    u8 m_auBytes[3] = {0, 0, 0};
};

//-----------------------------------------------------------------------------
// library information
//-----------------------------------------------------------------------------

class EnShaderLibraryInfo : public EnShaderInfo
{
public:
    EnShaderLibraryInfo() : m_kInfos(0, 1) {}

    // False for null; otherwise stored in the first empty slot, or appended.
    bool AddShaderInfo(EnShaderInfo* info);
    u32 GetShaderInfoCount() const { return m_kInfos.GetEffectiveSize(); }
    EnShaderInfo* GetShaderInfo(u32 index) const { return m_kInfos.GetAt(index); }

private:
    EnObjectArray<EnShaderInfo> m_kInfos;
};

//-----------------------------------------------------------------------------
// material options and type tables
//-----------------------------------------------------------------------------

// What a render object may require of its material; index 0 has no name.
enum EMaterialOption : u32
{
    MATERIAL_OPTION_NONE = 0,
    MATERIAL_OPTION_TRANSFORM_SKINNED = 1,
    MATERIAL_OPTION_TRANSFORM_INSTANCED = 2,
    MATERIAL_OPTION_MORPHING = 3,
    MATERIAL_OPTION_COUNT = 4,
};

class EnShaderTables
{
public:
    static constexpr u32 ATTRIBUTE_TYPE_COUNT = 15;
    static constexpr u32 CONSTANT_TYPE_COUNT = 16;

    // Interns the option names and fills the tables; the main library's start-up calls it.
    static void Init();
    // The names go back to null.
    static void Shutdown();

    // Null for MATERIAL_OPTION_NONE, out of range, or while the main library does not run.
    static const EnFixedString& GetMaterialOptionName(u32 option);

    // Attribute type i as a byte and a word (i itself), and as the type bits 8-15 of a constant-map entry.
    static u8 ms_auAttributeTypeBytes[ATTRIBUTE_TYPE_COUNT];
    static u32 ms_auAttributeTypes[ATTRIBUTE_TYPE_COUNT];
    static bool ms_bAttributeTypesFilled;
    static u16 ms_auConstantTypeFlags[CONSTANT_TYPE_COUNT];
    static u32 ms_auConstantTypes[CONSTANT_TYPE_COUNT];
    static bool ms_bConstantTypesFilled;

private:
    static EnFixedString ms_akOptionNames[MATERIAL_OPTION_COUNT];
};
