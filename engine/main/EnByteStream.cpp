// EnByteStream: plain and swapping transfer functions, line reading and string writing.
#include "engine/main/EnByteStream.h"

#include <cstring>

void EnSwapComponents(void* buffer, u32 length, const u32* sizes, u32 sizeCount)
{
    if (!buffer || !sizes || sizeCount == 0 || (sizeCount == 1 && sizes[0] == 1))
        return;
    u64 total = 0;
    for (u32 i = 0; i < sizeCount; ++i)
        total += sizes[i];
    if (total == 0)
        return;
    u8* bytes = static_cast<u8*>(buffer);
    u64 at = 0;
    while (at < length) {
        for (u32 i = 0; i < sizeCount && at < length; ++i) {
            const u32 size = sizes[i];
            if (at + size <= length) {
                u8* c = bytes + at;
                if (size == 2) {
                    u8 t = c[0];
                    c[0] = c[1];
                    c[1] = t;
                } else if (size == 4 || size == 8) {
                    for (u32 a = 0, b = size - 1; a < b; ++a, --b) {
                        u8 t = c[a];
                        c[a] = c[b];
                        c[b] = t;
                    }
                }
            }
            at += size;
        }
    }
}

EnByteStream::EnByteStream() : m_pfnRead(PlainRead), m_pfnWrite(PlainWrite)
{
}

void EnByteStream::SetEndianSwap(bool swap)
{
    m_pfnRead = swap ? SwapRead : PlainRead;
    m_pfnWrite = swap ? SwapWrite : PlainWrite;
}

u32 EnByteStream::PlainRead(EnByteStream* stream, void* buffer, u32 count, const u32*, u32)
{
    u32 done = stream->ReadBytes(buffer, count);
    stream->m_uPosition += done;
    return done;
}

u32 EnByteStream::PlainWrite(EnByteStream* stream, void* buffer, u32 count, const u32*, u32)
{
    u32 done = stream->WriteBytes(buffer, count);
    stream->m_uPosition += done;
    return done;
}

u32 EnByteStream::SwapRead(EnByteStream* stream, void* buffer, u32 count, const u32* sizes, u32 sizeCount)
{
    u32 done = PlainRead(stream, buffer, count, sizes, sizeCount);
    EnSwapComponents(buffer, done, sizes, sizeCount);
    return done;
}

u32 EnByteStream::SwapWrite(EnByteStream* stream, void* buffer, u32 count, const u32* sizes, u32 sizeCount)
{
    if (count == 0)
        return 0;
    // The caller's data stays as it is: the swapped copy is what goes out.
    void* copy = EnMemMalloc(count);
    if (!copy)
        return 0;
    std::memcpy(copy, buffer, count);
    EnSwapComponents(copy, count, sizes, sizeCount);
    u32 done = PlainWrite(stream, copy, count, sizes, sizeCount);
    EnMemFree(copy);
    return done;
}

u32 EnByteStream::ReadLine(char* buffer, u32 size)
{
    if (!buffer || size < 2) {
        if (buffer && size == 1)
            buffer[0] = 0;
        return 0;
    }
    u32 stored = 0;
    u32 consumed = 0;
    while (stored < size - 1) {
        char c;
        if (Read(&c, 1) != 1)
            break;
        ++consumed;
        if (c == '\n')
            break;
        if (c != '\r')
            buffer[stored++] = c;
    }
    buffer[stored] = 0;
    return consumed;
}

u32 EnByteStream::WriteString(const char* text)
{
    u32 written = 0;
    if (!text)
        return 0;
    for (; text[written]; ++written)
        if (Write(&text[written], 1) != 1)
            break;
    return written;
}
