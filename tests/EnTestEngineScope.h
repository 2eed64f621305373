// EnTestEngineScope: starts the engine and its main library for a test when nothing runs them yet, and stops only
// what it started, so engine suites of one test process leave each other (and the start-up tests) as they were. A
// scene framework started inside the scope holds its engine (the framework's shutdown then stops it); a suite that
// needs the framework's own engine (the program's allocator) starts the framework before its scope.
#pragma once

#include "core/ZrLogger.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnSystem.h"

class EnTestEngineScope
{
public:
    EnTestEngineScope()
    {
        ZrLogger::Create();
        if (!EnIsEngineStarted()) {
            EnEngineStartup();
            m_bStartedEngine = true;
        }
        // Another suite may have dropped the static registrations; the library starts here then.
        if (!EnMainSDM::IsInitialized()) {
            EnMainSDM::Init();
            m_bStartedMain = true;
        }
    }
    ~EnTestEngineScope()
    {
        if (m_bStartedMain)
            EnMainSDM::Shutdown();
        if (m_bStartedEngine)
            EnEngineShutdown();
    }
    EnTestEngineScope(const EnTestEngineScope&) = delete;
    EnTestEngineScope& operator=(const EnTestEngineScope&) = delete;

private:
    bool m_bStartedEngine = false;
    bool m_bStartedMain = false;
};
