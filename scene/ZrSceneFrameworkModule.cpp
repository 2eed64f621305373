// ZrSceneFrameworkModule: the start and stop tables of the scene framework, the module-owned engine hooks and the
// module object itself.
//
// Sections:
//   1. Engine hooks: memory adapter, assertion handler, log sink, message box
//   2. Steps filled here
//   3. The tables and the module
#include "scene/ZrSceneFrameworkModule.h"

#include "app/ZrDeferredRelease.h"
#include "app/ZrEnvironmentManager.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "app/ZrTexture.h"
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrNetwork.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/main/EnLogRegistry.h"
#include "engine/main/EnSystem.h"
#include "engine/main/ZrEngineMemoryAdapter.h"
#include "platform/ZrPlatformFailure.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptManager.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrEffect.h"
#include "scene/ZrEngineFilesLoader.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrHeightMap.h"
#include "scene/ZrLinkGroup.h"
#include "scene/ZrMesh.h"

#include <cstring>
#include <new>

//-----------------------------------------------------------------------------
// 1. Engine hooks
//-----------------------------------------------------------------------------

namespace
{
using Module = ZrSceneFrameworkModule;

Module::EHookState s_aeHookStates[Module::HOOK_COUNT] = {};

// A hook object in static storage: its destructor runs at the stop, its storage stays.
template <typename T>
class HookStorage
{
public:
    template <typename... A>
    T* Construct(Module::EHook hook, A... args)
    {
        s_aeHookStates[hook] = Module::HOOK_STATE_CONSTRUCTING;
        m_pObject = new (m_acStorage) T(args...);
        s_aeHookStates[hook] = Module::HOOK_STATE_LIVE;
        return m_pObject;
    }
    void Destroy(Module::EHook hook)
    {
        if (!m_pObject)
            return;
        s_aeHookStates[hook] = Module::HOOK_STATE_DESTROYING;
        m_pObject->~T();
        m_pObject = nullptr;
        s_aeHookStates[hook] = Module::HOOK_STATE_DESTROYED;
    }
    T* Get() const { return m_pObject; }

private:
    alignas(T) unsigned char m_acStorage[sizeof(T)];
    T* m_pObject = nullptr;
};

// The engine's allocator, and what the module started with it.
struct EngineMemory
{
    // The options own the adapter on the heap: when another part still holds the engine at the module's end, the
    // engine takes both over, so the installed adapter lives until the last hold ends.
    EnStartupOptions* m_pOptions = nullptr; // null when the engine was started elsewhere
    bool m_bEngineStartedHere = false;
    // An engine started elsewhere (a test's own engine scope) is held, so that its starter's shutdown leaves it
    // running for the module's lifetime, and it takes the game's texture settings as one started here does.
    bool m_bEngineHeld = false;

    EngineMemory()
    {
        if (EnIsEngineStarted()) {
            m_bEngineHeld = EnEngineHold();
        } else {
            m_bEngineStartedHere = true;
            ZrEngineMemoryAdapter* adapter = new (std::nothrow) ZrEngineMemoryAdapter;
            m_pOptions = adapter ? new (std::nothrow) EnStartupOptions(adapter) : nullptr;
            if (m_pOptions)
                m_pOptions->m_bOwnsAllocator = true;
            else
                delete adapter;
            // Without options the engine starts with its default ones.
            EnEngineStartup(m_pOptions);
        }
        // The game reads every image family, converts for the device and builds mipmaps unless told otherwise.
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
        EnTexture::ms_bMipmapByDefault = true;
    }
    ~EngineMemory()
    {
        if (m_bEngineHeld) {
            EnTexture::ms_bMipmapByDefault = false;
            EnEngineShutdown();
            m_bEngineHeld = false;
        }
        if (!m_bEngineStartedHere)
            return;
        EnTexture::ms_bMipmapByDefault = false;
        EnEngineShutdown();
        if (EnIsEngineStarted())
            EnEngineAdoptOptions();
        else
            delete m_pOptions;
        m_pOptions = nullptr;
        m_bEngineStartedHere = false;
    }
};

struct EngineAssertHook
{
    EngineAssertHook() { EnSetAssertHandler(Module::OnEngineAssert); }
};

struct EngineMessageBoxHook
{
    EngineMessageBoxHook() { EnSetMessageHandler(Module::OnEngineMessageBox); }
};

// Engine log slots stay registered after the sink goes: they end with the engine layer.
struct EngineLogSink
{
    EngineLogSink()
    {
        for (u32 channel : Module::LOG_CHANNELS) {
            const i32 slot = EnLogRegistry::AddCallbackLog(Module::OnEngineLog, nullptr);
            if (slot == EnLogRegistry::NO_SLOT) {
                ZR_LOG_WARNING("Cannot open the a log file in the engine\n");
                continue;
            }
            EnLogRegistry::BindChannel(channel, slot);
        }
    }
};

HookStorage<EngineMemory> s_kEngineMemory;
HookStorage<EngineAssertHook> s_kAssertHook;
HookStorage<EngineLogSink> s_kLogSink;
HookStorage<EngineMessageBoxHook> s_kMessageBoxHook;

// Loader-internal texts of the engine's own start-up; they say nothing to a reader of the log.
constexpr const char* DROPPED_LOG_TEXTS[] = {"DLLMain CALL", "PROCESS DETACH", "PROCESS ATTACH", "THREAD DETACH",
                                             "THREAD ATTACH"};
} // namespace

void ZrSceneFrameworkModule::OnEngineLog(u32, const char* text, void*)
{
    if (!text)
        return;
    for (const char* dropped : DROPPED_LOG_TEXTS)
        if (std::strstr(text, dropped))
            return;
    if (ZrLogger::s_pSingleton)
        ZR_LOG(ZrLogger::TRACE, "%s", text);
    else
        ZrPlatformDebugOutput(text);
}

i32 ZrSceneFrameworkModule::OnEngineMessageBox(const char* text, const char* caption)
{
    ZR_LOG_ERROR("%s\n-----\n\n%s", caption ? caption : "", text ? text : "");
    return 0;
}

bool ZrSceneFrameworkModule::OnEngineAssert(const char*, const char*, const char*, i32)
{
    ZrOnRuntimeFailure();
}

ZrSceneFrameworkModule::EHookState ZrSceneFrameworkModule::GetHookState(EHook hook)
{
    return hook < HOOK_COUNT ? s_aeHookStates[hook] : HOOK_STATE_NONE;
}

bool ZrSceneFrameworkModule::IsEngineStartedHere()
{
    const EngineMemory* memory = s_kEngineMemory.Get();
    return memory && memory->m_bEngineStartedHere;
}

void ZrSceneFrameworkModule::RegisterTypes()
{
    // The registry's module initialiser builds every registered descriptor of the module between BeginModule and
    // EndModule; the build order does not matter, as a descriptor refers to its parent's static object.
    ZrRttiManager::InitModule(RTTI_MODULE_ENGINE);
}

//-----------------------------------------------------------------------------
// 2. Steps filled here
//-----------------------------------------------------------------------------

namespace
{
void StartEngineMemory()
{
    s_kEngineMemory.Construct(Module::HOOK_ENGINE_MEMORY);
}

void StopEngineMemory()
{
    s_kEngineMemory.Destroy(Module::HOOK_ENGINE_MEMORY);
}

void StartAssertHook()
{
    s_kAssertHook.Construct(Module::HOOK_ENGINE_ASSERT);
}

void StopAssertHook()
{
    s_kAssertHook.Destroy(Module::HOOK_ENGINE_ASSERT);
}

void StartLogSink()
{
    s_kLogSink.Construct(Module::HOOK_ENGINE_LOG_SINK);
}

void StopLogSink()
{
    s_kLogSink.Destroy(Module::HOOK_ENGINE_LOG_SINK);
}

void StartMessageBoxHook()
{
    s_kMessageBoxHook.Construct(Module::HOOK_ENGINE_MESSAGE_BOX);
}

void StopMessageBoxHook()
{
    s_kMessageBoxHook.Destroy(Module::HOOK_ENGINE_MESSAGE_BOX);
}

void StartFilesLoader()
{
    ZrEngineFilesLoader::Create();
}

void StopFilesLoader()
{
    ZrEngineFilesLoader::Destroy();
}

void StartDescriptorData()
{
    ZrDescriptor::CreateStaticData();
}

void StopDescriptorData()
{
    ZrDescriptor::DestroyStaticData();
}

void StartDeferredRelease()
{
    s_aeHookStates[Module::HOOK_DEFERRED_RELEASE] = Module::HOOK_STATE_CONSTRUCTING;
    ZrDeferredRelease::Create();
    s_aeHookStates[Module::HOOK_DEFERRED_RELEASE] = Module::HOOK_STATE_LIVE;
}

void StopDeferredRelease()
{
    if (s_aeHookStates[Module::HOOK_DEFERRED_RELEASE] != Module::HOOK_STATE_LIVE)
        return;
    s_aeHookStates[Module::HOOK_DEFERRED_RELEASE] = Module::HOOK_STATE_DESTROYING;
    ZrDeferredRelease::Destroy();
    s_aeHookStates[Module::HOOK_DEFERRED_RELEASE] = Module::HOOK_STATE_DESTROYED;
}

//-----------------------------------------------------------------------------
// 3. The tables and the module
//-----------------------------------------------------------------------------

// Constant-initialised: each later subsystem fills its own places, here or from its static initialisers.
Module::StepFunction s_apStartSteps[Module::START_STEP_COUNT] = {
    StartEngineMemory,
    Module::RegisterTypes,
    StartAssertHook,
    StartLogSink,
    StartFilesLoader,
    StartMessageBoxHook,
    nullptr, // ZrReplayTimeLineManager singleton
    ZrTexture::CreateStatic, // engine shared string "ZrTexture"
    ZrGameStream::Startup,
    StartDescriptorData,
    ZrMesh::CreateStatic, // shared strings and the LOD visibility contexts
    ZrBoundingVolume::CreateStatic,
    ZrEnvironmentManager::CreateStatic, // the environment maps' cache
    nullptr, // ZrEngineControllerManager shared object
    StartDeferredRelease,
    ZrHeightMap::RegisterCreator,
    ZrEffect::CreateStatic, // the effects lock
    ZrLinkGroup::Startup,
    nullptr, // GPU program cache shared objects
};

Module::StepFunction s_apStops[Module::STOP_COUNT] = {
    nullptr, // GPU program cache shared objects
    ZrLinkGroup::Shutdown,
    ZrEffect::DestroyStatic, // the effects lock
    ZrHeightMap::UnregisterCreator,
    StopDeferredRelease,
    nullptr, // ZrEngineControllerManager shared object
    ZrEnvironmentManager::DestroyStatic, // the environment maps' cache
    ZrBoundingVolume::DestroyStatic,
    StopDescriptorData,
    ZrGameStream::Shutdown,
    ZrMesh::DestroyStatic, // shared strings
    ZrTexture::DestroyStatic, // "ZrTexture" string
    nullptr, // ZrReplayTimeLineManager singleton
    StopMessageBoxHook,
    StopFilesLoader,
    StopLogSink,
    StopAssertHook,
    StopEngineMemory,
};

constexpr u8 STOP_STEP_NUMBERS[Module::STOP_COUNT] = {1, 1, 1, 2, 3, 4, 4, 5, 6, 6, 6, 6, 6, 7, 7, 7, 7, 8};

Module::StepObserver s_pObserver = nullptr;
void* s_pObserverContext = nullptr;

ZrSceneFrameworkModule s_kModule;
} // namespace

ZrSceneFrameworkModule* ZrSceneFrameworkModule::Get()
{
    return &s_kModule;
}

void ZrSceneFrameworkModule::SetStartStep(EStartStep step, StepFunction function)
{
    if (step < START_STEP_COUNT)
        s_apStartSteps[step] = function;
}

void ZrSceneFrameworkModule::SetStop(EStop stop, StepFunction function)
{
    if (stop < STOP_COUNT)
        s_apStops[stop] = function;
}

ZrSceneFrameworkModule::StepFunction ZrSceneFrameworkModule::GetStartStep(EStartStep step)
{
    return step < START_STEP_COUNT ? s_apStartSteps[step] : nullptr;
}

ZrSceneFrameworkModule::StepFunction ZrSceneFrameworkModule::GetStop(EStop stop)
{
    return stop < STOP_COUNT ? s_apStops[stop] : nullptr;
}

void ZrSceneFrameworkModule::SetStepObserver(StepObserver observer, void* context)
{
    s_pObserver = observer;
    s_pObserverContext = context;
}

u32 ZrSceneFrameworkModule::GetShutdownStepNumber(EStop stop)
{
    return stop < STOP_COUNT ? STOP_STEP_NUMBERS[stop] : 0;
}

void ZrSceneFrameworkModule::StartDependencies()
{
    ZrLibraryModule::Start(ZrCoreLibraryModule::Get());
}

void ZrSceneFrameworkModule::StartUp()
{
    for (u32 step = 0; step < START_STEP_COUNT; ++step) {
        if (!s_apStartSteps[step])
            continue;
        if (s_pObserver)
            s_pObserver(true, step, s_pObserverContext);
        s_apStartSteps[step]();
    }
}

void ZrSceneFrameworkModule::ShutDown()
{
    // What the scripts held last (models and meshes a script made, was given or looked up, the cached scripts' too)
    // waits in the script manager, which the core module ends after this one: it is destroyed now, while the engine
    // and this module's statics it lives in still run.
    if (ZrScriptCacheManager* cache = ZrScriptCacheManager::Instance())
        cache->FlushCache();
    if (ZrScriptManager* scripts = ZrScriptManager::Get()) {
        scripts->CollectAllGarbage();
        scripts->DestroyAllDeferred();
    }
    // A scene-file cache made on demand (where no application made and ends it) holds engine objects in the
    // allocator's memory: it goes now, while the engine runs, not with the allocator at the core's end.
    ZrEsfManager::Destroy();
    for (u32 stop = 0; stop < STOP_COUNT; ++stop) {
        if (!s_apStops[stop])
            continue;
        if (s_pObserver)
            s_pObserver(false, stop, s_pObserverContext);
        s_apStops[stop]();
    }
}
