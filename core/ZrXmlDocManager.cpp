// ZrXmlDocManager: loading steps with their log lines, atgroup expansion and the process-wide instance.
#include "core/ZrXmlDocManager.h"

#include "core/ZrAllocator.h"
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlReader.h"

#include <cstdio>
#include <new>

ZrXmlDocManager* ZrXmlDocManager::s_pSingleton = nullptr;

namespace
{
ZrXmlDocManager::FileOpener s_kOpener;

// The core start-up creates the manager in its place and the shutdown destroys it.
struct StepInstaller
{
    StepInstaller()
    {
        ZrCoreLibraryModule::SetStartStep(ZrCoreLibraryModule::START_XML_DOC_MANAGER, [] { ZrXmlDocManager::Create(); });
        ZrCoreLibraryModule::SetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_XML_DOC_MANAGER, ZrXmlDocManager::Destroy);
    }
} s_kStepInstaller;

constexpr ZrConstString16 s_kAtGroup(u"atgroup");
} // namespace

bool ZrXmlDocManager::Create()
{
    if (s_pSingleton)
        return true;
    void* memory = ZrAllocator::Alloc(sizeof(ZrXmlDocManager), alignof(ZrXmlDocManager));
    if (!memory) {
        ZR_LOG_ERROR("Cannot create the XML document manager\n");
        return false;
    }
    s_pSingleton = new (memory) ZrXmlDocManager();
    return true;
}

void ZrXmlDocManager::Destroy()
{
    ZrXmlDocManager* manager = s_pSingleton;
    if (!manager)
        return;
    s_pSingleton = nullptr;
    manager->~ZrXmlDocManager();
    ZrAllocator::Free(manager);
}

void ZrXmlDocManager::SetFileOpener(const FileOpener& opener)
{
    s_kOpener = opener;
}

const ZrXmlDocManager::FileOpener& ZrXmlDocManager::GetFileOpener()
{
    return s_kOpener;
}

ZrXmlDocManager::ZrXmlDocManager() : m_kCache(*this) {}

ZrXmlDocManager::~ZrXmlDocManager()
{
    m_kCache.RemoveAll();
}

ZrRefPtr<ZrXmlNode> ZrXmlDocManager::GetDocument(const ZrPath& path)
{
    const ZrPath absolute = path.ToAbsolute();
    if (m_bReload && m_kCache.Contains(absolute))
        m_kCache.Remove(absolute);
    return m_kCache.GetOrLoad(absolute);
}

void ZrXmlDocManager::FlushCache()
{
    m_kCache.RemoveAll();
}

void ZrXmlDocManager::DropDocument(const ZrPath& path)
{
    const ZrPath absolute = path.ToAbsolute();
    if (m_kCache.Contains(absolute))
        m_kCache.Remove(absolute);
}

namespace
{
// The size of the document this thread's cache load just read, which the cache asks for next: the reader counted
// its elements, so a large document is not walked once more.
thread_local const ZrXmlNode* t_pCountedRoot = nullptr;
thread_local u32 t_uCountedNodes = 0;
} // namespace

ZrRefPtr<ZrXmlNode> ZrXmlDocManager::Cache::Load(const ZrPath& path, void*)
{
    u32 count = 0;
    ZrRefPtr<ZrXmlNode> root = m_kOwner.LoadDocument(path, &count);
    t_pCountedRoot = count ? root.Get() : nullptr;
    t_uCountedNodes = count;
    return root;
}

i32 ZrXmlDocManager::Cache::GetSize(ZrXmlNode* root)
{
    const bool counted = root && root == t_pCountedRoot;
    t_pCountedRoot = nullptr;
    return static_cast<i32>(counted ? t_uCountedNodes : root->CountNodes());
}

namespace
{
thread_local char t_acLastFormatError[64];
} // namespace

const char* ZrXmlDocManager::GetLastFormatError()
{
    return t_acLastFormatError;
}

ZrRefPtr<ZrXmlNode> ZrXmlDocManager::LoadDocument(const ZrPath& path, u32* nodeCount)
{
    t_acLastFormatError[0] = 0;
    if (nodeCount)
        *nodeCount = 0;
    const ZrString8 name = ZrToUtf8(path.ToString16());
    ZrString16 error;
    u8* data = nullptr;
    u32 size = 0;
    bool read = false;
    if (s_kOpener.m_pRead)
        read = s_kOpener.m_pRead(path, &data, &size, error);
    else
        error = u"no file system";
    if (!read) {
        ZrAllocator::Free(data);
        ZR_LOG_ERROR("Cannot open %s for reading: %s\n", name.CStr(), ZrToUtf8(error).CStr());
        return ZrRefPtr<ZrXmlNode>();
    }
    u32 line = 0;
    // The reader tells whether there is a group, so that documents without one are not walked again.
    bool hasGroups = false;
    u32 count = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, size, &line, s_kAtGroup, &hasGroups, &count);
    ZrAllocator::Free(data);
    if (!root) {
        if (line)
            std::snprintf(t_acLastFormatError, sizeof(t_acLastFormatError), "wrong XML format at line %u", line);
        else
            std::snprintf(t_acLastFormatError, sizeof(t_acLastFormatError), "wrong XML format");
        ZR_LOG_ERROR("Cannot load %s: %s\n", name.CStr(), t_acLastFormatError);
        return root;
    }
    if (m_bFilterEnabled && !m_kFilter.Apply(root.Get())) {
        ZR_LOG_ERROR("Cannot filter the XML document in %s\n", name.CStr());
        return ZrRefPtr<ZrXmlNode>();
    }
    if (hasGroups && !ExpandAtGroups(root.Get())) {
        ZR_LOG_ERROR("Cannot parse the <atgroups> in %s", name.CStr());
        return ZrRefPtr<ZrXmlNode>();
    }
    // Filtering and groups change the tree the reader counted.
    if (nodeCount && !m_bFilterEnabled && !hasGroups)
        *nodeCount = count;
    return root;
}

bool ZrXmlDocManager::ExpandAtGroups(ZrXmlNode* root)
{
    if (!root)
        return false;
    ZrXmlNodeWorkList work;
    work.Push(root);
    while (!work.IsEmpty()) {
        ZrRefPtr<ZrXmlNode> node = work.Pop();
        const bool group = node->GetName() == s_kAtGroup;
        ZrXmlNode* parent = node->GetParent();
        if (group && (node.Get() == root || !parent))
            return false;
        // Pushed before the move, so that a group among the children is expanded into its new parent.
        work.PushChildren(node.Get());
        if (!group)
            continue;
        // A child's own value wins over the group's.
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            ZrXmlNode* child = node->GetChild(i);
            for (u32 a = 0; a < node->GetAttributeCount(); ++a) {
                const ZrXmlNode::Attribute* attribute = node->GetAttributeAt(a);
                if (!child->HasAttribute(attribute->m_strName))
                    child->GetOrAddAttribute(attribute->m_strName) = attribute->m_strValue;
            }
        }
        while (node->GetChildCount())
            parent->AttachChild(node->GetChild(0));
        parent->DetachChild(node.Get());
    }
    return true;
}
