// ZrTreesModule: the trees module object and the eight trigger names the input configuration may bind.
#include "render/trees/ZrTreesModule.h"

#include "app/ZrInputTrigger.h"
#include "render/trees/ZrTreesManager.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneFrameworkModule.h"

namespace
{
ZrTreesModule s_kTreesModule;

// No trees operation reads them; they exist for the bindings.
ZrInputTriggerName s_kTreesQ("TREES_Q");
ZrInputTriggerName s_kTreesW("TREES_W");
ZrInputTriggerName s_kTreesS("TREES_S");
ZrInputTriggerName s_kTreesA("TREES_A");
ZrInputTriggerName s_kTreesE("TREES_E");
ZrInputTriggerName s_kTreesR("TREES_R");
ZrInputTriggerName s_kTreesD("TREES_D");
ZrInputTriggerName s_kTreesF("TREES_F");
} // namespace

ZrTreesModule* ZrTreesModule::Get()
{
    return &s_kTreesModule;
}

void ZrTreesModule::StartDependencies()
{
    ZrLibraryModule::Start(ZrSceneFrameworkModule::Get());
}

void ZrTreesModule::StartUp()
{
    ZrRttiManager::InitModule(RTTI_MODULE_TREES);
    ZrTreesManager::CreateInstance();
}

void ZrTreesModule::ShutDown()
{
    ZrTreesManager::DestroyInstance();
}
