// ZrArchiveWriter: packs files into the data archive layout (raw files, LZ4 blocks, tables, footer, split parts);
// the packer tool and the tests build their archives with it, so it writes exactly what the reader checks.
#pragma once

#include "core/ZrPath.h"
#include "platform/ZrTypes.h"

class ZrArchiveWriter
{
public:
    struct Options
    {
        // Page ends must fall in strictly later units, so a unit as large as a page would leave every compressed page
        // after a block's first stored raw; 512 keeps pages packed down to an eighth of their size.
        u32 m_uUnit = 512;           // a multiple of 4, at most the page size, at least the block header
        u32 m_uBlockSize = 65536;    // a multiple of the unit and of the pages per block
        u32 m_uPagesPerBlock = 16;   // 1..255
        u32 m_uPartSize = 0;         // 0 for one file; else a multiple of the unit
        u32 m_uCarriedFlags = 0;     // flags bits 8-23, compared when archives are merged
        bool m_bCompress = true;     // false stores every page as is
    };

    explicit ZrArchiveWriter(const Options& options);
    ~ZrArchiveWriter();
    ZrArchiveWriter(const ZrArchiveWriter&) = delete;
    ZrArchiveWriter& operator=(const ZrArchiveWriter&) = delete;

    // False (logged) for options the format cannot hold.
    bool IsValid() const { return m_bValid; }
    // Names are relative, with backslashes. Files above 2^30 - 1 bytes are refused.
    bool AddFile(const char16_t* name, const void* data, u32 size, bool inBlocks);
    bool AddDirectory(const char16_t* name);
    // Names match without regard to case and only equal directory entries may repeat: true, with both names, when two
    // added items break that (the reader would refuse the archive). Build refuses such an archive too.
    bool FindNameClash(ZrString16& first, ZrString16& second) const;

    // Lays the archive out in memory; the image stays valid until the writer dies.
    bool Build();
    const u8* GetImage() const { return m_pImage; }
    u32 GetImageSize() const { return m_uImageSize; }
    u32 GetBlockCount() const { return m_uBlockCount; }

    // Writes bytes as an archive file: split into parts of partSize when the path holds "%1" (old parts are
    // deleted first), else one file.
    static bool WriteImage(const ZrPath& path, const u8* image, u32 size, u32 partSize);
    bool Save(const ZrPath& path) const { return WriteImage(path, m_pImage, m_uImageSize, m_kOptions.m_uPartSize); }

private:
    struct Buffer
    {
        u8* m_pData = nullptr;
        u32 m_uSize = 0;
        u32 m_uCapacity = 0;
        bool Append(const void* data, u32 count);
        bool Pad(u32 alignment);
        void Free();
    };
    struct Item
    {
        u32 m_uNameAt;   // in m_kNames, in code units
        u32 m_uNameLength;
        u32 m_uFlags;
        u64 m_uAt;       // raw: offset in m_kRaw; blocks: offset in m_kStream
    };

    bool AddItem(const char16_t* name, u32 flags, u64 at);
    bool PackBlock(const u8* data, Buffer& out);

    Options m_kOptions;
    bool m_bValid = false;
    Buffer m_kRaw;
    Buffer m_kStream; // the unpacked bytes of all block-stored files, cut into blocks at Build
    Buffer m_kNames;  // UTF-16 names with terminators
    Buffer m_kItems;
    u8* m_pImage = nullptr;
    u32 m_uImageSize = 0;
    u32 m_uBlockCount = 0;
};
