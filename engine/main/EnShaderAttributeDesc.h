// EnShaderAttributeDesc: one attribute a shader exposes to its material: a name without white space, a type, a value
// and, for numeric types, a range. Setting a value of another type first releases what the old type owned.
#pragma once

#include "engine/main/EnShaderInfo.h"

class EnShaderAttributeDesc : public EnShaderInfoBase
{
public:
    // Attribute type codes.
    enum EType : u32
    {
        TYPE_UNDEFINED = 0,
        TYPE_BOOL = 1,
        TYPE_STRING = 2,
        TYPE_UNSIGNED_INT = 3,
        TYPE_FLOAT = 4,
        TYPE_POINT2 = 5,
        TYPE_POINT3 = 6,
        TYPE_POINT4 = 7,
        TYPE_MATRIX3 = 8,
        TYPE_MATRIX4 = 9,
        TYPE_COLOR = 10,
        TYPE_TEXTURE = 11,
        TYPE_PROJECTION = 13,
        TYPE_ARRAY = 14,
    };
    enum : u32
    {
        FLAG_RANGED = 0x01,
        FLAG_SECONDARY = 0x02,
    };
    static constexpr u32 VALUE_FLOATS = 16;

    EnShaderAttributeDesc() = default;
    ~EnShaderAttributeDesc() override;

    // White space in the stored copy becomes "_".
    void SetName(const char* name) override;
    virtual EnShaderAttributeDesc* CopyFrom(const EnShaderAttributeDesc& other);

    static u32 GetValueSize(u32 type);
    u32 GetType() const { return m_uType; }
    u32 GetFlags() const { return m_uFlags; }
    void SetType(u32 type);
    void SetRanged(bool on) { SetFlagBit(FLAG_RANGED, on); }
    void SetSecondaryFlag(bool on) { SetFlagBit(FLAG_SECONDARY, on); }
    bool IsRanged() const { return (m_uFlags & FLAG_RANGED) != 0; }

    void SetValue_Bool(bool value);
    void SetValue_String(const char* text);
    void SetValue_UnsignedInt(u32 value);
    void SetValue_Float(float value);
    void SetValue_Point2(const float* values);
    void SetValue_Point3(const float* values);
    void SetValue_Point4(const float* values);
    // Nine floats, row by row.
    void SetValue_Matrix3(const float* values);
    void SetValue_Matrix4(const float* values);
    void SetValue_Color(float r, float g, float b) { SetValue_ColorA(r, g, b, 1.0f); }
    void SetValue_ColorA(float r, float g, float b, float a);
    void SetValue_Texture(u32 slot, const char* mapName);
    void SetValue_Array(const void* data, u32 elementType, u32 elementSize, u32 elementCount);

    bool SetRange_UnsignedInt(u32 minimum, u32 maximum);
    bool SetRange_Float(float minimum, float maximum);
    bool SetRange_Point2(const float* minimum, const float* maximum) { return SetRangeFloats(TYPE_POINT2, 2, minimum, maximum); }
    bool SetRange_Point3(const float* minimum, const float* maximum) { return SetRangeFloats(TYPE_POINT3, 3, minimum, maximum); }
    bool SetRange_Point4(const float* minimum, const float* maximum) { return SetRangeFloats(TYPE_POINT4, 4, minimum, maximum); }
    bool SetRange_Color(const float* minimumRgb, const float* maximumRgb);
    bool SetRange_ColorA(const float* minimum, const float* maximum) { return SetRangeFloats(TYPE_COLOR, 4, minimum, maximum); }
    bool SetRange_Array(u32 elementSize, u32 elementCount, const void* minimum, const void* maximum);

    bool GetValue_Bool() const { return m_abValue[0] != 0; }
    const char* GetValue_String() const { return m_pcString; }
    u32 GetValue_UnsignedInt() const { return Word(m_afValue, 0); }
    // The value's floats: one for float, up to 16; matrix3 rows sit in 4-float slots.
    const float* GetValue_Floats() const { return m_afValue; }
    const float* GetMinimum_Floats() const { return m_afMinimum; }
    const float* GetMaximum_Floats() const { return m_afMaximum; }
    u32 GetMinimum_UnsignedInt() const { return Word(m_afMinimum, 0); }
    u32 GetMaximum_UnsignedInt() const { return Word(m_afMaximum, 0); }
    u32 GetTextureSlot() const { return Word(m_afValue, 0); }
    const char* GetTextureMapName() const { return m_pcMapName; }
    u32 GetTextureMapNameSize() const { return m_uMapNameSize; }
    const void* GetArrayData() const { return m_pkArray; }
    const void* GetArrayMinimum() const { return m_pkArrayMinimum; }
    const void* GetArrayMaximum() const { return m_pkArrayMaximum; }
    u32 GetArrayElementType() const { return m_uElementType; }
    u32 GetArrayElementSize() const { return m_uElementSize; }
    // A string's buffer size, an array's element count, else 0.
    u32 GetCapacity() const { return m_uCapacity; }

private:
    void SetFlagBit(u32 bit, bool on) { m_uFlags = on ? (m_uFlags | bit) : (m_uFlags & ~bit); }
    void ReleaseOwned();
    void SetValueFloats(u32 type, u32 count, const float* values);
    bool SetRangeFloats(u32 type, u32 count, const float* minimum, const float* maximum);
    static u32 Word(const float* values, u32 index);
    static void SetWord(float* values, u32 index, u32 word);
    // Replaces *text with a copy held in a buffer of at least length + 1 bytes; null or empty frees it.
    static void StoreText(char** text, u32* size, const char* source);

    u32 m_uType = TYPE_UNDEFINED;
    u32 m_uFlags = 0;
    // Raw value bytes for the numeric, bool and texture types.
    union
    {
        float m_afValue[VALUE_FLOATS] = {};
        u8 m_abValue[VALUE_FLOATS * 4];
    };
    float m_afMinimum[VALUE_FLOATS] = {};
    float m_afMaximum[VALUE_FLOATS] = {};
    char* m_pcString = nullptr;
    u8* m_pkArray = nullptr;
    u8* m_pkArrayMinimum = nullptr;
    u8* m_pkArrayMaximum = nullptr;
    u32 m_uElementType = 0;
    u32 m_uElementSize = 0;
    u32 m_uCapacity = 0;
    char* m_pcMapName = nullptr;
    u32 m_uMapNameSize = 0;
};
