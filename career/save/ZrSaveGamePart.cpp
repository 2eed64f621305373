// ZrSaveGamePart: part names, content hashes, atomic file writes and the checked reader of one record.
#include "career/save/ZrSaveGamePart.h"

#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinaryDeserializationProcess.h"
#include "io/ZrRttiBinarySerializationProcess.h"
#include "platform/ZrPlatformFile.h"
#include "rtti/ZrRttiClass.h"

// The package's header holds the whole hash: inlined, nothing to link.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

namespace
{
constexpr u64 HASH_BLOCK = 1u << 16;

// Takes only the one object of the expected class: a save record is a single object, and refusing any other entry
// before it is created leaves nothing of another class to tear down.
class PartReader : public ZrRttiBinaryDeserializationProcess
{
public:
    explicit PartReader(const ZrRttiGenericClass* expected) : m_pExpected(expected) {}

    bool ReadObjectEntry(u32* index, ZrRttiGenericType** type, u32* count, bool* isArray) override
    {
        if (!ZrRttiBinaryDeserializationProcess::ReadObjectEntry(index, type, count, isArray))
            return false;
        const ZrRttiGenericClass* cls = ZrRttiAsClass(*type);
        if (*index != 0 || *isArray || *count != 1 || !cls || !ZrRttiClass::IsKindOf(cls, m_pExpected)) {
            Reject("a save record holds another object than one of its class");
            return false;
        }
        return true;
    }

private:
    const ZrRttiGenericClass* m_pExpected;
};

// A slot is checked several times between two of its saves. A file whose device, id, size and times are those it had
// when it was hashed keeps its hash, if the hashing began later than the file clock's coarsest step after the file's
// last change: a change within that step could leave the times as they were, so such a file is hashed again.
constexpr u64 STILL_CHANGING_NANOSECONDS = 20000000;
// Three slots of a few dozen files each, with room to spare; the whole list goes when it fills up.
constexpr size_t REMEMBERED_FILES = 1024;

struct KnownHash
{
    ZrPlatformFileInfo m_kInfo;
    u64 m_uHashedAt;
    u64 m_uHash;
};

struct FileKey
{
    u64 m_uDevice;
    u64 m_uFileId;
    u32 m_uKind;
    bool operator==(const FileKey& other) const
    {
        return m_uDevice == other.m_uDevice && m_uFileId == other.m_uFileId && m_uKind == other.m_uKind;
    }
};

struct FileKeyHash
{
    size_t operator()(const FileKey& key) const
    {
        return std::hash<u64>()(key.m_uFileId * 0x9E3779B97F4A7C15ull ^ key.m_uDevice ^ (u64(key.m_uKind) << 61));
    }
};

ZrMutex g_kKnownLock;
std::unordered_map<FileKey, KnownHash, FileKeyHash> g_kKnown;
std::atomic<u64> g_uFilesHashed{0};

bool SameFile(const ZrPlatformFileInfo& a, const ZrPlatformFileInfo& b)
{
    return a.m_uDevice == b.m_uDevice && a.m_uFileId == b.m_uFileId && a.m_uSize == b.m_uSize &&
           a.m_uWriteTimeNanoseconds == b.m_uWriteTimeNanoseconds &&
           a.m_uChangeTimeNanoseconds == b.m_uChangeTimeNanoseconds;
}

bool FindKnownHash(const ZrPlatformFileInfo& info, u32 kind, u64* hash)
{
    ZrMutexScope lock(g_kKnownLock);
    auto it = g_kKnown.find(FileKey{info.m_uDevice, info.m_uFileId, kind});
    if (it == g_kKnown.end() || !SameFile(it->second.m_kInfo, info))
        return false;
    const u64 changed = std::max(info.m_uWriteTimeNanoseconds, info.m_uChangeTimeNanoseconds);
    if (it->second.m_uHashedAt <= changed + STILL_CHANGING_NANOSECONDS)
        return false;
    *hash = it->second.m_uHash;
    return true;
}

void RememberHash(const ZrPlatformFileInfo& info, u32 kind, u64 hash, u64 hashedAt)
{
    ZrMutexScope lock(g_kKnownLock);
    if (g_kKnown.size() >= REMEMBERED_FILES)
        g_kKnown.clear();
    g_kKnown[FileKey{info.m_uDevice, info.m_uFileId, kind}] = KnownHash{info, hashedAt, hash};
}
} // namespace

ZrPath ZrSaveGamePart::MakePartPath(const char16_t* part, const ZrPath& folder)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%X.DAT", ZrLabel16::HashName(part));
    ZrPath path = folder;
    path.EnsureTrailingSeparator();
    char16_t wide[16];
    u32 i = 0;
    for (; name[i] != 0; ++i)
        wide[i] = static_cast<char16_t>(name[i]);
    wide[i] = 0;
    path.AppendText(wide);
    return path;
}

u64 ZrSaveGamePart::HashBytes(const void* data, u64 size)
{
    return XXH3_64bits(data, static_cast<size_t>(size));
}

u64 ZrSaveGamePart::HashBytesFnv(const void* data, u64 size, u64 hash)
{
    const u8* bytes = static_cast<const u8*>(data);
    for (u64 i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * FNV_PRIME;
    return hash;
}

bool ZrSaveGamePart::HashFile(const ZrPath& path, u64& hash, u32 kind)
{
    if (!IsKnownChecksum(kind))
        return false;
    ZrPath absolute;
    ZrPlatformFileInfo before;
    const bool identified = ZrFileSystem::GetAbsolutePath(path, absolute) &&
                            ZrPlatformGetFileInfo(absolute.CStr(), &before) && !before.m_bDirectory;
    if (identified && FindKnownHash(before, kind, &hash))
        return true;
    const u64 hashedAt = ZrPlatformFileClockNanoseconds();
    ZrRefPtr<ZrFileStream> file(new ZrFileStream(path, ZrFileStream::READ_ONLY));
    if (!file->IsOpened() || !file->IsSuccess())
        return false;
    g_uFilesHashed.fetch_add(1, std::memory_order_relaxed);
    const u64 size = file->GetSize();
    // Most files of a slot are small: a block of their size, not zeroed first (it is read into).
    const u64 blockSize = size < HASH_BLOCK ? size : HASH_BLOCK;
    std::unique_ptr<u8[]> block(new u8[blockSize ? blockSize : 1]);
    u64 fnv = FNV_OFFSET_BASIS;
    // The library's own allocation: its state is over-aligned.
    std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(nullptr, XXH3_freeState);
    if (kind == CHECKSUM_XXH3) {
        state.reset(XXH3_createState());
        if (!state || XXH3_64bits_reset(state.get()) != XXH_OK)
            return false;
    }
    for (u64 done = 0; done < size;) {
        const u64 want = size - done < HASH_BLOCK ? size - done : HASH_BLOCK;
        if (file->Read(block.get(), want) != want)
            return false;
        if (kind == CHECKSUM_FNV1A)
            fnv = HashBytesFnv(block.get(), want, fnv);
        else
            XXH3_64bits_update(state.get(), block.get(), static_cast<size_t>(want));
        done += want;
    }
    hash = kind == CHECKSUM_FNV1A ? fnv : XXH3_64bits_digest(state.get());
    if (!file->IsSuccess())
        return false;
    // Kept only when nothing changed the file while it was read.
    ZrPlatformFileInfo after;
    if (identified && ZrPlatformGetFileInfo(absolute.CStr(), &after) && SameFile(before, after))
        RememberHash(after, kind, hash, hashedAt);
    return true;
}

u64 ZrSaveGamePart::GetFilesHashed()
{
    return g_uFilesHashed.load(std::memory_order_relaxed);
}

ZrPath ZrSaveGamePart::TemporaryPath(const ZrPath& path)
{
    ZrPath temporary = path;
    temporary.AppendText(u".tmp");
    return temporary;
}

bool ZrSaveGamePart::WriteTemporary(const ZrPath& path, const void* bytes, u64 size)
{
    const ZrPath temporary = TemporaryPath(path);
    ZrRefPtr<ZrFileStream> file(new ZrFileStream(temporary, ZrFileStream::WRITE_ONLY));
    if (!file->IsOpened() || !file->IsSuccess()) {
        ZR_LOG_ERROR("Cannot open %s for writing\n", ZrToUtf8(temporary).CStr());
        return false;
    }
    bool written = size == 0 || file->Write(bytes, size) == size;
    written = file->Close() && written;
    if (!written) {
        ZR_LOG_ERROR("Cannot write %s\n", ZrToUtf8(path).CStr());
        ZrFileSystem::DeleteFile(temporary);
    }
    return written;
}

bool ZrSaveGamePart::CommitTemporary(const ZrPath& path, bool flushFolder)
{
    return CommitTemporaries(std::vector<ZrPath>{path}, flushFolder);
}

bool ZrSaveGamePart::CommitTemporaries(const std::vector<ZrPath>& paths, bool flushFolder)
{
    std::vector<i64> handles;
    handles.reserve(paths.size());
    bool ok = true;
    for (const ZrPath& path : paths) {
        ZrPath absolute;
        const i64 file = ZrFileSystem::GetAbsolutePath(TemporaryPath(path), absolute)
                             ? ZrPlatformFileOpen(absolute.CStr(), ZR_PLATFORM_FILE_READ, ZR_PLATFORM_OPEN_EXISTING)
                             : ZR_PLATFORM_INVALID_FILE;
        if (file == ZR_PLATFORM_INVALID_FILE) {
            ZR_LOG_ERROR("Cannot replace %s with its new contents\n", ZrToUtf8(path).CStr());
            ok = false;
            break;
        }
        handles.push_back(file);
    }
    if (ok && !ZrPlatformFileFlushAll(handles.data(), u32(handles.size()))) {
        ZR_LOG_ERROR("Cannot flush the new files of %s\n", paths.empty() ? "" : ZrToUtf8(paths[0]).CStr());
        ok = false;
    }
    for (const i64 file : handles)
        ZrPlatformFileClose(file);
    // The first temporary not moved over its file; all of them when a flush failed.
    size_t unmoved = 0;
    while (ok && unmoved < paths.size()) {
        const bool last = unmoved + 1 == paths.size();
        if (!ZrFileSystem::ReplaceFile(TemporaryPath(paths[unmoved]), paths[unmoved], flushFolder && last)) {
            ZR_LOG_ERROR("Cannot replace %s with its new contents\n", ZrToUtf8(paths[unmoved]).CStr());
            ok = false;
        } else {
            ++unmoved;
        }
    }
    for (size_t i = unmoved; !ok && i < paths.size(); ++i)
        ZrFileSystem::DeleteFile(TemporaryPath(paths[i]));
    return ok;
}

bool ZrSaveGamePart::WriteFile(const ZrPath& path, const void* bytes, u64 size, bool flushFolder)
{
    return WriteTemporary(path, bytes, size) && CommitTemporary(path, flushFolder);
}

bool ZrSaveGamePart::WriteObject(const ZrPath& path, const ZrRttiGenericType* type, const void* object, u64* hash,
                                 bool flushFolder, bool commit)
{
    ZrRefPtr<ZrMemStream> memory(new ZrMemStream);
    {
        ZrRttiBinarySerializationProcess process;
        process.SetStream(memory.Get());
        process.Serialize(type, object);
    }
    if (!memory->IsSuccess() || memory->GetSize() == 0) {
        ZR_LOG_ERROR("Cannot serialize %s for %s\n", type->GetTypeName(), ZrToUtf8(path).CStr());
        return false;
    }
    if (!WriteTemporary(path, memory->GetData(), memory->GetSize()) || (commit && !CommitTemporary(path, flushFolder)))
        return false;
    if (hash)
        *hash = HashBytes(memory->GetData(), memory->GetSize());
    return true;
}

ZrRefPtr<ZrRefObject> ZrSaveGamePart::ReadObject(const ZrPath& path, const ZrRttiGenericClass* expected,
                                                 bool logErrors)
{
    const ZrString8 text = ZrToUtf8(path);
    ZrRefPtr<ZrFileStream> file(new ZrFileStream(path, ZrFileStream::READ_ONLY));
    if (!file->IsOpened() || !file->IsSuccess()) {
        if (logErrors)
            ZR_LOG_ERROR("Save file %s is missing\n", text.CStr());
        return ZrRefPtr<ZrRefObject>();
    }
    const u64 size = file->GetSize();
    std::vector<u8> bytes(size <= MAX_PART_BYTES ? size : 0);
    if (size > MAX_PART_BYTES || file->Read(bytes.data(), size) != size) {
        if (logErrors)
            ZR_LOG_ERROR("Save file %s cannot be read whole\n", text.CStr());
        return ZrRefPtr<ZrRefObject>();
    }
    file->Close();
    return ReadObject(bytes.data(), size, expected, logErrors, text.CStr());
}

ZrRefPtr<ZrRefObject> ZrSaveGamePart::ReadObject(const u8* bytes, u64 size, const ZrRttiGenericClass* expected,
                                                 bool logErrors, const char* name)
{
    ZrRefPtr<ZrMemStream> memory(new ZrMemStream(bytes, size));
    PartReader reader(expected);
    reader.SetStream(memory.Get());
    ZrRttiGenericType* rootType = nullptr;
    void* root = reader.Deserialize(&rootType);
    void* made = reader.GetObjectCount() == 1 ? reader.GetObject(0).m_pAddress : nullptr;
    const ZrRttiGenericType* madeType = made ? reader.GetObject(0).m_pType : nullptr;
    // A stream that ended early answers what it built: only one read to its end word is whole.
    const bool whole = root && root == made && !reader.IsRefused() &&
                       reader.GetState() == ZrRttiBinaryDeserializationProcess::STATE_END;
    // Bytes after the record's end are damage too: a whole file holds the record and nothing else.
    const bool trailing = whole && !memory->IsAtEnd();
    if (!whole || trailing) {
        if (made)
            madeType->Delete(made);
        if (logErrors && trailing)
            ZR_LOG_ERROR("Save file %s holds bytes after its record\n", name);
        else if (logErrors && !reader.IsRefused())
            ZR_LOG_ERROR("Save file %s is damaged or cut short\n", name);
        return ZrRefPtr<ZrRefObject>();
    }
    auto* object = static_cast<ZrRefObject*>(
        ZrRttiClass::Convert(made, const_cast<ZrRttiGenericClass*>(ZrRttiAsClass(madeType)), ZrRefObject::GetStaticRtti()));
    return ZrRefPtr<ZrRefObject>(object);
}
