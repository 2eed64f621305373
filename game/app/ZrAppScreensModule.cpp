// ZrAppScreensModule: the application-screens module object and the application's factory.
#include "game/app/ZrAppScreensModule.h"

#include "game/app/ZrBtvApp.h"
#include "game/app/ZrGameModule.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "rtti/ZrRttiManager.h"

namespace
{
ZrAppScreensModule s_kAppScreensModule;
} // namespace

void ZrAppScreensModule::StartDependencies()
{
    ZrLibraryModule::Start(ZrGameModule::Get());
}

void ZrAppScreensModule::StartUp()
{
    ZrRttiManager::InitModule(RTTI_MODULE_SCREENS);
    ZrSaveGameHelper::CreateInstance();
}

void ZrAppScreensModule::ShutDown()
{
    ZrSaveGameHelper::DestroyInstance();
}

ZrLibraryModule* GetApplicationModule()
{
    return &s_kAppScreensModule;
}

ZrApplication* CreateApplication()
{
    return new ZrBtvApp();
}
