// ZrProcess: process-wide helpers: exit with a code and the process-exiting flag.
#pragma once

#include "core/ZrTypes.h"

class ZrProcess
{
public:
    // Sets the process-exiting flag and ends the process with the code.
    [[noreturn]] static void Exit(i32 code);
    static bool IsExiting();
    static void SetExiting();
};
