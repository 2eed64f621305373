// ZrTaskWorkflowGroup: a pooled, counted collection of submitted workflows that its owner polls, waits for or cancels together.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrTaskWorkflow.h"

class ZrTaskWorkflowGroup
{
public:
    // A counted group (one reference); a thread-safe one holds a lock for every operation. Null without memory.
    static ZrTaskWorkflowGroup* Create(bool threadSafe);

    // Submits the workflow and, when the scheduler accepts it, holds it in flight.
    bool AddWorkflow(ZrTaskWorkflow* workflow);
    // Holds the workflow (with a reference) until the next flush submits it together with the others queued.
    bool QueueWorkflow(ZrTaskWorkflow* workflow);
    // Flushes, then moves done and cancelled workflows to the finished list; true when nothing is in flight.
    bool Poll();
    // Flushes, then waits for every workflow in flight.
    void WaitAll();
    // Flushes, then releases every workflow held.
    void Clear();

    void AddRef() { m_iCount.fetch_add(1); }
    void Release();
    i32 GetRefCount() const { return m_iCount.load(); }
    bool IsThreadSafe() const { return m_pLock != nullptr; }

    u32 GetQueuedCount() const { return m_kQueued.m_uCount; }
    u32 GetInFlightCount() const { return m_kInFlight.m_uCount; }
    u32 GetFinishedCount() const { return m_kFinished.m_uCount; }
    ZrTaskWorkflow* GetQueued(u32 i) const { return i < m_kQueued.m_uCount ? m_kQueued.m_ppData[i] : nullptr; }
    ZrTaskWorkflow* GetInFlight(u32 i) const { return i < m_kInFlight.m_uCount ? m_kInFlight.m_ppData[i] : nullptr; }
    ZrTaskWorkflow* GetFinished(u32 i) const { return i < m_kFinished.m_uCount ? m_kFinished.m_ppData[i] : nullptr; }

    // Frees every pooled group with its lock (scheduler shutdown).
    static void DestroyPools();

    // Holds the group's lock, when it has one, for a scope.
    class Scope
    {
    public:
        explicit Scope(ZrTaskWorkflowGroup* group) : m_pLock(group->m_pLock)
        {
            if (m_pLock)
                m_pLock->Lock();
        }
        ~Scope()
        {
            if (m_pLock)
                m_pLock->Unlock();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ZrMutex* m_pLock;
    };

private:
    friend class ZrTaskScheduler;
    ZrTaskWorkflowGroup() = default;
    void Flush();
    void ClearHeld();

    ZrMutex* m_pLock;
    std::atomic<i32> m_iCount;
    ZrTaskPointerArray<ZrTaskWorkflow> m_kQueued;
    ZrTaskPointerArray<ZrTaskWorkflow> m_kInFlight;
    ZrTaskPointerArray<ZrTaskWorkflow> m_kFinished;
    bool m_bThreadSafe;
};
