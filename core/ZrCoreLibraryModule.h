// ZrCoreLibraryModule: the core library's module; its start-up brings up the foundation services in a fixed order.
#pragma once

#include "core/ZrLibraryModule.h"

class ZrCoreLibraryModule : public ZrLibraryModule
{
public:
    // Start-up steps, in the order they run. Reflection, file system, scripting, network and events live in later
    // folders: they fill their places from static initialisation (SetStartStep); an unfilled place is skipped.
    enum EStartStep : u32
    {
        START_PERF_TIMER_FREQUENCY,
        START_FAILURE_HANDLERS,
        START_DEFAULT_PARTITION_INITIALIZER,
        START_TYPE_REGISTRY,
        START_CORE_CLASSES,
        START_THREAD_SYSTEM, // from here on the process is multi-threaded
        START_STRING_TABLES,
        START_REGEXP_MEMORY_HOOKS,
        START_FILE_SYSTEM,
        START_LOGGER,
        START_PHYSICAL_MEMORY,
        START_SETTINGS_MUTEX,
        START_SCRIPT_MANAGER,
        START_SCRIPT_CACHE_MANAGER,
        START_XML_DOC_MANAGER,
        START_NETWORK,
        START_EVENTS_MANAGER,
        START_TASK_SCHEDULER,
        START_STEP_COUNT
    };

    // Shutdown steps, in the order they run: close to the reverse of the start-up, not exactly it.
    enum EShutdownStep : u32
    {
        SHUTDOWN_TASK_SCHEDULER,
        SHUTDOWN_EVENTS_MANAGER,
        SHUTDOWN_SCRIPT_CACHE_MANAGER,
        SHUTDOWN_SCRIPT_MANAGER,
        SHUTDOWN_NETWORK,
        SHUTDOWN_XML_DOC_MANAGER,
        SHUTDOWN_SETTINGS_MUTEX,
        SHUTDOWN_LOGGER,
        SHUTDOWN_FILE_SYSTEM,
        SHUTDOWN_REGEXP_MEMORY_HOOKS,
        SHUTDOWN_PATHS_AND_APPLICATION_NAME,
        SHUTDOWN_STRING_TABLES,
        SHUTDOWN_THREAD_SYSTEM, // single-threaded again
        SHUTDOWN_TYPE_REGISTRY,
        SHUTDOWN_PROCESS_EXITING,
        SHUTDOWN_STEP_COUNT
    };

    using StepFunction = void (*)();
    // Called before each step that has a function; lets a caller watch the order.
    using StepObserver = void (*)(bool bStarting, u32 step, void* context);

    // The core module; other modules' StartDependencies start it through ZrLibraryModule::Start.
    static ZrLibraryModule* Get();

    // Fill (or, with null, empty) a step's place. Called during static initialisation, before any start-up.
    static void SetStartStep(EStartStep step, StepFunction function);
    static void SetShutdownStep(EShutdownStep step, StepFunction function);
    static StepFunction GetStartStep(EStartStep step);
    static StepFunction GetShutdownStep(EShutdownStep step);
    static void SetStepObserver(StepObserver observer, void* context);

    void StartUp() override;
    void ShutDown() override;
};
