// ZrSceneFrameworkModule: the scene framework's library module: its start hooks the engine layer into the program
// (memory, assertions, log texts, message boxes, files), starts the engine when nobody did, registers reflection
// module 3 and creates the framework's shared objects, through one ordered table of start steps and one of stops.
#pragma once

#include "core/ZrLibraryModule.h"

class ZrSceneFrameworkModule : public ZrLibraryModule
{
public:
    // Start-up steps, in the order they run. A step whose class has not landed yet is an empty place: its class
    // reports the missing shared object when it is used.
    enum EStartStep : u32
    {
        START_ENGINE_MEMORY,            // memory adapter; starts the engine unless it runs already
        START_REGISTER_TYPES,           // reflection module 3
        START_ENGINE_ASSERT_HOOK,
        START_ENGINE_LOG_SINK,
        START_ENGINE_FILES_LOADER,
        START_ENGINE_MESSAGE_BOX_HOOK,
        START_REPLAY_TIME_LINE_MANAGER,
        START_TEXTURE_NAME,             // the engine shared string "ZrTexture"
        START_GAME_STREAM,
        START_DESCRIPTOR_DATA,
        START_MESH_STATIC,
        START_SPHERE_VOLUME_POINTS,
        START_ENVIRONMENT_MANAGER,
        START_ENGINE_CONTROLLER_MANAGER,
        START_DEFERRED_RELEASE,
        START_HEIGHT_MAP_CREATOR,       // engine stream create function of "ZrHeightMap"
        START_EFFECT,
        START_LINK_GROUP,
        START_GPU_PROGRAM_CACHE,
        START_STEP_COUNT
    };

    // Stops, in the order they run; each belongs to one of the eight shutdown steps (GetShutdownStepNumber).
    enum EStop : u32
    {
        STOP_GPU_PROGRAM_CACHE,         // step 1
        STOP_LINK_GROUP,                // step 1
        STOP_EFFECT,                    // step 1
        STOP_HEIGHT_MAP_CREATOR,        // step 2
        STOP_DEFERRED_RELEASE,          // step 3
        STOP_ENGINE_CONTROLLER_MANAGER, // step 4
        STOP_ENVIRONMENT_MANAGER,       // step 4
        STOP_VOLUME_POINTS,             // step 5: capsule, sphere and box tables
        STOP_DESCRIPTOR_DATA,           // step 6
        STOP_GAME_STREAM,               // step 6
        STOP_MESH_STATIC,               // step 6
        STOP_TEXTURE_NAME,              // step 6
        STOP_REPLAY_TIME_LINE_MANAGER,  // step 6
        STOP_ENGINE_MESSAGE_BOX_HOOK,   // step 7
        STOP_ENGINE_FILES_LOADER,       // step 7
        STOP_ENGINE_LOG_SINK,           // step 7
        STOP_ENGINE_ASSERT_HOOK,        // step 7
        STOP_ENGINE_MEMORY,             // step 8: stops the engine when it was started here
        STOP_COUNT
    };

    // The module-owned hook objects and the deferred release queue carry a state each.
    enum EHook : u32
    {
        HOOK_ENGINE_MEMORY,
        HOOK_ENGINE_ASSERT,
        HOOK_ENGINE_LOG_SINK,
        HOOK_ENGINE_MESSAGE_BOX,
        HOOK_DEFERRED_RELEASE,
        HOOK_COUNT
    };
    enum EHookState : u8
    {
        HOOK_STATE_NONE = 0,
        HOOK_STATE_CONSTRUCTING = 1,
        HOOK_STATE_LIVE = 2,
        HOOK_STATE_DESTROYING = 3,
        HOOK_STATE_DESTROYED = 4,
    };

    // The engine message channels the log sink takes a slot for, in order.
    static constexpr u32 LOG_CHANNELS[4] = {0, 1, 2, 7};

    using StepFunction = void (*)();
    // Called before each step or stop that has a function; lets a caller watch the order.
    using StepObserver = void (*)(bool bStarting, u32 step, void* context);

    static ZrSceneFrameworkModule* Get();

    // Fill (or, with null, empty) a place; for later folders' static initialisers, before any start-up.
    static void SetStartStep(EStartStep step, StepFunction function);
    static void SetStop(EStop stop, StepFunction function);
    static StepFunction GetStartStep(EStartStep step);
    static StepFunction GetStop(EStop stop);
    static void SetStepObserver(StepObserver observer, void* context);
    // 1 to 8.
    static u32 GetShutdownStepNumber(EStop stop);

    // Starts the core module.
    void StartDependencies() override;
    void StartUp() override;
    void ShutDown() override;

    // Builds reflection module 3 through the type registry's module initialiser (once per registry).
    static void RegisterTypes();

    static EHookState GetHookState(EHook hook);
    // True while the engine layer runs because this module started it.
    static bool IsEngineStartedHere();

    // The engine hooks, reachable for the tests.
    static void OnEngineLog(u32 channel, const char* text, void* context);
    static i32 OnEngineMessageBox(const char* text, const char* caption);
    static bool OnEngineAssert(const char* expression, const char* file, const char* function, i32 line);
};
