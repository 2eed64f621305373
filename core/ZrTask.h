// ZrTask: one pooled, counted job of the task system, with the tasks it must follow and the thread kinds that may run it.
#pragma once

#include "core/ZrTaskPool.h"
#include "platform/ZrTypes.h"

#include <atomic>

// Anything the task system can run; the task system never owns or frees a job.
class ZrTaskJob
{
public:
    virtual ~ZrTaskJob() = default;
    virtual void Invoke() = 0;
};

// The usual job: a member function of an object, embedded in its owner.
template <class T>
class ZrTaskMemberJob : public ZrTaskJob
{
public:
    using Function = void (T::*)();
    ZrTaskMemberJob(T* object, Function function) : m_pObject(object), m_pFunction(function) {}
    void Invoke() override
    {
        if (m_pObject && m_pFunction)
            (m_pObject->*m_pFunction)();
    }

    T* m_pObject;
    Function m_pFunction;
};

class ZrTask
{
public:
    // Bits 29-31 of the state word.
    enum EState : u32
    {
        STATE_NEW = 0x00000000u,
        STATE_PENDING = 0x20000000u,
        STATE_RUNNING = 0x40000000u,
        STATE_DONE = 0x60000000u,
        STATE_CANCELLED = 0x80000000u,
        STATE_FREE = 0xE0000000u,
    };
    static constexpr u32 STATE_MASK = 0xE0000000u;
    // Bits 0-11: a thread kind may run the task when its kind mask shares a bit with this.
    static constexpr u32 AFFINITY_MASK = 0xFFFu;
    static constexpr u32 AFFINITY_DEFAULT = 0xFF8u; // any worker, never the main thread or the renderer
    static constexpr u32 AFFINITY_WORKERS = 1u;
    static constexpr u32 AFFINITY_RENDERER = 2u;
    static constexpr u32 AFFINITY_MAIN_THREAD = 4u;

    // A counted task (one reference): new, default affinity, no job, no dependencies. Null when memory runs out.
    static ZrTask* Create();

    void SetJob(ZrTaskJob* job) { m_pJob = job; }
    ZrTaskJob* GetJob() const { return m_pJob; }
    void SetAffinityMask(u32 mask);
    u32 GetAffinityMask() const { return m_uState.load() & AFFINITY_MASK; }
    // This task starts only once task is done; no reference is taken. False for null or without memory.
    bool AddDependency(ZrTask* task);
    u32 GetDependencyCount() const { return m_kDependencies.m_uCount; }
    ZrTask* GetDependency(u32 index) const { return index < m_kDependencies.m_uCount ? m_kDependencies.m_ppData[index] : nullptr; }

    u32 GetState() const { return m_uState.load() & STATE_MASK; }
    // Back to new (affinity kept) so that a finished workflow can be submitted again; refused while pending or running.
    bool Reset();

    void AddRef() { m_iCount.fetch_add(1); }
    void Release();
    i32 GetRefCount() const { return m_iCount.load(); }

    // Scheduler side: switches the state bits from one state to another, keeping the affinity.
    bool SwitchState(u32 from, u32 to);
    void SetState(u32 state);

    // Frees every pooled task (scheduler shutdown).
    static void DestroyPool();
    static i32 GetPoolCount();

private:
    ZrTask() = default;

    std::atomic<i32> m_iCount;
    ZrTaskJob* m_pJob;
    ZrTaskPointerArray<ZrTask> m_kDependencies;
    std::atomic<u32> m_uState;
};
