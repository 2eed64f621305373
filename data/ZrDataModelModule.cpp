// ZrDataModelModule: the club data model's library module: starts and stops the data model's process-wide objects in
// a fixed order, and the display switch it owns.
#include "data/ZrDataModelModule.h"

#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrFormationInformation.h"
#include "data/ZrPlayerReactionSet.h"
#include "data/ZrStatusData.h"
#include "db/ZrDbHeap.h"
#include "rtti/ZrEventId.h"
#include "rtti/ZrRttiManager.h"
#include "data/ZrSimulationConfig.h"

ZrEventId g_kEventRuleApplied("ZR_RULE_APPLIED");

namespace
{
u32 s_auObjectStates[ZrDataModelModule::OBJECT_COUNT] = {};
bool* s_pDisplaySwitch = nullptr;

template <typename Create>
void CreateObject(ZrDataModelModule::EObject object, Create create)
{
    s_auObjectStates[object] = LIFE_STATE_STARTING;
    create();
    s_auObjectStates[object] = LIFE_STATE_RUNNING;
}

template <typename Destroy>
void DestroyObject(ZrDataModelModule::EObject object, Destroy destroy)
{
    s_auObjectStates[object] = LIFE_STATE_STOPPING;
    destroy();
    s_auObjectStates[object] = LIFE_STATE_STOPPED;
}
} // namespace

ZrDataModelModule* ZrDataModelModule::Instance()
{
    static ZrDataModelModule s_kModule;
    return &s_kModule;
}

void ZrDataModelModule::StartDependencies()
{
    ZrLibraryModule::Start(ZrDbModule::Get());
}

void ZrDataModelModule::StartUp()
{
    ZrRttiManager::InitModule(RTTI_MODULE_DATABASE);
    ZrDataDatabase::CreateInstance();
    CreateObject(OBJECT_SIMULATION_CONFIG, [] { ZrSimulationConfig::CreateInstance(); });
    CreateObject(OBJECT_REACTION_SET, [] { ZrPlayerReactionSet::CreateInstance(); });
    CreateObject(OBJECT_DISPLAY_SWITCH, [] { ZrDataDisplaySwitch::Create(); });
    s_auObjectStates[OBJECT_GAME_STATE_HOLDER] = LIFE_STATE_STARTING;
    s_auObjectStates[OBJECT_PLAYER_STATE_HOLDER] = LIFE_STATE_STARTING;
    ZrDataServiceHolder::CreateHolders();
    s_auObjectStates[OBJECT_GAME_STATE_HOLDER] = LIFE_STATE_RUNNING;
    s_auObjectStates[OBJECT_PLAYER_STATE_HOLDER] = LIFE_STATE_RUNNING;
    if (!ZrStatusData::GetMutex())
        ZrStatusData::CreateMutex();
    CreateObject(OBJECT_FORMATION_INFORMATION, [] { ZrFormationInformation::CreateInstance(); });
}

void ZrDataModelModule::ShutDown()
{
    DestroyObject(OBJECT_FORMATION_INFORMATION, [] { ZrFormationInformation::DestroyInstance(); });
    ZrStatusData::DestroyMutex();
    // Destroying a holder destroys the provider the game installed into it.
    s_auObjectStates[OBJECT_PLAYER_STATE_HOLDER] = LIFE_STATE_STOPPING;
    s_auObjectStates[OBJECT_GAME_STATE_HOLDER] = LIFE_STATE_STOPPING;
    ZrDataServiceHolder::DestroyHolders();
    s_auObjectStates[OBJECT_PLAYER_STATE_HOLDER] = LIFE_STATE_STOPPED;
    s_auObjectStates[OBJECT_GAME_STATE_HOLDER] = LIFE_STATE_STOPPED;
    DestroyObject(OBJECT_DISPLAY_SWITCH, [] { ZrDataDisplaySwitch::Destroy(); });
    DestroyObject(OBJECT_REACTION_SET, [] { ZrPlayerReactionSet::DestroyInstance(); });
    DestroyObject(OBJECT_SIMULATION_CONFIG, [] { ZrSimulationConfig::DestroyInstance(); });
    ZrDataDatabase::DestroyInstance();
    // Companions are keyed by records of the databases that went above.
    ZrDataCacheRegistry::Flush();
}

u32 ZrDataModelModule::GetObjectState(EObject object)
{
    return object < OBJECT_COUNT ? s_auObjectStates[object] : LIFE_STATE_CONSTRUCTED;
}

void ZrDataDisplaySwitch::Create()
{
    if (!s_pDisplaySwitch)
        s_pDisplaySwitch = new bool(true);
}

void ZrDataDisplaySwitch::Destroy()
{
    delete s_pDisplaySwitch;
    s_pDisplaySwitch = nullptr;
}

void ZrDataDisplaySwitch::Toggle()
{
    if (s_pDisplaySwitch)
        *s_pDisplaySwitch = !*s_pDisplaySwitch;
}

bool ZrDataDisplaySwitch::IsOn()
{
    return s_pDisplaySwitch && *s_pDisplaySwitch;
}
