// EnByteStream: the abstract byte stream under engine files and memory streams, with optional byte swapping so that
// files of the other byte order can be read and written.
#pragma once

#include "engine/main/EnMemAllocator.h"

class EnByteStream;

// (stream, buffer, bytes, component sizes, number of sizes) -> bytes transferred. The plain form ignores the sizes.
using EnStreamTransfer = u32 (*)(EnByteStream* stream, void* buffer, u32 count, const u32* sizes, u32 sizeCount);

// Swaps the components of buffer in place: the list of sizes is applied over and over from the start; 2-byte
// components exchange their bytes, 4- and 8-byte ones are reversed, other sizes are skipped. Nothing past length is
// touched, and the single size 1 (or sizes adding up to 0) changes nothing.
void EnSwapComponents(void* buffer, u32 length, const u32* sizes, u32 sizeCount);

class EnByteStream
{
public:
    EN_DECLARE_ENGINE_NEW

    EnByteStream();
    virtual ~EnByteStream() = default;
    EnByteStream(const EnByteStream&) = delete;
    EnByteStream& operator=(const EnByteStream&) = delete;

    virtual bool IsGood() const = 0;
    // Moves by offset from the current position.
    virtual void SeekRelative(i32 offset) = 0;
    virtual u32 GetPosition() const { return m_uPosition; }
    // Installs the swapping or the plain transfer functions.
    virtual void SetEndianSwap(bool swap);

    u32 Read(void* buffer, u32 count) { return m_pfnRead(this, buffer, count, &ONE, 1); }
    u32 Write(const void* buffer, u32 count) { return m_pfnWrite(this, const_cast<void*>(buffer), count, &ONE, 1); }
    // Transfers one block whose components have the given sizes, swapped when swapping is on.
    u32 Read(void* buffer, u32 count, const u32* sizes, u32 sizeCount)
    {
        return m_pfnRead(this, buffer, count, sizes, sizeCount);
    }
    u32 Write(const void* buffer, u32 count, const u32* sizes, u32 sizeCount)
    {
        return m_pfnWrite(this, const_cast<void*>(buffer), count, sizes, sizeCount);
    }

    // Reads up to a line feed, the end of the data or size - 1 characters; carriage returns are dropped. Answers the
    // bytes consumed; a size below 2 gives an empty text and 0.
    u32 ReadLine(char* buffer, u32 size);
    // Writes the characters up to the terminator; answers how many were written.
    u32 WriteString(const char* text);

protected:
    // The raw transfers of the concrete stream; the position is kept by the transfer functions.
    virtual u32 ReadBytes(void* buffer, u32 count) = 0;
    virtual u32 WriteBytes(const void* buffer, u32 count) = 0;

    static u32 PlainRead(EnByteStream* stream, void* buffer, u32 count, const u32* sizes, u32 sizeCount);
    static u32 PlainWrite(EnByteStream* stream, void* buffer, u32 count, const u32* sizes, u32 sizeCount);
    static u32 SwapRead(EnByteStream* stream, void* buffer, u32 count, const u32* sizes, u32 sizeCount);
    static u32 SwapWrite(EnByteStream* stream, void* buffer, u32 count, const u32* sizes, u32 sizeCount);

    static constexpr u32 ONE = 1;

    u32 m_uPosition = 0;
    EnStreamTransfer m_pfnRead;
    EnStreamTransfer m_pfnWrite;
};
