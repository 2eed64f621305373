// ZrBadFilePath: tells the user of a game file that stands where the game looks but cannot be used; a missing file
// is its caller's to tell (many are optional), so only a folder in its place or a file that is there counts.
#pragma once

#include "core/ZrPath.h"

// True when the path was told (once per run, see ZrReportBadFile): "a folder stands in its place" for a folder,
// reason for a file.
bool ZrReportBadFileAt(const ZrPath& path, const char* reason);
