// ZrLevelDocument_fuzz: libFuzzer target for the club-grounds level document as a game screen's level loader reads
// it: the input is the document (its location, weather, season and time documents, the calendar and a physics file
// are fixed small ones), loaded with the loader's parameters and every attach helper into a game screen's level,
// stepped twice and unloaded. Whatever the text, the screen either reports the loader's failure or holds a level,
// and its unload leaves no followable entity behind. BTV_FUZZ_SEEDS=dir writes seeds first.
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/screens/ZrBtvScreen.h"
#include "physics/ZrPhysicsManager.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
const char* const SIDE_DOCUMENT = "<object class=\"ZrEntity\" name=\"Side\" tag=\"riverside\"/>";
const char* const CALENDAR = "<GameplaySpecs><Day Name=\"Mon\" Type=\"DAYTYPE_PLAYGROUND\"/>"
                             "<Day Name=\"Sat\" Type=\"DAYTYPE_MATCH\"/></GameplaySpecs>";

void WriteSeeds(const char* folder)
{
    const char* seeds[][2] = {
        {"clubgrounds",
         "<stream><object path=\"Level\\Playground_Riverside\\${LocationFile}\" name=\"Location\"/>"
         "<object path=\"Level\\Playground_Riverside\\${TimeFile}\" name=\"Time\"/>"
         "<object class=\"ZrScreenTransitionLevelComponent\" name=\"ScreenTransition\" fadeTime=\"500\" "
         "fadeColor=\"0 0 0\"/><object class=\"ZrPhaseDirector\" name=\"PhaseDirector\"/>"
         "<object class=\"ZrGameDirector\" name=\"GameDirector\"/></stream>"},
        {"lights", "<stream><object class=\"ZrEntity\" name=\"Mast\"/><object class=\"ZrEntity\" "
                   "name=\"CameraBoundingVolume\"/><object class=\"ZrGameDirector\" name=\"GameDirector\"/>"
                   "<object class=\"ZrGameDirector\" name=\"Second\"/></stream>"},
        {"unknown", "<stream><object class=\"ZrNoSuchClass\" name=\"X\"/><object path=\"${Missing}\"/></stream>"},
        {"physics_scene",
         "<stream><object class=\"ZrPhysicsManagerParametersComponent\" name=\"Parameters\" "
         "nxu_path=\"Physics/FuzzPhysics.xml\"/><object class=\"ZrPhysicsSceneComponent\" name=\"Physics\">"
         "<nxu path=\"Physics/FuzzPhysics.xml\" scene=\"Field\"/><debug_render value=\"true\"/>"
         "<physics_object id=\"Kicked\"/><physics_object id=\"Nobody\"/></object>"
         "<object class=\"ZrPhysicsActor\" name=\"Kicked\"><nxu path=\"Physics/FuzzPhysics.xml\" scene=\"Field\" "
         "object=\"Ball\"/><target entity=\"Holder\"/></object><object class=\"ZrEntity\" name=\"Holder\"/>"
         "<object class=\"ZrGameDirector\" name=\"GameDirector\"/></stream>"},
        {"physics_listener",
         "<stream><object class=\"ZrPhysicsSceneComponent\" name=\"Physics\"><nxu path=\"Physics/FuzzPhysics.xml\" "
         "scene=\"Field\"/></object><object class=\"ZrPhysicsEventsListenerComponent\" name=\"Log\" "
         "physics_scene=\"Physics\" script=\"Scripts/Physics/ContactLog.lua\" on_contact=\"OnContact\"/>"
         "<object class=\"ZrPhysicsEventsListenerComponent\" name=\"Bare\" physics_scene=\"Nothing\" "
         "script=\"Scripts/Physics/ContactLog.lua\"/></stream>"},
        {"physics_bad",
         "<stream><object class=\"ZrPhysicsSceneComponent\" name=\"A\"><nxu path=\"Physics/FuzzPhysics.xml\" "
         "scene=\"Moon\"/></object><object class=\"ZrPhysicsSceneComponent\" name=\"B\"><nxu scene=\"Field\"/>"
         "</object><object class=\"ZrPhysicsSceneComponent\" name=\"C\"><debug_render value=\"maybe\"/></object>"
         "<object class=\"ZrPhysicsSceneComponent\" name=\"D\"><physics_object/></object>"
         "<object class=\"ZrPhysicsEventsListenerComponent\" name=\"E\" script=\"..\\..\\x.lua\"/></stream>"},
        {"physics_cloth",
         "<stream><object class=\"ZrPhysicsSceneComponent\" name=\"Physics\"><nxu path=\"Physics/FuzzPhysics.xml\" "
         "scene=\"Field\"/></object><object class=\"ZrPhysicsCloth\" name=\"Plain\"><nxu "
         "path=\"Physics/FuzzPhysics.xml\" scene=\"Field\" object=\"Sheet\"/></object><object "
         "class=\"ZrGameDirector\" name=\"GameDirector\"/></stream>"},
        {"physics_cloth_bad",
         "<stream><object class=\"ZrPhysicsCloth\" name=\"Net\"><nxu path=\"Physics/FuzzPhysics.xml\" "
         "scene=\"Field\" object=\"Sheet\"/><target entity=\"Goal\" mesh=\"NetMesh\"/></object><object "
         "class=\"ZrEntity\" name=\"Goal\"/><object class=\"ZrPhysicsCloth\" name=\"Lost\"><nxu "
         "path=\"Physics/FuzzPhysics.xml\" scene=\"Field\" object=\"Sail\"/><target entity=\"Goal\"/></object>"
         "</stream>"},
    };
    for (const auto& seed : seeds)
        std::ofstream(std::string(folder) + "/" + seed[0], std::ios::binary) << seed[1];
}

// A ground, a ball and a sheet of cloth held by the ground: what the physics seeds' components load.
const char* const PHYSICS_DOCUMENT =
    "<NXUSTREAM2><NxuPhysicsCollection><NxClothMeshDesc id=\"Sheet\"><NxSimpleTriangleMesh><points>0 0 1 1 0 1 "
    "0 1 1 1 1 1</points><triangles>0 1 2 1 3 2</triangles></NxSimpleTriangleMesh></NxClothMeshDesc>"
    "<NxSceneDesc id=\"Field\"><gravity>0 0 -9.81</gravity>"
    "<NxMaterialDesc id=\"M\" materialIndex=\"0\"/><NxActorDesc id=\"Ground\" name=\"Ground\" hasBody=\"false\">"
    "<NxBoxShapeDesc dimensions=\"5 5 0.5\"><NxShapeDesc name=\"g\"/></NxBoxShapeDesc></NxActorDesc>"
    "<NxActorDesc id=\"Ball\" name=\"Ball\" hasBody=\"true\">"
    "<contactReportFlags>0x8A</contactReportFlags><NxBodyDesc><mass>0.43</mass></NxBodyDesc><globalPose>1 0 0 0 1 0 0 0 1 0 0 1</globalPose>"
    "<NxSphereShapeDesc radius=\"0.126\"><NxShapeDesc name=\"b\"/></NxSphereShapeDesc></NxActorDesc>"
    "<NxClothDesc id=\"Sheet\" name=\"Sheet\"><clothMesh>Sheet</clothMesh><NxClothAttachDesc attachActor=\"Ground\" "
    "attachShapeIndex=\"0\" twoWay=\"true\"><core>false</core></NxClothAttachDesc></NxClothDesc>"
    "</NxSceneDesc></NxuPhysicsCollection></NXUSTREAM2>";

class FuzzScreen : public ZrBtvScreen
{
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(GetApplicationModule());
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrGameStream::Startup();
    // The physics seeds' scenes are made and stepped, as in a stadium.
    ZrPhysicsManager::Create();
    if (const char* folder = std::getenv("BTV_FUZZ_SEEDS"))
        WriteSeeds(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    ZrMemoryXmlFiles files;
    files.Set(u"Playground_Riverside.xml", std::string(reinterpret_cast<const char*>(data), size));
    for (const char16_t* side : {u"Location_UK.xml", u"Weather_ClearSky.xml", u"Season_Winter.xml", u"Time_Day.xml"})
        files.Set(side, SIDE_DOCUMENT);
    files.Set(u"PhaseDirectorCalendar.xml", CALENDAR);
    files.Set(u"FuzzPhysics.xml", PHYSICS_DOCUMENT);
    ZrXmlDocManager::GetInstance()->FlushCache();

    ZrRefPtr<FuzzScreen> screen(new FuzzScreen());
    ZR_FUZZ_CHECK(screen->Load(nullptr));
    const u32 flags = ZrBtvScreen::LEVEL_FOLLOWABLE_BUILDINGS | ZrBtvScreen::LEVEL_DROP_SHADOW_GENERATORS;
    if (ZrBtvScreen::LoadLevel(ZrBtvScreen::SquadLook(), screen.Get(), flags, 0, 0, 0, 12)) {
        ZR_FUZZ_CHECK(screen->GetLevel() != nullptr);
        screen->CompleteLevelLoad();
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(0.1f);
        screen->Update(context);
        screen->Update(context);
    }
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    screen->Unload(true);
    ZR_FUZZ_CHECK(screen->GetLevel() == nullptr && screen->GetFollowableCount() == 0);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrXmlDocManager::GetInstance()->FlushCache();
    return 0;
}
