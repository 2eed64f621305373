// ZrText: locale-free text routines under the strings: parsing, folding comparisons, searches, bounded copy and print.
#pragma once

#include "platform/ZrTypes.h"

#include <cstdarg>

// Parsers move the cursor to the first unit they did not consume; on failure it stays where the scan stopped.
// Radix 0 chooses 16 for "0x", 8 for a leading "0", else 10.
// Value of one hexadecimal digit, either case, or -1.
inline int ZrHexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ZrParseInteger8(const char** cursor, u64* magnitude, bool* negative, u32 radix);
bool ZrParseInteger16(const char16_t** cursor, u64* magnitude, bool* negative, u32 radix);
// Single precision throughout; exponents above 38 or below -37 fail.
bool ZrParseFloat8(const char** cursor, float* value);
bool ZrParseFloat16(const char16_t** cursor, float* value);
// Decimal, 0..65535, no minus.
bool ZrParseUint16(const char** cursor, u16* value);

// Copies up to n units including the zero; false (last slot zeroed) when the zero did not fit, false for n = 0.
bool ZrStrCopyN(char* destination, const char* source, u32 n);
bool ZrWcsCopyN(char16_t* destination, const char16_t* source, u32 n);
// Copy through the case folds; returns the units stored, the zero included. The destination is always terminated.
u32 ZrUpperCopyN(char* destination, const char* source, u32 n);
u32 ZrLowerCopyN(char* destination, const char* source, u32 n);

// printf-style, truncating: returns size - 1 when truncated, else the units written; size 0 writes nothing.
u32 ZrVsnprintf(char* destination, u32 size, const char* format, va_list args);
u32 ZrSnprintf(char* destination, u32 size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// 16-bit formats: %s and %ls take char16_t texts, %hs and %S 8-bit ones, %c a 16-bit unit; numbers as in printf.
u32 ZrVsnwprintf(char16_t* destination, u32 size, const char16_t* format, va_list args);
u32 ZrSnwprintf(char16_t* destination, u32 size, const char16_t* format, ...);

// Comparisons answer -1, 0 or 1 (units compared unsigned after folding); searches a unit index or -1.
// 8-bit units are widened as signed values before any fold table is consulted.
class ZrText
{
public:
    // Fold tables: a code is replaced when its slot (code mod table size) holds it as key.
    static u16 FoldUpper(u16 code);
    static u16 FoldLower(u16 code);
    static u16 FoldLoose(u16 code);
    static u16 FoldNoCaseLoose(u16 code);
    // The signed widening of a byte: 0x80..0xFF become 0xFF80..0xFFFF.
    static u16 Widen(char c) { return static_cast<u16>(static_cast<i16>(static_cast<i8>(c))); }

    static u32 Length(const char* text);
    static u32 Length(const char16_t* text);

    static i32 CompareCStrings(const char* a, const char* b);
    static i32 CompareCStrings(const char16_t* a, const char16_t* b);
    static i32 Compare(const char* a, u32 lengthA, const char* b, u32 lengthB);
    static i32 Compare(const char16_t* a, u32 lengthA, const char16_t* b, u32 lengthB);
    static i32 CompareCString(const char* a, u32 lengthA, const char* b);
    static i32 CompareCString(const char16_t* a, u32 lengthA, const char16_t* b);
    static i32 CompareNoCase(const char* a, const char* b);
    static i32 CompareNoCase(const char16_t* a, const char16_t* b);
    static i32 CompareNoCaseCounted(const char* a, u32 lengthA, const char* b, u32 lengthB);
    static i32 CompareNoCaseCounted(const char16_t* a, u32 lengthA, const char16_t* b, u32 lengthB);
    static i32 CompareNoCaseN(const char* a, u32 lengthA, const char* b);
    static i32 CompareNoCaseN(const char16_t* a, u32 lengthA, const char16_t* b);
    static i32 CompareNoCaseFirstN(const char* a, const char* b, u32 n);
    static i32 CompareNoCaseFirstN(const char16_t* a, const char16_t* b, u32 n);
    // Look-alike fold: accents dropped, brackets to parentheses, full-width forms to ASCII...
    static i32 CompareLoose(const char* a, const char* b);
    static i32 CompareLoose(const char16_t* a, const char16_t* b);
    static i32 CompareNoCaseLoose(const char* a, const char* b);
    static i32 CompareNoCaseLoose(const char16_t* a, const char16_t* b);
    static i32 MemCompare(const void* a, const void* b, u32 n);

    // First match of the needle's first n units (the needle also ends at its zero); n = 0 gives 0.
    static i32 FindN(const char* text, const char* needle, u32 n);
    static i32 FindN(const char16_t* text, const char16_t* needle, u32 n);
    static i32 FindCString(const char* text, const char* needle);
    static i32 FindCString(const char16_t* text, const char16_t* needle);
    static i32 FindChar(const char* text, char unit);
    static i32 FindChar(const char16_t* text, char16_t unit);
    // Last occurrence in [begin, end), searching backwards; the index counts from begin.
    static i32 FindLastChar(const char16_t* end, const char16_t* begin, char16_t unit);
    static i32 FindLastColon(const char* end, const char* begin);
    static i32 FindNoCaseN(const char* text, const char* needle, u32 n);
    static i32 FindNoCaseN(const char16_t* text, const char16_t* needle, u32 n);
    static i32 FindNoCase(const char* text, const char* needle);
    static i32 FindNoCase(const char16_t* text, const char16_t* needle);
};
