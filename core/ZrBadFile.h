// ZrBadFile: tells a person which game file is damaged and why: one "btv: " line on the standard error stream and,
// where a display shows the game, a box; once per file and run, whichever reader found it.
#pragma once

#include "core/ZrTypes.h"

// path as the game names it (backslashes are shown as forward slashes); reason a short phrase without a full stop.
// False when the file was told before.
bool ZrReportBadFile(const char* path, const char* reason);
bool ZrReportBadFile(const char16_t* path, const char* reason);
// For tests: forgets the files told.
void ZrForgetBadFiles();
