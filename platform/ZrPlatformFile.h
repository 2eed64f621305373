// ZrPlatformFile: files, folders and known folders over POSIX. Paths come in the program's form (UTF-16,
// backslashes) and become UTF-8 with '/' only here; a name missing in its exact case is looked up case-insensitively.
#pragma once

#include "platform/ZrTypes.h"

constexpr i64 ZR_PLATFORM_INVALID_FILE = -1;

enum EZrPlatformFileAccess : u32
{
    ZR_PLATFORM_FILE_READ = 1,
    ZR_PLATFORM_FILE_WRITE = 2,
};

enum EZrPlatformFileCreation : u32
{
    ZR_PLATFORM_OPEN_EXISTING = 0,
    ZR_PLATFORM_CREATE_ALWAYS = 1, // created or truncated
    ZR_PLATFORM_OPEN_ALWAYS = 2,   // created or kept
};

struct ZrPlatformFileInfo
{
    u64 m_uAccessTime; // seconds since 1970-01-01
    u64 m_uWriteTime;
    u64 m_uSize;
    bool m_bDirectory;
    bool m_bBroken = false; // a link whose target does not exist; listed only when asked for
    // The write time at the file system's finest resolution: nanoseconds since 1970-01-01.
    u64 m_uWriteTimeNanoseconds = 0;
    // The last change of the file's entry (contents, size, links or rights), in nanoseconds since 1970-01-01, and
    // the file's identity on its device: together with the size they tell whether a file may have changed.
    u64 m_uChangeTimeNanoseconds = 0;
    u64 m_uDevice = 0;
    u64 m_uFileId = 0;
};

// Handles are file descriptors (close-on-exec); ZR_PLATFORM_INVALID_FILE on failure. Only regular files open:
// folders, FIFOs and devices are refused without waiting.
i64 ZrPlatformFileOpen(const char16_t* path, u32 access, u32 creation);
// Bytes moved, 0 on failure.
u32 ZrPlatformFileRead(i64 handle, void* buffer, u32 count);
// Reads at an absolute offset without moving the handle's position, so threads can share one handle.
u32 ZrPlatformFileReadAt(i64 handle, void* buffer, u32 count, u64 offset);
u32 ZrPlatformFileWrite(i64 handle, const void* buffer, u32 count);
// Origin 0 begin, 1 current, 2 end; the new position in newPosition when not null.
bool ZrPlatformFileSeek(i64 handle, i64 offset, u32 origin, u64* newPosition);
bool ZrPlatformFileGetSize(i64 handle, u64* size);
// Maps the first size bytes of an open file read-only and shared; null when size is 0 or the mapping fails. The
// mapping outlives the handle; bytes beyond the file's end at the time of access must not be touched.
const u8* ZrPlatformFileMapRead(i64 handle, u64 size);
// Gives back a whole mapping made by ZrPlatformFileMapRead.
void ZrPlatformFileUnmap(const u8* address, u64 size);
// The bytes and everything about the file to disk.
bool ZrPlatformFileFlush(i64 handle);
// The bytes and what reading them back needs (size, blocks) to disk; not the times.
bool ZrPlatformFileFlushData(i64 handle);
// Flushes the bytes of every file (ZrPlatformFileFlushData), all their write-outs started first so that the file
// system commits them together; false when any flush fails.
bool ZrPlatformFileFlushAll(const i64* handles, u32 count);
bool ZrPlatformFileClose(i64 handle);

bool ZrPlatformGetFileInfo(const char16_t* path, ZrPlatformFileInfo* info);
// The clock file times are stamped by, in nanoseconds since 1970-01-01.
u64 ZrPlatformFileClockNanoseconds();
// Folders this thread has listed to find a name in another case; the tests count them.
u32 ZrPlatformGetFolderListingCount();
// True when the path names something other than a regular file or a folder (a FIFO, a device, a socket): the reason
// an open failed, for its log line.
bool ZrPlatformIsSpecialFile(const char16_t* path);
// What an entry is by itself: a link is not followed.
enum EZrPlatformEntryKind : u32
{
    ZR_PLATFORM_ENTRY_NONE = 0,
    ZR_PLATFORM_ENTRY_FILE = 1,
    ZR_PLATFORM_ENTRY_FOLDER = 2,
    ZR_PLATFORM_ENTRY_LINK = 3,
    ZR_PLATFORM_ENTRY_SPECIAL = 4, // a FIFO, a device, a socket
};
EZrPlatformEntryKind ZrPlatformGetEntryKind(const char16_t* path);
// True when this process may create and remove entries in the folder.
bool ZrPlatformCanWriteFolder(const char16_t* path);
// Creates one folder; its parent must exist.
bool ZrPlatformCreateFolder(const char16_t* path);
// Removes one empty folder.
bool ZrPlatformRemoveFolder(const char16_t* path);
bool ZrPlatformDeleteFile(const char16_t* path);
// Moves a file over target in one step: target, when it exists, ends whole as source or stays as it was. Both on
// one file system (a temporary beside the target); the folder's entry is flushed too, unless flushFolder is false
// (a series of moves into one folder flushes it with its last move).
bool ZrPlatformReplaceFile(const char16_t* source, const char16_t* target, bool flushFolder = true);

// Moves a folder (or file) to a new name on the same file system; target must not exist, or be an empty folder.
bool ZrPlatformRenameFolder(const char16_t* source, const char16_t* target);
// Swaps the names of two folders in one step, so that every moment sees one of them complete under each name; false
// when the file system cannot (the caller then renames in two steps). The parent folder is flushed.
bool ZrPlatformExchangeFolders(const char16_t* first, const char16_t* second);

// Called once per entry ("." and ".." skipped); answering false stops the listing.
using ZrPlatformListCallback = bool (*)(const char16_t* name, const ZrPlatformFileInfo& info, void* context);
// False when the folder cannot be opened. Links to nothing are skipped, or listed with m_bBroken when withBroken.
bool ZrPlatformListFolder(const char16_t* folder, ZrPlatformListCallback callback, void* context,
                          bool withBroken = false);
// Copies every file and sub-folder of source into target (created when missing), replacing files of the same name;
// entries of source named in skipped (null-terminated list of names, compared exactly) are left out.
bool ZrPlatformCopyFolderContents(const char16_t* source, const char16_t* target,
                                  const char16_t* const* skipped = nullptr);

// The working directory in the program's form with a trailing backslash; the units stored without the zero, 0 when
// it does not fit or cannot be read.
u32 ZrPlatformGetWorkingDirectory(char16_t* buffer, u32 size);
bool ZrPlatformSetWorkingDirectory(const char16_t* path);

enum EZrPlatformKnownFolder : u32
{
    ZR_PLATFORM_FOLDER_LOCAL_APP_DATA = 0, // ${XDG_DATA_HOME:-$HOME/.local/share}
    ZR_PLATFORM_FOLDER_SAVED_GAMES = 1,    // the same + "/Saved Games"
};
// The folder in the program's form without a trailing separator; units stored, 0 when unknown or too long.
u32 ZrPlatformGetKnownFolder(u32 folder, char16_t* buffer, u32 size);

// The native path the OS calls get for a program path after the case-insensitive lookup, as UTF-8; for tests.
u32 ZrPlatformGetNativePath(const char16_t* path, char* buffer, u32 size);
