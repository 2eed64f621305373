// CompactFileSystem: the process-wide reader of the packed data archives: mounts the main archive and the further
// ones listed in it, answers name queries from one merged index and opens archive files as file objects.
#pragma once

#include "core/ZrPath.h"
#include "io/ZrArchiveToc.h"
#include "io/ZrFileSystem.h"

class IoCohordinator;

class CompactFileSystem : public ZrFileSystem::Archives
{
public:
    // Created on first use; destroyed by DestroyInstance (file-system shutdown).
    static CompactFileSystem* GetInstance();
    static void DestroyInstance();
    // Makes the file system ask the archives; done at start-up, again by whoever unregistered them.
    static void Register();

    bool Mount(const ZrPath& root, const ZrPath& mainArchive, const ZrPath& listPath) override;
    // Stops the coordinator and forgets every table; lookups fall through to the disk afterwards.
    void Unmount() override;
    bool EntryExists(const ZrPath& path, u32 kind) override;
    ZrFileObject* OpenFile(const ZrPath& path) override;
    bool GetFileStats(const ZrPath& path, ZrFileSystem::FileStats& stats) override;
    void FindFiles(const ZrPath& pattern, u32 kindMask, ZrFileSystem::FileFoundList& out) override;

    // Part files of all mounted archives, numbered across archives in mount order.
    u32 GetPartCount() const { return m_kToc.GetPartCount(); }
    bool GetPartPath(u32 part, ZrPath& out) const;
    IoCohordinator* GetCohordinator() const { return m_pCohordinator; }
    const ZrArchiveToc& GetToc() const { return m_kToc; }

    // The settings ZR_FILESYSTEMINTERNAL_IO_CACHE (bytes of unpacked blocks) and ZR_FILESYSTEMINTERNAL_IO_THREADS
    // (decompression jobs). Until the settings table is reachable from here they answer their defaults or the
    // values a caller set.
    static u32 GetIoCacheSetting();
    static u32 GetIoThreadsSetting();
    static void SetIoSettings(u32 cacheBytes, u32 threads);

private:
    CompactFileSystem() = default;
    ~CompactFileSystem() override;

    struct PartRange
    {
        u32 m_uPartsUpTo; // parts of all archives up to and including this one
        ZrPath m_kPath;   // with "%1" for a split archive
    };

    bool OpenArchive(const ZrPath& path, bool first);
    bool ReadArchiveList(const ZrPath& listPath);
    // The archive name of a path, or false when it lies outside the root.
    bool ToArchiveName(const ZrPath& path, ZrPath& name) const;
    const ZrArchiveEntry* FindEntry(const ZrPath& path, bool directory) const;
    void Clear();

    ZrPath m_kRoot;
    ZrPath m_kResolvedRoot;
    ZrFileSystem::FileStats m_kArchiveStats = {};
    ZrArchiveToc m_kToc;
    ZrFileSystem::List<PartRange> m_kParts;
    IoCohordinator* m_pCohordinator = nullptr;
};
