// ZrTask: creation from the pool, dependencies, state switches and release back to the pool.
#include "core/ZrTask.h"

#include "core/ZrLogger.h"

#include <new>

namespace
{
ZrTaskPool s_kTaskPool;
} // namespace

ZrTask* ZrTask::Create()
{
    ZrTask* task = static_cast<ZrTask*>(s_kTaskPool.Pop());
    if (!task) {
        void* memory = ZrAllocator::Alloc(sizeof(ZrTask), alignof(ZrTask));
        if (!memory) {
            ZR_LOG_ERROR("ZrTask::Create: out of memory\n");
            return nullptr;
        }
        task = new (memory) ZrTask();
        task->m_kDependencies.Init();
    }
    task->m_iCount.store(1);
    task->m_pJob = nullptr;
    task->m_kDependencies.Clear();
    task->m_uState.store(STATE_NEW | AFFINITY_DEFAULT);
    return task;
}

void ZrTask::SetAffinityMask(u32 mask)
{
    u32 old = m_uState.load();
    while (!m_uState.compare_exchange_weak(old, (old & ~AFFINITY_MASK) | (mask & AFFINITY_MASK))) {
    }
}

bool ZrTask::AddDependency(ZrTask* task)
{
    if (!task) {
        ZR_LOG_ERROR("ZrTask::AddDependency: null task\n");
        return false;
    }
    if (!m_kDependencies.Push(task)) {
        ZR_LOG_ERROR("ZrTask::AddDependency: out of memory\n");
        return false;
    }
    return true;
}

bool ZrTask::Reset()
{
    u32 old = m_uState.load();
    for (;;) {
        u32 state = old & STATE_MASK;
        if (state == STATE_PENDING || state == STATE_RUNNING)
            return false;
        if (m_uState.compare_exchange_weak(old, STATE_NEW | (old & AFFINITY_MASK)))
            return true;
    }
}

bool ZrTask::SwitchState(u32 from, u32 to)
{
    u32 old = m_uState.load();
    for (;;) {
        if ((old & STATE_MASK) != from)
            return false;
        if (m_uState.compare_exchange_weak(old, to | (old & AFFINITY_MASK)))
            return true;
    }
}

void ZrTask::SetState(u32 state)
{
    u32 old = m_uState.load();
    while (!m_uState.compare_exchange_weak(old, state | (old & AFFINITY_MASK))) {
    }
}

void ZrTask::Release()
{
    if (m_iCount.fetch_sub(1) != 1)
        return;
    m_kDependencies.Clear();
    m_pJob = nullptr;
    m_uState.store(STATE_FREE);
    if (!s_kTaskPool.Push(this)) {
        m_kDependencies.Free();
        ZrAllocator::Free(this);
    }
}

void ZrTask::DestroyPool()
{
    s_kTaskPool.Destroy([](void* object) {
        ZrTask* task = static_cast<ZrTask*>(object);
        task->m_kDependencies.Free();
        ZrAllocator::Free(task);
    });
}

i32 ZrTask::GetPoolCount()
{
    return s_kTaskPool.GetCount();
}
