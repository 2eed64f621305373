// ZrTestServiceScope: starts a core service for a test only when nothing runs it yet and stops it only then, so
// the suites of one test process leave each other's services, and a started system's, as they found them.
#pragma once

#include "core/ZrTaskScheduler.h"
#include "core/ZrThreadSystem.h"
#include "core/ZrXmlDocManager.h"

// start: true when the service runs afterwards; stop: ends it; running: whether someone runs it already.
template <bool (*IsUp)(), bool (*StartService)(), void (*StopService)()>
class ZrTestServiceScope
{
public:
    ZrTestServiceScope() = default;
    ZrTestServiceScope(const ZrTestServiceScope&) = delete;
    ZrTestServiceScope& operator=(const ZrTestServiceScope&) = delete;
    ~ZrTestServiceScope() { Stop(); }

    bool Start()
    {
        if (m_bStarted || IsUp())
            return true;
        m_bStarted = StartService();
        return m_bStarted;
    }

    void Stop()
    {
        if (m_bStarted)
            StopService();
        m_bStarted = false;
    }

    bool Started() const { return m_bStarted; }

private:
    bool m_bStarted = false;
};

namespace ZrTestServices
{
inline bool ThreadSystemUp()
{
    return ZrThreadSystem::IsRunning();
}
inline bool XmlDocManagerUp()
{
    return ZrXmlDocManager::GetInstance() != nullptr;
}
inline bool TaskSchedulerUp()
{
    return ZrTaskScheduler::Get() != nullptr;
}
} // namespace ZrTestServices

using ZrTestThreadSystemScope =
    ZrTestServiceScope<ZrTestServices::ThreadSystemUp, ZrThreadSystem::Start, ZrThreadSystem::Shutdown>;

// The task system's workers: the thread system, then the scheduler on it; stopped in the other order.
class ZrTestWorkersScope
{
public:
    ZrTestWorkersScope() = default;
    ZrTestWorkersScope(const ZrTestWorkersScope&) = delete;
    ZrTestWorkersScope& operator=(const ZrTestWorkersScope&) = delete;
    ~ZrTestWorkersScope() { Stop(); }

    bool Start() { return m_kThreads.Start() && m_kScheduler.Start(); }
    void Stop()
    {
        m_kScheduler.Stop();
        m_kThreads.Stop();
    }

private:
    ZrTestThreadSystemScope m_kThreads;
    ZrTestServiceScope<ZrTestServices::TaskSchedulerUp, ZrTaskScheduler::Start, ZrTaskScheduler::Shutdown> m_kScheduler;
};

// The document manager a running system owns is lent to the test: it starts and ends with an empty cache, so no
// document read from another test's folder answers for this test's path, and gets its switches back.
class ZrTestXmlDocManagerScope
{
public:
    ZrTestXmlDocManagerScope() = default;
    ZrTestXmlDocManagerScope(const ZrTestXmlDocManagerScope&) = delete;
    ZrTestXmlDocManagerScope& operator=(const ZrTestXmlDocManagerScope&) = delete;
    ~ZrTestXmlDocManagerScope() { Stop(); }

    bool Start()
    {
        if (!m_kOwn.Start())
            return false;
        if (!m_kOwn.Started() && !m_bLent) {
            ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
            m_bLent = true;
            m_bReload = manager->GetReload();
            m_bFilterEnabled = manager->IsFilterEnabled();
            manager->FlushCache();
        }
        return true;
    }

    void Stop()
    {
        ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
        if (m_bLent && manager) {
            manager->FlushCache();
            manager->SetReload(m_bReload);
            manager->SetFilterEnabled(m_bFilterEnabled);
        }
        m_bLent = false;
        m_kOwn.Stop();
    }

private:
    ZrTestServiceScope<ZrTestServices::XmlDocManagerUp, ZrXmlDocManager::Create, ZrXmlDocManager::Destroy> m_kOwn;
    bool m_bLent = false;
    bool m_bReload = false;
    bool m_bFilterEnabled = false;
};
