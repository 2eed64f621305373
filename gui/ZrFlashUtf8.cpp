// ZrFlashUtf8: buffers from the program's allocator, filled by the player's routines.
#include "gui/ZrFlashUtf8.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "platform/flash/ZrFxUtf8.h"

#include <cstring>

bool ZrFlashUtf8::Encode(const ZrStringBase16& text, ZrString8& out)
{
    i32 length = ZrFxUtf8::GetEncodedLength(text.CStr(), text.Length());
    if (length < 0 || static_cast<u32>(length) >= ZrAllocator::MAX_ALLOC) {
        ZR_LOG_WARNING("Cannot encode %s to UTF-8\n", ZrToUtf8(text).CStr());
        return false;
    }
    // A short text (a label's, written every frame) encodes on the stack and into the output's own buffer: no
    // allocation once the output has room.
    char local[256];
    char* buffer = static_cast<u32>(length) < sizeof(local)
                       ? local
                       : static_cast<char*>(ZrAllocator::Alloc(static_cast<u32>(length) + 1, 1));
    if (!buffer)
        return false;
    ZrFxUtf8::Encode(text.CStr(), text.Length(), buffer);
    out.Clear();
    out.Append(buffer, static_cast<u32>(length));
    if (buffer != local)
        ZrAllocator::Free(buffer);
    return true;
}

bool ZrFlashUtf8::Decode(const ZrStringBase8& text, ZrString16& out)
{
    i32 length = ZrFxUtf8::GetDecodedLength(text.CStr(), text.Length());
    // Two bytes a unit: a length whose buffer would overflow the allocator's limit is refused as a failure.
    if (length < 0 || static_cast<u64>(length + 1) * 2 >= ZrAllocator::MAX_ALLOC) {
        ZR_LOG_WARNING("Cannot decode %s from UTF-8\n", text.CStr());
        return false;
    }
    auto* units = static_cast<char16_t*>(ZrAllocator::Alloc((static_cast<u32>(length) + 1) * 2, 2));
    if (!units)
        return false;
    ZrFxUtf8::Decode(text.CStr(), text.Length(), units);
    out.Clear();
    out.Append(units, static_cast<u32>(length));
    ZrAllocator::Free(units);
    return true;
}

bool ZrFlashUtf8::Decode(const char* text, ZrString16& out)
{
    return Decode(ZrConstString8(text ? text : "", text ? static_cast<u32>(std::strlen(text)) : 0), out);
}
