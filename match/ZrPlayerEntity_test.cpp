// ZrPlayerEntity tests: a footballer is a person of the player base in the people's, men's and players' groups, his
// six components made in slot order and attached in their own order (every one tried after a failure), the modes'
// task states, the rounded position, the free-to-act rule without components, the one physics link and the other
// role's dresses built once; the game's object files (the car's colour and time of day among them) and the squad's
// set-ups making their players through their creation functions and the factory's tasks.
#include "match/ZrPlayerEntity.h"

#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/main/EnSystem.h"
#include "ai/ZrVehicleEntity.h"
#include "data/ZrMatchTypes.h"
#include "data/ZrPlayerData.h"
#include "io/ZrFileSystem.h"
#include "match/passing/ZrPassCalculation.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrPlayerSupportRunsComponent.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "physics/ZrPhysicsScene.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrPriorityCollection.h"
#include "tests/ZrAnnouncedPlayers.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrFacesManager.h"
#include "world/ZrPersonEntity.h"
#include "world/ZrVehicleDataComponent.h"
#include "world/ZrPlayerFactory.h"
#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomapAttributesMap.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrTaskScheduler.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrTaskContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A player whose marking component already belongs to another player (only players own one), so that its
// attachment fails.
class PlayerWithATakenMarking : public ZrPlayerEntity
{
public:
    ZrRefPtr<ZrPlayerEntity> m_kOther{new ZrPlayerEntity()};

protected:
    void CreateMarkingComponent() override
    {
        ZrPlayerEntity::CreateMarkingComponent();
        m_kOther->AttachComponent(GetMarkingComponent());
    }
};

class PlayerEntityMatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        // Models are engine objects.
        if (!EnIsEngineStarted())
            EnEngineStartup();
        // The game's files are read through the drives, which a temporary-folder test of the process shuts down
        // as it ends; the working directory is ours again by then. Nothing happens while they run.
        ASSERT_TRUE(ZrFileSystem::InitDrives());
    }
};

u32 PlaceOf(const ZrPlayerEntity& player, const ZrComponent* component)
{
    u32 place = 0xFFFFFFFFu;
    player.GetComponents().GetPriority(component, &place);
    return place;
}
} // namespace

TEST_F(PlayerEntityMatchTest, AFootballerIsAPersonOfThePlayerBaseWithHisSixComponentsInOrder)
{
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    EXPECT_EQ(ZrPlayerBaseEntity::DynamicCast(player.Get()), player.Get());
    EXPECT_EQ(ZrPersonEntity::DynamicCast(player.Get()), player.Get());
    for (const char* group : {"People", "Men", "Players", "UserSquad"})
        EXPECT_TRUE(player->IsInGroup(ZrLabel8(group))) << group;
    EXPECT_TRUE(ZrPlayerEntity::IsFreeToAct(player.Get())) << "no player components yet";
    EXPECT_FALSE(ZrPlayerEntity::HasPlayerComponents(player.Get()));

    ASSERT_TRUE(player->PostCreate());
    ASSERT_NE(ZrPlayerEntity::GetPlayerAiComponent(player.Get()), nullptr) << "his AI is a player AI";
    const ZrComponent* const order[] = {player->GetSupportRunsComponent(), player->GetPositionComponent(),
                                        player->GetMarkingComponent(),     player->GetPassCalculation(),
                                        player->GetTrainingTasksComponent(), player->GetTasksComponent()};
    u32 last = 0;
    for (const ZrComponent* component : order) {
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->GetOwner(), player.Get());
        const u32 place = PlaceOf(*player, component);
        EXPECT_GT(place, last) << "appended after the one before";
        last = place;
    }
    EXPECT_EQ(player->GetComponents().CountLive(), 3u + 6u) << "the person's three and the six";
    ASSERT_TRUE(player->PostCreate()) << "a second post-creation attaches nothing twice";
    EXPECT_EQ(player->GetComponents().CountLive(), 9u);
    EXPECT_EQ(player->GetCurrentVisualMode(), ZrLabel8("Default"));

    // A failed attachment fails the whole, and every later one is still tried.
    ZrRefPtr<PlayerWithATakenMarking> taken(new PlayerWithATakenMarking());
    EXPECT_FALSE(taken->PostCreate());
    EXPECT_EQ(taken->GetMarkingComponent()->GetOwner(), taken->m_kOther.Get());
    EXPECT_EQ(taken->GetTasksComponent()->GetOwner(), taken.Get());
    EXPECT_EQ(taken->GetPassCalculation()->GetOwner(), taken.Get());
}

TEST_F(PlayerEntityMatchTest, ModesPutTheTaskMachinesInTheirStatesAndResetsResetEachComponent)
{
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    ASSERT_TRUE(player->PostCreate());
    // A goalkeeper's match mode chooses his default task.
    player->SetLine(0);
    player->SetMode(ZrPlayerEntity::MODE_MATCH);
    EXPECT_EQ(player->GetMode(), ZrPlayerEntity::MODE_MATCH);
    ASSERT_NE(player->GetTasksComponent()->GetCurrentFsmState(), nullptr);
    EXPECT_STREQ(player->GetTasksComponent()->GetCurrentFsmState()->GetName(), "is in goal");
    EXPECT_TRUE(
        player->GetTrainingTasksComponent()->IsInFsmState(ZrPlayerTrainingTasksComponent::NoTrainingState()));
    player->SetMode(ZrPlayerEntity::MODE_NONE);
    EXPECT_TRUE(player->GetTasksComponent()->IsInFsmState(ZrPlayerTasksComponent::NullTaskState()));
    EXPECT_TRUE(
        player->GetTrainingTasksComponent()->IsInFsmState(ZrPlayerTrainingTasksComponent::NoTrainingState()));
    EXPECT_STREQ(player->GetTasksComponent()->GetCurrentFsmState()->GetName(), "null task");

    ZrRefPtr<ZrModel> model(new ZrModel());
    ASSERT_TRUE(player->SetSceneObject(model.Get()));
    EXPECT_FALSE(player->GetPositionComponent()->PlaysInGoal()) << "no position yet";
    player->SetRole(ZrMatchTypes::GOALKEEPER);
    player->ResetAtPosition(3.0f, -4.0f, 0.0f);
    EXPECT_FLOAT_EQ(player->GetTranslation().m_fX, 3.0f);
    EXPECT_EQ(player->GetPositionComponent()->GetResetCount(), 1u);
    EXPECT_TRUE(player->GetPositionComponent()->PlaysInGoal()) << "a reset keeps his place";
    EXPECT_EQ(player->GetMarkingComponent()->GetResetCount(), 1u);
    EXPECT_EQ(player->GetSupportRunsComponent()->GetResetCount(), 1u);
    EXPECT_EQ(player->GetPassCalculation()->GetResetCount(), 1u);
}

TEST_F(PlayerEntityMatchTest, ThePositionIsRoundedToHundredthsAndOnlyOnePhysicsSceneIsLinked)
{
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    ZrRefPtr<ZrModel> model(new ZrModel());
    ASSERT_TRUE(player->SetSceneObject(model.Get()));
    player->SetTranslation(ZrVec3(1.234f, 0.006f, -2.0049f));
    const ZrVec3 rounded = ZrPlayerEntity::GetRoundedPosition(player.Get());
    EXPECT_FLOAT_EQ(rounded.m_fX, 1.23f);
    EXPECT_FLOAT_EQ(rounded.m_fY, 0.01f);
    EXPECT_FLOAT_EQ(rounded.m_fZ, -2.0f);

    ZrRefPtr<ZrPhysicsScene> first(new ZrPhysicsScene());
    ZrRefPtr<ZrPhysicsScene> second(new ZrPhysicsScene());
    first->SetName(ZrString8("MatchScene"));
    EXPECT_FALSE(ZrPlayerEntity::DetachFromPhysicsScene(player.Get()));
    ASSERT_TRUE(ZrPlayerEntity::AttachToPhysicsScene(player.Get(), first.Get()));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrPlayerEntity::AttachToPhysicsScene(player.Get(), second.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "is already attached to"), 1u);
    EXPECT_EQ(player->GetPhysicsScene(), first.Get());
    ZrPlayerEntity::SetPhysicsCollisions(player.Get(), true);
    EXPECT_TRUE(ZrPlayerEntity::ArePhysicsCollisionsEnabled(player.Get()));
    EXPECT_TRUE(ZrPlayerEntity::DetachFromPhysicsScene(player.Get()));
    EXPECT_EQ(player->GetPhysicsScene(), nullptr);
}

TEST_F(PlayerEntityMatchTest, TheOtherRolesDressesAreBuiltOnce)
{
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    ASSERT_TRUE(player->PostCreate());
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrPlayerEntity::ChangeVisualMode(player.Get(), ZrLabel8("MatchOtherRole"));
    EXPECT_TRUE(player->HasVisualMode(ZrLabel8("MatchOtherRole")));
    EXPECT_EQ(player->GetCurrentVisualMode(), ZrLabel8("MatchOtherRole"));
    const u32 afterFirst = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    // Without the dresses file the first build says why; a second change builds nothing.
    EXPECT_GT(afterFirst, before);
    ZrPlayerEntity::ChangeVisualMode(player.Get(), ZrLabel8("MatchOtherRole"));
    EXPECT_EQ(ZrLogger::GetSequence(ZrLogger::s_pSingleton), afterFirst);
    EXPECT_EQ(ZrPlayerEntity::GetMatchKit(player.Get(), false), 0u) << "no team: no kit";
}

TEST_F(PlayerEntityMatchTest, TheGameDataStreamsMakeThePersonTheCarAndTheNamedDresses)
{
    // The game's own object files, read from the game's data folder as the game reads them: a club person, a
    // player's car with its seats, the training dresses named after their row's identifier (a row of the small
    // world's players' table, whose face the game's faces manager makes).
    ZrTestDataWorldRunner world;
    world.Start();
    const ZrPlayerData row(world.AddPlayer(42));
    const bool ownFaces = !ZrFacesManager::Get();
    ASSERT_TRUE(ZrFacesManager::Create());
    EnPointer<EnImageConverter> converter = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    ZrRefPtr<ZrObject> person = ZrEntityFactory::CreateAndInitialize(
        ZrPath(u"Character\\People\\XML\\ClubPerson.xml"), nullptr, ZrPersonEntity::GetStaticRtti(), nullptr);
    ZrRefPtr<ZrObject> car = ZrEntityFactory::CreateAndInitialize(
        ZrPath(u"Object\\Vehicle\\XML\\PlayerCar.xml"), nullptr, ZrVehicleEntity::GetStaticRtti(), nullptr);
    // The factory's table: the third colour, by night.
    ZrRefPtr<ZrParameterTable> nightTable(new ZrParameterTable());
    ZrEntityFactory::FillVehicleParameterTable(nightTable.Get(), 2, true);
    ZrRefPtr<ZrObject> nightCar = ZrEntityFactory::CreateAndInitialize(
        ZrPath(u"Object\\Vehicle\\XML\\PlayerCar.xml"), nightTable.Get(), ZrVehicleEntity::GetStaticRtti(), nullptr);
    ZrRefPtr<ZrModel> dresses = ZrEntityFactory::LoadTrainingDressesModel(row, 0, false, 3, 0, true, false, false);
    ZrFileSystem::SetCurrentDir(folder, true);
    EnImageConverter::SetImageConverter(converter);

    ASSERT_NE(ZrRttiKindCast<ZrPersonEntity>(person.Get()), nullptr);
    EXPECT_NE(ZrRttiKindCast<ZrPersonEntity>(person.Get())->GetAiComponent(), nullptr) << "post-created";
    auto* vehicle = ZrRttiKindCast<ZrVehicleEntity>(car.Get());
    ASSERT_NE(vehicle, nullptr);
    ASSERT_NE(vehicle->GetVehicleDataComponent(), nullptr);
    EXPECT_EQ(vehicle->GetVehicleDataComponent()->GetNumSeats(), 2u);
    // Without the factory's table the file's defaults: the first colour, by day.
    EXPECT_EQ(std::string(vehicle->GetName().CStr()), "PlayerCarRedDay");
    ASSERT_NE(nightCar.Get(), nullptr);
    EXPECT_EQ(std::string(nightCar->GetName().CStr()), "PlayerCarBlueNight");
    ASSERT_NE(dresses.Get(), nullptr);
    EXPECT_EQ(std::string(dresses->GetName().CStr()),
              "TrainingDresses" + std::string(ZrNarrow(ZrEntityFactory::FormatPlayerRowId(row)).CStr()));
    dresses = nullptr;
    if (ownFaces)
        ZrFacesManager::Destroy();
    world.Stop();
}

namespace
{
std::string Text(const ZrParameterTable& table, const char* name)
{
    ZrString16 value;
    return table.GetParam(ZrString8(name), &value, nullptr) ? std::string(ZrNarrow(value).CStr()) : "<none>";
}
} // namespace

// The game's set-ups made through their creation functions (SquadPlayers.lua): a club-grounds player and a match
// goalkeeper, each by the factory's tasks in one context, announced with the dresses of their visual modes (the
// club-grounds player in the outfit his dressing word names, which his row in the players' table completes); the car
// takes its colour from the row and its night look after 19:00.
TEST_F(PlayerEntityMatchTest, TheSquadsSetupsMakeTheirPlayersByTasksThroughTheirCreationFunctions)
{
    // The small world's players' table: the outfit completes its code from the player's row.
    ZrTestDataWorldRunner world;
    world.Start();
    const u32 groundsRecord = world.AddPlayer(500);
    const u32 keeperRecord = world.AddPlayer(501);
    // The club-grounds player wears his face, which the game's faces manager makes.
    const bool ownFaces = !ZrFacesManager::Get();
    ASSERT_TRUE(ZrFacesManager::Create());
    EnPointer<EnImageConverter> converter = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
    const bool hadScheduler = ZrTaskScheduler::Get() != nullptr;
    if (hadScheduler)
        ZrTaskScheduler::Shutdown();
    if (!ZrEventsManager::Instance())
        ZrEventsManager::Create();
    ZrPlayerFactory::CreateJobLists();
    ZrAnnouncedPlayers announced;
    ZrEventsManager::Instance()->Subscribe(&g_kEventGameSinglePlayerLoaded,
                                           ZrEventDelegate{&announced, &ZrAnnouncedPlayers::OnSingle});
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();

    ZrRefPtr<ZrLevel> level(new ZrLevel());
    level->GetGameTimer()->SetDate(ZrDate(2013, 9, 2, 20, 0, 0));
    ZrRefPtr<ZrAiAgentSetupManager> setups(new ZrAiAgentSetupManager());
    ASSERT_TRUE(level->AttachComponent(setups.Get()));
    for (const char* setup : {"PlaygroundPlayer", "PlaygroundGoalkeeper", "MatchPlayer", "MatchGoalkeeper"}) {
        const ZrAiAgentSetupManager::Setup* found = setups->FindSetup(ZrLabel8(setup));
        ASSERT_TRUE(found) << setup;
        EXPECT_FALSE(found->m_strCreationFunction.Length() == 0) << setup;
    }
    ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
    context->SetRunsInlineWithoutScheduler(true);
    context->BeginWorkflow();
    ZrPlayerFactory::InstantiatePlayer(ZrPlayerData(groundsRecord), ZrLabel8("PlaygroundPlayer"),
                                       ZrLabel8("PlaygroundGoalkeeper"), 0, false, setups.Get(), context.Get());
    ZrPlayerFactory::InstantiatePlayer(ZrPlayerData(keeperRecord), ZrLabel8("MatchPlayer"), ZrLabel8("MatchGoalkeeper"),
                                       0, true, setups.Get(), context.Get());
    EXPECT_EQ(ZrPlayerFactory::GetPendingSetupJobCount(), 2u) << "one set-up job a player";
    context->EndWorkflow();
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrEventsManager::Instance()->Unsubscribe(&g_kEventGameSinglePlayerLoaded,
                                             ZrEventDelegate{&announced, &ZrAnnouncedPlayers::OnSingle});
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();

    ASSERT_EQ(announced.m_aPlayers.size(), 2u);
    EXPECT_EQ(ZrPlayerFactory::GetPlayersLoading(), 0);
    const char* const modes[2][2] = {{"Training", "Outside"}, {"Training", "ScrimmageVestModel"}};
    for (u32 i = 0; i < 2; ++i) {
        ZrPlayerEntity* player = announced.m_aPlayers[i].Get();
        EXPECT_TRUE(player->GetDataComponent()) << i;
        for (const char* mode : modes[i]) {
            ZrSceneObject* dresses = nullptr;
            ASSERT_TRUE(player->GetVisualModeParts(ZrLabel8(mode), nullptr, nullptr, &dresses)) << i << mode;
            EXPECT_TRUE(ZrRttiKindCast<ZrModel>(dresses)) << i << " " << mode << ": its dresses loaded";
        }
    }
    // The club-grounds player comes in his own clothes: the outfit model, named after his row, is his look; it
    // keeps one outfit set, near and far.
    ZrPlayerEntity* grounds = announced.m_aPlayers[0].Get();
    EXPECT_EQ(grounds->GetCurrentVisualMode(), ZrLabel8("Outside"));
    ZrSceneObject* outfit = nullptr;
    ASSERT_TRUE(grounds->GetVisualModeParts(ZrLabel8("Outside"), nullptr, nullptr, &outfit));
    auto* outfitModel = ZrRttiKindCast<ZrModel>(outfit);
    ASSERT_TRUE(outfitModel);
    EXPECT_EQ(std::string(outfitModel->GetName().CStr()),
              "Outfit" + std::string(ZrNarrow(ZrEntityFactory::FormatPlayerRowId(ZrPlayerData(groundsRecord))).CStr()));
    EXPECT_EQ(grounds->GetSceneObject(), outfit) << "he wears it";
    std::vector<std::string> sets;
    for (ZrMesh* mesh : outfitModel->GetMeshes()) {
        const std::string name = mesh->GetName().CStr();
        if (name.find("Outfit") != std::string::npos)
            sets.push_back(name.substr(3));
    }
    ASSERT_EQ(sets.size(), 2u) << "one set kept, near and far";
    EXPECT_EQ(sets[0], sets[1]);
    EXPECT_FALSE(announced.m_aPlayers[1]->GetCurrentVisualMode() == ZrLabel8("Outside")) << "a match player has none";

    // Each player's record holds his creation attributes; the club-grounds player's names his car, an agent of its
    // own set-up whose record keeps it; the match goalkeeper comes without one.
    const std::vector<ZrAiAgentSetupManager::AgentRequest>& requests = setups->GetAgentRequests();
    ASSERT_EQ(requests.size(), 3u) << "the club-grounds player, his car, the match goalkeeper";
    EXPECT_EQ(requests[0].m_kAgent, ZrLabel8("PlaygroundPlayer"));
    EXPECT_EQ(requests[1].m_kAgent, ZrLabel8("PlayerCar"));
    EXPECT_EQ(requests[2].m_kAgent, ZrLabel8("MatchGoalkeeper"));
    ZrGomapAttributesMap* playground = setups->GetAgentCreationAttributes(ZrLabel8("PlaygroundPlayer"));
    ASSERT_TRUE(playground);
    auto* assigned = ZrRttiKindCast<ZrVehicleEntity>(playground->GetAttributeVirtual(ZrLabel8("AssignedVehicle")));
    ASSERT_TRUE(assigned) << "the car loaded and is named in the player's attributes";
    EXPECT_FALSE(assigned->IsRunning());
    EXPECT_EQ(setups->GetAiAgentSetupLabel(ZrLabel8("PlayerCar")), ZrLabel8("PlayerCarSetup"));
    const ZrAiAgentSetupManager::AgentRecord* carRecord = setups->FindAgentRecord(ZrLabel8("PlayerCar"));
    ASSERT_TRUE(carRecord && carRecord->m_kEntityHandler);
    EXPECT_EQ(carRecord->m_kEntityHandler->GetEntity().Get(), static_cast<ZrObject*>(assigned));
    EXPECT_FALSE(playground->GetAttributeBool(ZrLabel8("GoalkeeperKit")));
    ZrGomapAttributesMap* keeper = setups->GetAgentCreationAttributes(ZrLabel8("MatchGoalkeeper"));
    ASSERT_TRUE(keeper);
    EXPECT_TRUE(keeper->GetAttributeBool(ZrLabel8("GoalkeeperKit")));
    EXPECT_FALSE(keeper->HasAttribute(ZrLabel8("AssignedVehicle")));

    // The car's variables: the row picks the colour, the evening the night look; noon without a level.
    ZrRefPtr<ZrParameterTable> car(new ZrParameterTable());
    ZrPlayerFactory::FillCarParameterTable(car.Get(), ZrPlayerData(3), level.Get());
    EXPECT_EQ(Text(*car, "VehicleColor"), "${colour_04}");
    EXPECT_EQ(Text(*car, "Time"), "Night");
    ZrPlayerFactory::FillCarParameterTable(car.Get(), ZrPlayerData(8), nullptr);
    EXPECT_EQ(Text(*car, "VehicleColor"), "${colour_03}");
    EXPECT_EQ(Text(*car, "Time"), "Day");

    ZrPlayerFactory::DestroyPendingJobs();
    level->DetachAllComponents(false);
    ZrFileSystem::SetCurrentDir(folder, true);
    if (hadScheduler)
        ZrTaskScheduler::Start();
    announced.m_aPlayers.clear();
    if (ownFaces)
        ZrFacesManager::Destroy();
    EnImageConverter::SetImageConverter(converter);
    world.Stop();
}

TEST(PlayerEntityRoleTest, ThePositionRoleGivesTheLineAndTheRoleTestsAndTheMatchStateBenchesOrTakesHimOff)
{
    // The match's position roles, not formation role codes (64 and up read as none).
    const struct
    {
        u32 m_uRole;
        u32 m_uLine;
    } roles[] = {{ZrMatchTypes::GOALKEEPER, 0},
                 {ZrMatchTypes::WINGBACK, 1},
                 {ZrMatchTypes::FULLBACK, 1},
                 {ZrMatchTypes::CENTREBACKOF3, 1},
                 {ZrMatchTypes::SWEEPER, 1},
                 {ZrMatchTypes::WINGER, 2},
                 {ZrMatchTypes::WIDEMIDFIELD, 2},
                 {ZrMatchTypes::CENTRALMIDFIELDOF3, 2},
                 {ZrMatchTypes::FORWARDOF1, 3},
                 {ZrMatchTypes::FORWARDOF3, 3},
                 {ZrPlayerEntity::ROLE_NONE, ZrPlayerEntity::LINE_OFF},
                 {64, ZrPlayerEntity::LINE_OFF}};
    for (const auto& r : roles) {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        player->SetRole(r.m_uRole);
        EXPECT_EQ(player->GetLine(), r.m_uLine) << r.m_uRole;
        EXPECT_EQ(player->IsGoalkeeper(), r.m_uLine == 0) << r.m_uRole;
        EXPECT_EQ(player->IsDefence(), r.m_uLine == 1) << r.m_uRole;
        EXPECT_EQ(player->IsMidfield(), r.m_uLine == 2) << r.m_uRole;
        EXPECT_EQ(player->IsAttack(), r.m_uLine == 3) << r.m_uRole;
        player->SetMatchState(ZrPlayerEntity::BENCH_STATE);
        EXPECT_EQ(player->GetLine(), ZrPlayerEntity::LINE_BENCH) << r.m_uRole;
        player->SetMatchState(ZrPlayerEntity::LAST_ON_PITCH_STATE + 2);
        EXPECT_EQ(player->GetLine(), ZrPlayerEntity::LINE_OFF) << r.m_uRole;
        // A line set by the team wins.
        player->SetLine(2);
        EXPECT_EQ(player->GetLine(), 2u) << r.m_uRole;
    }
    // A new player has no role.
    EXPECT_FALSE(ZrRefPtr<ZrPlayerEntity>(new ZrPlayerEntity())->IsGoalkeeper());
}

TEST_F(PlayerEntityMatchTest, TheRoleAndTheLineAreThePositionComponentsOwn)
{
    // The entity reads and writes the component's position kind and line: the team's placing shows in his role
    // tests, and what the entity is told shows in the component, with no second copy to fall out of step.
    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    player->SetRole(ZrMatchTypes::WINGER);
    ZrPlayerPositionComponent* position = player->GetPositionComponent();
    ASSERT_TRUE(position != nullptr);
    EXPECT_EQ(position->GetPosition(), i32(ZrMatchTypes::WINGER));
    EXPECT_FALSE(position->IsLinePlaced());
    EXPECT_EQ(player->GetLine(), 2u);

    // The team places him at centre back in the defence.
    position->SetPosition(ZrPlayerPositionComponent::SIDE_CENTRE, 0, 3, ZrMatchTypes::CENTREBACKOF1, 0, 1, nullptr);
    EXPECT_EQ(player->GetRole(), u32(ZrMatchTypes::CENTREBACKOF1));
    EXPECT_TRUE(player->IsDefence());
    EXPECT_EQ(player->GetLine(), 1u);

    // Taken off by the entity: the component's line says so and the team's next placing leaves him there.
    player->SetLine(ZrPlayerEntity::LINE_OFF);
    EXPECT_EQ(position->GetLine(), i32(ZrPlayerEntity::LINE_OFF));
    position->SetPosition(ZrPlayerPositionComponent::SIDE_CENTRE, 0, 3, ZrMatchTypes::FORWARDOF1, 0, 3, nullptr);
    EXPECT_EQ(player->GetLine(), ZrPlayerEntity::LINE_OFF);
    EXPECT_TRUE(player->IsDefence());

    // The post-creation keeps and attaches the one already made, and a reset keeps the place.
    ASSERT_TRUE(player->PostCreate());
    EXPECT_EQ(player->GetPositionComponent(), position);
    EXPECT_EQ(position->GetOwner(), player.Get());
    position->Reset();
    EXPECT_EQ(player->GetRole(), u32(ZrMatchTypes::CENTREBACKOF1));
}
