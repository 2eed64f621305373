// ZrSettingsSources: gives the settings loader and the command line (core, which cannot reach files) what only the
// file layer knows: merged folder listings, the user's settings folder and the crash handler's own switches; and
// the stream form of writing settings back.
#include "core/ZrCommandLine.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "io/ZrCrashHandler.h"
#include "io/ZrFileSystem.h"
#include "io/ZrStream.h"

namespace
{
bool ListFolder(const ZrPath& folder, ZrSettingsLoader::VisitFunction visit, void* context)
{
    ZrPath pattern = folder;
    pattern.AppendText(u"*");
    ZrFileSystem::FileFoundList entries;
    if (!ZrFileSystem::FindFiles(pattern, ZrFileSystem::KIND_FILE | ZrFileSystem::KIND_DIRECTORY, entries))
        return false;
    for (u32 i = 0; i < entries.Count(); ++i) {
        if (!visit(entries[i].m_kName, entries[i].m_uKind == ZrFileSystem::KIND_DIRECTORY, context))
            break;
    }
    return true;
}

// The user's settings sit beside the save folders: "Settings" in the application's saved-games folder.
bool UserSettingsFolder(ZrPath& out)
{
    out = ZrFileSystem::GetUserSavesRoot();
    if (!out.IsValid())
        return false;
    out.AppendText(u"Settings");
    out.EnsureTrailingSeparator();
    return true;
}

bool WriteSettingsToStream(void* context, const u8* bytes, u32 count)
{
    ZrStream& stream = *static_cast<ZrStream*>(context);
    return stream.Write(bytes, count) == count && stream.IsSuccess();
}

// Installed during static initialisation, before any settings are read.
struct SettingsSourcesInstaller
{
    SettingsSourcesInstaller()
    {
        ZrSettingsLoader::SetFolderLister(ListFolder);
        ZrCommandLine::SetUserSettingsFolderFunction(UserSettingsFolder);
        ZrCommandLine::SetArgumentFilter(ZrCrashHandler::IsApplicationArgument);
    }
} s_kSettingsSourcesInstaller;
} // namespace

bool ZrSettings::WriteXml(const char* const* keys, u32 count, ZrStream& stream)
{
    if (!stream.IsSuccess())
        return false;
    return WriteXml(keys, count, WriteSettingsToStream, &stream);
}
