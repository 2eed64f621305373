// ZrTaskWorkflowGroup: flushing, polling, waiting and clearing under the group's lock; the two group pools.
#include "core/ZrTaskWorkflowGroup.h"

#include "core/ZrLogger.h"
#include "core/ZrTaskScheduler.h"

#include <new>

namespace
{
ZrTaskPool s_kLockedPool;
ZrTaskPool s_kUnlockedPool;

bool Submit(ZrTaskWorkflow* workflow)
{
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    if (!scheduler) {
        ZR_LOG_ERROR("ZrTaskWorkflowGroup: the task scheduler is not running\n");
        return false;
    }
    return scheduler->SubmitWorkflow(workflow);
}
} // namespace

ZrTaskWorkflowGroup* ZrTaskWorkflowGroup::Create(bool threadSafe)
{
    ZrTaskPool& pool = threadSafe ? s_kLockedPool : s_kUnlockedPool;
    ZrTaskWorkflowGroup* group = static_cast<ZrTaskWorkflowGroup*>(pool.Pop());
    if (!group) {
        void* memory = ZrAllocator::Alloc(sizeof(ZrTaskWorkflowGroup), alignof(ZrTaskWorkflowGroup));
        if (!memory) {
            ZR_LOG_ERROR("ZrTaskWorkflowGroup::Create: out of memory\n");
            return nullptr;
        }
        group = new (memory) ZrTaskWorkflowGroup();
        group->m_pLock = nullptr;
        group->m_kQueued.Init();
        group->m_kInFlight.Init();
        group->m_kFinished.Init();
    }
    group->m_bThreadSafe = threadSafe;
    if (threadSafe && !group->m_pLock) {
        void* memory = ZrAllocator::Alloc(sizeof(ZrMutex), alignof(ZrMutex));
        if (!memory) {
            ZR_LOG_ERROR("ZrTaskWorkflowGroup::Create: out of memory\n");
            ZrAllocator::Free(group);
            return nullptr;
        }
        group->m_pLock = new (memory) ZrMutex();
    }
    group->m_iCount.store(1);
    return group;
}

// Accepted workflows move to in-flight at once: should a later one be refused, the next flush must not
// submit them a second time.
void ZrTaskWorkflowGroup::Flush()
{
    u32 accepted = 0;
    while (accepted < m_kQueued.m_uCount) {
        ZrTaskWorkflow* workflow = m_kQueued.m_ppData[accepted];
        if (!Submit(workflow))
            break;
        if (!m_kInFlight.Push(workflow)) {
            // Without room to hold it, it is waited for here rather than lost.
            workflow->Wait();
            workflow->Release();
        }
        ++accepted;
    }
    if (accepted == 0)
        return;
    u32 left = m_kQueued.m_uCount - accepted;
    for (u32 i = 0; i < left; ++i)
        m_kQueued.m_ppData[i] = m_kQueued.m_ppData[accepted + i];
    m_kQueued.m_uCount = left;
}

bool ZrTaskWorkflowGroup::AddWorkflow(ZrTaskWorkflow* workflow)
{
    if (!workflow) {
        ZR_LOG_ERROR("ZrTaskWorkflowGroup::AddWorkflow: null workflow\n");
        return false;
    }
    Scope scope(this);
    if (!Submit(workflow))
        return false;
    if (!m_kInFlight.Push(workflow)) {
        ZR_LOG_ERROR("ZrTaskWorkflowGroup::AddWorkflow: out of memory\n");
        return true;
    }
    workflow->AddRef();
    return true;
}

bool ZrTaskWorkflowGroup::QueueWorkflow(ZrTaskWorkflow* workflow)
{
    if (!workflow) {
        ZR_LOG_ERROR("ZrTaskWorkflowGroup::QueueWorkflow: null workflow\n");
        return false;
    }
    Scope scope(this);
    if (!m_kQueued.Push(workflow)) {
        ZR_LOG_ERROR("ZrTaskWorkflowGroup::QueueWorkflow: out of memory\n");
        return false;
    }
    workflow->AddRef();
    return true;
}

bool ZrTaskWorkflowGroup::Poll()
{
    Scope scope(this);
    Flush();
    for (u32 i = m_kInFlight.m_uCount; i-- > 0;) {
        ZrTaskWorkflow* workflow = m_kInFlight.m_ppData[i];
        u32 state = workflow->GetState();
        if (state != ZrTaskWorkflow::STATE_DONE && state != ZrTaskWorkflow::STATE_CANCELLED)
            continue;
        if (!m_kFinished.Push(workflow))
            workflow->Release();
        m_kInFlight.SwapRemove(i);
    }
    return m_kInFlight.m_uCount == 0;
}

void ZrTaskWorkflowGroup::WaitAll()
{
    Scope scope(this);
    Flush();
    for (u32 i = 0; i < m_kInFlight.m_uCount; ++i)
        m_kInFlight.m_ppData[i]->Wait();
    for (u32 i = 0; i < m_kInFlight.m_uCount; ++i)
        if (!m_kFinished.Push(m_kInFlight.m_ppData[i]))
            m_kInFlight.m_ppData[i]->Release();
    m_kInFlight.Clear();
}

void ZrTaskWorkflowGroup::ClearHeld()
{
    Flush();
    for (u32 i = 0; i < m_kInFlight.m_uCount; ++i)
        m_kInFlight.m_ppData[i]->Release();
    for (u32 i = 0; i < m_kFinished.m_uCount; ++i)
        m_kFinished.m_ppData[i]->Release();
    // Those still queued were refused; they hold the reference QueueWorkflow took.
    for (u32 i = 0; i < m_kQueued.m_uCount; ++i)
        m_kQueued.m_ppData[i]->Release();
    m_kQueued.Clear();
    m_kInFlight.Clear();
    m_kFinished.Clear();
}

void ZrTaskWorkflowGroup::Clear()
{
    Scope scope(this);
    ClearHeld();
}

void ZrTaskWorkflowGroup::Release()
{
    if (m_iCount.fetch_sub(1) != 1)
        return;
    Clear();
    ZrTaskPool& pool = m_bThreadSafe ? s_kLockedPool : s_kUnlockedPool;
    if (!pool.Push(this)) {
        m_kQueued.Free();
        m_kInFlight.Free();
        m_kFinished.Free();
        if (m_pLock) {
            m_pLock->~ZrMutex();
            ZrAllocator::Free(m_pLock);
        }
        ZrAllocator::Free(this);
    }
}

void ZrTaskWorkflowGroup::DestroyPools()
{
    auto destroy = [](void* object) {
        ZrTaskWorkflowGroup* group = static_cast<ZrTaskWorkflowGroup*>(object);
        group->m_kQueued.Free();
        group->m_kInFlight.Free();
        group->m_kFinished.Free();
        if (group->m_pLock) {
            group->m_pLock->~ZrMutex();
            ZrAllocator::Free(group->m_pLock);
        }
        ZrAllocator::Free(group);
    };
    s_kLockedPool.Destroy(destroy);
    s_kUnlockedPool.Destroy(destroy);
}
