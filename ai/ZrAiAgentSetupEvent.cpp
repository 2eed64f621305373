// ZrAiAgentSetupEvent: the agent commands' parsers and what each does to an agent; every command refuses a target
// that is not an agent and changes nothing then.
#include "ai/ZrAiAgentSetupEvent.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrTimedModifiers.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"

#include <cstring>
#include <memory>

namespace
{
using ESetupMode = ZrSetupEvent::ESetupMode;

// Action results as the commands name them.
enum EActionResult : u32
{
    ACTION_RESULT_ONGOING = 0,
    ACTION_RESULT_CHECK_DESIRES = 1,
    ACTION_RESULT_SUCCESS = 2,
    ACTION_RESULT_FAIL = 3,
    ACTION_RESULT_INTERRUPTED = 4,
    ACTION_RESULT_INVALID = 6,
};

// Status-effect scopes of an "Effect" element.
constexpr const char* EFFECT_SCOPES[] = {"Action", "Behaviour", "Gomap", "Place", "World"};
constexpr u32 EFFECT_SCOPE_NONE = 5;

const ZrConstString16 ATTRIBUTE_NAME(u"Name");
const ZrConstString16 ATTRIBUTE_GOAL(u"Goal");
const ZrConstString16 ATTRIBUTE_GROUP(u"Group");

f32 GameSeconds(const ZrAiAgentEntity* agent)
{
    const ZrLevel* level = agent->GetAgentLevel();
    const ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    return timer ? timer->GetSeconds() : 0.0f;
}

// The base of the agent commands: the target as an agent, or false.
class ZrAgentCommand : public ZrSetupEventCommand
{
public:
    bool Execute(ZrObject* target, ZrObject* context) override
    {
        ZrAiAgentEntity* agent = ZrAiAgentEntity::DynamicCast(target);
        return agent ? Apply(agent, context) : false;
    }
    virtual bool Apply(ZrAiAgentEntity* agent, ZrObject* context) = 0;

    ZrLabel8 m_kName;
    ESetupMode m_eMode = ZrSetupEvent::SETUP_MODE_NONE;
};

bool ReadName(ZrSetupEventParser& parser, const ZrXmlNode* node, ZrLabel8& name)
{
    return parser.ReadLabelAttribute(node, ATTRIBUTE_NAME, name, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED);
}

// A command of a required "Name" and, when asked, a required valid "SetupMode"; null without them.
template <class T> ZrSetupEventCommand* MakeNamed(ZrSetupEventParser& parser, const ZrXmlNode* node, bool withMode)
{
    // Uncounted until the event takes it.
    std::unique_ptr<T> command(new T());
    if (!ReadName(parser, node, command->m_kName))
        return nullptr;
    if (withMode && !ZrSetupEvent::ReadSetupMode(parser, node, command->m_eMode))
        return nullptr;
    return command.release();
}

//--- "RegisterVisualMode"
class ZrRegisterVisualModeCommand : public ZrAgentCommand
{
public:
    bool Apply(ZrAiAgentEntity* agent, ZrObject*) override
    {
        return agent->RegisterVisualMode(m_kName, m_strAi, m_strAnimation, m_strModel) ||
               agent->HasVisualMode(m_kName);
    }
    ZrString8 m_strAi;
    ZrString8 m_strAnimation;
    ZrString16 m_strModel;
};

ZrSetupEventCommand* CreateRegisterVisualMode(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    auto* command = static_cast<ZrRegisterVisualModeCommand*>(MakeNamed<ZrRegisterVisualModeCommand>(parser, node, false));
    if (!command)
        return nullptr;
    parser.ReadStringAttribute(node, ZrConstString16(u"AiComponent"), command->m_strAi,
                               ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL);
    parser.ReadStringAttribute(node, ZrConstString16(u"AnimationComponent"), command->m_strAnimation,
                               ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL);
    parser.ReadAttribute(node, ZrConstString16(u"ModelComponent"), command->m_strModel,
                         ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL);
    return command;
}

//--- "VisualMode": Initialise acts as Set
class ZrVisualModeCommand : public ZrAgentCommand
{
public:
    bool Apply(ZrAiAgentEntity* agent, ZrObject*) override
    {
        switch (m_eMode) {
        case ZrSetupEvent::SETUP_MODE_INITIALISE:
        case ZrSetupEvent::SETUP_MODE_SET:
            agent->SetVisualMode(m_kName, true);
            break;
        case ZrSetupEvent::SETUP_MODE_PUSH:
            agent->PushVisualMode(m_kName, true);
            break;
        case ZrSetupEvent::SETUP_MODE_POP:
            agent->PopVisualMode(true);
            break;
        default:
            ZR_LOG_ERROR("%s", "Invalid setup mode\n");
            break;
        }
        return true;
    }
};

ZrSetupEventCommand* CreateVisualMode(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    return MakeNamed<ZrVisualModeCommand>(parser, node, true);
}

//--- "Behaviour" and "IdleBehaviour"
class ZrBehaviourCommand : public ZrAgentCommand
{
public:
    bool Apply(ZrAiAgentEntity* agent, ZrObject*) override
    {
        ZrGomap* gomap = m_bIdle ? agent->GetIdleGomap() : agent->GetGomap();
        if (!gomap)
            return false;
        // Already on top: nothing changes.
        if (gomap->HasBehaviour() && gomap->GetBehaviourLabel() == m_kName)
            return true;
        switch (m_eMode) {
        case ZrSetupEvent::SETUP_MODE_INITIALISE:
            if (m_bIdle)
                agent->InitialiseIdleGomap(m_kName);
            else
                agent->InitialiseGomap(m_kName);
            break;
        case ZrSetupEvent::SETUP_MODE_SET:
            gomap->SetBehaviour(m_kName);
            break;
        case ZrSetupEvent::SETUP_MODE_PUSH:
            gomap->PushBehaviour(m_kName, m_uResult);
            break;
        case ZrSetupEvent::SETUP_MODE_POP:
            gomap->PopBehaviour(m_uResult);
            break;
        default:
            ZR_LOG_ERROR("%s", "Invalid setup mode\n");
            break;
        }
        return true;
    }
    bool m_bIdle = false;
    u32 m_uResult = ACTION_RESULT_INTERRUPTED;
};

// A result name outside the list is logged and read as invalid.
u32 ReadActionResult(ZrSetupEventParser& parser, const ZrXmlNode* node, u32 fallback)
{
    static const struct
    {
        const char* m_pName;
        u32 m_uValue;
    } RESULTS[] = {{"Ongoing", ACTION_RESULT_ONGOING}, {"CheckDesires", ACTION_RESULT_CHECK_DESIRES},
                   {"Success", ACTION_RESULT_SUCCESS}, {"Fail", ACTION_RESULT_FAIL},
                   {"Interrupted", ACTION_RESULT_INTERRUPTED}, {"Invalid", ACTION_RESULT_INVALID}};
    ZrString8 text;
    if (!parser.ReadStringAttribute(node, ZrConstString16(u"CurrentActionResult"), text,
                                    ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL))
        return fallback;
    for (const auto& row : RESULTS) {
        if (std::strcmp(text.CStr(), row.m_pName) == 0)
            return row.m_uValue;
    }
    ZR_LOG_ERROR("Invalid Result Type (%s)\n", text.CStr());
    return ACTION_RESULT_INVALID;
}

ZrSetupEventCommand* CreateBehaviour(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    auto* command = static_cast<ZrBehaviourCommand*>(MakeNamed<ZrBehaviourCommand>(parser, node, true));
    if (command)
        command->m_uResult = ReadActionResult(parser, node, ACTION_RESULT_INTERRUPTED);
    return command;
}

ZrSetupEventCommand* CreateIdleBehaviour(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    auto* command = static_cast<ZrBehaviourCommand*>(MakeNamed<ZrBehaviourCommand>(parser, node, true));
    if (command)
        command->m_bIdle = true;
    return command;
}

//--- "Schedule": the mode defaults to Set
class ZrScheduleCommand : public ZrAgentCommand
{
public:
    bool Apply(ZrAiAgentEntity* agent, ZrObject*) override
    {
        ZrGomap* gomap = agent->GetGomap();
        if (!gomap)
            return false;
        switch (m_eMode) {
        case ZrSetupEvent::SETUP_MODE_INITIALISE:
        case ZrSetupEvent::SETUP_MODE_SET:
            agent->SetGomapSchedule(m_kName);
            break;
        case ZrSetupEvent::SETUP_MODE_PUSH:
            gomap->PushSchedule(m_kName);
            break;
        case ZrSetupEvent::SETUP_MODE_POP:
            gomap->PopSchedule();
            break;
        default:
            ZR_LOG_ERROR("%s", "Invalid setup mode\n");
            break;
        }
        return true;
    }
};

ZrSetupEventCommand* CreateSchedule(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    auto* command = static_cast<ZrScheduleCommand*>(MakeNamed<ZrScheduleCommand>(parser, node, false));
    if (!command)
        return nullptr;
    // An invalid value keeps the default.
    ESetupMode mode = ZrSetupEvent::SETUP_MODE_SET;
    ZrSetupEvent::ReadSetupMode(parser, node, mode);
    command->m_eMode = mode;
    return command;
}

//--- "Place"
class ZrPlaceCommand : public ZrAgentCommand
{
public:
    bool Apply(ZrAiAgentEntity* agent, ZrObject*) override
    {
        agent->SetCurrentPlace(m_kName);
        return true;
    }
};

ZrSetupEventCommand* CreatePlace(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    return MakeNamed<ZrPlaceCommand>(parser, node, false);
}

//--- "AddGoalModifier": to one goal, or to every goal the agent has
class ZrAddGoalModifierCommand : public ZrAgentCommand
{
public:
    bool Apply(ZrAiAgentEntity* agent, ZrObject*) override
    {
        ZrGomap* gomap = agent->GetGomap();
        if (!gomap)
            return false;
        const f32 now = GameSeconds(agent);
        ZrRefPtr<ZrTimedModifier> modifier = ZrTimedModifier::CreateFromDescription(m_kDescription, now, now);
        if (!modifier)
            return false;
        if (m_bHasGoal)
            gomap->GetGoalModifiers().AddModifier(m_kGoal, modifier.Get(), false);
        else
            gomap->GetGoalModifiers().AddModifierToAllGoals(modifier.Get());
        return true;
    }
    ZrLabel8 m_kGoal;
    bool m_bHasGoal = false;
    ZrTimedModifierDescription m_kDescription;
};

ZrSetupEventCommand* CreateAddGoalModifier(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    std::unique_ptr<ZrAddGoalModifierCommand> command(new ZrAddGoalModifierCommand());
    command->m_bHasGoal = parser.ReadLabelAttribute(node, ATTRIBUTE_GOAL, command->m_kGoal,
                                                    ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL);
    if (!ZrTimedModifierDescription::Parse(parser, node, command->m_kDescription))
        return nullptr;
    return command.release();
}

//--- "RemoveGoalModifier": by goal, name and group; an absent attribute is the empty label
class ZrRemoveGoalModifierCommand : public ZrAgentCommand
{
public:
    bool Apply(ZrAiAgentEntity* agent, ZrObject*) override
    {
        ZrGomap* gomap = agent->GetGomap();
        if (!gomap)
            return false;
        ZrGomapGoalModifiers& modifiers = gomap->GetGoalModifiers();
        const bool named = m_kName != ZrLabel8();
        const bool goal = m_kGoal != ZrLabel8();
        if (!named && !goal)
            modifiers.RemoveModifierGroupFromAllGoals(m_kGroup);
        else if (!named)
            modifiers.RemoveModifierGroup(m_kGoal, m_kGroup);
        else if (!goal)
            modifiers.RemoveModifierFromAllGoals(m_kName);
        else
            modifiers.RemoveModifier(m_kGoal, m_kName);
        return true;
    }
    ZrLabel8 m_kGoal;
    ZrLabel8 m_kGroup;
};

ZrSetupEventCommand* CreateRemoveGoalModifier(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    std::unique_ptr<ZrRemoveGoalModifierCommand> command(new ZrRemoveGoalModifierCommand());
    const u32 optional = ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL;
    const bool goal = parser.ReadLabelAttribute(node, ATTRIBUTE_GOAL, command->m_kGoal, optional);
    const bool name = parser.ReadLabelAttribute(node, ATTRIBUTE_NAME, command->m_kName, optional);
    const bool group = parser.ReadLabelAttribute(node, ATTRIBUTE_GROUP, command->m_kGroup, optional);
    if (!goal && !name && !group)
        return nullptr;
    return command.release();
}

//--- "GomapMessage": the receiver answers through the response attribute
class ZrGomapMessageCommand : public ZrAgentCommand
{
public:
    bool Apply(ZrAiAgentEntity* agent, ZrObject* context) override
    {
        ZrGomap* gomap = agent->GetGomap();
        if (!gomap)
            return false;
        ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
        data->SetAttributeBool(m_kResponse, false);
        gomap->ReceiveMessage(context, m_kName, data.Get(), GameSeconds(agent));
        return data->GetAttributeBool(m_kResponse);
    }
    ZrLabel8 m_kResponse;
};

ZrSetupEventCommand* CreateGomapMessage(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    auto* command = static_cast<ZrGomapMessageCommand*>(MakeNamed<ZrGomapMessageCommand>(parser, node, false));
    if (!command)
        return nullptr;
    if (!parser.ReadLabelAttribute(node, ZrConstString16(u"ResponseAttribute"), command->m_kResponse,
                                   ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED)) {
        delete command;
        return nullptr;
    }
    return command;
}

//--- "Effect": a status effect of a scope, added to the main gomap
class ZrEffectCommand : public ZrAgentCommand
{
public:
    bool Apply(ZrAiAgentEntity* agent, ZrObject*) override
    {
        ZrGomap* gomap = agent->GetGomap();
        if (!gomap)
            return false;
        gomap->AddStatusEffect(m_kName, m_bValue, m_uScope);
        return true;
    }
    bool m_bValue = false;
    u32 m_uScope = EFFECT_SCOPE_NONE;
};

ZrSetupEventCommand* CreateEffect(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    ZrString8 scope;
    if (!parser.ReadStringAttribute(node, ZrConstString16(u"Scope"), scope, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED))
        return nullptr;
    u32 kind = EFFECT_SCOPE_NONE;
    for (u32 i = 0; i < EFFECT_SCOPE_NONE; ++i) {
        if (std::strcmp(scope.CStr(), EFFECT_SCOPES[i]) == 0)
            kind = i;
    }
    // The status attribute: the first that is neither "Filter" nor "Scope".
    const ZrXmlNode::Attribute* status = nullptr;
    for (u32 i = 0; i < node->GetAttributeCount() && !status; ++i) {
        const ZrXmlNode::Attribute* attribute = node->GetAttributeAt(i);
        if (!(attribute->m_strName == ZrConstString16(u"Filter")) &&
            !(attribute->m_strName == ZrConstString16(u"Scope")))
            status = attribute;
    }
    if (kind == EFFECT_SCOPE_NONE || !status) {
        ZR_LOG_ERROR("Invalid status effect (%s)\n", scope.CStr());
        return nullptr;
    }
    bool value = false;
    if (!parser.ReadBoolAttribute(node, status->m_strName, value, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED))
        return nullptr;
    auto* command = new ZrEffectCommand();
    command->m_kName = ZrLabel8(ZrNarrow(status->m_strName));
    command->m_bValue = value;
    command->m_uScope = kind;
    return command;
}

//--- "AddGroup"
class ZrAddGroupCommand : public ZrAgentCommand
{
public:
    bool Apply(ZrAiAgentEntity* agent, ZrObject*) override
    {
        agent->AddGroupLabel(m_kName);
        return true;
    }
};

ZrSetupEventCommand* CreateAddGroup(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    ZrLabel8 group;
    if (!parser.ReadLabelAttribute(node, ATTRIBUTE_GROUP, group, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED))
        return nullptr;
    auto* command = new ZrAddGroupCommand();
    command->m_kName = group;
    return command;
}

//--- "RemoveGroup": the inverse of "AddGroup" (one occurrence of the label), so a state a group marks can end
class ZrRemoveGroupCommand : public ZrAgentCommand
{
public:
    bool Apply(ZrAiAgentEntity* agent, ZrObject*) override
    {
        // Not in the group is no failure: the state is already over.
        (void)agent->RemoveGroupLabel(m_kName);
        return true;
    }
};

ZrSetupEventCommand* CreateRemoveGroup(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    ZrLabel8 group;
    if (!parser.ReadLabelAttribute(node, ATTRIBUTE_GROUP, group, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED))
        return nullptr;
    auto* command = new ZrRemoveGroupCommand();
    command->m_kName = group;
    return command;
}

struct AgentCommand
{
    const char16_t* m_pElement;
    ZrSetupEventParser::Creator m_pCreator;
};
const AgentCommand AGENT_COMMANDS[] = {
    {u"RegisterVisualMode", &CreateRegisterVisualMode},
    {u"VisualMode", &CreateVisualMode},
    {u"Behaviour", &CreateBehaviour},
    {u"IdleBehaviour", &CreateIdleBehaviour},
    {u"Schedule", &CreateSchedule},
    {u"Place", &CreatePlace},
    {u"AddGoalModifier", &CreateAddGoalModifier},
    {u"RemoveGoalModifier", &CreateRemoveGoalModifier},
    {u"GomapMessage", &CreateGomapMessage},
    {u"Effect", &CreateEffect},
    {u"AddGroup", &CreateAddGroup},
    {u"RemoveGroup", &CreateRemoveGroup},
};
} // namespace

void ZrAiAgentSetupEvent::RegisterCommands(ZrSetupEventParser& parser) const
{
    ZrSetupEvent::RegisterCommands(parser);
    for (const AgentCommand& command : AGENT_COMMANDS)
        parser.RegisterCreator(command.m_pElement, command.m_pCreator);
}
