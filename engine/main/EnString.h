// EnString: the engine's copy-on-write text, built piece by piece where shader code and cache names are made.
#pragma once

#include "platform/ZrTypes.h"

#include <cstdarg>

class EnFixedString;

// The characters sit after a 12-byte header in one block from the engine allocator: block size, count of sharing
// values (interlocked), length. A block is written only through a string that holds it alone.
class EnString
{
public:
    EnString() = default;
    EnString(const char* pcText); // null gives the null string
    EnString(const EnString& k);
    explicit EnString(const EnFixedString& k);
    EnString& operator=(const EnString& k);
    EnString& operator=(const char* pcText);
    ~EnString();

    // An empty text in a block sized for n characters (n at most 0 counts as 0).
    static EnString EnStringWithCapacity(u32 n);
    static EnString EnStringWithCapacity(int n) { return EnStringWithCapacity(u32(n > 0 ? n : 0)); }
    // The value's decimal text.
    static EnString EnStringFromInt(int iValue);

    //-----------------------------------------------------------------------------
    // Queries
    //-----------------------------------------------------------------------------
    const char* GetText() const { return m_pcText; }
    u32 Length() const;
    bool IsNull() const { return m_pcText == nullptr; }
    bool IsEmpty() const { return Length() == 0; }
    // Bytes of the whole block, header included (0 for the null string), and the room for text with its zero.
    u32 GetBlockSize() const;
    u32 GetCapacity() const { return m_pcText ? GetBlockSize() - 12 : 0; }
    u32 GetRefCount() const;
    // 0, -1 or 1 by unsigned bytes; against null: the other side's first character, signed (0 for two nulls).
    int Compare(const char* pcText) const;
    // False for a null or empty string or pattern.
    bool Contains(const char* pcPattern) const;
    // The leading decimal number (atoi rules); true when it is not 0 or the text holds a '-' or a '0'.
    bool ToInt(int& iValue) const;
    // The characters from begin up to end as a new string; null unless begin < end <= length.
    EnString GetSubstring(u32 uBegin, u32 uEnd) const;

    //-----------------------------------------------------------------------------
    // Changes
    //-----------------------------------------------------------------------------
    // Copies the text, in place when this string owns a block big enough; null makes the null string.
    void SetBuffer(const char* pcText);
    // Gives the string a block of its own (always when forced).
    void MakeUnique(bool bForce);
    // Room for extra more characters; true when the block was replaced.
    bool Reserve(u32 uExtra);
    // Reserve, and a private copy when the block is still shared (or when forced).
    void ReserveUnique(u32 uExtra, bool bForce);
    // Appends a text; null or empty changes nothing; the string's own text may be appended.
    void Concatenate(const char* pcText);
    EnString& operator+=(const char* pcText)
    {
        Concatenate(pcText);
        return *this;
    }
    EnString& operator+=(const EnString& k)
    {
        Concatenate(k.m_pcText);
        return *this;
    }
    void ToLower();
    // The text becomes the formatted one; arguments may point into the old text.
    void Format(const char* pcFormat, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // The length field from the text's first zero.
    void UpdateLength();
    // Shares the other's block.
    void ShareFrom(const EnString& k);

    //-----------------------------------------------------------------------------
    // Blocks
    //-----------------------------------------------------------------------------
    // Block size for a request of n bytes (header, characters and zero): 32, 64, 128, 255, 512, 1024 for requests
    // below them, n + 1 from 1024 on.
    static u32 RoundCapacity(u32 uRoom);
    // A new block for the length (count 1, length 0, empty text).
    static char* Allocate(u32 uLength);
    static char* AllocateAndCopy(const char* pcText);
    // A new block of the same size holding the text and its length; null for null.
    static char* Duplicate(const char* pcText);
    // One reference less; the block is freed at 0 and the pointer cleared.
    static void Release(char*& pcText);
    // Frees the block of a string that owns it alone, without looking at the count.
    static void Deallocate(EnString& k);

private:
    // Formats into fresh blocks of doubling room until the text fits; the string owns its block alone.
    char* FormatBuffer(const char* pcFormat, va_list kArgs);
    static u32* HeaderOf(const char* pcText) { return reinterpret_cast<u32*>(const_cast<char*>(pcText)) - 3; }
    u32* Header() const { return HeaderOf(m_pcText); }
    static u32 RoomFor(u32 uLength) { return uLength == 0 ? 14 : uLength + 13; }

    char* m_pcText = nullptr;
};
