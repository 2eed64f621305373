// EnCriticalSection: entry and exit with the owner and depth kept beside the mutex.
#include "engine/main/EnCriticalSection.h"

#include "core/ZrAssert.h"
#include "core/ZrThread.h"

void EnCriticalSection::Lock()
{
    m_kMutex.lock();
    m_uOwner.store(ZrThread::GetCurrentThreadIndex(), std::memory_order_release);
    m_uDepth.fetch_add(1, std::memory_order_acq_rel);
}

void EnCriticalSection::Unlock()
{
    ZR_ASSERT(IsOwnedByCurrentThread() && GetDepth() > 0);
    // The owner is cleared before the mutex is given up, so that a waiter never sees a stale owner.
    if (m_uDepth.fetch_sub(1, std::memory_order_acq_rel) == 1)
        m_uOwner.store(0, std::memory_order_release);
    m_kMutex.unlock();
}

bool EnCriticalSection::IsOwnedByCurrentThread() const
{
    return GetOwner() == ZrThread::GetCurrentThreadIndex();
}
