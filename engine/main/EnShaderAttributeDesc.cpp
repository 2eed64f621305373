// EnShaderAttributeDesc: the attribute name rule, typed values and ranges, and copying between descriptors.
#include "engine/main/EnShaderAttributeDesc.h"

#include "engine/main/EnMemAllocator.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{
u8* CopyBytes(const void* data, u32 size)
{
    if (!data || size == 0)
        return nullptr;
    u8* copy = static_cast<u8*>(EnMemMalloc(size));
    if (copy)
        std::memcpy(copy, data, size);
    return copy;
}

void FreeBytes(u8** data)
{
    EnMemFree(*data);
    *data = nullptr;
}
} // namespace

EnShaderAttributeDesc::~EnShaderAttributeDesc()
{
    ReleaseOwned();
    EnMemFree(m_pcMapName);
}

void EnShaderAttributeDesc::SetName(const char* name)
{
    EnShaderInfoBase::SetName(name);
    if (!m_pcName)
        return;
    bool replaced = false;
    for (char* c = m_pcName; *c; ++c)
        if (std::isspace(static_cast<unsigned char>(*c))) {
            *c = '_';
            replaced = true;
        }
    if (replaced) {
        // The warning has no output channel; it is composed bounded, as the shader tools expect.
        char warning[1024];
        std::snprintf(warning, sizeof(warning),
                      "%s Warning: Attempting to set an attribute name with spaces: \"%s\"\n    Replacing with \"%s\"\n",
                      "EnShaderAttributeDesc::SetName", name, m_pcName);
    }
}

u32 EnShaderAttributeDesc::GetValueSize(u32 type)
{
    switch (type) {
    case TYPE_BOOL: return 1;
    case TYPE_UNSIGNED_INT:
    case TYPE_FLOAT: return 4;
    case TYPE_POINT2: return 8;
    case TYPE_POINT3: return 12;
    case TYPE_POINT4:
    case TYPE_COLOR: return 16;
    case TYPE_MATRIX3: return 36;
    case TYPE_MATRIX4: return 64;
    default: return 0;
    }
}

u32 EnShaderAttributeDesc::Word(const float* values, u32 index)
{
    u32 word;
    std::memcpy(&word, values + index, 4);
    return word;
}

void EnShaderAttributeDesc::SetWord(float* values, u32 index, u32 word) { std::memcpy(values + index, &word, 4); }

void EnShaderAttributeDesc::StoreText(char** text, u32* size, const char* source)
{
    if (!source || !*source) {
        EnMemFree(*text);
        *text = nullptr;
        *size = 0;
        return;
    }
    const u32 needed = static_cast<u32>(std::strlen(source)) + 1;
    if (!*text || *size < needed) {
        EnMemFree(*text);
        *text = static_cast<char*>(EnMemMalloc(needed));
        *size = *text ? needed : 0;
        if (!*text)
            return;
    }
    std::memcpy(*text, source, needed);
}

void EnShaderAttributeDesc::ReleaseOwned()
{
    if (m_uType == TYPE_STRING) {
        EnMemFree(m_pcString);
        m_pcString = nullptr;
        m_uCapacity = 0;
    } else if (m_uType == TYPE_ARRAY) {
        FreeBytes(&m_pkArray);
        FreeBytes(&m_pkArrayMinimum);
        FreeBytes(&m_pkArrayMaximum);
        m_uCapacity = 0;
    }
}

void EnShaderAttributeDesc::SetType(u32 type)
{
    if (type == m_uType)
        return;
    ReleaseOwned();
    m_uType = type;
    if (type == TYPE_STRING || type == TYPE_ARRAY)
        m_uCapacity = 0;
}

void EnShaderAttributeDesc::SetValue_Bool(bool value)
{
    SetType(TYPE_BOOL);
    m_abValue[0] = value ? 1 : 0;
}

void EnShaderAttributeDesc::SetValue_String(const char* text)
{
    SetType(TYPE_STRING);
    StoreText(&m_pcString, &m_uCapacity, text);
}

void EnShaderAttributeDesc::SetValue_UnsignedInt(u32 value)
{
    SetType(TYPE_UNSIGNED_INT);
    SetWord(m_afValue, 0, value);
}

void EnShaderAttributeDesc::SetValue_Float(float value)
{
    SetType(TYPE_FLOAT);
    m_afValue[0] = value;
}

void EnShaderAttributeDesc::SetValueFloats(u32 type, u32 count, const float* values)
{
    SetType(type);
    if (values)
        std::memcpy(m_afValue, values, count * sizeof(float));
}

void EnShaderAttributeDesc::SetValue_Point2(const float* values) { SetValueFloats(TYPE_POINT2, 2, values); }
void EnShaderAttributeDesc::SetValue_Point3(const float* values) { SetValueFloats(TYPE_POINT3, 3, values); }
void EnShaderAttributeDesc::SetValue_Point4(const float* values) { SetValueFloats(TYPE_POINT4, 4, values); }
void EnShaderAttributeDesc::SetValue_Matrix4(const float* values) { SetValueFloats(TYPE_MATRIX4, 16, values); }

void EnShaderAttributeDesc::SetValue_Matrix3(const float* values)
{
    SetType(TYPE_MATRIX3);
    if (!values)
        return;
    // Each row sits in a 4-float slot whose fourth float stays as it was.
    for (u32 row = 0; row < 3; ++row)
        std::memcpy(m_afValue + row * 4, values + row * 3, 3 * sizeof(float));
}

void EnShaderAttributeDesc::SetValue_ColorA(float r, float g, float b, float a)
{
    const float values[4] = {r, g, b, a};
    SetValueFloats(TYPE_COLOR, 4, values);
}

void EnShaderAttributeDesc::SetValue_Texture(u32 slot, const char* mapName)
{
    SetType(TYPE_TEXTURE);
    SetWord(m_afValue, 0, slot);
    StoreText(&m_pcMapName, &m_uMapNameSize, mapName);
}

void EnShaderAttributeDesc::SetValue_Array(const void* data, u32 elementType, u32 elementSize, u32 elementCount)
{
    SetType(TYPE_ARRAY);
    FreeBytes(&m_pkArray);
    const u64 bytes = u64(elementSize) * elementCount;
    m_pkArray = bytes <= 0xFFFFFFFFu ? CopyBytes(data, static_cast<u32>(bytes)) : nullptr;
    m_uElementType = elementType;
    m_uElementSize = elementSize;
    m_uCapacity = elementCount;
}

bool EnShaderAttributeDesc::SetRange_UnsignedInt(u32 minimum, u32 maximum)
{
    if (m_uType != TYPE_UNSIGNED_INT && m_uType != TYPE_STRING)
        return false;
    SetWord(m_afMinimum, 0, minimum);
    SetWord(m_afMaximum, 0, maximum);
    return true;
}

bool EnShaderAttributeDesc::SetRange_Float(float minimum, float maximum)
{
    return SetRangeFloats(TYPE_FLOAT, 1, &minimum, &maximum);
}

bool EnShaderAttributeDesc::SetRangeFloats(u32 type, u32 count, const float* minimum, const float* maximum)
{
    if (m_uType != type || !minimum || !maximum)
        return false;
    std::memcpy(m_afMinimum, minimum, count * sizeof(float));
    std::memcpy(m_afMaximum, maximum, count * sizeof(float));
    return true;
}

bool EnShaderAttributeDesc::SetRange_Color(const float* minimumRgb, const float* maximumRgb)
{
    if (!minimumRgb || !maximumRgb)
        return false;
    const float minimum[4] = {minimumRgb[0], minimumRgb[1], minimumRgb[2], 1.0f};
    const float maximum[4] = {maximumRgb[0], maximumRgb[1], maximumRgb[2], 1.0f};
    return SetRangeFloats(TYPE_COLOR, 4, minimum, maximum);
}

bool EnShaderAttributeDesc::SetRange_Array(u32 elementSize, u32 elementCount, const void* minimum, const void* maximum)
{
    if (m_uType != TYPE_ARRAY || elementSize != m_uElementSize || elementCount != m_uCapacity)
        return false;
    FreeBytes(&m_pkArrayMinimum);
    FreeBytes(&m_pkArrayMaximum);
    const u64 bytes = u64(elementSize) * elementCount;
    if (minimum && maximum && bytes <= 0xFFFFFFFFu) {
        m_pkArrayMinimum = CopyBytes(minimum, static_cast<u32>(bytes));
        m_pkArrayMaximum = CopyBytes(maximum, static_cast<u32>(bytes));
    }
    return true;
}

EnShaderAttributeDesc* EnShaderAttributeDesc::CopyFrom(const EnShaderAttributeDesc& other)
{
    if (&other == this)
        return this;
    SetName(other.GetName());
    SetDescription(other.GetDescription());
    ReleaseOwned();
    EnMemFree(m_pcMapName);
    m_pcMapName = nullptr;
    m_uMapNameSize = 0;
    m_uType = other.m_uType;
    m_uFlags = other.m_uFlags;
    switch (m_uType) {
    case TYPE_BOOL:
        m_abValue[0] = other.m_abValue[0];
        break;
    case TYPE_STRING:
        m_pcString = nullptr;
        m_uCapacity = 0;
        StoreText(&m_pcString, &m_uCapacity, other.m_pcString);
        SetWord(m_afMinimum, 0, Word(other.m_afMinimum, 0));
        SetWord(m_afMaximum, 0, Word(other.m_afMaximum, 0));
        break;
    case TYPE_UNSIGNED_INT:
    case TYPE_FLOAT:
    case TYPE_POINT2:
    case TYPE_POINT3:
    case TYPE_POINT4:
    case TYPE_COLOR:
        std::memcpy(m_afValue, other.m_afValue, sizeof(m_afValue));
        std::memcpy(m_afMinimum, other.m_afMinimum, sizeof(m_afMinimum));
        std::memcpy(m_afMaximum, other.m_afMaximum, sizeof(m_afMaximum));
        break;
    case TYPE_MATRIX3:
    case TYPE_MATRIX4:
        std::memcpy(m_afValue, other.m_afValue, sizeof(m_afValue));
        break;
    case TYPE_TEXTURE:
        SetWord(m_afValue, 0, other.GetTextureSlot());
        StoreText(&m_pcMapName, &m_uMapNameSize, other.m_pcMapName);
        break;
    case TYPE_ARRAY: {
        m_pkArray = m_pkArrayMinimum = m_pkArrayMaximum = nullptr;
        m_uElementType = other.m_uElementType;
        m_uElementSize = other.m_uElementSize;
        m_uCapacity = other.m_uCapacity;
        const u64 bytes = u64(m_uElementSize) * m_uCapacity;
        if (bytes <= 0xFFFFFFFFu) {
            m_pkArray = CopyBytes(other.m_pkArray, static_cast<u32>(bytes));
            if (other.m_pkArrayMinimum && other.m_pkArrayMaximum) {
                m_pkArrayMinimum = CopyBytes(other.m_pkArrayMinimum, static_cast<u32>(bytes));
                m_pkArrayMaximum = CopyBytes(other.m_pkArrayMaximum, static_cast<u32>(bytes));
            }
        }
        break;
    }
    default:
        break;
    }
    return this;
}
