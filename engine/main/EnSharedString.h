// EnSharedString: interned texts: EnFixedString is a one-word handle into the process-wide EnSharedStringTable, so
// equal names have equal handles and compare by address.
#pragma once

#include "core/ZrMutex.h"
#include "engine/main/EnPtrArray.h"

// The handle. Usable directly as a C string; null behaves as the empty name.
class EnFixedString
{
public:
    EnFixedString() = default;
    EnFixedString(const char* pcText); // interns the text; null gives the null handle
    EnFixedString(const EnFixedString& k);
    ~EnFixedString() { Release(); }
    EnFixedString& operator=(const EnFixedString& k);
    EnFixedString& operator=(const char* pcText) { Assign(pcText); return *this; }

    // Interns the text unless it is the held handle, then releases the old one.
    void Assign(const char* pcText);
    void Release();

    const char* GetString() const { return m_pcHandle; }
    operator const char*() const { return m_pcHandle; }
    bool IsNull() const { return m_pcHandle == nullptr; }
    u32 GetLength() const;
    // Byte-wise, and by address first.
    bool EqualsText(const char* pcText) const;
    bool EqualsNoCase(const char* pcText) const;
    bool operator==(const EnFixedString& k) const { return m_pcHandle == k.m_pcHandle; }
    bool operator!=(const EnFixedString& k) const { return m_pcHandle != k.m_pcHandle; }

    // Holds another live handle (one count change, no lookup).
    void SetHandle(const char* pcHandle)
    {
        if (pcHandle == m_pcHandle)
            return;
        IncRef(pcHandle);
        Release();
        m_pcHandle = pcHandle;
    }
    // Holds a live handle whose reference the caller already holds (and hands over).
    void SetAdoptedHandle(const char* pcHandle)
    {
        if (m_pcHandle)
            Release();
        m_pcHandle = pcHandle;
    }
    // Takes over a handle whose reference the caller already holds.
    static EnFixedString Adopt(const char* pcHandle);
    // Reference counting of raw handles, for containers that keep them.
    static void IncRef(const char* pcHandle);
    static void DecRef(const char* pcHandle);
    // Several references in one step each.
    static void IncRefBy(const char* pcHandle, u32 uCount);
    static void DecRefBy(const char* pcHandle, u32 uCount);
    static u32 GetRefCount(const char* pcHandle);

private:
    const char* m_pcHandle = nullptr;
};

// The process-wide table: 513 buckets of handles, one lock. Created when the main engine library starts and
// destroyed when it stops; handles must not outlive it.
class EnSharedStringTable
{
public:
    EN_DECLARE_ENGINE_NEW

    static constexpr u32 BUCKET_COUNT = 513;
    static constexpr u32 BUCKET_GROW_BY = 10;

    static void Create();
    static void Destroy();
    static EnSharedStringTable* Get() { return ms_pkTable; }

    // h = h * 33 + each character as a signed byte, 32-bit wrap-around, taken unsigned modulo 513.
    static u32 HashString(const char* pcText, u32 uLength);
    // Null gives null; a hit takes one more reference, a miss makes an entry with count 2 (table and caller).
    const char* AddString(const char* pcText);
    // Frees the entry when only the table still holds it (count exactly 1 under the lock).
    void RemoveString(const char* pcHandle, u32 uBucket);

    u32 GetEntryCount() const { return m_uEntries; }
    u32 GetCollisionCount() const { return m_uCollisions; }
    u32 GetBucketSize(u32 uBucket) const { return m_akBuckets[uBucket].GetSize(); }

private:
    EnSharedStringTable();
    ~EnSharedStringTable();
    const char* Find(u32 uBucket, const char* pcText, u32 uLength) const;

    EnPtrArray<const char> m_akBuckets[BUCKET_COUNT];
    ZrRecursiveLock m_kLock; // records its owner thread and depth
    u32 m_uEntries = 0;
    u32 m_uCollisions = 0;

    static EnSharedStringTable* ms_pkTable;
};

// Bounded copies that stop at the destination size and always terminate a non-empty destination.
char* EnStrcpy(char* pcDest, u32 uDestSize, const char* pcSource);
char* EnStrncpy(char* pcDest, u32 uDestSize, const char* pcSource, u32 uCount);
char* EnStrcat(char* pcDest, u32 uDestSize, const char* pcSource);
