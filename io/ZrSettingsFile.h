// ZrSettingsFile: writes listed settings as a settings file in the user's folders so that an interrupted write
// leaves the previous file whole: a temporary file beside it is written and flushed, then renamed over it.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"

#include <vector>

class ZrSettingsFile
{
public:
    // False, with one line, when the destination lies outside the user's saves folder, a key is missing or a step
    // fails; the temporary file is then removed and the previous file stays.
    static bool WriteAtomically(const ZrPath& path, const std::vector<ZrString8>& keys);
    // Whether the path, made absolute, lies inside the user's saves folder (no ".." part).
    static bool IsInUserFolder(const ZrPath& path);
    // The temporary file beside path.
    static ZrPath TemporaryPath(const ZrPath& path);
    // Test hook: stop after the flush, before the rename (the write then answers false).
    static void SetStopBeforeRenameForTests(bool stop);
};
