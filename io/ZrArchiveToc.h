// ZrArchiveToc: footer, blocks table and files table of the packed data archives, checked and merged into one
// case-insensitive name index; the archive reader mounts through it and the packer writes what it checks.
#pragma once

#include "platform/ZrTypes.h"

class ZrStream;

// The 48 bytes before the end marker.
struct ZrArchiveFooter
{
    static constexpr u32 SIZE = 48;
    static constexpr u32 MAGIC = 0x5A723030u; // "00rZ"
    static constexpr u32 END_MARKER = 0xFFFFFFFFu;
    static constexpr u32 METHOD_STORED = 1;
    static constexpr u32 METHOD_LZ4 = 2;

    u64 m_uTocOffset;
    u64 m_uSecondOffset;
    u32 m_uMagic;
    u32 m_uFlags;
    u32 m_uUnit;
    u32 m_uBlockSize;
    u32 m_uPartSize;
    u32 m_uBlocksTocSize;
    u32 m_uFilesTocSize;
    u32 m_uReserved;

    void Read(const u8* bytes);
    void Write(u8* bytes) const;
    u32 GetMethod() const { return m_uFlags >> 28; }
    u32 GetPagesPerBlock() const { return m_uFlags & 0xFFu; }
    // The fields a further archive must share with the first.
    bool IsCompatible(const ZrArchiveFooter& other) const;
};

// One 16-byte files-table entry, kept in the loaded table and rebased in place.
struct ZrArchiveEntry
{
    static constexpr u32 SIZE = 16;
    static constexpr u32 FLAG_FILE = 0x80000000u;
    static constexpr u32 FLAG_BLOCKS = 0x40000000u;
    static constexpr u32 SIZE_MASK = 0x3FFFFFFFu;

    u64 m_uData; // raw offset, or first block (bits 0-15), block count (16-31) and offset in the first block (32-63)
    u32 m_uFlags;
    u32 m_uNameOffset;

    bool IsFile() const { return (m_uFlags & FLAG_FILE) != 0; }
    bool IsInBlocks() const { return (m_uFlags & FLAG_BLOCKS) != 0; }
    u32 GetSize() const { return m_uFlags & SIZE_MASK; }
    u64 GetRawOffset() const { return m_uData; }
    u16 GetFirstBlock() const { return u16(m_uData); }
    u16 GetBlockCount() const { return u16(m_uData >> 16); }
    u32 GetOffsetInBlock() const { return u32(m_uData >> 32); }
};
static_assert(sizeof(ZrArchiveEntry) == ZrArchiveEntry::SIZE, "file entries are read in place");

class ZrArchiveToc
{
public:
    enum EStatus : u32
    {
        STATUS_OK = 0,
        STATUS_MISSING,            // the archive cannot be read at all: a further archive is skipped
        STATUS_UNSUPPORTED_FORMAT,
        STATUS_FOOTER_CORRUPT,
        STATUS_NOT_COMPATIBLE,
        STATUS_NOT_FRACTIONED,
        STATUS_TOC_READ_ERROR,
        STATUS_FILES_TOC_CORRUPT,
        STATUS_BLOCKS_TOC_CORRUPT,
        STATUS_NO_MEMORY,
    };

    // Blocks-table entries of all archives together stay below this.
    static constexpr u32 MAX_BLOCK_ENTRIES = 0xFFFF;

    struct Name
    {
        const char16_t* m_pText;
        u32 m_uLength;
        ZrArchiveEntry* m_pEntry;
    };

    ZrArchiveToc() = default;
    ~ZrArchiveToc();
    ZrArchiveToc(const ZrArchiveToc&) = delete;
    ZrArchiveToc& operator=(const ZrArchiveToc&) = delete;

    void Clear();
    // Reads, checks and merges the archive whose bytes the source holds (split: its path has "%1"; parts: how many
    // part files it spans). On failure nothing of it is kept. Logs nothing: the caller reports.
    EStatus AddArchive(ZrStream& source, bool split, u32 parts);

    // The fixed text logged for a status; null for STATUS_OK and STATUS_MISSING.
    static const char* GetMessage(EStatus status);
    // Logs the status's text and hands the corrupt-data notice to the logger's error callback.
    static void Report(EStatus status);
    // Logs a text and notifies as Report does; the block loads report through it.
    static void ReportCorrupt(const char* message);

    u32 GetArchiveCount() const { return m_uArchiveCount; }
    u32 GetPartCount() const { return m_uPartCount; }
    const ZrArchiveFooter& GetFooter() const { return m_kFooter; }
    u32 GetBlockEntryCount() const { return m_uBlockEntryCount; }
    const u32* GetBlockEntries() const { return m_pBlockEntries; }

    // The entry named so (case-insensitive, no terminator needed); null when absent.
    const ZrArchiveEntry* Find(const char16_t* name, u32 length) const;
    u32 GetNameCount() const { return m_uNameCount; }
    const Name& GetName(u32 index) const { return m_pNames[index]; }

private:
    EStatus ReadArchive(ZrStream& source, bool split, ZrArchiveFooter& footer, u8*& filesToc);
    EStatus CheckEntries(const ZrArchiveFooter& footer, u8* filesToc, u32 newBlockEntries, u32 partsBefore,
                         u32 blocksBefore);
    EStatus CheckBlockEntries(const ZrArchiveFooter& footer, u32 first, u32 count, u32 partsBefore);
    EStatus MergeNames(u32 firstNew);
    bool GrowNames(u32 extra);

    ZrArchiveFooter m_kFooter = {};
    u32 m_uArchiveCount = 0;
    u32 m_uPartCount = 0;
    u32* m_pBlockEntries = nullptr;
    u32 m_uBlockEntryCount = 0;
    u8** m_ppFilesTocs = nullptr;
    Name* m_pNames = nullptr;
    u32 m_uNameCount = 0;
    u32 m_uNameCapacity = 0;
};
