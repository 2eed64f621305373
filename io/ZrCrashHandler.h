// ZrCrashHandler: turns an unhandled fault into dump and log files and a crash report; for now only the test the
// command-line parser asks of it, whether an argument is one of the handler's own switches.
#pragma once

#include "core/ZrTypes.h"

class ZrCrashHandler
{
public:
    // False when the handler is installed and the argument is exactly "/QUIET", "/NODELETE", "/FULLDUMP" or
    // "/CRASHREPORT" (case-sensitive); true otherwise. A null argument is not a switch.
    static bool IsApplicationArgument(const char16_t* argument);

    // The installed handler; null until it is installed.
    static ZrCrashHandler* s_pInstance;
};
