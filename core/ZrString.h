// ZrString: copy-on-write 8-bit and UTF-16 strings over shared counted buffers, their views and lists.
#pragma once

#include "core/ZrAssert.h"
#include "platform/ZrTypes.h"

class ZrString8;
class ZrString16;

// Header of a shared counted block: the strings' buffers, and other users' private blocks that start with a count.
// Bit 31 of the count marks a block that is being released.
struct LightRefObject
{
    u32 m_uCount;
    u32 m_uCapacity;

    static constexpr u32 RELEASE_MARK = 0x80000000u;

    // Atomic increment; a negative result means another thread is freeing the block.
    static void AddRef(u32* pCount);
    // Drops one reference of the block that starts with its count; frees it from the allocator with the last.
    static void Release(void* pBlock);
    // Drops one reference only while it is not the last; false (nothing done) for the last one.
    static bool ReleaseIfShared(u32* pCount);
    static void ReportConcurrentAccess();
};

//-----------------------------------------------------------------------------
// Bases and views: a length and a pointer, owning nothing.
//-----------------------------------------------------------------------------

class ZrStringBase8
{
public:
    u32 m_uLength = 0;
    const char* m_pText = nullptr;

    constexpr ZrStringBase8() = default;
    constexpr ZrStringBase8(const char* text, u32 length) : m_uLength(length), m_pText(text) {}

    u32 Length() const { return m_uLength; }
    bool IsEmpty() const { return m_uLength == 0; }
    // Never null: an unset text reads as "".
    const char* CStr() const { return m_pText ? m_pText : ""; }
    char operator[](u32 index) const
    {
        ZR_ASSERT(index < m_uLength);
        return m_pText[index];
    }
};

class ZrStringBase16
{
public:
    u32 m_uLength = 0;
    const char16_t* m_pText = nullptr;

    constexpr ZrStringBase16() = default;
    constexpr ZrStringBase16(const char16_t* text, u32 length) : m_uLength(length), m_pText(text) {}

    u32 Length() const { return m_uLength; }
    bool IsEmpty() const { return m_uLength == 0; }
    const char16_t* CStr() const { return m_pText ? m_pText : u""; }
    char16_t operator[](u32 index) const
    {
        ZR_ASSERT(index < m_uLength);
        return m_pText[index];
    }
};

// Views of constant or foreign text; safe as static objects (they own nothing).
class ZrConstString8 : public ZrStringBase8
{
public:
    constexpr ZrConstString8() = default;
    constexpr ZrConstString8(const char* text) : ZrStringBase8(text, CountUnits(text)) {}
    constexpr ZrConstString8(const char* text, u32 length) : ZrStringBase8(text, length) {}

private:
    static constexpr u32 CountUnits(const char* text)
    {
        u32 n = 0;
        while (text && text[n])
            ++n;
        return n;
    }
};

class ZrConstString16 : public ZrStringBase16
{
public:
    constexpr ZrConstString16() = default;
    constexpr ZrConstString16(const char16_t* text) : ZrStringBase16(text, CountUnits(text)) {}
    constexpr ZrConstString16(const char16_t* text, u32 length) : ZrStringBase16(text, length) {}

private:
    static constexpr u32 CountUnits(const char16_t* text)
    {
        u32 n = 0;
        while (text && text[n])
            ++n;
        return n;
    }
};

//-----------------------------------------------------------------------------
// ZrStringOf: what both widths share, written once
//-----------------------------------------------------------------------------

// The owning, copy-on-write string of one unit width. Self is the width's own class (ZrString8, ZrString16), so
// that results and assignments keep it; View is the width's base.
template <typename Unit, typename View, typename Self>
class ZrStringOf : public View
{
public:
    class List;

    ZrStringOf();
    explicit ZrStringOf(u32 capacity);
    ZrStringOf(const Unit* text);
    ZrStringOf(const Unit* text, u32 maxUnits);
    ZrStringOf(const View& view);
    // The 16-bit width widens the byte as a signed value.
    explicit ZrStringOf(char c);
    ZrStringOf(const ZrStringOf& other);
    ZrStringOf(ZrStringOf&& other) noexcept;
    ~ZrStringOf();

    Self& operator=(const ZrStringOf& other);
    Self& operator=(ZrStringOf&& other) noexcept;
    Self& operator=(const Unit* text);
    // Copies the units into this string's own buffer (no sharing).
    Self& operator=(const View& view);

    u32 Capacity() const;
    // Writable units: only after MakeWritable (or an edit) has made the buffer private.
    Unit* Data() { return const_cast<Unit*>(this->m_pText); }

    void Reserve(u32 capacity);
    void Reallocate(u32 capacity);
    void MakeWritable();
    void Append(const Unit* units, u32 count);
    void Append(const Unit* text);
    void Append(const View& text) { Append(text.m_pText, text.m_uLength); }
    void AppendChar(Unit c);
    void Insert(u32 index, const Unit* units, u32 count);
    void Erase(u32 index, u32 count);
    void Truncate(u32 length);
    void Clear() { Truncate(0); }
    void SetAt(u32 index, Unit c);
    Self Left(u32 count) const;
    Self Mid(u32 position) const;
    void ReplaceAll(const Unit* needle, u32 needleLength, const Unit* replacement, u32 replacementLength);
    void ReplaceAll(const Unit* needle, const Unit* replacement);

    bool operator==(const View& other) const;
    bool operator==(const Unit* text) const;
    Self operator+(const Unit* text) const;

    List Split(Unit separator) const;
    List Tokenize(const Unit* separators) const;

private:
    Self& AsSelf() { return static_cast<Self&>(*this); }
    const Self& AsSelf() const { return static_cast<const Self&>(*this); }
};

// Circular doubly linked list of strings with a sentinel; nodes come from the allocator.
template <typename Unit, typename View, typename Self>
class ZrStringOf<Unit, View, Self>::List
{
public:
    struct Link
    {
        Link* m_pNext;
        Link* m_pPrev;
    };
    struct Node : Link
    {
        Self m_str;
    };

    List();
    List(const List& other);
    List(List&& other) noexcept;
    List& operator=(const List& other);
    ~List();

    void Clear();
    void PushBack(const Self& str);
    u32 Count() const;
    bool IsEmpty() const { return m_sentinel.m_pNext == &m_sentinel; }
    // Null at the end.
    const Node* First() const { return Next(&m_sentinel); }
    const Node* Next(const Link* link) const { return link->m_pNext == &m_sentinel ? nullptr : static_cast<const Node*>(link->m_pNext); }
    // Null when index is past the end.
    const Self* At(u32 index) const;

private:
    Link m_sentinel;
};

//-----------------------------------------------------------------------------
// ZrString8
//-----------------------------------------------------------------------------

class ZrString8 : public ZrStringOf<char, ZrStringBase8, ZrString8>
{
public:
    using ZrStringOf::ZrStringOf;
    using ZrStringOf::operator=;
    using ZrStringOf::operator==;
    // Two strings of one width match exactly either way round, so C++20's reversed comparison is no rival.
    bool operator==(const ZrString8& other) const { return ZrStringOf::operator==(static_cast<const ZrStringBase8&>(other)); }

    void MakeLower();

    // Low 8 bits of each unit, up to the source's length or a zero unit.
    ZrString8& FromString16(const ZrStringBase16& source);
    // UTF-8 encoding of UTF-16 units (surrogates encoded one by one).
    ZrString8& FromUtf16(const ZrStringBase16& source);

    // Numbered placeholders: each call fills the first occurrence of the lowest "%digit" and returns a new string.
    ZrString8 Arg(const ZrStringBase8& arg, u32 width = 0, char fill = ' ') const;
    ZrString8 Arg(const char* arg) const;
    ZrString8 Arg(const ZrStringBase16& arg) const;
    ZrString8 Arg(u32 value, u32 width = 0, u32 radix = 10, char fill = ' ') const;
    ZrString8 Arg(i32 value, u32 width = 0, u32 radix = 10, char fill = ' ') const;
    ZrString8 Arg(u16 value) const;
    ZrString8 Arg(float value) const;
    ZrString8 ArgDecimal(i32 value) const;

    ZrString8& SetNumber(u64 value, u32 radix = 10);
    ZrString8& SetNumber(u32 value, u32 radix = 10) { return SetNumber(static_cast<u64>(value), radix); }
    ZrString8& SetNumber(i32 value, u32 radix = 10) { return SetNumber(static_cast<i64>(value), radix); }
    ZrString8& SetNumber(i64 value, u32 radix = 10);
    // Always 6 significant digits.
    ZrString8& SetNumber(float value);
    // "0x" and two upper-case hexadecimal digits per byte.
    ZrString8& SetHexBytes(const u8* bytes, u32 count);
};

//-----------------------------------------------------------------------------
// ZrString16
//-----------------------------------------------------------------------------

class ZrString16 : public ZrStringOf<char16_t, ZrStringBase16, ZrString16>
{
public:
    using ZrStringOf::ZrStringOf;
    using ZrStringOf::operator=;
    using ZrStringOf::operator==;
    // Two strings of one width match exactly either way round, so C++20's reversed comparison is no rival.
    bool operator==(const ZrString16& other) const { return ZrStringOf::operator==(static_cast<const ZrStringBase16&>(other)); }

    // Each byte widened as a signed value (0x80..0xFF become 0xFF80..0xFFFF), up to the length or a zero byte.
    ZrString16& FromString8(const ZrStringBase8& source);
    // UTF-8 decoding without validation.
    ZrString16& FromUtf8(const ZrStringBase8& source);
    ZrString16& FromUtf8(const char* text);
    // Single-precision parse of the whole text's leading number.
    bool ToFloat(float* value) const;

    ZrString16 Arg(const ZrStringBase16& arg, u32 width = 0, char16_t fill = u' ') const;
    ZrString16 Arg(const char16_t* arg) const;
    ZrString16 Arg(const ZrStringBase8& arg) const;
    ZrString16 Arg(u32 value, u32 width = 0, u32 radix = 10, char16_t fill = u' ') const;
    ZrString16 Arg(i32 value, u32 width = 0, u32 radix = 10, char16_t fill = u' ') const;
    // digits: significant digits, 1..6; 0 counts as 1, anything above 6 (such as -1, the default) as 6.
    ZrString16 Arg(float value, u32 width = 0, u32 digits = ~0u) const;
    ZrString16 Arg(u8 value) const;
    // Hexadecimal, width 8, fill "0".
    ZrString16 Arg(u64 value) const;

    ZrString16& SetNumber(u64 value, u32 radix = 10);
    ZrString16& SetNumber(u32 value, u32 radix = 10) { return SetNumber(static_cast<u64>(value), radix); }
    ZrString16& SetNumber(i32 value, u32 radix = 10) { return SetNumber(static_cast<i64>(value), radix); }
    ZrString16& SetNumber(i64 value, u32 radix = 10);
    ZrString16& SetNumber(float value, u32 digits = ~0u);

    // Negative, 0 or positive: letters compared with their case folded and Latin-1 accented letters as their base
    // letters, so "Ö" sorts with "o".
    static i32 CompareNoCaseLoose(const ZrStringBase16& a, const ZrStringBase16& b);
};

// Both widths are instantiated once, in ZrString.cpp.
extern template class ZrStringOf<char, ZrStringBase8, ZrString8>;
extern template class ZrStringOf<char16_t, ZrStringBase16, ZrString16>;

// The low 8 bits of each unit (FromString16), as a new string.
inline ZrString8 ZrNarrow(const ZrStringBase16& text)
{
    ZrString8 narrow;
    narrow.FromString16(text);
    return narrow;
}

// Unit-for-unit equality of two views.
inline bool ZrSameText(const ZrStringBase16& a, const ZrStringBase16& b)
{
    if (a.m_uLength != b.m_uLength)
        return false;
    for (u32 i = 0; i < a.m_uLength; ++i)
        if (a.m_pText[i] != b.m_pText[i])
            return false;
    return true;
}

// The text encoded as UTF-8 (FromUtf16), as a new string.
inline ZrString8 ZrToUtf8(const ZrStringBase16& text)
{
    ZrString8 utf8;
    utf8.FromUtf16(text);
    return utf8;
}

// FNV-1a over the units, for tables keyed by text.
inline u32 ZrHashText(const ZrStringBase16& text)
{
    u32 hash = 2166136261u;
    for (u32 i = 0; i < text.m_uLength; ++i)
        hash = (hash ^ text.m_pText[i]) * 16777619u;
    return hash;
}
