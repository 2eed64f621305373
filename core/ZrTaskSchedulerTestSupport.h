// ZrTaskSchedulerTestSupport: jobs, log counting and scheduler start-up shared by the task system's tests.
#pragma once

#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrThread.h"
#include "core/ZrThreadSystem.h"
#include "tests/ZrLogCapture.h"

#include <atomic>
#include <string>

// Records when (in a shared sequence) and on which thread it ran; can be held at a gate until opened.
struct ZrTestRecordJob : public ZrTaskJob
{
    std::atomic<i32>* m_pSequence = nullptr;
    std::atomic<bool>* m_pGate = nullptr; // null: runs straight through
    std::atomic<i32> m_iOrder{-1};
    std::atomic<u32> m_uThread{0};
    std::atomic<i32> m_iRuns{0};
    std::atomic<bool> m_bStarted{false};
    u32 m_uSleepMs = 0;

    void Invoke() override
    {
        m_uThread.store(ZrThread::GetCurrentThreadIndex());
        m_bStarted.store(true);
        if (m_uSleepMs)
            ZrSleep(m_uSleepMs);
        while (m_pGate && !m_pGate->load())
            ZrSleep(1);
        m_iRuns.fetch_add(1);
        if (m_pSequence)
            m_iOrder.store(m_pSequence->fetch_add(1));
    }
};

// Fresh log rings, the thread system (mask 0: the machine's own affinity) and the scheduler.
inline bool ZrTestStartScheduler(u32 mask)
{
    ZrLogger::Destroy();
    ZrLogger::Create();
    ZrPerfTimer::InitFrequency();
    if (!(mask ? ZrThreadSystem::StartWithAffinityMask(mask) : ZrThreadSystem::Start()))
        return false;
    return ZrTaskScheduler::Start();
}

inline void ZrTestStopScheduler()
{
    ZrTaskScheduler::Shutdown();
    ZrThreadSystem::Shutdown();
}
