// ZrTaskWorkflow: creation from the pool, filling, waiting and release back to the pool.
#include "core/ZrTaskWorkflow.h"

#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"

#include <new>

namespace
{
ZrTaskPool s_kWorkflowPool;
}

ZrTaskWorkflow* ZrTaskWorkflow::Create()
{
    ZrTaskWorkflow* workflow = static_cast<ZrTaskWorkflow*>(s_kWorkflowPool.Pop());
    if (!workflow) {
        void* memory = ZrAllocator::Alloc(sizeof(ZrTaskWorkflow), alignof(ZrTaskWorkflow));
        if (!memory) {
            ZR_LOG_ERROR("ZrTaskWorkflow::Create: out of memory\n");
            return nullptr;
        }
        workflow = new (memory) ZrTaskWorkflow();
        workflow->m_kTasks.Init();
        workflow->m_kPredecessors.Init();
    }
    workflow->m_iCount.store(1);
    workflow->m_uState.store(STATE_NEW | (DEFAULT_PRIORITY << PRIORITY_SHIFT));
    workflow->m_kTasks.Clear();
    workflow->m_kPredecessors.Clear();
    return workflow;
}

ZrTaskWorkflow* ZrTaskWorkflow::CreateWithTask(ZrTask* task)
{
    ZrTaskWorkflow* workflow = Create();
    if (workflow)
        workflow->AddTask(task);
    return workflow;
}

bool ZrTaskWorkflow::AddTask(ZrTask* task)
{
    if (!task)
        return false;
    if (GetState() == STATE_PENDING) {
        ZR_LOG_ERROR("ZrTaskWorkflow::AddTask: the workflow is being executed\n");
        return false;
    }
    if (!m_kTasks.Push(task)) {
        ZR_LOG_ERROR("ZrTaskWorkflow::AddTask: out of memory\n");
        return false;
    }
    task->AddRef();
    return true;
}

bool ZrTaskWorkflow::AddPredecessor(ZrTaskWorkflow* predecessor)
{
    if (!predecessor || predecessor == this) {
        ZR_LOG_ERROR("ZrTaskWorkflow::AddPredecessor: invalid predecessor\n");
        return false;
    }
    if (!m_kPredecessors.Push(predecessor)) {
        ZR_LOG_ERROR("ZrTaskWorkflow::AddPredecessor: out of memory\n");
        return false;
    }
    predecessor->AddRef();
    return true;
}

u32 ZrTaskWorkflow::Wait() const
{
    u32 state;
    while ((state = GetState()) == STATE_PENDING)
        ZrSleep(0);
    return state;
}

void ZrTaskWorkflow::Release()
{
    if (m_iCount.fetch_sub(1) != 1)
        return;
    for (u32 i = m_kTasks.m_uCount; i-- > 0;)
        m_kTasks.m_ppData[i]->Release();
    for (u32 i = m_kPredecessors.m_uCount; i-- > 0;)
        m_kPredecessors.m_ppData[i]->Release();
    m_kTasks.Clear();
    m_kPredecessors.Clear();
    m_uState.store(STATE_FREE);
    if (!s_kWorkflowPool.Push(this)) {
        m_kTasks.Free();
        m_kPredecessors.Free();
        ZrAllocator::Free(this);
    }
}

void ZrTaskWorkflow::DestroyPool()
{
    s_kWorkflowPool.Destroy([](void* object) {
        ZrTaskWorkflow* workflow = static_cast<ZrTaskWorkflow*>(object);
        workflow->m_kTasks.Free();
        workflow->m_kPredecessors.Free();
        ZrAllocator::Free(workflow);
    });
}

i32 ZrTaskWorkflow::GetPoolCount()
{
    return s_kWorkflowPool.GetCount();
}
