// ZrArchiveToc: footer, blocks table and files table of the packed data archives, checked and merged into one
// case-insensitive name index; the archive reader mounts through it and the packer writes what it checks.
#include "io/ZrArchiveToc.h"

#include "core/ZrAllocator.h"
#include "core/ZrBytes.h"
#include "core/ZrLogger.h"
#include "core/ZrText.h"
#include "io/ZrStream.h"

#include <algorithm>
#include <cstring>

namespace
{
i32 CompareNames(const ZrArchiveToc::Name& a, const ZrArchiveToc::Name& b)
{
    return ZrText::CompareNoCaseCounted(a.m_pText, a.m_uLength, b.m_pText, b.m_uLength);
}
} // namespace

//-----------------------------------------------------------------------------
// Footer
//-----------------------------------------------------------------------------

void ZrArchiveFooter::Read(const u8* bytes)
{
    m_uTocOffset = ZrLoadLe64(bytes);
    m_uSecondOffset = ZrLoadLe64(bytes + 8);
    m_uMagic = ZrLoadLe32(bytes + 16);
    m_uFlags = ZrLoadLe32(bytes + 20);
    m_uUnit = ZrLoadLe32(bytes + 24);
    m_uBlockSize = ZrLoadLe32(bytes + 28);
    m_uPartSize = ZrLoadLe32(bytes + 32);
    m_uBlocksTocSize = ZrLoadLe32(bytes + 36);
    m_uFilesTocSize = ZrLoadLe32(bytes + 40);
    m_uReserved = ZrLoadLe32(bytes + 44);
}

void ZrArchiveFooter::Write(u8* bytes) const
{
    ZrStoreLe64(bytes, m_uTocOffset);
    ZrStoreLe64(bytes + 8, m_uSecondOffset);
    ZrStoreLe32(bytes + 16, m_uMagic);
    ZrStoreLe32(bytes + 20, m_uFlags);
    ZrStoreLe32(bytes + 24, m_uUnit);
    ZrStoreLe32(bytes + 28, m_uBlockSize);
    ZrStoreLe32(bytes + 32, m_uPartSize);
    ZrStoreLe32(bytes + 36, m_uBlocksTocSize);
    ZrStoreLe32(bytes + 40, m_uFilesTocSize);
    ZrStoreLe32(bytes + 44, m_uReserved);
}

bool ZrArchiveFooter::IsCompatible(const ZrArchiveFooter& other) const
{
    return m_uMagic == other.m_uMagic && m_uFlags == other.m_uFlags && m_uUnit == other.m_uUnit &&
           m_uBlockSize == other.m_uBlockSize && m_uPartSize == other.m_uPartSize;
}

//-----------------------------------------------------------------------------
// Reports
//-----------------------------------------------------------------------------

const char* ZrArchiveToc::GetMessage(EStatus status)
{
    switch (status) {
    case STATUS_UNSUPPORTED_FORMAT: return "CompactFileSystem: Unsupported data format\n";
    case STATUS_FOOTER_CORRUPT: return "CompactFileSystem: Footer seems corrupt\n";
    case STATUS_NOT_COMPATIBLE: return "CompactFileSystem: Not compatible archive format\n";
    case STATUS_NOT_FRACTIONED:
        return "CompactFileSystem: Multiple archives merge is possible only if all the archives are fractioned\n";
    case STATUS_TOC_READ_ERROR: return "CompactFileSystem: Error reading TOC\n";
    case STATUS_FILES_TOC_CORRUPT: return "CompactFileSystem: Files TOC seems corrupt\n";
    case STATUS_BLOCKS_TOC_CORRUPT: return "CompactFileSystem: Blocks TOC seems corrupt\n";
    case STATUS_NO_MEMORY: return "No more memory available\n";
    default: return nullptr;
    }
}

void ZrArchiveToc::ReportCorrupt(const char* message)
{
    ZR_LOG_ERROR("%s", message);
    if (ZrLogger::s_pErrorCallback)
        ZrLogger::s_pErrorCallback(u"Game data file seems corrupt. Reinstalling the game should solve the problem",
                                   ZrLogger::s_pErrorUserData);
}

void ZrArchiveToc::Report(EStatus status)
{
    if (status == STATUS_NO_MEMORY) {
        ZR_LOG_FATAL("%s", GetMessage(status));
        return;
    }
    if (const char* message = GetMessage(status))
        ReportCorrupt(message);
}

//-----------------------------------------------------------------------------
// Loading
//-----------------------------------------------------------------------------

ZrArchiveToc::~ZrArchiveToc()
{
    Clear();
}

void ZrArchiveToc::Clear()
{
    for (u32 i = 0; i < m_uArchiveCount; ++i)
        ZrAllocator::Free(m_ppFilesTocs[i]);
    ZrAllocator::Free(m_ppFilesTocs);
    ZrAllocator::Free(m_pBlockEntries);
    ZrAllocator::Free(m_pNames);
    m_ppFilesTocs = nullptr;
    m_pBlockEntries = nullptr;
    m_pNames = nullptr;
    m_uArchiveCount = m_uPartCount = m_uBlockEntryCount = m_uNameCount = m_uNameCapacity = 0;
    m_kFooter = {};
}

ZrArchiveToc::EStatus ZrArchiveToc::AddArchive(ZrStream& source, bool split, u32 parts)
{
    if (m_uArchiveCount > 0 && !split)
        return STATUS_NOT_FRACTIONED;
    ZrArchiveFooter footer;
    u8* filesToc = nullptr;
    u32 blocksBefore = m_uBlockEntryCount;
    u32 namesBefore = m_uNameCount;
    EStatus status = ReadArchive(source, split, footer, filesToc);
    if (status == STATUS_OK)
        status = CheckEntries(footer, filesToc, m_uBlockEntryCount - blocksBefore, m_uPartCount, blocksBefore);
    if (status == STATUS_OK)
        status = CheckBlockEntries(footer, blocksBefore, m_uBlockEntryCount - blocksBefore, m_uPartCount);
    if (status == STATUS_OK)
        status = MergeNames(namesBefore);
    if (status == STATUS_OK) {
        u8** tocs = static_cast<u8**>(ZrAllocator::Realloc(m_ppFilesTocs, (m_uArchiveCount + 1) * u32(sizeof(u8*)), 8));
        if (!tocs)
            status = STATUS_NO_MEMORY;
        else
            m_ppFilesTocs = tocs;
    }
    if (status != STATUS_OK) {
        // Names of this archive point into its table: drop them with it.
        u32 kept = 0;
        for (u32 i = 0; i < m_uNameCount; ++i) {
            const u8* text = reinterpret_cast<const u8*>(m_pNames[i].m_pText);
            bool own = filesToc && text >= filesToc && text < filesToc + footer.m_uFilesTocSize;
            if (!own)
                m_pNames[kept++] = m_pNames[i];
        }
        m_uNameCount = kept;
        m_uBlockEntryCount = blocksBefore;
        ZrAllocator::Free(filesToc);
        return status;
    }
    m_ppFilesTocs[m_uArchiveCount++] = filesToc;
    m_uPartCount += parts;
    if (m_uArchiveCount == 1)
        m_kFooter = footer;
    return STATUS_OK;
}

ZrArchiveToc::EStatus ZrArchiveToc::ReadArchive(ZrStream& source, bool split, ZrArchiveFooter& footer, u8*& filesToc)
{
    u8 bytes[ZrArchiveFooter::SIZE];
    u64 size = source.GetSize();
    if (size < 4 || !source.Seek(i64(size - 4), ZrStream::SEEK_ORIGIN_BEGIN) || source.Read(bytes, 4) != 4)
        return STATUS_MISSING;
    if (ZrLoadLe32(bytes) != ZrArchiveFooter::END_MARKER)
        return STATUS_UNSUPPORTED_FORMAT;
    if (size < ZrArchiveFooter::SIZE + 4)
        return STATUS_FOOTER_CORRUPT;
    u64 footerPosition = size - ZrArchiveFooter::SIZE - 4;
    if (!source.Seek(i64(footerPosition), ZrStream::SEEK_ORIGIN_BEGIN) ||
        source.Read(bytes, ZrArchiveFooter::SIZE) != ZrArchiveFooter::SIZE)
        return STATUS_FOOTER_CORRUPT;
    footer.Read(bytes);

    u32 pages = footer.GetPagesPerBlock();
    bool ordered = footer.m_uTocOffset < footer.m_uSecondOffset && footer.m_uSecondOffset < footerPosition;
    // Zero units, pages or block sizes would divide by zero later; the block header must fit its first unit.
    bool shaped = footer.m_uUnit != 0 && pages != 0 && footer.m_uBlockSize != 0 &&
                  footer.m_uBlockSize % pages == 0 && u64(footer.m_uUnit) >= 4ull * (pages + 1) &&
                  footer.m_uPartSize % footer.m_uUnit == 0;
    bool reachable = ordered && footer.m_uTocOffset + footer.m_uBlocksTocSize + footer.m_uFilesTocSize <= footerPosition;
    if (footer.m_uMagic != ZrArchiveFooter::MAGIC || (footer.m_uPartSize != 0) != split || !ordered ||
        (footer.m_uFlags & 0x0F000000u) != 0 || !shaped || !reachable)
        return STATUS_FOOTER_CORRUPT;
    if (m_uArchiveCount > 0 && !footer.IsCompatible(m_kFooter))
        return STATUS_NOT_COMPATIBLE;

    if (!source.Seek(i64(footer.m_uTocOffset), ZrStream::SEEK_ORIGIN_BEGIN) || footer.m_uBlocksTocSize % 4 != 0)
        return STATUS_TOC_READ_ERROR;
    u32 newEntries = footer.m_uBlocksTocSize / 4;
    if (u64(m_uBlockEntryCount) + newEntries >= MAX_BLOCK_ENTRIES)
        return STATUS_TOC_READ_ERROR;
    if (newEntries > 0) {
        u32* entries = static_cast<u32*>(
            ZrAllocator::Realloc(m_pBlockEntries, (m_uBlockEntryCount + newEntries) * 4, 4));
        if (!entries)
            return STATUS_NO_MEMORY;
        m_pBlockEntries = entries;
        u8* target = reinterpret_cast<u8*>(entries + m_uBlockEntryCount);
        if (source.Read(target, footer.m_uBlocksTocSize) != footer.m_uBlocksTocSize)
            return STATUS_TOC_READ_ERROR;
        for (u32 i = 0; i < newEntries; ++i)
            entries[m_uBlockEntryCount + i] = ZrLoadLe32(target + 4 * i);
        m_uBlockEntryCount += newEntries;
    }

    // One spare zero unit ends the last name even when the table lacks its terminator; the check still sees it.
    filesToc = static_cast<u8*>(ZrAllocator::Alloc(footer.m_uFilesTocSize + 2, 16));
    if (!filesToc)
        return STATUS_NO_MEMORY;
    filesToc[footer.m_uFilesTocSize] = filesToc[footer.m_uFilesTocSize + 1] = 0;
    if (source.Read(filesToc, footer.m_uFilesTocSize) != footer.m_uFilesTocSize)
        return STATUS_TOC_READ_ERROR;
    if (footer.m_uFilesTocSize >= ZrArchiveEntry::SIZE) {
        u32 firstName = ZrLoadLe32(filesToc + 12);
        if (firstName % ZrArchiveEntry::SIZE != 0)
            return STATUS_TOC_READ_ERROR;
    }
    return STATUS_OK;
}

ZrArchiveToc::EStatus ZrArchiveToc::CheckEntries(const ZrArchiveFooter& footer, u8* filesToc, u32 newBlockEntries,
                                                 u32 partsBefore, u32 blocksBefore)
{
    u32 tocSize = footer.m_uFilesTocSize;
    if (tocSize == 0)
        return STATUS_OK;
    if (tocSize < ZrArchiveEntry::SIZE)
        return STATUS_FILES_TOC_CORRUPT;
    u32 arrayEnd = ZrLoadLe32(filesToc + 12);
    if (arrayEnd == 0 || arrayEnd > tocSize)
        return STATUS_FILES_TOC_CORRUPT;
    u32 count = arrayEnd / ZrArchiveEntry::SIZE;
    if (!GrowNames(count))
        return STATUS_NO_MEMORY;

    u64 rawBase = u64(partsBefore) * footer.m_uPartSize;
    u32 lowestName = tocSize;
    for (u32 i = 0; i < count; ++i) {
        u32 at = i * ZrArchiveEntry::SIZE;
        ZrArchiveEntry* entry = reinterpret_cast<ZrArchiveEntry*>(filesToc + at);
        // Stored little-endian, which is also the machine's order; the reads above made no copy.
        u64 nameAt = u64(at) + entry->m_uNameOffset;
        if (nameAt < arrayEnd || nameAt >= tocSize || nameAt % 2 != 0)
            return STATUS_FILES_TOC_CORRUPT;
        const char16_t* name = reinterpret_cast<const char16_t*>(filesToc + nameAt);
        u32 length = 0;
        u32 room = u32((tocSize - nameAt) / 2);
        while (length < room && name[length] != 0)
            ++length;
        if (length == room)
            return STATUS_FILES_TOC_CORRUPT;
        if (nameAt < lowestName)
            lowestName = u32(nameAt);

        if (entry->IsFile()) {
            u64 size = entry->GetSize();
            if (entry->IsInBlocks()) {
                u32 first = entry->GetFirstBlock();
                u32 blocks = entry->GetBlockCount();
                u32 offset = entry->GetOffsetInBlock();
                if (first + blocks >= newBlockEntries || offset > footer.m_uBlockSize)
                    return STATUS_FILES_TOC_CORRUPT;
                // The bytes must lie inside the file's own blocks, or reads would run into other files' blocks.
                if (size != 0 && offset + size > u64(blocks) * footer.m_uBlockSize)
                    return STATUS_FILES_TOC_CORRUPT;
                entry->m_uData = (entry->m_uData & ~u64(0xFFFF)) | u64(first + blocksBefore);
            } else {
                u64 offset = entry->GetRawOffset();
                if (offset >= footer.m_uTocOffset || offset + size > footer.m_uTocOffset)
                    return STATUS_FILES_TOC_CORRUPT;
                entry->m_uData = offset + rawBase;
            }
        }
        m_pNames[m_uNameCount++] = {name, length, entry};
    }
    if (lowestName != arrayEnd)
        return STATUS_FILES_TOC_CORRUPT;
    return STATUS_OK;
}

ZrArchiveToc::EStatus ZrArchiveToc::CheckBlockEntries(const ZrArchiveFooter& footer, u32 first, u32 count,
                                                      u32 partsBefore)
{
    u64 base = footer.m_uUnit ? u64(partsBefore) * footer.m_uPartSize / footer.m_uUnit : 0;
    u64 previous = 0;
    for (u32 i = 0; i < count; ++i) {
        u64 entry = m_pBlockEntries[first + i];
        u64 bytes = entry * footer.m_uUnit;
        if (bytes > 0xFFFFFFFFull || bytes > footer.m_uTocOffset || (i > 0 && entry <= previous) ||
            entry + base > 0xFFFFFFFFull)
            return STATUS_BLOCKS_TOC_CORRUPT;
        previous = entry;
        m_pBlockEntries[first + i] = u32(entry + base);
    }
    return STATUS_OK;
}

bool ZrArchiveToc::GrowNames(u32 extra)
{
    u64 wanted = u64(m_uNameCount) + extra;
    if (wanted <= m_uNameCapacity)
        return true;
    if (wanted * sizeof(Name) > 0x7FFFFFFFull)
        return false;
    Name* names = static_cast<Name*>(ZrAllocator::Realloc(m_pNames, u32(wanted * sizeof(Name)), 8));
    if (!names)
        return false;
    m_pNames = names;
    m_uNameCapacity = u32(wanted);
    return true;
}

ZrArchiveToc::EStatus ZrArchiveToc::MergeNames(u32 firstNew)
{
    Name* names = m_pNames;
    std::sort(names + firstNew, names + m_uNameCount,
              [](const Name& a, const Name& b) { return CompareNames(a, b) < 0; });
    std::inplace_merge(names, names + firstNew, names + m_uNameCount,
                       [](const Name& a, const Name& b) { return CompareNames(a, b) < 0; });
    // Equal names are adjacent now: only directories with the same flags word may repeat; one copy stays.
    u32 kept = 0;
    for (u32 i = 0; i < m_uNameCount; ++i) {
        if (kept > 0 && CompareNames(names[kept - 1], names[i]) == 0) {
            const ZrArchiveEntry* a = names[kept - 1].m_pEntry;
            const ZrArchiveEntry* b = names[i].m_pEntry;
            if (a->IsFile() || b->IsFile() || a->m_uFlags != b->m_uFlags)
                return STATUS_FILES_TOC_CORRUPT;
            continue;
        }
        names[kept++] = names[i];
    }
    m_uNameCount = kept;
    return STATUS_OK;
}

const ZrArchiveEntry* ZrArchiveToc::Find(const char16_t* name, u32 length) const
{
    Name key = {name, length, nullptr};
    u32 low = 0, high = m_uNameCount;
    while (low < high) {
        u32 middle = low + (high - low) / 2;
        i32 order = CompareNames(m_pNames[middle], key);
        if (order == 0)
            return m_pNames[middle].m_pEntry;
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}
