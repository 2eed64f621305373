// ZrReadWriteLock: a lock of N shared slots, a counting semaphore of N units and a mutex. A shared holder takes one
// unit; the exclusive holder takes the mutex, then the N units one after another (so it waits for every shared holder
// to leave and no two exclusive takers split the units between them), then lets the mutex go, and gives the N units
// back at once.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrSemaphore.h"
#include "platform/ZrTypes.h"

class ZrReadWriteLock
{
public:
    explicit ZrReadWriteLock(u32 slots) : m_uSlots(slots ? slots : 1), m_kUnits(m_uSlots) {}
    ZrReadWriteLock(const ZrReadWriteLock&) = delete;
    ZrReadWriteLock& operator=(const ZrReadWriteLock&) = delete;

    void LockShared() { m_kUnits.Acquire(); }
    void UnlockShared() { m_kUnits.Release(1); }
    void LockExclusive()
    {
        m_kMutex.Lock();
        for (u32 i = 0; i < m_uSlots; ++i)
            m_kUnits.Acquire();
        m_kMutex.Unlock();
    }
    void UnlockExclusive() { m_kUnits.Release(m_uSlots); }

    u32 GetSlotCount() const { return m_uSlots; }
    // Free slots now; a snapshot only.
    u32 GetFreeSlots() const { return m_kUnits.GetUnits(); }

private:
    u32 m_uSlots;
    ZrSemaphore m_kUnits;
    ZrMutex m_kMutex;
};
