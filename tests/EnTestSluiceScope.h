// EnTestSluiceScope: the engine with its task pool for a test suite, and a worker count set per test.
#pragma once

#include "engine/sluice/EnSluiceScheduler.h"
#include "tests/EnTestEngineScope.h"

class EnTestSluiceScope
{
public:
    EnTestSluiceScope()
    {
        // Another suite may have dropped the static registrations; the library starts here then.
        if (!EnSluiceIsStarted()) {
            EnSluiceStartup();
            m_bStarted = true;
        }
    }
    ~EnTestSluiceScope()
    {
        if (m_bStarted)
            EnSluiceShutdown();
    }
    EnTestSluiceScope(const EnTestSluiceScope&) = delete;
    EnTestSluiceScope& operator=(const EnTestSluiceScope&) = delete;

    static EnSluiceScheduler* Scheduler() { return EnSluiceScheduler::Get(); }

private:
    EnTestEngineScope m_kEngine;
    bool m_bStarted = false;
};
