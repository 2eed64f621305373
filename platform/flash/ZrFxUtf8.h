// ZrFxUtf8: the player's UTF-8 length and conversion routines. A length of -1 refuses the text: a lone surrogate,
// an overlong, cut or invalid sequence, an encoded surrogate or a code point above 0x10FFFF.
#pragma once

#include "platform/ZrTypes.h"

#include <string>

namespace ZrFxUtf8
{
// Bytes that count UTF-16 units encode to (without the NUL), or -1.
i32 GetEncodedLength(const char16_t* units, u32 count);
// Writes the encoding and a NUL into out, which holds GetEncodedLength + 1 bytes; false when refused.
bool Encode(const char16_t* units, u32 count, char* out);
// UTF-16 units that size bytes decode to, or -1.
i32 GetDecodedLength(const char* text, size_t size);
// Writes the units and a 0 unit into out, which holds GetDecodedLength + 1 units; false when refused.
bool Decode(const char* text, size_t size, char16_t* out);
// Reads one code point at text[at], advancing at; false (at unchanged) for a refused sequence.
bool NextCodePoint(const char* text, size_t size, size_t& at, u32& codePoint);
// Code points of a text; false when it holds a refused sequence.
bool ToCodePoints(const std::string& text, std::u32string& out);
// The UTF-8 of code points; surrogates and values above 0x10FFFF are left out.
std::string FromCodePoints(const std::u32string& codePoints);
} // namespace ZrFxUtf8
