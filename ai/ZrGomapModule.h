// ZrGomapModule: the planner library's module. Its start-up makes the gomap factory (with its world-status registry
// and lock) and then the process-wide status lock; its shutdown destroys the lock first and the factory after it.
// Outside that window the status sets run without a lock and planners are made without a shared world status.
#pragma once

#include "core/ZrLibraryModule.h"

class ZrGomapModule : public ZrLibraryModule
{
public:
    static ZrGomapModule* Get();

    void StartDependencies() override;
    void StartUp() override;
    void ShutDown() override;
};
