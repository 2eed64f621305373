// ZrBadFile: tells a person which game file is damaged and why: one "btv: " line on the standard error stream and,
// where a display shows the game, a box; once per file and run, whichever reader found it.
#pragma once

#include "platform/ZrTypes.h"

// path as the game names it (backslashes are shown as forward slashes); reason a short phrase without a full stop.
// False when the file was told before.
bool ZrReportBadFile(const char* path, const char* reason);
bool ZrReportBadFile(const char16_t* path, const char* reason);
// The program's entry turns the boxes on; tests and tools get the line only.
void ZrShowBadFileBoxes(bool show);
// The files told in this run: a start that then fails has said why.
u32 ZrGetBadFileCount();
// True when the text (a log record) names a file told already: its reader's own lines would only repeat it.
bool ZrIsBadFileNamedIn(const char* text);
// For tests: forgets the files told.
void ZrForgetBadFiles();
