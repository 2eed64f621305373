// EnCriticalSection: the engine's re-entrant lock that records its owning thread and recursion depth, so that a
// holder can tell whether it holds the lock and hooks can run on the outermost entry and exit only.
#pragma once

#include "platform/ZrTypes.h"

#include <atomic>
#include <mutex>

class EnCriticalSection
{
public:
    EnCriticalSection() = default;
    EnCriticalSection(const EnCriticalSection&) = delete;
    EnCriticalSection& operator=(const EnCriticalSection&) = delete;

    // Waits while another thread holds it; the owner may enter again.
    void Lock();
    // Leaves one level; the owner clears on the last.
    void Unlock();

    // The owner's thread index (ZrThread::GetCurrentThreadIndex), 0 when free. Readable from any thread.
    u32 GetOwner() const { return m_uOwner.load(std::memory_order_acquire); }
    // The recursion depth, 0 when free; exact only on the owning thread.
    u32 GetDepth() const { return m_uDepth.load(std::memory_order_acquire); }
    // Whether the calling thread holds it.
    bool IsOwnedByCurrentThread() const;

private:
    std::recursive_mutex m_kMutex;
    std::atomic<u32> m_uOwner{0};
    std::atomic<u32> m_uDepth{0};
};
