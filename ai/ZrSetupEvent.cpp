// ZrSetupEvent: the parse of a moment's command elements and their run.
#include "ai/ZrSetupEvent.h"

#include "ai/ZrDirector.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"

#include <mutex>
#include <set>
#include <string>

namespace
{
const ZrConstString16 COMMAND_NODE_JUMP_TO_DAY(u"JumpToDay");
const ZrConstString16 COMMAND_ATTRIBUTE_NAME(u"Name");

// A command whose machinery comes with the club-world agents: it succeeds and says so once per name.
class ZrPendingCommand : public ZrSetupEventCommand
{
public:
    explicit ZrPendingCommand(const ZrString8& name) : m_strName(name) {}
    bool Execute(ZrObject*, ZrObject*) override
    {
        static std::mutex s_kLock;
        static std::set<std::string> s_kLogged;
        std::lock_guard<std::mutex> lock(s_kLock);
        if (s_kLogged.insert(m_strName.CStr()).second)
            ZR_LOG_WARNING("The event command \"%s\" is not run yet\n", m_strName.CStr());
        return true;
    }

private:
    ZrString8 m_strName;
};

// The attribute readers of the definitions loader, with no definitions of its own: values are taken literally.
class ZrSetupEventParser : public ZrXmlDefinitionsLoader
{
};
} // namespace

bool ZrSetupEvent::Parse(const ZrXmlNode* node)
{
    if (!node)
        return false;
    ZrSetupEventParser parser;
    bool ok = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (child->GetName() == COMMAND_NODE_JUMP_TO_DAY) {
            ZrLabel8 day;
            if (!parser.ReadLabelAttribute(child, COMMAND_ATTRIBUTE_NAME, day, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED)) {
                ok = false;
                continue;
            }
            m_kCommands.emplace_back(new ZrJumpToDayCommand(day));
        } else {
            m_kCommands.emplace_back(new ZrPendingCommand(ZrToUtf8(child->GetName())));
        }
    }
    return ok;
}

bool ZrSetupEvent::Execute(ZrObject* target, ZrObject* context)
{
    bool all = true;
    for (const ZrRefPtr<ZrSetupEventCommand>& command : m_kCommands)
        all = command->Execute(target, context) && all;
    return all;
}

bool ZrJumpToDayCommand::Execute(ZrObject* target, ZrObject*)
{
    ZrDirector* director = target && ZrRttiClass::IsKindOf(target->GetRtti(), ZrDirector::GetStaticRtti())
                               ? static_cast<ZrDirector*>(target)
                               : nullptr;
    if (!director || !director->SetNextDaySpecification(m_kTargetDay)) {
        ZR_LOG_ERROR("%s", "Invalid JumpToDay command target");
        return false;
    }
    return true;
}
