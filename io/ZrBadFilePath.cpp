// ZrBadFilePath: a damaged game file told by where it stands.
#include "io/ZrBadFilePath.h"

#include "core/ZrBadFile.h"
#include "core/ZrString.h"
#include "io/ZrFileSystem.h"

bool ZrReportBadFileAt(const ZrPath& path, const char* reason)
{
    if (ZrFileSystem::IsDirectory(path))
        return ZrReportBadFile(ZrToUtf8(path.ToString16()).CStr(), "a folder stands in its place");
    if (ZrFileSystem::ExistFile(path))
        return ZrReportBadFile(ZrToUtf8(path.ToString16()).CStr(), reason);
    return false;
}
