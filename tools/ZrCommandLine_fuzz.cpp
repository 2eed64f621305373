// ZrCommandLine_fuzz: libFuzzer target for the command line. The input holds the arguments split at zero bytes
// (UTF-8; the first is the program path). Declared options are applied as a plain model of the rules says: a command
// stops the parse, a value option takes the next argument, an unknown text fails. A clean parse leaves the last
// value of each option in its setting, texts unit for unit up to a zero unit; the arguments are kept as given.
#include "core/ZrCommandLine.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "tests/ZrFuzzArguments.h"
#include "tests/ZrFuzzCheck.h"

#include <cstdlib>
#include <string>
#include <vector>

ZR_SETTING_INT(s_iFuzzInt, "ZR_FUZZ_CL_INT", ZrSettings::CATEGORY_STARTUP, 0);
ZR_SETTING_UINT(s_uFuzzUint, "ZR_FUZZ_CL_UINT", ZrSettings::CATEGORY_STARTUP, 0u);
ZR_SETTING_FLOAT(s_fFuzzFloat, "ZR_FUZZ_CL_FLOAT", ZrSettings::CATEGORY_STARTUP, 0.0f);
ZR_SETTING_UCS2(s_kFuzzText, "ZR_FUZZ_CL_TEXT", ZrSettings::CATEGORY_STARTUP, u"");
ZR_SETTING_BOOL(s_bFuzzBool, "ZR_FUZZ_CL_BOOL", ZrSettings::CATEGORY_STARTUP, false);

namespace
{
std::u16string Units(const ZrStringBase16& text)
{
    return std::u16string(text.CStr(), text.Length());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = [] {
        ZrLogger::Create();
        ZrSettings::CreateMutex();
        return true;
    }();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 8192)
        return 0;
    ZrCommandLine commandLine;
    commandLine.SetLoadInstallationSettings(false);
    commandLine.SetLoadUserSettings(false);
    commandLine.AddCommand(ZrConstString16(u"--help"));
    commandLine.AddValueOption(ZrConstString16(u"--int"), "ZR_FUZZ_CL_INT", "An integer");
    commandLine.AddValueOption(ZrConstString16(u"--uint"), "ZR_FUZZ_CL_UINT", nullptr);
    commandLine.AddValueOption(ZrConstString16(u"--float"), "ZR_FUZZ_CL_FLOAT", nullptr);
    commandLine.AddValueOption(ZrConstString16(u"--text"), "ZR_FUZZ_CL_TEXT", "A text");
    commandLine.AddBoolOption(ZrConstString16(u"--on"), "ZR_FUZZ_CL_BOOL", true, "Switches it on");
    commandLine.AddBoolOption(ZrConstString16(u"--off"), "ZR_FUZZ_CL_BOOL", false, nullptr);

    const std::vector<std::u16string> arguments = ZrFuzzAddArguments(data, size, &commandLine);
    ZR_FUZZ_CHECK(commandLine.GetArgumentCount() == arguments.size());
    for (u32 i = 0; i < arguments.size(); ++i)
        ZR_FUZZ_CHECK(Units(commandLine.GetArgument(i)) == arguments[i]);

    // The model: the last text and switch a clean parse must leave.
    bool failed = false;
    bool help = false;
    const std::u16string* text = nullptr;
    int flag = -1;
    for (size_t i = 1; i < arguments.size() && !help; ++i) {
        const std::u16string& a = arguments[i];
        if (a == u"--help")
            help = true;
        else if (a == u"--on" || a == u"--off")
            flag = a == u"--on";
        else if (a == u"--int" || a == u"--uint" || a == u"--float" || a == u"--text") {
            if (i + 1 >= arguments.size())
                failed = true;
            else if (a == u"--text")
                text = &arguments[i + 1];
            ++i;
        } else
            failed = true;
    }
    const i32 result = commandLine.Parse();
    ZR_FUZZ_CHECK(result == ZrCommandLine::RESULT_OK || result == ZrCommandLine::RESULT_USER_FAILED ||
            result == ZrCommandLine::RESULT_HELP);
    ZR_FUZZ_CHECK((result == ZrCommandLine::RESULT_HELP) == help);
    if (failed && !help)
        ZR_FUZZ_CHECK(result == ZrCommandLine::RESULT_USER_FAILED);
    if (result == ZrCommandLine::RESULT_OK) {
        // Settings copy texts up to their first zero unit (a cut UTF-8 sequence decodes to one).
        if (text)
            ZR_FUZZ_CHECK(Units(ZrSettings::GetString16Unsafe("ZR_FUZZ_CL_TEXT")) == text->substr(0, text->find(u'\0')));
        if (flag >= 0)
            ZR_FUZZ_CHECK(ZrSettings::GetBoolUnsafe("ZR_FUZZ_CL_BOOL") == (flag == 1));
    }
    ZR_FUZZ_CHECK(!commandLine.PrintHelp().IsEmpty());
    return 0;
}
