// ZrPlatformSystem: environment variables over POSIX, for the core start-up.
#pragma once

#include "platform/ZrTypes.h"

// Copies the variable's value with a terminating zero and returns its length; -1 when unset or when it does not
// fit in capacity bytes (the buffer is then left empty).
i32 ZrPlatformGetEnvironment(const char* name, char* buffer, u32 capacity);
