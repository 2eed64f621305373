// ZrLibraryModule: one static object per code library; starting a module starts the modules it needs first, depth first.
#pragma once

#include "platform/ZrTypes.h"

// Life states of library modules and of the service objects their start-ups create in static storage.
// A service's process-wide pointer is set when it reaches RUNNING and cleared before STOPPED.
enum ELifeState : u32
{
    LIFE_STATE_CONSTRUCTED = 0,
    LIFE_STATE_STARTING = 1,
    LIFE_STATE_RUNNING = 2,
    LIFE_STATE_STOPPING = 3,
    LIFE_STATE_STOPPED = 4,
};

class ZrLibraryModule
{
public:
    ZrLibraryModule() = default;
    virtual ~ZrLibraryModule() = default;
    ZrLibraryModule(const ZrLibraryModule&) = delete;
    ZrLibraryModule& operator=(const ZrLibraryModule&) = delete;

    // Starts, through Start, the modules this library needs (every module but the core's starts the core module).
    virtual void StartDependencies() {}
    // Registers the library's classes and creates its services.
    virtual void StartUp() {}
    // Undoes StartUp.
    virtual void ShutDown() {}

    // Null is ignored; a module that is running (or still starting: a dependency cycle) is left alone.
    static void Start(ZrLibraryModule* module);
    // Shuts the modules down from the one started last to the one started first.
    static void ShutdownAll();
    // The module started last; modules follow through m_pNext. Null when none runs.
    static ZrLibraryModule* GetListHead();

    ZrLibraryModule* m_pNext = nullptr;
    u32 m_uState = LIFE_STATE_CONSTRUCTED;
};
