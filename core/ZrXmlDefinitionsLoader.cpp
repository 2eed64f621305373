// ZrXmlDefinitionsLoader: "GameplaySpecs" files, folders, includes and definitions for the game's data managers.
#include "core/ZrXmlDefinitionsLoader.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrString.h"
#include "core/ZrText.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"

#include <new>

namespace
{
// Grows an allocator array of non-trivial items to hold one more; false when the allocator has nothing.
template <typename T> bool GrowFor(T*& items, u32 count, u32& capacity)
{
    if (count < capacity)
        return true;
    const u32 newCapacity = capacity ? capacity * 2 : 8;
    T* grown = static_cast<T*>(ZrAllocator::Alloc(newCapacity * u32(sizeof(T)), alignof(T) < 4 ? 4 : alignof(T)));
    if (!grown)
        return false;
    for (u32 i = 0; i < count; ++i) {
        new (&grown[i]) T(items[i]);
        items[i].~T();
    }
    ZrAllocator::Free(items);
    items = grown;
    capacity = newCapacity;
    return true;
}

template <typename T> void Destroy(T*& items, u32& count, u32& capacity)
{
    for (u32 i = 0; i < count; ++i)
        items[i].~T();
    ZrAllocator::Free(items);
    items = nullptr;
    count = 0;
    capacity = 0;
}

// The names a folder listing gives, split into files and folders and kept in name order.
struct FolderNames
{
    ZrPath* m_pFiles = nullptr;
    u32 m_uFileCount = 0;
    u32 m_uFileCapacity = 0;
    ZrPath* m_pFolders = nullptr;
    u32 m_uFolderCount = 0;
    u32 m_uFolderCapacity = 0;

    ~FolderNames()
    {
        Destroy(m_pFiles, m_uFileCount, m_uFileCapacity);
        Destroy(m_pFolders, m_uFolderCount, m_uFolderCapacity);
    }

    static bool Insert(ZrPath*& items, u32& count, u32& capacity, const ZrPath& name)
    {
        if (!GrowFor(items, count, capacity))
            return false;
        u32 at = count;
        new (&items[count]) ZrPath(name);
        ++count;
        while (at > 0 && ZrPath::Compare(items[at - 1], name) > 0) {
            items[at] = items[at - 1];
            --at;
        }
        items[at] = name;
        return true;
    }
};

bool CollectName(const ZrPath& name, bool isFolder, void* context)
{
    FolderNames& names = *static_cast<FolderNames*>(context);
    if (isFolder) {
        if (name.ToString16() == u"." || name.ToString16() == u"..")
            return true;
        return FolderNames::Insert(names.m_pFolders, names.m_uFolderCount, names.m_uFolderCapacity, name);
    }
    if (!name.Match(u"*.xml"))
        return true;
    return FolderNames::Insert(names.m_pFiles, names.m_uFileCount, names.m_uFileCapacity, name);
}
} // namespace

ZrXmlDefinitionsLoader::ZrXmlDefinitionsLoader()
    : m_pLoadedFiles(nullptr), m_uLoadedCount(0), m_uLoadedCapacity(0), m_pDefinitions(nullptr),
      m_uDefinitionCount(0), m_uDefinitionCapacity(0), m_pOpenFiles(nullptr), m_uOpenCount(0), m_uOpenCapacity(0),
      m_pFailedFiles(nullptr), m_uFailedCount(0), m_uFailedCapacity(0)
{
}

ZrXmlDefinitionsLoader::~ZrXmlDefinitionsLoader()
{
    ClearLoadedFiles();
    ClearDefinitions();
    Destroy(m_pOpenFiles, m_uOpenCount, m_uOpenCapacity);
    Destroy(m_pFailedFiles, m_uFailedCount, m_uFailedCapacity);
}

bool ZrXmlDefinitionsLoader::Contains(const ZrPath* files, u32 count, const ZrPath& path)
{
    for (u32 i = 0; i < count; ++i)
        if (ZrPath::Compare(files[i], path) == 0)
            return true;
    return false;
}

void ZrXmlDefinitionsLoader::ForgetLoaded()
{
    ClearLoadedFiles();
    ClearDefinitions();
}

void ZrXmlDefinitionsLoader::ClearLoadedFiles()
{
    Destroy(m_pLoadedFiles, m_uLoadedCount, m_uLoadedCapacity);
}

void ZrXmlDefinitionsLoader::ClearDefinitions()
{
    Destroy(m_pDefinitions, m_uDefinitionCount, m_uDefinitionCapacity);
}

bool ZrXmlDefinitionsLoader::IsLoaded(const ZrPath& path) const
{
    for (u32 i = 0; i < m_uLoadedCount; ++i)
        if (ZrPath::Compare(m_pLoadedFiles[i], path) == 0)
            return true;
    return false;
}

bool ZrXmlDefinitionsLoader::AddLoadedFile(const ZrPath& path)
{
    if (IsLoaded(path))
        return false;
    FolderNames::Insert(m_pLoadedFiles, m_uLoadedCount, m_uLoadedCapacity, path);
    return true;
}

bool ZrXmlDefinitionsLoader::ReloadAll()
{
    // Taken over first: loading puts the files back one by one.
    ZrPath* files = m_pLoadedFiles;
    u32 count = m_uLoadedCount;
    u32 capacity = m_uLoadedCapacity;
    m_pLoadedFiles = nullptr;
    m_uLoadedCount = 0;
    m_uLoadedCapacity = 0;
    bool success = true;
    for (u32 i = 0; i < count; ++i)
        success = LoadFile(files[i]) && success;
    Destroy(files, count, capacity);
    return success;
}

bool ZrXmlDefinitionsLoader::LoadXmlFile(const ZrPath& path, bool recursive)
{
    const bool isFolder = !path.IsValid() || path.GetExtension().IsEmpty();
    const bool loaded = isFolder ? LoadFolder(path, recursive) : LoadFile(path);
    if (!loaded)
        ZR_LOG_ERROR("Failed to load Xml File (%s)\n", ZrNarrow(path.ToString16()).CStr());
    return true;
}

bool ZrXmlDefinitionsLoader::LoadFile(const ZrPath& path)
{
    const ZrPath absolute = path.ToAbsolute();
    if (IsLoaded(absolute))
        return true;
    // Failed already in this load: its errors are logged, reading it again would only repeat them.
    if (Contains(m_pFailedFiles, m_uFailedCount, absolute))
        return false;
    if (Contains(m_pOpenFiles, m_uOpenCount, absolute)) {
        ZR_LOG_ERROR("Xml file %s includes itself\n", ZrNarrow(absolute.ToString16()).CStr());
        FolderNames::Insert(m_pFailedFiles, m_uFailedCount, m_uFailedCapacity, absolute);
        return false;
    }
    if (m_uOpenCount >= MAX_INCLUDE_DEPTH) {
        ZR_LOG_ERROR("Xml files included deeper than %u levels at %s\n", MAX_INCLUDE_DEPTH,
                     ZrNarrow(absolute.ToString16()).CStr());
        return false;
    }
    ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = manager ? manager->GetDocument(absolute) : ZrRefPtr<ZrXmlNode>();
    bool success = false;
    // A folder of definitions may hold documents of another kind (the training data's "config"): a folder walk passes
    // over them; named on their own (or included) they fail.
    const bool passedOver = root && !(root->GetName() == u"GameplaySpecs") && m_bFolderWalk && m_uOpenCount == 0;
    if (!root) {
        ZR_LOG_ERROR("Xml error on file %s. Last error: %s\n", ZrNarrow(path.ToString16()).CStr(),
                     manager ? "" : "no XML document manager");
    } else if (root->GetName() == u"GameplaySpecs") {
        if (!GrowFor(m_pOpenFiles, m_uOpenCount, m_uOpenCapacity)) {
            ZR_LOG_ERROR("Out of memory loading %s\n", ZrNarrow(absolute.ToString16()).CStr());
        } else {
            new (&m_pOpenFiles[m_uOpenCount++]) ZrPath(absolute);
            success = true;
            // Every child is offered even after a failure: the managers keep what they could read.
            for (u32 i = 0; i < root->GetChildCount(); ++i)
                success = ParseNode(root->GetChild(i)) && success;
            m_pOpenFiles[--m_uOpenCount].~ZrPath();
        }
    }
    if (success)
        AddLoadedFile(absolute);
    else if (!passedOver && !Contains(m_pFailedFiles, m_uFailedCount, absolute))
        FolderNames::Insert(m_pFailedFiles, m_uFailedCount, m_uFailedCapacity, absolute);
    // The outermost load is over: a file that failed may be read again by the next one.
    if (m_uOpenCount == 0)
        Destroy(m_pFailedFiles, m_uFailedCount, m_uFailedCapacity);
    return success || passedOver;
}

bool ZrXmlDefinitionsLoader::LoadFolder(const ZrPath& folder, bool recursive)
{
    ZrPath base = folder;
    base.EnsureTrailingSeparator();
    ZrSettingsLoader::ListFunction lister = ZrSettingsLoader::GetFolderLister();
    FolderNames names;
    if (!lister) {
        ZR_LOG_ERROR("Cannot list the folder %s: no file system\n", ZrNarrow(base.ToString16()).CStr());
        return false;
    }
    // The lister logs its own failures.
    if (!lister(base, CollectName, &names))
        return false;
    bool success = true;
    const bool walking = m_bFolderWalk;
    m_bFolderWalk = true;
    for (u32 i = 0; i < names.m_uFileCount; ++i) {
        ZrPath path = base;
        path.Append(names.m_pFiles[i]);
        success = LoadFile(path) && success;
    }
    m_bFolderWalk = walking;
    if (recursive) {
        for (u32 i = 0; i < names.m_uFolderCount; ++i) {
            ZrPath path = base;
            path.Append(names.m_pFolders[i]);
            success = LoadFolder(path, true) && success;
        }
    }
    return success;
}

bool ZrXmlDefinitionsLoader::ParseNode(ZrXmlNode* node)
{
    const ZrString16& name = node->GetName();
    if (name == u"Include") {
        ZrString16 text;
        if (!ReadAttribute(node, ZrConstString16(u"Path"), text, ATTRIBUTE_REQUIRED))
            return false;
        ZrPath path(text);
        path.Analyze();
        return LoadFile(path);
    }
    if (name == u"Definition")
        return ParseDefinition(node);
    if (name == u"DefinitionsList") {
        bool success = true;
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            const ZrXmlNode* child = node->GetChild(i);
            if (!(child->GetName() == u"Definition")) {
                ZR_LOG_ERROR("Invalid Node in definitions (%s)", ZrNarrow(child->GetName()).CStr());
                success = false;
            } else {
                success = ParseDefinition(child) && success;
            }
        }
        return success;
    }
    return true;
}

bool ZrXmlDefinitionsLoader::ParseDefinition(const ZrXmlNode* node)
{
    if (node->GetAttributeCount() != 1) {
        ZR_LOG_ERROR("Invalid Definition");
        return false;
    }
    const ZrXmlNode::Attribute* attribute = node->GetAttributeAt(0);
    // The first definition of a name wins.
    if (FindDefinition(attribute->m_strName))
        return true;
    if (!GrowFor(m_pDefinitions, m_uDefinitionCount, m_uDefinitionCapacity)) {
        ZR_LOG_ERROR("Cannot keep the definition %s: out of memory\n", ZrNarrow(attribute->m_strName).CStr());
        return false;
    }
    new (&m_pDefinitions[m_uDefinitionCount])
        Definition{attribute->m_strName, attribute->m_strValue, ZrHashText(attribute->m_strName)};
    ++m_uDefinitionCount;
    return true;
}

const ZrString16* ZrXmlDefinitionsLoader::FindDefinition(const ZrStringBase16& name) const
{
    const u32 hash = ZrHashText(name);
    for (u32 i = 0; i < m_uDefinitionCount; ++i)
        if (m_pDefinitions[i].m_uHash == hash && m_pDefinitions[i].m_strName == name)
            return &m_pDefinitions[i].m_strValue;
    return nullptr;
}

ZrString8 ZrXmlDefinitionsLoader::DescribeNode(const ZrXmlNode* node)
{
    ZrString8 description;
    ZrString16 name;
    for (; node; node = node->GetParent()) {
        description.Append(">");
        description.Append(ZrNarrow(node->GetName()));
        if (node->GetAttribute(u"Name", name)) {
            description.Append("(");
            description.Append(ZrNarrow(name));
            description.Append(")");
        }
    }
    return description;
}

bool ZrXmlDefinitionsLoader::ReadAttribute(const ZrXmlNode* node, const ZrStringBase16& name, ZrString16& out,
                                           u32 requirement)
{
    ZrString16 value;
    const bool exists = node && node->GetAttribute(name, value);
    if ((requirement == ATTRIBUTE_REQUIRED && !exists) || (requirement == ATTRIBUTE_FORBIDDEN && exists))
        ZR_LOG_ERROR("Error on Xml attribute. Looking for '%s' in node %s.\n", ZrNarrow(name).CStr(),
                     DescribeNode(node).CStr());
    if (!exists)
        return false;
    const ZrString16* definition = FindDefinition(value);
    out = definition ? *definition : value;
    return true;
}

bool ZrXmlDefinitionsLoader::ReadStringAttribute(const ZrXmlNode* node, const ZrStringBase16& name, ZrString8& out,
                                                 u32 requirement)
{
    ZrString16 value;
    if (!ReadAttribute(node, name, value, requirement))
        return false;
    out = ZrNarrow(value);
    return true;
}

bool ZrXmlDefinitionsLoader::ReadTextAttribute(const ZrXmlNode* node, const ZrStringBase16& name, ZrString8& out,
                                               u32 requirement)
{
    ZrString16 value;
    if (!ReadAttribute(node, name, value, requirement))
        return false;
    out = ZrToUtf8(value);
    return true;
}

bool ZrXmlDefinitionsLoader::ReadLabelAttribute(const ZrXmlNode* node, const ZrStringBase16& name, ZrLabel8& out,
                                                u32 requirement)
{
    ZrString8 value;
    if (!ReadStringAttribute(node, name, value, requirement))
        return false;
    out = ZrLabel8(value.CStr());
    return true;
}

bool ZrXmlDefinitionsLoader::ReadBoolAttribute(const ZrXmlNode* node, const ZrStringBase16& name, bool& out,
                                               u32 requirement)
{
    ZrString16 value;
    if (!ReadAttribute(node, name, value, requirement))
        return false;
    if (ZrText::CompareNoCase(value.CStr(), u"true") == 0) {
        out = true;
    } else {
        if (ZrText::CompareNoCase(value.CStr(), u"false") != 0)
            ZR_LOG_ERROR("%s", "Invalid boolean\n");
        out = false;
    }
    return true;
}

bool ZrXmlDefinitionsLoader::ReadFloatAttribute(const ZrXmlNode* node, const ZrStringBase16& name, f32& out,
                                                u32 requirement)
{
    ZrString16 value;
    if (!ReadAttribute(node, name, value, requirement))
        return false;
    const char16_t* cursor = value.CStr();
    ZrParseFloat16(&cursor, &out);
    return true;
}
