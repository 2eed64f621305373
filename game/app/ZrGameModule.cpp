// ZrGameModule: the game module's dependencies, class registration and singletons.
#include "game/app/ZrGameModule.h"

#include "ai/ZrGomapDefinitionManagers.h"
#include "animation/ZrIds.h"
#include "core/ZrCoreLibraryModule.h"
#include "data/ZrDataModelModule.h"
#include "data/ZrDataServiceHolder.h"
#include "game/flow/ZrBakingManagers.h"
#include "gui/ZrGuiModule.h"
#include "io/ZrSocialManager.h"
#include "match/ZrPitchUtility.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneFrameworkModule.h"
#include "screens/club/ZrClubGameState.h"
#include "screens/club/ZrClubPlayerState.h"
#include "training/ZrTrainingExerciseData.h"

namespace
{
ZrGameModule s_kGameModule;

using Definitions = ZrGomapDefinitionManagers;
} // namespace

ZrGameModule* ZrGameModule::Get()
{
    return &s_kGameModule;
}

void ZrGameModule::StartDependencies()
{
    // The libraries that exist, in the game's order: audio, the engine scene framework, physics, faces, GUI, the agent
    // planner, the game database tables, trees, the social layer, video. Each later library joins at its place.
    ZrLibraryModule::Start(ZrCoreLibraryModule::Get());
    ZrLibraryModule::Start(ZrSceneFrameworkModule::Get());
    ZrLibraryModule::Start(ZrGuiModule::Get());
    ZrLibraryModule::Start(ZrDataModelModule::Instance());
    ZrLibraryModule::Start(ZrSocialModule::Get());
}

void ZrGameModule::StartUp()
{
    ZrRttiManager::InitModule(RTTI_MODULE_GAME);
    ZrIds::CreateInstance();
    ZrPitchUtility::CreateInstance();
    ZrTrainingExerciseData::CreateInstance();
    Definitions::Construct(Definitions::EVENT_DEFINITIONS);
    Definitions::Construct(Definitions::MATCH_SCRIPTS_FIRST);
    Definitions::Construct(Definitions::MATCH_SCRIPTS_SECOND);
    Definitions::Construct(Definitions::SHARED_DEFINITIONS);
    ZrPortraitBakingManager::CreateInstance();
    ZrPlayersPresentationBakingManager::CreateInstance();
    // The data model asks the running game for its day, clock, weather and players through these providers; the
    // clock, the weather manager and the match install themselves as their sources while they run. The data model
    // module owns them and destroys them when it stops.
    ZrDataServiceHolder::InstallGameState(new ZrClubGameState());
    ZrDataServiceHolder::InstallPlayerState(new ZrClubPlayerState());
}

void ZrGameModule::ShutDown()
{
    ZrPlayersPresentationBakingManager::DestroyInstance();
    ZrPortraitBakingManager::DestroyInstance();
    Definitions::Destroy(Definitions::MATCH_SCRIPTS_SECOND);
    Definitions::Destroy(Definitions::MATCH_SCRIPTS_FIRST);
    Definitions::Destroy(Definitions::EVENT_DEFINITIONS);
    Definitions::Destroy(Definitions::SHARED_DEFINITIONS);
    ZrIds::DestroyInstance();
    ZrPitchUtility::DestroyInstance();
    ZrTrainingExerciseData::DestroyInstance();
}
