// ZrDataModelModule: the club data model's library module: registers the game-database reflection module and creates the data database.
#include "data/ZrDataModelModule.h"

#include "data/ZrDataDatabase.h"
#include "db/ZrDbHeap.h"
#include "rtti/ZrRttiManager.h"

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
}

void ZrDataModelModule::ShutDown()
{
    ZrDataDatabase::DestroyInstance();
}
