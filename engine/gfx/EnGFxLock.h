// EnGFxLock: the bridge's recursive lock with its owner thread and recursion count beside it, so the bridge can
// tell whether the calling thread already holds it.
#pragma once

#include "platform/ZrTypes.h"

#include <mutex>
#include <thread>

class EnGFxLock
{
public:
    void Lock()
    {
        m_kMutex.lock();
        m_kOwner = std::this_thread::get_id();
        ++m_uCount; // raised after entering
    }
    void Unlock()
    {
        if (--m_uCount == 0) // lowered before leaving
            m_kOwner = std::thread::id();
        m_kMutex.unlock();
    }
    bool IsHeldByThisThread() const { return m_uCount > 0 && m_kOwner == std::this_thread::get_id(); }
    u32 GetCount() const { return m_uCount; }

private:
    std::recursive_mutex m_kMutex;
    std::thread::id m_kOwner;
    u32 m_uCount = 0;
};

// Holds a lock for a scope; a null lock or a switched-off one holds nothing.
class EnGFxLockScope
{
public:
    explicit EnGFxLockScope(EnGFxLock* lock, bool use = true) : m_pLock(use ? lock : nullptr)
    {
        if (m_pLock)
            m_pLock->Lock();
    }
    ~EnGFxLockScope()
    {
        if (m_pLock)
            m_pLock->Unlock();
    }
    EnGFxLockScope(const EnGFxLockScope&) = delete;
    EnGFxLockScope& operator=(const EnGFxLockScope&) = delete;

private:
    EnGFxLock* m_pLock;
};
