// ZrSetupEvent tests: parsing children into commands (refused and unusable elements), the run of every command
// with the AND of their answers, the agent event's registrations, the "SetupMode" reader and the failing
// script and callback commands.
#include "ai/ZrSetupEvent.h"
#include "ai/ZrGomapDefinitions.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrAiAgentSetupEvent.h"
#include "ai/ZrGomap.h"
#include "ai/ZrTimedModifiers.h"
#include "app/ZrEntity.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
ZrRefPtr<ZrXmlNode> Xml(const std::string& text)
{
    u32 line = 0;
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
}

// Records its index in the run order and answers as told.
class RecordingCommand : public ZrSetupEventCommand
{
public:
    RecordingCommand(std::vector<int>& order, int index, bool answer) : m_kOrder(order), m_iIndex(index), m_bAnswer(answer) {}
    bool Execute(ZrObject*, ZrObject*) override
    {
        m_kOrder.push_back(m_iIndex);
        return m_bAnswer;
    }

    std::vector<int>& m_kOrder;
    int m_iIndex;
    bool m_bAnswer;
};

class SetupEventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        AddBehaviours();
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    // The behaviours the agents are given: empty ones, so that the planner keeps them on its stack.
    static void AddBehaviours()
    {
        for (const char* name : {"Train", "Chat", "Wait"}) {
            ZrGomapBehaviourSpec behaviour;
            behaviour.m_strName = ZrString8(name);
            ZrGomapSpecsLibrary::Instance().InsertBehaviour(behaviour);
        }
    }
    u32 Errors(const std::string& text) const { return ZrTestCountLogAfter(ZrLogger::ERROR, m_uSequence, text); }

    u32 m_uSequence = 0;
};

TEST_F(SetupEventTest, AnEmptyEventHasNoCommandsAndRunsTrue)
{
    ZrRefPtr<ZrXmlNode> node = Xml("<OnEvent Name=\"Arrive\"/>");
    ZrRefPtr<ZrSetupEvent> event(new ZrAiAgentSetupEvent());
    EXPECT_TRUE(event->Parse(node.Get()));
    EXPECT_EQ(event->GetCommandCount(), 0u);
    EXPECT_TRUE(event->RunCommands(nullptr, nullptr));
}

TEST_F(SetupEventTest, UnregisteredElementsAreRefusedAndTheOthersKept)
{
    ZrRefPtr<ZrXmlNode> node =
        Xml("<OnEvent Name=\"Arrive\"><Teleport/><Callback Function=\"Go\"/><JumpToDay Name=\"ClubDay\"/></OnEvent>");
    ZrRefPtr<ZrSetupEvent> event(new ZrAiAgentSetupEvent());
    EXPECT_FALSE(event->Parse(node.Get()));
    EXPECT_EQ(event->GetCommandCount(), 1u);
    EXPECT_EQ(Errors("Invalid Setup Event sub node (Teleport) FullPath=>OnEvent(Arrive)"), 1u);
    // Only the calendar's event accepts the day jump.
    EXPECT_EQ(Errors("Invalid Setup Event sub node (JumpToDay) FullPath=>OnEvent(Arrive)"), 1u);
}

TEST_F(SetupEventTest, AnUnusableElementLogsAndLeavesTheResult)
{
    ZrRefPtr<ZrXmlNode> node =
        Xml("<OnEvent Name=\"Arrive\"><FunctionCall Script=\"Agents.lua\"/><Callback/></OnEvent>");
    ZrRefPtr<ZrSetupEvent> event(new ZrSetupEvent());
    EXPECT_TRUE(event->Parse(node.Get()));
    EXPECT_EQ(event->GetCommandCount(), 0u);
    EXPECT_EQ(Errors("Looking for 'Function' in node >FunctionCall>OnEvent(Arrive)"), 1u);
    EXPECT_EQ(Errors("Error on node FunctionCall"), 1u);
    EXPECT_EQ(Errors("Error on node Callback"), 1u);
}

// Two "OnEvent" of one name fill one event, as the set-up and calendar readers parse them: the second's commands
// follow the first's, in the document's order.
TEST_F(SetupEventTest, TwoEventsOfOneNameAccumulateTheirCommandsInDocumentOrder)
{
    ZrRefPtr<ZrXmlNode> first =
        Xml("<OnEvent Name=\"Arrive\"><AddGroup Group=\"First\"/><AddGroup Group=\"Second\"/></OnEvent>");
    ZrRefPtr<ZrXmlNode> second = Xml("<OnEvent Name=\"Arrive\"><AddGroup Group=\"Third\"/></OnEvent>");
    ZrRefPtr<ZrSetupEvent> event(new ZrAiAgentSetupEvent());
    ASSERT_TRUE(event->Parse(first.Get()));
    ASSERT_TRUE(event->Parse(second.Get()));
    EXPECT_EQ(event->GetCommandCount(), 3u);
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    EXPECT_TRUE(event->RunCommands(agent.Get(), nullptr));
    const std::vector<ZrLabel8> groups = {ZrLabel8("Agent"), ZrLabel8("First"), ZrLabel8("Second"),
                                          ZrLabel8("Third")};
    EXPECT_EQ(agent->GetGroupLabels(), groups);
}

TEST_F(SetupEventTest, TheAgentEventAcceptsItsTwelveCommandsAndTheBase)
{
    const char* const commands[] = {"<RegisterVisualMode Name=\"Work\"/>",
                                    "<VisualMode Name=\"Work\" SetupMode=\"Set\"/>",
                                    "<Behaviour Name=\"Train\" SetupMode=\"Push\"/>",
                                    "<IdleBehaviour Name=\"Wait\" SetupMode=\"Set\"/>",
                                    "<Schedule Name=\"Day\"/>",
                                    "<Place Name=\"Playground\"/>",
                                    "<AddGoalModifier Goal=\"Rest\" Function=\"MulAdd\"/>",
                                    "<RemoveGoalModifier Group=\"Tired\"/>",
                                    "<GomapMessage Name=\"Hello\" ResponseAttribute=\"Answered\"/>",
                                    "<Effect Scope=\"Gomap\" Happy=\"true\"/>",
                                    "<AddGroup Group=\"Visitors\"/>",
                                    "<RemoveGroup Group=\"Visitors\"/>"};
    std::string xml = "<OnEvent Name=\"Arrive\">";
    for (const char* command : commands)
        xml += command;
    xml += "<Callback Function=\"Go\"/></OnEvent>";
    ZrRefPtr<ZrXmlNode> node = Xml(xml);
    ZrRefPtr<ZrSetupEvent> agentEvent(new ZrAiAgentSetupEvent());
    EXPECT_TRUE(agentEvent->Parse(node.Get()));
    EXPECT_EQ(agentEvent->GetCommandCount(), 13u);
    // The base event refuses the agent commands.
    ZrRefPtr<ZrSetupEvent> baseEvent(new ZrSetupEvent());
    EXPECT_FALSE(baseEvent->Parse(node.Get()));
    EXPECT_EQ(baseEvent->GetCommandCount(), 1u);
    // Every agent command refuses a target that is not an agent.
    agentEvent->m_kCommands.pop_back();
    ZrRefPtr<ZrEntity> notAnAgent(new ZrEntity());
    for (const ZrRefPtr<ZrSetupEventCommand>& command : agentEvent->m_kCommands) {
        EXPECT_FALSE(command->Execute(nullptr, nullptr));
        EXPECT_FALSE(command->Execute(notAnAgent.Get(), nullptr));
    }
}

// The agent commands' required attributes: without them, or with an invalid mode where one is required, no
// command is made.
TEST_F(SetupEventTest, AgentCommandsWithoutTheirRequiredAttributesAreNotMade)
{
    const char* const refused[] = {"<VisualMode Name=\"Work\"/>",
                                   "<VisualMode Name=\"Work\" SetupMode=\"set\"/>",
                                   "<Behaviour SetupMode=\"Set\"/>",
                                   "<IdleBehaviour Name=\"Wait\"/>",
                                   "<Schedule/>",
                                   "<Place/>",
                                   "<RemoveGoalModifier/>",
                                   "<GomapMessage Name=\"Hello\"/>",
                                   "<Effect Happy=\"true\"/>",
                                   "<Effect Scope=\"Town\" Happy=\"true\"/>",
                                   "<Effect Scope=\"Gomap\"/>",
                                   "<AddGroup/>",
                                   "<RemoveGroup/>"};
    for (const char* command : refused) {
        ZrRefPtr<ZrXmlNode> node = Xml(std::string("<OnEvent Name=\"Arrive\">") + command + "</OnEvent>");
        ZrRefPtr<ZrSetupEvent> event(new ZrAiAgentSetupEvent());
        event->Parse(node.Get());
        EXPECT_EQ(event->GetCommandCount(), 0u) << command;
    }
}

namespace
{
// One agent command parsed alone; null when refused.
ZrRefPtr<ZrSetupEventCommand> Command(const std::string& element)
{
    ZrRefPtr<ZrXmlNode> node = Xml("<OnEvent Name=\"Arrive\">" + element + "</OnEvent>");
    ZrRefPtr<ZrSetupEvent> event(new ZrAiAgentSetupEvent());
    event->Parse(node.Get());
    return event->GetCommandCount() == 1 ? event->m_kCommands[0] : ZrRefPtr<ZrSetupEventCommand>();
}
} // namespace

// What the commands do to an agent: visual modes (Initialise as Set), behaviours (one already on top changes
// nothing), schedules (Set without a mode), groups, effects, messages answered through the response attribute, and
// goal modifiers removed by group from every goal.
TEST_F(SetupEventTest, AgentCommandsActOnTheAgentAsTheirElementsSay)
{
    ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
    agent->CreateOwnComponents();
    ZrGomap* gomap = agent->GetGomap();
    ASSERT_TRUE(gomap);
    ZrObject* target = agent.Get();

    ASSERT_TRUE(Command("<RegisterVisualMode Name=\"Work\"/>")->Execute(target, nullptr));
    ASSERT_TRUE(Command("<RegisterVisualMode Name=\"Rest\"/>")->Execute(target, nullptr));
    EXPECT_TRUE(agent->HasVisualMode(ZrLabel8("Work")));
    ASSERT_TRUE(Command("<VisualMode Name=\"Work\" SetupMode=\"Initialise\"/>")->Execute(target, nullptr));
    EXPECT_EQ(agent->GetCurrentVisualMode(), ZrLabel8("Work"));
    const u32 depth = agent->GetVisualModeStackSize();
    ASSERT_TRUE(Command("<VisualMode Name=\"Rest\" SetupMode=\"Set\"/>")->Execute(target, nullptr));
    EXPECT_EQ(agent->GetCurrentVisualMode(), ZrLabel8("Rest"));
    EXPECT_EQ(agent->GetVisualModeStackSize(), depth) << "Initialise and Set both replace the top";
    ASSERT_TRUE(Command("<VisualMode Name=\"Work\" SetupMode=\"Push\"/>")->Execute(target, nullptr));
    EXPECT_EQ(agent->GetVisualModeStackSize(), depth + 1);
    ASSERT_TRUE(Command("<VisualMode Name=\"Work\" SetupMode=\"Pop\"/>")->Execute(target, nullptr));
    EXPECT_EQ(agent->GetCurrentVisualMode(), ZrLabel8("Rest"));

    gomap->SetBehaviour(ZrLabel8("Train"));
    ASSERT_TRUE(Command("<Behaviour Name=\"Train\" SetupMode=\"Push\"/>")->Execute(target, nullptr));
    EXPECT_EQ(gomap->GetBehaviourStackSize(), 1u) << "already on top: nothing changes";
    ASSERT_TRUE(Command("<Behaviour Name=\"Chat\" SetupMode=\"Push\" CurrentActionResult=\"Success\"/>")
                    ->Execute(target, nullptr));
    EXPECT_EQ(gomap->GetBehaviourLabel(), ZrLabel8("Chat"));
    EXPECT_EQ(gomap->GetBehaviourStackSize(), 2u);
    EXPECT_EQ(gomap->GetLastActionResult(), 2u);
    ASSERT_TRUE(Command("<Behaviour Name=\"Chat2\" SetupMode=\"Pop\"/>")->Execute(target, nullptr));
    EXPECT_EQ(gomap->GetBehaviourLabel(), ZrLabel8("Train"));
    EXPECT_EQ(gomap->GetLastActionResult(), 4u) << "Interrupted by default";
    ASSERT_TRUE(Command("<IdleBehaviour Name=\"Wait\" SetupMode=\"Set\"/>")->Execute(target, nullptr));
    ASSERT_TRUE(agent->GetIdleGomap());
    EXPECT_EQ(agent->GetIdleGomap()->GetBehaviourLabel(), ZrLabel8("Wait"));

    ASSERT_TRUE(Command("<Schedule Name=\"Day\"/>")->Execute(target, nullptr));
    EXPECT_EQ(gomap->GetScheduleLabel(), ZrLabel8("Day"));
    ASSERT_TRUE(Command("<Schedule Name=\"Night\" SetupMode=\"Push\"/>")->Execute(target, nullptr));
    ASSERT_TRUE(Command("<Schedule Name=\"Night\" SetupMode=\"Pop\"/>")->Execute(target, nullptr));
    EXPECT_EQ(gomap->GetScheduleLabel(), ZrLabel8("Day"));

    ASSERT_TRUE(Command("<AddGroup Group=\"Visitors\"/>")->Execute(target, nullptr));
    EXPECT_TRUE(agent->IsInGroup(ZrLabel8("Visitors")));
    // Each removal takes one occurrence away; one more, with none left, still succeeds.
    ASSERT_TRUE(Command("<AddGroup Group=\"Visitors\"/>")->Execute(target, nullptr));
    ASSERT_TRUE(Command("<RemoveGroup Group=\"Visitors\"/>")->Execute(target, nullptr));
    EXPECT_TRUE(agent->IsInGroup(ZrLabel8("Visitors")));
    ASSERT_TRUE(Command("<RemoveGroup Group=\"Visitors\"/>")->Execute(target, nullptr));
    EXPECT_FALSE(agent->IsInGroup(ZrLabel8("Visitors")));
    EXPECT_TRUE(Command("<RemoveGroup Group=\"Visitors\"/>")->Execute(target, nullptr));
    ASSERT_TRUE(Command("<Effect Scope=\"Gomap\" Filter=\"true\" Happy=\"true\"/>")->Execute(target, nullptr));
    EXPECT_TRUE(gomap->HasStatusEffect(ZrLabel8("Happy")));

    // Nobody answers yet: the response stays false; the message reached the planner.
    EXPECT_FALSE(Command("<GomapMessage Name=\"Hello\" ResponseAttribute=\"Answered\"/>")->Execute(target, nullptr));
    EXPECT_EQ(gomap->CountReceived(ZrLabel8("Hello")), 1u);

    ZrTimedModifierDescription description;
    description.m_eFunction = ZrTimedModifierDescription::FUNCTION_MULADD;
    description.m_eExpireMode = ZR_TIMED_MODIFIER_EXPIRE_MODE_INFINITE;
    for (const char* goal : {"Rest", "Eat"}) {
        ZrRefPtr<ZrTimedModifier> modifier = ZrTimedModifier::CreateFromDescription(description, 0.0f, 0.0f);
        ASSERT_TRUE(modifier);
        modifier->AddGroup(ZrLabel8("Tired"));
        gomap->GetGoalModifiers().AddModifier(ZrLabel8(goal), modifier.Get(), false);
    }
    ASSERT_TRUE(Command("<RemoveGoalModifier Group=\"Tired\"/>")->Execute(target, nullptr));
    for (const char* goal : {"Rest", "Eat"}) {
        const ZrTimedModifiersCollection* modifiers = gomap->GetGoalModifiers().FindGoal(ZrLabel8(goal));
        ASSERT_TRUE(modifiers) << goal;
        EXPECT_EQ(modifiers->GetCount(), 0u) << goal;
    }
}

TEST_F(SetupEventTest, EveryCommandRunsInOrderAndTheAnswerIsTheirAnd)
{
    std::vector<int> order;
    ZrRefPtr<ZrSetupEvent> event(new ZrSetupEvent());
    event->AddCommand(new RecordingCommand(order, 1, true));
    event->AddCommand(new RecordingCommand(order, 2, false));
    event->AddCommand(new RecordingCommand(order, 3, true));
    EXPECT_FALSE(event->RunCommands(nullptr, nullptr));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // A copy shares the command objects; the event may run again.
    ZrRefPtr<ZrSetupEvent> copy(new ZrSetupEvent(*event));
    ASSERT_EQ(copy->GetCommandCount(), 3u);
    EXPECT_EQ(copy->m_kCommands[1].Get(), event->m_kCommands[1].Get());
    EXPECT_FALSE(copy->RunCommands(nullptr, nullptr));
    EXPECT_EQ(order.size(), 6u);
}

TEST_F(SetupEventTest, SetupModeReadsOnlyTheExactWords)
{
    struct Case
    {
        const char* xml;
        ZrSetupEvent::ESetupMode preset;
        ZrSetupEvent::ESetupMode expected;
        bool answer;
    };
    const Case cases[] = {
        {"<Behaviour SetupMode=\"Initialise\"/>", ZrSetupEvent::SETUP_MODE_NONE, ZrSetupEvent::SETUP_MODE_INITIALISE, true},
        {"<Behaviour SetupMode=\"Set\"/>", ZrSetupEvent::SETUP_MODE_NONE, ZrSetupEvent::SETUP_MODE_SET, true},
        {"<Behaviour SetupMode=\"Push\"/>", ZrSetupEvent::SETUP_MODE_SET, ZrSetupEvent::SETUP_MODE_PUSH, true},
        {"<Behaviour SetupMode=\"Pop\"/>", ZrSetupEvent::SETUP_MODE_SET, ZrSetupEvent::SETUP_MODE_POP, true},
        {"<Behaviour SetupMode=\"set\"/>", ZrSetupEvent::SETUP_MODE_PUSH, ZrSetupEvent::SETUP_MODE_PUSH, true},
        {"<Behaviour SetupMode=\"set\"/>", ZrSetupEvent::SETUP_MODE_NONE, ZrSetupEvent::SETUP_MODE_NONE, false},
        {"<Behaviour/>", ZrSetupEvent::SETUP_MODE_SET, ZrSetupEvent::SETUP_MODE_SET, true},
        {"<Behaviour/>", ZrSetupEvent::SETUP_MODE_NONE, ZrSetupEvent::SETUP_MODE_NONE, false},
    };
    ZrSetupEventParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xml) + " preset " + std::to_string(c.preset));
        ZrRefPtr<ZrXmlNode> node = Xml(c.xml);
        ZrSetupEvent::ESetupMode mode = c.preset;
        EXPECT_EQ(ZrSetupEvent::ReadSetupMode(parser, node.Get(), mode), c.answer);
        EXPECT_EQ(mode, c.expected);
    }
}

TEST_F(SetupEventTest, ScriptAndCallbackCommandsThatCannotBeCalledAnswerFalse)
{
    ZrRefPtr<ZrXmlNode> node = Xml("<OnEvent Name=\"Arrive\"><FunctionCall Script=\"../Outside.lua\" Function=\"Go\"/>"
                                   "<FunctionCall Script=\"NoSuchScript.lua\" Function=\"Go\"/>"
                                   "<FunctionCall Script=\"\" Function=\"Go\"/><Callback Function=\"Go\"/>"
                                   "<Callback Function=\"\"/></OnEvent>");
    ZrRefPtr<ZrSetupEvent> event(new ZrSetupEvent());
    ASSERT_TRUE(event->Parse(node.Get()));
    ASSERT_EQ(event->GetCommandCount(), 5u);
    for (u32 i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(event->m_kCommands[i]->Execute(nullptr, nullptr));
    }
    EXPECT_EQ(Errors("Invalid Script Command"), 1u);
    EXPECT_EQ(Errors("Invalid Callback Command"), 1u);
    EXPECT_EQ(Errors("The callback Go has no target"), 1u);
}
} // namespace
