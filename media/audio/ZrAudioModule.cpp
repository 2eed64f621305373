// ZrAudioModule: the audio module object.
#include "media/audio/ZrAudioModule.h"

#include "media/audio/ZrDesignerEventManager.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneFrameworkModule.h"

namespace
{
ZrAudioModule s_kAudioModule;
} // namespace

ZrAudioModule* ZrAudioModule::Get()
{
    return &s_kAudioModule;
}

void ZrAudioModule::StartDependencies()
{
    ZrLibraryModule::Start(ZrSceneFrameworkModule::Get());
}

void ZrAudioModule::StartUp()
{
    ZrRttiManager::InitModule(RTTI_MODULE_AUDIO);
    ZrDesignerEventManager::CreateInstance();
}

void ZrAudioModule::ShutDown()
{
    ZrDesignerEventManager::DestroyInstance();
}
