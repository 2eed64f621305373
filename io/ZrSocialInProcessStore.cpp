// ZrSocialInProcessStore: the in-process client library.
//
// Sections:
//   1. Small containers and the store's records
//   2. The store object and its interfaces
//   3. The store file
//   4. Interfaces
//   5. Entry points and the export table
//   6. Install, script and inspection
#include "io/ZrSocialInProcessStore.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "core/ZrWallClock.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "io/ZrMemStream.h"
#include "platform/ZrPlatformStore.h"

#include <cstring>
#include <new>
#include <type_traits>

//-----------------------------------------------------------------------------
// 1. Small containers and the store's records
//-----------------------------------------------------------------------------

namespace
{
// A growable array of trivially copyable items in the program's allocator.
template <class T>
class PodList
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodList() = default;
    PodList(const PodList&) = delete;
    PodList& operator=(const PodList&) = delete;
    ~PodList() { ZrAllocator::Free(m_pItems); }

    bool PushBack(const T& item)
    {
        if (m_uCount == m_uCapacity) {
            u32 capacity = m_uCapacity ? m_uCapacity * 2 : 8;
            T* items = static_cast<T*>(ZrAllocator::Alloc(capacity * static_cast<u32>(sizeof(T)), alignof(T)));
            if (!items) {
                ZR_LOG_ERROR("ZrSocialInProcessStore: out of memory\n");
                return false;
            }
            if (m_uCount)
                std::memcpy(static_cast<void*>(items), m_pItems, m_uCount * sizeof(T));
            ZrAllocator::Free(m_pItems);
            m_pItems = items;
            m_uCapacity = capacity;
        }
        m_pItems[m_uCount++] = item;
        return true;
    }
    void EraseAt(u32 index)
    {
        for (u32 i = index + 1; i < m_uCount; ++i)
            m_pItems[i - 1] = m_pItems[i];
        --m_uCount;
    }
    void Clear() { m_uCount = 0; }
    u32 Count() const { return m_uCount; }
    T& operator[](u32 index) { return m_pItems[index]; }

private:
    T* m_pItems = nullptr;
    u32 m_uCount = 0;
    u32 m_uCapacity = 0;
};

template <class T>
T* NewRecord()
{
    void* memory = ZrAllocator::Alloc(sizeof(T), alignof(T));
    if (!memory) {
        ZR_LOG_ERROR("ZrSocialInProcessStore: out of memory\n");
        return nullptr;
    }
    return new (memory) T();
}

template <class T>
void DeleteRecord(T* record)
{
    if (!record)
        return;
    record->~T();
    ZrAllocator::Free(record);
}

template <class T>
void DeleteAll(PodList<T*>& list)
{
    for (u32 i = 0; i < list.Count(); ++i)
        DeleteRecord(list[i]);
    list.Clear();
}

// Owned bytes.
struct Blob
{
    Blob() = default;
    Blob(const Blob&) = delete;
    Blob& operator=(const Blob&) = delete;
    ~Blob() { ZrAllocator::Free(m_pData); }

    bool Assign(const void* data, u32 size)
    {
        u8* copy = nullptr;
        if (size) {
            copy = static_cast<u8*>(ZrAllocator::Alloc(size, 16));
            if (!copy) {
                ZR_LOG_ERROR("ZrSocialInProcessStore: out of memory for %u bytes\n", size);
                return false;
            }
            std::memcpy(copy, data, size);
        }
        ZrAllocator::Free(m_pData);
        m_pData = copy;
        m_uSize = size;
        return true;
    }

    u8* m_pData = nullptr;
    u32 m_uSize = 0;
};

struct Achievement
{
    ZrString8 m_strName;
    // The session's values and the stored ones; StoreStats copies the first to the second.
    bool m_bAchieved = false;
    u32 m_uTime = 0;
    bool m_bStoredAchieved = false;
    u32 m_uStoredTime = 0;
};

// Shared content: a file of the user's remote storage, or the content of someone else's published file.
struct Content
{
    ZrString8 m_strName;
    Blob m_kData;
    // 0 until the file is shared.
    u64 m_uHandle = 0;
    bool m_bUserFile = false;
    bool m_bDownloaded = false;
};

struct Published
{
    u64 m_uId = 0;
    ZrString8 m_strTitle;
    ZrString8 m_strDescription;
    ZrString8 m_strFileName;
    ZrString8 m_strPreviewName;
    u64 m_uFileHandle = 0;
    u64 m_uPreviewHandle = 0;
    u32 m_uConsumerAppId = 0;
    u32 m_uFileType = 0;
    u32 m_uVisibility = 0;
    u32 m_uFileSize = 0;
    u32 m_uPreviewSize = 0;
};

struct Answer
{
    i32 m_iCallbackId;
    u64 m_uCall; // 0: for the standing registrations of the id
    u32 m_uSize;
    u8* m_pBlock;
};

struct Registration
{
    ZrPlatformStoreCallback* m_pCallback;
    i32 m_iCallbackId;
    u64 m_uCall;
};

struct Override
{
    u64 m_uKey;
    i32 m_iResult;
};

// Copies text into a fixed array of the library, always terminated.
void CopyText(char* array, u32 size, const ZrString8& text)
{
    u32 length = text.Length() < size ? text.Length() : size - 1;
    std::memcpy(array, text.CStr(), length);
    array[length] = 0;
}

//-----------------------------------------------------------------------------
// 2. The store object and its interfaces
//-----------------------------------------------------------------------------

class Utils final : public ZrPlatformStoreUtils
{
public:
    u32 GetAppId() override;
    i32 GetConnectedUniverse() override;
    void RunFrame() override {}
};

class User final : public ZrPlatformStoreUser
{
public:
    u64 GetUserId() override;
};

class UserStats final : public ZrPlatformStoreUserStats
{
public:
    bool RequestCurrentStats() override;
    bool StoreStats() override;
    bool GetAchievementAndUnlockTime(const char* name, bool* achieved, u32* unlockTime) override;
    bool SetAchievement(const char* name) override;
    bool ClearAchievement(const char* name) override;
    bool IndicateAchievementProgress(const char* name, u32 current, u32 maximum) override;
};

class RemoteStorage final : public ZrPlatformStoreRemoteStorage
{
public:
    bool FileWrite(const char* fileName, const void* data, i32 size) override;
    u64 FileShare(const char* fileName) override;
    u64 PublishWorkshopFile(const char* fileName, const char* previewFileName, u32 consumerAppId, const char* title,
                            const char* description, u32 visibility, const void* tags, u32 fileType) override;
    u64 DownloadContent(u64 contentHandle, u32 priority) override;
    bool GetDownloadProgress(u64 contentHandle, i32* downloaded, i32* expected) override;
    u64 EnumerateUserSubscribedFiles(u32 startIndex) override;
    u64 GetPublishedFileDetails(u64 publishedId, u32 maxAgeSeconds) override;
    i32 ReadContent(u64 contentHandle, void* buffer, i32 size, u32 offset) override;
};

class Friends final : public ZrPlatformStoreFriends
{
public:
    void ActivateOverlayToWebPage(const char* url) override;
};

class Client final : public ZrPlatformStoreClient
{
public:
    ZrPlatformStoreUtils* GetUtils(i32 pipe, const char* version) override;
    ZrPlatformStoreUser* GetUser(i32 user, i32 pipe, const char* version) override;
    ZrPlatformStoreUserStats* GetUserStats(i32 user, i32 pipe, const char* version) override;
    ZrPlatformStoreRemoteStorage* GetRemoteStorage(i32 user, i32 pipe, const char* version) override;
    ZrPlatformStoreFriends* GetFriends(i32 user, i32 pipe, const char* version) override;
};

struct Store
{
    ~Store()
    {
        ClearData();
        ClearAnswers();
    }

    void ClearData()
    {
        DeleteAll(m_vAchievements);
        DeleteAll(m_vContents);
        DeleteAll(m_vPublished);
        m_vSubscribed.Clear();
        m_uNextHandle = FIRST_HANDLE;
        m_uNextPublishedId = FIRST_PUBLISHED_ID;
    }

    void ClearAnswers()
    {
        for (u32 i = 0; i < m_vAnswers.Count(); ++i)
            ZrAllocator::Free(m_vAnswers[i].m_pBlock);
        m_vAnswers.Clear();
    }

    // The helpers below run with m_kLock held.
    template <class T>
    void Queue(i32 callbackId, u64 call, const T& block)
    {
        auto* copy = static_cast<u8*>(ZrAllocator::Alloc(sizeof(T), 8));
        if (!copy) {
            ZR_LOG_ERROR("ZrSocialInProcessStore: out of memory for answer %d\n", callbackId);
            return;
        }
        std::memcpy(copy, &block, sizeof(T));
        if (!m_vAnswers.PushBack(Answer{callbackId, call, static_cast<u32>(sizeof(T)), copy}))
            ZrAllocator::Free(copy);
    }
    u64 NewCall() { return ++m_uNextCall; }
    bool IsRefused(i32 callbackId)
    {
        for (u32 i = 0; i < m_vRefused.Count(); ++i)
            if (m_vRefused[i] == callbackId)
                return true;
        return false;
    }
    static i32 FindOverride(PodList<Override>& list, u64 key)
    {
        for (u32 i = 0; i < list.Count(); ++i)
            if (list[i].m_uKey == key)
                return static_cast<i32>(i);
        return -1;
    }
    static void SetOverride(PodList<Override>& list, u64 key, i32 result)
    {
        i32 index = FindOverride(list, key);
        if (index >= 0)
            list.EraseAt(static_cast<u32>(index));
        if (result != 0)
            list.PushBack(Override{key, result});
    }
    // The result an answer carries: forced by the script, else the store's own.
    i32 Result(i32 callbackId, i32 natural)
    {
        i32 index = FindOverride(m_vForced, static_cast<u64>(static_cast<u32>(callbackId)));
        return index >= 0 ? m_vForced[static_cast<u32>(index)].m_iResult : natural;
    }
    Achievement* FindAchievement(const char* name)
    {
        for (u32 i = 0; i < m_vAchievements.Count(); ++i)
            if (m_vAchievements[i]->m_strName == name)
                return m_vAchievements[i];
        return nullptr;
    }
    Content* FindUserFile(const char* name)
    {
        for (u32 i = 0; i < m_vContents.Count(); ++i)
            if (m_vContents[i]->m_bUserFile && m_vContents[i]->m_strName == name)
                return m_vContents[i];
        return nullptr;
    }
    Content* FindContent(u64 handle)
    {
        for (u32 i = 0; handle && i < m_vContents.Count(); ++i)
            if (m_vContents[i]->m_uHandle == handle)
                return m_vContents[i];
        return nullptr;
    }
    Published* FindPublished(u64 id)
    {
        for (u32 i = 0; i < m_vPublished.Count(); ++i)
            if (m_vPublished[i]->m_uId == id)
                return m_vPublished[i];
        return nullptr;
    }
    void Share(Content* content)
    {
        if (content->m_uHandle == 0)
            content->m_uHandle = m_uNextHandle++;
    }

    void Load();
    // The data of a store file's bytes; false (the store left empty) when they are damaged.
    bool LoadBytes(const u8* bytes, u64 size);
    // Moves the counters past every loaded handle and id; false when they cannot be.
    bool PlaceCounters();
    void Save();

    static constexpr u64 FIRST_HANDLE = 0x1000;
    static constexpr u64 FIRST_PUBLISHED_ID = 0x5000;

    ZrMutex m_kLock;

    // Kept in the store file.
    PodList<Achievement*> m_vAchievements;
    PodList<Content*> m_vContents;
    PodList<Published*> m_vPublished;
    PodList<u64> m_vSubscribed;
    u64 m_uNextHandle = FIRST_HANDLE;
    u64 m_uNextPublishedId = FIRST_PUBLISHED_ID;

    // The library's life and its traffic.
    bool m_bStarted = false;
    u32 m_uStartUps = 0;
    u32 m_uShutdowns = 0;
    u64 m_uNextCall = 0;
    PodList<Answer> m_vAnswers;
    PodList<Registration> m_vRegistrations;

    // The script.
    ZrString8 m_strMissingEntryPoint;
    ZrString8 m_strMissingInterface;
    bool m_bStartUpFails = false;
    bool m_bClientMissing = false;
    PodList<Override> m_vForced;
    PodList<Override> m_vDetails;
    PodList<i32> m_vRefused;
    u32 m_uAppId = 4000;
    i32 m_iUniverse = STORE_UNIVERSE_PUBLIC;
    u64 m_uUserId = 0x1000001;

    // What it saw.
    bool m_bHasProgress = false;
    ZrString8 m_strProgressName;
    u32 m_uProgressCurrent = 0;
    u32 m_uProgressMaximum = 0;
    u32 m_uOverlayPages = 0;
    ZrString8 m_strLastPage;

    Utils m_kUtils;
    User m_kUser;
    UserStats m_kUserStats;
    RemoteStorage m_kRemoteStorage;
    Friends m_kFriends;
    Client m_kClient;
};

Store* s_pStore = nullptr;
// Guards the pointer itself; the store's own lock guards its contents.
ZrMutex s_kInstallLock;

//-----------------------------------------------------------------------------
// 3. The store file: "ZRSS", version, counters, then achievements, contents, published files and subscriptions.
// Little-endian, lengths before texts and bytes.
//-----------------------------------------------------------------------------

constexpr u32 FILE_MAGIC = 0x5353525A; // "ZRSS"
constexpr u32 FILE_VERSION = 1;
// Bounds for what a damaged file may claim.
constexpr u32 MAX_TEXT = 16384;
constexpr u32 MAX_CONTENT = 64u << 20;
constexpr u32 MAX_RECORDS = 65536;
constexpr u64 MAX_FILE = 512ull << 20;

class Writer
{
public:
    void U8(u8 value) { m_kStream.Write(&value, 1); }
    void U32(u32 value) { m_kStream.Write(&value, 4); }
    void U64(u64 value) { m_kStream.Write(&value, 8); }
    void Text(const ZrString8& text)
    {
        U32(text.Length());
        m_kStream.Write(text.CStr(), text.Length());
    }
    void Bytes(const Blob& blob)
    {
        U32(blob.m_uSize);
        if (blob.m_uSize)
            m_kStream.Write(blob.m_pData, blob.m_uSize);
    }
    ZrMemStream m_kStream;
};

class Reader
{
public:
    Reader(const u8* data, u64 size) : m_pData(data), m_uSize(size) {}
    bool Take(void* out, u64 count)
    {
        if (!m_bOk || count > m_uSize - m_uPosition) {
            m_bOk = false;
            return false;
        }
        std::memcpy(out, m_pData + m_uPosition, count);
        m_uPosition += count;
        return true;
    }
    u8 U8()
    {
        u8 value = 0;
        Take(&value, 1);
        return value;
    }
    u32 U32()
    {
        u32 value = 0;
        Take(&value, 4);
        return value;
    }
    u64 U64()
    {
        u64 value = 0;
        Take(&value, 8);
        return value;
    }
    // Counts above limit mark the file damaged.
    u32 Count(u32 limit)
    {
        u32 count = U32();
        if (count > limit)
            m_bOk = false;
        return m_bOk ? count : 0;
    }
    ZrString8 Text()
    {
        u32 length = Count(MAX_TEXT);
        if (!m_bOk || length > m_uSize - m_uPosition) {
            m_bOk = false;
            return ZrString8();
        }
        ZrString8 text(ZrConstString8(reinterpret_cast<const char*>(m_pData + m_uPosition), length));
        m_uPosition += length;
        return text;
    }
    void Bytes(Blob& blob)
    {
        u32 size = Count(MAX_CONTENT);
        if (!m_bOk || size > m_uSize - m_uPosition) {
            m_bOk = false;
            return;
        }
        if (!blob.Assign(m_pData + m_uPosition, size))
            m_bOk = false;
        m_uPosition += size;
    }
    bool IsOk() const { return m_bOk; }
    bool IsAtEnd() const { return m_uPosition == m_uSize; }

private:
    const u8* m_pData;
    u64 m_uSize;
    u64 m_uPosition = 0;
    bool m_bOk = true;
};

ZrString8 PathText(const ZrPath& path)
{
    ZrString8 text;
    text.FromUtf16(path.ToString16());
    return text;
}

void Store::Save()
{
    ZrPath path = ZrSocialInProcessStore::GetFilePath();
    if (!path.IsValid())
        return;
    Writer out;
    out.U32(FILE_MAGIC);
    out.U32(FILE_VERSION);
    out.U64(m_uNextHandle);
    out.U64(m_uNextPublishedId);
    out.U32(m_vAchievements.Count());
    for (u32 i = 0; i < m_vAchievements.Count(); ++i) {
        const Achievement& a = *m_vAchievements[i];
        out.Text(a.m_strName);
        out.U8(a.m_bStoredAchieved ? 1 : 0);
        out.U32(a.m_uStoredTime);
    }
    out.U32(m_vContents.Count());
    for (u32 i = 0; i < m_vContents.Count(); ++i) {
        const Content& c = *m_vContents[i];
        out.Text(c.m_strName);
        out.U64(c.m_uHandle);
        out.U8(c.m_bUserFile ? 1 : 0);
        out.Bytes(c.m_kData);
    }
    out.U32(m_vPublished.Count());
    for (u32 i = 0; i < m_vPublished.Count(); ++i) {
        const Published& p = *m_vPublished[i];
        out.U64(p.m_uId);
        out.Text(p.m_strTitle);
        out.Text(p.m_strDescription);
        out.Text(p.m_strFileName);
        out.Text(p.m_strPreviewName);
        out.U64(p.m_uFileHandle);
        out.U64(p.m_uPreviewHandle);
        out.U32(p.m_uConsumerAppId);
        out.U32(p.m_uFileType);
        out.U32(p.m_uVisibility);
        out.U32(p.m_uFileSize);
        out.U32(p.m_uPreviewSize);
    }
    out.U32(m_vSubscribed.Count());
    for (u32 i = 0; i < m_vSubscribed.Count(); ++i)
        out.U64(m_vSubscribed[i]);
    if (!out.m_kStream.IsSuccess()) {
        ZR_LOG_ERROR("ZrSocialInProcessStore: out of memory writing the store file\n");
        return;
    }
    ZrFileSystem::CreateDirectory(path.GetDirectory(), true);
    ZrFileStream file(path, ZrFileStream::WRITE_ONLY);
    u64 size = out.m_kStream.GetSize();
    if (!file.IsOpened() || file.Write(out.m_kStream.GetData(), size) != size || !file.Close())
        ZR_LOG_ERROR("ZrSocialInProcessStore: cannot write the store file \"%s\"\n", PathText(path).CStr());
}

void Store::Load()
{
    ClearData();
    ZrPath path = ZrSocialInProcessStore::GetFilePath();
    if (!path.IsValid() || !ZrFileSystem::FileExistsOnDisk(path))
        return;
    ZrFileStream file(path, ZrFileStream::READ_ONLY);
    u64 size = file.IsOpened() ? file.GetSize() : 0;
    if (!file.IsOpened() || !file.IsSuccess() || size > MAX_FILE) {
        ZR_LOG_WARNING("ZrSocialInProcessStore: cannot read the store file \"%s\"; the store starts empty\n",
                       PathText(path).CStr());
        return;
    }
    auto* bytes = static_cast<u8*>(ZrAllocator::Alloc(static_cast<u32>(size ? size : 1), 16));
    if (!bytes || file.Read(bytes, size) != size) {
        ZrAllocator::Free(bytes);
        ZR_LOG_WARNING("ZrSocialInProcessStore: cannot read the store file \"%s\"; the store starts empty\n",
                       PathText(path).CStr());
        return;
    }
    bool whole = LoadBytes(bytes, size);
    ZrAllocator::Free(bytes);
    if (!whole)
        ZR_LOG_WARNING("ZrSocialInProcessStore: the store file \"%s\" is damaged; the store starts empty\n",
                       PathText(path).CStr());
}

bool Store::LoadBytes(const u8* bytes, u64 size)
{
    ClearData();
    Reader in(bytes, size);
    bool known = in.U32() == FILE_MAGIC && in.U32() == FILE_VERSION;
    if (known) {
        m_uNextHandle = in.U64();
        m_uNextPublishedId = in.U64();
        for (u32 n = in.Count(MAX_RECORDS); n > 0 && in.IsOk(); --n) {
            Achievement* a = NewRecord<Achievement>();
            if (!a || !m_vAchievements.PushBack(a)) {
                DeleteRecord(a);
                break;
            }
            a->m_strName = in.Text();
            a->m_bStoredAchieved = in.U8() != 0;
            a->m_uStoredTime = in.U32();
            a->m_bAchieved = a->m_bStoredAchieved;
            a->m_uTime = a->m_uStoredTime;
        }
        for (u32 n = in.Count(MAX_RECORDS); n > 0 && in.IsOk(); --n) {
            Content* c = NewRecord<Content>();
            if (!c || !m_vContents.PushBack(c)) {
                DeleteRecord(c);
                break;
            }
            c->m_strName = in.Text();
            c->m_uHandle = in.U64();
            c->m_bUserFile = in.U8() != 0;
            in.Bytes(c->m_kData);
        }
        for (u32 n = in.Count(MAX_RECORDS); n > 0 && in.IsOk(); --n) {
            Published* p = NewRecord<Published>();
            if (!p || !m_vPublished.PushBack(p)) {
                DeleteRecord(p);
                break;
            }
            p->m_uId = in.U64();
            p->m_strTitle = in.Text();
            p->m_strDescription = in.Text();
            p->m_strFileName = in.Text();
            p->m_strPreviewName = in.Text();
            p->m_uFileHandle = in.U64();
            p->m_uPreviewHandle = in.U64();
            p->m_uConsumerAppId = in.U32();
            p->m_uFileType = in.U32();
            p->m_uVisibility = in.U32();
            p->m_uFileSize = in.U32();
            p->m_uPreviewSize = in.U32();
        }
        for (u32 n = in.Count(MAX_RECORDS); n > 0 && in.IsOk(); --n) {
            u64 id = in.U64();
            if (in.IsOk())
                m_vSubscribed.PushBack(id);
        }
    }
    bool whole = known && in.IsOk() && in.IsAtEnd() && PlaceCounters();
    if (!whole)
        ClearData();
    return whole;
}

bool Store::PlaceCounters()
{
    // New handles and ids must not repeat loaded ones (or be 0, which means none): a damaged counter moves past them.
    u64 lastHandle = FIRST_HANDLE - 1;
    u64 lastId = FIRST_PUBLISHED_ID - 1;
    auto raise = [](u64& last, u64 value) {
        if (value > last)
            last = value;
    };
    for (u32 i = 0; i < m_vContents.Count(); ++i)
        raise(lastHandle, m_vContents[i]->m_uHandle);
    for (u32 i = 0; i < m_vPublished.Count(); ++i) {
        raise(lastHandle, m_vPublished[i]->m_uFileHandle);
        raise(lastHandle, m_vPublished[i]->m_uPreviewHandle);
        raise(lastId, m_vPublished[i]->m_uId);
    }
    if (lastHandle == ~0ull || lastId == ~0ull)
        return false;
    if (m_uNextHandle <= lastHandle)
        m_uNextHandle = lastHandle + 1;
    if (m_uNextPublishedId <= lastId)
        m_uNextPublishedId = lastId + 1;
    // Counters this high would wrap to 0 before long; only a damaged file holds them.
    constexpr u64 COUNTER_LIMIT = 1ull << 62;
    return m_uNextHandle < COUNTER_LIMIT && m_uNextPublishedId < COUNTER_LIMIT;
}

//-----------------------------------------------------------------------------
// 4. Interfaces
//-----------------------------------------------------------------------------
// Each runs under the store's lock and never calls back into the program.

// The store, locked for the scope; null (nothing locked) when the library is not loaded.
class Locked
{
public:
    Locked() : m_pStore(s_pStore)
    {
        if (m_pStore)
            m_pStore->m_kLock.Lock();
    }
    ~Locked()
    {
        if (m_pStore)
            m_pStore->m_kLock.Unlock();
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    Store* operator->() const { return m_pStore; }
    explicit operator bool() const { return m_pStore != nullptr; }

private:
    Store* m_pStore;
};

u32 Utils::GetAppId()
{
    Locked s;
    return s ? s->m_uAppId : 0;
}

i32 Utils::GetConnectedUniverse()
{
    Locked s;
    return s ? s->m_iUniverse : STORE_UNIVERSE_INVALID;
}

u64 User::GetUserId()
{
    Locked s;
    return s ? s->m_uUserId : 0;
}

bool UserStats::RequestCurrentStats()
{
    Locked s;
    if (!s || s->IsRefused(STORE_CALLBACK_STATS_RECEIVED))
        return false;
    ZrStoreStatsReceivedAnswer answer = {};
    answer.m_uGameId = s->m_uAppId;
    answer.m_iResult = s->Result(STORE_CALLBACK_STATS_RECEIVED, STORE_RESULT_OK);
    answer.m_uUserId = s->m_uUserId;
    if (answer.m_iResult == STORE_RESULT_OK) {
        // The session starts from what was stored.
        for (u32 i = 0; i < s->m_vAchievements.Count(); ++i) {
            s->m_vAchievements[i]->m_bAchieved = s->m_vAchievements[i]->m_bStoredAchieved;
            s->m_vAchievements[i]->m_uTime = s->m_vAchievements[i]->m_uStoredTime;
        }
    }
    s->Queue(STORE_CALLBACK_STATS_RECEIVED, 0, answer);
    return true;
}

bool UserStats::StoreStats()
{
    Locked s;
    if (!s || s->IsRefused(STORE_CALLBACK_STATS_STORED))
        return false;
    ZrStoreStatsStoredAnswer answer = {};
    answer.m_uGameId = s->m_uAppId;
    answer.m_iResult = s->Result(STORE_CALLBACK_STATS_STORED, STORE_RESULT_OK);
    if (answer.m_iResult == STORE_RESULT_OK) {
        for (u32 i = 0; i < s->m_vAchievements.Count(); ++i) {
            s->m_vAchievements[i]->m_bStoredAchieved = s->m_vAchievements[i]->m_bAchieved;
            s->m_vAchievements[i]->m_uStoredTime = s->m_vAchievements[i]->m_uTime;
        }
        s->Save();
    }
    s->Queue(STORE_CALLBACK_STATS_STORED, 0, answer);
    return true;
}

bool UserStats::GetAchievementAndUnlockTime(const char* name, bool* achieved, u32* unlockTime)
{
    Locked s;
    if (!s || !name || !achieved || !unlockTime)
        return false;
    // Any name is an achievement of this store; one never set is locked.
    const Achievement* a = s->FindAchievement(name);
    *achieved = a && a->m_bAchieved;
    *unlockTime = a && a->m_bAchieved ? a->m_uTime : 0;
    return true;
}

bool UserStats::SetAchievement(const char* name)
{
    Locked s;
    if (!s || !name || !*name)
        return false;
    Achievement* a = s->FindAchievement(name);
    if (!a) {
        a = NewRecord<Achievement>();
        if (!a || !s->m_vAchievements.PushBack(a)) {
            DeleteRecord(a);
            return false;
        }
        a->m_strName = name;
    }
    if (!a->m_bAchieved) {
        a->m_bAchieved = true;
        i64 now = ZrWallClock::Time();
        a->m_uTime = now > 0 && now <= 0xFFFFFFFFll ? static_cast<u32>(now) : 0;
    }
    return true;
}

bool UserStats::ClearAchievement(const char* name)
{
    Locked s;
    if (!s || !name)
        return false;
    if (Achievement* a = s->FindAchievement(name)) {
        a->m_bAchieved = false;
        a->m_uTime = 0;
    }
    return true;
}

bool UserStats::IndicateAchievementProgress(const char* name, u32 current, u32 maximum)
{
    Locked s;
    if (!s || !name || current > maximum)
        return false;
    s->m_bHasProgress = true;
    s->m_strProgressName = name;
    s->m_uProgressCurrent = current;
    s->m_uProgressMaximum = maximum;
    return true;
}

bool RemoteStorage::FileWrite(const char* fileName, const void* data, i32 size)
{
    Locked s;
    if (!s || !fileName || !*fileName || size < 0 || (!data && size > 0))
        return false;
    Content* c = s->FindUserFile(fileName);
    if (!c) {
        c = NewRecord<Content>();
        if (!c || !s->m_vContents.PushBack(c)) {
            DeleteRecord(c);
            return false;
        }
        c->m_strName = fileName;
        c->m_bUserFile = true;
    }
    if (!c->m_kData.Assign(data, static_cast<u32>(size)))
        return false;
    s->Save();
    return true;
}

u64 RemoteStorage::FileShare(const char* fileName)
{
    Locked s;
    if (!s || !fileName || s->IsRefused(STORE_CALLBACK_FILE_SHARED))
        return 0;
    ZrStoreFileSharedAnswer answer = {};
    Content* c = s->FindUserFile(fileName);
    answer.m_iResult = s->Result(STORE_CALLBACK_FILE_SHARED, c ? STORE_RESULT_OK : STORE_RESULT_FILE_NOT_FOUND);
    if (c && answer.m_iResult == STORE_RESULT_OK) {
        s->Share(c);
        s->Save();
        answer.m_uFileHandle = c->m_uHandle;
    }
    u64 call = s->NewCall();
    s->Queue(STORE_CALLBACK_FILE_SHARED, call, answer);
    return call;
}

u64 RemoteStorage::PublishWorkshopFile(const char* fileName, const char* previewFileName, u32 consumerAppId,
                                       const char* title, const char* description, u32 visibility, const void* tags,
                                       u32 fileType)
{
    (void)tags;
    Locked s;
    if (!s || !fileName || !title || s->IsRefused(STORE_CALLBACK_FILE_PUBLISHED))
        return 0;
    ZrStoreFilePublishedAnswer answer = {};
    Content* file = s->FindUserFile(fileName);
    bool hasPreview = previewFileName && *previewFileName;
    Content* preview = hasPreview ? s->FindUserFile(previewFileName) : nullptr;
    i32 natural = file && (!hasPreview || preview) ? STORE_RESULT_OK : STORE_RESULT_FILE_NOT_FOUND;
    answer.m_iResult = s->Result(STORE_CALLBACK_FILE_PUBLISHED, natural);
    if (answer.m_iResult == STORE_RESULT_OK && natural == STORE_RESULT_OK) {
        Published* p = NewRecord<Published>();
        if (!p || !s->m_vPublished.PushBack(p)) {
            DeleteRecord(p);
            answer.m_iResult = STORE_RESULT_FAIL;
        } else {
            s->Share(file);
            if (preview)
                s->Share(preview);
            p->m_uId = s->m_uNextPublishedId++;
            p->m_strTitle = title;
            p->m_strDescription = description ? description : "";
            p->m_strFileName = fileName;
            p->m_strPreviewName = hasPreview ? previewFileName : "";
            p->m_uFileHandle = file->m_uHandle;
            p->m_uPreviewHandle = preview ? preview->m_uHandle : 0;
            p->m_uConsumerAppId = consumerAppId;
            p->m_uFileType = fileType;
            p->m_uVisibility = visibility;
            p->m_uFileSize = file->m_kData.m_uSize;
            p->m_uPreviewSize = preview ? preview->m_kData.m_uSize : 0;
            answer.m_uPublishedId = p->m_uId;
            s->Save();
        }
    }
    u64 call = s->NewCall();
    s->Queue(STORE_CALLBACK_FILE_PUBLISHED, call, answer);
    return call;
}

u64 RemoteStorage::DownloadContent(u64 contentHandle, u32 priority)
{
    (void)priority;
    Locked s;
    if (!s || s->IsRefused(STORE_CALLBACK_CONTENT_DOWNLOADED))
        return 0;
    ZrStoreContentDownloadedAnswer answer = {};
    Content* c = s->FindContent(contentHandle);
    answer.m_iResult = s->Result(STORE_CALLBACK_CONTENT_DOWNLOADED, c ? STORE_RESULT_OK : STORE_RESULT_FILE_NOT_FOUND);
    answer.m_uContentHandle = contentHandle;
    answer.m_uAppId = s->m_uAppId;
    if (c && answer.m_iResult == STORE_RESULT_OK) {
        c->m_bDownloaded = true;
        answer.m_uSize = c->m_kData.m_uSize;
        CopyText(answer.m_acFileName, ZrStoreContentDownloadedAnswer::FILE_NAME_SIZE, c->m_strName);
    }
    u64 call = s->NewCall();
    s->Queue(STORE_CALLBACK_CONTENT_DOWNLOADED, call, answer);
    return call;
}

bool RemoteStorage::GetDownloadProgress(u64 contentHandle, i32* downloaded, i32* expected)
{
    Locked s;
    Content* c = s ? s->FindContent(contentHandle) : nullptr;
    if (!c || !downloaded || !expected)
        return false;
    *expected = static_cast<i32>(c->m_kData.m_uSize);
    *downloaded = c->m_bDownloaded ? *expected : 0;
    return true;
}

u64 RemoteStorage::EnumerateUserSubscribedFiles(u32 startIndex)
{
    Locked s;
    if (!s || s->IsRefused(STORE_CALLBACK_SUBSCRIBED_FILES))
        return 0;
    ZrStoreSubscribedFilesAnswer answer = {};
    answer.m_iResult = s->Result(STORE_CALLBACK_SUBSCRIBED_FILES, STORE_RESULT_OK);
    u32 total = s->m_vSubscribed.Count();
    answer.m_uTotal = total;
    if (answer.m_iResult == STORE_RESULT_OK && startIndex < total) {
        u32 count = total - startIndex;
        if (count > ZrStoreSubscribedFilesAnswer::MAX_IDS)
            count = ZrStoreSubscribedFilesAnswer::MAX_IDS;
        for (u32 i = 0; i < count; ++i)
            answer.m_auPublishedIds[i] = s->m_vSubscribed[startIndex + i];
        answer.m_uCount = count;
    }
    u64 call = s->NewCall();
    s->Queue(STORE_CALLBACK_SUBSCRIBED_FILES, call, answer);
    return call;
}

u64 RemoteStorage::GetPublishedFileDetails(u64 publishedId, u32 maxAgeSeconds)
{
    (void)maxAgeSeconds;
    Locked s;
    if (!s || s->IsRefused(STORE_CALLBACK_FILE_DETAILS))
        return 0;
    // Nearly 10 KB: built in place in the queue's copy would need a second layout; the stack holds it well.
    ZrStoreFileDetailsAnswer answer = {};
    const Published* p = s->FindPublished(publishedId);
    i32 natural = p ? STORE_RESULT_OK : STORE_RESULT_FILE_NOT_FOUND;
    i32 forced = Store::FindOverride(s->m_vDetails, publishedId);
    answer.m_iResult = forced >= 0 ? s->m_vDetails[static_cast<u32>(forced)].m_iResult
                                   : s->Result(STORE_CALLBACK_FILE_DETAILS, natural);
    answer.m_uPublishedId = publishedId;
    if (p) {
        answer.m_uCreatorAppId = p->m_uConsumerAppId;
        answer.m_uConsumerAppId = p->m_uConsumerAppId;
        CopyText(answer.m_acTitle, ZrStoreFileDetailsAnswer::TITLE_SIZE, p->m_strTitle);
        CopyText(answer.m_acDescription, ZrStoreFileDetailsAnswer::DESCRIPTION_SIZE, p->m_strDescription);
        answer.m_uFileHandle = p->m_uFileHandle;
        answer.m_uPreviewHandle = p->m_uPreviewHandle;
        answer.m_uOwnerId = s->m_uUserId;
        answer.m_uVisibility = p->m_uVisibility;
        CopyText(answer.m_acFileName, ZrStoreFileDetailsAnswer::FILE_NAME_SIZE, p->m_strFileName);
        answer.m_uFileSize = p->m_uFileSize;
        answer.m_uPreviewSize = p->m_uPreviewSize;
        answer.m_uFileType = p->m_uFileType;
    }
    u64 call = s->NewCall();
    s->Queue(STORE_CALLBACK_FILE_DETAILS, call, answer);
    return call;
}

i32 RemoteStorage::ReadContent(u64 contentHandle, void* buffer, i32 size, u32 offset)
{
    Locked s;
    Content* c = s ? s->FindContent(contentHandle) : nullptr;
    if (!c || !c->m_bDownloaded || !buffer || size <= 0 || offset >= c->m_kData.m_uSize)
        return 0;
    u32 left = c->m_kData.m_uSize - offset;
    u32 count = static_cast<u32>(size) < left ? static_cast<u32>(size) : left;
    std::memcpy(buffer, c->m_kData.m_pData + offset, count);
    return static_cast<i32>(count);
}

void Friends::ActivateOverlayToWebPage(const char* url)
{
    Locked s;
    if (!s || !url)
        return;
    ++s->m_uOverlayPages;
    s->m_strLastPage = url;
}

// The interface when the version is the one this store implements and the script does not hide it.
template <class T>
T* Offer(T* interface, const char* version, const char* implemented)
{
    Locked s;
    if (!s || !version || std::strcmp(version, implemented) != 0 || s->m_strMissingInterface == version)
        return nullptr;
    return interface;
}

ZrPlatformStoreUtils* Client::GetUtils(i32, const char* version)
{
    return Offer<ZrPlatformStoreUtils>(s_pStore ? &s_pStore->m_kUtils : nullptr, version, ZR_STORE_VERSION_UTILS);
}

ZrPlatformStoreUser* Client::GetUser(i32, i32, const char* version)
{
    return Offer<ZrPlatformStoreUser>(s_pStore ? &s_pStore->m_kUser : nullptr, version, ZR_STORE_VERSION_USER);
}

ZrPlatformStoreUserStats* Client::GetUserStats(i32, i32, const char* version)
{
    return Offer<ZrPlatformStoreUserStats>(s_pStore ? &s_pStore->m_kUserStats : nullptr, version,
                                           ZR_STORE_VERSION_USER_STATS);
}

ZrPlatformStoreRemoteStorage* Client::GetRemoteStorage(i32, i32, const char* version)
{
    return Offer<ZrPlatformStoreRemoteStorage>(s_pStore ? &s_pStore->m_kRemoteStorage : nullptr, version,
                                               ZR_STORE_VERSION_REMOTE_STORAGE);
}

ZrPlatformStoreFriends* Client::GetFriends(i32, i32, const char* version)
{
    return Offer<ZrPlatformStoreFriends>(s_pStore ? &s_pStore->m_kFriends : nullptr, version, ZR_STORE_VERSION_FRIENDS);
}

//-----------------------------------------------------------------------------
// 5. Entry points and the export table
//-----------------------------------------------------------------------------

bool InitSafe()
{
    Locked s;
    if (!s)
        return false;
    ++s->m_uStartUps;
    if (s->m_bStartUpFails)
        return false;
    s->Load();
    s->m_bStarted = true;
    return true;
}

void Shutdown()
{
    Locked s;
    if (!s)
        return;
    ++s->m_uShutdowns;
    s->m_bStarted = false;
    s->ClearAnswers();
    s->m_vRegistrations.Clear();
}

ZrPlatformStoreClient* GetClient()
{
    Locked s;
    return s && s->m_bStarted && !s->m_bClientMissing ? &s->m_kClient : nullptr;
}

void RegisterCallback(ZrPlatformStoreCallback* callback, i32 callbackId)
{
    Locked s;
    if (s && callback)
        s->m_vRegistrations.PushBack(Registration{callback, callbackId, 0});
}

void UnregisterCallback(ZrPlatformStoreCallback* callback)
{
    Locked s;
    for (u32 i = s ? s->m_vRegistrations.Count() : 0; i-- > 0;)
        if (s->m_vRegistrations[i].m_pCallback == callback)
            s->m_vRegistrations.EraseAt(i);
}

void RegisterCallResult(ZrPlatformStoreCallback* callback, u64 call)
{
    Locked s;
    if (s && callback && call)
        s->m_vRegistrations.PushBack(Registration{callback, callback->m_iCallbackId, call});
}

void UnregisterCallResult(ZrPlatformStoreCallback* callback, u64 call)
{
    Locked s;
    for (u32 i = s ? s->m_vRegistrations.Count() : 0; i-- > 0;)
        if (s->m_vRegistrations[i].m_pCallback == callback && s->m_vRegistrations[i].m_uCall == call)
            s->m_vRegistrations.EraseAt(i);
}

i32 GetUserHandle()
{
    return 1;
}

i32 GetPipeHandle()
{
    return 1;
}

bool IsRegistered(ZrPlatformStoreCallback* callback, i32 callbackId)
{
    Locked s;
    for (u32 i = 0; s && i < s->m_vRegistrations.Count(); ++i) {
        const Registration& r = s->m_vRegistrations[i];
        if (r.m_pCallback == callback && r.m_iCallbackId == callbackId && r.m_uCall == 0)
            return true;
    }
    return false;
}

// A callback expecting another block size is skipped: it would read past the answer.
bool SizeFits(ZrPlatformStoreCallback* callback, const Answer& answer)
{
    if (callback->GetParameterSize() == static_cast<i32>(answer.m_uSize))
        return true;
    ZR_LOG_WARNING("ZrSocialInProcessStore: a callback of answer %d expects %d bytes, the answer has %u\n",
                   answer.m_iCallbackId, callback->GetParameterSize(), answer.m_uSize);
    return false;
}

// Runs the answers queued before the call; answers queued by the callbacks wait for the next run, as they would
// wait for the network.
void RunCallbacks()
{
    u32 due;
    {
        Locked s;
        if (!s)
            return;
        due = s->m_vAnswers.Count();
    }
    for (u32 n = 0; n < due; ++n) {
        Answer answer;
        ZrPlatformStoreCallback* result = nullptr;
        PodList<ZrPlatformStoreCallback*> standing;
        {
            Locked s;
            if (!s || s->m_vAnswers.Count() == 0)
                return;
            answer = s->m_vAnswers[0];
            s->m_vAnswers.EraseAt(0);
            for (u32 i = 0; i < s->m_vRegistrations.Count(); ++i) {
                const Registration& r = s->m_vRegistrations[i];
                if (r.m_iCallbackId != answer.m_iCallbackId || r.m_uCall != answer.m_uCall)
                    continue;
                if (answer.m_uCall) {
                    // A call result is answered once.
                    result = r.m_pCallback;
                    s->m_vRegistrations.EraseAt(i);
                    break;
                }
                standing.PushBack(r.m_pCallback);
            }
        }
        if (result && SizeFits(result, answer))
            result->RunWithCall(answer.m_pBlock, false, answer.m_uCall);
        for (u32 i = 0; i < standing.Count(); ++i)
            if (IsRegistered(standing[i], answer.m_iCallbackId) && SizeFits(standing[i], answer))
                standing[i]->Run(answer.m_pBlock);
        ZrAllocator::Free(answer.m_pBlock);
    }
}

template <class F>
ZrPlatformStoreProc Export(F function)
{
    return reinterpret_cast<ZrPlatformStoreProc>(function);
}

ZrPlatformStoreProc Lookup(const char* name)
{
    {
        Locked s;
        if (!s || s->m_strMissingEntryPoint == name)
            return nullptr;
    }
    struct Entry
    {
        const char* m_pName;
        ZrPlatformStoreProc m_pFunction;
    };
    const Entry table[] = {
        {"SteamAPI_Shutdown", Export(&Shutdown)},
        {"SteamAPI_RunCallbacks", Export(&RunCallbacks)},
        {"SteamClient", Export(&GetClient)},
        {"SteamAPI_RegisterCallback", Export(&RegisterCallback)},
        {"SteamAPI_UnregisterCallback", Export(&UnregisterCallback)},
        {"SteamAPI_RegisterCallResult", Export(&RegisterCallResult)},
        {"SteamAPI_UnregisterCallResult", Export(&UnregisterCallResult)},
        {"SteamAPI_GetHSteamUser", Export(&GetUserHandle)},
        {"SteamAPI_GetHSteamPipe", Export(&GetPipeHandle)},
        {"SteamAPI_InitSafe", Export(&InitSafe)},
    };
    for (const Entry& entry : table)
        if (std::strcmp(entry.m_pName, name) == 0)
            return entry.m_pFunction;
    return nullptr;
}

// The script's calls: the store locked, or a log line when it is not installed.
class Scripted : public Locked
{
public:
    explicit Scripted(const char* what)
    {
        if (!*this)
            ZR_LOG_WARNING("ZrSocialInProcessStore::%s: the store is not installed\n", what);
    }
};
} // namespace

//-----------------------------------------------------------------------------
// 6. Install, script and inspection
//-----------------------------------------------------------------------------

void ZrSocialInProcessStore::Install()
{
    ZrMutexScope lock(s_kInstallLock);
    if (s_pStore)
        return;
    s_pStore = NewRecord<Store>();
    if (s_pStore)
        ZrPlatformStoreInstall(&Lookup);
}

void ZrSocialInProcessStore::Uninstall()
{
    ZrMutexScope lock(s_kInstallLock);
    if (!s_pStore)
        return;
    ZrPlatformStoreInstall(nullptr);
    Store* store = s_pStore;
    s_pStore = nullptr;
    DeleteRecord(store);
}

bool ZrSocialInProcessStore::IsInstalled()
{
    return s_pStore != nullptr;
}

ZrPath ZrSocialInProcessStore::GetFilePath()
{
    ZrPath path = ZrFileSystem::GetUserSavesRoot();
    if (path.IsValid())
        path.Append(ZrPath(u"SocialStore.dat"));
    return path;
}

bool ZrSocialInProcessStore::LoadData(const void* data, u32 size)
{
    Scripted s("LoadData");
    if (!s)
        return false;
    if (!data && size) {
        ZR_LOG_ERROR("ZrSocialInProcessStore::LoadData: no bytes for a size of %u\n", size);
        s->ClearData();
        return false;
    }
    if (s->LoadBytes(static_cast<const u8*>(data), size))
        return true;
    ZR_LOG_WARNING("ZrSocialInProcessStore: the store data (%u bytes) is damaged; the store starts empty\n", size);
    return false;
}

void ZrSocialInProcessStore::SetMissingEntryPoint(const char* name)
{
    Scripted s("SetMissingEntryPoint");
    if (s)
        s->m_strMissingEntryPoint = name ? name : "";
}

void ZrSocialInProcessStore::SetStartUpFails(bool fails)
{
    Scripted s("SetStartUpFails");
    if (s)
        s->m_bStartUpFails = fails;
}

void ZrSocialInProcessStore::SetClientMissing(bool missing)
{
    Scripted s("SetClientMissing");
    if (s)
        s->m_bClientMissing = missing;
}

void ZrSocialInProcessStore::SetMissingInterface(const char* version)
{
    Scripted s("SetMissingInterface");
    if (s)
        s->m_strMissingInterface = version ? version : "";
}

void ZrSocialInProcessStore::SetForcedResult(i32 callbackId, i32 result)
{
    Scripted s("SetForcedResult");
    if (s)
        Store::SetOverride(s->m_vForced, static_cast<u64>(static_cast<u32>(callbackId)), result);
}

void ZrSocialInProcessStore::SetRefused(i32 callbackId, bool refused)
{
    Scripted s("SetRefused");
    if (!s)
        return;
    for (u32 i = s->m_vRefused.Count(); i-- > 0;)
        if (s->m_vRefused[i] == callbackId)
            s->m_vRefused.EraseAt(i);
    if (refused)
        s->m_vRefused.PushBack(callbackId);
}

void ZrSocialInProcessStore::SetDetailsResult(u64 publishedId, i32 result)
{
    Scripted s("SetDetailsResult");
    if (s)
        Store::SetOverride(s->m_vDetails, publishedId, result);
}

u64 ZrSocialInProcessStore::AddPublishedFile(const char* title, const char* description, const char* fileName,
                                             const void* data, u32 size, u32 consumerAppId)
{
    Scripted s("AddPublishedFile");
    if (!s)
        return 0;
    if (!title || !fileName || (!data && size)) {
        ZR_LOG_ERROR("ZrSocialInProcessStore::AddPublishedFile: no title, file name or data\n");
        return 0;
    }
    Content* c = NewRecord<Content>();
    if (!c || !s->m_vContents.PushBack(c)) {
        DeleteRecord(c);
        return 0;
    }
    c->m_strName = fileName;
    if (!c->m_kData.Assign(data, size))
        return 0;
    s->Share(c);
    Published* p = NewRecord<Published>();
    if (!p || !s->m_vPublished.PushBack(p)) {
        DeleteRecord(p);
        return 0;
    }
    p->m_uId = s->m_uNextPublishedId++;
    p->m_strTitle = title;
    p->m_strDescription = description ? description : "";
    p->m_strFileName = fileName;
    p->m_uFileHandle = c->m_uHandle;
    p->m_uConsumerAppId = consumerAppId;
    p->m_uFileSize = size;
    s->Save();
    return p->m_uId;
}

bool ZrSocialInProcessStore::Subscribe(u64 publishedId)
{
    Scripted s("Subscribe");
    if (!s)
        return false;
    bool listed = false;
    for (u32 i = 0; i < s->m_vSubscribed.Count() && !listed; ++i)
        listed = s->m_vSubscribed[i] == publishedId;
    if (!listed && !s->m_vSubscribed.PushBack(publishedId))
        return false;
    s->Save();
    ZrStoreFileSubscribedAnswer answer = {};
    answer.m_uPublishedId = publishedId;
    answer.m_uAppId = s->m_uAppId;
    s->Queue(STORE_CALLBACK_FILE_SUBSCRIBED, 0, answer);
    return true;
}

void ZrSocialInProcessStore::PostShutdownNotice()
{
    Scripted s("PostShutdownNotice");
    if (s)
        s->Queue(STORE_CALLBACK_SHUTDOWN, 0, ZrStoreShutdownAnswer{});
}

void ZrSocialInProcessStore::SetAppId(u32 appId)
{
    Scripted s("SetAppId");
    if (s)
        s->m_uAppId = appId;
}

void ZrSocialInProcessStore::SetUniverse(i32 universe)
{
    Scripted s("SetUniverse");
    if (s)
        s->m_iUniverse = universe;
}

u32 ZrSocialInProcessStore::GetStartUpCount()
{
    Locked s;
    return s ? s->m_uStartUps : 0;
}

u32 ZrSocialInProcessStore::GetShutdownCount()
{
    Locked s;
    return s ? s->m_uShutdowns : 0;
}

u32 ZrSocialInProcessStore::GetQueuedAnswerCount()
{
    Locked s;
    return s ? s->m_vAnswers.Count() : 0;
}

u32 ZrSocialInProcessStore::GetRegistrationCount()
{
    Locked s;
    return s ? s->m_vRegistrations.Count() : 0;
}

bool ZrSocialInProcessStore::GetLastProgress(ZrString8* name, u32* current, u32* maximum)
{
    Locked s;
    if (!s || !s->m_bHasProgress)
        return false;
    if (name)
        *name = s->m_strProgressName;
    if (current)
        *current = s->m_uProgressCurrent;
    if (maximum)
        *maximum = s->m_uProgressMaximum;
    return true;
}

u32 ZrSocialInProcessStore::GetOverlayPageCount()
{
    Locked s;
    return s ? s->m_uOverlayPages : 0;
}

ZrString8 ZrSocialInProcessStore::GetLastOverlayPage()
{
    Locked s;
    return s ? s->m_strLastPage : ZrString8();
}

u32 ZrSocialInProcessStore::GetPublishedCount()
{
    Locked s;
    return s ? s->m_vPublished.Count() : 0;
}

u64 ZrSocialInProcessStore::GetPublishedId(u32 index)
{
    Locked s;
    return s && index < s->m_vPublished.Count() ? s->m_vPublished[index]->m_uId : 0;
}
