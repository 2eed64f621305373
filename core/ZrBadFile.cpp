// ZrBadFile: the one line and the box for a damaged game file, told once per file.
#include "core/ZrBadFile.h"

#include "core/ZrMutex.h"
#include "core/ZrString.h"
#include "platform/ZrPlatform.h"
#include "platform/ZrPlatformWindow.h"

#include <set>
#include <string>

namespace
{
ZrMutex s_kLock;
bool s_bBoxes = false;
std::set<std::string>& Told()
{
    static std::set<std::string> s_kTold;
    return s_kTold;
}
} // namespace

bool ZrReportBadFile(const char* path, const char* reason)
{
    std::string shown = path ? path : "";
    for (char& c : shown)
        if (c == '\\')
            c = '/';
    while (shown.rfind("./", 0) == 0)
        shown.erase(0, 2);
    {
        ZrMutexScope scope(s_kLock);
        if (!Told().insert(shown).second)
            return false;
    }
    const std::string why = reason ? reason : "it is damaged";
    // The line names the file first, as the game's other file lines do; the box says it in a sentence.
    const std::string line = "btv: " + shown + ": " + why + ".\n";
    ZrPlatformWriteStderr(line.data(), line.size());
    if (s_bBoxes && ZrPlatformHasDisplay()) {
        const std::string text = "The game file " + shown + " cannot be used: " + why + ".";
        ZrPlatformShowMessageBox("Damaged game file", text.c_str());
    }
    return true;
}

bool ZrReportBadFile(const char16_t* path, const char* reason)
{
    return ZrReportBadFile(ZrToUtf8(ZrConstString16(path ? path : u"")).CStr(), reason);
}

void ZrShowBadFileBoxes(bool show)
{
    s_bBoxes = show;
}

u32 ZrGetBadFileCount()
{
    ZrMutexScope scope(s_kLock);
    return static_cast<u32>(Told().size());
}

bool ZrIsBadFileNamedIn(const char* text)
{
    std::string shown = text ? text : "";
    for (char& c : shown)
        if (c == '\\')
            c = '/';
    ZrMutexScope scope(s_kLock);
    for (const std::string& path : Told())
        if (!path.empty() && shown.find(path) != std::string::npos)
            return true;
    return false;
}

void ZrForgetBadFiles()
{
    ZrMutexScope scope(s_kLock);
    Told().clear();
}
