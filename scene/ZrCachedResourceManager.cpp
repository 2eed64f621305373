// ZrCachedResourceManager: version stamps, source and output directories, purging, look-ups and cache file names.
#include "scene/ZrCachedResourceManager.h"

#include "core/ZrCommandLine.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrText.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <cstring>

namespace
{
constexpr char VERSION_PREFIX[] = "version:";
constexpr u32 VERSION_PREFIX_LENGTH = 8;

void BuildCachedResourceManager(ZrRttiGenericClass* type)
{
    using M = ZrCachedResourceManager;
    ZrRttiRegisterMethod<M, &M::ScriptAddSourceDirectory>(type, "AddSourceDirectory");
    ZrRttiRegisterMethod<M, &M::ScriptSetOutputDirectory>(type, "SetOutputDirectory");
    ZrRttiRegisterMethod<M, &M::ScriptGetOutputDirectory>(type, "GetOutputDirectory");
}

ZrPath Normalized(const ZrPath& path)
{
    ZrPath out = path;
    out.Normalize();
    return out;
}

ZrPath Joined(const ZrPath& directory, const ZrPath& name)
{
    ZrPath out = directory;
    out.Append(name);
    return out;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCachedResourceManager, "ZrCachedResourceManager", ZrRttiVirtualObject,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrCachedResourceManager, 6, BuildCachedResourceManager)

//-----------------------------------------------------------------------------
// ZrCacheFileNaming
//-----------------------------------------------------------------------------

ZrCacheFileNaming::ZrCacheFileNaming(const ZrString16& prefix, u32 segments, const ZrString16& extension)
    : m_strPrefix(prefix), m_uSegmentCount(segments ? segments : 1)
{
    SetExtension(extension);
}

void ZrCacheFileNaming::SetExtension(const ZrString16& extension)
{
    if (!extension.IsEmpty() && extension.CStr()[0] != u'.') {
        m_strExtension = ZrString16(u".");
        m_strExtension.Append(extension.CStr(), extension.Length());
    } else {
        m_strExtension = extension;
    }
}

ZrPath ZrCacheFileNaming::GetFileName(const ZrStringBase16& key) const
{
    ZrString16 name = m_strPrefix;
    const u32 length = key.m_uLength;
    u32 start = 0;
    for (u32 i = 0; i < m_uSegmentCount; ++i) {
        const u32 end = u32((u64(i) + 1) * length / m_uSegmentCount);
        const u32 hash = ZrLabel16::HashNameN(key.m_pText ? key.m_pText + start : u"", end - start);
        if (i > 0)
            name.Append(u"-");
        char16_t digits[8];
        for (u32 d = 0; d < 8; ++d)
            digits[d] = u"0123456789ABCDEF"[(hash >> (28 - 4 * d)) & 0xF];
        name.Append(digits, 8);
        start = end;
    }
    name.Append(m_strExtension.CStr(), m_strExtension.Length());
    return ZrPath(name);
}

//-----------------------------------------------------------------------------
// ZrCachedResourceManager
//-----------------------------------------------------------------------------

ZrCachedResourceManager::ZrCachedResourceManager() : m_kCacheInfoName(u"CacheInfo.txt")
{
}

ZrCachedResourceManager::~ZrCachedResourceManager() = default;

void ZrCachedResourceManager::SetCacheInfoPrefix(const ZrString16& prefix)
{
    ZrString16 name = prefix;
    name.Append(u"CacheInfo.txt");
    m_kCacheInfoName = ZrPath(name);
}

ZrPath ZrCachedResourceManager::InfoFile(const ZrPath& directory) const
{
    return Joined(directory, m_kCacheInfoName);
}

bool ZrCachedResourceManager::HasCacheInfo(const ZrPath& directory) const
{
    const ZrPath info = InfoFile(directory);
    if (!ZrFileSystem::ExistFile(info))
        return false;
    // Only a stamp this manager could have written marks a cache: its first line starts with "version:".
    ZrRefPtr<ZrFileStream> stream(new ZrFileStream(info, ZrFileStream::READ_ONLY));
    char head[VERSION_PREFIX_LENGTH] = {};
    return stream->IsOpened() && stream->Read(head, VERSION_PREFIX_LENGTH) == VERSION_PREFIX_LENGTH &&
           std::memcmp(head, VERSION_PREFIX, VERSION_PREFIX_LENGTH) == 0;
}

u32 ZrCachedResourceManager::ReadVersion(const ZrPath& file)
{
    ZrRefPtr<ZrFileStream> stream(new ZrFileStream(file, ZrFileStream::READ_ONLY));
    if (!stream->IsOpened())
        return 0;
    char line[64] = {};
    const u64 read = stream->Read(line, sizeof(line) - 1);
    if (read < VERSION_PREFIX_LENGTH || std::memcmp(line, VERSION_PREFIX, VERSION_PREFIX_LENGTH) != 0)
        return 0;
    u64 version = 0;
    for (u64 i = VERSION_PREFIX_LENGTH; i < read && line[i] >= '0' && line[i] <= '9'; ++i)
        version = version * 10 + u32(line[i] - '0');
    return u32(version);
}

bool ZrCachedResourceManager::WriteCacheInfo(const ZrPath& directory) const
{
    ZrRefPtr<ZrFileStream> stream(new ZrFileStream(InfoFile(directory), ZrFileStream::WRITE_ONLY));
    if (!stream->IsOpened())
        return false;
    const ZrString8 text = ZrString8("version:%1\r\n\r\n").Arg(m_uVersion);
    return stream->Write(text.CStr(), text.Length()) == text.Length() && stream->Flush();
}

bool ZrCachedResourceManager::IsSource(const ZrPath& path) const
{
    for (const ZrPath& source : m_kSources)
        if (ZrText::CompareNoCase(source.CStr(), path.CStr()) == 0)
            return true;
    return false;
}

bool ZrCachedResourceManager::AddSourceDirectory(const ZrPath& path, bool asOutput)
{
    if (asOutput)
        return SetOutputDirectory(path);
    if (!path.IsValid()) {
        ZR_LOG_WARNING("ZrCachedResourceManager::AddSourceDirectory(): %s directory is invalid\n",
                       ZrToUtf8(path).CStr());
        return false;
    }
    const ZrPath normal = Normalized(path);
    if (IsSource(normal)) {
        ZR_LOG_WARNING("ZrCachedResourceManager::AddSourceDirectory(): %s already source directory\n",
                       ZrToUtf8(normal).CStr());
        return false;
    }
    if (!ZrFileSystem::IsDirectory(normal)) {
        ZR_LOG_WARNING("ZrCachedResourceManager::AddSourceDirectory(): %s does not exist\n", ZrToUtf8(normal).CStr());
        return false;
    }
    if (ReadVersion(InfoFile(normal)) != m_uVersion)
        return false;
    m_kSources.push_back(normal);
    return true;
}

bool ZrCachedResourceManager::SetOutputDirectory(const ZrPath& path)
{
    m_kOutputDirectory = Normalized(path);
    if (!path.IsValid()) {
        ZR_LOG_ERROR("ZrCachedResourceManager::SetOutputDirectory(): %s directory is invalid\n",
                     ZrToUtf8(path).CStr());
        return false;
    }
    if (ZrFileSystem::IsDirectory(m_kOutputDirectory)) {
        if (ReadVersion(InfoFile(m_kOutputDirectory)) != m_uVersion) {
            // A directory that holds no stamp of ours is left alone; it only gets one.
            if (HasCacheInfo(m_kOutputDirectory))
                PurgeOutputDirectory();
            WriteCacheInfo(m_kOutputDirectory);
        }
    } else if (!ZrFileSystem::CreateDirectory(m_kOutputDirectory, true) || !WriteCacheInfo(m_kOutputDirectory)) {
        ZR_LOG_ERROR("ZrCachedResourceManager::SetOutputDirectory(): unable to create %s.\n",
                     ZrToUtf8(m_kOutputDirectory).CStr());
        return false;
    }
    if (!IsSource(m_kOutputDirectory))
        m_kSources.push_back(m_kOutputDirectory);
    return true;
}

bool ZrCachedResourceManager::PurgeOutputDirectory()
{
    // An empty extension would make the pattern "*", every file of the directory.
    if (m_kNaming.GetExtension().IsEmpty() || !HasCacheInfo(m_kOutputDirectory))
        return false;
    ZrString16 pattern(u"*");
    pattern.Append(m_kNaming.GetExtension().CStr(), m_kNaming.GetExtension().Length());
    ZrFileSystem::FileFoundList found;
    ZrFileSystem::FindFiles(Joined(m_kOutputDirectory, ZrPath(pattern)), ZrFileSystem::KIND_FILE, found);
    bool all = true;
    for (u32 i = 0; i < found.Count(); ++i)
        all = ZrFileSystem::DeleteFile(Joined(m_kOutputDirectory, found[i].m_kName)) && all;
    return ZrFileSystem::DeleteFile(InfoFile(m_kOutputDirectory)) && all;
}

ZrRefPtr<ZrStream> ZrCachedResourceManager::FindCachedFile(const ZrStringBase16& key, ZrPath& outPath)
{
    return FindCachedFile(m_kNaming, key, m_kOutputDirectory, outPath);
}

ZrRefPtr<ZrStream> ZrCachedResourceManager::FindCachedFile(const ZrCacheFileNaming& naming, const ZrStringBase16& key,
                                                           const ZrPath& outputDirectory, ZrPath& outPath)
{
    const ZrPath name = naming.GetFileName(key);
    for (const ZrPath& source : m_kSources) {
        const ZrPath file = Joined(source, name);
        if (!ZrFileSystem::ExistFile(file))
            continue;
        ZrRefPtr<ZrFileStream> stream(new ZrFileStream(file, ZrFileStream::READ_ONLY));
        if (stream->IsOpened() && stream->GetError() == 0) {
            outPath = file;
            return ZrRefPtr<ZrStream>(stream.Get());
        }
    }
    outPath = Joined(outputDirectory, name);
    return ZrRefPtr<ZrStream>();
}

bool ZrCachedResourceManager::IsOnCacheOrUserDrive(const ZrPath& path)
{
    const ZrPath drive = path.GetDrive();
    if (!path.IsValid() || !drive.IsValid() || drive.IsEmpty())
        return false;
    const char16_t* cache = GetApplicationName();
    return ZrText::CompareNoCase(drive.CStr(), u"user") == 0 ||
           (cache && ZrText::CompareNoCase(drive.CStr(), cache) == 0);
}

bool ZrCachedResourceManager::ScriptAddSourceDirectory(const ZrPath& path, bool asOutput)
{
    if (asOutput)
        return ScriptSetOutputDirectory(path);
    return AddSourceDirectory(path, false);
}

bool ZrCachedResourceManager::ScriptSetOutputDirectory(const ZrPath& path)
{
    if (!IsOnCacheOrUserDrive(path)) {
        ZR_LOG_ERROR("ZrCachedResourceManager::SetOutputDirectory(): %s is not on the cache or the user drive\n",
                     ZrToUtf8(path).CStr());
        return false;
    }
    return SetOutputDirectory(path);
}
