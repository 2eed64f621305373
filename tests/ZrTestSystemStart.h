// ZrTestSystemStart: starts the core once per test process (when nothing started it) and builds the reflection
// modules a test needs, so suites of one binary can run in any order.
#pragma once

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrSystem.h"
#include "rtti/ZrRttiManager.h"

#include <initializer_list>

class ZrTestCoreRootModule : public ZrLibraryModule
{
public:
    void StartDependencies() override { ZrLibraryModule::Start(ZrCoreLibraryModule::Get()); }
};

// Starts the core when it is not running, then builds each given reflection module (once per registry).
inline void ZrTestStartSystem(std::initializer_list<u32> rttiModules)
{
    static ZrTestCoreRootModule s_kRoot;
    if (ZrSystem::GetState() != ZrSystem::STATE_RUNNING) {
        ZrStartOptions options;
        options.m_pRootModule = &s_kRoot;
        ZrSystem::Start(options);
    }
    for (u32 module : rttiModules)
        ZrRttiManager::InitModule(module);
}
