// ZrCrashHandler: the handler's own command-line switches, hidden from the application's parser once installed.
#include "io/ZrCrashHandler.h"

#include "core/ZrText.h"

ZrCrashHandler* ZrCrashHandler::s_pInstance = nullptr;

bool ZrCrashHandler::IsApplicationArgument(const char16_t* argument)
{
    static const char16_t* const SWITCHES[] = {u"/QUIET", u"/NODELETE", u"/FULLDUMP", u"/CRASHREPORT"};
    if (!s_pInstance || !argument)
        return true;
    for (const char16_t* name : SWITCHES) {
        if (ZrText::CompareCStrings(argument, name) == 0)
            return false;
    }
    return true;
}
