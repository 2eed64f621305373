// ZrCachedResourceManager: directories of generated files (caches): read-only sources searched in order and one
// output directory, each stamped with a version in "CacheInfo.txt", and the rule that names a resource's cache file.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiObject.h"
#include "rtti/ZrScriptSymbolTable.h"

#include <vector>

class ZrStream;

// prefix + one 8-digit label hash per segment of the key (joined by "-") + extension.
class ZrCacheFileNaming
{
public:
    ZrCacheFileNaming() = default;
    ZrCacheFileNaming(const ZrString16& prefix, u32 segments, const ZrString16& extension);

    // A text without a leading '.' gets one.
    void SetExtension(const ZrString16& extension);
    const ZrString16& GetExtension() const { return m_strExtension; }
    void SetPrefix(const ZrString16& prefix) { m_strPrefix = prefix; }
    // At least one segment.
    void SetSegmentCount(u32 count) { m_uSegmentCount = count ? count : 1; }
    ZrPath GetFileName(const ZrStringBase16& key) const;

private:
    ZrString16 m_strPrefix;
    u32 m_uSegmentCount = 1;
    ZrString16 m_strExtension;
};

class ZrCachedResourceManager : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrCachedResourceManager();
    ~ZrCachedResourceManager() override;

    void SetVersion(u32 version) { m_uVersion = version; }
    u32 GetVersion() const { return m_uVersion; }
    // The information file becomes the text followed by "CacheInfo.txt".
    void SetCacheInfoPrefix(const ZrString16& prefix);
    ZrCacheFileNaming& GetNaming() { return m_kNaming; }

    // A directory of the manager's version is appended; one of another version is skipped silently.
    bool AddSourceDirectory(const ZrPath& path, bool asOutput);
    // A directory of another version is purged and restamped; a missing one is created and stamped.
    bool SetOutputDirectory(const ZrPath& path);
    const ZrPath& GetOutputDirectory() const { return m_kOutputDirectory; }
    u32 GetSourceCount() const { return u32(m_kSources.size()); }
    const ZrPath& GetSource(u32 index) const { return m_kSources[index]; }

    // The open stream of the cached file, or null with the path where it is to be written.
    ZrRefPtr<ZrStream> FindCachedFile(const ZrStringBase16& key, ZrPath& outPath);
    // The same under another naming rule (a manager that caches two kinds), the path to write in outputDirectory.
    ZrRefPtr<ZrStream> FindCachedFile(const ZrCacheFileNaming& naming, const ZrStringBase16& key,
                                      const ZrPath& outputDirectory, ZrPath& outPath);
    // Deletes the cache files of the output directory, then its information file; true when every deletion worked.
    // Refuses a directory without an information file and an empty extension.
    virtual bool PurgeOutputDirectory();

    // The version a CacheInfo.txt states: 0 when the file is missing or its first line lacks "version:".
    static u32 ReadVersion(const ZrPath& file);
    bool HasCacheInfo(const ZrPath& directory) const;

    // The scripts' forms: outside input, so the directory must lie on the cache or the user drive.
    bool ScriptAddSourceDirectory(const ZrPath& path, bool asOutput);
    bool ScriptSetOutputDirectory(const ZrPath& path);
    ZrPath ScriptGetOutputDirectory() const { return m_kOutputDirectory; }
    static bool IsOnCacheOrUserDrive(const ZrPath& path);

private:
    ZrPath InfoFile(const ZrPath& directory) const;
    bool WriteCacheInfo(const ZrPath& directory) const;
    bool IsSource(const ZrPath& path) const;

    std::vector<ZrPath, ZrScriptStlAllocator<ZrPath>> m_kSources;
    ZrPath m_kOutputDirectory;
    ZrPath m_kCacheInfoName;
    u32 m_uVersion = 0;
    ZrCacheFileNaming m_kNaming;
};
