// ZrTreesCullingThread: batches run under the thread's recursive lock, so the main thread's queueing and requests
// wait for a running batch; the cull batch is served before the population batch.
#include "render/trees/ZrTreesCullingThread.h"

#include "core/ZrLogger.h"

#include <algorithm>

ZrTreesCullingThread::ZrTreesCullingThread(const char* name, ZrSemaphore* done)
    : ZrThread(name, 64 * 1024), m_pDone(done)
{
    m_aCullTasks.reserve(8);
    m_auiQueuedCullTasks.reserve(8);
}

ZrTreesCullingThread::~ZrTreesCullingThread() = default;

void ZrTreesCullingThread::Enter()
{
    const u32 self = ZrThread::GetCurrentThreadIndex();
    // Only the holder ever finds its own index here, so the depth is touched by the holder alone.
    if (__atomic_load_n(&m_uiOwnerThread, __ATOMIC_RELAXED) == self) {
        ++m_iLockDepth;
        return;
    }
    m_kMutex.Lock();
    __atomic_store_n(&m_uiOwnerThread, self, __ATOMIC_RELAXED);
    m_iLockDepth = 1;
}

void ZrTreesCullingThread::Leave()
{
    if (--m_iLockDepth == 0) {
        __atomic_store_n(&m_uiOwnerThread, 0u, __ATOMIC_RELAXED);
        m_kMutex.Unlock();
    }
}

bool ZrTreesCullingThread::Start()
{
    if (!ZrThread::Start()) {
        ZR_LOG_ERROR("Cannot start the %s thread.\n", GetName());
        return false;
    }
    return true;
}

void ZrTreesCullingThread::Stop()
{
    RequestStop();
    m_kWakeUp.Release();
    Join();
}

u32 ZrTreesCullingThread::AddCullTask(u32 kind, ZrTreeKit::CView* view, const ZrTreeKit::CForest* target,
                                      ZrTreeKit::CVisibleInstances* result, const ZrTreeKit::CView* sourceView)
{
    Enter();
    ZrTreesCullingThreadTask task;
    task.m_uKind = kind;
    task.m_pView = view;
    task.m_pTarget = target;
    task.m_pResult = result;
    task.m_pSourceView = sourceView;
    m_aCullTasks.push_back(task);
    const u32 index = u32(m_aCullTasks.size() - 1);
    Leave();
    return index;
}

void ZrTreesCullingThread::QueueCullTask(u32 index)
{
    Enter();
    if (index < m_aCullTasks.size() && m_bCullDone &&
        std::find(m_auiQueuedCullTasks.begin(), m_auiQueuedCullTasks.end(), index) == m_auiQueuedCullTasks.end())
        m_auiQueuedCullTasks.push_back(index);
    Leave();
}

u32 ZrTreesCullingThread::GetQueuedCullTaskCount()
{
    Enter();
    const u32 count = u32(m_auiQueuedCullTasks.size());
    Leave();
    return count;
}

u32 ZrTreesCullingThread::GetCullTaskCount()
{
    Enter();
    const u32 count = u32(m_aCullTasks.size());
    Leave();
    return count;
}

bool ZrTreesCullingThread::StartCulling()
{
    Enter();
    if (!m_bCullDone) {
        Leave();
        return false;
    }
    m_bCullRequested = true;
    m_bCullDone = false;
    Leave();
    m_kWakeUp.Release();
    return true;
}

u32 ZrTreesCullingThread::AddPopulateTask(void (*populate)(void*, void*, void*, const f32*), void* generator,
                                          void* blades, void* cell, const f32* bounds)
{
    Enter();
    ZrTreesCullingThreadTask task;
    task.m_uKind = 3;
    task.m_pfnPopulate = populate;
    task.m_pGenerator = generator;
    task.m_pBlades = blades;
    task.m_pCell = cell;
    if (bounds)
        std::copy(bounds, bounds + 6, task.m_afBounds);
    m_aPopulateTasks.push_back(task);
    const u32 index = u32(m_aPopulateTasks.size() - 1);
    Leave();
    return index;
}

bool ZrTreesCullingThread::StartPopulation()
{
    Enter();
    if (!m_bPopulateDone) {
        Leave();
        return false;
    }
    m_bPopulateRequested = true;
    m_bPopulateDone = false;
    Leave();
    m_kWakeUp.Release();
    return true;
}

void ZrTreesCullingThread::RunCullTask(const ZrTreesCullingThreadTask& task)
{
    if (!task.m_pTarget || !task.m_pView || !task.m_pResult)
        return;
    switch (task.m_uKind) {
    case 0:
        task.m_pTarget->CullAndComputeLOD(*task.m_pView, *task.m_pResult, true);
        break;
    case 1:
        if (task.m_pSourceView)
            task.m_pView->TakeLodReferenceFrom(*task.m_pSourceView);
        task.m_pTarget->CullAndComputeLOD(*task.m_pView, *task.m_pResult, false);
        break;
    case 2:
        // The kit's other culling operation is its cull without levels of detail; this kit has one cull.
        task.m_pTarget->CullAndComputeLOD(*task.m_pView, *task.m_pResult, false);
        break;
    default:
        break;
    }
}

void ZrTreesCullingThread::Run()
{
    while (!IsStopRequested()) {
        Enter();
        const bool idle = m_bCullDone && m_bPopulateDone;
        Leave();
        if (idle)
            m_kWakeUp.Acquire();
        if (IsStopRequested())
            break;
        Enter();
        if (m_bCullRequested) {
            if (!m_bCullDone) {
                for (u32 index : m_auiQueuedCullTasks)
                    RunCullTask(m_aCullTasks[index]);
                m_auiQueuedCullTasks.clear();
                m_bCullDone = true;
            }
            m_bCullRequested = false;
            m_pDone->Release();
        } else if (m_bPopulateRequested) {
            if (!m_bPopulateDone) {
                for (const ZrTreesCullingThreadTask& task : m_aPopulateTasks)
                    if (task.m_uKind == 3 && task.m_pfnPopulate)
                        task.m_pfnPopulate(task.m_pGenerator, task.m_pBlades, task.m_pCell, task.m_afBounds);
                m_aPopulateTasks.clear();
                m_bPopulateDone = true;
            }
            m_bPopulateRequested = false;
            m_pDone->Release();
        }
        Leave();
    }
}
