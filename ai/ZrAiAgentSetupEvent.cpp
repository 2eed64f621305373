// ZrAiAgentSetupEvent: the registration of the agent commands.
#include "ai/ZrAiAgentSetupEvent.h"

#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"

#include <mutex>
#include <set>
#include <string>

namespace
{
// The agent commands run with the agents' planner set-up; until then each answers true and says so once per name,
// so that set-up files keep parsing and running.
class ZrAgentCommandLeastForm : public ZrSetupEventCommand
{
public:
    explicit ZrAgentCommandLeastForm(const ZrString8& name) : m_strName(name) {}
    bool Execute(ZrObject*, ZrObject*) override
    {
        static std::mutex s_kLock;
        static std::set<std::string> s_kLogged;
        std::lock_guard<std::mutex> lock(s_kLock);
        if (s_kLogged.insert(m_strName.CStr()).second)
            ZR_LOG_WARNING("The agent command \"%s\" does nothing yet\n", m_strName.CStr());
        return true;
    }

private:
    ZrString8 m_strName;
};

ZrSetupEventCommand* CreateAgentCommand(ZrSetupEventParser&, const ZrXmlNode* node)
{
    return new ZrAgentCommandLeastForm(ZrNarrow(node->GetName()));
}

const char16_t* const AGENT_COMMANDS[] = {u"RegisterVisualMode", u"VisualMode",         u"Behaviour",
                                          u"IdleBehaviour",      u"Schedule",           u"Place",
                                          u"AddGoalModifier",    u"RemoveGoalModifier", u"GomapMessage",
                                          u"Effect",             u"AddGroup"};
} // namespace

void ZrAiAgentSetupEvent::RegisterCommands(ZrSetupEventParser& parser) const
{
    ZrSetupEvent::RegisterCommands(parser);
    for (const char16_t* element : AGENT_COMMANDS)
        parser.RegisterCreator(element, &CreateAgentCommand);
}
