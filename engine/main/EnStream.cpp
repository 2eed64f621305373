// EnStream: the ESF container: header, type table, sizes, strings, groups, the three load passes, saving, and the
// create-function registry. Scene files come from outside, so every count, length and index read is checked
// against what it addresses before it is used.
//
// Sections: work blocks; registry; stream groups; construction; entry points; header; loading; saving; values,
// links and strings.
#include "engine/main/EnStream.h"

#include "core/ZrMutex.h"
#include "platform/ZrPlatformMemory.h"
#include "engine/main/EnCollisionObject.h"
#include "engine/main/EnFile.h"
#include "engine/main/EnMemoryByteStream.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPath.h"
#include "engine/main/EnStreamTexturePalette.h"
#include "engine/main/EnTimeController.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>
#include <typeinfo>

namespace
{
const char HEADER_TEXT[] = "Graphics File Format, Version 20.6.0.0\n";
const u32 FILE_BUFFER_SIZE = 32768;
const u32 OBJECT_GROW_BY = 1024;
const u32 ARENA_MIN_OBJECTS = 512;
const u32 STRING_BANK_FIRST = 8;
const u32 STRING_BANK_MOST = 4096;
// The type of an object already made.
const u16 TYPE_MADE = 0xFFFF;
const u32 REGISTRY_BUCKETS = 59;

bool s_bStrictEndian = false;

// The process-wide stream lock: Reset and the end of a load.
ZrRecursiveLock& StreamLock()
{
    static ZrRecursiveLock s_kLock;
    return s_kLock;
}

// Holds the stream lock for one scope.
class StreamLockScope
{
public:
    StreamLockScope() { StreamLock().Enter(); }
    ~StreamLockScope() { StreamLock().Leave(); }
    StreamLockScope(const StreamLockScope&) = delete;
    StreamLockScope& operator=(const StreamLockScope&) = delete;
};
} // namespace

//-----------------------------------------------------------------------------
// work blocks
//-----------------------------------------------------------------------------

namespace
{
// The large arrays of a load or save (the object list, the saved-object table, the object sizes, the written file)
// come from blocks of large pages kept from one load or save to the next: fresh memory costs a page fault per 4 KB,
// which takes longer than the work written into the page, and the C runtime gives large blocks back to the system
// on release. Small arrays come from the engine allocator. A header before the array tells the two apart.
constexpr size_t WORK_HEADER_BYTES = 64;
constexpr size_t WORK_LARGE_FROM = 256 * 1024;
constexpr u32 WORK_CACHED_BLOCKS = 8;
constexpr size_t WORK_CACHED_BYTES = size_t(96) << 20;

struct WorkHeader
{
    size_t m_uBlockBytes; // the large-page block's size, or 0 for an engine allocation
};

struct WorkCache
{
    ZrMutex m_kLock;
    void* m_apvBlocks[WORK_CACHED_BLOCKS] = {};
    size_t m_auBytes[WORK_CACHED_BLOCKS] = {};
    u32 m_uCount = 0;
    size_t m_uBytes = 0;
};

WorkCache& TheWorkCache()
{
    static WorkCache s_kCache;
    return s_kCache;
}

// A work array of at least uBytes, aligned to 64 bytes; contents undefined.
void* WorkAlloc(size_t uBytes)
{
    const size_t uTotal = uBytes + WORK_HEADER_BYTES;
    void* pvBlock = nullptr;
    size_t uBlockBytes = 0;
    if (uTotal >= WORK_LARGE_FROM) {
        // The smallest kept block that fits, else a new one.
        WorkCache& k = TheWorkCache();
        k.m_kLock.Lock();
        u32 uBest = k.m_uCount;
        for (u32 i = 0; i < k.m_uCount; ++i)
            if (k.m_auBytes[i] >= uTotal && (uBest == k.m_uCount || k.m_auBytes[i] < k.m_auBytes[uBest]))
                uBest = i;
        if (uBest < k.m_uCount) {
            pvBlock = k.m_apvBlocks[uBest];
            uBlockBytes = k.m_auBytes[uBest];
            k.m_uBytes -= uBlockBytes;
            --k.m_uCount;
            k.m_apvBlocks[uBest] = k.m_apvBlocks[k.m_uCount];
            k.m_auBytes[uBest] = k.m_auBytes[k.m_uCount];
        }
        k.m_kLock.Unlock();
        if (!pvBlock) {
            uBlockBytes = (uTotal + ZR_LARGE_PAGE_BYTES - 1) & ~(ZR_LARGE_PAGE_BYTES - 1);
            pvBlock = ZrPlatformReserveLargePages(uBlockBytes);
        }
    }
    if (!pvBlock) {
        uBlockBytes = 0;
        pvBlock = EnMemAlignedMalloc(uTotal, WORK_HEADER_BYTES);
    }
    static_cast<WorkHeader*>(pvBlock)->m_uBlockBytes = uBlockBytes;
    return static_cast<u8*>(pvBlock) + WORK_HEADER_BYTES;
}

void WorkFree(void* pv)
{
    if (!pv)
        return;
    void* pvBlock = static_cast<u8*>(pv) - WORK_HEADER_BYTES;
    const size_t uBlockBytes = static_cast<WorkHeader*>(pvBlock)->m_uBlockBytes;
    if (uBlockBytes == 0) {
        EnMemAlignedFree(pvBlock);
        return;
    }
    // Kept in place of smaller blocks when the cache is full: a large save's arrays grow through many sizes, and
    // the last, largest ones are those the next save of that scene needs.
    void* apvRelease[WORK_CACHED_BLOCKS + 1];
    size_t auRelease[WORK_CACHED_BLOCKS + 1];
    u32 uRelease = 0;
    WorkCache& k = TheWorkCache();
    k.m_kLock.Lock();
    while (k.m_uCount > 0 && (k.m_uCount == WORK_CACHED_BLOCKS || k.m_uBytes + uBlockBytes > WORK_CACHED_BYTES)) {
        u32 uSmallest = 0;
        for (u32 i = 1; i < k.m_uCount; ++i)
            if (k.m_auBytes[i] < k.m_auBytes[uSmallest])
                uSmallest = i;
        if (k.m_auBytes[uSmallest] >= uBlockBytes)
            break;
        apvRelease[uRelease] = k.m_apvBlocks[uSmallest];
        auRelease[uRelease++] = k.m_auBytes[uSmallest];
        k.m_uBytes -= k.m_auBytes[uSmallest];
        --k.m_uCount;
        k.m_apvBlocks[uSmallest] = k.m_apvBlocks[k.m_uCount];
        k.m_auBytes[uSmallest] = k.m_auBytes[k.m_uCount];
    }
    if (k.m_uCount < WORK_CACHED_BLOCKS && k.m_uBytes + uBlockBytes <= WORK_CACHED_BYTES) {
        k.m_apvBlocks[k.m_uCount] = pvBlock;
        k.m_auBytes[k.m_uCount++] = uBlockBytes;
        k.m_uBytes += uBlockBytes;
    } else {
        apvRelease[uRelease] = pvBlock;
        auRelease[uRelease++] = uBlockBytes;
    }
    k.m_kLock.Unlock();
    for (u32 i = 0; i < uRelease; ++i)
        ZrPlatformReleaseLargePages(apvRelease[i], auRelease[i]);
}

// The array grown to uBytes, its first uKeep bytes kept.
void* WorkRealloc(void* pv, size_t uBytes, size_t uKeep)
{
    void* pvNew = WorkAlloc(uBytes);
    if (pv && uKeep)
        std::memcpy(pvNew, pv, uKeep);
    WorkFree(pv);
    return pvNew;
}
} // namespace

void EnStream::ReleaseWorkCache()
{
    WorkCache& k = TheWorkCache();
    k.m_kLock.Lock();
    while (k.m_uCount > 0) {
        --k.m_uCount;
        ZrPlatformReleaseLargePages(k.m_apvBlocks[k.m_uCount], k.m_auBytes[k.m_uCount]);
    }
    k.m_uBytes = 0;
    k.m_kLock.Unlock();
}

//-----------------------------------------------------------------------------
// registry
//-----------------------------------------------------------------------------

namespace
{
struct RegistryItem
{
    RegistryItem* m_pkNext;
    const char* m_pcName; // the caller's static text
    EnCreateFunction m_pfnCreate;
};

struct Registry
{
    RegistryItem* m_apkBuckets[REGISTRY_BUCKETS] = {};
    EnLoadCallback* m_ppfnFunctions = nullptr;
    u32 m_uFunctionSize = 0;     // used slots
    u32 m_uFunctionCount = 0;    // non-null functions
    u32 m_uFunctionCapacity = 0; // grows by 3
    EnLoadCallback m_pfnCallback = nullptr;
};

Registry* s_pkRegistry = nullptr;
} // namespace

u32 EnStream::RegistryBucket(const char* pcClassName)
{
    u32 h = 0;
    for (const char* pc = pcClassName; *pc; ++pc)
        h = h * 33 + u32(i32(static_cast<signed char>(*pc)));
    return h % REGISTRY_BUCKETS;
}

void EnStream::InitRegistry()
{
    if (!s_pkRegistry)
        s_pkRegistry = EnNew<Registry>();
}

void EnStream::ShutdownRegistry()
{
    if (!s_pkRegistry)
        return;
    for (RegistryItem*& pkHead : s_pkRegistry->m_apkBuckets)
        while (RegistryItem* pk = pkHead) {
            pkHead = pk->m_pkNext;
            EnDelete(pk);
        }
    EnMemAlignedFree(s_pkRegistry->m_ppfnFunctions);
    EnDelete(s_pkRegistry);
    s_pkRegistry = nullptr;
}

i32 EnStream::RegisterCreateFunction(const char* pcClassName, EnCreateFunction pfnCreate)
{
    ZR_ASSERT(s_pkRegistry && pcClassName);
    RegistryItem*& pkHead = s_pkRegistry->m_apkBuckets[RegistryBucket(pcClassName)];
    for (RegistryItem* pk = pkHead; pk; pk = pk->m_pkNext)
        if (std::strcmp(pk->m_pcName, pcClassName) == 0) {
            pk->m_pfnCreate = pfnCreate;
            return 0;
        }
    RegistryItem* pk = EnNew<RegistryItem>();
    pk->m_pcName = pcClassName;
    pk->m_pfnCreate = pfnCreate;
    pk->m_pkNext = pkHead;
    pkHead = pk;
    return 0;
}

void EnStream::UnregisterCreateFunction(const char* pcClassName)
{
    if (!s_pkRegistry || !pcClassName)
        return;
    for (RegistryItem** ppk = &s_pkRegistry->m_apkBuckets[RegistryBucket(pcClassName)]; *ppk; ppk = &(*ppk)->m_pkNext)
        if (std::strcmp((*ppk)->m_pcName, pcClassName) == 0) {
            RegistryItem* pk = *ppk;
            *ppk = pk->m_pkNext;
            EnDelete(pk);
            return;
        }
}

EnCreateFunction EnStream::FindCreateFunction(const char* pcClassName)
{
    if (!s_pkRegistry || !pcClassName)
        return nullptr;
    for (RegistryItem* pk = s_pkRegistry->m_apkBuckets[RegistryBucket(pcClassName)]; pk; pk = pk->m_pkNext)
        if (std::strcmp(pk->m_pcName, pcClassName) == 0)
            return pk->m_pfnCreate;
    return nullptr;
}

i32 EnStream::RegisterLoadCallback(EnLoadCallback pfnFunction)
{
    if (!pfnFunction || !s_pkRegistry)
        return -1;
    Registry& k = *s_pkRegistry;
    for (u32 i = 0; i < k.m_uFunctionSize; ++i)
        if (!k.m_ppfnFunctions[i]) {
            k.m_ppfnFunctions[i] = pfnFunction;
            ++k.m_uFunctionCount;
            return i32(i);
        }
    if (k.m_uFunctionSize == k.m_uFunctionCapacity) {
        k.m_uFunctionCapacity += 3;
        k.m_ppfnFunctions = static_cast<EnLoadCallback*>(EnMemAlignedRealloc(
            k.m_ppfnFunctions, sizeof(EnLoadCallback) * k.m_uFunctionCapacity, alignof(EnLoadCallback)));
    }
    k.m_ppfnFunctions[k.m_uFunctionSize] = pfnFunction;
    ++k.m_uFunctionCount;
    return i32(k.m_uFunctionSize++);
}

void EnStream::UnregisterLoadCallback(EnLoadCallback pfnFunction)
{
    if (!pfnFunction || !s_pkRegistry)
        return;
    Registry& k = *s_pkRegistry;
    for (u32 i = 0; i < k.m_uFunctionSize; ++i)
        if (k.m_ppfnFunctions[i] == pfnFunction) {
            k.m_ppfnFunctions[i] = nullptr;
            --k.m_uFunctionCount;
            if (i + 1 == k.m_uFunctionSize)
                --k.m_uFunctionSize;
            return;
        }
}

void EnStream::SetPostProcessCallback(EnLoadCallback pfnCallback)
{
    if (s_pkRegistry)
        s_pkRegistry->m_pfnCallback = pfnCallback;
}

void EnStream::SetStrictEndian(bool bStrict)
{
    s_bStrictEndian = bStrict;
}

bool EnStream::GetStrictEndian()
{
    return s_bStrictEndian;
}

//-----------------------------------------------------------------------------
// stream groups
//-----------------------------------------------------------------------------

EnStreamGroup::~EnStreamGroup()
{
    EnMemFree(m_puBuffer);
}

void EnStreamGroup::Allocate(u32 uSize)
{
    m_uSize = uSize;
    m_puBuffer = uSize ? static_cast<u8*>(EnMemMalloc(uSize)) : nullptr;
    m_puCurrent = m_puBuffer;
    m_uUsers = 0;
}

void* EnStreamGroup::Take(u32 uBytes)
{
    if (!m_puBuffer || u32(m_puBuffer + m_uSize - m_puCurrent) < uBytes)
        return nullptr;
    void* pv = m_puCurrent;
    m_puCurrent += uBytes;
    ++m_uUsers;
    return pv;
}

//-----------------------------------------------------------------------------
// construction
//-----------------------------------------------------------------------------

std::atomic<u32> EnStream::ms_uActiveSaves{0};
std::atomic<u32> EnStream::ms_uLastSaveObjects{0};
std::atomic<u32> EnStream::ms_uLastSaveBytes{0};

namespace
{
// How much of each object the save asks for ahead of writing it: the lines a node's save reads, wherever within its
// first line the node starts.
constexpr u32 SAVE_AHEAD_BYTES = 320;
// Room a saved file's block may keep past its end rather than be shrunk.
constexpr size_t SAVE_SPARE_KEPT = 64 * 1024;
} // namespace

EnStream::EnStream()
    : m_kStrings(0, 128), m_kGroups(0, 1), m_spPalette(new EnStreamTexturePalette)
{
}

void EnStream::SetTexturePalette(EnStreamTexturePalette* pkPalette)
{
    StreamLockScope kGuard;
    m_spPalette = pkPalette;
}

EnStreamTexturePalette* EnStream::GetTexturePalette() const
{
    return static_cast<EnStreamTexturePalette*>(m_spPalette.Get());
}

EnObject* EnStream::GetTexture(const char* pcName, EnObject* pkRequester) const
{
    EnStreamTexturePalette* pk = GetTexturePalette();
    return pk ? pk->GetTexture(pcName, pkRequester) : nullptr;
}

void EnStream::SetTexture(const char* pcName, EnObject* pkTexture)
{
    if (EnStreamTexturePalette* pk = GetTexturePalette())
        pk->SetTexture(pcName, pkTexture);
}

EnStream::~EnStream()
{
    Reset();
    ClearLoadState();
    for (u32 i = 0; i < m_kGroups.GetSize(); ++i)
        EnDelete(m_kGroups.GetAt(i));
    m_kGroups.RemoveAll();
    WorkFree(m_puLinkIDs);
    WorkFree(m_puLinkCounts);
}

void EnStream::SetError(u32 uCode, const char* pcText)
{
    m_uLastError = uCode;
    EnStrcpy(m_acLastError, sizeof m_acLastError, pcText);
}

void EnStream::SetDamaged(const char* pcReason)
{
    if (m_bFailed)
        return;
    m_bFailed = true;
    char acText[MAX_PATH_LENGTH];
    std::snprintf(acText, sizeof acText, "Damaged ESF file: %s.", pcReason);
    SetError(ERROR_DAMAGED, acText);
}

void EnStream::RefuseRoom(const char* pcWhat)
{
    char acReason[96];
    std::snprintf(acReason, sizeof acReason, "%s larger than the data", pcWhat);
    SetDamaged(acReason);
}

bool EnStream::RefuseCount16(u32 uCount, const char* pcWhat)
{
    char acReason[96];
    std::snprintf(acReason, sizeof acReason, "%s %u does not fit 16 bits", pcWhat, uCount);
    SetDamaged(acReason);
    return false;
}

void EnStream::Reset()
{
    StreamLockScope kGuard;
    ReturnStringBank();
    m_kTopObjects.RemoveAll();
    for (u32 i = 0; i < m_kStrings.GetSize(); ++i)
        EnFixedString::DecRef(m_kStrings.GetAt(i));
    m_kStrings.RemoveAll();
    m_uStringsFilled = 0;
    m_kStringIndex.Clear();
    WorkFree(m_puObjectSizes);
    m_puObjectSizes = nullptr;
    m_uObjectSizeCount = 0;
}

void EnStream::ClearLoadState()
{
    StreamLockScope kGuard;
    // Entries the post-link pass has released already are empty; a save's entries hold nothing.
    if (m_bUncountedEntries)
        m_uReleasedObjects = m_uLoadedObjectCount;
    m_bUncountedEntries = false;
    for (u32 i = m_uReleasedObjects; i < m_uLoadedObjectCount; ++i) {
        if (i + 8 < m_uLoadedObjectCount && m_pkObjects[i + 8].m_pkObject)
            __builtin_prefetch(m_pkObjects[i + 8].m_pkObject, 1);
        m_pkObjects[i].Release();
    }
    WorkFree(m_pkObjects);
    m_pkObjects = nullptr;
    m_uLoadedObjectCount = m_uObjectCapacity = m_uReleasedObjects = 0;
    m_uLinkIDCount = m_uLinkIDCursor = 0;
    m_kLinkedControllers.clear();
    m_kLinkedCollisionObjects.clear();
    m_uLinkCountCount = m_uLinkCountCursor = 0;
    m_kSavedIDs.Clear();
    m_uSavedObjectCount = 0;
    m_kSaveGroupIDs.Clear();
}

void EnStream::AddTopObject(EnObject* pkObject)
{
    m_kTopObjects.Add(pkObject);
}

const char* EnStream::GetStringAt(u32 uIndex) const
{
    return m_kStrings.GetAt(uIndex);
}

EnStreamGroup* EnStream::GetGroupFromID(u32 uIndex) const
{
    return uIndex == 0 || uIndex >= m_kGroups.GetSize() ? nullptr : m_kGroups.GetAt(uIndex);
}

u32 EnStream::GetIDFromGroup(const EnStreamGroup* pkGroup) const
{
    if (!pkGroup)
        return 0;
    // While saving, the ids are those of the group table the save writes, gathered from the objects themselves.
    if (m_pkOutput) {
        const u32 uID = m_kSaveGroupIDs.Find(pkGroup);
        return uID == AddressIndex::NOT_FOUND ? 0 : uID;
    }
    for (u32 i = 1; i < m_kGroups.GetSize(); ++i)
        if (m_kGroups.GetAt(i) == pkGroup)
            return i;
    return 0;
}

//-----------------------------------------------------------------------------
// entry points
//-----------------------------------------------------------------------------

namespace
{
// SaveToMemory's output: the save buffer is then a block of the engine allocator, with the header's room in front,
// and it becomes the caller's file instead of being copied out. Per thread, as a save runs on one; a save made
// inside another (by an object's own save) is told apart by its stream.
struct CallerSave
{
    const EnStream* m_pkStream;
    EnMemoryByteStream* m_pkMemory;
    u8* m_puBlock;
    u32 m_uSize;
};
thread_local CallerSave* ts_pkCallerSave = nullptr;

CallerSave* CallerSaveOf(const EnStream* pkStream)
{
    return ts_pkCallerSave && ts_pkCallerSave->m_pkStream == pkStream ? ts_pkCallerSave : nullptr;
}
} // namespace

bool EnStream::LoadFromStream(EnByteStream* pkInput)
{
    if (!pkInput || !pkInput->IsGood())
        return false;
    m_pkInput = pkInput;
    MeasureInput();
    bool bResult = LoadStream();
    m_pkInput = nullptr;
    m_pkPlainMemory = nullptr;
    return bResult;
}

bool EnStream::LoadFromMemory(const void* pvBuffer, u32 uSize)
{
    EnMemoryByteStream kMemory(pvBuffer, uSize);
    return LoadFromStream(&kMemory);
}

bool EnStream::LoadFile(const char* pcPath)
{
    EnStrncpy(m_acFilePath, sizeof m_acFilePath, pcPath, MAX_PATH_LENGTH - 1);
    EnStandardizeFilePath(m_acFilePath);
    m_kSearchPath.SetReferencePath(m_acFilePath);
    EnFile* pkFile = EnFile::Create(m_acFilePath, EnFile::READ_ONLY, FILE_BUFFER_SIZE);
    if (!pkFile || !pkFile->IsGood()) {
        delete pkFile;
        SetError(ERROR_OPEN, "Cannot open file.");
        return false;
    }
    bool bResult = LoadFromStream(pkFile);
    delete pkFile;
    return bResult;
}

bool EnStream::SaveToStream(EnByteStream* pkOutput)
{
    if (!pkOutput || !pkOutput->IsGood())
        return false;
    m_pkOutput = pkOutput;
    bool bResult = SaveStream();
    m_pkOutput = nullptr;
    return bResult;
}

bool EnStream::SaveToMemory(u8*& puBuffer, u32& uSize)
{
    puBuffer = nullptr;
    uSize = 0;
    EnMemoryByteStream kMemory;
    // A save that gathers the file in its buffer gathers it in the caller's block, so it is not copied again.
    CallerSave kCaller{this, &kMemory, nullptr, 0};
    CallerSave* pkOuter = ts_pkCallerSave;
    ts_pkCallerSave = &kCaller;
    const bool bSaved = SaveToStream(&kMemory);
    ts_pkCallerSave = pkOuter;
    u8* puBlock = kCaller.m_puBlock;
    const u32 uBlockSize = kCaller.m_uSize;
    if (!bSaved) {
        EnMemFree(puBlock);
        return false;
    }
    if (puBlock) {
        puBuffer = puBlock;
        uSize = uBlockSize;
        return true;
    }
    uSize = kMemory.GetEnd();
    puBuffer = static_cast<u8*>(kMemory.DetachBuffer());
    return true;
}

bool EnStream::SaveFile(const char* pcPath)
{
    EnStrncpy(m_acFilePath, sizeof m_acFilePath, pcPath, MAX_PATH_LENGTH - 1);
    EnStandardizeFilePath(m_acFilePath);
    EnFile* pkFile = EnFile::Create(m_acFilePath, EnFile::WRITE_ONLY, FILE_BUFFER_SIZE);
    if (!pkFile || !pkFile->IsGood()) {
        delete pkFile;
        return false;
    }
    bool bResult = SaveToStream(pkFile);
    delete pkFile;
    return bResult;
}

//-----------------------------------------------------------------------------
// header
//-----------------------------------------------------------------------------

void EnStream::MeasureInput()
{
    m_uInputEnd = UNKNOWN_INPUT_END;
    if (auto* pkMemory = dynamic_cast<const EnMemoryByteStream*>(m_pkInput))
        m_uInputEnd = u64(m_pkInput->GetPosition()) + (pkMemory->GetEnd() - pkMemory->GetOffset());
    else if (auto* pkFile = dynamic_cast<EnFile*>(m_pkInput))
        m_uInputEnd = pkFile->GetFileSize();
}

bool EnStream::LoadHeader()
{
    char acLine[128];
    m_pkInput->ReadLine(acLine, sizeof acLine);
    if (!std::strstr(acLine, "File Format")) {
        SetError(ERROR_NOT_ESF, "Not an ESF file");
        return false;
    }
    m_pkInput->SetEndianSwap(false);
    Read(m_uFileVersion);
    if (m_bFailed)
        return false;
    if (m_uFileVersion < OLDEST_VERSION) {
        SetError(ERROR_TOO_OLD, "ESF version is too old.");
        return false;
    }
    if (m_uFileVersion > CURRENT_VERSION) {
        SetError(ERROR_UNKNOWN_VERSION, "Unknown ESF version.");
        return false;
    }
    m_uFileEndian = 1;
    if (m_uFileVersion >= EnStreamVersion(20, 0, 0, 3))
        Read(m_uFileEndian);
    if (m_uFileEndian != 1) {
        if (s_bStrictEndian) {
            SetError(ERROR_ENDIAN, "Endian mismatch.");
            return false;
        }
        // A warning only: the code stays 0.
        EnSprintf(m_acLastError, sizeof m_acLastError, "Warning: %s has to be endian swapped.\n", m_acFilePath);
    }
    if (m_uFileVersion >= EnStreamVersion(10, 0, 1, 8)) {
        Read(m_uUserVersion);
        if (m_uUserVersion > CURRENT_USER_VERSION) {
            SetError(ERROR_UNKNOWN_VERSION, "Unknown ESF user defined version.");
            return false;
        }
    }
    Read(m_uDeclaredObjectCount);
    if (m_bFailed)
        return false;
    m_pkInput->SetEndianSwap(m_uFileEndian != 1);
    return true;
}

void EnStream::SaveHeader()
{
    m_pkOutput->SetEndianSwap(false);
    m_pkOutput->WriteString(HEADER_TEXT);
    Write(CURRENT_VERSION);
    Write(m_uSaveEndian);
    Write(CURRENT_USER_VERSION);
    Write(m_uSavedObjectCount);
    m_pkOutput->SetEndianSwap(m_uSaveEndian == 0);
}

//-----------------------------------------------------------------------------
// loading
//-----------------------------------------------------------------------------

struct EnStream::TypeEntry
{
    char m_acName[MAX_TYPE_NAME_LENGTH + 1];
    const char* m_apcArguments[MAX_ARGUMENTS];
    u32 m_uArguments;
    EnCreateFunction m_pfnCreate;
    // Whether the type makes nodes: learnt from its first object, so that the other objects are never asked.
    i8 m_iMakesNodes;
};

void EnStream::ReserveObjects(u32 uCapacity)
{
    if (uCapacity <= m_uObjectCapacity)
        return;
    auto* pkNew = static_cast<LoadedObject*>(WorkAlloc(sizeof(LoadedObject) * uCapacity));
    // The pairs move as plain bytes: they own their references wherever they lie.
    if (m_uLoadedObjectCount)
        std::memcpy(static_cast<void*>(pkNew), static_cast<const void*>(m_pkObjects), sizeof(LoadedObject) * m_uLoadedObjectCount);
    WorkFree(m_pkObjects);
    m_pkObjects = pkNew;
    m_uObjectCapacity = uCapacity;
}

bool EnStream::AppendObject(EnObject* pkObject)
{
    // Grows by 1,024 entries, or by half the list once it is long, so a large scene is not copied over and over.
    if (m_uLoadedObjectCount == m_uObjectCapacity)
        ReserveObjects(m_uObjectCapacity + (m_uObjectCapacity / 2 > OBJECT_GROW_BY ? m_uObjectCapacity / 2 : OBJECT_GROW_BY));
    m_bUncountedEntries = true;
    m_pkObjects[m_uLoadedObjectCount++].SetSaved(pkObject);
    return true;
}

bool EnStream::ReadObjectTypes(TypeEntry* pkTypes, u16 uTypeCount)
{
    const u32 V = m_uFileVersion;
    const bool bSized = RemainingInput() != UNKNOWN_INPUT_END;
    // An input of unknown size grows the list as it delivers: a declared count alone never sizes a block.
    u32 uCapacity = bSized ? m_uDeclaredObjectCount : 0;
    u16* puTypes = static_cast<u16*>(WorkAlloc(sizeof(u16) * (uCapacity ? uCapacity : 1)));
    // Known to be in the data: read in one go, then checked in order.
    if (bSized)
        ReadArray(puTypes, m_uDeclaredObjectCount);
    bool bOk = !m_bFailed;
    u32 uChecked = 0;
    // The usual file: every class has a create function, so only the range of each index needs checking, in a
    // loop without branches; a bad index is found and reported by the loop below.
    bool bEveryTypeMakes = true;
    for (u32 t = 0; t < uTypeCount; ++t)
        bEveryTypeMakes &= pkTypes[t].m_pfnCreate != nullptr;
    if (bOk && bSized && bEveryTypeMakes) {
        const u16 uIndexMask = V >= EnStreamVersion(20, 2, 0, 5) ? 0x7FFF : 0xFFFF;
        bool bInRange = true;
        for (u32 i = 0; i < m_uDeclaredObjectCount; ++i) {
            const u16 uType = u16(puTypes[i] & uIndexMask);
            puTypes[i] = uType;
            bInRange &= uType < uTypeCount;
        }
        if (bInRange)
            uChecked = m_uDeclaredObjectCount;
    }
    for (u32 i = uChecked; bOk && i < m_uDeclaredObjectCount; ++i) {
        u16 uType = 0;
        if (bSized) {
            uType = puTypes[i];
        } else {
            Read(uType);
            if (m_bFailed) {
                bOk = false;
                break;
            }
        }
        bool bSkippable = false;
        if (V >= EnStreamVersion(20, 2, 0, 5) && (uType & 0x8000)) {
            uType &= 0x7FFF;
            bSkippable = true;
        }
        if (uType >= uTypeCount) {
            SetDamaged("type index not below the type count");
            bOk = false;
            break;
        }
        if (!pkTypes[uType].m_pfnCreate && !bSkippable) {
            bOk = false; // code 5 stays
            break;
        }
        if (i == uCapacity) {
            uCapacity = uCapacity ? uCapacity * 2 : 1024;
            puTypes = static_cast<u16*>(WorkRealloc(puTypes, sizeof(u16) * uCapacity, sizeof(u16) * i));
        }
        puTypes[i] = uType;
    }
    if (!bOk) {
        WorkFree(puTypes);
        return false;
    }
    // The entries are filled as their objects are made, in order by the load pass or earlier for a link read
    // while loading; the load pass empties those it did not reach. A large list is not written twice.
    ReserveObjects(m_uDeclaredObjectCount);
    m_uLoadedObjectCount = m_uDeclaredObjectCount;
    // Objects link a few others each: the pending lists start at twice the objects, so that a large load does not
    // copy them over and over as they grow; each entry takes four bytes of the data, which bounds the room.
    if (bSized) {
        const u64 uRoom = RemainingInput() / 4;
        const u32 uGuess = u32(u64(m_uDeclaredObjectCount) * 2 < uRoom ? u64(m_uDeclaredObjectCount) * 2 : uRoom);
        ReservePending(m_puLinkIDs, m_uLinkIDCount, m_uLinkIDCapacity, uGuess);
        ReservePending(m_puLinkCounts, m_uLinkCountCount, m_uLinkCountCapacity, uGuess);
    }
    m_puObjectTypes = puTypes;
    m_pkLoadTypes = pkTypes;
    return true;
}

[[gnu::always_inline]] inline EnObject* EnStream::MakeLoadedObject(u32 uID)
{
    if (!m_puObjectTypes || m_puObjectTypes[uID] == TYPE_MADE)
        return m_pkObjects[uID].m_pkObject;
    TypeEntry& k = m_pkLoadTypes[m_puObjectTypes[uID]];
    m_puObjectTypes[uID] = TYPE_MADE;
    // A type without a create function is a skippable one here: its objects stay null.
    EnObject* pkObject = nullptr;
    if (k.m_pfnCreate)
        pkObject = k.m_pfnCreate(k.m_uArguments ? k.m_apcArguments : nullptr, k.m_uArguments);
    if (pkObject && k.m_iMakesNodes < 0)
        k.m_iMakesNodes = EnDynamicCast<EnNode>(pkObject) ? 1 : 0;
    if (pkObject && k.m_iMakesNodes == 1) {
        if (static_cast<const EnNode*>(pkObject)->GetParent())
            m_bParentsUnnoted = true;
        if (m_uNodeCount == m_uNodeCapacity) {
            m_uNodeCapacity = m_uNodeCapacity ? m_uNodeCapacity * 2 : 64;
            m_puNodes = static_cast<u32*>(EnMemRealloc(m_puNodes, sizeof(u32) * m_uNodeCapacity));
        }
        m_puNodes[m_uNodeCount++] = uID;
    }
    m_pkObjects[uID].Set(pkObject, pkObject);
    return pkObject;
}

bool EnStream::ReadTypeTable(TypeEntry*& pkTypes, u16& uTypeCount)
{
    Read(uTypeCount);
    if (m_bFailed)
        return false;
    pkTypes = static_cast<TypeEntry*>(EnMemAlignedMalloc(sizeof(TypeEntry) * (uTypeCount ? uTypeCount : 1), alignof(TypeEntry)));
    for (u32 t = 0; t < uTypeCount; ++t) {
        TypeEntry& k = pkTypes[t];
        u32 uLength = 0;
        Read(uLength);
        if (uLength > MAX_TYPE_NAME_LENGTH) {
            SetDamaged("type name longer than 255 bytes");
            return false;
        }
        ReadArray(reinterpret_cast<u8*>(k.m_acName), uLength);
        if (m_bFailed)
            return false;
        k.m_acName[uLength] = '\0';
        // Arguments follow the class name, each after a byte 0x01.
        k.m_uArguments = 0;
        for (u32 i = 0; i < uLength; ++i) {
            if (k.m_acName[i] != '\x01')
                continue;
            if (k.m_uArguments == MAX_ARGUMENTS) {
                SetDamaged("more than 128 arguments in a type name");
                return false;
            }
            k.m_acName[i] = '\0';
            k.m_apcArguments[k.m_uArguments++] = &k.m_acName[i + 1];
        }
        k.m_iMakesNodes = -1;
        k.m_pfnCreate = FindCreateFunction(k.m_acName);
        if (!k.m_pfnCreate) {
            char acText[MAX_PATH_LENGTH];
            EnSprintf(acText, sizeof acText, "%s: cannot find create function.", k.m_acName);
            SetError(ERROR_NO_CREATOR, acText);
        }
    }
    return true;
}

bool EnStream::ReadStringTable()
{
    u32 uCount = 0, uLongest = 0;
    Read(uCount);
    Read(uLongest);
    if (m_bFailed)
        return false;
    if (uCount > MAX_STRINGS) {
        SetDamaged("more than 65535 strings");
        return false;
    }
    if (uCount > RemainingInput() / 4) {
        SetDamaged("string count beyond the end of the data");
        return false;
    }
    m_kStrings.SetSize(uCount);
    m_uStringsFilled = 0;
    m_puStringBank = static_cast<u32*>(EnMemMalloc(sizeof(u32) * (uCount ? uCount : 1)));
    m_puStringBankRefill = static_cast<u32*>(EnMemMalloc(sizeof(u32) * (uCount ? uCount : 1)));
    std::memset(m_puStringBank, 0, sizeof(u32) * uCount);
    char acSmall[1024];
    for (u32 i = 0; i < uCount; ++i) {
        u32 uLength = 0;
        Read(uLength);
        if (uLength > uLongest || uLength > 0xFFFF || uLength > RemainingInput()) {
            SetDamaged("string longer than the declared longest");
            return false;
        }
        // Sized by the real length, never by the declared longest.
        char* pcText = uLength < sizeof acSmall ? acSmall : static_cast<char*>(EnMemMalloc(uLength + 1));
        ReadArray(reinterpret_cast<u8*>(pcText), uLength);
        pcText[uLength] = '\0';
        EnFixedString kString(pcText);
        if (pcText != acSmall)
            EnMemFree(pcText);
        if (m_bFailed)
            return false;
        const char* pcHandle = kString.GetString();
        // The table's reference and a few for the names that will use the string.
        EnFixedString::IncRefBy(pcHandle, 1 + STRING_BANK_FIRST);
        m_puStringBank[i] = pcHandle ? STRING_BANK_FIRST : 0;
        m_puStringBankRefill[i] = STRING_BANK_FIRST;
        m_kStrings.SetAt(i, pcHandle);
    }
    return true;
}

bool EnStream::LoadObjectSizes()
{
    if (u64(m_uLoadedObjectCount) * 4 > RemainingInput()) {
        SetDamaged("object sizes beyond the end of the data");
        return false;
    }
    m_puObjectSizes = static_cast<u32*>(WorkAlloc(sizeof(u32) * (m_uLoadedObjectCount ? m_uLoadedObjectCount : 1)));
    m_uObjectSizeCount = m_uLoadedObjectCount;
    ReadArray(m_puObjectSizes, m_uLoadedObjectCount);
    return !m_bFailed;
}

bool EnStream::SkipBytes(u32 uBytes)
{
    u8 auScratch[4096];
    while (uBytes > 0 && !m_bFailed) {
        u32 uChunk = uBytes < sizeof auScratch ? uBytes : u32(sizeof auScratch);
        ReadArray(auScratch, uChunk);
        uBytes -= uChunk;
    }
    return !m_bFailed;
}

bool EnStream::LoadStream()
{
    EnRefObject::CountBatch kCountBatch;
    m_bFailed = false;
    ClearLoadState();
    m_pkPlainMemory = nullptr;
    if (!LoadHeader())
        return false;
    if (m_uFileEndian == 1)
        m_pkPlainMemory = dynamic_cast<EnMemoryByteStream*>(m_pkInput);
    m_uLoadCursor = m_uLinkCursor = m_uPostLinkCursor = 0;
    m_bObjectsReplaced = false;
    m_bParentsUnnoted = false;
    m_uNotedAttaches = 0;
    m_uParentChangesBefore = EnAVObject::GetParentChangeCount();
    Reset();
    for (u32 i = 1; i < m_kGroups.GetSize(); ++i)
        EnDelete(m_kGroups.GetAt(i));
    m_kGroups.RemoveAll();
    const u32 V = m_uFileVersion;

    TypeEntry* pkTypes = nullptr;
    u16 uTypeCount = 0;
    bool bOk = ReadTypeTable(pkTypes, uTypeCount);

    // Every object needs at least its 2-byte type index.
    if (bOk && u64(m_uDeclaredObjectCount) * 2 > RemainingInput()) {
        SetDamaged("object count beyond the end of the data");
        bOk = false;
    }
    bOk = bOk && ReadObjectTypes(pkTypes, uTypeCount);

    if (bOk && V >= EnStreamVersion(20, 2, 0, 5))
        bOk = LoadObjectSizes();
    if (bOk && V >= EnStreamVersion(20, 1, 0, 1))
        bOk = ReadStringTable();
    if (bOk) {
        u32 uGroups = 0;
        Read(uGroups);
        if (!m_bFailed && uGroups > RemainingInput() / 4)
            SetDamaged("group count beyond the end of the data");
        else if (!m_bFailed && uGroups >= EN_ARRAY_MAX_CAPACITY)
            SetDamaged("more than 65534 stream groups");
        if (!m_bFailed) {
            m_kGroups.SetSize(uGroups + 1);
            m_kGroups.SetAt(0, nullptr);
            for (u32 g = 1; g <= uGroups && !m_bFailed; ++g) {
                u32 uSize = 0;
                Read(uSize);
                // A group holds arrays read from the file: it cannot be larger than what is left of it.
                if (uSize > RemainingInput()) {
                    SetDamaged("group larger than the data");
                    break;
                }
                auto* pkGroup = EnNew<EnStreamGroup>();
                pkGroup->Allocate(uSize);
                m_kGroups.SetAt(g, pkGroup);
            }
        }
        bOk = !m_bFailed;
    }

    // Each pass below calls every object once: a large scene no longer fits the caches by then, and a block pool
    // that has served a few scenes hands out blocks in no particular order, so every call would start with a miss.
    // Asking for the objects a few calls ahead hides that wait.
    constexpr u32 PREFETCH_AHEAD = 32;
    // The post-link sweep does little with each object, so it has to ask further ahead to find them arrived.
    constexpr u32 SWEEP_PREFETCH_AHEAD = 128;
    auto Prefetch = [this](u32 i) {
        if (i < m_uLoadedObjectCount)
            if (const EnObject* pk = m_pkObjects[i].m_pkObject) {
                __builtin_prefetch(pk);
                __builtin_prefetch(reinterpret_cast<const char*>(pk) + 64);
            }
    };

    // The objects of a large load lie side by side in the order of the file, the order every later pass visits
    // them in, and so do the arrays and lists loading and linking make; a small load takes them from the allocator
    // as usual.
    EnObjectArena kArena;
    EnObjectArena* pkArena = m_uDeclaredObjectCount >= ARENA_MIN_OBJECTS ? &kArena : nullptr;

    // Load pass: each object is made as the pass reaches it (or earlier, when a link read while loading names it),
    // so that it is filled while its memory is still at hand.
    {
        EnObjectArena::Scope kArenaScope(pkArena);
        for (; bOk && m_uLoadCursor < m_uLoadedObjectCount; ++m_uLoadCursor) {
            EnObject* pkObject = MakeLoadedObject(m_uLoadCursor);
            u32 uSize = m_uLoadCursor < m_uObjectSizeCount ? m_puObjectSizes[m_uLoadCursor] : 0;
            if (!pkObject) {
                if (uSize > 0)
                    SkipBytes(uSize);
            } else {
                u32 uStart = InputPosition();
                pkObject->StreamLoad(*this);
                if (!m_bFailed && m_uObjectSizeCount && InputPosition() - uStart != uSize)
                    SetDamaged("an object's data does not match its declared size");
            }
            bOk = !m_bFailed;
        }
    }
    // Objects after a failure were never made: their entries are emptied.
    if (m_puObjectTypes)
        for (u32 i = m_uLoadCursor; i < m_uLoadedObjectCount; ++i)
            if (m_puObjectTypes[i] != TYPE_MADE)
                m_pkObjects[i] = LoadedObject{nullptr, nullptr};
    WorkFree(m_puObjectTypes);
    m_puObjectTypes = nullptr;
    EnMemAlignedFree(pkTypes);
    m_pkLoadTypes = nullptr;
    if (bOk)
        LoadTopObjects();
    bOk = bOk && !m_bFailed;

    // Link pass, then post-link pass. The parent of each child is noted as it is linked.
    if (bOk && m_uNodeCount > 0) {
        m_puLinkParents = static_cast<u32*>(WorkAlloc(sizeof(u32) * m_uLoadedObjectCount));
        std::memset(m_puLinkParents, 0xFF, sizeof(u32) * m_uLoadedObjectCount);
    }
    {
        EnObjectArena::Scope kArenaScope(pkArena);
        for (m_uLinkCursor = 0; bOk && m_uLinkCursor < m_uLoadedObjectCount; ++m_uLinkCursor) {
            Prefetch(m_uLinkCursor + PREFETCH_AHEAD);
            if (EnObject* pkLink = m_pkObjects[m_uLinkCursor].m_pkLinkObject)
                pkLink->StreamLink(*this);
        }
    }
    bOk = bOk && !m_bFailed && CheckControllerTargets() && CheckCollisionOwners() && CheckNesting(m_puNodes, m_uNodeCount);
    EnMemFree(m_puNodes);
    m_puNodes = nullptr;
    m_uNodeCount = m_uNodeCapacity = 0;
    WorkFree(m_puLinkParents);
    m_puLinkParents = nullptr;
    // The stream's own references go in the same sweep: each object is then touched once more, not twice. An
    // object nobody else holds goes here; objects that hold it hold a reference, so none of them is left with it.
    for (m_uPostLinkCursor = 0; bOk && m_uPostLinkCursor < m_uLoadedObjectCount; ++m_uPostLinkCursor) {
        Prefetch(m_uPostLinkCursor + SWEEP_PREFETCH_AHEAD);
        if (EnObject* pkObject = m_pkObjects[m_uPostLinkCursor].m_pkObject)
            pkObject->PostLinkObject(*this);
        if (!m_bFailed) {
            m_pkObjects[m_uPostLinkCursor].Release();
            m_uReleasedObjects = m_uPostLinkCursor + 1;
        }
    }
    bOk = bOk && !m_bFailed;

    if (bOk && s_pkRegistry) {
        Registry& k = *s_pkRegistry;
        if (k.m_uFunctionCount > 0)
            for (u32 i = 0; i < k.m_uFunctionSize; ++i)
                if (k.m_ppfnFunctions[i])
                    k.m_ppfnFunctions[i](*this, m_kTopObjects);
        if (k.m_pfnCallback)
            k.m_pfnCallback(*this, m_kTopObjects);
    }
    if (!bOk) {
        m_kTopObjects.RemoveAll();
        // The graph of a failed load is taken apart first, so that its release never recurses down a deep chain.
        for (u32 i = 0; i < m_uLoadedObjectCount; ++i)
            if (auto* pkNode = EnDynamicCast<EnNode>(m_pkObjects[i].m_pkObject))
                pkNode->DetachAllChildren();
    }
    ReturnStringBank();
    ClearLoadState();
    return bOk;
}

void EnStream::NoteLinkedController(EnTimeController* pkController)
{
    m_kLinkedControllers.push_back(pkController);
}

bool EnStream::CheckControllerTargets()
{
    bool bOk = true;
    for (EnTimeController* pk : m_kLinkedControllers) {
        EnObjectNET* pkTarget = pk->GetTarget();
        if (!pkTarget)
            continue;
        bool bListed = false;
        for (EnTimeController* pkLink = pkTarget->GetControllers(); pkLink && !bListed; pkLink = pkLink->GetNext())
            bListed = pkLink == pk;
        if (!bListed) {
            // Nothing would clear the pointer when the target goes.
            pk->ForgetTarget();
            if (bOk)
                SetDamaged("a controller's target does not list it in its controller chain");
            bOk = false;
        }
    }
    m_kLinkedControllers.clear();
    return bOk;
}

void EnStream::NoteLinkedCollisionObject(EnCollisionObject* pkCollision)
{
    m_kLinkedCollisionObjects.push_back(pkCollision);
}

bool EnStream::CheckCollisionOwners()
{
    bool bOk = true;
    for (EnCollisionObject* pk : m_kLinkedCollisionObjects) {
        EnAVObject* pkScene = pk->GetSceneObject();
        if (!pkScene || pkScene->GetCollisionObject() == pk)
            continue;
        // Nothing would clear the pointer when the scene object goes.
        pk->ForgetSceneObject();
        if (bOk)
            SetDamaged("a collision object's scene object does not hold it");
        bOk = false;
    }
    m_kLinkedCollisionObjects.clear();
    return bOk;
}

bool EnStream::CheckNesting(const u32* puNodes, u32 uNodeCount)
{
    // Updates, comparisons and releases walk a graph recursively: a file may not nest nodes deeper than this.
    // The depths come from the parents noted while linking when those are every parent the nodes have: no node
    // came with a parent, and each parent set or cleared during the load was a noted attach of a child that had
    // none (a node moved or detached afterwards would add a change no note matches). Otherwise (an object
    // replaced, a child attached some other way, a node linked twice) the graph itself is walked.
    if (!m_puLinkParents || m_bObjectsReplaced || m_bParentsUnnoted ||
        EnAVObject::GetParentChangeCount() - m_uParentChangesBefore != m_uNotedAttaches)
        return CheckNestingByWalk();
    // Depth of each object by link id (0: not known yet), filled along each chain of parents once.
    auto* puDepth = static_cast<u16*>(WorkAlloc(sizeof(u16) * m_uLoadedObjectCount));
    std::memset(puDepth, 0, sizeof(u16) * m_uLoadedObjectCount);
    auto* puChain = static_cast<u32*>(EnMemMalloc(sizeof(u32) * (MAX_NESTING + 1)));
    for (u32 i = 0; i < uNodeCount && !m_bFailed; ++i) {
        u32 uLength = 0;
        u32 uAt = puNodes[i];
        while (uAt != NULL_LINK_ID && puDepth[uAt] == 0) {
            if (uLength == MAX_NESTING + 1)
                break;
            puChain[uLength++] = uAt;
            uAt = m_puLinkParents[uAt];
        }
        u32 uDepth = uAt == NULL_LINK_ID || uLength == MAX_NESTING + 1 ? 0 : puDepth[uAt];
        if (uLength == MAX_NESTING + 1 || uDepth + uLength > MAX_NESTING) {
            SetDamaged("nodes nested deeper than 1024");
            break;
        }
        while (uLength > 0)
            puDepth[puChain[--uLength]] = u16(++uDepth);
    }
    EnMemFree(puChain);
    WorkFree(puDepth);
    return !m_bFailed;
}

bool EnStream::CheckNestingByWalk()
{
    struct Entry
    {
        EnNode* m_pkNode;
        u32 m_uDepth;
    };
    Entry* pkStack = nullptr;
    u32 uCount = 0, uCapacity = 0;
    for (u32 i = 0; i < m_uLoadedObjectCount && !m_bFailed; ++i) {
        EnNode* pkRoot = EnDynamicCast<EnNode>(m_pkObjects[i].m_pkObject);
        if (!pkRoot || pkRoot->GetParent())
            continue;
        uCount = 0;
        auto Push = [&](EnNode* pkNode, u32 uDepth) {
            if (uCount == uCapacity) {
                uCapacity = uCapacity ? uCapacity * 2 : 64;
                pkStack = static_cast<Entry*>(EnMemAlignedRealloc(pkStack, sizeof(Entry) * uCapacity, alignof(Entry)));
            }
            pkStack[uCount++] = {pkNode, uDepth};
        };
        Push(pkRoot, 1);
        while (uCount > 0 && !m_bFailed) {
            Entry k = pkStack[--uCount];
            if (k.m_uDepth > MAX_NESTING) {
                SetDamaged("nodes nested deeper than 1024");
                break;
            }
            for (u32 c = 0; c < k.m_pkNode->GetArrayCount(); ++c)
                if (auto* pkChild = EnDynamicCast<EnNode>(k.m_pkNode->GetAt(c)))
                    Push(pkChild, k.m_uDepth + 1);
        }
    }
    EnMemAlignedFree(pkStack);
    return !m_bFailed;
}

void EnStream::LoadTopObjects()
{
    u32 uCount = 0;
    Read(uCount);
    if (m_bFailed)
        return;
    if (u64(uCount) * 4 > RemainingInput()) {
        SetDamaged("top-level count beyond the end of the data");
        return;
    }
    m_kTopObjects.RemoveAll();
    m_kTopObjects.Reserve(uCount);
    for (u32 i = 0; i < uCount && !m_bFailed; ++i)
        m_kTopObjects.Add(ReadLinkedObject());
}

//-----------------------------------------------------------------------------
// saving
//-----------------------------------------------------------------------------

bool EnStream::AddressIndex::Insert(const void* pvKey, u32 uValue)
{
    // Keys spread by a hash fill three quarters of the table before it grows: a denser table keeps more of
    // itself in the cache, and such keys seldom probe far.
    if (!m_pkSlots || (m_bScatter ? 4 * u64(m_uCount + 1) > 3 * u64(m_uMask + 1) : 2 * (m_uCount + 1) > m_uMask + 1))
        Grow();
    Slot& kSlot = const_cast<Slot&>(Locate(pvKey));
    if (kSlot.m_pvKey)
        return false;
    kSlot.m_pvKey = pvKey;
    kSlot.m_uValue = uValue;
    ++m_uCount;
    return true;
}

void EnStream::AddressIndex::Grow()
{
    // Large tables grow fourfold, so that a large save rebuilds its table fewer times.
    const u32 uOld = m_pkSlots ? m_uMask + 1 : 0;
    const u32 uSlots = uOld == 0 ? 1024 : uOld * (uOld >= 65536 ? 4 : 2);
    Slot* pkOld = m_pkSlots;
    m_pkSlots = static_cast<Slot*>(WorkAlloc(sizeof(Slot) * uSlots));
    std::memset(static_cast<void*>(m_pkSlots), 0, sizeof(Slot) * uSlots);
    m_uMask = uSlots - 1;
    for (u32 i = 0; i < uOld; ++i)
        if (pkOld[i].m_pvKey)
            const_cast<Slot&>(Locate(pkOld[i].m_pvKey)) = pkOld[i];
    WorkFree(pkOld);
}

void EnStream::AddressIndex::Clear()
{
    WorkFree(m_pkSlots);
    m_pkSlots = nullptr;
    m_uMask = 0;
    m_uCount = 0;
}

// The type table and the groups of a save, gathered as the objects register: each object is then in the cache, while
// a pass over a large scene afterwards would wait for memory at every object.
struct EnStream::SaveTypes
{
    struct TypeName
    {
        char m_acName[MAX_TYPE_NAME_LENGTH + 1];
        u32 m_uLength;
    };
    SaveTypes() : m_kNameIndex(37) {}
    ~SaveTypes()
    {
        WorkFree(m_puTypes);
        EnMemFree(m_pkNames);
        EnMemFree(m_puGroupSizes);
    }
    SaveTypes(const SaveTypes&) = delete;
    SaveTypes& operator=(const SaveTypes&) = delete;

    u16* m_puTypes = nullptr; // by object: its type index, with 0x8000 for a skippable object
    u32 m_uTypeCapacity = 0;
    TypeName* m_pkNames = nullptr; // in order of first appearance
    u32 m_uNames = 0;
    u32 m_uNameCapacity = 0;
    EnPtrMap<u32, u32> m_kNameIndex; // name hash -> first candidate index (collisions fall back to a scan)
    AddressIndex m_kClassIndex; // class record -> index, for the classes whose objects all share their name
    // By the objects' own class, the type index its class record names (BY_NAME when the record is null): the
    // record depends on the class alone, so it is asked for once per class, not once per object.
    static constexpr u32 CLASS_SLOTS = 16;
    static constexpr u32 BY_NAME = 0xFFFFFFFEu;
    struct ClassSlot
    {
        const std::type_info* m_pkClass;
        u32 m_uType;
    };
    ClassSlot m_akClasses[CLASS_SLOTS] = {};
    u32* m_puGroupSizes = nullptr; // by group id minus one
    u32 m_uGroupCount = 0;
    u32 m_uGroupCapacity = 0;
};

inline void EnStream::NoteSavedType(EnObject* pkObject)
{
    // The usual case is kept small: the growth, the groups and the look-up by name lie out of line.
    SaveTypes& k = *m_pkSaveTypes;
    const u32 i = m_uLoadedObjectCount - 1;
    if (i >= k.m_uTypeCapacity)
        GrowSavedTypes(i + 1);
    // The groups belong to the objects' owners; the save only numbers them (from 1), for GetIDFromGroup.
    if (EnStreamGroup* pkGroup = pkObject->GetGroup())
        NoteSavedGroup(pkObject, pkGroup);
    // Most objects are named by their class alone: the class record then finds the name without copying it.
    const std::type_info* pkOwnClass = &typeid(*pkObject);
    SaveTypes::ClassSlot& kSlot =
        k.m_akClasses[(reinterpret_cast<uintptr_t>(pkOwnClass) >> 4) % SaveTypes::CLASS_SLOTS];
    if (kSlot.m_pkClass != pkOwnClass) [[unlikely]] {
        const EnRTTI* pkClass = pkObject->GetStreamableClassRTTI();
        u32 uFound = SaveTypes::BY_NAME;
        if (pkClass) {
            uFound = k.m_kClassIndex.Find(pkClass);
            if (uFound == AddressIndex::NOT_FOUND)
                uFound = FindSavedTypeName(pkObject, pkClass);
        }
        kSlot.m_pkClass = pkOwnClass;
        kSlot.m_uType = uFound;
    }
    u32 uType = kSlot.m_uType;
    if (uType == SaveTypes::BY_NAME)
        uType = FindSavedTypeName(pkObject, nullptr);
    k.m_puTypes[i] = u16(uType | (pkObject->StreamCanSkip() ? 0x8000u : 0u));
}

void EnStream::GrowSavedTypes(u32 uCount)
{
    SaveTypes& k = *m_pkSaveTypes;
    const u32 uCapacity = m_uObjectCapacity > uCount ? m_uObjectCapacity : uCount;
    k.m_puTypes = static_cast<u16*>(WorkRealloc(k.m_puTypes, sizeof(u16) * uCapacity, sizeof(u16) * (uCount - 1)));
    k.m_uTypeCapacity = uCapacity;
}

void EnStream::NoteSavedGroup(EnObject* pkObject, EnStreamGroup* pkGroup)
{
    SaveTypes& k = *m_pkSaveTypes;
    u32 g = m_kSaveGroupIDs.Find(pkGroup);
    if (g == AddressIndex::NOT_FOUND) {
        if (k.m_uGroupCount == k.m_uGroupCapacity) {
            k.m_uGroupCapacity = k.m_uGroupCapacity ? 2 * k.m_uGroupCapacity : 8;
            k.m_puGroupSizes = static_cast<u32*>(EnMemRealloc(k.m_puGroupSizes, sizeof(u32) * k.m_uGroupCapacity));
        }
        k.m_puGroupSizes[k.m_uGroupCount++] = 0;
        g = k.m_uGroupCount;
        m_kSaveGroupIDs.Insert(pkGroup, g);
    }
    k.m_puGroupSizes[g - 1] += pkObject->GetBlockAllocationSize();
}

u32 EnStream::FindSavedTypeName(EnObject* pkObject, const EnRTTI* pkClass)
{
    SaveTypes& k = *m_pkSaveTypes;
    char acName[MAX_TYPE_NAME_LENGTH + 1];
    pkObject->GetStreamableRTTIName(acName, sizeof acName);
    u32 uHash = 0;
    for (const char* pc = acName; *pc; ++pc)
        uHash = uHash * 33 + u32(i32(static_cast<signed char>(*pc)));
    u32 uFound = k.m_uNames;
    u32 uCandidate;
    if (k.m_kNameIndex.GetAt(uHash, uCandidate) && std::strcmp(k.m_pkNames[uCandidate].m_acName, acName) == 0)
        uFound = uCandidate;
    else
        for (u32 t = 0; t < k.m_uNames; ++t)
            if (std::strcmp(k.m_pkNames[t].m_acName, acName) == 0) {
                uFound = t;
                break;
            }
    if (uFound == k.m_uNames) {
        if (k.m_uNames == k.m_uNameCapacity) {
            k.m_uNameCapacity = k.m_uNameCapacity ? k.m_uNameCapacity * 2 : 8;
            k.m_pkNames =
                static_cast<SaveTypes::TypeName*>(EnMemRealloc(k.m_pkNames, sizeof(SaveTypes::TypeName) * k.m_uNameCapacity));
        }
        EnStrcpy(k.m_pkNames[k.m_uNames].m_acName, sizeof k.m_pkNames[k.m_uNames].m_acName, acName);
        k.m_pkNames[k.m_uNames].m_uLength = u32(std::strlen(acName));
        k.m_kNameIndex.SetAt(uHash, k.m_uNames);
        ++k.m_uNames;
    }
    if (pkClass)
        k.m_kClassIndex.Insert(pkClass, uFound);
    return uFound;
}

bool EnStream::RegisterSaveObject(EnObject* pkObject)
{
    if (!pkObject)
        return false;
    if (m_bSaveHints) {
        if (FindSaveHint(pkObject) != NULL_LINK_ID)
            return false;
        // A scene saved again is registered in the same order: its objects mostly hold their ids already, and
        // their lines stay clean instead of each going back to memory once more.
        if (pkObject->m_kSaveHint.m_uID.load(std::memory_order_relaxed) != m_uSavedObjectCount)
            pkObject->m_kSaveHint.m_uID.store(m_uSavedObjectCount, std::memory_order_relaxed);
    } else if (!m_kSavedIDs.Insert(pkObject, m_uSavedObjectCount)) {
        return false;
    }
    AppendObject(pkObject);
    ++m_uSavedObjectCount;
    if (m_pkSaveTypes)
        NoteSavedType(pkObject);
    return true;
}

bool EnStream::RegisterObject(EnObject* pkObject)
{
    // This class's own registration is reached without the virtual call, and inlined here.
    return m_bDirectSave ? EnStream::RegisterSaveObject(pkObject) : RegisterSaveObject(pkObject);
}

void EnStream::ReplaceLoadedObject(EnObject* pkObject, bool bBoth)
{
    if (m_uLoadCursor >= m_uLoadedObjectCount)
        return;
    m_bObjectsReplaced = true;
    LoadedObject kOld = m_pkObjects[m_uLoadCursor];
    m_pkObjects[m_uLoadCursor].Set(pkObject, bBoth ? pkObject : kOld.m_pkLinkObject);
    kOld.Release();
}

u32 EnStream::GetLinkIDFromObject(const EnObject* pkObject) const
{
    static_assert(AddressIndex::NOT_FOUND == NULL_LINK_ID);
    if (!pkObject)
        return NULL_LINK_ID;
    return m_bSaveHints ? FindSaveHint(pkObject) : m_kSavedIDs.Find(pkObject);
}

void EnStream::SaveLinkID(const EnObject* pkObject)
{
    Write(GetLinkIDFromObject(pkObject));
}

bool EnStream::RegisterFixedString(const EnFixedString& kString)
{
    const char* pcHandle = kString.GetString();
    if (!pcHandle || m_kStringIndex.Find(pcHandle) != AddressIndex::NOT_FOUND)
        return true;
    // The lowest empty slot (a loaded table may hold empty ones), else an append; slots are only ever filled here,
    // so the search goes on from where the last one stopped instead of scanning the whole table per string.
    while (m_uStringsFilled < m_kStrings.GetSize() && m_kStrings.GetAt(m_uStringsFilled))
        ++m_uStringsFilled;
    i32 iSlot = m_uStringsFilled < m_kStrings.GetSize() ? i32(m_kStrings.SetAt(m_uStringsFilled, pcHandle))
                                                        : m_kStrings.Add(pcHandle);
    if (iSlot < 0) {
        if (!m_bFailed)
            ZR_LOG_ERROR("EnStream::RegisterFixedString: a file holds at most %u strings\n", MAX_STRINGS);
        m_bFailed = true;
        return true;
    }
    EnFixedString::IncRef(pcHandle);
    m_kStringIndex.Insert(pcHandle, u32(iSlot));
    return true;
}

void EnStream::RegisterTopObjects()
{
    for (u32 i = 0; i < m_kTopObjects.GetCount(); ++i)
        if (EnObject* pkObject = m_kTopObjects.GetAt(i))
            pkObject->RegisterStreamables(*this);
}

void EnStream::SaveTopObjects()
{
    Write(m_kTopObjects.GetCount());
    for (u32 i = 0; i < m_kTopObjects.GetCount(); ++i)
        SaveLinkID(m_kTopObjects.GetAt(i));
}

u32 EnStream::WriteSizePlaceholders()
{
    u32 uPosition = OutputPosition();
    // In the save buffer the room is taken in one step: WriteObjectSizes fills it.
    if (m_puSaveBuffer && GrowSaveBuffer(u32(sizeof(u32)) * m_uLoadedObjectCount)) {
        std::memset(m_puSaveCursor, 0, sizeof(u32) * m_uLoadedObjectCount);
        m_puSaveCursor += sizeof(u32) * m_uLoadedObjectCount;
        return uPosition;
    }
    for (u32 i = 0; i < m_uLoadedObjectCount; ++i)
        Write(u32(0));
    return uPosition;
}

void EnStream::WriteObjectSizes(u32 uPosition)
{
    if (m_puSaveBuffer) {
        // The placeholders lie in the save buffer.
        std::memcpy(m_puSaveBuffer + (uPosition - m_uSaveBase), m_puObjectSizes, sizeof(u32) * m_uLoadedObjectCount);
        return;
    }
    u32 uEnd = m_pkOutput->GetPosition();
    m_pkOutput->SeekRelative(i32(uPosition) - i32(uEnd));
    WriteArray(m_puObjectSizes, m_uLoadedObjectCount);
    m_pkOutput->SeekRelative(i32(uEnd) - i32(m_pkOutput->GetPosition()));
}

bool EnStream::SaveStream()
{
    m_bFailed = false;
    ClearLoadState();
    for (u32 i = 1; i < m_kGroups.GetSize(); ++i)
        EnDelete(m_kGroups.GetAt(i));
    m_kGroups.RemoveAll();
    SaveTypes kTypes;
    m_pkSaveTypes = &kTypes;
    // Only a save that starts while no other runs keeps link ids in the objects: two saves of one object at once
    // would overwrite each other's hints, so those that overlap one find them by address instead.
    m_bSaveHints = ms_uActiveSaves.fetch_add(1, std::memory_order_acq_rel) == 0;
    m_bDirectSave = m_bSaveHints && typeid(*this) == typeid(EnStream);
    const u32 uLastObjects = ms_uLastSaveObjects.load(std::memory_order_relaxed);
    const u32 uLastBytes = ms_uLastSaveBytes.load(std::memory_order_relaxed);
    // Capped, so that a small save after a very large one does not take a block that size.
    ReserveObjects(std::min(uLastObjects, u32(1) << 20));
    RegisterTopObjects();
    m_pkSaveTypes = nullptr;
    const u32 N = m_uLoadedObjectCount;
    WorkFree(m_puObjectSizes);
    m_puObjectSizes = static_cast<u32*>(WorkAlloc(sizeof(u32) * (N ? N : 1)));
    m_uObjectSizeCount = N;
    SaveHeader();
    // The rest of the file is gathered in the save buffer when it needs no swapping; objects take a few dozen bytes
    // each, or as many as in the last save, so the first guess seldom has to grow.
    if (m_uSaveEndian == 1) {
        m_uSaveBase = m_pkOutput->GetPosition();
        u64 uGuess = u64(N) * 32;
        // The last save's bytes per object fit a save of about as many objects (the scene saved again). A save of a
        // few large objects tells nothing of many small ones: its rate asked for gigabytes, which the game's
        // allocator refuses, and the save failed.
        if (uLastObjects && u64(N) <= 2 * u64(uLastObjects) && u64(uLastObjects) <= 2 * u64(N))
            uGuess = std::max(uGuess, u64(N) * uLastBytes / uLastObjects + 4096);
        GrowSaveBuffer(u32(uGuess < 0x7FFFFFFFu ? uGuess : 0x7FFFFFFFu));
    }

    // Type table in order of first appearance, then each object's type.
    if (kTypes.m_uGroupCount >= EN_ARRAY_MAX_CAPACITY) {
        // The load refuses such a table: a file it could not read back is not written.
        ZR_LOG_ERROR("EnStream::SaveStream: %u stream groups do not fit the group table\n", kTypes.m_uGroupCount);
        m_bFailed = true;
    }
    if (kTypes.m_uNames > 0x7FFF) {
        ZR_LOG_ERROR("EnStream::SaveStream: %u classes do not fit the type table\n", kTypes.m_uNames);
        m_bFailed = true;
    }
    Write(u16(kTypes.m_uNames));
    for (u32 t = 0; t < kTypes.m_uNames; ++t) {
        Write(kTypes.m_pkNames[t].m_uLength);
        WriteArray(reinterpret_cast<const u8*>(kTypes.m_pkNames[t].m_acName), kTypes.m_pkNames[t].m_uLength);
    }
    WriteArray(kTypes.m_puTypes, N);

    u32 uSizesAt = WriteSizePlaceholders();

    // Strings.
    u32 uStrings = m_kStrings.GetSize(), uLongest = 0;
    for (u32 i = 0; i < uStrings; ++i)
        if (const char* pc = m_kStrings.GetAt(i)) {
            u32 uLength = u32(std::strlen(pc));
            if (uLength > uLongest)
                uLongest = uLength;
        }
    Write(uStrings);
    Write(uLongest);
    for (u32 i = 0; i < uStrings; ++i) {
        const char* pc = m_kStrings.GetAt(i);
        u32 uLength = pc ? u32(std::strlen(pc)) : 0;
        Write(uLength);
        WriteArray(reinterpret_cast<const u8*>(pc), uLength);
    }

    // Groups.
    Write(kTypes.m_uGroupCount);
    WriteArray(kTypes.m_puGroupSizes, kTypes.m_uGroupCount);

    // As in the load passes, the objects are asked for some calls ahead, so that saving each does not wait for it:
    // the first lines of scene objects, whose lists (properties, children) lie past their transforms. As far ahead
    // as the load's links: at 16 the save of a scene a program built, which lies scattered in the order the save
    // visits it, still waited for its objects.
    constexpr u32 SAVE_AHEAD = 32;
    // Nothing is written between two objects: one's end is the next one's start.
    u32 uStart = OutputPosition();
    for (u32 i = 0; i < N; ++i) {
        if (i + SAVE_AHEAD < N) {
            const char* pcAhead = reinterpret_cast<const char*>(m_pkObjects[i + SAVE_AHEAD].m_pkObject);
            for (u32 uLine = 0; uLine < SAVE_AHEAD_BYTES; uLine += 64)
                __builtin_prefetch(pcAhead + uLine);
        }
        m_pkObjects[i].m_pkObject->StreamSave(*this);
        const u32 uEnd = OutputPosition();
        m_puObjectSizes[i] = uEnd - uStart;
        uStart = uEnd;
    }
    SaveTopObjects();
    WriteObjectSizes(uSizesAt);
    if (m_puSaveBuffer && !m_bFailed) {
        ms_uLastSaveObjects.store(N, std::memory_order_relaxed);
        ms_uLastSaveBytes.store(u32(m_puSaveCursor - m_puSaveBuffer), std::memory_order_relaxed);
    }
    if (!FlushSaveBuffer())
        m_bFailed = true;
    ClearLoadState();
    ms_uActiveSaves.fetch_sub(1, std::memory_order_acq_rel);
    m_bSaveHints = false;
    m_bDirectSave = false;
    return !m_bFailed;
}

bool EnStream::GrowSaveBuffer(u32 uBytes)
{
    const size_t uUsed = size_t(m_puSaveCursor - m_puSaveBuffer);
    const size_t uCapacity = size_t(m_puSaveEnd - m_puSaveBuffer);
    if (m_puSaveBuffer && uCapacity - uUsed >= uBytes)
        return true;
    if (u64(m_uSaveBase) + uUsed + uBytes > 0xFFFFFFFFu) {
        if (!m_bFailed)
            ZR_LOG_ERROR("EnStream::SaveStream: the file would exceed 4 GB\n");
        m_bFailed = true;
        return false;
    }
    // The first size is the caller's guess as it is (the last save's size): a doubled one would mostly be shrunk.
    size_t uNew = uCapacity ? uCapacity * 2 : std::max<size_t>(65536, uBytes);
    while (uNew - uUsed < uBytes)
        uNew *= 2;
    if (CallerSaveOf(this)) {
        // The caller's block, with room in front for the header the output holds.
        u8* puBlock = m_puSaveBuffer ? m_puSaveBuffer - m_uSaveBase : nullptr;
        puBlock = static_cast<u8*>(EnMemRealloc(puBlock, m_uSaveBase + uNew));
        if (!puBlock) {
            if (!m_bFailed)
                ZR_LOG_ERROR("EnStream::SaveStream: no memory for a file of %zu bytes\n", m_uSaveBase + uNew);
            m_bFailed = true;
            return false;
        }
        m_puSaveBuffer = puBlock + m_uSaveBase;
    } else {
        m_puSaveBuffer = static_cast<u8*>(WorkRealloc(m_puSaveBuffer, uNew, uUsed));
    }
    m_puSaveCursor = m_puSaveBuffer + uUsed;
    m_puSaveEnd = m_puSaveBuffer + uNew;
    return true;
}

bool EnStream::FlushSaveBuffer()
{
    if (!m_puSaveBuffer)
        return true;
    const u32 uUsed = u32(m_puSaveCursor - m_puSaveBuffer);
    if (CallerSave* pkCaller = CallerSaveOf(this)) {
        // The header, all the output holds, goes in front of the rest, and the block is the file.
        u8* puBlock = m_puSaveBuffer - m_uSaveBase;
        const bool bWhole = m_pkOutput == pkCaller->m_pkMemory && pkCaller->m_pkMemory->GetEnd() == m_uSaveBase;
        if (bWhole) {
            std::memcpy(puBlock, pkCaller->m_pkMemory->GetBuffer(), m_uSaveBase);
            // Much room left over by the guess goes back. A little stays: the game's allocator shrinks a large
            // block by moving it, which would copy the whole file once more.
            const size_t uFitted = size_t(m_uSaveBase) + (uUsed ? uUsed : 1);
            const size_t uHeld = size_t(m_puSaveEnd - puBlock);
            if (uHeld - uFitted > SAVE_SPARE_KEPT && uHeld - uFitted > uFitted / 16)
                if (u8* puFitted = static_cast<u8*>(EnMemRealloc(puBlock, uFitted)))
                    puBlock = puFitted;
            pkCaller->m_puBlock = puBlock;
            pkCaller->m_uSize = m_uSaveBase + uUsed;
        } else {
            EnMemFree(puBlock);
        }
        m_puSaveBuffer = m_puSaveCursor = m_puSaveEnd = nullptr;
        return bWhole;
    }
    bool bWritten = uUsed == 0 || m_pkOutput->Write(m_puSaveBuffer, uUsed) == uUsed;
    WorkFree(m_puSaveBuffer);
    m_puSaveBuffer = m_puSaveCursor = m_puSaveEnd = nullptr;
    return bWritten;
}

//-----------------------------------------------------------------------------
// values, links and strings
//-----------------------------------------------------------------------------

void EnStream::ReadComponents(void* pvBuffer, u32 uComponentSize, u32 uCount)
{
    u64 uTotal = u64(uComponentSize) * uCount;
    if (uTotal == 0)
        return;
    if (m_bFailed || !m_pkInput || uTotal > 0xFFFFFFFFu) {
        std::memset(pvBuffer, 0, uTotal > 0xFFFFFFFFu ? 0 : size_t(uTotal));
        if (!m_bFailed)
            SetDamaged("read past the end of the data");
        return;
    }
    u32 uGot = m_pkPlainMemory ? m_pkPlainMemory->ReadPlain(pvBuffer, u32(uTotal))
                               : m_pkInput->Read(pvBuffer, u32(uTotal), &uComponentSize, 1);
    if (uGot < uTotal) {
        std::memset(static_cast<u8*>(pvBuffer) + uGot, 0, size_t(uTotal - uGot));
        SetDamaged("unexpected end of data");
    }
}

void EnStream::WriteComponents(const void* pvBuffer, u32 uComponentSize, u32 uCount)
{
    u32 uTotal = uComponentSize * uCount;
    if (uTotal == 0 || !m_pkOutput)
        return;
    if (m_puSaveBuffer) {
        if (GrowSaveBuffer(uTotal)) {
            std::memcpy(m_puSaveCursor, pvBuffer, uTotal);
            m_puSaveCursor += uTotal;
        }
        return;
    }
    if (m_pkOutput->Write(pvBuffer, uTotal, &uComponentSize, 1) != uTotal)
        m_bFailed = true;
}

bool EnStream::ReadBool()
{
    u8 u = 0;
    Read(u);
    return u != 0;
}

void EnStream::ReadPoint3(EnPoint3& k)
{
    f32 af[3];
    ReadArray(af, 3);
    k = EnPoint3(af[0], af[1], af[2]);
}

void EnStream::ReadMatrix3(EnMatrix3& k)
{
    ReadArray(&k.m_afEntry[0][0], 9);
}

void EnStream::ReadBound(EnBound& k)
{
    ReadPoint3(k.m_kCenter);
    Read(k.m_fRadius);
}

void EnStream::WriteBound(const EnBound& k)
{
    WritePoint3(k.m_kCenter);
    Write(k.m_fRadius);
}

void EnStream::ReadColor(EnColor& k)
{
    f32 af[3];
    ReadArray(af, 3);
    k = EnColor(af[0], af[1], af[2]);
}

void EnStream::WriteColor(const EnColor& k)
{
    const f32 af[3] = {k.m_fR, k.m_fG, k.m_fB};
    WriteArray(af, 3);
}

void EnStream::ReadColorA(EnColorA& k)
{
    f32 af[4];
    ReadArray(af, 4);
    k = EnColorA(af[0], af[1], af[2], af[3]);
}

void EnStream::WriteColorA(const EnColorA& k)
{
    const f32 af[4] = {k.m_fR, k.m_fG, k.m_fB, k.m_fA};
    WriteArray(af, 4);
}

void EnStream::ReadColorA8(EnColorA8& k)
{
    u8 au[4];
    if (m_uFileVersion < EnStreamVersion(20, 4, 0, 11))
        ReadComponents(au, 4, 1); // one 32-bit value: the file's byte order applies to the four bytes together
    else
        ReadArray(au, 4);
    k.m_uR = au[0];
    k.m_uG = au[1];
    k.m_uB = au[2];
    k.m_uA = au[3];
}

void EnStream::WriteColorA8(const EnColorA8& k)
{
    const u8 au[4] = {k.m_uR, k.m_uG, k.m_uB, k.m_uA};
    WriteArray(au, 4);
}

void EnStream::ReservePending(u32*& puData, u32 uCount, u32& uCapacity, u32 uWanted)
{
    if (uWanted <= uCapacity)
        return;
    if (uCount == 0) {
        // Nothing to keep: a fresh block saves the copy.
        WorkFree(puData);
        puData = static_cast<u32*>(WorkAlloc(sizeof(u32) * uWanted));
    } else {
        puData = static_cast<u32*>(WorkRealloc(puData, sizeof(u32) * uWanted, sizeof(u32) * uCount));
    }
    uCapacity = uWanted;
}

bool EnStream::AppendPending(u32*& puData, u32& uCount, u32& uCapacity, u32 uValue)
{
    if (uCount == uCapacity) {
        u32 uNew = uCapacity ? uCapacity * 2 : 1;
        puData = static_cast<u32*>(WorkRealloc(puData, sizeof(u32) * uNew, sizeof(u32) * uCount));
        uCapacity = uNew;
    }
    puData[uCount++] = uValue;
    return true;
}

void EnStream::ReadLinkIDSlow()
{
    u32 uID = NULL_LINK_ID;
    Read(uID);
    if (!m_bFailed && uID != NULL_LINK_ID && uID >= m_uLoadedObjectCount)
        SetDamaged("link id not below the object count");
    // A failed load never links: nothing more is kept.
    if (!m_bFailed)
        AppendPending(m_puLinkIDs, m_uLinkIDCount, m_uLinkIDCapacity, uID);
}

u32 EnStream::ReadMultipleLinkIDsSlow()
{
    u32 uCount = 0;
    Read(uCount);
    // Most runs are empty: nothing to check against the data.
    if (uCount == 0 || m_bFailed) {
        AppendPending(m_puLinkCounts, m_uLinkCountCount, m_uLinkCountCapacity, 0);
        return 0;
    }
    return ReadLinkRun(uCount);
}

u32 EnStream::ReadLinkRun(u32 uCount)
{
    // Memory read plainly, with room in both lists and the whole run in the data: copied straight into the
    // pending ids (a single id without a call to copy it).
    if (m_pkPlainMemory && m_uLinkCountCount < m_uLinkCountCapacity && m_uLinkIDCapacity - m_uLinkIDCount >= uCount) {
        u32* puRun = m_puLinkIDs + m_uLinkIDCount;
        const bool bRead = uCount == 1 ? m_pkPlainMemory->ReadPlainWhole(puRun, sizeof(u32))
                                       : uCount <= 0x3FFFFFFF && m_pkPlainMemory->ReadPlainWhole(puRun, uCount * 4);
        if (bRead) {
            m_puLinkCounts[m_uLinkCountCount++] = uCount;
            m_uLinkIDCount += uCount;
            // An id is good when it is the null id or below the object count: the null id plus one wraps to 0.
            bool bGood = true;
            for (u32 i = 0; i < uCount; ++i)
                bGood &= u32(puRun[i] + 1) <= m_uLoadedObjectCount;
            if (!bGood)
                CheckLinkRun(puRun, uCount);
            return uCount;
        }
    }
    return ReadLinkRunChecked(uCount);
}

void EnStream::CheckLinkRun(u32* puRun, u32 uCount)
{
    // An id is good when it is the null id or below the object count: the null id plus one wraps to 0.
    bool bGood = !m_bFailed;
    for (u32 i = 0; i < uCount; ++i)
        bGood &= u32(puRun[i] + 1) <= m_uLoadedObjectCount;
    for (u32 i = 0; !bGood && i < uCount; ++i) {
        if (m_bFailed) {
            puRun[i] = NULL_LINK_ID;
        } else if (puRun[i] != NULL_LINK_ID && puRun[i] >= m_uLoadedObjectCount) {
            SetDamaged("link id not below the object count");
            puRun[i] = NULL_LINK_ID;
        }
    }
}

u32 EnStream::ReadLinkRunChecked(u32 uCount)
{
    const u64 uRemaining = RemainingInput();
    if (u64(uCount) * 4 > uRemaining) {
        SetDamaged("link count beyond the end of the data");
        AppendPending(m_puLinkCounts, m_uLinkCountCount, m_uLinkCountCapacity, 0);
        return 0;
    }
    AppendPending(m_puLinkCounts, m_uLinkCountCount, m_uLinkCountCapacity, uCount);
    if (uRemaining == UNKNOWN_INPUT_END) {
        // An input of unknown size: id by id, stopping at its end.
        for (u32 i = 0; i < uCount && !m_bFailed; ++i)
            ReadLinkID();
        return uCount;
    }
    // One read for the whole run, straight into the pending ids.
    if (m_uLinkIDCapacity - m_uLinkIDCount < uCount) {
        u32 uNew = m_uLinkIDCapacity ? m_uLinkIDCapacity : 1;
        while (uNew - m_uLinkIDCount < uCount)
            uNew *= 2;
        m_puLinkIDs = static_cast<u32*>(WorkRealloc(m_puLinkIDs, sizeof(u32) * uNew, sizeof(u32) * m_uLinkIDCount));
        m_uLinkIDCapacity = uNew;
    }
    u32* puRun = m_puLinkIDs + m_uLinkIDCount;
    ReadArray(puRun, uCount);
    m_uLinkIDCount += uCount;
    CheckLinkRun(puRun, uCount);
    return uCount;
}

u32 EnStream::PushLinkCount(u32 uCount)
{
    AppendPending(m_puLinkCounts, m_uLinkCountCount, m_uLinkCountCapacity, uCount);
    return m_uLinkCountCount - 1;
}

EnObject* EnStream::ResolveLinkIDSlow()
{
    if (m_uLinkIDCursor >= m_uLinkIDCount) {
        SetDamaged("an object links more objects than it read");
        return nullptr;
    }
    // The last few ids: nothing left to ask for ahead.
    u32 uID = m_puLinkIDs[m_uLinkIDCursor++];
    m_uLastLinkID = uID;
    if (uID == NULL_LINK_ID || uID >= m_uLoadedObjectCount)
        return nullptr;
    return m_pkObjects[uID].m_pkObject;
}

void EnStream::NoteChildLinked()
{
    if (m_puLinkParents && m_uLastLinkID < m_uLoadedObjectCount && m_uLinkCursor < m_uLoadedObjectCount) {
        m_puLinkParents[m_uLastLinkID] = m_uLinkCursor;
        ++m_uNotedAttaches;
    }
}

u32 EnStream::LinkCountsExhausted()
{
    SetDamaged("an object links more runs than it read");
    return 0;
}

EnObject* EnStream::ReadLinkedObject()
{
    u32 uID = NULL_LINK_ID;
    Read(uID);
    if (m_bFailed || uID == NULL_LINK_ID)
        return nullptr;
    if (uID >= m_uLoadedObjectCount) {
        SetDamaged("link id not below the object count");
        return nullptr;
    }
    // Every object exists for a link read while loading, though it may not be loaded yet.
    return MakeLoadedObject(uID);
}

EnObject* EnStream::FindLoadedObject(u32 uID)
{
    return m_bFailed || uID >= m_uLoadedObjectCount ? nullptr : MakeLoadedObject(uID);
}

bool EnStream::IsUnderTopObject(const EnObject* pkObject) const
{
    const EnAVObject* pk = EnDynamicCast<EnAVObject>(const_cast<EnObject*>(pkObject));
    if (!pk)
        return false;
    // The loader refused cycles, so the walk up ends.
    while (pk->GetParent())
        pk = pk->GetParent();
    for (u32 i = 0; i < m_kTopObjects.GetCount(); ++i)
        if (m_kTopObjects.GetAt(i) == pk)
            return true;
    return false;
}

void EnStream::LoadSharedStringSlow(EnFixedString& kString)
{
    u32 uIndex = NULL_STRING_INDEX;
    Read(uIndex);
    SetSharedString(kString, uIndex);
}

void EnStream::SetSharedString(EnFixedString& kString, u32 uIndex)
{
    if (m_bFailed || uIndex == NULL_STRING_INDEX) {
        if (!kString.IsNull())
            kString.Release();
        return;
    }
    if (uIndex >= m_kStrings.GetSize()) {
        SetDamaged("string index not below the string count");
        kString.Release();
        return;
    }
    const char* pcHandle = m_kStrings.GetAt(uIndex);
    if (!m_puStringBank || !pcHandle || pcHandle == kString.GetString()) {
        kString.SetHandle(pcHandle);
        return;
    }
    // A string used often takes twice as many references ahead each time its share runs out.
    if (m_puStringBank[uIndex] == 0) {
        u32 uMore = m_puStringBankRefill[uIndex] < STRING_BANK_MOST ? m_puStringBankRefill[uIndex] * 2 : STRING_BANK_MOST;
        EnFixedString::IncRefBy(pcHandle, uMore);
        m_puStringBank[uIndex] = m_puStringBankRefill[uIndex] = uMore;
    }
    --m_puStringBank[uIndex];
    kString.SetAdoptedHandle(pcHandle);
}

void EnStream::ReturnStringBank()
{
    if (!m_puStringBank)
        return;
    for (u32 i = 0; i < m_kStrings.GetSize(); ++i)
        EnFixedString::DecRefBy(m_kStrings.GetAt(i), m_puStringBank[i]);
    EnMemFree(m_puStringBank);
    EnMemFree(m_puStringBankRefill);
    m_puStringBank = m_puStringBankRefill = nullptr;
}

void EnStream::LoadInlineString(EnFixedString& kString)
{
    u32 uLength = 0;
    Read(uLength);
    if (m_bFailed || uLength < 1) {
        kString.Release();
        return;
    }
    if (uLength > 0xFFFF || uLength > RemainingInput()) {
        SetDamaged("inline string longer than the data");
        kString.Release();
        return;
    }
    char acSmall[1024];
    char* pcText = uLength < sizeof acSmall ? acSmall : static_cast<char*>(EnMemMalloc(uLength + 1));
    ReadArray(reinterpret_cast<u8*>(pcText), uLength);
    pcText[uLength] = '\0';
    kString = pcText;
    if (pcText != acSmall)
        EnMemFree(pcText);
}

char* EnStream::LoadCString()
{
    u32 uLength = 0;
    Read(uLength);
    if (m_bFailed || uLength < 1)
        return nullptr;
    if (uLength > RemainingInput()) {
        SetDamaged("text longer than the data");
        return nullptr;
    }
    char* pc = static_cast<char*>(EnMemMalloc(uLength + 1));
    ReadArray(reinterpret_cast<u8*>(pc), uLength);
    pc[uLength] = '\0';
    return pc;
}

void EnStream::LoadCStringInto(char* pcBuffer, u32 uSize)
{
    u32 uLength = 0;
    Read(uLength);
    if (uSize)
        pcBuffer[0] = '\0';
    if (m_bFailed)
        return;
    if (uLength >= uSize) {
        SetDamaged("text longer than its buffer");
        return;
    }
    ReadArray(reinterpret_cast<u8*>(pcBuffer), uLength);
    pcBuffer[uLength] = '\0';
}

void EnStream::SaveCString(const char* pcText)
{
    u32 uLength = pcText ? u32(std::strlen(pcText)) : 0;
    Write(uLength);
    WriteArray(reinterpret_cast<const u8*>(pcText), uLength);
}
