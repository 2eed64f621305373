// ZrSettingsFile: the temporary file, its flush and the rename, and the user-folder check.
#include "io/ZrSettingsFile.h"

#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "core/ZrSettings.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"

#include <atomic>
#include <string>

namespace
{
std::atomic<bool> s_bStopBeforeRename{false};

std::u16string Normalised(const ZrPath& path)
{
    std::u16string text = path.CStr();
    for (char16_t& c : text)
        if (c == u'\\')
            c = u'/';
    return text;
}
} // namespace

void ZrSettingsFile::SetStopBeforeRenameForTests(bool stop)
{
    s_bStopBeforeRename = stop;
}

ZrPath ZrSettingsFile::TemporaryPath(const ZrPath& path)
{
    ZrPath temporary = path;
    temporary.AppendText(u".tmp");
    return temporary;
}

bool ZrSettingsFile::IsInUserFolder(const ZrPath& path)
{
    ZrPath root, absolute;
    if (!ZrFileSystem::GetAbsolutePath(ZrFileSystem::GetUserSavesRoot(), root) ||
        !ZrFileSystem::GetAbsolutePath(path, absolute))
        return false;
    std::u16string prefix = Normalised(root);
    const std::u16string target = Normalised(absolute);
    if (!prefix.empty() && prefix.back() != u'/')
        prefix += u'/';
    if (prefix.size() <= 1 || target.compare(0, prefix.size(), prefix) != 0 || target.size() == prefix.size())
        return false;
    // A ".." part could climb out of the folder after the check.
    return target.find(u"/../") == std::u16string::npos && target.compare(target.size() - 3, 3, u"/..") != 0;
}

bool ZrSettingsFile::WriteAtomically(const ZrPath& path, const std::vector<ZrString8>& keys)
{
    const std::string name = ZrToUtf8(path).CStr();
    if (!IsInUserFolder(path)) {
        ZR_LOG_ERROR("ZrSettingsFile: %s lies outside the user's folder, not written\n", name.c_str());
        return false;
    }
    std::vector<const char*> names;
    names.reserve(keys.size());
    for (const ZrString8& key : keys)
        names.push_back(key.CStr());
    // The document is built in memory and written at once: written piece by piece, each piece was a system call.
    std::string document;
    const bool built = ZrSettings::WriteXml(
        names.data(), u32(names.size()),
        [](void* context, const u8* bytes, u32 count) {
            static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), count);
            return true;
        },
        &document);
    if (!built) {
        ZR_LOG_ERROR("ZrSettingsFile: cannot write %s\n", name.c_str());
        return false;
    }
    const ZrPath temporary = TemporaryPath(path);
    bool written;
    {
        ZrRefPtr<ZrFileStream> file(new ZrFileStream(temporary, ZrFileStream::WRITE_ONLY));
        written = file->IsOpened() && file->IsSuccess() &&
                  file->Write(document.data(), document.size()) == document.size() && file->Flush();
        written = file->Close() && written;
    }
    if (!written) {
        ZR_LOG_ERROR("ZrSettingsFile: cannot write %s\n", name.c_str());
        ZrFileSystem::DeleteFile(temporary);
        return false;
    }
    if (s_bStopBeforeRename)
        return false;
    if (!ZrFileSystem::ReplaceFile(temporary, path, true)) {
        ZR_LOG_ERROR("ZrSettingsFile: cannot replace %s\n", name.c_str());
        ZrFileSystem::DeleteFile(temporary);
        return false;
    }
    return true;
}
