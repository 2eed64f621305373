// ZrNumberText: numbers to text (integers in any radix, floats to fixed significant digits) and simple value texts.
#pragma once

#include "platform/ZrTypes.h"

class ZrString8;
class ZrString16;

// Digits most significant first ("0".."9", "A".."Z") and a zero; the capacity drops by every unit written.
// False, writing nothing, when the digits and the zero do not fit or the radix is not 2..36.
bool ZrFormatUint64(char* buffer, u32* capacity, u64 value, u32 radix);
bool ZrFormatUint64(char16_t* buffer, u32* capacity, u64 value, u32 radix);
// digits significant digits (0 counts as 1, negative or above 6 as 6), exponent a multiple of 3 ("1.23457E+6");
// values in [0.01, 1) print as "0.0500000", anything within 2^-23 of zero as "0". False when the buffer is too small.
bool ZrFormatFloat(char* buffer, u32* capacity, float value, i32 digits);
bool ZrFormatFloat(char16_t* buffer, u32* capacity, float value, i32 digits);

// "true"/"1" and "false"/"0", any letter case, the whole text.
bool ZrParseBool16(const char16_t* text, bool* value);
const char* ZrBoolText8(bool value);
const char16_t* ZrBoolText16(bool value);

// Floats separated by commas and/or white space; true when minimum..maximum numbers were read. A trailing comma is
// accepted, a leading or doubled one is not. count (may be null) receives the numbers read.
bool ZrParseFloats16(const char16_t* text, float* values, u32 minimum, u32 maximum, u32* count = nullptr);
bool ZrParseFloats8(const char* text, float* values, u32 minimum, u32* count = nullptr);
// The values' default texts joined by single blanks ("1.00000 2.50000 100.000").
ZrString8 ZrFloatsToText8(const float* values, u32 count);
ZrString16 ZrFloatsToText16(const float* values, u32 count);

// "0x" then exactly two hexadecimal digits per byte; bytes already written stay written on failure.
bool ZrParseHexBytes8(const char* text, u8* bytes, u32 count);
