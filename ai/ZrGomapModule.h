// ZrGomapModule: the planner library's module. Its start-up makes the module's singletons in a fixed order (the
// planner logger, the gameplay scripts, the definitions library, the schedules library, the update budget, the
// timed-modifier library, the gomap factory with its world-status registry and lock, the plan-graph manager) and
// then the process-wide status lock; its shutdown destroys the lock first, then the singletons in the order 8, 7,
// 6, 3, 4, 5, 2, 1. Each singleton has a pointer and a state word; outside the module's lifetime the pointers are
// null, the status sets run without a lock and planners are made without a shared world status.
//
// Index: ZrGomapLogger, ZrGomapModule.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrLibraryModule.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

// The planner's logger: four notification slots that do nothing in this game.
class ZrGomapLogger : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ~ZrGomapLogger() override = default;
    virtual void OnActionStarted() {}
    virtual void OnActionEnded() {}
    virtual void OnReplan() {}
    virtual void OnScriptFunctionCalled() {}
};

class ZrGomapModule : public ZrLibraryModule
{
public:
    enum ESingleton : u32
    {
        SINGLETON_LOGGER = 0,
        SINGLETON_GAMEPLAY_SCRIPTS = 1,
        SINGLETON_SPECS_LIBRARY = 2,
        SINGLETON_SCHEDULES_LIBRARY = 3,
        SINGLETON_UPDATE_BUDGET = 4,
        SINGLETON_MODIFIERS_LIBRARY = 5,
        SINGLETON_FACTORY = 6,
        SINGLETON_GRAPH_MANAGER = 7,
        SINGLETON_COUNT = 8,
    };
    // A singleton's state word.
    enum EState : u32
    {
        STATE_NONE = 0,
        STATE_CREATING = 1,
        STATE_ALIVE = 2,
        STATE_DESTROYING = 3,
        STATE_DESTROYED = 4,
    };
    struct Event
    {
        u32 m_uSingleton;
        bool m_bCreated;
    };

    static ZrGomapModule* Get();
    void StartDependencies() override;
    void StartUp() override;
    void ShutDown() override;

    static u32 GetState(u32 singleton);
    // Null outside the singleton's lifetime.
    static void* GetSingleton(u32 singleton);
    static ZrGomapLogger* GetLogger();
    // Every creation and destruction in order since the process began.
    static const std::vector<Event>& GetEvents();
};
