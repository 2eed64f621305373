// ZrFileSystem: the static facade that names, finds and opens every file: named drives ("disk", "installation",
// "cache", "user"), the current directory, archives first and disk second, and the numbered save folders.
#pragma once

#include "core/ZrAllocator.h"
#include "core/ZrArray.h"
#include "core/ZrPath.h"
#include "rtti/ZrRttiObject.h"

#include <new>

class ZrFileObject;
class ZrRttiGenericClass;

class ZrFileSystem
{
public:
    ZR_RTTI_DECLARE_GENERIC_CLASS();

    enum EKind : u32
    {
        KIND_FILE = 1,
        KIND_DIRECTORY = 2,
    };

    enum EMountState : u32
    {
        MOUNT_NONE = 0,
        MOUNT_MOUNTING = 1,
        MOUNT_MOUNTED = 2,
        MOUNT_FAILED = 3,
    };

    // Kinds the archives are asked for.
    static constexpr u32 ARCHIVE_FILE = 0x80000000u;
    static constexpr u32 ARCHIVE_DIRECTORY = 0;

    struct FileStats
    {
        ZR_RTTI_DECLARE_GENERIC_CLASS();

        u64 m_uAccessTime; // seconds since 1970-01-01
        u64 m_uWriteTime;
        u64 m_uSize;
        u32 m_uKind;       // EKind
        u32 m_uInArchive;  // 1 for archive entries
    };

    struct FileFound
    {
        ZR_RTTI_DECLARE_GENERIC_CLASS();

        ZrPath m_kName;    // the entry's last name part
        u64 m_uSize;
        u32 m_uKind;
        u32 m_uInArchive;
    };

    // A growable array in allocator memory, enough for listings.
    template <typename T>
    using List = ZrArray<T, 16>;

    using FileFoundList = List<FileFound>;
    using SlotList = List<i32>;

    // The archives' side of every query. The archive reader registers itself; with none registered every query goes
    // to the disk. Paths are handed over as the caller gave them.
    class Archives
    {
    public:
        virtual ~Archives();
        virtual bool Mount(const ZrPath& root, const ZrPath& mainArchive, const ZrPath& listPath) = 0;
        virtual void Unmount() = 0;
        // kind: ARCHIVE_FILE or ARCHIVE_DIRECTORY.
        virtual bool EntryExists(const ZrPath& path, u32 kind) = 0;
        // A new file object, or null when the name is missing or is a directory.
        virtual ZrFileObject* OpenFile(const ZrPath& path) = 0;
        virtual bool GetFileStats(const ZrPath& path, FileStats& stats) = 0;
        // Appends the entries directly inside the pattern's folder that match its file-name part.
        virtual void FindFiles(const ZrPath& pattern, u32 kindMask, FileFoundList& out) = 0;
    };
    static void SetArchives(Archives* archives);
    static Archives* GetArchives();

    // Records the working directory as the disk drive; runs once until ShutdownDrives.
    static bool InitDrives();
    // Releases every drive path and the save-folder mount and unmounts the archives.
    static void ShutdownDrives();

    // "name:" and one following separator become the drive's folder; unknown names pass unchanged.
    static bool ResolveDrive(ZrPath& path);
    static bool IsValidDrive(const ZrPath& path);
    // Joined to the current directory, the drive resolved (unless told not to), normalised. False (logged) for an
    // invalid path, an unmounted user drive or ".." climbing above a drive's root.
    static bool GetAbsolutePath(const ZrPath& path, ZrPath& out, bool resolveDrive = true);

    // Mode: a ZrFileStream::OpenMode. Reading asks the archives first; writing goes to the disk.
    static ZrFileObject* OpenFile(const ZrPath& path, u32 mode);
    static ZrFileObject* OpenDiskFile(const ZrPath& path, u32 mode);

    static bool ExistFile(const ZrPath& path);
    // Disk only; a root answers IsValidDrive.
    static bool IsDirectory(const ZrPath& path);
    // A directory entry of the archives, else a directory on disk: a path the archives hold as a file is none.
    static bool DirectoryExists(const ZrPath& path);
    static bool CreateDirectory(const ZrPath& path, bool recursive);
    static bool DeleteDirectory(const ZrPath& path, bool recursive);
    static bool DeleteFile(const ZrPath& path);
    // Disk only: ZrPlatformReplaceFile on both paths.
    static bool ReplaceFile(const ZrPath& source, const ZrPath& target, bool flushFolder = true);
    // Writes the bytes beside the path (".tmp"), flushes them and moves them over it, so a cut write leaves the old
    // file whole. False, with nothing left beside the path, when any step fails.
    static bool WriteFileReplacing(const ZrPath& path, const void* bytes, u64 size);
    static bool FileExistsOnDisk(const ZrPath& path);
    static bool GetFileStats(const ZrPath& path, FileStats& stats);
    // kindMask: 1 files, 2 folders. The disk's entries first, then archive entries not already listed.
    static bool FindFiles(const ZrPath& pattern, u32 kindMask, FileFoundList& out);
    // skipDriveResolution keeps the drive name in the stored current directory.
    static bool SetCurrentDir(const ZrPath& path, bool skipDriveResolution);
    // The scripts' form: a folder only the archives have is first created on disk.
    static bool ScriptSetCurrentDir(const ZrPath& path, bool skipDriveResolution);
    static bool GetCurrentDir(ZrPath& out);

    static bool Mount(const ZrPath& mainArchive, const ZrPath& listPath, const ZrPath& root);
    static u32 GetMountState();

    // Save folders: "Saved Games" + "Zorvane" + the application name, one "Save<slot>" folder per slot.
    static const ZrPath& GetUserSavesRoot();
    static ZrPath GetUserDrivePath(i32 slot);
    static bool MountUserDrive(i32 slot);
    // Mounts another folder as the user drive (a save being staged beside its slot); the folder must exist.
    static bool MountUserDriveFolder(const ZrPath& folder);
    static bool UnmountUserDrive();
    static bool IsUserDriveMounted();
    // Whether this thread holds the user drive; another thread's mount (an export's write) is waited for first.
    static bool IsUserDriveMountedHere();
    static bool DeleteUserDrive(i32 slot);
    static bool UserDriveExists(i32 slot);
    static bool ListUserDrives(SlotList& out);
    // Replaces the target slot's contents with a copy of the source slot's.
    static bool CopyUserDrive(i32 source, i32 target);
    // The latest write time of the entries directly in the slot folder (0 when empty).
    static bool GetUserDriveModifyTime(i32 slot, u64& time);
    // The same at the file system's finest resolution, in nanoseconds: saves a second apart or less still order.
    static bool GetUserDriveModifyTimeNanoseconds(i32 slot, u64& time);
};
