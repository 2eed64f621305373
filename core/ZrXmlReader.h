// ZrXmlReader: reads the program's small XML dialect from bytes into a ZrXmlNode tree in one pass.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

class ZrStream;
class ZrXmlNode;

class ZrXmlReader
{
public:
    // Inputs above this are refused rather than risk the 32-bit sizes of the allocator.
    static constexpr u32 MAX_INPUT_BYTES = 0x40000000u;
    // Deeper nesting fails the parse: every walker of the tree recurses.
    static constexpr u32 MAX_DEPTH = 1024;

    enum EEncoding : u32
    {
        ENCODING_BYTES = 0, // no mark: one character per byte
        ENCODING_UTF8 = 1,
        ENCODING_UTF16_LE = 2,
        ENCODING_UTF16_BE = 3,
    };

    // Parses bytes in memory. Null on failure with *line where reading stopped; 0 when there are no bytes or the
    // mark is cut.
    static ZrRefPtr<ZrXmlNode> ParseBytes(const u8* bytes, u32 count, u32* line);
    // As above; *sawWatched tells whether an element of the watched name was read, and *nodeCount (when given) the
    // number of elements of the tree, as CountNodes gives it, without a walk of its own.
    static ZrRefPtr<ZrXmlNode> ParseBytes(const u8* bytes, u32 count, u32* line, const ZrStringBase16& watched,
                                          bool* sawWatched, u32* nodeCount = nullptr);

    // The stream forms sit in io beside the streams (io/ZrXmlDocFileOpener.cpp).
    // Reads the stream whole, then parses it as ParseBytes does; *line is 0 when it could not be read.
    static ZrRefPtr<ZrXmlNode> Parse(ZrStream& stream, u32* line);
    // Reads the whole stream into an allocator buffer (free with ZrAllocator::Free); false when empty or cut short.
    static bool ReadAll(ZrStream& stream, u8** data, u32* size);
};
