// ZrLabel: 32-bit name hashes (h = h * 101 + unit) that key entities, events, settings and interned strings.
#pragma once

#include "platform/ZrTypes.h"

class ZrStringBase8;
class ZrStringBase16;

// A label keeps no text: equal numbers are equal labels. Safe as a static object (one u32).
class ZrLabel8
{
public:
    u32 m_uValue = 0;

    constexpr ZrLabel8() = default;
    // Null gives the empty label.
    ZrLabel8(const char* name) : m_uValue(name ? HashName(name) : 0) {}
    explicit ZrLabel8(const ZrStringBase8& name);

    static constexpr ZrLabel8 FromValue(u32 value)
    {
        ZrLabel8 label;
        label.m_uValue = value;
        return label;
    }

    // Bytes enter as signed values (0x80..0xFF add -128..-1).
    static u32 HashName(const char* name);
    static u32 HashNameN(const char* name, u32 n);
    // Folded through the tables of ZrText; a unit that is a table key adds the table's unsigned value.
    static u32 HashNameNoCase(const char* name);
    static u32 HashNameNoCaseN(const char* name, u32 n);
    static u32 HashNameLoose(const char* name);
    static u32 HashNameNoCaseLoose(const char* name);

    bool OpEq(const ZrLabel8& other) const { return m_uValue == other.m_uValue; }
    bool OpNe(const ZrLabel8& other) const { return m_uValue != other.m_uValue; }
    bool operator==(const ZrLabel8& other) const { return m_uValue == other.m_uValue; }
    bool operator!=(const ZrLabel8& other) const { return m_uValue != other.m_uValue; }
    u32 Hash() const { return m_uValue; }
    bool IsEmpty() const { return m_uValue == 0; }
};

class ZrLabel16
{
public:
    u32 m_uValue = 0;

    constexpr ZrLabel16() = default;
    ZrLabel16(const char16_t* name) : m_uValue(name ? HashName(name) : 0) {}
    explicit ZrLabel16(const ZrStringBase16& name);

    static constexpr ZrLabel16 FromValue(u32 value)
    {
        ZrLabel16 label;
        label.m_uValue = value;
        return label;
    }

    // Units enter unsigned, so an ASCII name gives the same number in both widths.
    static u32 HashName(const char16_t* name);
    static u32 HashNameN(const char16_t* name, u32 n);

    bool OpEq(const ZrLabel16& other) const { return m_uValue == other.m_uValue; }
    bool OpNe(const ZrLabel16& other) const { return m_uValue != other.m_uValue; }
    bool operator==(const ZrLabel16& other) const { return m_uValue == other.m_uValue; }
    bool operator!=(const ZrLabel16& other) const { return m_uValue != other.m_uValue; }
    u32 Hash() const { return m_uValue; }
    bool IsEmpty() const { return m_uValue == 0; }
};
