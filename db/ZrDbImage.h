// ZrDbImage: the database file image (header, descriptions, records, texts) and its conversions between file and run-time form.
#pragma once

#include "db/ZrDb.h"

class ZrStream;

struct ZrDbHeader
{
    char m_acMagic[4]; // "ZRDB"
    u16 m_uFlags;      // bit 15: the image is in the reader's byte order
    u16 m_uVersion;    // 0
    u32 m_uSize;       // whole image, header included
    u16 m_uRevision;
    u16 m_uReserved;
    u16 m_uPairCount;
    u16 m_uTableCount;
    u32 m_uPairs;  // address of the pair list, 0 for none
    u32 m_uTables; // address of the table descriptions

    static constexpr u16 FLAG_NATIVE = 0x8000;
    static constexpr u16 REVISION = 2;

    bool IsSwapped() const { return (m_uFlags & FLAG_NATIVE) == 0; }
    // Read in the header's own byte order, without changing it.
    u16 GetVersion() const;
    u32 GetSize() const;
    bool IsValid() const;
};
static_assert(sizeof(ZrDbHeader) == 28, "the header is 28 bytes");

class ZrDbImage
{
public:
    // Checks and converts the image block just read (address `block`, `size` bytes) in place and builds
    // the database's tables from it. False when anything in it is out of place.
    // flags: ZrDb::ELoadFlag bits.
    static bool Adopt(ZrDb* db, u32 block, u32 size, u32 flags = 0);
    // The same for an image still in memory at `source` (its `size` bytes, header included): the block is
    // filled from it during the load, each part by the thread that converts it.
    static bool Copy(ZrDb* db, u32 block, u32 size, const u8* source, u32 flags = 0);
    // The whole image of the database in file form, in a block under `owner`; 0 when out of memory.
    static u32 Build(const ZrDb* db, const void* owner, u32* size);
    // The same image written into the memory place gives for its size (whatever that memory held is overwritten,
    // every byte); false when the database makes no image or place answers null.
    using Place = u8* (*)(u32 size, void* context);
    static bool BuildInto(const ZrDb* db, Place place, void* context, u32* size);

    static u16 Swap16(u16 v) { return static_cast<u16>((v >> 8) | (v << 8)); }
    static u32 Swap32(u32 v) { return __builtin_bswap32(v); }
    // Reverses n bytes in place.
    static void Reverse(u8* p, u32 n);
};
