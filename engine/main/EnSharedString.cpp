// EnSharedString: interning, counting and freeing of shared texts.
#include "engine/main/EnSharedString.h"

#include "core/ZrAssert.h"
#include "engine/main/EnMemAllocator.h"

#include <atomic>
#include <cctype>
#include <cstring>

// Entry layout: u32 count at text - 8, u16 length at text - 4, u16 bucket at text - 2, then the characters.
namespace
{
const u32 ENTRY_HEADER = 8;

std::atomic_ref<u32> CountOf(const char* pcHandle)
{
    return std::atomic_ref<u32>(*reinterpret_cast<u32*>(const_cast<char*>(pcHandle) - 8));
}

u16 LengthOf(const char* pcHandle)
{
    u16 u;
    std::memcpy(&u, pcHandle - 4, sizeof u);
    return u;
}

u16 BucketOf(const char* pcHandle)
{
    u16 u;
    std::memcpy(&u, pcHandle - 2, sizeof u);
    return u;
}
} // namespace

EnSharedStringTable* EnSharedStringTable::ms_pkTable = nullptr;

//-----------------------------------------------------------------------------
// EnFixedString
//-----------------------------------------------------------------------------

EnFixedString::EnFixedString(const char* pcText)
{
    if (pcText) {
        ZR_ASSERT(EnSharedStringTable::Get());
        m_pcHandle = EnSharedStringTable::Get()->AddString(pcText);
    }
}

EnFixedString::EnFixedString(const EnFixedString& k) : m_pcHandle(k.m_pcHandle)
{
    IncRef(m_pcHandle);
}

EnFixedString& EnFixedString::operator=(const EnFixedString& k)
{
    if (k.m_pcHandle != m_pcHandle) {
        IncRef(k.m_pcHandle);
        Release();
        m_pcHandle = k.m_pcHandle;
    }
    return *this;
}

void EnFixedString::Assign(const char* pcText)
{
    if (pcText == m_pcHandle)
        return;
    const char* pcNew = nullptr;
    if (pcText) {
        ZR_ASSERT(EnSharedStringTable::Get());
        pcNew = EnSharedStringTable::Get()->AddString(pcText);
    }
    Release();
    m_pcHandle = pcNew;
}

void EnFixedString::Release()
{
    DecRef(m_pcHandle);
    m_pcHandle = nullptr;
}

u32 EnFixedString::GetLength() const
{
    return m_pcHandle ? LengthOf(m_pcHandle) : 0;
}

bool EnFixedString::EqualsText(const char* pcText) const
{
    if (pcText == m_pcHandle)
        return true;
    if (!pcText || !m_pcHandle)
        return false;
    return std::strcmp(pcText, m_pcHandle) == 0;
}

bool EnFixedString::EqualsNoCase(const char* pcText) const
{
    if (pcText == m_pcHandle)
        return true;
    if (!pcText || !m_pcHandle)
        return false;
    return strcasecmp(pcText, m_pcHandle) == 0;
}

EnFixedString EnFixedString::Adopt(const char* pcHandle)
{
    EnFixedString k;
    k.m_pcHandle = pcHandle;
    return k;
}

void EnFixedString::IncRef(const char* pcHandle)
{
    if (pcHandle)
        CountOf(pcHandle).fetch_add(1);
}

void EnFixedString::DecRef(const char* pcHandle)
{
    if (!pcHandle)
        return;
    // Only the step from 2 to 1 calls into the table, which checks again under its lock before freeing.
    if (CountOf(pcHandle).fetch_sub(1) - 1 == 1 && EnSharedStringTable::Get())
        EnSharedStringTable::Get()->RemoveString(pcHandle, BucketOf(pcHandle));
}

void EnFixedString::IncRefBy(const char* pcHandle, u32 uCount)
{
    if (pcHandle && uCount)
        CountOf(pcHandle).fetch_add(uCount);
}

void EnFixedString::DecRefBy(const char* pcHandle, u32 uCount)
{
    if (!pcHandle || !uCount)
        return;
    // Any step that leaves only the table's reference calls into it, as DecRef's step from 2 to 1.
    if (CountOf(pcHandle).fetch_sub(uCount) - uCount == 1 && EnSharedStringTable::Get())
        EnSharedStringTable::Get()->RemoveString(pcHandle, BucketOf(pcHandle));
}

u32 EnFixedString::GetRefCount(const char* pcHandle)
{
    return pcHandle ? CountOf(pcHandle).load() : 0;
}

//-----------------------------------------------------------------------------
// EnSharedStringTable
//-----------------------------------------------------------------------------

EnSharedStringTable::EnSharedStringTable()
{
    for (EnPtrArray<const char>& kBucket : m_akBuckets)
        kBucket.SetGrowBy(BUCKET_GROW_BY);
}

// Entries still referenced are not freed: their holders outlived the table.
EnSharedStringTable::~EnSharedStringTable() = default;

void EnSharedStringTable::Create()
{
    if (!ms_pkTable)
        ms_pkTable = new EnSharedStringTable;
}

void EnSharedStringTable::Destroy()
{
    delete ms_pkTable;
    ms_pkTable = nullptr;
}

u32 EnSharedStringTable::HashString(const char* pcText, u32 uLength)
{
    u32 h = 0;
    for (u32 i = 0; i < uLength; ++i)
        h = h * 33 + u32(i32(static_cast<signed char>(pcText[i])));
    return h % BUCKET_COUNT;
}

const char* EnSharedStringTable::Find(u32 uBucket, const char* pcText, u32 uLength) const
{
    const EnPtrArray<const char>& kBucket = m_akBuckets[uBucket];
    for (u32 i = 0; i < kBucket.GetSize(); ++i) {
        const char* pcHandle = kBucket.GetAt(i);
        if (!pcHandle)
            continue;
        if (pcHandle == pcText || (LengthOf(pcHandle) == uLength && std::memcmp(pcHandle, pcText, uLength) == 0))
            return pcHandle;
    }
    return nullptr;
}

const char* EnSharedStringTable::AddString(const char* pcText)
{
    if (!pcText)
        return nullptr;
    size_t uFullLength = std::strlen(pcText);
    // Entries store a 16-bit length; the engine's names are short, so a longer text is a programming error.
    ZR_ASSERT(uFullLength <= 0xFFFF);
    u32 uLength = u32(uFullLength);
    m_kLock.Enter();
    u32 uBucket = HashString(pcText, uLength);
    if (const char* pcHit = Find(uBucket, pcText, uLength)) {
        CountOf(pcHit).fetch_add(1);
        m_kLock.Leave();
        return pcHit;
    }
    u32 uBlock = (ENTRY_HEADER + uLength + 1 + 3) & ~3u;
    char* pcEntry = static_cast<char*>(EnMemMalloc(uBlock));
    char* pcHandle = pcEntry + ENTRY_HEADER;
    u32 uCount = 2;
    u16 uLength16 = u16(uLength), uBucket16 = u16(uBucket);
    std::memcpy(pcEntry, &uCount, 4);
    std::memcpy(pcEntry + 4, &uLength16, 2);
    std::memcpy(pcEntry + 6, &uBucket16, 2);
    std::memcpy(pcHandle, pcText, uLength + 1);
    EnPtrArray<const char>& kBucket = m_akBuckets[uBucket];
    if (kBucket.GetEffectiveSize() != 0)
        ++m_uCollisions;
    kBucket.AddFirstEmpty(pcHandle);
    ++m_uEntries;
    m_kLock.Leave();
    return pcHandle;
}

void EnSharedStringTable::RemoveString(const char* pcHandle, u32 uBucket)
{
    m_kLock.Enter();
    EnPtrArray<const char>& kBucket = m_akBuckets[uBucket];
    for (u32 i = 0; i < kBucket.GetSize(); ++i) {
        if (kBucket.GetAt(i) != pcHandle)
            continue;
        u32 uExpected = 1;
        // Another thread may have interned the text again since the caller's decrement: then it stays.
        if (CountOf(pcHandle).compare_exchange_strong(uExpected, 0)) {
            kBucket.SetAt(i, nullptr);
            EnMemFree(const_cast<char*>(pcHandle) - ENTRY_HEADER);
            --m_uEntries;
        }
        break;
    }
    m_kLock.Leave();
}

//-----------------------------------------------------------------------------
// bounded C-string helpers
//-----------------------------------------------------------------------------

char* EnStrcpy(char* pcDest, u32 uDestSize, const char* pcSource)
{
    return EnStrncpy(pcDest, uDestSize, pcSource, 0xFFFFFFFFu);
}

char* EnStrncpy(char* pcDest, u32 uDestSize, const char* pcSource, u32 uCount)
{
    if (!pcDest || uDestSize == 0)
        return pcDest;
    u32 i = 0;
    if (pcSource)
        for (; i + 1 < uDestSize && i < uCount && pcSource[i]; ++i)
            pcDest[i] = pcSource[i];
    pcDest[i] = '\0';
    return pcDest;
}

char* EnStrcat(char* pcDest, u32 uDestSize, const char* pcSource)
{
    if (!pcDest || uDestSize == 0)
        return pcDest;
    u32 uUsed = u32(strnlen(pcDest, uDestSize));
    if (uUsed >= uDestSize) {
        pcDest[uDestSize - 1] = '\0';
        return pcDest;
    }
    EnStrcpy(pcDest + uUsed, uDestSize - uUsed, pcSource);
    return pcDest;
}
