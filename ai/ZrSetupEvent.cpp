// ZrSetupEvent: the parse of a moment's command elements, their run, and the two commands every event accepts.
#include "ai/ZrSetupEvent.h"

#include "ai/ZrGameplayScriptCall.h"
#include "app/ZrObject.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiGenericType.h"

#include <cstring>

namespace
{
const ZrConstString16 ATTRIBUTE_SCRIPT(u"Script");
const ZrConstString16 ATTRIBUTE_FUNCTION(u"Function");
const ZrConstString16 ATTRIBUTE_SETUP_MODE(u"SetupMode");

ZrSetupEventCommand* CreateScriptCommand(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    ZrString16 script;
    ZrString8 function;
    const bool hasScript = parser.ReadAttribute(node, ATTRIBUTE_SCRIPT, script, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED);
    const bool hasFunction =
        parser.ReadStringAttribute(node, ATTRIBUTE_FUNCTION, function, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED);
    if (!hasScript || !hasFunction)
        return nullptr;
    ZrScriptCommand* command = new ZrScriptCommand();
    command->m_kScriptPath = ZrPath(script);
    command->m_kScriptPath.Analyze();
    command->m_strFunction = function;
    return command;
}

ZrSetupEventCommand* CreateCallbackCommand(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    ZrString8 function;
    if (!parser.ReadStringAttribute(node, ATTRIBUTE_FUNCTION, function, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED))
        return nullptr;
    ZrCallbackCommand* command = new ZrCallbackCommand();
    command->m_strFunction = function;
    return command;
}
} // namespace

//-----------------------------------------------------------------------------
// The event
//-----------------------------------------------------------------------------

void ZrSetupEvent::RegisterCommands(ZrSetupEventParser& parser) const
{
    parser.RegisterCreator(u"FunctionCall", &CreateScriptCommand);
    parser.RegisterCreator(u"Callback", &CreateCallbackCommand);
}

bool ZrSetupEvent::Parse(const ZrXmlNode* node)
{
    ZrSetupEventParser parser;
    return parser.ParseSubNodes(node, *this);
}

void ZrSetupEvent::AddCommand(ZrSetupEventCommand* command)
{
    if (command)
        m_kCommands.emplace_back(command);
}

bool ZrSetupEvent::RunCommands(ZrObject* target, ZrObject* context)
{
    bool all = true;
    // A copy: a command may make the owner parse into this very event.
    const std::vector<ZrRefPtr<ZrSetupEventCommand>> commands = m_kCommands;
    for (const ZrRefPtr<ZrSetupEventCommand>& command : commands)
        all = command->Execute(target, context) && all;
    return all;
}

bool ZrSetupEvent::ReadSetupMode(ZrSetupEventParser& parser, const ZrXmlNode* node, ESetupMode& mode)
{
    static const char* const NAMES[] = {"Initialise", "Set", "Push", "Pop"};
    ZrString8 text;
    if (parser.ReadStringAttribute(node, ATTRIBUTE_SETUP_MODE, text, ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL)) {
        for (u32 i = 0; i < 4; ++i) {
            if (std::strcmp(text.CStr(), NAMES[i]) == 0)
                mode = ESetupMode(i);
        }
    }
    return mode != SETUP_MODE_NONE;
}

//-----------------------------------------------------------------------------
// The parser
//-----------------------------------------------------------------------------

void ZrSetupEventParser::RegisterCreator(const char16_t* element, Creator creator)
{
    m_kCreators[std::u16string(element)] = creator;
}

bool ZrSetupEventParser::ParseSubNodes(const ZrXmlNode* node, ZrSetupEvent& event)
{
    if (!node)
        return false;
    event.RegisterCommands(*this);
    bool ok = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        const ZrString16& name = child->GetName();
        const auto found = m_kCreators.find(std::u16string(name.CStr(), name.Length()));
        if (found == m_kCreators.end()) {
            ZR_LOG_ERROR("Invalid Setup Event sub node (%s) FullPath=%s", ZrNarrow(name).CStr(),
                         DescribeNode(node).CStr());
            ok = false;
            continue;
        }
        ZrSetupEventCommand* command = found->second(*this, child);
        if (!command) {
            ZR_LOG_ERROR("Error on node %s", ZrNarrow(name).CStr());
            continue;
        }
        event.AddCommand(command);
    }
    return ok;
}

//-----------------------------------------------------------------------------
// The commands
//-----------------------------------------------------------------------------

bool ZrScriptCommand::Execute(ZrObject* target, ZrObject* context)
{
    if (!m_kScriptPath.IsValid() || m_kScriptPath.IsEmpty() || m_strFunction.Length() == 0) {
        ZR_LOG_ERROR("%s", "Invalid Script Command");
        return false;
    }
    // Data paths stay inside the gameplay scripts folder (refused paths give no script).
    ZrRefPtr<ZrScriptObject> script = ZrGameplayScript::GetScript(m_kScriptPath);
    if (!script) {
        ZR_LOG_ERROR("The script command cannot load %s\n", ZrNarrow(m_kScriptPath.ToString16()).CStr());
        return false;
    }
    ZrRttiArg args[2];
    ZrRttiArg::SetResult(ZrRttiType<ZrObject*>::Get(), &args[0], &target);
    ZrRttiArg::SetResult(ZrRttiType<ZrObject*>::Get(), &args[1], &context);
    ZrRttiArg result;
    bool answer = false;
    // A call that fails never fills the holder: false.
    if (GameplayScriptCall(script, m_strFunction.CStr(), args, 2, ZrRttiType<bool>::Get(), &result) &&
        result.GetType() == ZrRttiType<bool>::Get())
        answer = *static_cast<bool*>(ZrRttiArg::GetData(&result));
    ZrRttiArg::Clear(&result);
    for (ZrRttiArg& arg : args)
        ZrRttiArg::Clear(&arg);
    return answer;
}

bool ZrCallbackCommand::Execute(ZrObject* target, ZrObject*)
{
    if (m_strFunction.Length() == 0) {
        ZR_LOG_ERROR("%s", "Invalid Callback Command");
        return false;
    }
    if (!target) {
        ZR_LOG_ERROR("The callback %s has no target\n", m_strFunction.CStr());
        return false;
    }
    // The target's own class only, not its parents'.
    const ZrRttiGlobals* type = target->GetRtti();
    const ZrRttiFunction* function = nullptr;
    for (u32 i = 0; type && i < type->m_uStaticFunctionCount; ++i) {
        const char* name = type->m_pStaticFunctions[i].m_pName;
        if (name && std::strcmp(name, m_strFunction.CStr()) == 0) {
            function = &type->m_pStaticFunctions[i];
            break;
        }
    }
    if (!function || !function->m_pThunk || function->m_uArgCount != 0 ||
        function->m_pResultType != ZrRttiType<bool>::Get()) {
        ZR_LOG_ERROR("The class of the callback's target has no static function %s() answering bool\n",
                     m_strFunction.CStr());
        return false;
    }
    ZrRttiArg result;
    ZrRttiArg::Reset(&result, function->m_pResultType);
    function->m_pThunk(&result, nullptr, nullptr);
    const bool answer = *static_cast<bool*>(ZrRttiArg::GetData(&result));
    ZrRttiArg::Clear(&result);
    return answer;
}
