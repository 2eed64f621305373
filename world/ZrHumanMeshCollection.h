// ZrHumanMeshCollection: the mesh collection whose script builds a person from a generation code. Least form: the
// 100-byte generation code and its bit accessors, which every code of the game (kits, outfits, faces, objects)
// reads and writes with; the collection itself grows with the scene objects' mesh collections.
#pragma once

#include "core/ZrString.h"
#include "rtti/ZrRttiObject.h"

#include <cstring>

class ZrHumanMeshCollection
{
public:
    // The text form of a code of size bytes: "0x" and two upper-case hexadecimal digits per byte, in byte order.
    static ZrString8 GenerationCodeToText(const u8* code, u32 size);
    // Parses exactly 2 + 2 * size characters beginning "0x" (lower-case x), each pair hexadecimal in either case.
    // False without a log line (the caller reports it to its stream) on any other text; bytes before a bad pair
    // are already written.
    static bool GenerationCodeFromText(const ZrStringBase8& text, u8* code, u32 size);

    // A fixed block read as a bit string: bit k is bit (7 - k mod 8) of byte k / 8, each field most significant bit
    // first, so a 16-bit field on a byte boundary is stored high byte first.
    class GenerationCode : public ZrRttiObject
    {
    public:
        static constexpr u32 BYTES = 100;
        static constexpr u32 MAX_FIELD_BITS = 32;

        GenerationCode() { std::memset(m_auData, 0, sizeof(m_auData)); }
        ZR_RTTI_DECLARE_CLASS();

        // The field of count bits (0 to 32) at bit offset; a field that does not lie inside the block logs one line
        // and reads 0.
        u32 GetValueFromBuffer(u32 offset, u32 count) const { return GetValue(m_auData, BYTES, offset, count); }
        // Writes the low count bits (1 to 32) of value; a field outside the block logs one line and writes nothing.
        void SetValueToBuffer(u32 offset, u32 count, u32 value) { SetValue(m_auData, BYTES, offset, count, value); }

        // The same accessors over any block of size bytes (the 50-byte object codes share them).
        static u32 GetValue(const u8* bytes, u32 size, u32 offset, u32 count);
        static void SetValue(u8* bytes, u32 size, u32 offset, u32 count, u32 value);
        static bool IsFieldInside(u32 size, u32 offset, u32 count);

        bool operator==(const GenerationCode& other) const
        {
            return std::memcmp(m_auData, other.m_auData, BYTES) == 0;
        }

        u8 m_auData[BYTES];
    };
};
