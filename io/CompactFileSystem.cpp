// CompactFileSystem: the process-wide reader of the packed data archives: mounts the main archive and the further
// ones listed in it, answers name queries from one merged index and opens archive files as file objects.
#include "io/CompactFileSystem.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrText.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "io/IoCohordinator.h"
#include "io/ZrFileObject.h"
#include "io/ZrFileStream.h"
#include "io/ZrFractionedFileStream.h"
#include "platform/ZrPlatformFile.h"

#include <cstring>
#include <new>

namespace
{
constexpr u32 DEFAULT_IO_CACHE = 134217728;
constexpr u32 DEFAULT_IO_THREADS = 2;

CompactFileSystem* s_pInstance = nullptr;
u32 s_uIoCache = DEFAULT_IO_CACHE;
u32 s_uIoThreads = DEFAULT_IO_THREADS;

// Shared by both file kinds: a target outside 0..size is clamped and answered false.
bool SeekClamped(u64& position, u64 size, i64 offset, u32 origin)
{
    i64 base = origin == 0 ? 0 : origin == 1 ? i64(position) : origin == 2 ? i64(size) : -1;
    if (base < 0)
        return false;
    i64 target = base + offset;
    if (offset < 0 && target > base)
        target = -1; // wrapped
    if (target < 0) {
        position = 0;
        return false;
    }
    if (u64(target) > size) {
        position = size;
        return false;
    }
    position = u64(target);
    return true;
}

// A raw archive file: contiguous bytes read straight from its archive's part files with its own lazily opened
// handle. It keeps its archive's path, so it stays safe to use after the archives are unmounted.
class ZrArchiveRawFile : public ZrFileObject
{
public:
    ZrArchiveRawFile(const ZrPath& archivePath, u32 partsBefore, u64 partSize, const ZrArchiveEntry& entry)
        : m_kArchivePath(archivePath), m_uPartsBefore(partsBefore), m_uOffset(entry.GetRawOffset()),
          m_uSize(entry.GetSize()), m_uPartSize(partSize)
    {
    }
    ~ZrArchiveRawFile() override { Close(); }

    u64 Read(void* buffer, u64 count) override
    {
        if (m_uPosition >= m_uSize)
            return 0;
        if (count > m_uSize - m_uPosition)
            count = m_uSize - m_uPosition;
        u8* out = static_cast<u8*>(buffer);
        u64 done = 0;
        while (done < count) {
            u64 at = m_uOffset + m_uPosition;
            u32 part = m_uPartSize ? u32(at / m_uPartSize) : 0;
            u64 inPart = m_uPartSize ? at % m_uPartSize : at;
            if (m_iHandle != ZR_PLATFORM_INVALID_FILE && part != m_uHandlePart)
                Close();
            if (m_iHandle == ZR_PLATFORM_INVALID_FILE) {
                if (part < m_uPartsBefore)
                    break;
                ZrPath path = m_uPartSize ? ZrFractionedFileStream::GetPartPath(m_kArchivePath, part - m_uPartsBefore)
                                          : m_kArchivePath;
                m_iHandle = ZrPlatformFileOpen(path.CStr(), ZR_PLATFORM_FILE_READ, ZR_PLATFORM_OPEN_EXISTING);
                if (m_iHandle == ZR_PLATFORM_INVALID_FILE)
                    break;
                m_uHandlePart = part;
            }
            u64 want = count - done;
            if (m_uPartSize && want > m_uPartSize - inPart)
                want = m_uPartSize - inPart;
            u32 got = ZrPlatformFileReadAt(m_iHandle, out + done, u32(want), inPart);
            done += got;
            m_uPosition += got;
            if (got != want)
                break;
        }
        return done;
    }
    u64 Write(const void*, u64) override { return 0; }
    u64 GetSize() override { return m_uSize; }
    u64 GetPosition() override { return m_uPosition; }
    bool Seek(i64 offset, u32 origin) override { return SeekClamped(m_uPosition, m_uSize, offset, origin); }
    bool Flush() override { return false; }
    bool Close() override
    {
        if (m_iHandle != ZR_PLATFORM_INVALID_FILE)
            ZrPlatformFileClose(m_iHandle);
        m_iHandle = ZR_PLATFORM_INVALID_FILE;
        return true;
    }
    bool IsAtEnd() override { return m_uPosition >= m_uSize; }

private:
    ZrPath m_kArchivePath;
    u32 m_uPartsBefore;
    u64 m_uOffset;
    u64 m_uSize;
    u64 m_uPartSize;
    u64 m_uPosition = 0;
    i64 m_iHandle = ZR_PLATFORM_INVALID_FILE;
    u32 m_uHandlePart = 0;
};

// A block-stored archive file: bytes copied out of the coordinator's cache, one held block at a time.
class ZrArchiveBlockFile : public ZrFileObject
{
public:
    ZrArchiveBlockFile(IoCohordinator& cohordinator, const ZrArchiveEntry& entry)
        : m_pCohordinator(&cohordinator), m_uFirstBlock(entry.GetFirstBlock()),
          m_uOffsetInBlock(entry.GetOffsetInBlock()), m_uBlockCount(entry.GetBlockCount()), m_uSize(entry.GetSize())
    {
        m_pCohordinator->AddRef();
        // The first block at once and the next ones as read-ahead; a whole-file prefetch would run through a cache
        // smaller than the file and evict what the reader has not reached yet.
        if (m_uBlockCount > 0) {
            m_uReadAheadEnd = m_uFirstBlock + Min(m_uBlockCount, m_pCohordinator->GetReadAhead());
            m_pCohordinator->Acquire(m_kReader, m_uFirstBlock, m_uReadAheadEnd - m_uFirstBlock);
        }
    }
    ~ZrArchiveBlockFile() override { Close(); }

    u64 Read(void* buffer, u64 count) override
    {
        if (!m_pCohordinator || m_uPosition >= m_uSize)
            return 0;
        if (count > m_uSize - m_uPosition)
            count = m_uSize - m_uPosition;
        u32 blockSize = m_pCohordinator->GetBlockSize();
        u8* out = static_cast<u8*>(buffer);
        u64 done = 0;
        while (done < count) {
            u64 at = m_uPosition + m_uOffsetInBlock;
            u32 block = m_uFirstBlock + u32(at / blockSize);
            u32 offset = u32(at % blockSize);
            // A failed load is tried again by a later read, not by the one it failed in. Whether a pending load
            // failed is only known once it is waited for: the coordinator may still be writing it.
            if (m_kReader.m_uBlock != block || (!m_kReader.m_bPending && m_kReader.m_bFailed)) {
                m_pCohordinator->Acquire(m_kReader, block, 1);
                // Keep a window of read-ahead in front of the reader, so the coordinator has work while the reader
                // copies. It is topped up in one request once half of it is used: requests are served in order,
                // and a line of single-block requests ahead of the reader's own would make it wait for all of them.
                u32 window = m_pCohordinator->GetReadAhead();
                u32 end = m_uFirstBlock + m_uBlockCount;
                u32 want = Min(end, block + 1 + window);
                u32 from = m_uReadAheadEnd > block + 1 ? m_uReadAheadEnd : block + 1;
                if (want > from && (want - from >= (window + 1) / 2 || want == end)) {
                    m_pCohordinator->Prefetch(from, want - from);
                    m_uReadAheadEnd = want;
                }
            }
            if (!m_pCohordinator->Wait(m_kReader))
                break;
            u64 n = blockSize - offset;
            if (n > count - done)
                n = count - done;
            memcpy(out + done, m_pCohordinator->GetSlotData(m_kReader.m_uSlot) + offset, size_t(n));
            done += n;
            m_uPosition += n;
        }
        return done;
    }
    u64 Write(const void*, u64) override { return 0; }
    u64 GetSize() override { return m_uSize; }
    u64 GetPosition() override { return m_uPosition; }
    bool Seek(i64 offset, u32 origin) override { return SeekClamped(m_uPosition, m_uSize, offset, origin); }
    bool Flush() override { return false; }
    bool Close() override
    {
        if (m_pCohordinator) {
            m_pCohordinator->ReleaseReader(m_kReader);
            m_pCohordinator->Release();
            m_pCohordinator = nullptr;
        }
        return true;
    }
    bool IsAtEnd() override { return m_uPosition >= m_uSize; }

private:
    IoCohordinator* m_pCohordinator;
    u32 m_uFirstBlock;
    u32 m_uOffsetInBlock;
    u32 m_uBlockCount;
    u32 m_uReadAheadEnd = 0; // blocks before this one are loaded or requested
    u64 m_uSize;
    u64 m_uPosition = 0;
    IoCohordinator::Reader m_kReader;

    static u32 Min(u32 a, u32 b) { return a < b ? a : b; }
};

// The file system asks through this hook, which creates the reader on first use.
class CompactFileSystemHook final : public ZrFileSystem::Archives
{
public:
    bool Mount(const ZrPath& root, const ZrPath& main, const ZrPath& list) override
    {
        CompactFileSystem* archives = CompactFileSystem::GetInstance();
        return archives && archives->Mount(root, main, list);
    }
    void Unmount() override { CompactFileSystem::DestroyInstance(); }
    bool EntryExists(const ZrPath& path, u32 kind) override
    {
        return s_pInstance && s_pInstance->EntryExists(path, kind);
    }
    ZrFileObject* OpenFile(const ZrPath& path) override { return s_pInstance ? s_pInstance->OpenFile(path) : nullptr; }
    bool GetFileStats(const ZrPath& path, ZrFileSystem::FileStats& stats) override
    {
        return s_pInstance && s_pInstance->GetFileStats(path, stats);
    }
    void FindFiles(const ZrPath& pattern, u32 kindMask, ZrFileSystem::FileFoundList& out) override
    {
        if (s_pInstance)
            s_pInstance->FindFiles(pattern, kindMask, out);
    }
};

CompactFileSystemHook s_kHook;

struct HookRegistration
{
    HookRegistration() { ZrFileSystem::SetArchives(&s_kHook); }
} s_kHookRegistration;
} // namespace

//-----------------------------------------------------------------------------
// Instance and settings
//-----------------------------------------------------------------------------

CompactFileSystem* CompactFileSystem::GetInstance()
{
    if (!s_pInstance) {
        void* memory = ZrAllocator::Alloc(sizeof(CompactFileSystem), alignof(CompactFileSystem));
        if (memory)
            s_pInstance = new (memory) CompactFileSystem();
    }
    return s_pInstance;
}

void CompactFileSystem::Register()
{
    ZrFileSystem::SetArchives(&s_kHook);
}

void CompactFileSystem::DestroyInstance()
{
    if (!s_pInstance)
        return;
    CompactFileSystem* instance = s_pInstance;
    instance->Unmount();
    s_pInstance = nullptr;
    instance->~CompactFileSystem();
    ZrAllocator::Free(instance);
}

CompactFileSystem::~CompactFileSystem()
{
    Clear();
}

u32 CompactFileSystem::GetIoCacheSetting()
{
    return s_uIoCache;
}

u32 CompactFileSystem::GetIoThreadsSetting()
{
    return s_uIoThreads;
}

void CompactFileSystem::SetIoSettings(u32 cacheBytes, u32 threads)
{
    s_uIoCache = cacheBytes;
    s_uIoThreads = threads;
}

//-----------------------------------------------------------------------------
// Mount
//-----------------------------------------------------------------------------

void CompactFileSystem::Clear()
{
    if (m_pCohordinator) {
        m_pCohordinator->PostShutdown();
        m_pCohordinator->Join();
        m_pCohordinator->Release();
        m_pCohordinator = nullptr;
    }
    m_kToc.Clear();
    m_kParts.Clear();
}

void CompactFileSystem::Unmount()
{
    Clear();
}

bool CompactFileSystem::GetPartPath(u32 part, ZrPath& out) const
{
    u32 before = 0;
    for (u32 i = 0; i < m_kParts.Count(); ++i) {
        const PartRange& range = m_kParts[i];
        if (part < range.m_uPartsUpTo) {
            out = ZrFractionedFileStream::IsFractionedPath(range.m_kPath)
                      ? ZrFractionedFileStream::GetPartPath(range.m_kPath, part - before)
                      : range.m_kPath;
            return true;
        }
        before = range.m_uPartsUpTo;
    }
    return false;
}

bool CompactFileSystem::Mount(const ZrPath& root, const ZrPath& mainArchive, const ZrPath& listPath)
{
    Clear();
    if (!mainArchive.IsValid() || !listPath.IsValid() || !root.IsValid()) {
        ZR_LOG_ERROR("CompactFileSystem: Invalid mount paths\n");
        return false;
    }
    m_kRoot = root.ToAbsolute();
    m_kRoot.Normalize();
    if (!m_kRoot.IsValid() || !ZrFileSystem::GetAbsolutePath(root, m_kResolvedRoot)) {
        ZR_LOG_ERROR("CompactFileSystem: Invalid archive root \"%s\"\n", ZrToUtf8(root).CStr());
        return false;
    }
    m_kRoot.EnsureTrailingSeparator();
    m_kResolvedRoot.EnsureTrailingSeparator();

    bool ok = OpenArchive(mainArchive, true);
    if (ok && m_kToc.GetFooter().m_uPartSize != 0) {
        const ZrArchiveEntry* list = FindEntry(listPath, false);
        if (list && list->IsFile() && !list->IsInBlocks())
            ok = ReadArchiveList(listPath);
    }
    if (ok) {
        IoCohordinator* cohordinator = new IoCohordinator();
        if (cohordinator)
            cohordinator->AddRef();
        // Setup logs its own failures with their reasons; a thread that does not start is this line's to tell.
        bool setUp = cohordinator && cohordinator->Setup(m_kToc, *this, GetIoCacheSetting(), GetIoThreadsSetting());
        bool started = setUp && cohordinator->Start();
        if (setUp && !started)
            ZR_LOG_ERROR("%s: its thread did not start\n", IoCohordinator::SETUP_FAILED);
        if (!started) {
            if (cohordinator)
                cohordinator->Release();
            ok = false;
        } else {
            m_pCohordinator = cohordinator;
        }
    }
    if (!ok)
        Clear();
    return ok;
}

bool CompactFileSystem::ReadArchiveList(const ZrPath& listPath)
{
    ZrFileStream* stream = new ZrFileStream(listPath, ZrFileStream::READ_ONLY);
    if (!stream)
        return false;
    ZrRefObject::AddRef(stream);
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = stream->IsOpened() ? ZrXmlReader::Parse(*stream, &line) : ZrRefPtr<ZrXmlNode>();
    ZrRefObject::Release(stream);
    if (!root) {
        ZR_LOG_ERROR("CompactFileSystem: Cannot read the archive list \"%s\" (line %u)\n", ZrToUtf8(listPath).CStr(),
                     line);
        return false;
    }
    if (!(root->GetName() == u"archives"))
        return true;
    u32 index = 0;
    while (ZrXmlNode* child = root->FindChild(ZrConstString16(u"archive"), &index)) {
        ZrString16 file;
        if (!child->GetAttribute(u"file", file))
            continue;
        if (!OpenArchive(ZrPath(file), false))
            return false;
    }
    return true;
}

bool CompactFileSystem::OpenArchive(const ZrPath& path, bool first)
{
    if (!path.IsValid()) {
        ZR_LOG_ERROR("CompactFileSystem: Invalid archive path\n");
        return false;
    }
    // A path that does not resolve has been logged by the file system, with its reason.
    ZrPath absolute;
    if (!ZrFileSystem::GetAbsolutePath(path, absolute))
        return false;
    bool split = ZrFractionedFileStream::IsFractionedPath(absolute);
    if (!split && !first) {
        ZrArchiveToc::Report(ZrArchiveToc::STATUS_NOT_FRACTIONED);
        return false;
    }
    ZrPath statsPath = split ? ZrFractionedFileStream::GetPartPath(absolute, 0) : absolute;
    if (split && !EntryExists(statsPath, ZrFileSystem::ARCHIVE_FILE) && !ZrFileSystem::FileExistsOnDisk(statsPath)) {
        if (!first)
            return true;
        ZR_LOG_ERROR("CompactFileSystem: Cannot find the archive \"%s\"\n", ZrToUtf8(absolute).CStr());
        return false;
    }
    if (first && !ZrFileSystem::GetFileStats(statsPath, m_kArchiveStats)) {
        ZR_LOG_ERROR("CompactFileSystem: Cannot find the archive \"%s\"\n", ZrToUtf8(absolute).CStr());
        return false;
    }

    ZrStream* source;
    u32 parts = 1;
    if (split) {
        ZrReadFractionedFileStream* stream = new ZrReadFractionedFileStream();
        source = stream;
        if (stream) {
            ZrRefObject::AddRef(stream);
            if (!stream->Open(absolute) || stream->GetPartCount() == 0) {
                ZrRefObject::Release(stream);
                source = nullptr;
            } else {
                parts = stream->GetPartCount();
            }
        }
    } else {
        ZrFileStream* stream = new ZrFileStream(absolute, ZrFileStream::READ_ONLY);
        source = stream;
        if (stream) {
            ZrRefObject::AddRef(stream);
            if (!stream->IsOpened()) {
                ZrRefObject::Release(stream);
                source = nullptr;
            }
        }
    }
    if (!source) {
        if (!first)
            return true;
        ZR_LOG_ERROR("CompactFileSystem: Cannot open the archive \"%s\"\n", ZrToUtf8(absolute).CStr());
        return false;
    }

    ZrArchiveToc::EStatus status = m_kToc.AddArchive(*source, split, parts);
    ZrRefObject::Release(source);
    if (status == ZrArchiveToc::STATUS_MISSING) {
        if (!first)
            return true;
        ZR_LOG_ERROR("CompactFileSystem: Cannot read the archive \"%s\"\n", ZrToUtf8(absolute).CStr());
        return false;
    }
    if (status != ZrArchiveToc::STATUS_OK) {
        ZrArchiveToc::Report(status);
        return false;
    }
    if (!m_kParts.PushBack(PartRange{m_kToc.GetPartCount(), absolute})) {
        ZR_LOG_ERROR("No more memory available\n");
        return false;
    }
    return true;
}

//-----------------------------------------------------------------------------
// Queries
//-----------------------------------------------------------------------------

bool CompactFileSystem::ToArchiveName(const ZrPath& path, ZrPath& name) const
{
    if (!path.IsValid() || m_kToc.GetArchiveCount() == 0)
        return false;
    ZrPath absolute = path.ToAbsolute();
    absolute.Normalize();
    const ZrPath* roots[2] = {&m_kRoot, &m_kResolvedRoot};
    for (const ZrPath* root : roots) {
        ZrPath relative = ZrPath::MakeRelative(absolute, *root);
        if (!relative.IsValid())
            continue;
        const char16_t* text = relative.CStr();
        if (relative.Length() >= 2 && text[0] == u'.' && text[1] == u'.')
            continue;
        if (relative.Length() >= 2 && text[0] == u'.' && text[1] == u'\\')
            relative = ZrPath(ZrConstString16(text + 2));
        name = relative;
        return true;
    }
    return false;
}

const ZrArchiveEntry* CompactFileSystem::FindEntry(const ZrPath& path, bool directory) const
{
    ZrPath name;
    if (!ToArchiveName(path, name))
        return nullptr;
    if (directory && name.m_bLastCharIsSeparator)
        name.RemoveTrailingSeparator();
    if (!name.IsValid())
        return nullptr;
    return m_kToc.Find(name.CStr(), name.Length());
}

bool CompactFileSystem::EntryExists(const ZrPath& path, u32 kind)
{
    const ZrArchiveEntry* entry = FindEntry(path, kind == ZrFileSystem::ARCHIVE_DIRECTORY);
    return entry && (entry->m_uFlags & ZrArchiveEntry::FLAG_FILE) == kind;
}

ZrFileObject* CompactFileSystem::OpenFile(const ZrPath& path)
{
    const ZrArchiveEntry* entry = FindEntry(path, false);
    if (!entry || !entry->IsFile())
        return nullptr;
    if (!entry->IsInBlocks()) {
        // The archive that holds the bytes: the one whose parts cover the first of them.
        u64 partSize = m_kToc.GetFooter().m_uPartSize;
        u32 part = partSize ? u32(entry->GetRawOffset() / partSize) : 0;
        u32 before = 0;
        for (u32 i = 0; i < m_kParts.Count(); ++i) {
            if (part < m_kParts[i].m_uPartsUpTo)
                return ZrFileObject::Create<ZrArchiveRawFile>(m_kParts[i].m_kPath, before, partSize, *entry);
            before = m_kParts[i].m_uPartsUpTo;
        }
        return nullptr;
    }
    if (!m_pCohordinator)
        return nullptr;
    return ZrFileObject::Create<ZrArchiveBlockFile>(*m_pCohordinator, *entry);
}

bool CompactFileSystem::GetFileStats(const ZrPath& path, ZrFileSystem::FileStats& stats)
{
    const ZrArchiveEntry* entry = FindEntry(path, true);
    if (!entry)
        entry = FindEntry(path, false);
    if (!entry)
        return false;
    stats = m_kArchiveStats;
    stats.m_uSize = entry->GetSize();
    stats.m_uKind = entry->IsFile() ? ZrFileSystem::KIND_FILE : ZrFileSystem::KIND_DIRECTORY;
    stats.m_uInArchive = 1;
    return true;
}

void CompactFileSystem::FindFiles(const ZrPath& pattern, u32 kindMask, ZrFileSystem::FileFoundList& out)
{
    ZrPath name;
    if (!ToArchiveName(pattern, name))
        return;
    ZrPath folder = name.GetDirectory();
    ZrPath filePattern = name.GetFileName();
    if (filePattern.IsEmpty())
        filePattern = ZrPath(u"*");
    u32 folderLength = folder.Length();
    for (u32 i = 0; i < m_kToc.GetNameCount(); ++i) {
        const ZrArchiveToc::Name& entryName = m_kToc.GetName(i);
        if (entryName.m_uLength <= folderLength ||
            ZrText::CompareNoCaseCounted(entryName.m_pText, folderLength, folder.CStr(), folderLength) != 0)
            continue;
        const char16_t* last = entryName.m_pText + folderLength;
        u32 lastLength = entryName.m_uLength - folderLength;
        bool nested = false;
        for (u32 k = 0; k < lastLength && !nested; ++k)
            nested = last[k] == u'\\';
        if (nested)
            continue;
        const ZrArchiveEntry* entry = entryName.m_pEntry;
        u32 kind = entry->IsFile() ? ZrFileSystem::KIND_FILE : ZrFileSystem::KIND_DIRECTORY;
        if ((kind & kindMask) == 0)
            continue;
        ZrPath lastPart(ZrConstString16(last, lastLength));
        if (!lastPart.Match(filePattern.ToString16()))
            continue;
        ZrFileSystem::FileFound found;
        found.m_kName = lastPart;
        found.m_uSize = entry->GetSize();
        found.m_uKind = kind;
        found.m_uInArchive = 1;
        out.PushBack(found);
    }
}
