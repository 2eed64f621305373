// ZrSaveGamePart: the files of a save slot: their names, their atomic writes (beside the target, flushed, moved
// over it) and the checked reading of one reflected record, so that a damaged file reads as missing.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiClass.h"

#include <vector>

class ZrSaveGamePart
{
public:
    // A record file takes at most this many bytes; a larger one is taken for damage.
    static constexpr u64 MAX_PART_BYTES = 1u << 20;
    static constexpr u64 FNV_OFFSET_BASIS = 0xCBF29CE484222325ull;
    static constexpr u64 FNV_PRIME = 0x100000001B3ull;
    // The content hashes a footer's version names: the first footers hashed byte by byte with FNV-1a 64, which
    // took a third of a career's time checking slots; later ones use XXH3 64 (seed 0).
    enum EChecksum : u32
    {
        CHECKSUM_FNV1A = 1,
        CHECKSUM_XXH3 = 2,
        CHECKSUM_CURRENT = CHECKSUM_XXH3,
    };
    static bool IsKnownChecksum(u32 kind) { return kind == CHECKSUM_FNV1A || kind == CHECKSUM_XXH3; }

    // The folder, then the label hash of the part's name in upper-case hexadecimal, then ".DAT".
    static ZrPath MakePartPath(const char16_t* part, const ZrPath& folder);

    // The current content hash of the bytes.
    static u64 HashBytes(const void* data, u64 size);
    // FNV-1a 64 over the bytes, continuing from hash: the hash of version-1 footers.
    static u64 HashBytesFnv(const void* data, u64 size, u64 hash = FNV_OFFSET_BASIS);
    // The content hash of a file of the given kind; false when it cannot be opened or read whole, or the kind is
    // unknown.
    // A file unchanged since an earlier hashing (same identity, size and times, and hashed well after its last
    // change) answers that hash without being read again.
    static bool HashFile(const ZrPath& path, u64& hash, u32 kind = CHECKSUM_CURRENT);
    // How many files HashFile has read, over the process.
    static u64 GetFilesHashed();

    // The bytes go to the path with ".tmp" appended, are flushed, and the file is moved over the path; on any
    // failure (one line) the previous file stays as it was and the temporary one is deleted. The folder's entries
    // are flushed with the move when flushFolder is set: a slot flushes them once, with its footer, written last.
    static bool WriteFile(const ZrPath& path, const void* bytes, u64 size, bool flushFolder);
    // The two halves of WriteFile: the bytes into the temporary file (not flushed yet), and later the temporary
    // flushed and moved over the path. Flushing a series of files after all were written lets the system write
    // them out together.
    static bool WriteTemporary(const ZrPath& path, const void* bytes, u64 size);
    static bool CommitTemporary(const ZrPath& path, bool flushFolder);
    // CommitTemporary for a series, their flushes side by side (one journal commit instead of one each), moved in
    // order; the folder is flushed with the last move when flushFolder is set. On a failure (one line) the files not
    // yet moved keep their contents and their temporaries are deleted.
    static bool CommitTemporaries(const std::vector<ZrPath>& paths, bool flushFolder);
    static ZrPath TemporaryPath(const ZrPath& path);
    // The object as a binary serialization stream, written as WriteFile does (only its temporary unless commit);
    // hash receives the bytes' hash.
    static bool WriteObject(const ZrPath& path, const ZrRttiGenericType* type, const void* object, u64* hash,
                            bool flushFolder, bool commit = true);
    // One object of class expected (or a subclass), read whole; null when the file is missing, cut short, holds
    // anything else or breaks the format (one line when logErrors, none when the reader gave its own).
    static ZrRefPtr<ZrRefObject> ReadObject(const ZrPath& path, const ZrRttiGenericClass* expected, bool logErrors);
    // As ReadObject, from a file's bytes; name is the file's for the log line.
    static ZrRefPtr<ZrRefObject> ReadObject(const u8* bytes, u64 size, const ZrRttiGenericClass* expected,
                                            bool logErrors, const char* name);

    template <class T>
    static ZrRefPtr<T> Read(const ZrPath& path, bool logErrors)
    {
        ZrRefPtr<ZrRefObject> object = ReadObject(path, T::GetStaticRtti(), logErrors);
        return ZrRefPtr<T>(static_cast<T*>(object.Get()));
    }
    template <class T>
    static ZrRefPtr<T> Read(const u8* bytes, u64 size, bool logErrors, const char* name)
    {
        ZrRefPtr<ZrRefObject> object = ReadObject(bytes, size, T::GetStaticRtti(), logErrors, name);
        return ZrRefPtr<T>(static_cast<T*>(object.Get()));
    }
};
