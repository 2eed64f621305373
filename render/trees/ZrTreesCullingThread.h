// ZrTreesCullingThread: a worker that runs the trees' prepared cull tasks (registered once per forest view) and
// population tasks (one batch of grass cells) on request, holding its recursive lock while a batch runs, and
// signals the manager's completion semaphore after every batch.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrSemaphore.h"
#include "core/ZrThread.h"
#include "platform/ZrTypes.h"
#include "platform/treekit/ZrTreeKit.h"

#include <vector>

class ZrTreesCullingThread : public ZrThread
{
public:
    // One prepared job: kinds 0 to 2 cull, 3 populates.
    struct ZrTreesCullingThreadTask
    {
        u32 m_uKind = 0;
        ZrTreeKit::CView* m_pView = nullptr;
        const ZrTreeKit::CForest* m_pTarget = nullptr;
        ZrTreeKit::CVisibleInstances* m_pResult = nullptr;
        const ZrTreeKit::CView* m_pSourceView = nullptr;
        // Population: the grass generator's cell population with its own arguments.
        void (*m_pfnPopulate)(void* generator, void* blades, void* cell, const f32* bounds) = nullptr;
        void* m_pGenerator = nullptr;
        void* m_pBlades = nullptr;
        void* m_pCell = nullptr;
        f32 m_afBounds[6] = {};
    };

    // done: the manager's completion semaphore, released once per batch.
    ZrTreesCullingThread(const char* name, ZrSemaphore* done);
    ~ZrTreesCullingThread() override;

    // Logs "Cannot start the %s thread." when the base refuses.
    bool Start() override;
    // Wakes the body and waits for it to end.
    void Stop();

    u32 AddCullTask(u32 kind, ZrTreeKit::CView* view, const ZrTreeKit::CForest* target,
                    ZrTreeKit::CVisibleInstances* result, const ZrTreeKit::CView* sourceView);
    // Ignored for an unknown index or while a cull batch is pending; an index queued twice runs once.
    void QueueCullTask(u32 index);
    u32 GetQueuedCullTaskCount();
    u32 GetCullTaskCount();
    // False while a batch of the kind is pending.
    bool StartCulling();
    u32 AddPopulateTask(void (*populate)(void*, void*, void*, const f32*), void* generator, void* blades, void* cell,
                        const f32* bounds);
    // Only while no population batch is pending (the grass generator's rule), so without the lock.
    void ClearPopulateTasks() { m_aPopulateTasks.clear(); }
    bool StartPopulation();

    void Run() override;

private:
    void Enter();
    void Leave();
    void RunCullTask(const ZrTreesCullingThreadTask& task);

    u32 m_uiOwnerThread = 0;
    i32 m_iLockDepth = 0;
    ZrMutex m_kMutex;
    ZrSemaphore m_kWakeUp;
    ZrSemaphore* m_pDone;
    bool m_bCullDone = true, m_bPopulateDone = true;
    bool m_bCullRequested = false, m_bPopulateRequested = false;
    std::vector<ZrTreesCullingThreadTask> m_aCullTasks;
    std::vector<ZrTreesCullingThreadTask> m_aPopulateTasks;
    std::vector<u32> m_auiQueuedCullTasks;
};
