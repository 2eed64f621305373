// ZrThreadRegistry: a small chained hash map from thread index to thread.
#include "core/ZrThreadRegistry.h"

#include "core/ZrAllocator.h"
#include "core/ZrThread.h"

ZrThreadRegistry::~ZrThreadRegistry()
{
    // Threads still registered at shutdown keep running; the registry only lets go of its references.
    for (u32 b = 0; b < BUCKET_COUNT; ++b) {
        Entry* entry = m_apBuckets[b];
        while (entry) {
            Entry* next = entry->m_pNext;
            entry->m_pThread->Release();
            ZrAllocator::Free(entry);
            entry = next;
        }
        m_apBuckets[b] = nullptr;
    }
    m_uCount = 0;
}

bool ZrThreadRegistry::Add(u32 index, ZrThread* thread)
{
    if (!thread || Find(index))
        return false;
    Entry* entry = static_cast<Entry*>(ZrAllocator::Alloc(sizeof(Entry), alignof(Entry)));
    if (!entry)
        return false;
    thread->AddRef();
    entry->m_uIndex = index;
    entry->m_pThread = thread;
    entry->m_pNext = m_apBuckets[index % BUCKET_COUNT];
    m_apBuckets[index % BUCKET_COUNT] = entry;
    ++m_uCount;
    return true;
}

ZrThread* ZrThreadRegistry::Remove(u32 index)
{
    for (Entry** link = &m_apBuckets[index % BUCKET_COUNT]; *link; link = &(*link)->m_pNext) {
        Entry* entry = *link;
        if (entry->m_uIndex == index) {
            *link = entry->m_pNext;
            ZrThread* thread = entry->m_pThread;
            ZrAllocator::Free(entry);
            --m_uCount;
            return thread;
        }
    }
    return nullptr;
}

ZrThread* ZrThreadRegistry::Find(u32 index) const
{
    for (Entry* entry = m_apBuckets[index % BUCKET_COUNT]; entry; entry = entry->m_pNext)
        if (entry->m_uIndex == index)
            return entry->m_pThread;
    return nullptr;
}

ZrThread* ZrThreadRegistry::Acquire(u32 index)
{
    ZrMutexScope scope(m_kMutex);
    ZrThread* thread = Find(index);
    if (thread)
        thread->AddRef();
    return thread;
}
