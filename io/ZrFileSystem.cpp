// ZrFileSystem: drive table, absolute forms, archive-then-disk queries and the save folders of the user drive.
#include "io/ZrFileSystem.h"

#include "core/ZrCommandLine.h"
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "core/ZrNumberText.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "core/ZrThread.h"
#include "io/ZrFileObject.h"
#include "io/ZrFileStream.h"
#include "platform/ZrPlatformFile.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <atomic>

namespace
{
constexpr u32 PLATFORM_PATH_SIZE = 4096;

// Drive names and the save-folder prefix: start-up settings, so a settings file may rename them.
constexpr u32 STARTUP = ZrSettings::CATEGORY_STARTUP;
ZR_SETTING_UCS2(s_kDiskDriveName, "STR_FS_DISK", STARTUP, u"disk");
ZR_SETTING_UCS2(s_kInstallationDriveName, "STR_FS_INSTALLATION", STARTUP, u"installation");
ZR_SETTING_UCS2(s_kCacheDriveName, "STR_FS_CACHE", STARTUP, u"cache");
ZR_SETTING_UCS2(s_kUserDriveName, "STR_FS_USER", STARTUP, u"user");
ZR_SETTING_UCS2(s_kSaveFolderPrefix, "STR_FS_SAVE", STARTUP, u"Save");

const char16_t* DiskDriveName()
{
    return s_kDiskDriveName.CStr();
}
const char16_t* InstallationDriveName()
{
    return s_kInstallationDriveName.CStr();
}
const char16_t* CacheDriveName()
{
    return s_kCacheDriveName.CStr();
}
const char16_t* UserDriveName()
{
    return s_kUserDriveName.CStr();
}
const char16_t* SaveFolderPrefix()
{
    return s_kSaveFolderPrefix.CStr();
}

// The command line's application name ("Application" until the start-up sets it up).
const char16_t* ApplicationName()
{
    return GetApplicationName();
}

enum EDrive : u32
{
    DRIVE_NONE,
    DRIVE_DISK,
    DRIVE_INSTALLATION,
    DRIVE_CACHE,
    DRIVE_USER,
    DRIVE_OTHER,
};

struct DriveState
{
    ZrPath kDisk;
    ZrPath kInstallation;
    ZrPath kCache;
    ZrPath kUser;
    u32 uUserOwner = 0; // the thread index of the user drive's mount, 0 when none
    ZrPath kSavesRoot;
    bool bSavesRootComputed = false;
};

// Built on first use in static storage and torn down by ShutdownDrives, so no allocator call runs at exit.
alignas(DriveState) unsigned char s_aStateStorage[sizeof(DriveState)];
DriveState* s_pState = nullptr;
bool s_bInitialised = false;
ZrMutex s_kLock;
std::atomic<u32> s_uMountState{ZrFileSystem::MOUNT_NONE};
ZrFileSystem::Archives* s_pArchives = nullptr;

// Caller holds s_kLock.
DriveState& State()
{
    if (!s_pState)
        s_pState = new (s_aStateStorage) DriveState();
    return *s_pState;
}

bool SameName(const ZrPath& name, const char16_t* text)
{
    return ZrText::CompareNoCase(name.CStr(), text) == 0;
}

EDrive ClassifyDrive(const ZrPath& path)
{
    ZrPath drive = path.GetDrive();
    if (!drive.IsValid())
        return DRIVE_NONE;
    if (SameName(drive, DiskDriveName()))
        return DRIVE_DISK;
    if (SameName(drive, InstallationDriveName()))
        return DRIVE_INSTALLATION;
    if (SameName(drive, CacheDriveName()))
        return DRIVE_CACHE;
    if (SameName(drive, UserDriveName()))
        return DRIVE_USER;
    return DRIVE_OTHER;
}

ZrPath KnownFolder(u32 folder)
{
    char16_t buffer[PLATFORM_PATH_SIZE];
    u32 length = ZrPlatformGetKnownFolder(folder, buffer, PLATFORM_PATH_SIZE);
    if (length == 0)
        return ZrPath::Invalid();
    return ZrPath(ZrConstString16(buffer, length));
}

// Local application data + the components given, with a trailing separator; created when missing.
ZrPath MakeDataFolder(const char16_t* first, const char16_t* second)
{
    ZrPath folder = KnownFolder(ZR_PLATFORM_FOLDER_LOCAL_APP_DATA);
    if (!folder.IsValid()) {
        ZR_LOG_ERROR("The local application data folder is unknown.\n");
        return folder;
    }
    folder.Append(ZrPath(first));
    if (second)
        folder.Append(ZrPath(second));
    folder.EnsureTrailingSeparator();
    if (!ZrFileSystem::CreateDirectory(folder, true))
        ZR_LOG_ERROR("Unable to create the folder \"%s\".\n", ZrToUtf8(folder).CStr());
    return folder;
}

// The folder a drive name stands for; invalid when it has none.
ZrPath DriveFolder(EDrive drive)
{
    ZrPath folder;
    {
        ZrMutexScope lock(s_kLock);
        DriveState& state = State();
        switch (drive) {
        case DRIVE_DISK:
            if (state.kDisk.IsEmpty()) {
                char16_t buffer[PLATFORM_PATH_SIZE];
                u32 length = ZrPlatformGetWorkingDirectory(buffer, PLATFORM_PATH_SIZE);
                state.kDisk = length ? ZrPath(ZrConstString16(buffer, length)) : ZrPath::Invalid();
            }
            return state.kDisk;
        case DRIVE_USER:
            return state.kUser.IsEmpty() ? ZrPath::Invalid() : state.kUser;
        case DRIVE_INSTALLATION:
            folder = state.kInstallation;
            break;
        case DRIVE_CACHE:
            folder = state.kCache;
            break;
        default:
            return ZrPath::Invalid();
        }
    }
    if (!folder.IsEmpty())
        return folder;
    // Computed and created on the first resolution; a race builds the same folder twice, harmlessly.
    folder = drive == DRIVE_INSTALLATION ? MakeDataFolder(u"Zorvane", ApplicationName()) : MakeDataFolder(u"Temp", nullptr);
    if (folder.IsValid()) {
        ZrMutexScope lock(s_kLock);
        (drive == DRIVE_INSTALLATION ? State().kInstallation : State().kCache) = folder;
    }
    return folder;
}

// True when a ".." steps above the root of the path's drive: "user:\..\x" must not leave the save folder.
bool ClimbsAboveDrive(const ZrPath& path)
{
    const char16_t* text = path.CStr();
    u32 length = path.Length();
    u32 i = u32(path.m_iDriveDelim) + 1;
    i32 depth = 0;
    while (i < length) {
        while (i < length && (text[i] == u'\\' || text[i] == u'/'))
            ++i;
        u32 start = i;
        while (i < length && text[i] != u'\\' && text[i] != u'/')
            ++i;
        u32 count = i - start;
        if (count == 2 && text[start] == u'.' && text[start + 1] == u'.') {
            if (--depth < 0)
                return true;
        } else if (count > 0 && !(count == 1 && text[start] == u'.')) {
            ++depth;
        }
    }
    return false;
}

struct ListContext
{
    ZrFileSystem::FileFoundList* pOut;
    const char16_t* pPattern;
    u32 uKindMask;
};

bool CollectEntry(const char16_t* name, const ZrPlatformFileInfo& info, void* context)
{
    ListContext& list = *static_cast<ListContext*>(context);
    u32 kind = info.m_bDirectory ? ZrFileSystem::KIND_DIRECTORY : ZrFileSystem::KIND_FILE;
    if ((kind & list.uKindMask) == 0)
        return true;
    ZrFileSystem::FileFound found;
    found.m_kName = ZrPath(name);
    if (!found.m_kName.IsValid() || !found.m_kName.Match(list.pPattern))
        return true;
    found.m_uSize = info.m_uSize;
    found.m_uKind = kind;
    found.m_uInArchive = 0;
    return list.pOut->PushBack(found);
}

struct SlotContext
{
    ZrFileSystem::SlotList* pOut;
    const char16_t* pPrefix;
    u32 uPrefixLength;
};

bool CollectSlot(const char16_t* name, const ZrPlatformFileInfo& info, void* context)
{
    SlotContext& slots = *static_cast<SlotContext*>(context);
    if (!info.m_bDirectory || ZrText::Length(name) <= slots.uPrefixLength)
        return true;
    // Only folders named after the prefix are save folders: "Backup12" is not slot 12.
    if (ZrText::CompareNoCaseFirstN(name, slots.pPrefix, slots.uPrefixLength) != 0)
        return true;
    float value = 0.0f;
    if (!ZrParseFloats16(name + slots.uPrefixLength, &value, 1, 1))
        return true;
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return true;
    return slots.pOut->PushBack(i32(value));
}

struct LatestContext
{
    u64 uLatest;
};

bool CollectLatest(const char16_t*, const ZrPlatformFileInfo& info, void* context)
{
    LatestContext& latest = *static_cast<LatestContext*>(context);
    if (info.m_uWriteTime > latest.uLatest)
        latest.uLatest = info.m_uWriteTime;
    return true;
}

bool CollectLatestNanoseconds(const char16_t*, const ZrPlatformFileInfo& info, void* context)
{
    LatestContext& latest = *static_cast<LatestContext*>(context);
    if (info.m_uWriteTimeNanoseconds > latest.uLatest)
        latest.uLatest = info.m_uWriteTimeNanoseconds;
    return true;
}

struct DeleteContext
{
    ZrPath kFolder;
    bool bFailed;
};

bool DeleteEntry(const char16_t* name, const ZrPlatformFileInfo& info, void* context)
{
    DeleteContext& del = *static_cast<DeleteContext*>(context);
    ZrPath entry = del.kFolder;
    entry.Append(ZrPath(name));
    bool ok = info.m_bDirectory ? ZrFileSystem::DeleteDirectory(entry, true) : ZrFileSystem::DeleteFile(entry);
    del.bFailed = !ok;
    return ok;
}
} // namespace

ZrFileSystem::Archives::~Archives() = default;

void ZrFileSystem::SetArchives(Archives* archives)
{
    s_pArchives = archives;
}

ZrFileSystem::Archives* ZrFileSystem::GetArchives()
{
    return s_pArchives;
}

//-----------------------------------------------------------------------------
// Drives
//-----------------------------------------------------------------------------

bool ZrFileSystem::InitDrives()
{
    {
        ZrMutexScope lock(s_kLock);
        if (s_bInitialised)
            return true;
        s_bInitialised = true;
        State().kDisk = ZrPath();
    }
    if (!DriveFolder(DRIVE_DISK).IsValid()) {
        ZR_LOG_ERROR("Unable to read the working directory.\n");
        return false;
    }
    ZrPath root(DiskDriveName());
    root.AppendText(u":\\");
    ZrPath::SetBaseDirectory(root);
    return true;
}

void ZrFileSystem::ShutdownDrives()
{
    if (s_pArchives)
        s_pArchives->Unmount();
    ZrMutexScope lock(s_kLock);
    if (s_pState) {
        s_pState->~DriveState();
        s_pState = nullptr;
    }
    s_bInitialised = false;
    s_uMountState = MOUNT_NONE;
}

bool ZrFileSystem::ResolveDrive(ZrPath& path)
{
    if (!path.IsValid())
        return false;
    EDrive drive = ClassifyDrive(path);
    if (drive == DRIVE_NONE || drive == DRIVE_OTHER)
        return true;
    if (ClimbsAboveDrive(path)) {
        ZR_LOG_ERROR("The path \"%s\" leaves its drive.\n", ZrToUtf8(path).CStr());
        return false;
    }
    ZrPath folder = DriveFolder(drive);
    if (!folder.IsValid()) {
        if (drive == DRIVE_USER)
            ZR_LOG_ERROR(" \"user:\\\" not mounted.\n");
        else
            ZR_LOG_ERROR("The drive of \"%s\" has no folder.\n", ZrToUtf8(path).CStr());
        return false;
    }
    const char16_t* text = path.CStr();
    u32 rest = u32(path.m_iDriveDelim) + 1;
    if (rest < path.Length() && (text[rest] == u'\\' || text[rest] == u'/'))
        ++rest;
    ZrString16 resolved = folder.ToString16();
    resolved.Append(text + rest, path.Length() - rest);
    path = ZrPath(resolved);
    return path.IsValid();
}

bool ZrFileSystem::IsValidDrive(const ZrPath& path)
{
    switch (ClassifyDrive(path)) {
    case DRIVE_NONE:
    case DRIVE_DISK:
    case DRIVE_INSTALLATION:
    case DRIVE_CACHE:
        return true;
    case DRIVE_USER:
        return IsUserDriveMounted();
    default:
        // One-letter OS drives: this system has none.
        return false;
    }
}

bool ZrFileSystem::GetAbsolutePath(const ZrPath& path, ZrPath& out, bool resolveDrive)
{
    if (!path.IsValid())
        return false;
    ZrPath absolute = path.IsRelative() ? path.ToAbsolute() : path;
    if (!absolute.IsValid())
        return false;
    if (absolute.m_iDriveDelim >= 0 && ClimbsAboveDrive(absolute)) {
        ZR_LOG_ERROR("The path \"%s\" leaves its drive.\n", ZrToUtf8(absolute).CStr());
        return false;
    }
    if (resolveDrive && !ResolveDrive(absolute))
        return false;
    absolute.Normalize();
    if (!absolute.IsValid())
        return false;
    out = absolute;
    return true;
}

//-----------------------------------------------------------------------------
// Files
//-----------------------------------------------------------------------------

ZrFileObject* ZrFileSystem::OpenFile(const ZrPath& path, u32 mode)
{
    if (!path.IsValid())
        return nullptr;
    if (mode & 2u) {
        ZrPath folder = path.GetDirectory();
        if (s_pArchives && folder.IsValid() && !folder.IsEmpty() && !IsDirectory(folder) &&
            s_pArchives->EntryExists(folder, ARCHIVE_DIRECTORY))
            CreateDirectory(folder, true);
        return OpenDiskFile(path, mode);
    }
    if (s_pArchives) {
        if (ZrFileObject* file = s_pArchives->OpenFile(path))
            return file;
    }
    return OpenDiskFile(path, mode);
}

ZrFileObject* ZrFileSystem::OpenDiskFile(const ZrPath& path, u32 mode)
{
    u32 access;
    u32 creation;
    switch (mode) {
    case ZrFileStream::READ_ONLY:
        access = ZR_PLATFORM_FILE_READ;
        creation = ZR_PLATFORM_OPEN_EXISTING;
        break;
    case ZrFileStream::WRITE_ONLY:
        access = ZR_PLATFORM_FILE_WRITE;
        creation = ZR_PLATFORM_CREATE_ALWAYS;
        break;
    case ZrFileStream::READ_WRITE:
        access = ZR_PLATFORM_FILE_READ | ZR_PLATFORM_FILE_WRITE;
        creation = ZR_PLATFORM_OPEN_ALWAYS;
        break;
    case ZrFileStream::READ_WRITE_TRUNK:
        access = ZR_PLATFORM_FILE_READ | ZR_PLATFORM_FILE_WRITE;
        creation = ZR_PLATFORM_CREATE_ALWAYS;
        break;
    case ZrFileStream::APPEND:
        access = ZR_PLATFORM_FILE_WRITE;
        creation = ZR_PLATFORM_OPEN_ALWAYS;
        break;
    default:
        return nullptr;
    }
    ZrPath absolute;
    if (!GetAbsolutePath(path, absolute))
        return nullptr;
    i64 handle = ZrPlatformFileOpen(absolute.CStr(), access, creation);
    if (handle == ZR_PLATFORM_INVALID_FILE) {
        if (ZrPlatformIsSpecialFile(absolute.CStr()))
            ZR_LOG_ERROR("The file \"%s\" is not a regular file (a FIFO or a device) and is not opened.\n",
                         ZrToUtf8(path).CStr());
        return nullptr;
    }
    if (mode == ZrFileStream::APPEND && !ZrPlatformFileSeek(handle, 0, 2, nullptr)) {
        ZrPlatformFileClose(handle);
        return nullptr;
    }
    ZrOsFileObject* file = ZrFileObject::Create<ZrOsFileObject>(handle);
    if (!file)
        ZrPlatformFileClose(handle);
    return file;
}

bool ZrFileSystem::ExistFile(const ZrPath& path)
{
    if (!path.IsValid())
        return false;
    if (s_pArchives && s_pArchives->EntryExists(path, ARCHIVE_FILE))
        return true;
    return !path.m_bLastCharIsSeparator && FileExistsOnDisk(path);
}

bool ZrFileSystem::IsDirectory(const ZrPath& path)
{
    ZrPath absolute;
    if (!GetAbsolutePath(path, absolute))
        return false;
    if (absolute.IsRoot())
        return IsValidDrive(absolute);
    absolute.RemoveTrailingSeparator();
    ZrPlatformFileInfo info;
    return absolute.IsValid() && ZrPlatformGetFileInfo(absolute.CStr(), &info) && info.m_bDirectory;
}

bool ZrFileSystem::CreateDirectory(const ZrPath& path, bool recursive)
{
    if (IsDirectory(path))
        return true;
    ZrPath absolute;
    if (!GetAbsolutePath(path, absolute) || absolute.IsRoot())
        return false;
    if (recursive) {
        ZrPath parent = absolute.GetParent();
        if (parent.IsValid() && !CreateDirectory(parent, true))
            return false;
    }
    absolute.RemoveTrailingSeparator();
    if (!absolute.IsValid())
        return false;
    return ZrPlatformCreateFolder(absolute.CStr()) || IsDirectory(absolute);
}

bool ZrFileSystem::DeleteDirectory(const ZrPath& path, bool recursive)
{
    ZrPath absolute;
    if (!GetAbsolutePath(path, absolute) || absolute.IsRoot())
        return false;
    absolute.EnsureTrailingSeparator();
    if (recursive) {
        DeleteContext context{absolute, false};
        ZrPlatformListFolder(absolute.CStr(), DeleteEntry, &context);
        if (context.bFailed)
            return false;
    }
    absolute.RemoveTrailingSeparator();
    return absolute.IsValid() && ZrPlatformRemoveFolder(absolute.CStr());
}

bool ZrFileSystem::DeleteFile(const ZrPath& path)
{
    if (!path.IsValid() || path.m_bLastCharIsSeparator)
        return false;
    ZrPath absolute;
    return GetAbsolutePath(path, absolute) && ZrPlatformDeleteFile(absolute.CStr());
}

bool ZrFileSystem::DirectoryExists(const ZrPath& path)
{
    Archives* archives = GetArchives();
    if (archives && path.IsValid() && archives->EntryExists(path, ARCHIVE_DIRECTORY))
        return true;
    return IsDirectory(path);
}

bool ZrFileSystem::WriteFileReplacing(const ZrPath& path, const void* bytes, u64 size)
{
    ZrPath temporary(path);
    temporary.AppendText(u".tmp");
    bool written = false;
    {
        ZrFileStream stream(temporary, ZrFileStream::WRITE_ONLY);
        written = stream.IsOpened() && (size == 0 || stream.Write(bytes, size) == size) && stream.Flush() &&
                  stream.Close();
    }
    if (written && ReplaceFile(temporary, path))
        return true;
    DeleteFile(temporary);
    return false;
}

bool ZrFileSystem::ReplaceFile(const ZrPath& source, const ZrPath& target, bool flushFolder)
{
    if (!source.IsValid() || source.m_bLastCharIsSeparator || !target.IsValid() || target.m_bLastCharIsSeparator)
        return false;
    ZrPath from;
    ZrPath to;
    return GetAbsolutePath(source, from) && GetAbsolutePath(target, to) &&
           ZrPlatformReplaceFile(from.CStr(), to.CStr(), flushFolder);
}

bool ZrFileSystem::FileExistsOnDisk(const ZrPath& path)
{
    ZrPath absolute;
    return GetAbsolutePath(path, absolute) && ZrPlatformGetFileInfo(absolute.CStr(), nullptr);
}

bool ZrFileSystem::GetFileStats(const ZrPath& path, FileStats& stats)
{
    if (!path.IsValid())
        return false;
    if (s_pArchives && s_pArchives->GetFileStats(path, stats))
        return true;
    ZrPath absolute;
    ZrPlatformFileInfo info;
    if (!GetAbsolutePath(path, absolute) || !ZrPlatformGetFileInfo(absolute.CStr(), &info))
        return false;
    stats.m_uAccessTime = info.m_uAccessTime;
    stats.m_uWriteTime = info.m_uWriteTime;
    stats.m_uSize = info.m_uSize;
    stats.m_uKind = info.m_bDirectory ? KIND_DIRECTORY : KIND_FILE;
    stats.m_uInArchive = 0;
    return true;
}

bool ZrFileSystem::FindFiles(const ZrPath& pattern, u32 kindMask, FileFoundList& out)
{
    ZrPath absolute;
    if (!GetAbsolutePath(pattern, absolute))
        return false;
    ZrPath folder = absolute.GetDirectory();
    ZrPath name = absolute.GetFileName();
    ListContext context{&out, name.IsEmpty() ? u"*" : name.CStr(), kindMask};
    if (!ZrPlatformListFolder(folder.CStr(), CollectEntry, &context)) {
        // A folder missing from the disk may still be in the archives; one that is there but cannot be listed (no
        // rights, or a file where the folder should be) would silently hide what it holds.
        ZrPath there = folder;
        there.RemoveTrailingSeparator();
        if (there.IsValid() && ZrPlatformGetFileInfo(there.CStr(), nullptr)) {
            ZR_LOG_ERROR("Cannot list the folder \"%s\".\n", ZrToUtf8(folder).CStr());
            return false;
        }
    }
    if (s_pArchives) {
        FileFoundList archived;
        s_pArchives->FindFiles(pattern, kindMask, archived);
        u32 diskCount = out.Count();
        for (u32 i = 0; i < archived.Count(); ++i) {
            bool listed = false;
            for (u32 k = 0; k < diskCount && !listed; ++k)
                listed = out[k].m_kName == archived[i].m_kName;
            if (!listed)
                out.PushBack(archived[i]);
        }
    }
    return true;
}

bool ZrFileSystem::SetCurrentDir(const ZrPath& path, bool skipDriveResolution)
{
    if (!path.IsValid())
        return false;
    bool archived = s_pArchives && s_pArchives->EntryExists(path, ARCHIVE_DIRECTORY);
    if (!archived && !IsDirectory(path))
        return false;
    ZrPath current;
    ZrPath resolved;
    if (!GetAbsolutePath(path, current, !skipDriveResolution) || !GetAbsolutePath(path, resolved))
        return false;
    current.EnsureTrailingSeparator();
    ZrPath::SetBaseDirectory(current);
    return ZrPlatformSetWorkingDirectory(resolved.CStr());
}

bool ZrFileSystem::ScriptSetCurrentDir(const ZrPath& path, bool skipDriveResolution)
{
    if (path.IsValid() && s_pArchives && !IsDirectory(path) && s_pArchives->EntryExists(path, ARCHIVE_DIRECTORY))
        CreateDirectory(path, true);
    return SetCurrentDir(path, skipDriveResolution);
}

bool ZrFileSystem::GetCurrentDir(ZrPath& out)
{
    return ZrPath::GetBaseDirectory(out);
}

bool ZrFileSystem::Mount(const ZrPath& mainArchive, const ZrPath& listPath, const ZrPath& root)
{
    s_uMountState = MOUNT_MOUNTING;
    bool mounted = false;
    if (!s_pArchives)
        ZR_LOG_ERROR("No archive reader to mount \"%s\".\n", ZrToUtf8(mainArchive).CStr());
    else
        mounted = s_pArchives->Mount(root, mainArchive, listPath);
    s_uMountState = mounted ? MOUNT_MOUNTED : MOUNT_FAILED;
    return mounted;
}

u32 ZrFileSystem::GetMountState()
{
    return s_uMountState;
}

//-----------------------------------------------------------------------------
// Save folders
//-----------------------------------------------------------------------------

const ZrPath& ZrFileSystem::GetUserSavesRoot()
{
    ZrMutexScope lock(s_kLock);
    DriveState& state = State();
    if (!state.bSavesRootComputed) {
        state.bSavesRootComputed = true;
        ZrPath root = KnownFolder(ZR_PLATFORM_FOLDER_SAVED_GAMES);
        if (root.IsValid()) {
            root.Append(ZrPath(u"Zorvane"));
            root.Append(ZrPath(ApplicationName()));
            root.EnsureTrailingSeparator();
        } else {
            ZR_LOG_ERROR("The Saved Games folder is unknown.\n");
        }
        state.kSavesRoot = root;
    }
    return state.kSavesRoot;
}

ZrPath ZrFileSystem::GetUserDrivePath(i32 slot)
{
    ZrPath path = GetUserSavesRoot();
    if (!path.IsValid())
        return path;
    ZrString16 number;
    number.SetNumber(slot);
    path.AppendText(ZrConstString16(SaveFolderPrefix()));
    path.AppendText(number);
    path.EnsureTrailingSeparator();
    return path;
}

bool ZrFileSystem::IsUserDriveMounted()
{
    ZrMutexScope lock(s_kLock);
    return s_pState && !s_pState->kUser.IsEmpty();
}

namespace
{
// The longest wait for another thread's mount of the user drive (an export's single write holds it for far less).
constexpr u32 USER_DRIVE_WAIT_MS = 60000;

// The user drive is one for the process. A thread that finds it mounted by another one (an exported picture being
// written on a worker) waits for that unmount: save-slot work and such writes never run over each other, and
// neither fails for the other. With claim, the free drive is mounted on folder for this thread at once.
enum EAwaitedDrive
{
    DRIVE_FREE,
    DRIVE_HELD_HERE,
    DRIVE_STILL_LENT
};
EAwaitedDrive AwaitUserDrive(const ZrPath* claim)
{
    const u32 self = ZrThread::GetCurrentThreadIndex();
    for (u32 waited = 0;; ++waited) {
        {
            ZrMutexScope lock(s_kLock);
            DriveState& state = State();
            if (state.kUser.IsEmpty()) {
                if (claim) {
                    state.kUser = *claim;
                    state.uUserOwner = self;
                }
                return DRIVE_FREE;
            }
            if (state.uUserOwner == self)
                return DRIVE_HELD_HERE;
        }
        if (waited == USER_DRIVE_WAIT_MS) {
            ZR_LOG_ERROR("%s", "The user drive stayed mounted by another thread for a minute\n");
            return DRIVE_STILL_LENT;
        }
        ZrSleep(1);
    }
}
} // namespace

bool ZrFileSystem::IsUserDriveMountedHere()
{
    return AwaitUserDrive(nullptr) != DRIVE_FREE;
}

bool ZrFileSystem::MountUserDrive(i32 slot)
{
    if (IsUserDriveMountedHere()) {
        ZR_LOG_ERROR(" \"user:\\\" already mount.\n");
        return false;
    }
    ZrPath folder = GetUserDrivePath(slot);
    if (!folder.IsValid())
        return false;
    CreateDirectory(folder, true);
    if (!IsDirectory(folder))
        return false;
    const EAwaitedDrive drive = AwaitUserDrive(&folder);
    if (drive == DRIVE_HELD_HERE)
        ZR_LOG_ERROR(" \"user:\\\" already mount.\n");
    return drive == DRIVE_FREE;
}

bool ZrFileSystem::MountUserDriveFolder(const ZrPath& folder)
{
    if (!folder.IsValid() || !IsDirectory(folder))
        return false;
    ZrPath mounted = folder;
    mounted.EnsureTrailingSeparator();
    const EAwaitedDrive drive = AwaitUserDrive(&mounted);
    if (drive == DRIVE_HELD_HERE)
        ZR_LOG_ERROR(" \"user:\\\" already mount.\n");
    return drive == DRIVE_FREE;
}

bool ZrFileSystem::UnmountUserDrive()
{
    // Any thread may end the mount: exports that overlap share one, and the last of them ends it.
    ZrMutexScope lock(s_kLock);
    if (!s_pState || s_pState->kUser.IsEmpty()) {
        ZR_LOG_ERROR(" \"user:\\\" not mounted.\n");
        return false;
    }
    State().kUser = ZrPath();
    State().uUserOwner = 0;
    return true;
}

bool ZrFileSystem::DeleteUserDrive(i32 slot)
{
    ZrPath folder = GetUserDrivePath(slot);
    return IsDirectory(folder) && DeleteDirectory(folder, true);
}

bool ZrFileSystem::UserDriveExists(i32 slot)
{
    return IsDirectory(GetUserDrivePath(slot));
}

bool ZrFileSystem::ListUserDrives(SlotList& out)
{
    const ZrPath& root = GetUserSavesRoot();
    if (!root.IsValid())
        return false;
    const char16_t* prefix = SaveFolderPrefix();
    SlotContext context{&out, prefix, ZrText::Length(prefix)};
    ZrPlatformListFolder(root.CStr(), CollectSlot, &context);
    return true;
}

bool ZrFileSystem::CopyUserDrive(i32 source, i32 target)
{
    if (IsUserDriveMountedHere()) {
        ZR_LOG_ERROR("CopyUserDrive can be used only when user driver is not mount.\n");
        return false;
    }
    ZrPath from = GetUserDrivePath(source);
    ZrPath to = GetUserDrivePath(target);
    if (!from.IsValid() || !to.IsValid())
        return false;
    if (!IsDirectory(from)) {
        ZR_LOG_ERROR("CopyUserDrive does not found the source user drive \"%s\".\n", ZrToUtf8(from).CStr());
        return false;
    }
    // Deleting the target first would delete the source itself.
    if (source == target) {
        ZR_LOG_ERROR("CopyUserDrive cannot copy save %i onto itself.\n", source);
        return false;
    }
    if (IsDirectory(to)) {
        if (!DeleteDirectory(to, true)) {
            ZR_LOG_ERROR("CopyUserDrive can not delete \"%s\".\n", ZrToUtf8(to).CStr());
            return false;
        }
        ZR_LOG_WARNING("CopyUserDrive removed old save %i\n", target);
    }
    if (ZrPlatformCopyFolderContents(from.CStr(), to.CStr()))
        return true;
    CreateDirectory(to, true);
    return ZrPlatformCopyFolderContents(from.CStr(), to.CStr());
}

bool ZrFileSystem::GetUserDriveModifyTime(i32 slot, u64& time)
{
    time = 0;
    if (IsUserDriveMountedHere()) {
        ZR_LOG_ERROR("GetUserDriveModifyTime can be used only when user driver is not mount.\n");
        return false;
    }
    ZrPath folder = GetUserDrivePath(slot);
    if (!IsDirectory(folder)) {
        ZR_LOG_WARNING("GetUserDriveModifyTime save %i not found.\n", slot);
        return false;
    }
    LatestContext context{0};
    ZrPlatformListFolder(folder.CStr(), CollectLatest, &context);
    time = context.uLatest;
    return true;
}

bool ZrFileSystem::GetUserDriveModifyTimeNanoseconds(i32 slot, u64& time)
{
    time = 0;
    if (IsUserDriveMountedHere()) {
        ZR_LOG_ERROR("GetUserDriveModifyTime can be used only when user driver is not mount.\n");
        return false;
    }
    ZrPath folder = GetUserDrivePath(slot);
    if (!IsDirectory(folder))
        return false;
    LatestContext context{0};
    ZrPlatformListFolder(folder.CStr(), CollectLatestNanoseconds, &context);
    time = context.uLatest;
    return true;
}

// The core start-up records the drives after the string tables and releases them after the logger.
namespace
{
void StartFileSystem()
{
    ZrFileSystem::InitDrives();
}

struct ZrFileSystemSteps
{
    ZrFileSystemSteps()
    {
        ZrCoreLibraryModule::SetStartStep(ZrCoreLibraryModule::START_FILE_SYSTEM, StartFileSystem);
        ZrCoreLibraryModule::SetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_FILE_SYSTEM, ZrFileSystem::ShutdownDrives);
    }
} s_kFileSystemSteps;
} // namespace

//-----------------------------------------------------------------------------
// Descriptors: the facade's script functions and its two records
//-----------------------------------------------------------------------------

namespace
{
void BuildFileSystem(ZrRttiGenericClass* type)
{
    ZrRttiClass::RegisterStaticFunction<&ZrFileSystem::ExistFile>(type, "ExistFile");
    ZrRttiClass::RegisterStaticFunction<&ZrFileSystem::ScriptSetCurrentDir>(type, "SetCurrentDir");
}

void BuildFileStats(ZrRttiGenericClass* type)
{
    ZrRttiClass::RegisterConstructor<ZrFileSystem::FileStats>(type);
    ZrRttiRegisterField(type, "m_uAccessTime", &ZrFileSystem::FileStats::m_uAccessTime);
    ZrRttiRegisterField(type, "m_uWriteTime", &ZrFileSystem::FileStats::m_uWriteTime);
    ZrRttiRegisterField(type, "m_uSize", &ZrFileSystem::FileStats::m_uSize);
    ZrRttiRegisterField(type, "m_uKind", &ZrFileSystem::FileStats::m_uKind);
    ZrRttiRegisterField(type, "m_uInArchive", &ZrFileSystem::FileStats::m_uInArchive);
}

void BuildFileFound(ZrRttiGenericClass* type)
{
    ZrRttiClass::RegisterConstructor<ZrFileSystem::FileFound>(type);
    ZrRttiRegisterField(type, "m_kName", &ZrFileSystem::FileFound::m_kName);
    ZrRttiRegisterField(type, "m_uSize", &ZrFileSystem::FileFound::m_uSize);
    ZrRttiRegisterField(type, "m_uKind", &ZrFileSystem::FileFound::m_uKind);
    ZrRttiRegisterField(type, "m_uInArchive", &ZrFileSystem::FileFound::m_uInArchive);
}
} // namespace

// The facade is never created; only its static functions are reached by name.
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrFileSystem, "ZrFileSystem", RTTI_MODULE_CORE, 114, 15, BuildFileSystem)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrFileSystem::FileStats, "ZrFileSystem::FileStats", RTTI_MODULE_CORE, 118, 0,
                                  BuildFileStats)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrFileSystem::FileFound, "ZrFileSystem::FileFound", RTTI_MODULE_CORE, 38, 0,
                                  BuildFileFound)
