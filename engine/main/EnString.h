// EnString: the engine's copy-on-write text, built piece by piece where shader code and cache names are made.
#pragma once

#include "core/ZrTypes.h"

// The characters sit after a 12-byte header in one block from the engine allocator: block size, count of sharing
// values (interlocked), length.
class EnString
{
public:
    EnString() = default;
    EnString(const char* pcText); // null gives the null string
    EnString(const EnString& k);
    EnString& operator=(const EnString& k);
    ~EnString();

    // An empty text in a block sized for n characters.
    static EnString EnStringWithCapacity(u32 n);

    // Appends a text; null or empty changes nothing. A shared block is first copied.
    void Concatenate(const char* pcText);

    const char* GetText() const { return m_pcText; }
    u32 GetLength() const;
    bool IsNull() const { return m_pcText == nullptr; }
    // Bytes of the whole block, header included (0 for the null string).
    u32 GetBlockSize() const;
    u32 GetRefCount() const;

    // Block size for n characters: the first of 32, 64, 128, 255, 512, 1024 strictly above n + 13 (14 for an
    // empty text), or n + 14 from 1011 characters on.
    static u32 BlockSizeFor(u32 n);

private:
    static char* AllocateBlock(u32 uCapacity);
    void ReleaseBlock();
    u32* Header() const { return reinterpret_cast<u32*>(m_pcText) - 3; }

    char* m_pcText = nullptr;
};
