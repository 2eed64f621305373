// ZrSettingsLoader: applies settings files and folders to the settings table, writes settings back as a file, and
// resolves localised texts.
#include "core/ZrSettingsLoader.h"

#include "core/ZrAllocator.h"
#include "core/ZrBadFile.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"

#include <cstring>
#include <deque>
#include <new>
#include <utility>
#include <vector>

namespace
{
ZrSettingsLoader::ListFunction s_pFolderLister = nullptr;

// Includes nested deeper than this are refused: a file that includes itself must not recurse for ever. Load runs on
// whichever thread calls it, so the depth is the thread's own.
constexpr u32 MAX_INCLUDE_DEPTH = 32;
thread_local u32 t_uIncludeDepth = 0;

// The files of the outermost Load under way on the thread: the include chain (a file met again there is a cycle)
// and the files applied since, which an include diamond does not apply again.
class IncludedFiles
{
public:
    ~IncludedFiles()
    {
        for (u32 i = 0; i < m_uCount; ++i)
            m_pEntries[i].m_kPath.~ZrPath();
        ZrAllocator::Free(m_pEntries);
    }
    // The index of the path, or NONE.
    static constexpr u32 NONE = 0xFFFFFFFFu;
    u32 Find(const ZrPath& path) const
    {
        for (u32 i = 0; i < m_uCount; ++i)
            if (ZrPath::Compare(m_pEntries[i].m_kPath, path) == 0)
                return i;
        return NONE;
    }
    bool IsOpen(u32 index) const { return m_pEntries[index].m_bOpen; }
    void Close(u32 index) { m_pEntries[index].m_bOpen = false; }
    // The index of the new open entry, or NONE without memory.
    u32 Add(const ZrPath& path)
    {
        if (m_uCount == m_uCapacity) {
            const u32 capacity = m_uCapacity ? m_uCapacity * 2 : 8;
            Entry* grown = static_cast<Entry*>(ZrAllocator::Alloc(capacity * u32(sizeof(Entry)), alignof(Entry)));
            if (!grown)
                return NONE;
            for (u32 i = 0; i < m_uCount; ++i) {
                new (&grown[i]) Entry{m_pEntries[i].m_kPath, m_pEntries[i].m_bOpen};
                m_pEntries[i].m_kPath.~ZrPath();
            }
            ZrAllocator::Free(m_pEntries);
            m_pEntries = grown;
            m_uCapacity = capacity;
        }
        new (&m_pEntries[m_uCount]) Entry{path, true};
        return m_uCount++;
    }

private:
    struct Entry
    {
        ZrPath m_kPath;
        bool m_bOpen;
    };
    Entry* m_pEntries = nullptr;
    u32 m_uCount = 0;
    u32 m_uCapacity = 0;
};
thread_local IncludedFiles* t_pIncludedFiles = nullptr;
thread_local ZrSettingsLoader::DocumentRecorder t_pDocumentRecorder = nullptr;
thread_local void* t_pDocumentRecorderContext = nullptr;

struct FolderWalk
{
    ZrPath m_kFolder;
    u32 m_uRights;
    bool m_bRecursive;
    bool m_bSuccess;
};

bool VisitEntry(const ZrPath& name, bool isFolder, void* context)
{
    FolderWalk& walk = *static_cast<FolderWalk*>(context);
    ZrPath path = walk.m_kFolder;
    path.Append(name);
    // A folder in a settings file's place holds no settings; the user is told, and the walk goes on.
    if (isFolder && !walk.m_bRecursive && name.Match(u"*.xml"))
        ZrReportBadFile(path.ToString16().CStr(), "a folder stands in its place; its settings are ignored");
    if (isFolder) {
        if (!walk.m_bRecursive || name.ToString16() == u"." || name.ToString16() == u"..")
            return true;
        walk.m_bSuccess = ZrSettingsLoader::LoadFolder(path, walk.m_uRights, true);
    } else if (name.Match(u"*.xml")) {
        walk.m_bSuccess = ZrSettingsLoader::Load(path, walk.m_uRights);
    }
    return walk.m_bSuccess;
}
} // namespace

void ZrSettingsLoader::SetFolderLister(ListFunction lister)
{
    s_pFolderLister = lister;
}

namespace
{
thread_local ZrSettingsLoader::ListingScope* t_pListingScope = nullptr;
} // namespace

// Each folder listed in the scope, with its entries in the order the lister gave them.
struct ZrSettingsLoader::ListingScope::Listings
{
    struct Listing
    {
        ZrPath m_kFolder;
        std::vector<std::pair<ZrPath, bool>> m_kEntries;
    };
    std::deque<Listing> m_kFolders;

    static bool Collect(const ZrPath& name, bool isFolder, void* context)
    {
        static_cast<Listing*>(context)->m_kEntries.emplace_back(name, isFolder);
        return true;
    }
};

ZrSettingsLoader::ListingScope::ListingScope() : m_pOuter(t_pListingScope), m_pListings(new Listings)
{
    t_pListingScope = this;
}

ZrSettingsLoader::ListingScope::~ListingScope()
{
    t_pListingScope = m_pOuter;
    delete m_pListings;
}

namespace
{
// The thread's scope answers a folder it listed before from the entries it kept.
bool ListOnce(const ZrPath& folder, ZrSettingsLoader::VisitFunction visit, void* context)
{
    using Listings = ZrSettingsLoader::ListingScope::Listings;
    Listings* listings = t_pListingScope ? t_pListingScope->GetListings() : nullptr;
    if (!listings)
        return s_pFolderLister(folder, visit, context);
    const Listings::Listing* found = nullptr;
    for (const Listings::Listing& listing : listings->m_kFolders) {
        if (ZrPath::Compare(listing.m_kFolder, folder) == 0) {
            found = &listing;
            break;
        }
    }
    if (!found) {
        Listings::Listing listing;
        listing.m_kFolder = folder;
        if (!s_pFolderLister(folder, Listings::Collect, &listing))
            return false;
        listings->m_kFolders.push_back(std::move(listing));
        found = &listings->m_kFolders.back();
    }
    for (const auto& [name, isFolder] : found->m_kEntries)
        if (!visit(name, isFolder, context))
            break;
    return true;
}
} // namespace

ZrSettingsLoader::ListFunction ZrSettingsLoader::GetFolderLister()
{
    return s_pFolderLister && t_pListingScope ? ListOnce : s_pFolderLister;
}

void ZrSettingsLoader::SetDocumentRecorder(DocumentRecorder recorder, void* context)
{
    t_pDocumentRecorder = recorder;
    t_pDocumentRecorderContext = context;
}

ZrSettingsLoader::DocumentRecorder ZrSettingsLoader::GetDocumentRecorder(void** context)
{
    if (context)
        *context = t_pDocumentRecorderContext;
    return t_pDocumentRecorder;
}

bool ZrSettingsLoader::Load(const ZrPath& path, u32 rights)
{
    IncludedFiles outermost;
    if (!t_pIncludedFiles) {
        t_pIncludedFiles = &outermost;
        const bool success = Load(path, rights);
        t_pIncludedFiles = nullptr;
        return success;
    }
    const ZrPath absolute = path.ToAbsolute();
    IncludedFiles& files = *t_pIncludedFiles;
    u32 index = files.Find(absolute);
    if (index != IncludedFiles::NONE && files.IsOpen(index)) {
        // The failure stops every file of the chain, so a cycle is met and logged once.
        ZR_LOG_ERROR("Settings file %s includes itself\n", ZrNarrow(absolute.ToString16()).CStr());
        return false;
    }
    if (index != IncludedFiles::NONE)
        return true;
    index = files.Add(absolute);
    if (index == IncludedFiles::NONE) {
        ZR_LOG_ERROR("Out of memory loading the settings file %s\n", ZrNarrow(absolute.ToString16()).CStr());
        return false;
    }
    const bool success = Apply(path, rights);
    // Applied or failed, it is not applied again in this load; a failure stops the load anyway.
    files.Close(index);
    return success;
}

bool ZrSettingsLoader::Apply(const ZrPath& path, u32 rights)
{
    ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root;
    // The manager has logged why a document could not be read; it hands no reason back.
    const char* reason = "";
    if (t_pDocumentRecorder)
        t_pDocumentRecorder(path, t_pDocumentRecorderContext);
    if (manager)
        root = manager->GetDocument(path);
    else
        reason = "no XML document manager";
    if (!root) {
        const char* format = manager ? ZrXmlDocManager::GetLastFormatError() : "";
        if (format[0]) {
            // A settings file that stands there and does not read: the user is told which and why, once.
            ZrReportBadFile(path.ToString16().CStr(), format);
            return false;
        }
        ZR_LOG_ERROR("Xml error on file %s. Last error: %s\n", ZrNarrow(path.ToString16()).CStr(),
                     manager ? "the document could not be read" : reason);
        return false;
    }
    if (!(root->GetName() == u"config")) {
        ZR_LOG_WARNING("Cannot find <%s> node\n", "config");
        return false;
    }
    bool success = true;
    ++t_uIncludeDepth;
    for (u32 i = 0; success && i < root->GetChildCount(); ++i)
        success = ApplyElement(root->GetChild(i), rights);
    --t_uIncludeDepth;
    return success;
}

bool ZrSettingsLoader::ScriptLoad(const ZrPath& path)
{
    return Load(path, ZrSettings::RIGHTS_CONFIG);
}

bool ZrSettingsLoader::ApplyElement(const ZrXmlNode* node, u32 rights)
{
    const ZrString16& name = node->GetName();
    if (name == u"parameters") {
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            if (!ApplyElement(node->GetChild(i), rights))
                return false;
        }
        return true;
    }
    if (name == u"include") {
        ZrString16 text;
        if (!node->GetAttribute(u"path", text)) {
            ZR_LOG_WARNING("Cannot find a \"%s\" attribute in a <%s> node\n", "path", "include");
            return false;
        }
        ZrPath path(text);
        path.Analyze();
        if (t_uIncludeDepth >= MAX_INCLUDE_DEPTH) {
            ZR_LOG_ERROR("Settings files included deeper than %u levels at %s\n", MAX_INCLUDE_DEPTH,
                         ZrNarrow(text).CStr());
            return false;
        }
        return Load(path, rights);
    }
    if (name == u"symbol") {
        ZrString16 keyText;
        if (!node->GetAttribute(u"name", keyText)) {
            ZR_LOG_WARNING("Cannot find a \"%s\" attribute in a <%s> node\n", "name", "symbol");
            return false;
        }
        const ZrString8 key = ZrNarrow(keyText);
        // Keys are 8-bit: a character outside printable ASCII would be narrowed to another one and written back as
        // neither.
        for (u32 i = 0; i < keyText.Length(); ++i) {
            if (keyText[i] <= u' ' || keyText[i] > u'~') {
                ZR_LOG_WARNING("Invalid settings key \"%s\": only printable ASCII characters\n", ZrToUtf8(keyText).CStr());
                return false;
            }
        }
        ZrString16 typeText;
        if (!node->GetAttribute(u"type", typeText)) {
            ZR_LOG_WARNING("Cannot find a \"%s\" attribute in a <%s> node (%s)\n", "type", "symbol", key.CStr());
            return false;
        }
        const ZrString8 type = ZrNarrow(typeText);
        return ZrSettings::SetFromText(key.CStr(), type.CStr(), node->GetText(), rights) == ZrSettings::TEXT_SET;
    }
    ZR_LOG_WARNING("Unexpected <%s> node while searching <%s>\n", ZrNarrow(name).CStr(), "symbol");
    return false;
}

bool ZrSettingsLoader::LoadFolder(const ZrPath& folder, u32 rights, bool recursive)
{
    FolderWalk walk{folder, rights, recursive, true};
    walk.m_kFolder.EnsureTrailingSeparator();
    if (!s_pFolderLister) {
        ZR_LOG_ERROR("Cannot list the settings folder %s: no file system\n",
                     ZrNarrow(walk.m_kFolder.ToString16()).CStr());
        return false;
    }
    if (!s_pFolderLister(walk.m_kFolder, VisitEntry, &walk))
        return false;
    return walk.m_bSuccess;
}

// Kept beside the loader: it writes the same file shape that Load reads.
bool ZrSettings::WriteXml(const char* const* keys, u32 count, XmlWriteFunction write, void* context)
{
    Lock();
    ZrRefPtr<ZrXmlNode> root = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"config"));
    ZrRefPtr<ZrXmlNode> parameters = root ? root->AddChild(ZrConstString16(u"parameters")) : ZrRefPtr<ZrXmlNode>();
    bool success = static_cast<bool>(parameters);
    for (u32 i = 0; success && i < count; ++i) {
        const ZrSettingsRecord* record = keys[i] ? FindLocked(keys[i]) : nullptr;
        const char* typeName = record ? GetTypeName(record->m_uFlags & TYPE_MASK) : nullptr;
        ZrString16 value;
        if (!typeName || !FormatRecord(record, &value)) {
            success = false;
            break;
        }
        ZrRefPtr<ZrXmlNode> symbol = parameters->AddChild(ZrConstString16(u"symbol"));
        if (!symbol) {
            success = false;
            break;
        }
        symbol->SetAttributeFromText(ZrConstString16(u"name"), keys[i]);
        symbol->SetAttributeFromText(ZrConstString16(u"type"), typeName);
        symbol->SetText(value);
    }
    if (success)
        success = ZrXmlNode::ExportDocument(write, context, root.Get());
    Unlock();
    return success;
}

ZrString16 LocalizeText(const ZrStringBase16& text)
{
    if (text.IsEmpty() || text[0] != u'@')
        return ZrString16(text);
    const ZrString8 key = ZrNarrow(ZrStringBase16(text.CStr() + 1, text.Length() - 1));
    // GetValue64 copies whatever its type stores (an 8-bit view, a 16-bit view or a date): read into room for any of
    // them and use it by the type, so that a date or an 8-bit text is never taken for a 16-bit view.
    u64 storage[4] = {};
    static_assert(sizeof(storage) >= sizeof(ZrStringBase16) && sizeof(storage) >= sizeof(ZrStringBase8), "room");
    const u32 type = ZrSettings::GetType(key.CStr());
    if (ZrSettings::GetValue64(key.CStr(), ZrSettings::RIGHTS_LANGUAGE, storage) &&
        ZrSettings::GetType(key.CStr()) == type) {
        // The views point into the table's storage: copy them before the next settings call.
        if (type == ZrSettings::TYPE_UCS2) {
            ZrStringBase16 view;
            std::memcpy(static_cast<void*>(&view), storage, sizeof(view));
            return ZrString16(view);
        }
        if (type == ZrSettings::TYPE_ASCII) {
            ZrStringBase8 view;
            std::memcpy(static_cast<void*>(&view), storage, sizeof(view));
            ZrString16 wide;
            wide.FromString8(view);
            return wide;
        }
    }
    ZR_LOG_ERROR("No language setting %s found!\n", key.CStr());
    return ZrString16();
}
