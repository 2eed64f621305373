// EnFile: a read-ahead/write-behind buffer over the platform's files; engine paths (8-bit, Windows form) become the
// program's form here and reach the OS through platform/ZrPlatformFile, which also finds names case-insensitively.
#include "engine/main/EnFile.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "engine/main/EnPath.h"
#include "platform/ZrPlatformFile.h"
#include "platform/ZrPlatformSystem.h"

#include <cstring>

namespace
{
ZrString16 ToProgramPath(const char* path)
{
    ZrString16 wide;
    wide.FromUtf8(path ? path : "");
    return wide;
}

u32 CopyOut(const ZrString16& wide, char* buffer, u32 size)
{
    ZrString8 utf8;
    utf8.FromUtf16(wide);
    if (!buffer || utf8.Length() + 1 > size) {
        if (buffer && size)
            buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, utf8.CStr(), utf8.Length() + 1);
    return utf8.Length();
}

EnFile* DefaultFactory(const char* path, u32 mode, u32 bufferSize)
{
    return new EnFile(path, mode, bufferSize);
}

bool DefaultAccess(const char* path, u32 mode)
{
    EnFile file(path, mode, 0);
    return file.IsGood();
}

bool DefaultCreateDirectory(const char* path)
{
    return ZrPlatformCreateFolder(ToProgramPath(path).CStr());
}

u32 DefaultPathKind(const char* path)
{
    ZrPlatformFileInfo info;
    if (!path || !*path || !ZrPlatformGetFileInfo(ToProgramPath(path).CStr(), &info))
        return EN_PATH_MISSING;
    return info.m_bDirectory ? EN_PATH_DIRECTORY : EN_PATH_FILE;
}

bool DefaultDirectoryExists(const char* path)
{
    return DefaultPathKind(path) == EN_PATH_DIRECTORY;
}

bool DefaultSetCurrentDirectory(const char* path)
{
    return ZrPlatformSetWorkingDirectory(ToProgramPath(path).CStr());
}

u32 DefaultGetCurrentDirectory(u32 size, char* buffer)
{
    char16_t wide[EN_MAX_PATH * 2];
    u32 length = ZrPlatformGetWorkingDirectory(wide, EN_MAX_PATH * 2);
    if (length == 0) {
        if (buffer && size)
            buffer[0] = 0;
        return 0;
    }
    return CopyOut(ZrString16(ZrConstString16(wide, length)), buffer, size);
}

// A finished listing: the matching entries, handed out one by one.
struct Search
{
    EnFindEntry* m_pkEntries;
    u32 m_uCount;
    u32 m_uCapacity;
    u32 m_uNext;
    ZrString16 m_kPattern;
};

bool CollectEntry(const char16_t* name, const ZrPlatformFileInfo& info, void* context)
{
    Search* search = static_cast<Search*>(context);
    if (!ZrPath(name).Match(search->m_kPattern))
        return true;
    if (search->m_uCount == search->m_uCapacity) {
        u32 capacity = search->m_uCapacity == 0 ? 16 : search->m_uCapacity * 2;
        void* grown = EnMemRealloc(search->m_pkEntries, size_t(capacity) * sizeof(EnFindEntry));
        if (!grown)
            return false;
        search->m_pkEntries = static_cast<EnFindEntry*>(grown);
        search->m_uCapacity = capacity;
    }
    EnFindEntry& entry = search->m_pkEntries[search->m_uCount];
    if (CopyOut(ZrString16(name), entry.m_acName, EN_MAX_PATH) == 0)
        return true; // a name too long for an engine path is left out
    entry.m_uSize = static_cast<u32>(info.m_uSize);
    entry.m_uKind = info.m_bDirectory ? EN_PATH_DIRECTORY : EN_PATH_FILE;
    ++search->m_uCount;
    return true;
}

bool DefaultFindClose(void* handle)
{
    Search* search = static_cast<Search*>(handle);
    if (!search)
        return false;
    EnMemFree(search->m_pkEntries);
    EnDelete(search);
    return true;
}

bool DefaultFindNext(void* handle, EnFindEntry* entry)
{
    Search* search = static_cast<Search*>(handle);
    if (!search || search->m_uNext >= search->m_uCount)
        return false;
    if (entry)
        *entry = search->m_pkEntries[search->m_uNext];
    ++search->m_uNext;
    return true;
}

void* DefaultFindFirst(const char* pattern, EnFindEntry* entry)
{
    if (!pattern || !*pattern)
        return nullptr;
    const char* split = nullptr;
    for (const char* at = pattern; *at; ++at)
        if (*at == '\\' || *at == '/' || (at == pattern + 1 && *at == ':'))
            split = at;
    char folder[EN_MAX_PATH];
    if (!split) {
        std::strcpy(folder, ".");
    } else {
        size_t length = size_t(split - pattern) + 1;
        if (length >= sizeof(folder))
            return nullptr;
        std::memcpy(folder, pattern, length);
        folder[length] = 0;
    }
    Search* search = EnNew<Search>();
    search->m_pkEntries = nullptr;
    search->m_uCount = search->m_uCapacity = search->m_uNext = 0;
    search->m_kPattern.FromUtf8(split ? split + 1 : pattern);
    if (!ZrPlatformListFolder(ToProgramPath(folder).CStr(), CollectEntry, search) || search->m_uCount == 0) {
        DefaultFindClose(search);
        return nullptr;
    }
    DefaultFindNext(search, entry);
    return search;
}

struct Callbacks
{
    EnFile::FileFactory m_pfnFactory = DefaultFactory;
    EnFile::AccessCheck m_pfnAccess = DefaultAccess;
    EnFile::PathCallback m_pfnCreateDirectory = DefaultCreateDirectory;
    EnFile::PathCallback m_pfnDirectoryExists = DefaultDirectoryExists;
    EnFile::FindFirstCallback m_pfnFindFirst = DefaultFindFirst;
    EnFile::FindNextCallback m_pfnFindNext = DefaultFindNext;
    EnFile::FindCloseCallback m_pfnFindClose = DefaultFindClose;
    EnFile::PathKindCallback m_pfnPathKind = DefaultPathKind;
    EnFile::PathCallback m_pfnSetCurrentDirectory = DefaultSetCurrentDirectory;
    EnFile::GetDirectoryCallback m_pfnGetCurrentDirectory = DefaultGetCurrentDirectory;
    EnFile::MemoryGrowth m_pfnMemoryGrowth = EnFile::DefaultMemoryGrowth;
};

Callbacks s_kCallbacks;
} // namespace

//-----------------------------------------------------------------------------
// Environment expansion
//-----------------------------------------------------------------------------

bool EnExpandEnvironment(const char* path, char* output, u32 size)
{
    if (!output || size == 0)
        return false;
    output[0] = 0;
    if (!path)
        return false;
    u32 out = 0;
    auto put = [&](const char* text, size_t length) {
        if (out + length + 1 > size)
            return false;
        std::memcpy(output + out, text, length);
        out += static_cast<u32>(length);
        return true;
    };
    for (const char* at = path; *at;) {
        const char* close = *at == '%' ? std::strchr(at + 1, '%') : nullptr;
        if (close && close > at + 1 && size_t(close - at - 1) < 256) {
            char name[256];
            std::memcpy(name, at + 1, size_t(close - at - 1));
            name[close - at - 1] = 0;
            char value[4096];
            i32 length = ZrPlatformGetEnvironment(name, value, sizeof(value));
            if (length >= 0) {
                if (!put(value, size_t(length)))
                    return output[0] = 0, false;
                at = close + 1;
                continue;
            }
        }
        if (!put(at, 1))
            return output[0] = 0, false;
        ++at;
    }
    output[out] = 0;
    return true;
}

//-----------------------------------------------------------------------------
// EnFile
//-----------------------------------------------------------------------------

EnFile::EnFile() : m_iHandle(ZR_PLATFORM_INVALID_FILE)
{
}

EnFile::EnFile(const char* path, u32 mode, u32 bufferSize) : m_iHandle(ZR_PLATFORM_INVALID_FILE)
{
    m_uMode = mode > APPEND_ONLY ? APPEND_ONLY : mode;
    char expanded[EN_MAX_PATH];
    if (!EnExpandEnvironment(path, expanded, sizeof(expanded))) {
        ZR_LOG_ERROR("EnFile: the path %.64s... does not fit %u characters\n", path ? path : "", EN_MAX_PATH);
        return;
    }
    const ZrString16 wide = ToProgramPath(expanded);
    if (m_uMode == READ_ONLY)
        m_iHandle = ZrPlatformFileOpen(wide.CStr(), ZR_PLATFORM_FILE_READ, ZR_PLATFORM_OPEN_EXISTING);
    else if (m_uMode == WRITE_ONLY)
        m_iHandle = ZrPlatformFileOpen(wide.CStr(), ZR_PLATFORM_FILE_WRITE, ZR_PLATFORM_CREATE_ALWAYS);
    else
        m_iHandle = ZrPlatformFileOpen(wide.CStr(), ZR_PLATFORM_FILE_WRITE, ZR_PLATFORM_OPEN_ALWAYS);
    m_bGood = m_iHandle != ZR_PLATFORM_INVALID_FILE;
    if (!m_bGood)
        return;
    if (m_uMode == APPEND_ONLY) {
        u64 end = 0;
        m_bGood = ZrPlatformFileSeek(m_iHandle, 0, SEEK_FROM_END, &end);
        m_uPosition = static_cast<u32>(end);
    }
    if (bufferSize != 0) {
        m_pkBuffer = static_cast<u8*>(EnMemMalloc(bufferSize));
        m_uBufferSize = m_pkBuffer ? bufferSize : 0;
    }
}

EnFile::~EnFile()
{
    if (m_bGood && m_uMode != READ_ONLY)
        Flush();
    if (m_iHandle != ZR_PLATFORM_INVALID_FILE)
        ZrPlatformFileClose(m_iHandle);
    EnMemFree(m_pkBuffer);
}

u32 EnFile::ReadBytes(void* destination, u32 count)
{
    if (!m_bGood || count == 0)
        return 0;
    u8* out = static_cast<u8*>(destination);
    if (!m_pkBuffer)
        return ZrPlatformFileRead(m_iHandle, out, count);
    const u32 left = m_uValid - m_uCursor;
    u32 done = count < left ? count : left;
    std::memcpy(out, m_pkBuffer + m_uCursor, done);
    m_uCursor += done;
    if (done == count)
        return done;
    Flush();
    const u32 remainder = count - done;
    if (remainder > m_uBufferSize)
        return done + ZrPlatformFileRead(m_iHandle, out + done, remainder);
    m_uValid = ZrPlatformFileRead(m_iHandle, m_pkBuffer, m_uBufferSize);
    const u32 take = remainder < m_uValid ? remainder : m_uValid;
    std::memcpy(out + done, m_pkBuffer, take);
    m_uCursor = take;
    return done + take;
}

u32 EnFile::WriteBytes(const void* source, u32 count)
{
    if (!m_bGood || count == 0 || m_uMode == READ_ONLY)
        return 0;
    const u8* in = static_cast<const u8*>(source);
    if (!m_pkBuffer) {
        u32 written = ZrPlatformFileWrite(m_iHandle, in, count);
        if (written != count)
            m_bGood = false;
        return written;
    }
    const u32 room = m_uBufferSize - m_uCursor;
    u32 done = count < room ? count : room;
    std::memcpy(m_pkBuffer + m_uCursor, in, done);
    m_uCursor += done;
    if (done == count)
        return done;
    if (!Flush())
        return 0;
    const u32 remainder = count - done;
    if (remainder >= m_uBufferSize) {
        u32 written = ZrPlatformFileWrite(m_iHandle, in + done, remainder);
        if (written != remainder)
            m_bGood = false;
        return done + written;
    }
    std::memcpy(m_pkBuffer, in + done, remainder);
    m_uCursor = remainder;
    return count;
}

bool EnFile::Flush()
{
    if (m_uMode == READ_ONLY) {
        m_uValid = m_uCursor = 0;
        return true;
    }
    if (!m_bGood)
        return false;
    const u32 pending = m_uCursor;
    m_uCursor = 0;
    if (pending != 0 && ZrPlatformFileWrite(m_iHandle, m_pkBuffer, pending) != pending) {
        m_bGood = false;
        return false;
    }
    return true;
}

bool EnFile::Seek(i64 offset, u32 origin)
{
    if (!m_bGood)
        return false;
    if (origin == SEEK_FROM_CURRENT && m_uMode == READ_ONLY) {
        const i64 target = i64(m_uCursor) + offset;
        if (m_pkBuffer && target >= 0 && target <= i64(m_uValid)) {
            m_uCursor = static_cast<u32>(target);
            m_uPosition = static_cast<u32>(i64(m_uPosition) + offset);
            return true;
        }
        // The file stands at the end of the read-ahead, not at the logical position.
        offset -= i64(m_uValid) - i64(m_uCursor);
    }
    if (!Flush())
        return false;
    u64 position = 0;
    m_bGood = ZrPlatformFileSeek(m_iHandle, offset, origin, &position);
    if (m_bGood)
        m_uPosition = static_cast<u32>(position);
    return m_bGood;
}

u32 EnFile::GetFileSize()
{
    u64 size = 0;
    if (!m_bGood || !ZrPlatformFileGetSize(m_iHandle, &size))
        return 0;
    return static_cast<u32>(size);
}

//-----------------------------------------------------------------------------
// Callback table
//-----------------------------------------------------------------------------

EnFile* EnFile::Create(const char* path, u32 mode, u32 bufferSize)
{
    return s_kCallbacks.m_pfnFactory(path, mode, bufferSize);
}

bool EnFile::Access(const char* path, u32 mode)
{
    return s_kCallbacks.m_pfnAccess(path, mode);
}

bool EnFile::DirectoryExists(const char* path)
{
    return s_kCallbacks.m_pfnDirectoryExists(path);
}

void* EnFile::FindFirst(const char* pattern, EnFindEntry* entry)
{
    return s_kCallbacks.m_pfnFindFirst(pattern, entry);
}

bool EnFile::FindNext(void* search, EnFindEntry* entry)
{
    return s_kCallbacks.m_pfnFindNext(search, entry);
}

bool EnFile::FindClose(void* search)
{
    return s_kCallbacks.m_pfnFindClose(search);
}

u32 EnFile::GetPathKind(const char* path)
{
    return s_kCallbacks.m_pfnPathKind(path);
}

bool EnFile::SetCurrentDirectory(const char* path)
{
    return s_kCallbacks.m_pfnSetCurrentDirectory(path);
}

u32 EnFile::GetCurrentDirectory(u32 size, char* buffer)
{
    return s_kCallbacks.m_pfnGetCurrentDirectory(size, buffer);
}

void EnFile::SetFileFactory(FileFactory factory)
{
    s_kCallbacks.m_pfnFactory = factory ? factory : DefaultFactory;
}

void EnFile::SetAccessCheck(AccessCheck check)
{
    s_kCallbacks.m_pfnAccess = check ? check : DefaultAccess;
}

void EnFile::SetCreateDirectory(PathCallback create)
{
    s_kCallbacks.m_pfnCreateDirectory = create ? create : DefaultCreateDirectory;
}

void EnFile::SetDirectoryExists(PathCallback exists)
{
    s_kCallbacks.m_pfnDirectoryExists = exists ? exists : DefaultDirectoryExists;
}

void EnFile::SetFind(FindFirstCallback first, FindNextCallback next, FindCloseCallback close)
{
    if (first && next && close) {
        s_kCallbacks.m_pfnFindFirst = first;
        s_kCallbacks.m_pfnFindNext = next;
        s_kCallbacks.m_pfnFindClose = close;
    } else {
        s_kCallbacks.m_pfnFindFirst = DefaultFindFirst;
        s_kCallbacks.m_pfnFindNext = DefaultFindNext;
        s_kCallbacks.m_pfnFindClose = DefaultFindClose;
    }
}

void EnFile::SetPathKind(PathKindCallback kind)
{
    s_kCallbacks.m_pfnPathKind = kind ? kind : DefaultPathKind;
}

void EnFile::SetSetCurrentDirectory(PathCallback set)
{
    s_kCallbacks.m_pfnSetCurrentDirectory = set ? set : DefaultSetCurrentDirectory;
}

void EnFile::SetGetCurrentDirectory(GetDirectoryCallback get)
{
    s_kCallbacks.m_pfnGetCurrentDirectory = get ? get : DefaultGetCurrentDirectory;
}

void EnFile::SetMemoryGrowth(MemoryGrowth growth)
{
    s_kCallbacks.m_pfnMemoryGrowth = growth ? growth : DefaultMemoryGrowth;
}

EnFile::MemoryGrowth EnFile::GetMemoryGrowth()
{
    return s_kCallbacks.m_pfnMemoryGrowth;
}

u64 EnFile::DefaultMemoryGrowth(u32 capacity, u32 needed, u32 free)
{
    u64 grown = u64(needed) > u64(capacity) + free ? u64(capacity) - free + needed : u64(capacity) * 2;
    if (grown - capacity > MEMORY_GROWTH_CAP && needed - free < MEMORY_GROWTH_CAP)
        grown = u64(capacity) + MEMORY_GROWTH_CAP;
    return grown;
}

bool EnFile::CreateDirectoryRecursive(const char* path)
{
    if (!path || !*path)
        return false;
    if (DirectoryExists(path))
        return true;
    char work[EN_MAX_PATH + 1];
    const size_t length = std::strlen(path);
    if (length > EN_MAX_PATH)
        return false;
    std::memcpy(work, path, length + 1);
    EnStandardizeFilePath(work);
    char* at = work;
    const bool unc = work[0] == '\\' && work[1] == '\\';
    if (((work[0] | 0x20) >= 'a' && (work[0] | 0x20) <= 'z') && work[1] == ':')
        at += 2;
    while (*at == '\\')
        ++at;
    if (unc) {
        // The server name is no folder to create.
        while (*at && *at != '\\')
            ++at;
        if (*at)
            ++at;
    }
    for (; *at; ++at) {
        if (*at != '\\')
            continue;
        *at = 0;
        const bool ok = DirectoryExists(work) || s_kCallbacks.m_pfnCreateDirectory(work);
        *at = '\\';
        if (!ok)
            return false;
    }
    return DirectoryExists(work) || s_kCallbacks.m_pfnCreateDirectory(work);
}
