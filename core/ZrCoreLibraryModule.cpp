// ZrCoreLibraryModule: the ordered step tables of the core start-up and shutdown and the module object itself.
#include "core/ZrCoreLibraryModule.h"

#include "core/ZrLogger.h"
#include "core/ZrMemoryPartition.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrProcess.h"
#include "core/ZrStringTable.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrThreadSystem.h"

namespace
{
void InitPerfTimerFrequency()
{
    ZrPerfTimer::InitFrequency();
}

void AddDefaultPartitionInitializer()
{
    // Once per process: the initializer table is not emptied by a shutdown.
    static bool s_bAdded = false;
    if (s_bAdded)
        return;
    s_bAdded = true;
    if (ZrMemoryPartition::Initializer* init = ZrMemoryPartition::AddInitializer(&ZrMemoryPartition::GetDefault())) {
        init->m_uInitialBlockSize = 8388608;
        init->m_uMinExtraBlockSize = 524288;
    }
}

void StartThreadSystem()
{
    ZrThreadSystem::Start();
}

void ShutdownThreadSystem()
{
    ZrThreadSystem::Shutdown();
}

void CreateStringTables()
{
    ZrStringTable::Create();
}

void DestroyStringTables()
{
    ZrStringTable::Destroy();
}

void UpdatePhysicalMemory()
{
    ZrProcess::UpdateTotalPhysicalMemory();
}

void CreateLogger()
{
    ZrLogger::Create();
}

void DestroyLogger()
{
    ZrLogger::Destroy();
}

void StartTaskScheduler()
{
    ZrTaskScheduler::Start();
}

void ShutdownTaskScheduler()
{
    ZrTaskScheduler::Shutdown();
}

void SetProcessExiting()
{
    // Later joins of threads return at once.
    ZrProcess::SetExiting();
}

// Constant-initialised, so later folders can fill places from their static initialisers in any order.
// A null place is a service that has not landed yet.
ZrCoreLibraryModule::StepFunction s_apStartSteps[ZrCoreLibraryModule::START_STEP_COUNT] = {
    InitPerfTimerFrequency,
    nullptr, // failure handlers (ZrInstallFailureHandlers)
    AddDefaultPartitionInitializer,
    nullptr, // type registry: rtti/
    nullptr, // core classes: rtti/
    StartThreadSystem,
    CreateStringTables,
    nullptr, // regular-expression memory hooks
    nullptr, // file system (InitDrives)
    CreateLogger,
    UpdatePhysicalMemory,
    nullptr, // settings table's mutex
    nullptr, // script manager
    nullptr, // script cache manager
    nullptr, // XML document manager
    nullptr, // network (ZrNetworkStartup)
    nullptr, // events manager
    StartTaskScheduler,
};

ZrCoreLibraryModule::StepFunction s_apShutdownSteps[ZrCoreLibraryModule::SHUTDOWN_STEP_COUNT] = {
    ShutdownTaskScheduler,
    nullptr, // events manager
    nullptr, // script cache manager
    nullptr, // script manager
    nullptr, // network (ZrNetworkShutdown)
    nullptr, // XML document manager
    nullptr, // settings table's mutex
    DestroyLogger,
    nullptr, // file system (ShutdownDrives)
    nullptr, // regular-expression memory hooks
    nullptr, // path constants and the application name
    DestroyStringTables,
    ShutdownThreadSystem,
    nullptr, // type registry: rtti/
    SetProcessExiting,
};

ZrCoreLibraryModule::StepObserver s_pObserver = nullptr;
void* s_pObserverContext = nullptr;

ZrCoreLibraryModule s_kCoreModule;
} // namespace

ZrLibraryModule* ZrCoreLibraryModule::Get()
{
    return &s_kCoreModule;
}

void ZrCoreLibraryModule::SetStartStep(EStartStep step, StepFunction function)
{
    if (step < START_STEP_COUNT)
        s_apStartSteps[step] = function;
}

void ZrCoreLibraryModule::SetShutdownStep(EShutdownStep step, StepFunction function)
{
    if (step < SHUTDOWN_STEP_COUNT)
        s_apShutdownSteps[step] = function;
}

ZrCoreLibraryModule::StepFunction ZrCoreLibraryModule::GetStartStep(EStartStep step)
{
    return step < START_STEP_COUNT ? s_apStartSteps[step] : nullptr;
}

ZrCoreLibraryModule::StepFunction ZrCoreLibraryModule::GetShutdownStep(EShutdownStep step)
{
    return step < SHUTDOWN_STEP_COUNT ? s_apShutdownSteps[step] : nullptr;
}

void ZrCoreLibraryModule::SetStepObserver(StepObserver observer, void* context)
{
    s_pObserver = observer;
    s_pObserverContext = context;
}

void ZrCoreLibraryModule::StartUp()
{
    for (u32 i = 0; i < START_STEP_COUNT; ++i) {
        StepFunction function = s_apStartSteps[i];
        if (!function)
            continue;
        if (s_pObserver)
            s_pObserver(true, i, s_pObserverContext);
        function();
    }
}

void ZrCoreLibraryModule::ShutDown()
{
    for (u32 i = 0; i < SHUTDOWN_STEP_COUNT; ++i) {
        StepFunction function = s_apShutdownSteps[i];
        if (!function)
            continue;
        if (s_pObserver)
            s_pObserver(false, i, s_pObserverContext);
        function();
    }
}
