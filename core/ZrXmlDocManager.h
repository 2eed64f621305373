// ZrXmlDocManager: the one way XML files are read; opens, parses, filters and expands a document and caches its
// tree by absolute path, so that a file asked for twice is read once.
#pragma once

#include "core/ZrMemCachedResourceManager.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlNode.h"

class ZrXmlDocManager
{
public:
    // How documents reach the manager: the file layer installs this (core cannot open files itself); tests
    // install their own. Read hands over the file's bytes in an allocator buffer that the manager frees (null and
    // 0 for an empty file), or fails with the error text.
    struct FileOpener
    {
        bool (*m_pRead)(const ZrPath& path, u8** data, u32* size, ZrString16& error) = nullptr;
    };

    // Created by the core start-up when it does not exist yet; Destroy flushes the cache.
    static bool Create();
    static void Destroy();
    static ZrXmlDocManager* GetInstance() { return s_pSingleton; }

    static void SetFileOpener(const FileOpener& opener);
    static const FileOpener& GetFileOpener();

    ZrXmlDocManager();
    ~ZrXmlDocManager();
    ZrXmlDocManager(const ZrXmlDocManager&) = delete;
    ZrXmlDocManager& operator=(const ZrXmlDocManager&) = delete;

    // The cached root of the file, loading it when needed; null when it cannot be loaded (already logged).
    ZrRefPtr<ZrXmlNode> GetDocument(const ZrPath& path);
    // Open, parse, filter and expand, without the cache. *nodeCount (when given) is the tree's CountNodes, or 0 when
    // only a walk of the tree would tell.
    ZrRefPtr<ZrXmlNode> LoadDocument(const ZrPath& path, u32* nodeCount = nullptr);
    void FlushCache();
    // Drops the cached document of the file, so that the next request reads it again.
    void DropDocument(const ZrPath& path);
    // The most nodes the cache keeps; documents beyond it are evicted.
    void SetCacheBudget(i32 nodes) { m_kCache.SetMaxUsedMemory(nodes); }

    ZrXmlConditionalFilter& GetFilter() { return m_kFilter; }
    void SetFilterEnabled(bool enabled) { m_bFilterEnabled = enabled; }
    bool IsFilterEnabled() const { return m_bFilterEnabled; }
    // Set: every request drops the cached document and reads the file again.
    void SetReload(bool reload) { m_bReload = reload; }
    bool GetReload() const { return m_bReload; }

    // Why the calling thread's last document read by this manager was refused for its format ("wrong XML format at
    // line 3"); empty when it read, or could not be opened.
    static const char* GetLastFormatError();

    // Moves the children of every "atgroup" element, with the group's attributes as defaults, into its parent.
    static bool ExpandAtGroups(ZrXmlNode* root);

private:
    class Cache : public ZrMemCachedResourceManager<ZrXmlNode>
    {
    public:
        explicit Cache(ZrXmlDocManager& owner) : m_kOwner(owner) {}
        i32 GetSize(ZrXmlNode* root) override;
        ZrRefPtr<ZrXmlNode> Load(const ZrPath& path, void*) override;

    private:
        ZrXmlDocManager& m_kOwner;
    };

    Cache m_kCache;
    ZrXmlConditionalFilter m_kFilter;
    bool m_bFilterEnabled = false;
    bool m_bReload = false;

    static ZrXmlDocManager* s_pSingleton;
};
