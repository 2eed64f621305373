// ZrEngineFilesLoader: the engine file hooks over ZrFileSystem, the fake-path table and the engine file over a
// ZrStream.
//
// Sections:
//   1. ZrEnStreamFile
//   2. Fake paths
//   3. Hooks
#include "scene/ZrEngineFilesLoader.h"

#include "core/ZrAllocator.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"

#include <cstdio>
#include <cstring>
#include <new>

//-----------------------------------------------------------------------------
// 1. ZrEnStreamFile
//-----------------------------------------------------------------------------

ZrEnStreamFile::ZrEnStreamFile(ZrStream* stream) : m_kStream(stream)
{
    if (m_kStream)
        m_uStreamPosition = m_kStream->GetPosition();
}

ZrEnStreamFile::~ZrEnStreamFile()
{
    DropReadAhead();
    EnMemFree(m_pReadAhead);
}

void ZrEnStreamFile::DropReadAhead()
{
    if (m_uValid > m_uCursor && m_kStream) {
        m_kStream->Seek(-i64(m_uValid - m_uCursor), ZrStream::SEEK_ORIGIN_CURRENT);
        m_uStreamPosition = m_kStream->GetPosition();
    }
    m_uValid = m_uCursor = 0;
}

bool ZrEnStreamFile::IsGood() const
{
    return m_kStream && m_kStream->GetError() == 0;
}

void ZrEnStreamFile::SeekRelative(i32 offset)
{
    // A move within the block read ahead stays there.
    const i64 target = i64(m_uCursor) + offset;
    if (m_uValid != 0 && target >= 0 && target <= i64(m_uValid)) {
        m_uCursor = u32(target);
        return;
    }
    Seek(offset, ZrStream::SEEK_ORIGIN_CURRENT);
}

u32 ZrEnStreamFile::GetPosition() const
{
    return m_kStream ? u32(m_uStreamPosition - (m_uValid - m_uCursor)) : 0;
}

bool ZrEnStreamFile::Seek(i64 offset, u32 origin)
{
    if (!m_kStream || origin > ZrStream::SEEK_ORIGIN_END)
        return false;
    DropReadAhead();
    const bool moved = m_kStream->Seek(offset, origin);
    m_uStreamPosition = m_kStream->GetPosition();
    return moved;
}

u32 ZrEnStreamFile::GetFileSize()
{
    return m_kStream ? u32(m_kStream->GetSize()) : 0;
}

u32 ZrEnStreamFile::ReadBytes(void* buffer, u32 count)
{
    if (!m_kStream)
        return 0;
    u8* out = static_cast<u8*>(buffer);
    u32 done = m_uValid - m_uCursor < count ? m_uValid - m_uCursor : count;
    if (done != 0) {
        std::memcpy(out, m_pReadAhead + m_uCursor, done);
        m_uCursor += done;
    }
    if (done == count)
        return done;
    m_uValid = m_uCursor = 0;
    const u32 left = count - done;
    // A large request goes straight into the caller's buffer.
    if (!m_pReadAhead && left < READ_AHEAD_SIZE)
        m_pReadAhead = static_cast<u8*>(EnMemMalloc(READ_AHEAD_SIZE));
    if (left >= READ_AHEAD_SIZE || !m_pReadAhead) {
        const u32 got = u32(m_kStream->Read(out + done, left));
        m_uStreamPosition += got;
        return done + got;
    }
    m_uValid = u32(m_kStream->Read(m_pReadAhead, READ_AHEAD_SIZE));
    m_uStreamPosition += m_uValid;
    const u32 more = left < m_uValid ? left : m_uValid;
    std::memcpy(out + done, m_pReadAhead, more);
    m_uCursor = more;
    return done + more;
}

u32 ZrEnStreamFile::WriteBytes(const void* buffer, u32 count)
{
    if (!m_kStream)
        return 0;
    DropReadAhead();
    const u32 written = u32(m_kStream->Write(buffer, count));
    m_uStreamPosition += written;
    return written;
}

//-----------------------------------------------------------------------------
// 2. Fake paths
//-----------------------------------------------------------------------------

namespace
{
alignas(ZrEngineFilesLoader) unsigned char s_acStorage[sizeof(ZrEngineFilesLoader)];
std::atomic<ZrEngineFilesLoader*> s_pInstance{nullptr};

bool StartsWithMarkerNoCase(const char* text)
{
    return strncasecmp(text, ZrEngineFilesLoader::FAKE_PATH_MARKER, ZrEngineFilesLoader::FAKE_PATH_MARKER_LENGTH) == 0;
}

bool ContainsMarkerNoCase(const char* text)
{
    for (; *text; ++text)
        if (StartsWithMarkerNoCase(text))
            return true;
    return false;
}
} // namespace

size_t ZrEngineFilesLoader::KeyHash::operator()(const ZrString8& key) const
{
    return ZrLabel8::HashNameN(key.CStr(), key.Length());
}

ZrEngineFilesLoader::ZrEngineFilesLoader()
{
    EnFile::SetFileFactory(OpenFile);
    EnFile::SetAccessCheck(CheckAccess);
    EnFile::SetCreateDirectory(CreateDirectory);
    EnFile::SetDirectoryExists(DirectoryExists);
    EnFile::SetFind(FindFirst, FindNext, FindClose);
    EnFile::SetPathKind(GetPathKind);
    EnFile::SetSetCurrentDirectory(SetCurrentDirectory);
    EnFile::SetGetCurrentDirectory(GetCurrentDirectory);
}

ZrEngineFilesLoader::~ZrEngineFilesLoader()
{
    EnFile::SetFileFactory(nullptr);
    EnFile::SetAccessCheck(nullptr);
    EnFile::SetCreateDirectory(nullptr);
    EnFile::SetDirectoryExists(nullptr);
    EnFile::SetFind(nullptr, nullptr, nullptr);
    EnFile::SetPathKind(nullptr);
    EnFile::SetSetCurrentDirectory(nullptr);
    EnFile::SetGetCurrentDirectory(nullptr);
    if (!m_kTable.empty()) {
        ZR_LOG_WARNING("ZrEngineFilesLoader: the following fake paths have been leaked\n");
        for (const auto& entry : m_kTable)
            ZR_LOG_WARNING("\t- %s\n", entry.first.CStr());
    }
}

void ZrEngineFilesLoader::Create()
{
    if (s_pInstance.load())
        return;
    s_pInstance.store(new (s_acStorage) ZrEngineFilesLoader());
}

void ZrEngineFilesLoader::Destroy()
{
    if (ZrEngineFilesLoader* loader = s_pInstance.exchange(nullptr))
        loader->~ZrEngineFilesLoader();
}

ZrEngineFilesLoader* ZrEngineFilesLoader::Instance()
{
    return s_pInstance.load(std::memory_order_acquire);
}

const char* ZrEngineFilesLoader::RegisterStream(ZrStream* stream)
{
    if (!stream)
        return nullptr;
    const u32 number = m_uCounter.fetch_add(1) + 1;
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", number);
    ZrString8 path(FAKE_PATH_MARKER);
    path.Append(digits);
    const ZrPath extension = stream->GetPath().GetExtension();
    if (extension.IsValid() && !extension.IsEmpty()) {
        path.Append(".");
        path.Append(ZrToUtf8(extension).CStr());
    }
    ZrMutexScope guard(m_kLock);
    auto inserted = m_kTable.insert_or_assign(path, ZrRefPtr<ZrStream>(stream));
    return inserted.first->first.CStr();
}

void ZrEngineFilesLoader::UnregisterStream(const char* fakePath)
{
    if (!fakePath)
        return;
    const ZrString8 key = NormalizeSlashes(fakePath);
    ZrRefPtr<ZrStream> released;
    {
        ZrMutexScope guard(m_kLock);
        auto found = m_kTable.find(key);
        if (found == m_kTable.end())
            return;
        // The stream is released outside the lock: its destruction may be long.
        released = found->second;
        m_kTable.erase(found);
    }
}

u32 ZrEngineFilesLoader::GetRegisteredCount()
{
    ZrMutexScope guard(m_kLock);
    return u32(m_kTable.size());
}

ZrRefPtr<ZrStream> ZrEngineFilesLoader::FindStream(const ZrString8& key)
{
    ZrMutexScope guard(m_kLock);
    auto found = m_kTable.find(key);
    return found == m_kTable.end() ? ZrRefPtr<ZrStream>() : found->second;
}

ZrString8 ZrEngineFilesLoader::NormalizeSlashes(const char* path)
{
    ZrString8 text(path ? path : "");
    const u32 length = text.Length();
    if (length == 0)
        return text;
    text.MakeWritable();
    char* units = text.Data();
    for (u32 i = 0; i < length; ++i)
        if (units[i] == '/')
            units[i] = '\\';
    return text;
}

ZrEngineFilesLoader::EFakePathKind ZrEngineFilesLoader::FindFakePathKey(const ZrString8& path, ZrString8* key)
{
    const char* text = path.CStr();
    const char* last = std::strrchr(text, '\\');
    const char* component = last ? last + 1 : text;
    if (StartsWithMarkerNoCase(component)) {
        if (key)
            *key = ZrString8(component);
        return FAKE_PATH_KEY;
    }
    return ContainsMarkerNoCase(text) ? FAKE_PATH_REFUSED : FAKE_PATH_NONE;
}

ZrPath ZrEngineFilesLoader::ToFileSystemPath(const ZrString8& path)
{
    ZrString16 wide;
    wide.FromUtf8(path);
    return ZrPath(wide);
}

//-----------------------------------------------------------------------------
// 3. Hooks
//-----------------------------------------------------------------------------

namespace
{
u32 ToStreamMode(u32 engineMode)
{
    switch (engineMode) {
    case EnFile::WRITE_ONLY:
        return ZrFileStream::WRITE_ONLY;
    case EnFile::APPEND_ONLY:
        return ZrFileStream::APPEND;
    default:
        return ZrFileStream::READ_ONLY;
    }
}

// Fake-path look-up shared by the factory and the access test; false for a refused or unknown fake path.
bool LookUpFakePath(const ZrString8& path, ZrEngineFilesLoader::EFakePathKind* kind, ZrRefPtr<ZrStream>* stream)
{
    ZrString8 key;
    *kind = ZrEngineFilesLoader::FindFakePathKey(path, &key);
    if (*kind == ZrEngineFilesLoader::FAKE_PATH_NONE)
        return false;
    if (*kind == ZrEngineFilesLoader::FAKE_PATH_REFUSED) {
        ZR_LOG_WARNING("ZrEngineFilesLoader: refused \"%s\": a fake path stands only at the start of a file name\n",
                       path.CStr());
        return false;
    }
    ZrEngineFilesLoader* loader = ZrEngineFilesLoader::Instance();
    if (loader)
        *stream = loader->FindStream(key);
    return bool(*stream);
}

struct FindRecord
{
    ZrFileSystem::FileFoundList m_kEntries;
    u32 m_uCursor = 0;
};
} // namespace

EnFile* ZrEngineFilesLoader::OpenFile(const char* path, u32 mode, u32)
{
    const ZrString8 text = NormalizeSlashes(path);
    EFakePathKind kind;
    ZrRefPtr<ZrStream> stream;
    if (LookUpFakePath(text, &kind, &stream)) {
        stream->Seek(0, ZrStream::SEEK_ORIGIN_BEGIN);
        return new ZrEnStreamFile(stream.Get());
    }
    if (kind != FAKE_PATH_NONE)
        return nullptr;
    // A file that does not open still gives a file object: its validity test tells the engine.
    ZrRefPtr<ZrFileStream> file(new ZrFileStream(ToFileSystemPath(text), ToStreamMode(mode)));
    return new ZrEnStreamFile(file.Get());
}

bool ZrEngineFilesLoader::CheckAccess(const char* path, u32 mode)
{
    const ZrString8 text = NormalizeSlashes(path);
    EFakePathKind kind;
    ZrRefPtr<ZrStream> stream;
    if (LookUpFakePath(text, &kind, &stream))
        return stream->GetError() == 0;
    if (kind != FAKE_PATH_NONE)
        return false;
    ZrRefPtr<ZrFileStream> file(new ZrFileStream(ToFileSystemPath(text), ToStreamMode(mode)));
    return file->GetError() == 0;
}

bool ZrEngineFilesLoader::CreateDirectory(const char* path)
{
    return ZrFileSystem::CreateDirectory(ToFileSystemPath(NormalizeSlashes(path)), false);
}

bool ZrEngineFilesLoader::DirectoryExists(const char* path)
{
    return ZrFileSystem::DirectoryExists(ToFileSystemPath(NormalizeSlashes(path)));
}

u32 ZrEngineFilesLoader::GetPathKind(const char* path)
{
    const ZrPath target = ToFileSystemPath(NormalizeSlashes(path));
    if (!target.IsValid())
        return EN_PATH_MISSING;
    // A disk directory named without a trailing separator exists as a name and is answered as a file.
    if (ZrFileSystem::ExistFile(target))
        return EN_PATH_FILE;
    if (DirectoryExists(path))
        return EN_PATH_DIRECTORY;
    return EN_PATH_MISSING;
}

void* ZrEngineFilesLoader::FindFirst(const char* pattern, EnFindEntry* entry)
{
    void* block = ZrAllocator::AllocNoFail(sizeof(FindRecord), alignof(FindRecord));
    FindRecord* record = new (block) FindRecord();
    ZrFileSystem::FindFiles(ToFileSystemPath(NormalizeSlashes(pattern)), 7, record->m_kEntries);
    if (!FindNext(record, entry)) {
        FindClose(record);
        return nullptr;
    }
    return record;
}

bool ZrEngineFilesLoader::FindNext(void* search, EnFindEntry* entry)
{
    FindRecord* record = static_cast<FindRecord*>(search);
    if (!record || !entry)
        return false;
    while (record->m_uCursor < record->m_kEntries.Count()) {
        const ZrFileSystem::FileFound& found = record->m_kEntries[record->m_uCursor++];
        if (found.m_uKind == 4)
            continue;
        const ZrString8 name = ZrToUtf8(found.m_kName);
        std::snprintf(entry->m_acName, sizeof entry->m_acName, "%s", name.CStr());
        entry->m_uSize = u32(found.m_uSize);
        entry->m_uKind = found.m_uKind == ZrFileSystem::KIND_DIRECTORY ? EN_PATH_DIRECTORY : EN_PATH_FILE;
        return true;
    }
    return false;
}

bool ZrEngineFilesLoader::FindClose(void* search)
{
    FindRecord* record = static_cast<FindRecord*>(search);
    if (!record)
        return false;
    record->~FindRecord();
    ZrAllocator::Free(record);
    return true;
}

bool ZrEngineFilesLoader::SetCurrentDirectory(const char* path)
{
    const ZrPath target = ToFileSystemPath(NormalizeSlashes(path));
    ZrFileSystem::Archives* archives = ZrFileSystem::GetArchives();
    if (target.IsValid() && !ZrFileSystem::IsDirectory(target) && archives &&
        archives->EntryExists(target, ZrFileSystem::ARCHIVE_DIRECTORY))
        ZrFileSystem::CreateDirectory(target, true);
    return ZrFileSystem::SetCurrentDir(target, false);
}

u32 ZrEngineFilesLoader::GetCurrentDirectory(u32 size, char* buffer)
{
    ZrPath base;
    if (!ZrPath::GetBaseDirectory(base))
        return 0;
    // A base directory on a drive of the program is resolved to the real folder.
    if (base.GetDrive().IsValid()) {
        ZrPath resolved;
        if (ZrFileSystem::GetAbsolutePath(base, resolved))
            base = resolved;
    }
    const ZrString8 text = ZrToUtf8(base);
    if (!buffer || text.Length() + 1 > size)
        return text.Length() + 1;
    std::memcpy(buffer, text.CStr(), text.Length() + 1);
    return text.Length();
}
