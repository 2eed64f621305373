// ZrPlatformFile: POSIX files and folders under the file system; program paths are converted here and nowhere else.
#include "platform/ZrPlatformFile.h"


#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <strings.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <time.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{
constexpr u32 NATIVE_PATH_SIZE = 4096;

// UTF-16 program path to UTF-8 with '/' separators; false when it does not fit. Lone surrogates become U+FFFD.
bool ToNative(const char16_t* path, char* out, u32 size)
{
    if (!path || size == 0)
        return false;
    u32 n = 0;
    auto put = [&](u32 byte) {
        if (n + 1 >= size)
            return false;
        out[n++] = char(byte);
        return true;
    };
    for (u32 i = 0; path[i]; ++i) {
        u32 c = path[i];
        if (c == u'\\')
            c = u'/';
        if (c >= 0xD800 && c <= 0xDBFF && path[i + 1] >= 0xDC00 && path[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (path[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        bool ok;
        if (c < 0x80) {
            ok = put(c);
        } else if (c < 0x800) {
            ok = put(0xC0 | (c >> 6)) && put(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            ok = put(0xE0 | (c >> 12)) && put(0x80 | ((c >> 6) & 0x3F)) && put(0x80 | (c & 0x3F));
        } else {
            ok = put(0xF0 | (c >> 18)) && put(0x80 | ((c >> 12) & 0x3F)) && put(0x80 | ((c >> 6) & 0x3F)) &&
                 put(0x80 | (c & 0x3F));
        }
        if (!ok)
            return false;
    }
    out[n] = 0;
    return true;
}

// UTF-8 to UTF-16, '/' becoming '\' when asked; false when it does not fit. Bad sequences become U+FFFD.
bool FromNative(const char* text, char16_t* out, u32 size, u32* length, bool separators)
{
    u32 n = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        u32 c = *p++;
        u32 extra = 0;
        if (c >= 0xF0 && c < 0xF8) {
            c &= 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            extra = 1;
        } else if (c >= 0x80) {
            c = 0xFFFD;
        }
        for (u32 k = 0; k < extra; ++k) {
            if ((*p & 0xC0) != 0x80) {
                c = 0xFFFD;
                break;
            }
            c = (c << 6) | (*p++ & 0x3F);
        }
        if (separators && c == '/')
            c = u'\\';
        if (c >= 0x10000 && c <= 0x10FFFF) {
            if (n + 2 >= size)
                return false;
            c -= 0x10000;
            out[n++] = char16_t(0xD800 + (c >> 10));
            out[n++] = char16_t(0xDC00 + (c & 0x3FF));
        } else {
            if (n + 1 >= size)
                return false;
            out[n++] = char16_t(c > 0x10FFFF ? 0xFFFD : c);
        }
    }
    out[n] = 0;
    *length = n;
    return true;
}

inline char FoldAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool Exists(const char* native, struct stat* kept = nullptr)
{
    struct stat st;
    return lstat(native, kept ? kept : &st) == 0;
}

// The names of the folder last searched by folded name, so that making many new files in one folder (the parts of a
// split archive) lists it once rather than once per file. The folder's identity and change time tell when the list
// is stale; files this thread creates are added as they are made, which keeps the list current across them.
struct FolderNames
{
    std::string m_strFolder;
    dev_t m_uDevice = 0;
    ino_t m_uInode = 0;
    timespec m_kChanged{};
    std::unordered_map<std::string, std::string> m_kNames; // folded -> as stored; the first listed wins
};
thread_local FolderNames t_kFolderNames;
thread_local u32 t_uFolderListings = 0;

std::string Folded(const char* name, u32 length)
{
    std::string folded(name, length);
    for (char& c : folded)
        c = FoldAscii(c);
    return folded;
}

void KeepState(const struct stat& st, FolderNames* names)
{
    names->m_uDevice = st.st_dev;
    names->m_uInode = st.st_ino;
    names->m_kChanged = st.st_mtim;
}

bool IsCurrent(const struct stat& st, const FolderNames& names)
{
    return names.m_uDevice == st.st_dev && names.m_uInode == st.st_ino &&
           names.m_kChanged.tv_sec == st.st_mtim.tv_sec && names.m_kChanged.tv_nsec == st.st_mtim.tv_nsec;
}

// Looks component up in folder in any ASCII case; true with the stored spelling copied to stored.
bool FindNoCase(const char* folder, const char* component, u32 length, char* stored)
{
    FolderNames& names = t_kFolderNames;
    struct stat st;
    if (stat(folder, &st) != 0)
        return false;
    if (names.m_strFolder != folder || !IsCurrent(st, names)) {
        names.m_kNames.clear();
        names.m_strFolder.clear();
        DIR* dir = opendir(folder);
        if (!dir)
            return false;
        ++t_uFolderListings;
        while (dirent* entry = readdir(dir))
            names.m_kNames.emplace(Folded(entry->d_name, u32(std::strlen(entry->d_name))), entry->d_name);
        closedir(dir);
        names.m_strFolder = folder;
        KeepState(st, &names);
    }
    auto it = names.m_kNames.find(Folded(component, length));
    if (it == names.m_kNames.end() || it->second.size() != length)
        return false;
    std::memcpy(stored, it->second.data(), length);
    return true;
}

// A file this thread has just made joins the list of its folder, when that is the one kept.
void NoteCreated(const char* native)
{
    FolderNames& names = t_kFolderNames;
    const char* slash = std::strrchr(native, '/');
    const std::string folder = slash ? std::string(native, size_t(slash - native + 1)) : std::string(".");
    const char* name = slash ? slash + 1 : native;
    struct stat st;
    if (names.m_strFolder != folder || stat(folder.c_str(), &st) != 0)
        return;
    names.m_kNames.emplace(Folded(name, u32(std::strlen(name))), name);
    KeepState(st, &names);
}

// The path the OS should get: exact when it exists, else each missing component is looked up case-insensitively
// in its folder, one level at a time; from the first component found in no case on, the rest stays as given. When
// entry is given, it receives the exact path's lstat, or a mode of 0 when the path was not found as given.
bool Resolve(const char16_t* path, char* out, struct stat* entry = nullptr)
{
    char given[NATIVE_PATH_SIZE];
    if (!ToNative(path, given, NATIVE_PATH_SIZE) || !given[0])
        return false;
    struct stat st;
    if (Exists(given, &st)) {
        if (entry)
            *entry = st;
        std::memcpy(out, given, std::strlen(given) + 1);
        return true;
    }
    if (entry)
        entry->st_mode = 0;
    u32 length = u32(std::strlen(given));
    u32 o = 0;
    u32 i = 0;
    if (given[0] == '/') {
        out[o++] = '/';
        i = 1;
    }
    // The longest leading folder that exists as written needs no look-up of its components: found from the end, a
    // new file in an existing folder costs one more check rather than one per component.
    for (u32 end = length; end-- > i;) {
        if (given[end] != '/')
            continue;
        given[end] = 0;
        const bool exists = Exists(given);
        given[end] = '/';
        if (exists) {
            std::memcpy(out, given, end + 1);
            o = end + 1;
            i = end + 1;
            break;
        }
    }
    out[o] = 0;
    bool found = true;
    while (i < length) {
        u32 end = i;
        while (end < length && given[end] != '/')
            ++end;
        u32 componentLength = end - i;
        const char* component = given + i;
        u32 folderLength = o;
        if (componentLength > 0) {
            std::memcpy(out + o, component, componentLength);
            o += componentLength;
            out[o] = 0;
            bool special = (componentLength == 1 && component[0] == '.') ||
                           (componentLength == 2 && component[0] == '.' && component[1] == '.');
            if (found && !special && !Exists(out)) {
                out[folderLength] = 0;
                found = FindNoCase(folderLength ? out : ".", component, componentLength, out + folderLength);
                if (!found)
                    std::memcpy(out + folderLength, component, componentLength);
                out[o] = 0;
                // Names of another case that differ in length (non-ASCII folds) are not matched.
            }
        }
        if (end < length)
            out[o++] = '/';
        out[o] = 0;
        i = end + 1;
    }
    return true;
}

// The resolved path's lstat, taken again only when the resolve did not take it.
bool LinkInfo(const char* native, struct stat* st)
{
    return st->st_mode != 0 || lstat(native, st) == 0;
}

// The resolved path's stat (links followed), from the resolve's lstat when the entry is no link.
bool TargetInfo(const char* native, struct stat* st)
{
    return (st->st_mode != 0 && !S_ISLNK(st->st_mode)) || stat(native, st) == 0;
}

void FillInfo(const struct stat& st, ZrPlatformFileInfo* info)
{
    info->m_uAccessTime = st.st_atime < 0 ? 0 : u64(st.st_atime);
    info->m_uWriteTime = st.st_mtime < 0 ? 0 : u64(st.st_mtime);
    info->m_uWriteTimeNanoseconds =
        st.st_mtim.tv_sec < 0 ? 0 : u64(st.st_mtim.tv_sec) * 1000000000ull + u64(st.st_mtim.tv_nsec);
    info->m_uChangeTimeNanoseconds =
        st.st_ctim.tv_sec < 0 ? 0 : u64(st.st_ctim.tv_sec) * 1000000000ull + u64(st.st_ctim.tv_nsec);
    info->m_uDevice = u64(st.st_dev);
    info->m_uFileId = u64(st.st_ino);
    info->m_uSize = S_ISDIR(st.st_mode) ? 0 : u64(st.st_size);
    info->m_bDirectory = S_ISDIR(st.st_mode);
}
} // namespace

i64 ZrPlatformFileOpen(const char16_t* path, u32 access, u32 creation)
{
    char native[NATIVE_PATH_SIZE];
    // An existing file is opened as written first: only a name not found so is resolved in any case. A new file's
    // name is always resolved, so that it never makes a second file beside one of another case.
    const bool existing = creation == ZR_PLATFORM_OPEN_EXISTING;
    if (existing ? !ToNative(path, native, NATIVE_PATH_SIZE) || !native[0] : !Resolve(path, native))
        return ZR_PLATFORM_INVALID_FILE;
    // Not blocking in open: a FIFO would wait there for a writer for ever.
    int flags = O_CLOEXEC | O_NONBLOCK;
    bool read = (access & ZR_PLATFORM_FILE_READ) != 0;
    bool write = (access & ZR_PLATFORM_FILE_WRITE) != 0;
    if (read && write)
        flags |= O_RDWR;
    else if (write)
        flags |= O_WRONLY;
    else if (read)
        flags |= O_RDONLY;
    else
        return ZR_PLATFORM_INVALID_FILE;
    if (creation == ZR_PLATFORM_CREATE_ALWAYS)
        flags |= O_CREAT | O_TRUNC;
    else if (creation == ZR_PLATFORM_OPEN_ALWAYS)
        flags |= O_CREAT;
    else if (creation != ZR_PLATFORM_OPEN_EXISTING)
        return ZR_PLATFORM_INVALID_FILE;
    int fd;
    do {
        fd = open(native, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && existing && (errno == ENOENT || errno == ENOTDIR)) {
        if (!Resolve(path, native))
            return ZR_PLATFORM_INVALID_FILE;
        do {
            fd = open(native, flags, 0666);
        } while (fd < 0 && errno == EINTR);
    }
    if (fd < 0)
        return ZR_PLATFORM_INVALID_FILE;
    // A folder opens read-only on POSIX; as a file it must not open at all, nor must FIFOs and devices, whose reads
    // may block or never end.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return ZR_PLATFORM_INVALID_FILE;
    }
    if (flags & O_CREAT)
        NoteCreated(native);
    return fd;
}

u32 ZrPlatformFileRead(i64 handle, void* buffer, u32 count)
{
    if (handle < 0 || (!buffer && count))
        return 0;
    u32 done = 0;
    while (done < count) {
        ssize_t n = read(int(handle), static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return 0;
        if (n == 0)
            break;
        done += u32(n);
    }
    return done;
}

u32 ZrPlatformFileReadAt(i64 handle, void* buffer, u32 count, u64 offset)
{
    if (handle < 0 || (!buffer && count) || offset > u64(INT64_MAX))
        return 0;
    u32 done = 0;
    while (done < count) {
        ssize_t n = pread(int(handle), static_cast<char*>(buffer) + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return 0;
        if (n == 0)
            break;
        done += u32(n);
    }
    return done;
}

u32 ZrPlatformFileWrite(i64 handle, const void* buffer, u32 count)
{
    if (handle < 0 || (!buffer && count))
        return 0;
    u32 done = 0;
    while (done < count) {
        ssize_t n = write(int(handle), static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        done += u32(n);
    }
    return done;
}

bool ZrPlatformFileSeek(i64 handle, i64 offset, u32 origin, u64* newPosition)
{
    static const int WHENCE[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (handle < 0 || origin > 2)
        return false;
    off_t result = lseek(int(handle), off_t(offset), WHENCE[origin]);
    if (result < 0)
        return false;
    if (newPosition)
        *newPosition = u64(result);
    return true;
}

bool ZrPlatformFileGetSize(i64 handle, u64* size)
{
    struct stat st;
    if (handle < 0 || fstat(int(handle), &st) != 0)
        return false;
    *size = u64(st.st_size);
    return true;
}

bool ZrPlatformFileFlush(i64 handle)
{
    return handle >= 0 && fsync(int(handle)) == 0;
}

bool ZrPlatformFileFlushData(i64 handle)
{
    return handle >= 0 && fdatasync(int(handle)) == 0;
}

bool ZrPlatformFileFlushAll(const i64* handles, u32 count)
{
    // Every file's write-out starts before any flush waits, so the blocks of them all are placed in the journal's
    // running transaction: the first flush commits it and the others find it committed. Flushed one after another,
    // or side by side from threads, a flush could commit before the next file's blocks were placed, and that file
    // then waited for a commit of its own.
    for (u32 i = 0; i < count; ++i) {
        if (handles[i] >= 0)
            sync_file_range(int(handles[i]), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    bool ok = true;
    for (u32 i = 0; i < count; ++i)
        ok = ZrPlatformFileFlushData(handles[i]) && ok;
    return ok;
}

bool ZrPlatformFileClose(i64 handle)
{
    // The descriptor is gone after close even when it reports EINTR: never close twice.
    return handle >= 0 && (close(int(handle)) == 0 || errno == EINTR);
}

bool ZrPlatformIsSpecialFile(const char16_t* path)
{
    char native[NATIVE_PATH_SIZE];
    struct stat st;
    return Resolve(path, native, &st) && TargetInfo(native, &st) && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

EZrPlatformEntryKind ZrPlatformGetEntryKind(const char16_t* path)
{
    char native[NATIVE_PATH_SIZE];
    struct stat st;
    if (!Resolve(path, native) || lstat(native, &st) != 0)
        return ZR_PLATFORM_ENTRY_NONE;
    if (S_ISLNK(st.st_mode))
        return ZR_PLATFORM_ENTRY_LINK;
    if (S_ISDIR(st.st_mode))
        return ZR_PLATFORM_ENTRY_FOLDER;
    return S_ISREG(st.st_mode) ? ZR_PLATFORM_ENTRY_FILE : ZR_PLATFORM_ENTRY_SPECIAL;
}

bool ZrPlatformCanWriteFolder(const char16_t* path)
{
    char native[NATIVE_PATH_SIZE];
    return Resolve(path, native) && access(native, W_OK | X_OK) == 0;
}

u32 ZrPlatformGetFolderListingCount()
{
    return t_uFolderListings;
}

bool ZrPlatformGetFileInfo(const char16_t* path, ZrPlatformFileInfo* info)
{
    char native[NATIVE_PATH_SIZE];
    struct stat st;
    if (!Resolve(path, native, &st) || !TargetInfo(native, &st))
        return false;
    if (info)
        FillInfo(st, info);
    return true;
}

u64 ZrPlatformFileClockNanoseconds()
{
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || now.tv_sec < 0)
        return 0;
    return u64(now.tv_sec) * 1000000000ull + u64(now.tv_nsec);
}

bool ZrPlatformCreateFolder(const char16_t* path)
{
    char native[NATIVE_PATH_SIZE];
    return Resolve(path, native) && mkdir(native, 0777) == 0;
}

bool ZrPlatformRemoveFolder(const char16_t* path)
{
    char native[NATIVE_PATH_SIZE];
    return Resolve(path, native) && rmdir(native) == 0;
}

bool ZrPlatformDeleteFile(const char16_t* path)
{
    char native[NATIVE_PATH_SIZE];
    struct stat st;
    if (!Resolve(path, native, &st) || !LinkInfo(native, &st) || S_ISDIR(st.st_mode))
        return false;
    return unlink(native) == 0;
}

namespace
{
// Flushes the folder that holds the native path's last entry.
void FlushParent(char* native)
{
    char* slash = std::strrchr(native, '/');
    if (slash == native)
        slash[1] = 0;
    else if (slash)
        *slash = 0;
    int folder = open(slash ? native : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}
} // namespace

bool ZrPlatformReplaceFile(const char16_t* source, const char16_t* target, bool flushFolder)
{
    char from[NATIVE_PATH_SIZE];
    char to[NATIVE_PATH_SIZE];
    struct stat st;
    if (!Resolve(source, from, &st) || !Resolve(target, to) || !LinkInfo(from, &st) || !S_ISREG(st.st_mode) ||
        rename(from, to) != 0)
        return false;
    // Without the folder's own flush a crash may bring back the old entry.
    if (flushFolder)
        FlushParent(to);
    return true;
}

bool ZrPlatformRenameFolder(const char16_t* source, const char16_t* target)
{
    char from[NATIVE_PATH_SIZE];
    char to[NATIVE_PATH_SIZE];
    if (!Resolve(source, from) || !Resolve(target, to) || rename(from, to) != 0)
        return false;
    FlushParent(to);
    return true;
}

bool ZrPlatformExchangeFolders(const char16_t* first, const char16_t* second)
{
    char a[NATIVE_PATH_SIZE];
    char b[NATIVE_PATH_SIZE];
    if (!Resolve(first, a) || !Resolve(second, b) || renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE) != 0)
        return false;
    FlushParent(b);
    return true;
}

bool ZrPlatformListFolder(const char16_t* folder, ZrPlatformListCallback callback, void* context, bool withBroken)
{
    char native[NATIVE_PATH_SIZE];
    if (!callback || !Resolve(folder, native))
        return false;
    DIR* dir = opendir(native);
    if (!dir)
        return false;
    int dirFd = dirfd(dir);
    char16_t name[1024];
    while (dirent* entry = readdir(dir)) {
        const char* n = entry->d_name;
        if ((n[0] == '.' && n[1] == 0) || (n[0] == '.' && n[1] == '.' && n[2] == 0))
            continue;
        struct stat st;
        u32 length = 0;
        if (!FromNative(n, name, 1024, &length, false))
            continue;
        ZrPlatformFileInfo info;
        if (fstatat(dirFd, n, &st, 0) == 0) {
            FillInfo(st, &info);
        } else if (withBroken && fstatat(dirFd, n, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
            info = ZrPlatformFileInfo{0, 0, 0, false, true};
        } else {
            continue;
        }
        if (!callback(name, info, context))
            break;
    }
    closedir(dir);
    return true;
}

namespace
{
// A regular file copied whole over a new or truncated target, which takes the source's permission bits; false on any
// failure, a source shorter than it was when opened included.
bool CopyRegularFile(const char* from, const char* to)
{
    const int in = open(from, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return false;
    struct stat st;
    bool ok = fstat(in, &st) == 0 && S_ISREG(st.st_mode);
    int out = -1;
    if (ok) {
        do {
            out = open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IWUSR);
        } while (out < 0 && errno == EINTR);
        ok = out >= 0;
    }
    off_t left = ok ? st.st_size : 0;
    bool sent = true;
    while (ok && left > 0) {
        ssize_t n;
        if (sent) {
            n = sendfile(out, in, nullptr, size_t(left));
            // Where the kernel cannot send between these two files, the bytes go through a buffer.
            if (n < 0 && (errno == EINVAL || errno == ENOSYS)) {
                sent = false;
                continue;
            }
        } else {
            char buffer[65536];
            n = read(in, buffer, size_t(left) < sizeof(buffer) ? size_t(left) : sizeof(buffer));
            for (ssize_t done = 0; n > 0 && done < n;) {
                const ssize_t w = write(out, buffer + done, size_t(n - done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    n = -1;
                    errno = EIO;
                    break;
                }
                done += w;
            }
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        left -= n;
    }
    ok = ok && fchmod(out, st.st_mode & 07777) == 0;
    if (out >= 0)
        ok = (close(out) == 0 || errno == EINTR) && ok;
    close(in);
    return ok;
}
} // namespace

bool ZrPlatformCopyFolderContents(const char16_t* source, const char16_t* target, const char16_t* const* skipped)
{
    char from[NATIVE_PATH_SIZE];
    char to[NATIVE_PATH_SIZE];
    if (!Resolve(source, from) || !Resolve(target, to))
        return false;
    std::error_code error;
    if (!std::filesystem::is_directory(from, error))
        return false;
    std::filesystem::create_directories(to, error);
    if (error)
        return false;
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    if (!skipped || !*skipped) {
        std::filesystem::copy(from, to, options, error);
        return !error;
    }
    // The files below are truncated as they are opened: never a folder onto itself.
    struct stat fromFolder;
    struct stat toFolder;
    if (stat(from, &fromFolder) != 0 || stat(to, &toFolder) != 0 ||
        (fromFolder.st_dev == toFolder.st_dev && fromFolder.st_ino == toFolder.st_ino))
        return false;
    // Names are matched without regard to letter case, as paths resolve.
    std::vector<std::string> names;
    for (const char16_t* const* name = skipped; *name; ++name) {
        char native[NATIVE_PATH_SIZE];
        if (ToNative(*name, native, NATIVE_PATH_SIZE))
            names.emplace_back(native);
    }
    for (std::filesystem::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        bool skip = false;
        for (const std::string& skippedName : names)
            skip = skip || strcasecmp(skippedName.c_str(), name.c_str()) == 0;
        if (skip)
            continue;
        const std::filesystem::path copy = std::filesystem::path(to) / name;
        // A regular file (its kind as the listing gave it; a link's target as the library copies it) is copied
        // without the library's checks of both paths; folders and anything else go through it.
        std::error_code kind;
        if (it->is_regular_file(kind) && !kind) {
            if (!CopyRegularFile(it->path().c_str(), copy.c_str()))
                return false;
            continue;
        }
        std::filesystem::copy(it->path(), copy, options, error);
    }
    return !error;
}

u32 ZrPlatformGetWorkingDirectory(char16_t* buffer, u32 size)
{
    char native[NATIVE_PATH_SIZE];
    if (!buffer || !getcwd(native, NATIVE_PATH_SIZE))
        return 0;
    u32 length = 0;
    if (!FromNative(native, buffer, size, &length, true))
        return 0;
    if (length == 0 || buffer[length - 1] != u'\\') {
        if (length + 2 > size)
            return 0;
        buffer[length++] = u'\\';
        buffer[length] = 0;
    }
    return length;
}

bool ZrPlatformSetWorkingDirectory(const char16_t* path)
{
    char native[NATIVE_PATH_SIZE];
    return Resolve(path, native) && chdir(native) == 0;
}

u32 ZrPlatformGetKnownFolder(u32 folder, char16_t* buffer, u32 size)
{
    if (!buffer || folder > ZR_PLATFORM_FOLDER_SAVED_GAMES)
        return 0;
    char native[NATIVE_PATH_SIZE];
    const char* data = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (data && data[0] == '/') {
        if (std::strlen(data) + 1 > NATIVE_PATH_SIZE)
            return 0;
        std::strcpy(native, data);
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0] || std::strlen(home) + 16 > NATIVE_PATH_SIZE)
            return 0;
        std::strcpy(native, home);
        std::strcat(native, "/.local/share");
    }
    u32 length = u32(std::strlen(native));
    while (length > 1 && native[length - 1] == '/')
        native[--length] = 0;
    if (folder == ZR_PLATFORM_FOLDER_SAVED_GAMES) {
        if (length + 13 > NATIVE_PATH_SIZE)
            return 0;
        std::strcat(native, "/Saved Games");
    }
    u32 units = 0;
    return FromNative(native, buffer, size, &units, true) ? units : 0;
}

u32 ZrPlatformGetNativePath(const char16_t* path, char* buffer, u32 size)
{
    char native[NATIVE_PATH_SIZE];
    if (!buffer || !Resolve(path, native))
        return 0;
    u32 length = u32(std::strlen(native));
    if (length + 1 > size)
        return 0;
    std::memcpy(buffer, native, length + 1);
    return length;
}

const u8* ZrPlatformFileMapRead(i64 handle, u64 size)
{
    if (handle < 0 || size == 0 || size > u64(SIZE_MAX))
        return nullptr;
    void* address = mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, int(handle), 0);
    return address == MAP_FAILED ? nullptr : static_cast<const u8*>(address);
}

void ZrPlatformFileUnmap(const u8* address, u64 size)
{
    if (address && size)
        munmap(const_cast<u8*>(address), size_t(size));
}
