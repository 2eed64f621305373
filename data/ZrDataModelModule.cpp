// ZrDataModelModule: the club data model's library module: registers the game-database reflection module and creates the data database.
#include "data/ZrDataModelModule.h"

#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrFormationInformation.h"
#include "data/ZrStatusData.h"
#include "db/ZrDbHeap.h"
#include "rtti/ZrRttiManager.h"
#include "season/ZrSimulationConfig.h"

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
    ZrFormationInformation::CreateInstance();
    ZrSimulationConfig::CreateInstance();
    ZrStatusData::CreateMutex();
}

void ZrDataModelModule::ShutDown()
{
    // Companions are keyed by records of the databases that go now.
    ZrDataCacheRegistry::Flush();
    ZrStatusData::DestroyMutex();
    ZrSimulationConfig::DestroyInstance();
    ZrFormationInformation::DestroyInstance();
    ZrDataDatabase::DestroyInstance();
}
