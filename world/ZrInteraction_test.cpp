// ZrInteraction tests: the definitions read from a folder (the first definition of a name staying, a later step of a
// name replacing the actors, the invalid nodes), participants' status and roles, the receivers by index, leaving and
// continuing, the start once all are ready, and meeting points around one participant.
#include "world/ZrInteraction.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPathFindingComponent.h"
#include "ai/ZrPathGraph.h"
#include "ai/ZrPeopleCollisionsSolverManager.h"
#include "app/ZrLevel.h"
#include "ai/ZrSetupEvent.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrRefPtr.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLogCapture.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrModel.h"
#include "tests/ZrPathGraphFixtures.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class InteractionTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
    }
    void Write(const char* folder, const char* name, const std::string& body)
    {
        WriteFile(Work() / folder / name,
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GameplaySpecs>" + body + "</GameplaySpecs>\n");
    }
    // An agent of that name at the point.
    static ZrRefPtr<ZrAiAgentEntity> Agent(const char* name, const ZrVec3& at = ZrVec3(0.0f, 0.0f, 0.0f))
    {
        ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
        agent->SetName(ZrString8(name));
        // A model to hold the position.
        ZrRefPtr<ZrModel> model(new ZrModel());
        agent->SetSceneObject(model.Get());
        agent->SetTranslation(at);
        return agent;
    }
};
} // namespace

TEST_F(InteractionTest, DefinitionsKeepTheFirstOfANameAndTheLastStepOfAName)
{
    Write("Interactions", "A.xml",
          "<Interaction Name=\"Chat\">"
          "<Setup><Positioning Mode=\"AtSpecificEntity\" PositionEntity=\"Initiator\" InteractionDistance=\"1.5\">"
          "<Actor Name=\"Initiator\"><SearchFunction Type=\"Nearest\"/></Actor>"
          "<Actor Name=\"Receivers\" ExactPosition=\"false\"><PositioningFunction Type=\"Random\"/></Actor>"
          "</Positioning></Setup>"
          "<Step Name=\"Startup\"><Actor Name=\"Initiator\"/></Step>"
          "<Step Name=\"Startup\"><Actor Name=\"Receivers\" ActorFilter=\"Men\"><AddGroup Group=\"Chatting\"/></Actor>"
          "<Actor Name=\"Initiator\"/></Step>"
          "</Interaction>"
          "<Interaction Name=\"Bench\"><Setup><Positioning Mode=\"TargetVolumes\" TagName=\"Bench\"/></Setup>"
          "</Interaction>");
    // Read after A.xml: its "Chat" is dropped; its bad nodes are still reported.
    Write("Interactions", "B.xml",
          "<Interaction Name=\"Chat\"><Setup><Walk/></Setup><Wander/><Step Name=\"End\"><Sit/></Step>"
          "</Interaction>");
    ZrInteractionDefinitions definitions;
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(definitions.LoadFolder(ZrPath(u"Interactions")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Invalid Interaction Setup Node (Walk)"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Invalid Interaction Sub Node (Wander)"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Invalid Interaction Sub Node (Sit)"), 1u);
    EXPECT_EQ(definitions.GetCount(), 2u);
    EXPECT_EQ(definitions.Find(ZrLabel8("Nobody")), nullptr);

    const ZrInteractionDefinition* chat = definitions.Find(ZrLabel8("Chat"));
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->m_kPositionMode, ZrLabel8("AtSpecificEntity"));
    EXPECT_EQ(chat->m_kPositionEntityRole, ZrLabel8("Initiator"));
    EXPECT_FLOAT_EQ(chat->m_fInteractionDistance, 1.5f);
    EXPECT_EQ(chat->m_uMinimumActive, 2u);
    EXPECT_TRUE(chat->m_bInitiatorEssential);
    ASSERT_EQ(chat->m_kPositioningActors.size(), 2u);
    EXPECT_EQ(chat->m_kPositioningActors[0].m_kSearchFunction, ZrLabel8("Nearest"));
    EXPECT_TRUE(chat->m_kPositioningActors[0].m_bExactPosition) << "exact when absent";
    EXPECT_FALSE(chat->m_kPositioningActors[1].m_bExactPosition);
    EXPECT_EQ(chat->m_kPositioningActors[1].m_kPositioningFunction, ZrLabel8("Random"));
    EXPECT_EQ(chat->FindStep(ZrLabel8("End")), nullptr) << "the second definition was dropped";
    const std::vector<ZrInteractionDefinition::StepActor>* startup = chat->FindStep(ZrLabel8("Startup"));
    ASSERT_TRUE(startup);
    ASSERT_EQ(startup->size(), 2u) << "the second step of the name";
    EXPECT_EQ((*startup)[0].m_kName, ZrLabel8("Receivers"));
    EXPECT_EQ((*startup)[0].m_kFilter, ZrLabel8("Men"));
    EXPECT_EQ((*startup)[0].m_kCommands->GetCommandCount(), 1u);

    const ZrInteractionDefinition* bench = definitions.Find(ZrLabel8("Bench"));
    ASSERT_TRUE(bench);
    EXPECT_EQ(bench->m_kTargetTag, ZrLabel8("Bench"));
    EXPECT_FLOAT_EQ(bench->m_fInteractionDistance, -1.0f);
}

// The game's own definitions: a chat, a question to the manager, a group at a bench and a meeting at target volumes.
TEST_F(InteractionTest, TheGamesDefinitionsReadWhole)
{
    ZrInteractionDefinitions definitions;
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(definitions.LoadFolder(ZrPath(ZrString16().FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay"))));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Invalid"), 0u);
    EXPECT_EQ(definitions.GetCount(), 4u);
    for (const char* name : {"Chat", "QuestionToManager", "BenchGroup", "MeetingPoint"})
        EXPECT_TRUE(definitions.Find(ZrLabel8(name))) << name;
    const ZrInteractionDefinition* chat = definitions.Find(ZrLabel8("Chat"));
    ASSERT_TRUE(chat && chat->FindStep(ZrLabel8("Startup")));
    EXPECT_EQ(chat->FindStep(ZrLabel8("Startup"))->size(), 2u);
    EXPECT_EQ(definitions.Find(ZrLabel8("MeetingPoint"))->m_kTargetTag, ZrLabel8("MeetingPoint"));
}

TEST_F(InteractionTest, ParticipantsTakeTheirStatusRolesAndReceiverIndices)
{
    ZrInteractionDefinition definition;
    ZrRefPtr<ZrInteraction> interaction(new ZrInteraction(nullptr, &definition, 7));
    ZrRefPtr<ZrAiAgentEntity> coach = Agent("Coach"), player = Agent("Player"), fan = Agent("Fan");
    // A group named as another participant.
    fan->AddGroupLabel(ZrLabel8("Player"));
    interaction->AddInitiator(coach.Get());
    interaction->AddInitiator(player.Get());
    interaction->AddPendingReceiver(fan.Get());
    interaction->AddInitiator(coach.Get());
    EXPECT_EQ(interaction->GetParticipantCount(), 3u) << "each label once";
    using I = ZrInteraction;
    EXPECT_EQ(interaction->GetEntityInteractionData(coach.Get())->m_uStatus, u32(I::INTERACTION_STATUS_INITIATOR));
    EXPECT_EQ(interaction->GetEntityInteractionData(player.Get())->m_uStatus, u32(I::INTERACTION_STATUS_RECEIVER));
    EXPECT_EQ(interaction->GetEntityInteractionData(fan.Get())->m_uStatus,
              u32(I::INTERACTION_STATUS_RECEIVER | I::INTERACTION_STATUS_PENDING));
    EXPECT_EQ(interaction->GetInitiator(), coach.Get());

    std::vector<ZrAiAgentEntity*> role;
    interaction->GetEntitiesForRole(ZrLabel8("Player"), &role);
    EXPECT_EQ(role, std::vector<ZrAiAgentEntity*>{player.Get()}) << "a participant's own label selects him only";
    interaction->GetEntitiesForRole(ZrLabel8("Receivers"), &role);
    EXPECT_EQ(role.size(), 2u) << "pending receivers too";
    interaction->AcceptReceiver(fan.Get());
    interaction->GetEntitiesForRole(ZrLabel8("PendingReceivers"), &role);
    EXPECT_EQ(role.size(), 2u) << "every receiver, pending or accepted";

    // The receivers by index: the initiator skipped; none at the receivers' count or beyond.
    std::vector<ZrAiAgentEntity*> receivers;
    for (u32 i = 0; i < 2; ++i)
        receivers.push_back(interaction->GetReceiverByIndex(i));
    EXPECT_NE(receivers[0], nullptr);
    EXPECT_NE(receivers[1], nullptr);
    EXPECT_NE(receivers[0], receivers[1]);
    EXPECT_EQ(interaction->GetReceiverByIndex(2), nullptr);
    EXPECT_EQ(interaction->GetReceiverByIndex(3), nullptr);
    EXPECT_NE(interaction->GetOtherEntity(coach.Get()), coach.Get());

    // Leaving: the initiator is essential.
    EXPECT_TRUE(interaction->CanContinue());
    interaction->TerminateEntity(fan.Get());
    EXPECT_EQ(interaction->GetNumActiveEntities(), 2u);
    EXPECT_TRUE(interaction->CanContinue());
    interaction->TerminateEntity(coach.Get());
    EXPECT_FALSE(interaction->CanContinue());
    EXPECT_FALSE(interaction->AreAllTerminated());
    interaction->TerminateEntity(player.Get());
    EXPECT_TRUE(interaction->AreAllTerminated());
    EXPECT_EQ(interaction->GetParticipantCount(), 3u) << "the terminated stay";

    ZrRefPtr<ZrInteraction> empty(new ZrInteraction(nullptr, &definition, 8));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(empty->GetInitiator(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "No initiator available in the interaction"), 1u);
    EXPECT_TRUE(empty->IsReadyToStart());
    EXPECT_TRUE(empty->AreAllTerminated());
    empty->ReleaseMeetingObject(coach.Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Entity interaction data not found"), 1u);
}

// The interaction starts once every participant is ready; the position modes it cannot compute say so.
TEST_F(InteractionTest, ItStartsOnceAllAreReadyAndRefusesThePositionModesItLacks)
{
    ZrInteractionDefinition definition;
    ZrRefPtr<ZrInteraction> interaction(new ZrInteraction(nullptr, &definition, 1));
    ZrRefPtr<ZrAiAgentEntity> coach = Agent("Coach"), player = Agent("Player");
    interaction->AddInitiator(coach.Get());
    interaction->AddPendingReceiver(player.Get());
    EXPECT_TRUE(interaction->Prepare(0.0f)) << "no position mode: nothing to compute";
    interaction->SetEntityReadyToStart(coach.Get());
    interaction->Update();
    EXPECT_FALSE(interaction->IsStarted());
    EXPECT_FALSE(interaction->IsEntityReadyToStart(player.Get()));
    interaction->SetEntityReadyToStart(player.Get());
    EXPECT_TRUE(interaction->IsReadyToStart());
    interaction->Update();
    EXPECT_TRUE(interaction->IsStarted());

    const struct
    {
        const char* m_pMode;
        const char* m_pLine;
    } modes[] = {{"PositionModeMidPoint", "Mid Point not supported yet"},
                 {"Circle", "Invalid interaction position mode"}};
    for (const auto& mode : modes) {
        definition.m_kPositionMode = ZrLabel8(mode.m_pMode);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(interaction->Prepare(0.0f)) << mode.m_pMode;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, mode.m_pLine), 1u) << mode.m_pMode;
    }
}

// "AtSpecificEntity" around the initiator: he keeps his own position and faces the first other placed; without a
// path to walk back along, the others are placed on the straight line at the interaction distance only through a
// path service, so here they cannot be placed and the computation fails without touching anyone's data.
TEST_F(InteractionTest, AroundTheInitiatorHeKeepsHisPositionAndWithoutPathsTheOthersCannotBePlaced)
{
    ZrInteractionDefinition definition;
    definition.m_kPositionMode = ZrLabel8("AtSpecificEntity");
    definition.m_kPositionEntityRole = ZrLabel8("Initiator");
    definition.m_fInteractionDistance = 1.5f;
    definition.m_kPositioningActors.push_back({ZrLabel8("Initiator"), ZrLabel8(), ZrLabel8(), true});
    ZrRefPtr<ZrInteraction> alone(new ZrInteraction(nullptr, &definition, 1));
    ZrRefPtr<ZrAiAgentEntity> coach = Agent("Coach", ZrVec3(3.0f, 4.0f, 0.0f));
    alone->AddInitiator(coach.Get());
    ASSERT_TRUE(alone->Prepare(0.0f));
    const ZrInteraction::InteractionEntityData* data = alone->GetEntityInteractionData(coach.Get());
    ASSERT_TRUE(data->HasMeetingDataBeenSet());
    EXPECT_FLOAT_EQ(data->GetMeetingPoint().m_fX, 3.0f);
    EXPECT_FLOAT_EQ(data->GetMeetingPoint().m_fY, 4.0f);
    EXPECT_FLOAT_EQ(data->GetMeetingDirection().m_fX, 1.0f) << "nobody else: the default direction";

    definition.m_kPositioningActors.push_back({ZrLabel8("Receivers"), ZrLabel8(), ZrLabel8(), true});
    ZrRefPtr<ZrInteraction> pair(new ZrInteraction(nullptr, &definition, 2));
    ZrRefPtr<ZrAiAgentEntity> player = Agent("Player", ZrVec3(10.0f, 4.0f, 0.0f));
    pair->AddInitiator(coach.Get());
    pair->AddInitiator(player.Get());
    EXPECT_FALSE(pair->Prepare(0.0f));
    EXPECT_FALSE(pair->GetEntityInteractionData(player.Get())->HasMeetingDataBeenSet());
    EXPECT_FALSE(pair->GetEntityInteractionData(coach.Get())->HasMeetingDataBeenSet());

    ZrInteractionDefinition noRole = definition;
    noRole.m_kPositionEntityRole = ZrLabel8("Referee");
    ZrRefPtr<ZrInteraction> nobody(new ZrInteraction(nullptr, &noRole, 3));
    nobody->AddInitiator(coach.Get());
    EXPECT_FALSE(nobody->Prepare(0.0f)) << "no position entity";
}

// "AtSpecificEntity" over a path: the player's way to the coach runs (0, 0), (2, 0), (4, 0), (4, 2), (4, 4); walked
// back from its end by D, it places him exactly D from the coach in a straight line when the walk ended within 0.3 of
// D, and not at all otherwise. The coach keeps his own place and faces the player.
TEST_F(InteractionTest, APathLongerThanTheDistancePlacesTheOtherExactlyThatFarWhenTheWalkEndedNearIt)
{
    struct PathsScope
    {
        PathsScope()
        {
            ZrPath3DManager::Destroy();
            ZrPath3DManager::Create();
            const std::vector<ZrPathGraphFixtureNode> nodes = {
                {0.0f, 0.0f, ZrPathGraph::FLAG_WALKABLE_BY_PERSON}, {2.0f, 0.0f, ZrPathGraph::FLAG_WALKABLE_BY_PERSON},
                {4.0f, 0.0f, ZrPathGraph::FLAG_WALKABLE_BY_PERSON}, {4.0f, 2.0f, ZrPathGraph::FLAG_WALKABLE_BY_PERSON},
                {4.0f, 4.0f, ZrPathGraph::FLAG_WALKABLE_BY_PERSON}};
            ZrPath3DManager::Get()->LoadGraph(ZrMakeFixtureGraph(nodes, ZrBothWays({{0, 1}, {1, 2}, {2, 3}, {3, 4}})),
                                              ZrMat3::IDENTITY, ZrVec3(0.0f, 0.0f, 0.0f));
        }
        ~PathsScope() { ZrPath3DManager::Destroy(); }
    } paths;
    ASSERT_TRUE(ZrPath3DManager::Get()->IsInitialised());
    const struct
    {
        f32 m_fDistance;
        bool m_bPlaced;
        ZrVec3 m_vPoint;
    } cases[] = {
        // Within the last segment.
        {1.5f, true, ZrVec3(4.0f, 2.5f, 0.0f)},
        // Over two segments in line.
        {3.0f, true, ZrVec3(4.0f, 1.0f, 0.0f)},
        // Round the bend: the walk ends at (3.8, 0), 4.005 away; placed 4.2 away along that line.
        {4.2f, true, ZrVec3(4.0f - 0.2f * 4.2f / std::sqrt(16.04f), 4.0f - 4.0f * 4.2f / std::sqrt(16.04f), 0.0f)},
        // Round the bend: the walk ends at (3, 0), 4.12 away from the coach, more than 0.3 short of 5.
        {5.0f, false, ZrVec3(0.0f, 0.0f, 0.0f)},
    };
    for (const auto& row : cases) {
        ZrInteractionDefinition definition;
        definition.m_kPositionMode = ZrLabel8("AtSpecificEntity");
        definition.m_kPositionEntityRole = ZrLabel8("Initiator");
        definition.m_fInteractionDistance = row.m_fDistance;
        definition.m_kPositioningActors.push_back({ZrLabel8("Initiator"), ZrLabel8(), ZrLabel8(), true});
        definition.m_kPositioningActors.push_back({ZrLabel8("Receivers"), ZrLabel8(), ZrLabel8(), true});
        ZrRefPtr<ZrAiAgentEntity> coach = Agent("Coach", ZrVec3(4.0f, 4.0f, 0.0f));
        ZrRefPtr<ZrAiAgentEntity> player = Agent("Player", ZrVec3(0.0f, 0.0f, 0.0f));
        player->CreateOwnComponents();
        ASSERT_TRUE(player->GetPathFindingComponent());
        ZrRefPtr<ZrInteraction> chat(new ZrInteraction(nullptr, &definition, 1));
        chat->AddInitiator(coach.Get());
        chat->AddInitiator(player.Get());
        ASSERT_EQ(chat->Prepare(0.0f), row.m_bPlaced) << row.m_fDistance;
        const ZrInteraction::InteractionEntityData* his = chat->GetEntityInteractionData(player.Get());
        const ZrInteraction::InteractionEntityData* coachs = chat->GetEntityInteractionData(coach.Get());
        if (!row.m_bPlaced) {
            EXPECT_FALSE(his->HasMeetingDataBeenSet()) << row.m_fDistance;
            EXPECT_FALSE(coachs->HasMeetingDataBeenSet()) << row.m_fDistance;
            continue;
        }
        const ZrVec3 p = his->GetMeetingPoint();
        EXPECT_NEAR(p.m_fX, row.m_vPoint.m_fX, 1e-5f) << row.m_fDistance;
        EXPECT_NEAR(p.m_fY, row.m_vPoint.m_fY, 1e-5f) << row.m_fDistance;
        EXPECT_NEAR(std::hypot(p.m_fX - 4.0f, p.m_fY - 4.0f), row.m_fDistance, 1e-5f) << row.m_fDistance;
        // He faces the coach; the coach stays where he stands and faces him.
        EXPECT_NEAR(his->GetMeetingDirection().m_fX, (4.0f - p.m_fX) / row.m_fDistance, 1e-5f);
        EXPECT_NEAR(his->GetMeetingDirection().m_fY, (4.0f - p.m_fY) / row.m_fDistance, 1e-5f);
        EXPECT_EQ(coachs->GetMeetingPoint().m_fX, 4.0f);
        EXPECT_EQ(coachs->GetMeetingPoint().m_fY, 4.0f);
        EXPECT_NEAR(coachs->GetMeetingDirection().m_fX, (p.m_fX - 4.0f) / row.m_fDistance, 1e-5f);
        EXPECT_NEAR(coachs->GetMeetingDirection().m_fY, (p.m_fY - 4.0f) / row.m_fDistance, 1e-5f);
    }
}

// With the level's people collision solver, "AtSpecificEntity" reserves each claimed spot (the participant's earlier
// one given up), and a spot another holds gives way to a free one at the same distance round the centre.
TEST_F(InteractionTest, AroundAnEntityTheSpotsAreReservedAndOneAnotherHoldsGivesWayToAFreeOne)
{
    // A 6 x 4 grid of person nodes 2 m apart with 8-neighbour links: its inside is walkable.
    struct PathsScope
    {
        PathsScope()
        {
            std::vector<ZrPathGraphFixtureNode> nodes;
            std::vector<std::pair<u16, u16>> pairs;
            const auto at = [](u32 c, u32 r) { return u16(c + r * 6); };
            for (u32 r = 0; r < 4; ++r)
                for (u32 c = 0; c < 6; ++c) {
                    nodes.push_back({2.0f * f32(c), 2.0f * f32(r), ZrPathGraph::FLAG_WALKABLE_BY_PERSON});
                    if (c + 1 < 6)
                        pairs.emplace_back(at(c, r), at(c + 1, r));
                    if (r + 1 < 4)
                        pairs.emplace_back(at(c, r), at(c, r + 1));
                    if (c + 1 < 6 && r + 1 < 4) {
                        pairs.emplace_back(at(c, r), at(c + 1, r + 1));
                        pairs.emplace_back(at(c + 1, r), at(c, r + 1));
                    }
                }
            ZrPath3DManager::Destroy();
            ZrPath3DManager::Create();
            ZrPath3DManager::Get()->LoadGraph(ZrMakeFixtureGraph(nodes, ZrBothWays(pairs)), ZrMat3::IDENTITY,
                                              ZrVec3(0.0f, 0.0f, 0.0f));
        }
        ~PathsScope() { ZrPath3DManager::Destroy(); }
    } paths;
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrPeopleCollisionsSolverManager> solver(new ZrPeopleCollisionsSolverManager());
    ASSERT_TRUE(level->AttachComponent(solver.Get()));
    ZrInteractionDefinition definition;
    definition.m_kPositionMode = ZrLabel8("AtSpecificEntity");
    definition.m_kPositionEntityRole = ZrLabel8("Initiator");
    definition.m_fInteractionDistance = 1.5f;
    definition.m_kPositioningActors.push_back({ZrLabel8("Initiator"), ZrLabel8(), ZrLabel8(), true});
    definition.m_kPositioningActors.push_back({ZrLabel8("Receivers"), ZrLabel8(), ZrLabel8(), true});
    const ZrVec3 o(6.0f, 4.0f, 0.0f);
    ZrRefPtr<ZrAiAgentEntity> coach = Agent("Coach", o);
    ZrRefPtr<ZrAiAgentEntity> player = Agent("Player", ZrVec3(0.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrAiAgentEntity> bench = Agent("Bench", ZrVec3(9.0f, 5.0f, 0.0f));
    player->CreateOwnComponents();
    const auto meet = [&](ZrVec3* point) {
        ZrRefPtr<ZrInteraction> chat(new ZrInteraction(level.Get(), &definition, 1));
        chat->AddInitiator(coach.Get());
        chat->AddInitiator(player.Get());
        if (!chat->Prepare(0.0f))
            return false;
        *point = chat->GetEntityInteractionData(player.Get())->GetMeetingPoint();
        EXPECT_EQ(chat->GetEntityInteractionData(coach.Get())->GetMeetingPoint().m_fX, o.m_fX);
        return true;
    };
    ZrVec3 first;
    ASSERT_TRUE(meet(&first));
    EXPECT_NEAR(std::hypot(first.m_fX - o.m_fX, first.m_fY - o.m_fY), 1.5f, 1e-5f);
    EXPECT_EQ(solver->GetReservationCount(), 2u) << "the coach's spot and the player's";
    // Another holds that spot now: the player is placed elsewhere, as far from the coach, clear of him.
    solver->ReleaseReservation(player.Get());
    ASSERT_TRUE(solver->Reserve(bench.Get(), first));
    ZrVec3 second;
    ASSERT_TRUE(meet(&second));
    EXPECT_NEAR(std::hypot(second.m_fX - o.m_fX, second.m_fY - o.m_fY), 1.5f, 1e-4f);
    EXPECT_GT(std::hypot(second.m_fX - first.m_fX, second.m_fY - first.m_fY), 0.1f);
    EXPECT_FALSE(solver->IsPositionBlocked(second, o, player.Get())) << "clear of the bench's spot";
    EXPECT_EQ(solver->GetReservationCount(), 3u) << "each gave up his earlier spot";
    solver->ReleaseReservation(bench.Get());
    solver->ReleaseReservation(coach.Get());
    solver->ReleaseReservation(player.Get());
    level->DetachAllComponents(false);
}

// The receivers' query: one receiver unless told; a count sets both bounds.
TEST_F(InteractionTest, TheReceiversQueryWantsOneReceiverUnlessTold)
{
    ZrRefPtr<ZrAiAgentEntity> coach = Agent("Coach");
    ZrRefPtr<ZrInteractionAiAgentFinder::Query> query(
        new ZrInteractionAiAgentFinder::Query(coach.Get(), ZrLabel8("Chat")));
    EXPECT_EQ(query->m_uMinimum, 1u);
    EXPECT_EQ(query->m_uMaximum, 1u);
    query->SetReceiversBounds(2, 3);
    EXPECT_EQ(query->m_uMinimum, 2u);
    EXPECT_EQ(query->m_uMaximum, 3u);
    query->SetNumReceivers(4);
    EXPECT_EQ(query->m_uMinimum, 4u);
    EXPECT_EQ(query->m_uMaximum, 4u);
    EXPECT_EQ(query->m_pInitiator, coach.Get());
    EXPECT_EQ(query->m_kInteraction, ZrLabel8("Chat"));
}
