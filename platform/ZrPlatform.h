// ZrPlatform: the small operating-system layer under the core; the only place that includes OS headers.
#pragma once

#include "platform/ZrTypes.h"

// Ends the process at once with the given exit code (stdio is flushed first).
[[noreturn]] void ZrPlatformExitProcess(i32 code);

// Writes bytes to the standard error stream, unbuffered; used only where no logger can help.
void ZrPlatformWriteStderr(const char* text, size_t length);
