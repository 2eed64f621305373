// ZrInteractionsManager tests: an interaction's life (created with the first id, joined, started by its rules, ready,
// left, killed, finalised and unregistered), what refuses one (an unknown kind, a definition without join or start
// rules, the game's chat without a path finder), the game's chat leaving nobody in its group, the broadcast's
// bounds, and scripts reaching the manager and the message manager through an agent; the message manager's
// broadcasts.
#include "ai/ZrInteractionsManager.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrDirector.h"
#include "ai/ZrEntitySpawner.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPath3DManager.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrScriptManager.h"
#include "rtti/ZrScriptObject.h"
#include "scene/ZrActivity.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrModel.h"
#include "scene/ZrTagList.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPathGraphFixtures.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrAiAgentFinder.h"
#include "world/ZrObjectFinder.h"
#include "world/ZrPersonEntity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
class InteractionsManagerTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartSceneForTests();
        // Agents hold their position in a model, an engine object.
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kLevel = ZrRefPtr<ZrLevel>(new ZrLevel());
        m_kDirector = ZrRefPtr<ZrGameDirector>(new ZrGameDirector());
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kDirector.Get()));
        m_kManager = ZrRefPtr<ZrInteractionsManager>(new ZrInteractionsManager());
    }
    void TearDown() override
    {
        for (const ZrRefPtr<ZrTargetVolume>& volume : m_kVolumes)
            m_kLevel->GetGameplayInterpreter()->UnregisterObject(volume.Get(), nullptr);
        m_kVolumes.clear();
        // The interactions go before the agents they point at.
        m_kLevel->DetachAllComponents(false);
        m_kManager = ZrRefPtr<ZrInteractionsManager>();
        m_kAgents.clear();
        m_kLevel->DetachAllActivities();
        m_kDirector = ZrRefPtr<ZrGameDirector>();
        m_kLevel = ZrRefPtr<ZrLevel>();
        ZrTempFolderFixture::TearDown();
    }
    // Definitions from a file of the folder; the manager attached afterwards reads nothing more.
    void Define(const std::string& body)
    {
        WriteFile(Work() / "Defs" / "Interactions.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GameplaySpecs>" + body + "</GameplaySpecs>\n");
        ASSERT_TRUE(m_kManager->GetDefinitions().LoadFolder(ZrPath(u"Defs")));
    }
    void Attach() { ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get())); }
    // An agent of that name in the level's activity, known to the director.
    ZrAiAgentEntity* Agent(const char* name, const ZrVec3& at = ZrVec3(0.0f, 0.0f, 0.0f))
    {
        ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
        agent->SetName(ZrString8(name));
        ZrRefPtr<ZrModel> model(new ZrModel());
        agent->SetSceneObject(model.Get());
        agent->SetTranslation(at);
        EXPECT_TRUE(m_kDirector->AttachEntityToDefaultActivity(agent.Get(), agent->GetGroups()));
        m_kAgents.push_back(agent);
        return agent.Get();
    }

    // A tagged target volume of the level at (x, 0, 0).
    void Volume(const char* name, const char16_t* tags, f32 x)
    {
        ZrRefPtr<ZrTargetVolume> volume(new ZrTargetVolume());
        ZrRefPtr<ZrTargetVolume::Descriptor> descriptor(new ZrTargetVolume::Descriptor());
        descriptor->Prop_SetTranslation(ZrVec3(x, 0.0f, 0.0f));
        ZrTagList list;
        ZrTagList::Parse(list, ZrConstString16(tags));
        descriptor->Prop_SetTagList(list);
        ASSERT_TRUE(volume->StreamInit(descriptor.Get(), nullptr));
        volume->SetName(ZrString8(name));
        m_kLevel->GetGameplayInterpreter()->RegisterObject(volume.Get(), nullptr);
        m_kVolumes.push_back(volume);
    }
    // A person (whom a starting interaction puts at his meeting point) in the level's activity.
    ZrPersonEntity* Person(const char* name, const ZrVec3& at)
    {
        ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
        person->SetName(ZrString8(name));
        ZrRefPtr<ZrModel> model(new ZrModel());
        person->SetSceneObject(model.Get());
        person->SetTranslation(at);
        EXPECT_TRUE(m_kDirector->AttachEntityToDefaultActivity(person.Get(), person->GetGroups()));
        m_kAgents.push_back(ZrRefPtr<ZrAiAgentEntity>(person.Get()));
        return person.Get();
    }

    std::vector<ZrRefPtr<ZrTargetVolume>> m_kVolumes;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGameDirector> m_kDirector;
    ZrRefPtr<ZrInteractionsManager> m_kManager;
    std::vector<ZrRefPtr<ZrAiAgentEntity>> m_kAgents;
};

// A talk whose start adds both to "Chatting" and whose finalisation adds the initiator to "Chatted".
const char* const TALK = "<Interaction Name=\"Talk\">"
                         "<Step Name=\"JoinRequest\"/>"
                         "<Step Name=\"Startup\">"
                         "<Actor Name=\"Initiator\"><AddGroup Group=\"Chatting\"/></Actor>"
                         "<Actor Name=\"Receivers\"><AddGroup Group=\"Chatting\"/></Actor>"
                         "</Step>"
                         "<Step Name=\"Finalise\"><Actor Name=\"Initiator\"><AddGroup Group=\"Chatted\"/></Actor></Step>"
                         "</Interaction>";
} // namespace

// The whole life: the first id is 1; the start rules run on both; the interaction starts only once both are ready;
// one leaving kills it for the other (two are needed); the next update finalises and unregisters it.
TEST_F(InteractionsManagerTest, ATalkStartsWhenBothAreReadyAndEndsWhenBothHaveLeft)
{
    Define(TALK);
    Attach();
    ZrAiAgentEntity* coach = Agent("Coach");
    ZrAiAgentEntity* player = Agent("Player");
    EXPECT_EQ(coach->GetInteractionsManager(), m_kManager.Get());

    ASSERT_TRUE(m_kManager->TryInteraction(coach, player, ZrLabel8("Talk")));
    ZrInteraction* talk = m_kManager->GetInteraction(1);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(coach), talk);
    EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(player), talk);
    EXPECT_EQ(talk->GetInitiator(), coach);
    EXPECT_EQ(talk->GetReceiverByIndex(0), player);
    EXPECT_TRUE(coach->IsInGroup(ZrLabel8("Chatting")));
    EXPECT_TRUE(player->IsInGroup(ZrLabel8("Chatting")));

    m_kManager->UpdateInteractions();
    EXPECT_FALSE(talk->IsStarted()) << "nobody is ready";
    talk->SetEntityReadyToStart(coach);
    m_kManager->UpdateInteractions();
    EXPECT_FALSE(talk->IsStarted()) << "one is ready";
    talk->SetEntityReadyToStart(player);
    m_kManager->UpdateInteractions();
    EXPECT_TRUE(talk->IsStarted());

    ZrRefPtr<ZrInteraction> held(talk);
    EXPECT_TRUE(m_kManager->TryTerminateInvolvementInInteraction(player));
    EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(player), nullptr);
    EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(coach), nullptr) << "one alone cannot go on";
    EXPECT_TRUE(talk->AreAllTerminated());
    EXPECT_EQ(m_kManager->GetInteractionCount(), 1u) << "until the next update";
    EXPECT_FALSE(coach->IsInGroup(ZrLabel8("Chatted")));

    m_kManager->UpdateInteractions();
    EXPECT_EQ(m_kManager->GetInteractionCount(), 0u);
    EXPECT_TRUE(coach->IsInGroup(ZrLabel8("Chatted"))) << "finalised";
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(m_kManager->GetInteraction(1), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Invalid Interaction Id"), 1u);

    // The next one takes the next free id; leaving without an interaction answers true.
    ASSERT_TRUE(m_kManager->TryInteraction(player, coach, ZrLabel8("Talk")));
    EXPECT_NE(m_kManager->GetCurrentEntityInteraction(player), nullptr);
    EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(player)->GetInteractionId(), 2u);
    ZrAiAgentEntity* idle = Agent("Idle");
    EXPECT_TRUE(m_kManager->TryTerminateInvolvementInInteraction(idle));
    // Interactions nest: one leaving the level leaves his first, and the coach is back in the one beneath.
    ZrInteraction* beneath = m_kManager->GetCurrentEntityInteraction(coach);
    ASSERT_TRUE(m_kManager->TryInteraction(idle, coach, ZrLabel8("Talk")));
    EXPECT_NE(m_kManager->GetCurrentEntityInteraction(coach), beneath);
    ZrRefPtr<ZrAiAgentEntity> leaving(idle);
    ASSERT_TRUE(m_kLevel->GetMainActivity()->DetachEntity(idle));
    EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(idle), nullptr);
    EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(coach), beneath);
    m_kManager->UpdateInteractions();
    // A kill by script ends it for both at once.
    m_kManager->KillInteraction(m_kManager->GetCurrentEntityInteraction(player));
    EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(player), nullptr);
    EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(coach), nullptr);
    m_kManager->UpdateInteractions();
    EXPECT_EQ(m_kManager->GetInteractionCount(), 0u);
}

// A meeting at tagged target volumes needs no path finder: each takes the nearest free volume of his role, the
// initiator's first choice fixes the group the others' volumes must share, and once both are ready the start puts
// each at his volume; the initiator leaving ends it.
TEST_F(InteractionsManagerTest, AMeetingAtTargetVolumesPlacesBothAtTheirTargetsOfTheFirstTargetsGroup)
{
    Define("<Interaction Name=\"Meet\"><Setup><Positioning Mode=\"TargetVolumes\" TagName=\"Meet\">"
           "<Actor Name=\"Initiator\"><SearchFunction Type=\"Nearest\"/></Actor>"
           "<Actor Name=\"Receivers\"><SearchFunction Type=\"Nearest\"/></Actor>"
           "</Positioning></Setup><Step Name=\"JoinRequest\"/><Step Name=\"Startup\"/></Interaction>");
    Attach();
    Volume("SeatA1", u"Meet;Actor=Initiator;InteractionGroup=A", 2.0f);
    Volume("SeatB1", u"Meet;Actor=Initiator;InteractionGroup=B", -8.0f);
    Volume("SeatA2", u"Meet;Actor=Receivers;InteractionGroup=A", 4.0f);
    Volume("SeatB2", u"Meet;Actor=Receivers;InteractionGroup=B", -1.0f);
    ZrPersonEntity* coach = Person("Coach", ZrVec3(0.0f, 0.0f, 0.0f));
    ZrPersonEntity* player = Person("Player", ZrVec3(-1.5f, 0.0f, 0.0f));

    ASSERT_TRUE(m_kManager->TryInteraction(coach, player, ZrLabel8("Meet")));
    ZrInteraction* meeting = m_kManager->GetCurrentEntityInteraction(player);
    ASSERT_NE(meeting, nullptr);
    const ZrInteraction::InteractionEntityData* coachData = meeting->GetEntityInteractionData(coach);
    const ZrInteraction::InteractionEntityData* playerData = meeting->GetEntityInteractionData(player);
    ASSERT_TRUE(coachData && playerData);
    ASSERT_TRUE(coachData->GetMeetingObject() && playerData->GetMeetingObject());
    EXPECT_EQ(coachData->GetMeetingObject()->GetLabel(), ZrLabel8("SeatA1"));
    EXPECT_EQ(playerData->GetMeetingObject()->GetLabel(), ZrLabel8("SeatA2")) << "group A, not the nearer B seat";
    EXPECT_FLOAT_EQ(player->GetTranslation().m_fX, -1.5f) << "nobody moves before the start";

    meeting->SetEntityReadyToStart(coach);
    meeting->SetEntityReadyToStart(player);
    m_kManager->UpdateInteractions();
    EXPECT_TRUE(meeting->IsStarted());
    EXPECT_FLOAT_EQ(coach->GetTranslation().m_fX, 2.0f);
    EXPECT_FLOAT_EQ(player->GetTranslation().m_fX, 4.0f);

    EXPECT_TRUE(m_kManager->TryTerminateInvolvementInInteraction(coach));
    EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(player), nullptr) << "the initiator is needed";
    m_kManager->UpdateInteractions();
    EXPECT_EQ(m_kManager->GetInteractionCount(), 0u);
}

// What refuses an interaction leaves nobody in one: an unknown kind, a definition without join rules (no receiver
// can join), one without start rules, and the game's chat, whose meeting points need a path finder.
TEST_F(InteractionsManagerTest, RefusedInteractionsRegisterNothing)
{
    Define("<Interaction Name=\"NoJoin\"><Step Name=\"Startup\"/></Interaction>"
           "<Interaction Name=\"NoStart\"><Step Name=\"JoinRequest\"/></Interaction>");
    ASSERT_TRUE(m_kManager->GetDefinitions().LoadFolder(
        ZrPath(ZrString16().FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay"))));
    ASSERT_NE(m_kManager->GetDefinitions().Find(ZrLabel8("Chat")), nullptr);
    Attach();
    ZrAiAgentEntity* coach = Agent("Coach", ZrVec3(0.0f, 0.0f, 0.0f));
    ZrAiAgentEntity* player = Agent("Player", ZrVec3(6.0f, 0.0f, 0.0f));

    const char* const kinds[] = {"Nothing", "NoJoin", "NoStart", "Chat"};
    for (const char* kind : kinds) {
        EXPECT_FALSE(m_kManager->TryInteraction(coach, player, ZrLabel8(kind))) << kind;
        EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(coach), nullptr) << kind;
        EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(player), nullptr) << kind;
        EXPECT_EQ(m_kManager->GetInteractionCount(), 0u) << kind;
    }
    EXPECT_FLOAT_EQ(player->GetTranslation().m_fX, 6.0f) << "nobody placed";
    EXPECT_FALSE(coach->IsInGroup(ZrLabel8("Chatting")));
    EXPECT_FALSE(m_kManager->TryInteraction(coach, nullptr, ZrLabel8("NoStart")));
    EXPECT_FALSE(m_kManager->TryInteraction(nullptr, player, ZrLabel8("NoStart")));
}

// The game's chat over a path graph: its start puts both in "Chatting", and whichever way it ends (killed after it
// started, or one leaving, which ends it for the other) nobody stays in the group; a second chat is as the first.
TEST_F(InteractionsManagerTest, TheGamesChatLeavesNobodyChattingWhenItEnds)
{
    ASSERT_TRUE(m_kManager->GetDefinitions().LoadFolder(
        ZrPath(ZrString16().FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay"))));
    Attach();
    // Person nodes 1 m apart over x = -1..7, y = -1..1, linked to their eight neighbours.
    std::vector<ZrPathGraphFixtureNode> nodes;
    std::vector<std::pair<u16, u16>> links;
    for (u16 i = 0; i < 27; ++i) {
        nodes.push_back({f32(i % 9) - 1.0f, f32(i / 9) - 1.0f, ZrPathGraph::FLAG_WALKABLE_BY_PERSON});
        for (u16 j = 0; j < i; ++j)
            if (std::abs(i32(i % 9) - i32(j % 9)) <= 1 && std::abs(i32(i / 9) - i32(j / 9)) <= 1)
                links.push_back({j, i});
    }
    ZrPath3DManager::Destroy();
    ASSERT_TRUE(ZrPath3DManager::Create());
    ZrPath3DManager::Get()->LoadGraph(ZrMakeFixtureGraph(nodes, ZrBothWays(links)), ZrMat3::IDENTITY,
                                      ZrVec3(0.0f, 0.0f, 0.0f));
    ZrAiAgentEntity* coach = Agent("Coach", ZrVec3(0.0f, 0.0f, 0.0f));
    ZrAiAgentEntity* player = Agent("Player", ZrVec3(6.0f, 0.0f, 0.0f));
    const ZrLabel8 chatting("Chatting");

    const auto chat = [&]() -> ZrInteraction* {
        EXPECT_TRUE(m_kManager->TryInteraction(coach, player, ZrLabel8("Chat")));
        ZrInteraction* started = m_kManager->GetCurrentEntityInteraction(coach);
        EXPECT_NE(started, nullptr);
        EXPECT_TRUE(coach->IsInGroup(chatting));
        EXPECT_TRUE(player->IsInGroup(chatting));
        if (started) {
            started->SetEntityReadyToStart(coach);
            started->SetEntityReadyToStart(player);
        }
        m_kManager->UpdateInteractions();
        EXPECT_TRUE(started && started->IsStarted());
        return started;
    };
    ZrInteraction* first = chat();
    ASSERT_NE(first, nullptr);
    m_kManager->KillInteraction(first);
    m_kManager->UpdateInteractions();
    EXPECT_EQ(m_kManager->GetInteractionCount(), 0u);
    EXPECT_FALSE(coach->IsInGroup(chatting)) << "the initiator of a killed chat";
    EXPECT_FALSE(player->IsInGroup(chatting)) << "the receiver of a killed chat";

    ASSERT_NE(chat(), nullptr);
    EXPECT_TRUE(m_kManager->TryTerminateInvolvementInInteraction(player));
    EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(coach), nullptr) << "one alone cannot go on";
    m_kManager->UpdateInteractions();
    EXPECT_EQ(m_kManager->GetInteractionCount(), 0u);
    EXPECT_FALSE(coach->IsInGroup(chatting)) << "the one left alone";
    EXPECT_FALSE(player->IsInGroup(chatting)) << "the one who left";
    ZrPath3DManager::Destroy();
}

// A broadcast takes receivers from the director's agents the query keeps, never the initiator, up to the maximum;
// fewer candidates than the minimum answer 0 and register nothing. The interaction filter then finds its members.
TEST_F(InteractionsManagerTest, ABroadcastTakesUpToTheMaximumAndNeedsTheMinimum)
{
    Define(TALK);
    Attach();
    ZrAiAgentEntity* coach = Agent("Coach");
    ZrAiAgentEntity* a = Agent("A");
    ZrAiAgentEntity* b = Agent("B");
    ZrAiAgentEntity* c = Agent("C");
    a->AddGroupLabel(ZrLabel8("Squad"));
    b->AddGroupLabel(ZrLabel8("Squad"));
    c->AddGroupLabel(ZrLabel8("Squad"));

    ZrRefPtr<ZrInteractionAiAgentFinder::Query> tooMany(
        new ZrInteractionAiAgentFinder::Query(coach, ZrLabel8("Talk")));
    tooMany->AddFilter(new ZrAiAgentFinder::GroupFilter(ZrLabel8("Squad")));
    tooMany->SetReceiversBounds(4, 5);
    EXPECT_EQ(m_kManager->BroadcastInteraction(tooMany.Get()), 0u);
    EXPECT_EQ(m_kManager->GetInteractionCount(), 0u);
    EXPECT_EQ(m_kManager->GetCurrentEntityInteraction(a), nullptr);

    ZrRefPtr<ZrInteractionAiAgentFinder::Query> two(new ZrInteractionAiAgentFinder::Query(coach, ZrLabel8("Talk")));
    two->SetReceiversBounds(1, 2);
    // Without a filter the initiator is a candidate too, and is skipped.
    EXPECT_EQ(m_kManager->BroadcastInteraction(two.Get()), 2u);
    ZrInteraction* group = m_kManager->GetCurrentEntityInteraction(coach);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetParticipantCount(), 3u);
    u32 inIt = 0;
    for (ZrAiAgentEntity* agent : {a, b, c})
        inIt += m_kManager->GetCurrentEntityInteraction(agent) == group ? 1u : 0u;
    EXPECT_EQ(inIt, 2u);
    EXPECT_EQ(m_kManager->BroadcastInteraction(nullptr), 0u);

    // The interaction filter keeps exactly those whose current interaction it is; without a manager, nobody.
    ZrRefPtr<ZrAiAgentFinder::InteractionFilter> inGroup(new ZrAiAgentFinder::InteractionFilter(group));
    ZrObjectFinder::ObjectList everyone{coach, a, b, c};
    inGroup->ApplyTo(everyone);
    EXPECT_EQ(everyone.size(), 3u);
    EXPECT_EQ(everyone.front(), static_cast<ZrRttiVirtualObject*>(coach));
    ZrRefPtr<ZrAiAgentFinder::InteractionFilter> none(new ZrAiAgentFinder::InteractionFilter(nullptr));
    ZrObjectFinder::ObjectList outside{coach, a, b, c};
    none->ApplyTo(outside);
    EXPECT_EQ(outside.size(), 1u) << "only the one left out has no interaction";
    ZrRefPtr<ZrAiAgentEntity> stranger(new ZrAiAgentEntity());
    ZrObjectFinder::ObjectList alone{stranger.Get()};
    none->ApplyTo(alone);
    EXPECT_TRUE(alone.empty()) << "outside a level there is no manager";
}

// Scripts reach the level's managers through an agent: the interactions manager starts a talk, the message manager
// sends through the sender's level (false, with one line, for a name no object has).
TEST_F(InteractionsManagerTest, ScriptsStartATalkAndSendMessagesThroughTheAgentsManagers)
{
    Define(TALK);
    Attach();
    ZrAiAgentEntity* coach = Agent("Coach");
    ZrAiAgentEntity* player = Agent("Player");
    const char* const script = "function talk(coach, player)\n"
                               "  local manager = coach:GetInteractionsManager()\n"
                               "  return manager:TryInteraction(coach, player, 'Talk')\n"
                               "end\n"
                               "function send(coach)\n"
                               "  return coach:GetGomapMessageManager():SendSynchronizedGomapMessage(coach, 'Nobody',"
                               " 'Hello')\n"
                               "end\n";
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("talk"));
    ASSERT_TRUE(object->LoadFromMemory(script, static_cast<u32>(std::char_traits<char>::length(script)), "talk.lua"));

    ZrRttiArg args[2];
    ZrAiAgentEntity* people[2] = {coach, player};
    for (u32 i = 0; i < 2; ++i)
        ZrRttiArg::SetResult(ZrRttiType<ZrAiAgentEntity*>::Get(), &args[i], &people[i]);
    ZrRttiArg result;
    ASSERT_TRUE(object->CallFunction("talk", args, 2, ZrRttiType<bool>::Get(), &result));
    EXPECT_TRUE(*static_cast<bool*>(ZrRttiArg::GetData(&result)));
    EXPECT_NE(m_kManager->GetCurrentEntityInteraction(player), nullptr);

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(object->CallFunction("send", args, 1, ZrRttiType<bool>::Get(), &result));
    EXPECT_FALSE(*static_cast<bool*>(ZrRttiArg::GetData(&result)));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Invalid message receiver"), 1u);
    for (ZrRttiArg& arg : args)
        ZrRttiArg::Clear(&arg);
    object->CollectGarbage();
    if (ZrScriptManager::Get())
        ZrScriptManager::Get()->ProcessDeferredDestroys();
}

// The message manager's broadcasts over the director's agents: a group, a query, everyone (never the sender, main
// gomaps only), the spawners and the level's directors; a sender outside any level reaches nobody.
TEST_F(InteractionsManagerTest, BroadcastsReachAGroupAQueryEveryoneTheSpawnersAndTheDirectors)
{
    ZrAiAgentEntity* coach = Agent("Coach");
    ZrAiAgentEntity* a = Agent("A");
    ZrAiAgentEntity* b = Agent("B");
    for (ZrAiAgentEntity* agent : {coach, a, b})
        ASSERT_TRUE(agent->PrepareForLevel());
    a->AddGroupLabel(ZrLabel8("Squad"));
    b->AddGroupLabel(ZrLabel8("Squad"));
    auto mainCount = [](ZrAiAgentEntity* agent, const char* message) {
        return agent->GetGomapComponent()->GetMainGomap()->CountReceived(ZrLabel8(message));
    };
    auto idleCount = [](ZrAiAgentEntity* agent, const char* message) {
        return agent->GetGomapComponent()->GetIdleGomap()->CountReceived(ZrLabel8(message));
    };
    ZrGomapMessageManager& messages = ZrGomapMessageManager::Get();

    // The planners' least form accepts nothing, so every answer is false while the messages arrive.
    ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
    EXPECT_FALSE(messages.BroadcastSynchronizedGomapMessageToGroup(coach, ZrLabel8("Squad"), ZrLabel8("Gather"),
                                                                   data.Get()));
    EXPECT_FALSE(messages.BroadcastSynchronizedGomapMessageToGroup(a, ZrLabel8("Squad"), ZrLabel8("Gather"),
                                                                   data.Get()));
    EXPECT_EQ(mainCount(coach, "Gather"), 0u);
    EXPECT_EQ(mainCount(a, "Gather"), 1u);
    EXPECT_EQ(mainCount(b, "Gather"), 2u);
    EXPECT_EQ(idleCount(b, "Gather"), 0u);
    EXPECT_EQ(b->GetGomapComponent()->GetMainGomap()->FindLastReceived(ZrLabel8("Gather"))->m_kData.Get(),
              data.Get());

    ZrRefPtr<ZrObjectFinder::Query> query(new ZrObjectFinder::Query());
    ZrRefPtr<ZrAiAgentFinder::GroupFilter> squad(new ZrAiAgentFinder::GroupFilter(ZrLabel8("Squad")));
    query->AddFilter(squad.Get());
    messages.BroadcastSynchronizedGomapMessageWithQuery(b, query.Get(), ZrLabel8("Pass"), nullptr);
    EXPECT_EQ(mainCount(a, "Pass"), 1u);
    EXPECT_EQ(mainCount(b, "Pass") + mainCount(coach, "Pass"), 0u);
    EXPECT_FALSE(messages.BroadcastSynchronizedGomapMessageWithQuery(b, nullptr, ZrLabel8("Pass"), nullptr));
    EXPECT_EQ(mainCount(a, "Pass"), 1u);

    messages.BroadcastSynchronizedGomapMessageToAll(coach, ZrLabel8("Hello"), nullptr);
    EXPECT_EQ(mainCount(coach, "Hello"), 0u);
    EXPECT_EQ(mainCount(a, "Hello") + mainCount(b, "Hello"), 2u);

    ZrEntitySpawner* north = m_kDirector->CreateEntitySpawner(ZrString8("NorthGate"), ZrLabel8(), ZrLabel8(),
                                                              ZrLabel8(), 0.0f, 0.0f);
    ZrEntitySpawner* south = m_kDirector->CreateEntitySpawner(ZrString8("SouthGate"), ZrLabel8(), ZrLabel8(),
                                                              ZrLabel8(), 0.0f, 0.0f);
    messages.BroadcastSynchronizedGomapMessageToSpawners(coach, ZrLabel8("Open"));
    EXPECT_EQ(north->GetGomap()->CountReceived(ZrLabel8("Open")), 1u);
    EXPECT_EQ(south->GetGomap()->CountReceived(ZrLabel8("Open")), 1u);
    EXPECT_EQ(m_kDirector->GetGomap()->CountReceived(ZrLabel8("Open")), 0u);
    // Each delivery carries its own empty map.
    EXPECT_NE(north->GetGomap()->FindLastReceived(ZrLabel8("Open"))->m_kData.Get(), nullptr);
    EXPECT_NE(north->GetGomap()->FindLastReceived(ZrLabel8("Open"))->m_kData.Get(),
              south->GetGomap()->FindLastReceived(ZrLabel8("Open"))->m_kData.Get());

    // The directors among the level's components: the game director and both spawners (sent by the director).
    messages.BroadcastSynchronizedGomapMessageToDirectors(m_kDirector.Get(), ZrLabel8("Wake"));
    for (ZrDirector* director : {static_cast<ZrDirector*>(m_kDirector.Get()), static_cast<ZrDirector*>(north),
                                 static_cast<ZrDirector*>(south)})
        EXPECT_EQ(director->GetGomap()->CountReceived(ZrLabel8("Wake")), 1u);
    EXPECT_EQ(mainCount(a, "Wake"), 0u);

    // Outside a level there is no director to ask.
    ZrRefPtr<ZrAiAgentEntity> stranger(new ZrAiAgentEntity());
    EXPECT_FALSE(messages.BroadcastSynchronizedGomapMessageToAll(stranger.Get(), ZrLabel8("Lost"), nullptr));
    EXPECT_FALSE(messages.BroadcastSynchronizedGomapMessageToSpawners(stranger.Get(), ZrLabel8("Lost")));
    EXPECT_FALSE(messages.BroadcastSynchronizedGomapMessageToDirectors(stranger.Get(), ZrLabel8("Lost")));
    EXPECT_EQ(mainCount(a, "Lost") + north->GetGomap()->CountReceived(ZrLabel8("Lost")), 0u);

    // Scripts reach the five broadcasts by their names.
    const char* const script = "function broadcast(coach)\n"
                               "  local m = coach:GetGomapMessageManager()\n"
                               "  m:BroadcastSynchronizedGomapMessage(coach, 'Squad', 'S1', nil)\n"
                               "  m:BroadcastSynchronizedGomapMessageToAll(coach, 'S2', nil)\n"
                               "  m:BroadcastSynchronizedGomapMessageToSpawners(coach, 'S3')\n"
                               "  return m:BroadcastSynchronizedGomapMessageToDirectors(coach, 'S4')\n"
                               "end\n";
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("broadcast"));
    ASSERT_TRUE(object->LoadFromMemory(script, static_cast<u32>(std::char_traits<char>::length(script)), "b.lua"));
    ZrRttiArg arg;
    ZrRttiArg::SetResult(ZrRttiType<ZrAiAgentEntity*>::Get(), &arg, &coach);
    ZrRttiArg result;
    ASSERT_TRUE(object->CallFunction("broadcast", &arg, 1, ZrRttiType<bool>::Get(), &result));
    EXPECT_EQ(mainCount(a, "S1") + mainCount(b, "S1"), 2u);
    EXPECT_EQ(mainCount(a, "S2") + mainCount(b, "S2") + mainCount(coach, "S2"), 2u);
    EXPECT_EQ(north->GetGomap()->CountReceived(ZrLabel8("S3")), 1u);
    EXPECT_EQ(m_kDirector->GetGomap()->CountReceived(ZrLabel8("S4")), 1u);
    ZrRttiArg::Clear(&arg);
    object->CollectGarbage();
    if (ZrScriptManager::Get())
        ZrScriptManager::Get()->ProcessDeferredDestroys();
}
