// ZrSetupEventParser_fuzz: libFuzzer target for set-up event elements (a day's "Commands", an agent's "OnEvent").
// The input is one XML document whose root is the event element; it is parsed into a calendar event, which accepts
// every command element. No more commands exist than children, the parse fails exactly when a child's name is not
// a command, and every command but the script call runs without a target.
#include "ai/ZrSetupEvent.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "game/flow/ZrPhaseSetupEvent.h"

#include "tests/ZrFuzzCheck.h"

#include <cstring>
#include <string>

namespace
{
bool IsCommandName(const ZrString16& name)
{
    static const char16_t* const NAMES[] = {
        u"FunctionCall", u"Callback",        u"RegisterVisualMode", u"VisualMode", u"Behaviour",   u"IdleBehaviour",
        u"Schedule",     u"Place",           u"AddGoalModifier",    u"RemoveGoalModifier",         u"GomapMessage",
        u"Effect",       u"AddGroup",        u"JumpToDay",          u"DisableGui", u"DisableWorldIcon",
        u"EndGame",      u"RemoveGroup"};
    const std::u16string text(name.CStr(), name.Length());
    for (const char16_t* candidate : NAMES) {
        if (text == candidate)
            return true;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > 65536)
        return 0;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, u32(size), &line);
    if (!root)
        return 0;
    bool allNamed = true;
    for (u32 i = 0; i < root->GetChildCount(); ++i)
        allNamed = IsCommandName(root->GetChild(i)->GetName()) && allNamed;

    ZrRefPtr<ZrPhaseSetupEvent> event(new ZrPhaseSetupEvent());
    const bool parsed = event->Parse(root.Get());
    ZR_FUZZ_CHECK(parsed == allNamed);
    ZR_FUZZ_CHECK(event->GetCommandCount() <= root->GetChildCount());
    for (const ZrRefPtr<ZrSetupEventCommand>& command : event->m_kCommands) {
        ZR_FUZZ_CHECK(command.Get() != nullptr);
        // Script calls would load files; their refusals are covered by the gameplay script tests.
        if (dynamic_cast<ZrScriptCommand*>(command.Get()))
            continue;
        (void)command->Execute(nullptr, nullptr);
    }
    ZrSetupEvent copy(*event);
    ZR_FUZZ_CHECK(copy.GetCommandCount() == event->GetCommandCount());
    return 0;
}
