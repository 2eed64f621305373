// ZrTaskWorkflow: a pooled, counted set of tasks submitted together, with the workflows that must finish first.
#pragma once

#include "core/ZrTask.h"

class ZrTaskWorkflow
{
public:
    // Bits 29-31 of the state word.
    enum EState : u32
    {
        STATE_NEW = 0x00000000u,
        STATE_PENDING = 0x20000000u,
        STATE_DONE = 0x60000000u,
        STATE_CANCELLED = 0x80000000u,
        STATE_FREE = 0xE0000000u,
    };
    static constexpr u32 STATE_MASK = 0xE0000000u;
    static constexpr u32 PRIORITY_MASK = 0x1C000000u; // bits 26-28, 0 is served first
    static constexpr u32 PRIORITY_SHIFT = 26;
    static constexpr u32 COUNT_MASK = 0x03FFFFFFu; // tasks not yet finished
    static constexpr u32 MAX_TASKS = COUNT_MASK;
    static constexpr u32 PRIORITY_COUNT = 6;
    static constexpr u32 DEFAULT_PRIORITY = 3;

    // A counted workflow (one reference): new, priority 3, no tasks. Null when memory runs out.
    static ZrTaskWorkflow* Create();
    // The same holding task (with a reference of its own).
    static ZrTaskWorkflow* CreateWithTask(ZrTask* task);

    // Takes a reference; null is ignored. Refused while the workflow is pending.
    bool AddTask(ZrTask* task);
    // No task of this workflow starts before predecessor is done; takes a reference.
    bool AddPredecessor(ZrTaskWorkflow* predecessor);

    u32 GetState() const { return m_uState.load() & STATE_MASK; }
    u32 GetPriority() const { return (m_uState.load() & PRIORITY_MASK) >> PRIORITY_SHIFT; }
    u32 GetUnfinishedCount() const { return m_uState.load() & COUNT_MASK; }
    // Sleeps while pending; returns the final state.
    u32 Wait() const;

    u32 GetTaskCount() const { return m_kTasks.m_uCount; }
    ZrTask* GetTask(u32 index) const { return index < m_kTasks.m_uCount ? m_kTasks.m_ppData[index] : nullptr; }
    u32 GetPredecessorCount() const { return m_kPredecessors.m_uCount; }
    ZrTaskWorkflow* GetPredecessor(u32 index) const
    {
        return index < m_kPredecessors.m_uCount ? m_kPredecessors.m_ppData[index] : nullptr;
    }

    void AddRef() { m_iCount.fetch_add(1); }
    void Release();
    i32 GetRefCount() const { return m_iCount.load(); }

    // Frees every pooled workflow (scheduler shutdown).
    static void DestroyPool();
    static i32 GetPoolCount();

private:
    friend class ZrTaskScheduler;
    ZrTaskWorkflow() = default;

    std::atomic<i32> m_iCount;
    std::atomic<u32> m_uState;
    ZrTaskPointerArray<ZrTask> m_kTasks;
    ZrTaskPointerArray<ZrTaskWorkflow> m_kPredecessors;
};
