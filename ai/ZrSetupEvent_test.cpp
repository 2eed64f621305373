// ZrSetupEvent tests: parsing children into commands (refused and unusable elements), the run of every command
// with the AND of their answers, the agent event's registrations, the "SetupMode" reader and the failing
// script and callback commands.
#include "ai/ZrSetupEvent.h"

#include "ai/ZrAiAgentSetupEvent.h"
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
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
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

TEST_F(SetupEventTest, TheAgentEventAcceptsItsElevenCommandsAndTheBase)
{
    const char* const names[] = {"RegisterVisualMode", "VisualMode",         "Behaviour",    "IdleBehaviour",
                                 "Schedule",           "Place",              "AddGoalModifier",
                                 "RemoveGoalModifier", "GomapMessage",       "Effect",       "AddGroup"};
    std::string xml = "<OnEvent Name=\"Arrive\">";
    for (const char* name : names)
        xml += std::string("<") + name + "/>";
    xml += "<Callback Function=\"Go\"/></OnEvent>";
    ZrRefPtr<ZrXmlNode> node = Xml(xml);
    ZrRefPtr<ZrSetupEvent> agentEvent(new ZrAiAgentSetupEvent());
    EXPECT_TRUE(agentEvent->Parse(node.Get()));
    EXPECT_EQ(agentEvent->GetCommandCount(), 12u);
    // The base event refuses the agent commands.
    ZrRefPtr<ZrSetupEvent> baseEvent(new ZrSetupEvent());
    EXPECT_FALSE(baseEvent->Parse(node.Get()));
    EXPECT_EQ(baseEvent->GetCommandCount(), 1u);
    // Until the agents' planner set-up runs them, the agent commands answer true.
    agentEvent->m_kCommands.pop_back();
    EXPECT_TRUE(agentEvent->RunCommands(nullptr, nullptr));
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
