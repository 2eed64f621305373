// ZrGomapModule: the planner module object and its singletons.
#include "ai/ZrGomapModule.h"

#include "ai/ZrGameplayScriptCall.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapGraph.h"
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrGomapStatusEffects.h"
#include "ai/ZrTimedModifiers.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrCoreLibraryModule.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGomapLogger, "ZrGomapLogger", ZrRttiVirtualObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGomapLogger, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
ZrGomapModule s_kGomapModule;

u32 s_auState[ZrGomapModule::SINGLETON_COUNT] = {};
void* s_apSingleton[ZrGomapModule::SINGLETON_COUNT] = {};
std::vector<ZrGomapModule::Event>& Events()
{
    static std::vector<ZrGomapModule::Event> s_kEvents;
    return s_kEvents;
}

// The gameplay scripts are served by class-wide functions; their slot stands for the service being up.
ZrGomapLogger* s_pLogger = nullptr;
u8 s_uGameplayScriptsService = 0;

void* Construct(u32 singleton)
{
    switch (singleton) {
    case ZrGomapModule::SINGLETON_LOGGER:
        s_pLogger = new ZrGomapLogger();
        return s_pLogger;
    case ZrGomapModule::SINGLETON_GAMEPLAY_SCRIPTS:
        return &s_uGameplayScriptsService;
    case ZrGomapModule::SINGLETON_SPECS_LIBRARY:
        return &ZrGomapSpecsLibrary::Instance();
    case ZrGomapModule::SINGLETON_SCHEDULES_LIBRARY:
        return &ZrGomapSchedulesLibrary::Get();
    case ZrGomapModule::SINGLETON_UPDATE_BUDGET:
        ZrGomapUpdateBudget::Create();
        return ZrGomapUpdateBudget::Get();
    case ZrGomapModule::SINGLETON_MODIFIERS_LIBRARY:
        return &ZrTimedModifiersLibrary::Instance();
    case ZrGomapModule::SINGLETON_FACTORY:
        ZrGomapFactory::Create();
        return ZrGomapFactory::Get();
    case ZrGomapModule::SINGLETON_GRAPH_MANAGER:
        ZrGomapGraphManager::Create();
        return ZrGomapGraphManager::Get();
    default:
        return nullptr;
    }
}

// The libraries are static objects that outlive the module: destroying one empties it.
void Destruct(u32 singleton)
{
    switch (singleton) {
    case ZrGomapModule::SINGLETON_LOGGER:
        delete s_pLogger;
        s_pLogger = nullptr;
        break;
    case ZrGomapModule::SINGLETON_SPECS_LIBRARY:
        ZrGomapSpecsLibrary::Instance().Clear();
        break;
    case ZrGomapModule::SINGLETON_UPDATE_BUDGET:
        ZrGomapUpdateBudget::Destroy();
        break;
    case ZrGomapModule::SINGLETON_MODIFIERS_LIBRARY:
        ZrTimedModifiersLibrary::Instance().Clear();
        break;
    case ZrGomapModule::SINGLETON_FACTORY:
        ZrGomapFactory::Destroy();
        break;
    case ZrGomapModule::SINGLETON_GRAPH_MANAGER:
        ZrGomapGraphManager::Destroy();
        break;
    default:
        break;
    }
}
} // namespace

ZrGomapModule* ZrGomapModule::Get()
{
    return &s_kGomapModule;
}

void ZrGomapModule::StartDependencies()
{
    ZrLibraryModule::Start(ZrCoreLibraryModule::Get());
}

void ZrGomapModule::StartUp()
{
    for (u32 singleton = 0; singleton < SINGLETON_COUNT; ++singleton) {
        s_auState[singleton] = STATE_CREATING;
        void* made = Construct(singleton);
        s_apSingleton[singleton] = made;
        s_auState[singleton] = STATE_ALIVE;
        Events().push_back(Event{singleton, true});
    }
    ZrGomapStatusEffects::CreateStatusLock();
}

void ZrGomapModule::ShutDown()
{
    ZrGomapStatusEffects::DestroyStatusLock();
    static const u32 ORDER[SINGLETON_COUNT] = {
        SINGLETON_GRAPH_MANAGER,     SINGLETON_FACTORY,           SINGLETON_MODIFIERS_LIBRARY,
        SINGLETON_SPECS_LIBRARY,     SINGLETON_SCHEDULES_LIBRARY, SINGLETON_UPDATE_BUDGET,
        SINGLETON_GAMEPLAY_SCRIPTS,  SINGLETON_LOGGER,
    };
    for (u32 singleton : ORDER) {
        s_auState[singleton] = STATE_DESTROYING;
        Destruct(singleton);
        s_apSingleton[singleton] = nullptr;
        s_auState[singleton] = STATE_DESTROYED;
        Events().push_back(Event{singleton, false});
    }
}

u32 ZrGomapModule::GetState(u32 singleton)
{
    return singleton < SINGLETON_COUNT ? s_auState[singleton] : STATE_NONE;
}

void* ZrGomapModule::GetSingleton(u32 singleton)
{
    return singleton < SINGLETON_COUNT ? s_apSingleton[singleton] : nullptr;
}

ZrGomapLogger* ZrGomapModule::GetLogger()
{
    return s_pLogger;
}

const std::vector<ZrGomapModule::Event>& ZrGomapModule::GetEvents()
{
    return Events();
}
