// ZrGuiModule: the GUI module object.
#include "gui/ZrGuiModule.h"

#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneFrameworkModule.h"

namespace
{
ZrGuiModule s_kGuiModule;
} // namespace

ZrGuiModule* ZrGuiModule::Get()
{
    return &s_kGuiModule;
}

void ZrGuiModule::StartDependencies()
{
    ZrLibraryModule::Start(ZrSceneFrameworkModule::Get());
}

void ZrGuiModule::StartUp()
{
    ZrRttiManager::InitModule(RTTI_MODULE_GUI);
}
