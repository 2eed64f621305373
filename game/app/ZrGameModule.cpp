// ZrGameModule: the game module's dependencies, class registration and singletons.
#include "game/app/ZrGameModule.h"

#include "ai/ZrGomapDefinitionManagers.h"
#include "ai/ZrGomapModule.h"
#include "animation/ZrIds.h"
#include "core/ZrCoreLibraryModule.h"
#include "data/ZrDataModelModule.h"
#include "data/ZrDataServiceHolder.h"
#include "game/flow/ZrBakingManagers.h"
#include "gui/ZrGuiModule.h"
#include "physics/ZrPhysicsModule.h"
#include "io/ZrSocialManager.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrSkillModifierTable.h"
#include "media/audio/ZrAudioModule.h"
#include "media/video/ZrVideoModule.h"
#include "render/trees/ZrTreesModule.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneFrameworkModule.h"
#include "screens/club/ZrClubGameState.h"
#include "screens/club/ZrClubPlayerState.h"
#include "screens/club/ZrFadeComponent.h"
#include "training/ZrTrainingExerciseData.h"
#include "world/buildings/ZrBuildingConstants.h"

namespace
{
ZrGameModule s_kGameModule;
ZrGameModule::LifeObserver s_pLifeObserver = nullptr;
void* s_pLifeObserverUser = nullptr;

using Definitions = ZrGomapDefinitionManagers;

u32 InstanceState(const void* instance)
{
    return instance ? 2u : 4u;
}

// The singletons in the order the start-up makes them. The shutdown has its own order (below): the bakers first,
// the definition managers with the shared one last, then the plain instances.
struct Singleton
{
    const char* m_pName;
    void (*m_pCreate)();
    void (*m_pDestroy)();
    u32 (*m_pState)();
};
const Singleton kSingletons[] = {
    {"ZrIds", [] { ZrIds::CreateInstance(); }, [] { ZrIds::DestroyInstance(); },
     [] { return InstanceState(ZrIds::Instance()); }},
    {"ZrPitchUtility", [] { ZrPitchUtility::CreateInstance(); }, [] { ZrPitchUtility::DestroyInstance(); },
     [] { return InstanceState(ZrPitchUtility::Instance()); }},
    {"ZrTrainingExerciseData", [] { ZrTrainingExerciseData::CreateInstance(); },
     [] { ZrTrainingExerciseData::DestroyInstance(); }, [] { return InstanceState(ZrTrainingExerciseData::Instance()); }},
    {"EventDefinitions", [] { Definitions::Construct(Definitions::EVENT_DEFINITIONS); },
     [] { Definitions::Destroy(Definitions::EVENT_DEFINITIONS); },
     [] { return Definitions::GetState(Definitions::EVENT_DEFINITIONS); }},
    {"MatchScriptsFirst", [] { Definitions::Construct(Definitions::MATCH_SCRIPTS_FIRST); },
     [] { Definitions::Destroy(Definitions::MATCH_SCRIPTS_FIRST); },
     [] { return Definitions::GetState(Definitions::MATCH_SCRIPTS_FIRST); }},
    {"MatchScriptsSecond", [] { Definitions::Construct(Definitions::MATCH_SCRIPTS_SECOND); },
     [] { Definitions::Destroy(Definitions::MATCH_SCRIPTS_SECOND); },
     [] { return Definitions::GetState(Definitions::MATCH_SCRIPTS_SECOND); }},
    {"SharedDefinitions", [] { Definitions::Construct(Definitions::SHARED_DEFINITIONS); },
     [] { Definitions::Destroy(Definitions::SHARED_DEFINITIONS); },
     [] { return Definitions::GetState(Definitions::SHARED_DEFINITIONS); }},
    {"ZrPortraitBakingManager", [] { ZrPortraitBakingManager::CreateInstance(); },
     [] { ZrPortraitBakingManager::DestroyInstance(); }, [] { return ZrPortraitBakingManager::GetSlotState(); }},
    {"ZrPlayersPresentationBakingManager", [] { ZrPlayersPresentationBakingManager::CreateInstance(); },
     [] { ZrPlayersPresentationBakingManager::DestroyInstance(); },
     [] { return ZrPlayersPresentationBakingManager::GetSlotState(); }},
    {"ZrSkillModifierTable", [] { ZrSkillModifierTable::CreateInstance(); },
     [] { ZrSkillModifierTable::DestroyInstance(); }, [] { return InstanceState(ZrSkillModifierTable::Instance()); }},
};
// Indices into kSingletons, in the order the shutdown destroys them.
const u32 kShutdownOrder[] = {9, 8, 7, 5, 4, 3, 6, 0, 1, 2};
static_assert(sizeof(kShutdownOrder) / sizeof(kShutdownOrder[0]) == sizeof(kSingletons) / sizeof(kSingletons[0]));

void Tell(const Singleton& singleton)
{
    if (s_pLifeObserver)
        s_pLifeObserver(s_pLifeObserverUser, singleton.m_pName, singleton.m_pState());
}
} // namespace

ZrGameModule* ZrGameModule::Get()
{
    return &s_kGameModule;
}

void ZrGameModule::SetLifeObserver(LifeObserver observer, void* user)
{
    s_pLifeObserver = observer;
    s_pLifeObserverUser = user;
}

void ZrGameModule::StartDependencies()
{
    // The libraries that exist, in the game's order: audio, the engine scene framework, physics, faces, GUI, the agent
    // planner, the game database tables, trees, the social layer, video. Each later library joins at its place.
    ZrLibraryModule::Start(ZrCoreLibraryModule::Get());
    ZrLibraryModule::Start(ZrAudioModule::Get());
    ZrLibraryModule::Start(ZrSceneFrameworkModule::Get());
    ZrLibraryModule::Start(ZrPhysicsModule::Get());
    ZrLibraryModule::Start(ZrGuiModule::Get());
    ZrLibraryModule::Start(ZrGomapModule::Get());
    ZrLibraryModule::Start(ZrDataModelModule::Instance());
    ZrLibraryModule::Start(ZrTreesModule::Get());
    ZrLibraryModule::Start(ZrSocialModule::Get());
    ZrLibraryModule::Start(ZrVideoModule::Get());
}

void ZrGameModule::StartUp()
{
    ZrRttiManager::InitModule(RTTI_MODULE_GAME);
    // Buildings hide what is inside them in their context from the first level on; the fade context comes second.
    ZrBuildingConstants::CreateStatic();
    ZrFadeComponent::CreateStatic();
    for (const Singleton& singleton : kSingletons) {
        singleton.m_pCreate();
        Tell(singleton);
    }
    // The data model asks the running game for its day, clock, weather and players through these providers; the
    // clock, the weather manager and the match install themselves as their sources while they run. The data model
    // module owns them and destroys them when it stops.
    ZrDataServiceHolder::InstallGameState(new ZrClubGameState());
    ZrDataServiceHolder::InstallPlayerState(new ZrClubPlayerState());
}

void ZrGameModule::ShutDown()
{
    for (u32 index : kShutdownOrder) {
        kSingletons[index].m_pDestroy();
        Tell(kSingletons[index]);
    }
    ZrBuildingConstants::DestroyStatic();
}
