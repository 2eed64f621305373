// ZrVideoModule: the video module object.
#include "media/video/ZrVideoModule.h"

#include "media/audio/ZrAudioModule.h"
#include "media/video/ZrVideoManager.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneFrameworkModule.h"

namespace
{
ZrVideoModule s_kVideoModule;
} // namespace

ZrVideoModule* ZrVideoModule::Get()
{
    return &s_kVideoModule;
}

void ZrVideoModule::StartDependencies()
{
    ZrLibraryModule::Start(ZrAudioModule::Get());
    ZrLibraryModule::Start(ZrSceneFrameworkModule::Get());
}

void ZrVideoModule::StartUp()
{
    ZrRttiManager::InitModule(RTTI_MODULE_VIDEO);
    ZrVideoManager::Create();
}

void ZrVideoModule::ShutDown()
{
    ZrVideoManager::Destroy();
}
