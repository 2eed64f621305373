// ZrThreadRegistry: the running own threads by thread index; each entry holds one reference.
#pragma once

#include "core/ZrMutex.h"
#include "platform/ZrTypes.h"

class ZrThread;

class ZrThreadRegistry
{
public:
    static constexpr u32 BUCKET_COUNT = 64;

    ZrThreadRegistry() = default;
    ~ZrThreadRegistry();
    ZrThreadRegistry(const ZrThreadRegistry&) = delete;
    ZrThreadRegistry& operator=(const ZrThreadRegistry&) = delete;

    // Callers hold the mutex around these.
    ZrMutex& GetMutex() { return m_kMutex; }
    // Adds a reference to the thread; false when the index is taken or no memory is left.
    bool Add(u32 index, ZrThread* thread);
    // Takes the entry out and hands its reference to the caller; null when absent.
    ZrThread* Remove(u32 index);
    ZrThread* Find(u32 index) const;
    u32 GetCount() const { return m_uCount; }

    // Locks, finds and adds a reference for the caller; null when absent.
    ZrThread* Acquire(u32 index);

private:
    struct Entry
    {
        Entry* m_pNext;
        u32 m_uIndex;
        ZrThread* m_pThread;
    };

    Entry* m_apBuckets[BUCKET_COUNT] = {};
    u32 m_uCount = 0;
    ZrMutex m_kMutex;
};
