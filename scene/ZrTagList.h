// ZrTagList: the tags of an object or descriptor, packed in one shared counted buffer so that copies cost a reference.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiObject.h"

// Buffer: the shared-string header {count, data bytes}, then per tag {u32 n, u32 label of the name, n bytes, 0}.
// A tag text "name=parameter" is stored whole; the interpreter splits it.
class ZrTagList : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    struct Tag
    {
        const char* m_pName; // 0-terminated
        u32 m_uLength;
        ZrLabel8 m_kLabel;
    };

    class Iterator
    {
    public:
        explicit Iterator(const ZrTagList& list);
        // The next tag in list order; false after the last.
        bool Next(Tag* tag);

    private:
        const u8* m_pAt;
        const u8* m_pEnd;
    };

    ZrTagList() = default;
    ZrTagList(const ZrTagList& other);
    ZrTagList& operator=(const ZrTagList& other);
    ~ZrTagList();

    // Replaces the list by the pieces of text cut at every ';' (empty pieces kept), each unit truncated to 8 bits.
    // True when the text gave at least one piece.
    static bool Parse(ZrTagList& list, const ZrStringBase16& text);
    // The names in list order joined by ';'.
    static ZrString16 ToString(const ZrTagList& list);
    static void Append(ZrTagList& list, const ZrStringBase8& name);
    static bool ContainsName(const ZrTagList& list, const ZrStringBase8& name);
    static bool HasTag(const ZrTagList& list, ZrLabel8 label);

    u32 GetCount() const;
    bool IsEmpty() const { return m_pBuffer == nullptr || DataBytes() == 0; }
    void Clear();
    // Shares the buffer of other (the reference moves from the old buffer to the new one).
    void Share(const ZrTagList& other) { *this = other; }
    const void* GetBuffer() const { return m_pBuffer; }

    // A tag text split at its first '=': the label of the text before it and of the text after it (the empty label
    // without '=').
    static void SplitTag(const Tag& tag, ZrLabel8* tagLabel, ZrLabel8* parameterLabel);
    // The parameter of the first "name=parameter" tag of that name; the null label without one.
    static ZrLabel8 FindParameter(const ZrTagList& list, ZrLabel8 name);

private:
    u32 DataBytes() const;
    const u8* Data() const;

    u8* m_pBuffer = nullptr;
};
