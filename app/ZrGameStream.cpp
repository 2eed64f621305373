// ZrGameStream: loading and saving object streams, parameters, typed attributes, data paths and error reports.
//
// Sections:
//   1. Module state, settings and helpers
//   2. Construction and errors
//   3. Load and save of documents
//   4. Objects and descriptors
//   5. Parameters
//   6. Typed attributes
//   7. Data paths
#include "app/ZrGameStream.h"

#include "app/ZrObject.h"
#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrNumberText.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnTransform.h"
#include "io/ZrBadFilePath.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrDescriptor.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

//-----------------------------------------------------------------------------
// 1. Module state, settings and helpers
//-----------------------------------------------------------------------------

ZR_SETTING_BOOL(g_bGameStreamAutosaveAfterLoad, "ZR_GAME_STREAM_AUTOSAVE_AFTER_LOAD", ZrSettings::CATEGORY_TUNABLE,
                false);
ZR_SETTING_UCS2(g_strGameStreamPathDataDelimit, "ZR_GAME_STREAM_PATH_DATA_DELIMIT", ZrSettings::CATEGORY_TUNABLE,
                u":");

namespace
{
// Element nesting below this depth is refused: descriptors read their children recursively.
constexpr u32 MAX_LOAD_NODE_DEPTH = 256;
constexpr float DEGREES_TO_RADIANS = 0.017453293005625408f;

struct Folders
{
    ZrPath m_kDataFolder;
    std::map<std::u16string, ZrPath> m_kAuxiliary;
};
Folders* s_pFolders = nullptr;

void ReportThroughStream(ZrGameStream* stream, const ZrString8& message)
{
    if (stream)
        stream->ReportError(message);
    else
        ZR_LOG_WARNING("%s\n", message.CStr());
}

struct ReportInstaller
{
    ReportInstaller() { ZrXmlNode::s_pReportError = ReportThroughStream; }
} s_kReportInstaller;

// Keeps the table's error text for the stream to prefix, without a log line of its own.
class QuietContext : public ZrErrorContext
{
public:
    void ReportError(const ZrStringBase8& text) override { m_strErrorText = ZrString8(text); }
};

ZrString16 Widen(const ZrStringBase8& text)
{
    ZrString16 wide;
    wide.FromString8(text);
    return wide;
}

// The 8-bit text FromString16 makes (up to a NUL, each unit cut to 8 bits), on the stack when it is short.
class NarrowText
{
public:
    explicit NarrowText(const ZrStringBase16& text)
    {
        u32 length = 0;
        while (length < text.Length() && text.CStr()[length] != 0)
            ++length;
        if (length < sizeof(m_acShort)) {
            for (u32 i = 0; i < length; ++i)
                m_acShort[i] = static_cast<char>(text.CStr()[i] & 0xFF);
            m_acShort[length] = 0;
            m_kView = ZrStringBase8(m_acShort, length);
        } else {
            m_strLong.FromString16(text);
            m_kView = m_strLong;
        }
    }
    NarrowText(const NarrowText&) = delete;
    NarrowText& operator=(const NarrowText&) = delete;

    const char* CStr() const { return m_kView.CStr(); }
    const ZrStringBase8& View() const { return m_kView; }

private:
    char m_acShort[64];
    ZrString8 m_strLong;
    ZrStringBase8 m_kView;
};

bool IsAtEnd(const char16_t* cursor)
{
    while (*cursor == u' ' || *cursor == u'\t' || *cursor == u'\r' || *cursor == u'\n')
        ++cursor;
    return *cursor == 0;
}

// True when a relative path's ".." parts never climb above the folder it starts from.
bool StaysInsideRoot(const ZrPath& path)
{
    const ZrString16& text = path.ToString16();
    i32 depth = 0;
    u32 start = 0;
    // An absolute path's first part is its root (a drive or the empty part before a leading separator).
    bool skipFirst = !path.IsRelative();
    for (u32 i = 0; i <= text.Length(); ++i) {
        if (i < text.Length() && text[i] != u'\\' && text[i] != u'/')
            continue;
        const u32 length = i - start;
        const char16_t* part = text.CStr() + start;
        start = i + 1;
        if (skipFirst) {
            skipFirst = false;
            continue;
        }
        if (length == 0 || (length == 1 && part[0] == u'.'))
            continue;
        if (length == 2 && part[0] == u'.' && part[1] == u'.') {
            if (--depth < 0)
                return false;
        } else {
            ++depth;
        }
    }
    return true;
}

bool FolderContains(const ZrPath& folder, const ZrPath& path)
{
    ZrPath base;
    if (!ZrPath::GetBaseDirectory(base))
        base = ZrPath();
    ZrPath absoluteFolder = ZrPath::Resolve(base, folder);
    ZrPath absolutePath = ZrPath::Resolve(base, path);
    absoluteFolder.Normalize();
    absolutePath.Normalize();
    for (ZrPath at = absolutePath; at.IsValid() && !at.IsEmpty(); at = at.GetParent()) {
        if (at == absoluteFolder)
            return true;
        if (at.IsRoot())
            break;
    }
    return false;
}
void BuildGameStream(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrGameStream, &ZrGameStream::Load>(type, "Load");
    ZrRttiRegisterMethod<ZrGameStream, &ZrGameStream::Save>(type, "Save");
    ZrRttiRegisterMethod<ZrGameStream, &ZrGameStream::GetLastErrorText>(type, "GetLastErrorMessage");
    ZrRttiRegisterMethod<ZrGameStream, &ZrGameStream::SetLastErrorMessage>(type, "SetLastErrorMessage");
    ZrRttiRegisterMethod<ZrGameStream, &ZrGameStream::GetPathParam>(type, "GetPathParam");
    ZrRttiRegisterMethod<ZrGameStream, &ZrGameStream::SetPathParam>(type, "SetPathParam");
    ZrRttiRegisterMethod<ZrGameStream, &ZrGameStream::GetTextParam>(type, "GetTextParam");
    ZrRttiRegisterMethod<ZrGameStream, &ZrGameStream::SetTextParam>(type, "SetTextParam");
    ZrRttiRegisterMethod<ZrGameStream, &ZrGameStream::ClearAllParams>(type, "ClearAllParams");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrGameStream, "ZrGameStream", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrGameStream,
                     ZR_RTTI_FLAGS_NEVER_CREATED, BuildGameStream)

void ZrGameStream::Startup()
{
    if (s_pFolders)
        return;
    void* block = ZrAllocator::AllocNoFail(sizeof(Folders), alignof(Folders));
    s_pFolders = new (block) Folders();
    s_pFolders->m_kDataFolder = ZrPath::Empty();
}

void ZrGameStream::Shutdown()
{
    if (!s_pFolders)
        return;
    s_pFolders->~Folders();
    ZrAllocator::Free(s_pFolders);
    s_pFolders = nullptr;
}

void ZrGameStream::RegisterAuxiliaryFolder(const ZrString16& name, const ZrPath& folder)
{
    Startup();
    s_pFolders->m_kAuxiliary[std::u16string(name.CStr(), name.Length())] = folder;
}

//-----------------------------------------------------------------------------
// 2. Construction and errors
//-----------------------------------------------------------------------------

ZrGameStream::ZrGameStream(ZrScene* scene, ZrParameterTable* parameters, EMode mode)
    : m_kParameters(parameters ? parameters : new ZrParameterTable()), m_kScene(scene ? scene : new ZrScene()),
      m_eMode(mode)
{
}

ZrGameStream::~ZrGameStream() = default;

void ZrGameStream::ReportError(const ZrStringBase8& text)
{
    ZrString8 message(text);
    const Vector<Document>* stack = nullptr;
    if (m_eMode == MODE_LOAD && !m_kLoadDocuments.empty()) {
        message.Append("\n\nLoad document stack:\n");
        stack = &m_kLoadDocuments;
    } else if (m_eMode == MODE_SAVE && !m_kSaveDocuments.empty()) {
        message.Append("\n\nSave document stack:\n");
        stack = &m_kSaveDocuments;
    }
    if (stack) {
        for (const Document& document : *stack) {
            message.AppendChar('\t');
            message.Append(ZrToUtf8(document.m_kPath.ToString16()));
            message.AppendChar('\n');
        }
    }
    m_strErrorText = message;
    ZR_LOG_WARNING("%s\n", message.CStr());
}

//-----------------------------------------------------------------------------
// 3. Load and save of documents
//-----------------------------------------------------------------------------

bool ZrGameStream::Load(const ZrPath& path, bool clearParameters)
{
    m_eMode = MODE_LOAD;
    const bool hasPath = path.IsValid() && !path.IsEmpty();
    if (hasPath) {
        m_kLoadDocuments.clear();
        m_kLoadNodes.clear();
    }
    // Classes may come and go between loads: the cache serves one load.
    for (CachedClass& cached : m_akClasses)
        cached.m_pClass = nullptr;
    m_kScene->Clear();
    m_kScene->GetParamList().Clear();
    m_kScene->ClearError();
    if (clearParameters)
        m_kParameters->Clear();
    if (hasPath && !PushDocument(path)) {
        m_eMode = MODE_IDLE;
        return false;
    }
    const u32 depth = static_cast<u32>(m_kLoadDocuments.size());
    if (!LoadRootObjects(GetCurrentLoadNode(), path)) {
        // The document is dropped too, so that a reused stream starts clean.
        while (m_kLoadDocuments.size() > depth)
            PopDocument();
        if (hasPath && m_kLoadDocuments.size() == depth)
            PopDocument();
        m_eMode = MODE_IDLE;
        return false;
    }
    if (hasPath && !PopDocument()) {
        m_eMode = MODE_IDLE;
        return false;
    }
    m_eMode = MODE_IDLE;
    const ZrString8 pathText = ZrToUtf8(path.ToString16());
    if (m_kScene->GetInstances().empty()) {
        ReportError(ZrString8("Empty stream found: %1").Arg(pathText));
        return false;
    }
    if (!m_kScene->Build()) {
        ReportError(ZrString8("An error occurred loading %1\n%2\n").Arg(pathText).Arg(m_kScene->GetErrorText()));
        return false;
    }
    if (g_bGameStreamAutosaveAfterLoad && hasPath)
        Save(path);
    return true;
}

bool ZrGameStream::LoadRootObjects(ZrXmlNode* root, const ZrPath&)
{
    if (!root)
        return true;
    const ZrRttiGenericClass* objectClass = ZrObject::GetStaticRtti();
    if (ZrSameText(root->GetName(), ZrSceneNames::NAME_OBJECT)) {
        ZrRefPtr<ZrObject> object =
            LoadObject(root, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH, objectClass, nullptr);
        if (!object)
            return false;
        m_kScene->AddModuleElement(object.Get());
        return true;
    }
    if (!ZrSameText(root->GetName(), ZrSceneNames::NAME_STREAM))
        return true;
    bool clearParams = false;
    if (root->HasAttribute(ZrSceneNames::NAME_CLEAR_PARAMS) &&
        !ReadBoolAttribute(root, ZrSceneNames::NAME_CLEAR_PARAMS, clearParams))
        return false;
    ZrSceneParamList* list = &m_kScene->GetParamList();
    if (!ReadParamsFile(root, ZrSceneNames::NAME_PARAMS, list) || !ReadParams(root, list))
        return false;
    // Every child is usually an object: the scene makes room for them at once.
    m_kScene->Reserve(root->GetChildCount());
    // Last to first: the scene's top-level list ends in reverse document order.
    for (u32 i = root->GetChildCount(); i-- > 0;) {
        if (clearParams)
            m_kParameters->Clear();
        ZrXmlNode* child = root->GetChild(i);
        if (!ZrSameText(child->GetName(), ZrSceneNames::NAME_OBJECT))
            continue;
        ZrRefPtr<ZrObject> object =
            LoadObject(child, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH, objectClass, nullptr);
        if (!object)
            return false;
        m_kScene->AddModuleElement(object.Get());
    }
    return true;
}

bool ZrGameStream::Save(const ZrPath& path)
{
    m_eMode = MODE_SAVE;
    const bool hasPath = path.IsValid() && !path.IsEmpty();
    if (hasPath && !PushDocument(path)) {
        m_eMode = MODE_IDLE;
        return false;
    }
    bool saved = SaveObjects();
    if (hasPath) {
        if (saved) {
            saved = PopDocument();
        } else {
            // A failed save leaves nothing behind on the save lists.
            m_kSaveNodes.pop_back();
            m_kSaveDocuments.pop_back();
        }
    }
    m_eMode = MODE_IDLE;
    return saved;
}

ZrRefPtr<ZrXmlNode> ZrGameStream::SaveToNode()
{
    m_eMode = MODE_SAVE;
    ZrRefPtr<ZrXmlNode> root = ZrXmlNode::CreateNode(nullptr, ZrSceneNames::NAME_STREAM);
    PushSaveNode(root.Get());
    const bool saved = SaveObjects();
    PopSaveNode();
    m_eMode = MODE_IDLE;
    return saved ? root : ZrRefPtr<ZrXmlNode>();
}

bool ZrGameStream::SaveObjects()
{
    ZrXmlNode* root = GetCurrentSaveNode();
    if (!root || !WriteParams(root, m_kScene->GetParamList()))
        return false;
    // Ordered by name bytes, a shorter name before a longer one it begins; equal names keep their scene order, so
    // every object is written.
    Vector<ZrObject*> objects;
    for (const ZrRefPtr<ZrObject>& object : m_kScene->GetModuleElements())
        objects.push_back(object.Get());
    std::stable_sort(objects.begin(), objects.end(), [](const ZrObject* a, const ZrObject* b) {
        const ZrString8& x = a->GetName();
        const ZrString8& y = b->GetName();
        const int order = std::memcmp(x.CStr(), y.CStr(), std::min(x.Length(), y.Length()));
        return order != 0 ? order < 0 : x.Length() < y.Length();
    });
    bool saved = true;
    for (ZrObject* object : objects) {
        ZrRefPtr<ZrXmlNode> child = root->AddChild(ZrSceneNames::NAME_OBJECT);
        if (!SaveObject(child.Get(), object, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH))
            saved = false;
    }
    return saved;
}

bool ZrGameStream::PushDocument(const ZrPath& path)
{
    if (m_eMode == MODE_LOAD) {
        if (m_kLoadDocuments.size() >= MAX_DOCUMENT_DEPTH) {
            ReportError(ZrString8("Too many nested documents (%1) at %2")
                            .Arg(MAX_DOCUMENT_DEPTH)
                            .Arg(ZrToUtf8(path.ToString16())));
            return false;
        }
        ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
        ZrRefPtr<ZrXmlNode> root = manager ? manager->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
        if (!root) {
            ReportError(ZrString8("Cannot read the document %1").Arg(ZrToUtf8(path.ToString16())));
            // A missing document is the caller's to tell; one that stands there and does not read is damage.
            ZrReportBadFileAt(path, "it is not a well-formed XML document");
            return false;
        }
        m_kLoadDocuments.push_back({path, root});
        m_kLoadNodes.push_back(root.Get());
        return true;
    }
    if (m_eMode == MODE_SAVE) {
        ZrRefPtr<ZrXmlNode> root = ZrXmlNode::CreateNode(nullptr, ZrSceneNames::NAME_STREAM);
        PushSaveNode(root.Get());
        m_kSaveDocuments.push_back({path, root});
        return true;
    }
    ReportError(ZrConstString8("The stream mode was not set before pushing document"));
    return false;
}

bool ZrGameStream::PopDocument()
{
    if (m_eMode == MODE_LOAD) {
        if (m_kLoadDocuments.empty())
            return false;
        m_kLoadDocuments.pop_back();
        m_kLoadNodes.pop_back();
        return true;
    }
    if (m_eMode == MODE_SAVE) {
        if (m_kSaveDocuments.empty())
            return false;
        const Document& document = m_kSaveDocuments.back();
        bool written = true;
        ZrPath folder = document.m_kPath.GetDirectory();
        if (folder.IsValid() && !folder.IsEmpty() && !ZrFileSystem::IsDirectory(folder))
            ZrFileSystem::CreateDirectory(folder, true);
        // Written beside the target and moved over it whole, so a failure leaves the previous file as it was.
        ZrPath temporary = document.m_kPath;
        temporary.AppendText(u".tmp");
        ZrFileStream file(temporary, ZrFileStream::WRITE_ONLY);
        const ZrString8 pathText = ZrToUtf8(document.m_kPath.ToString16());
        const bool opened = file.IsOpened() && file.IsSuccess();
        if (!opened) {
            ReportError(ZrString8("Cannot open %1 for writing: %2")
                            .Arg(ZrToUtf8(temporary.ToString16()))
                            .Arg(ZrConstString16(file.GetErrorMessage())));
            written = false;
        } else if (!ZrXmlNode::ExportDocument(file, document.m_kRoot.Get()) || !file.Flush()) {
            ReportError(ZrString8("Cannot save %1").Arg(pathText));
            written = false;
        }
        if (!file.Close() && written) {
            ReportError(ZrString8("Cannot save %1").Arg(pathText));
            written = false;
        }
        if (written && !ZrFileSystem::ReplaceFile(temporary, document.m_kPath)) {
            ReportError(ZrString8("Cannot replace %1 with the saved document").Arg(pathText));
            written = false;
        }
        if (opened && !written)
            ZrFileSystem::DeleteFile(temporary);
        m_kSaveNodes.pop_back();
        m_kSaveDocuments.pop_back();
        return written;
    }
    ReportError(ZrConstString8("The stream mode was not set before popping document"));
    return false;
}

//-----------------------------------------------------------------------------
// 4. Objects and descriptors
//-----------------------------------------------------------------------------

ZrRefPtr<ZrObject> ZrGameStream::CreateObject(const ZrRttiGenericClass* type)
{
    void* instance = nullptr;
    if (!type || !type->Create(&instance) || !instance)
        return ZrRefPtr<ZrObject>();
    return ZrRefPtr<ZrObject>(
        static_cast<ZrObject*>(ZrRttiClass::Convert(instance, type, ZrObject::GetStaticRtti())));
}

ZrRefPtr<ZrObject> ZrGameStream::LoadObject(ZrXmlNode* node, const ZrStringBase16& classAttribute,
                                            const ZrStringBase16& pathAttribute,
                                            const ZrRttiGenericClass* requiredBase,
                                            const ZrRttiGenericClass* defaultClass)
{
    if (m_kLoadNodes.size() >= MAX_LOAD_NODE_DEPTH) {
        ReportError(ZrString8("Objects nest deeper than %1 elements").Arg(MAX_LOAD_NODE_DEPTH));
        return ZrRefPtr<ZrObject>();
    }
    PushLoadNode(node);
    bool pushedDocument = false;
    ZrObject* previous = m_pCurrentObject;
    auto fail = [&]() {
        m_pCurrentObject = previous;
        if (pushedDocument)
            PopDocument();
        PopLoadNode();
        return ZrRefPtr<ZrObject>();
    };

    // One pass over the element's attributes finds both; the class of a nested document is its root's.
    const ZrStringBase16* const names[2] = {&pathAttribute, &classAttribute};
    const ZrString16* values[2];
    FindAttributeValues(node, names, values, 2);
    ZrPath nestedPath;
    ZrString16 raw;
    if (values[0]) {
        if (!ReadPathAttribute(node, pathAttribute, nestedPath, &raw) || !PushDocument(nestedPath))
            return fail();
        pushedDocument = true;
    }

    ZrXmlNode* element = GetCurrentLoadNode();
    const ZrString16* classValue = pushedDocument ? element->FindAttributeValue(classAttribute) : values[1];
    const ZrRttiGenericClass* type = defaultClass;
    if (classValue) {
        ZrString16 classText;
        if (!ExpandValue(element, classAttribute, *classValue, classText))
            return fail();
        type = FindClass(classText);
        if (!type)
            return fail();
    } else if (!type) {
        ReportError(ZrString8("Cannot find a \"%1\" attribute in the <%2> node")
                        .Arg(classAttribute)
                        .Arg(element->GetName()));
        return fail();
    }
    if (requiredBase && !ZrRttiClass::IsKindOf(type, requiredBase)) {
        ReportError(ZrString8("%1 is not a subclass of %2").Arg(type->GetTypeName()).Arg(requiredBase->GetTypeName()));
        return fail();
    }
    ZrRefPtr<ZrObject> object = CreateObject(type);
    if (!object) {
        ReportError(ZrString8("Cannot create an instance of %1").Arg(type->GetTypeName()));
        return fail();
    }
    ZrRefPtr<ZrDescriptor> descriptor;
    if (!LoadDescriptorInto(object.Get(), descriptor))
        return fail();
    m_pCurrentObject = object.Get();
    if (pushedDocument) {
        descriptor->m_kSourcePath = nestedPath;
        descriptor->m_strSourceName = ZrToUtf8(raw);
        pushedDocument = false;
        PopDocument();
        if (!descriptor->StreamLoadReference(*this))
            return fail();
    }
    if (!descriptor->StreamLoadAttributes(*this))
        return fail();
    m_pCurrentObject = previous;
    PopLoadNode();
    return object;
}

const ZrRttiGenericClass* ZrGameStream::FindClass(const ZrStringBase16& name)
{
    for (const CachedClass& cached : m_akClasses) {
        if (cached.m_pClass && ZrSameText(cached.m_strName, name))
            return cached.m_pClass;
    }
    const NarrowText className(name);
    ZrRttiGenericClass* found = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(className.CStr()));
    if (!found || !ZrRttiClass::IsKindOf(found, ZrRttiVirtualObject::GetStaticRtti())) {
        ReportError(ZrString8("Unknown class \"%1\"").Arg(className.View()));
        return nullptr;
    }
    CachedClass& slot = m_akClasses[m_uNextClass];
    m_uNextClass = (m_uNextClass + 1) % CLASS_CACHE_SIZE;
    slot.m_strName = name;
    slot.m_pClass = found;
    return found;
}

bool ZrGameStream::LoadDescriptor(ZrObject* object)
{
    ZrRefPtr<ZrDescriptor> descriptor;
    return LoadDescriptorInto(object, descriptor);
}

bool ZrGameStream::LoadDescriptorInto(ZrObject* object, ZrRefPtr<ZrDescriptor>& descriptor)
{
    object->CreateDescriptor(descriptor);
    if (!descriptor) {
        ReportError(ZrString8("Cannot find the descriptor of %1").Arg(object->GetDebugName()));
        return false;
    }
    m_kScene->AddInstance(object, descriptor.Get());
    if (m_bRegisterOnly)
        return true;
    ZrObject* previous = m_pCurrentObject;
    m_pCurrentObject = object;
    const bool loaded = descriptor->StreamLoad(*this);
    m_pCurrentObject = previous;
    return loaded;
}

bool ZrGameStream::RegisterDescriptor(ZrObject* object)
{
    const bool saved = m_bRegisterOnly;
    m_bRegisterOnly = true;
    const bool registered = LoadDescriptor(object);
    m_bRegisterOnly = saved;
    return registered;
}

bool ZrGameStream::SaveDescriptor(ZrObject* object)
{
    ZrDescriptor* descriptor = m_kScene->GetDescriptor(object);
    if (!descriptor) {
        ReportError(ZrString8("Cannot find the descriptor of %1").Arg(object->GetDebugName()));
        return false;
    }
    return descriptor->StreamSave(*this);
}

bool ZrGameStream::SaveObject(ZrXmlNode* node, ZrObject* object, const ZrStringBase16& classAttribute,
                              const ZrStringBase16& pathAttribute)
{
    PushSaveNode(node);
    ZrDescriptor* descriptor = object ? m_kScene->GetDescriptor(object) : nullptr;
    bool saved = descriptor != nullptr;
    if (!descriptor) {
        ReportError(ZrString8("Cannot find the descriptor of %1")
                        .Arg(object ? object->GetDebugName() : ZrString8("NULL")));
    } else if (!descriptor->HasSource()) {
        node->SetAttribute(classAttribute, Widen(ZrConstString8(object->GetRtti()->GetTypeName())));
        saved = descriptor->StreamSave(*this);
    } else {
        ZrString16 raw;
        raw.FromUtf8(descriptor->m_strSourceName);
        saved = WritePathAttribute(node, pathAttribute, descriptor->m_kSourcePath, raw) &&
                descriptor->StreamSaveReference(*this);
    }
    saved = saved && descriptor->StreamSaveAttributes(*this);
    PopSaveNode();
    return saved;
}

//-----------------------------------------------------------------------------
// 5. Parameters
//-----------------------------------------------------------------------------

bool ZrGameStream::GetParam(const ZrStringBase8& name, ZrString16& out)
{
    QuietContext context;
    if (m_kParameters->GetParam(name, &out, &context))
        return true;
    m_strErrorText = context.GetErrorText();
    return false;
}

bool ZrGameStream::HasParam(const ZrStringBase8& name) const
{
    ZrString16 value;
    QuietContext context;
    return m_kParameters->GetParam(name, &value, &context);
}

bool ZrGameStream::SetTextParam(const ZrString8& name, const ZrString16& value)
{
    m_kParameters->SetParam(name, value);
    return true;
}

bool ZrGameStream::GetPathParam(const ZrString8& name, ZrPath& out)
{
    ZrString16 text;
    if (!GetParam(name, text))
        return false;
    out = ZrPath(text);
    return true;
}

bool ZrGameStream::SetPathParam(const ZrString8& name, const ZrPath& path)
{
    m_kParameters->SetParam(name, path.ToString16());
    return true;
}

void ZrGameStream::ClearAllParams()
{
    m_kParameters->Clear();
}

bool ZrGameStream::ReadParams(ZrXmlNode* node, ZrSceneParamList* list)
{
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (ZrSameText(child->GetName(), ZrSceneNames::NAME_EXT_PARAMS)) {
            if (!ReadParamsFile(child, ZrSceneNames::NAME_PATH, list))
                return false;
            continue;
        }
        if (!ZrSameText(child->GetName(), ZrSceneNames::NAME_PARAM))
            continue;
        ZrString8 name;
        if (!ReadStringAttribute(child, ZrSceneNames::NAME_NAME, name))
            return false;
        const bool isDefault = child->HasAttribute(ZrSceneNames::NAME_DEFAULT);
        if (!isDefault && !child->HasAttribute(ZrSceneNames::NAME_VALUE)) {
            ReportError(ZrString8("Cannot find a \"%1\" or a \"%2\" attribute in the parameter \"%3\"")
                            .Arg(ZrSceneNames::NAME_DEFAULT)
                            .Arg(ZrSceneNames::NAME_VALUE)
                            .Arg(name));
            return false;
        }
        ZrString16 value;
        ZrString16 raw;
        const ZrStringBase16& attribute = isDefault ? ZrSceneNames::NAME_DEFAULT : ZrSceneNames::NAME_VALUE;
        if (!ReadRequiredAttribute(child, attribute, value, &raw))
            return false;
        if (list)
            list->m_kParams.push_back({name, value, raw, !isDefault});
        if (!isDefault || !HasParam(name))
            m_kParameters->SetParam(name, value);
    }
    return true;
}

bool ZrGameStream::ReadParamsFile(ZrXmlNode* node, const ZrStringBase16& attribute, ZrSceneParamList* list)
{
    if (!node->HasAttribute(attribute))
        return true;
    ZrPath path;
    ZrString16 raw;
    if (!ReadPathAttribute(node, attribute, path, &raw))
        return false;
    if (list)
        list->m_kFiles.push_back({path, raw});
    if (!PushDocument(path))
        return false;
    const bool read = ReadParams(GetCurrentLoadNode(), nullptr);
    PopDocument();
    return read;
}

bool ZrGameStream::WriteParams(ZrXmlNode* node, const ZrSceneParamList& list)
{
    for (const ZrSceneParamList::Param& param : list.m_kParams) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(ZrSceneNames::NAME_PARAM);
        WriteStringAttribute(child.Get(), ZrSceneNames::NAME_NAME, param.m_strName);
        child->SetAttribute(param.m_bIsValue ? ZrSceneNames::NAME_VALUE : ZrSceneNames::NAME_DEFAULT,
                            param.m_strRaw.IsEmpty() ? param.m_strValue : param.m_strRaw);
    }
    for (const ZrSceneParamList::ExternalFile& file : list.m_kFiles) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(ZrSceneNames::NAME_EXT_PARAMS);
        if (!WritePathAttribute(child.Get(), ZrSceneNames::NAME_PATH, file.m_kPath, file.m_strRaw))
            return false;
    }
    return true;
}

bool ZrGameStream::ExpandAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrString16& text,
                                   ZrString16* raw)
{
    ZrString16 unexpanded;
    QuietContext context;
    // The text before expansion is kept only for a caller that writes the reference back.
    if (!m_kParameters->Expand(text, &context, raw ? &unexpanded : nullptr)) {
        ZrString8 message = ZrString8("Error parsing the attribute \"%1\" of a <%2> node: ")
                                .Arg(attribute)
                                .Arg(node->GetName());
        message.Append(context.GetErrorText());
        ReportError(message);
        return false;
    }
    if (raw) {
        if (!unexpanded.IsEmpty() && !ZrSameText(unexpanded, text))
            *raw = unexpanded;
        else
            raw->Clear();
    }
    return true;
}

//-----------------------------------------------------------------------------
// 6. Typed attributes
//-----------------------------------------------------------------------------

namespace
{
bool HasReference(const ZrStringBase16& text)
{
    for (u32 i = 0; i < text.Length(); ++i) {
        if (text.CStr()[i] == u'$')
            return true;
    }
    return false;
}
} // namespace

void ZrGameStream::FindAttributeValues(const ZrXmlNode* node, const ZrStringBase16* const* attributes,
                                       const ZrString16** values, u32 count)
{
    for (u32 k = 0; k < count; ++k)
        values[k] = nullptr;
    if (!node)
        return;
    // Past the reader's index threshold each look-up is hashed; below it one walk beats one walk per name.
    if (node->GetAttributeCount() > ZrXmlNode::INDEX_THRESHOLD) {
        for (u32 k = 0; k < count; ++k)
            values[k] = node->FindAttributeValue(*attributes[k]);
        return;
    }
    for (u32 i = 0; i < node->GetAttributeCount(); ++i) {
        const ZrXmlNode::Attribute* attribute = node->GetAttributeAt(i);
        for (u32 k = 0; k < count; ++k) {
            if (!values[k] && ZrSameText(attribute->m_strName, *attributes[k])) {
                values[k] = &attribute->m_strValue;
                break;
            }
        }
    }
}

bool ZrGameStream::ExpandValue(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrString16& value,
                               ZrString16& out, ZrString16* raw)
{
    out = value;
    // Without a "$" there is nothing to expand and no reference to keep.
    if (!HasReference(value)) {
        if (raw)
            raw->Clear();
        return true;
    }
    return ExpandAttribute(node, attribute, out, raw);
}

bool ZrGameStream::ExpandValue(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrString16& value,
                               ZrString8& out, ZrString16* raw)
{
    if (!HasReference(value)) {
        if (raw)
            raw->Clear();
        out.FromString16(value);
        return true;
    }
    ZrString16 text(value);
    if (!ExpandAttribute(node, attribute, text, raw))
        return false;
    out.FromString16(text);
    return true;
}

const ZrString16* ZrGameStream::FindRequiredValue(ZrXmlNode* node, const ZrStringBase16& attribute)
{
    const ZrString16* value = node ? node->FindAttributeValue(attribute) : nullptr;
    if (!value)
        ReportError(ZrString8("Cannot find a \"%1\" attribute in the <%2> node")
                        .Arg(attribute)
                        .Arg(node ? node->GetName() : ZrString16()));
    return value;
}

bool ZrGameStream::ReadRequiredAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrString16& out,
                                         ZrString16* raw)
{
    const ZrString16* value = FindRequiredValue(node, attribute);
    return value && ExpandValue(node, attribute, *value, out, raw);
}

bool ZrGameStream::ReadOptionalAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrString16& out,
                                         bool& found, ZrString16* raw)
{
    const ZrString16* value = node ? node->FindAttributeValue(attribute) : nullptr;
    found = value != nullptr;
    if (!value)
        return true;
    return ExpandValue(node, attribute, *value, out, raw);
}

bool ZrGameStream::ReadStringAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrString8& out,
                                       ZrString16* raw)
{
    const ZrString16* value = FindRequiredValue(node, attribute);
    return value && ExpandValue(node, attribute, *value, out, raw);
}

bool ZrGameStream::ReadBoolAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, bool& out, ZrString16* raw)
{
    ZrString16 text;
    if (!ReadRequiredAttribute(node, attribute, text, raw))
        return false;
    if (!ZrParseBool16(text.CStr(), &out)) {
        ReportError(ZrString8("Cannot parse the attribute \"%1\" of a <%2> node as a bool value: \"%3\"\n")
                        .Arg(attribute)
                        .Arg(node->GetName())
                        .Arg(text));
        return false;
    }
    return true;
}

bool ZrGameStream::ReadFloatAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, float& out, ZrString16* raw)
{
    ZrString16 text;
    if (!ReadRequiredAttribute(node, attribute, text, raw))
        return false;
    const char16_t* cursor = text.CStr();
    float value = 0.0f;
    if (!ZrParseFloat16(&cursor, &value) || !IsAtEnd(cursor)) {
        ReportError(ZrString8("Cannot convert the attribute \"%1\" into a %2: %3").Arg(attribute).Arg("ZrFloat").Arg(text));
        return false;
    }
    out = value;
    return true;
}

bool ZrGameStream::ReadIntegerAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, u32& out, ZrString16* raw)
{
    ZrString16 text;
    if (!ReadRequiredAttribute(node, attribute, text, raw))
        return false;
    const char16_t* cursor = text.CStr();
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger16(&cursor, &magnitude, &negative, 0) || negative || magnitude > 0xFFFFFFFFu ||
        !IsAtEnd(cursor)) {
        ReportError(
            ZrString8("Cannot convert the attribute \"%1\" into a %2: %3").Arg(attribute).Arg("ZrUint32").Arg(text));
        return false;
    }
    out = static_cast<u32>(magnitude);
    return true;
}

bool ZrGameStream::ReadUint16Attribute(ZrXmlNode* node, const ZrStringBase16& attribute, u16& out, ZrString16* raw)
{
    ZrString16 text;
    if (!ReadRequiredAttribute(node, attribute, text, raw))
        return false;
    const char16_t* cursor = text.CStr();
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger16(&cursor, &magnitude, &negative, 0) || negative || magnitude > 0xFFFFu || !IsAtEnd(cursor)) {
        ReportError(
            ZrString8("Cannot convert the attribute \"%1\" into a %2: %3").Arg(attribute).Arg("ZrUint16").Arg(text));
        return false;
    }
    out = static_cast<u16>(magnitude);
    return true;
}

bool ZrGameStream::ReadSignedIntegerAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, i32& out,
                                              ZrString16* raw)
{
    ZrString16 text;
    if (!ReadRequiredAttribute(node, attribute, text, raw))
        return false;
    const char16_t* cursor = text.CStr();
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger16(&cursor, &magnitude, &negative, 0) ||
        magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull) || !IsAtEnd(cursor)) {
        ReportError(
            ZrString8("Cannot convert the attribute \"%1\" into a %2: %3").Arg(attribute).Arg("ZrInt32").Arg(text));
        return false;
    }
    out = negative ? static_cast<i32>(-static_cast<i64>(magnitude)) : static_cast<i32>(magnitude);
    return true;
}

bool ZrGameStream::CheckAttributeRange(ZrXmlNode* node, const ZrStringBase16& attribute, float& out, float minimum,
                                       float maximum, ZrString16* raw)
{
    float value = 0.0f;
    if (!ReadFloatAttribute(node, attribute, value, raw))
        return false;
    if (!(value >= minimum && value <= maximum)) {
        ReportError(ZrString8("The value of the attribute \"%1\" is out of range").Arg(attribute));
        return false;
    }
    out = value;
    return true;
}

namespace
{
// The readers of multi-value texts: the text, expanded, and parse; a text parse refuses gets the format message.
template <class Parse>
bool ReadFormatted(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute, ZrString16* raw,
                   const char* kind, Parse&& parse)
{
    ZrString16 text;
    if (!stream.ReadRequiredAttribute(node, attribute, text, raw))
        return false;
    if (parse(text))
        return true;
    stream.ReportError(ZrString8("Wrong format in %1 attribute \"%2\": \"%3\"").Arg(kind).Arg(attribute).Arg(text));
    return false;
}

bool ParseMatrix(const ZrString16& text, ZrMat3& out)
{
    float values[9];
    if (!ZrParseFloats16(text.CStr(), values, 9, 9))
        return false;
    for (u32 i = 0; i < 9; ++i)
        out[i] = values[i];
    return true;
}
} // namespace

bool ZrGameStream::ReadColorAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrColor& out, ZrString16* raw)
{
    return ReadFormatted(*this, node, attribute, raw, "color",
                         [&out](const ZrString16& text) { return ZrParseColor16(text.CStr(), &out); });
}

bool ZrGameStream::ReadColorAlphaAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrColorAlpha& out,
                                           ZrString16* raw)
{
    return ReadFormatted(*this, node, attribute, raw, "color",
                         [&out](const ZrString16& text) { return ZrParseColorAlpha16(text.CStr(), &out); });
}

bool ZrGameStream::ReadVectorAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrVec3& out, ZrString16* raw)
{
    return ReadFormatted(*this, node, attribute, raw, "vector", [&out](const ZrString16& text) {
        float values[3];
        if (!ZrParseFloats16(text.CStr(), values, 3, 3))
            return false;
        out = ZrVec3(values[0], values[1], values[2]);
        return true;
    });
}

bool ZrGameStream::ReadMatrixAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrMat3& out, ZrString16* raw)
{
    return ReadFormatted(*this, node, attribute, raw, "matrix",
                         [&out](const ZrString16& text) { return ParseMatrix(text, out); });
}

namespace
{
// "x:90, y:0, z:0": three different axes with angles in degrees, applied in the order given.
bool ParseAxisRotation(const ZrString16& text, ZrMat3& out)
{
    char axes[3];
    float angles[3];
    u32 count = 0;
    u32 start = 0;
    for (u32 i = 0; i <= text.Length(); ++i) {
        if (i < text.Length() && text[i] != u',')
            continue;
        if (count == 3)
            return false;
        u32 first = start;
        const u32 end = i;
        start = i + 1;
        u32 colon = first;
        while (colon < end && text[colon] != u':')
            ++colon;
        if (colon == end)
            return false;
        u32 nameEnd = colon;
        while (first < nameEnd && (text[first] == u' ' || text[first] == u'\t'))
            ++first;
        while (nameEnd > first && (text[nameEnd - 1] == u' ' || text[nameEnd - 1] == u'\t'))
            --nameEnd;
        if (nameEnd != first + 1 || (text[first] != u'x' && text[first] != u'y' && text[first] != u'z'))
            return false;
        axes[count] = static_cast<char>(text[first]);
        ZrString16 number(ZrStringBase16(text.CStr() + colon + 1, end - colon - 1));
        const char16_t* cursor = number.CStr();
        if (!ZrParseFloat16(&cursor, &angles[count]) || !IsAtEnd(cursor))
            return false;
        angles[count] *= DEGREES_TO_RADIANS;
        ++count;
    }
    if (count != 3 || axes[0] == axes[1] || axes[0] == axes[2] || axes[1] == axes[2])
        return false;
    const char order[4] = {axes[0], axes[1], axes[2], 0};
    if (!std::strcmp(order, "xyz"))
        out.FromEulerXYZ(angles[0], angles[1], angles[2]);
    else if (!std::strcmp(order, "xzy"))
        out.FromEulerXZY(angles[0], angles[1], angles[2]);
    else if (!std::strcmp(order, "yxz"))
        out.FromEulerYXZ(angles[0], angles[1], angles[2]);
    else if (!std::strcmp(order, "yzx"))
        out.FromEulerYZX(angles[0], angles[1], angles[2]);
    else if (!std::strcmp(order, "zxy"))
        out.FromEulerZXY(angles[0], angles[1], angles[2]);
    else
        out.FromEulerZYX(angles[0], angles[1], angles[2]);
    return true;
}
} // namespace

bool ZrGameStream::ReadRotationAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrMat3& out,
                                         ZrString16* raw)
{
    return ReadFormatted(*this, node, attribute, raw, "rotation", [&out](const ZrString16& text) {
        for (u32 i = 0; i < text.Length(); ++i) {
            if (text[i] == u',')
                return ParseAxisRotation(text, out);
        }
        return ParseMatrix(text, out);
    });
}

bool ZrGameStream::CheckNodeName(ZrXmlNode* node, const ZrStringBase16& expected)
{
    if (ZrSameText(node->GetName(), expected))
        return true;
    ReportError(ZrString8("Found an unknown <%1> node, <%2> expected").Arg(node->GetName()).Arg(expected));
    return false;
}

bool ZrGameStream::ReadTransform(ZrXmlNode* node, EnTransform& out, u32& flags)
{
    flags = 0;
    if (ZrXmlNode* child = node->FindChild(ZrSceneNames::NAME_TRANSLATION)) {
        ZrVec3 translation;
        if (!ReadVectorAttribute(child, ZrSceneNames::NAME_VALUE, translation))
            return false;
        out.m_kTranslate = EnPoint3(translation.GetX(), translation.GetY(), translation.GetZ());
        flags |= 1;
    }
    if (ZrXmlNode* child = node->FindChild(ZrSceneNames::NAME_ROTATION)) {
        ZrMat3 rotation;
        if (!ReadRotationAttribute(child, ZrSceneNames::NAME_VALUE, rotation))
            return false;
        for (u32 i = 0; i < 9; ++i)
            out.m_kRotate.m_afEntry[i / 3][i % 3] = rotation[i];
        flags |= 2;
    }
    if (ZrXmlNode* child = node->FindChild(ZrSceneNames::NAME_SCALE)) {
        if (!ReadFloatAttribute(child, ZrSceneNames::NAME_VALUE, out.m_fScale))
            return false;
        flags |= 4;
    }
    return true;
}

void ZrGameStream::WriteTransform(ZrXmlNode* node, const EnTransform& transform, u32 flags)
{
    if (flags & 1) {
        const EnPoint3& t = transform.m_kTranslate;
        WriteVectorAttribute(node->AddChild(ZrSceneNames::NAME_TRANSLATION).Get(), ZrSceneNames::NAME_VALUE,
                             ZrVec3(t.m_fX, t.m_fY, t.m_fZ));
    }
    if (flags & 2) {
        ZrMat3 rotation;
        for (u32 i = 0; i < 9; ++i)
            rotation[i] = transform.m_kRotate.m_afEntry[i / 3][i % 3];
        WriteMatrixAttribute(node->AddChild(ZrSceneNames::NAME_ROTATION).Get(), ZrSceneNames::NAME_VALUE, rotation);
    }
    if (flags & 4)
        WriteFloatAttribute(node->AddChild(ZrSceneNames::NAME_SCALE).Get(), ZrSceneNames::NAME_VALUE,
                            transform.m_fScale);
}

void ZrGameStream::WriteStringAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrStringBase8& value,
                                        const ZrStringBase16& raw)
{
    node->SetAttribute(attribute, raw.IsEmpty() ? Widen(value) : ZrString16(raw));
}

void ZrGameStream::WriteUnsignedAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, u32 value,
                                          const ZrStringBase16& raw)
{
    node->SetAttribute(attribute, raw.IsEmpty() ? ZrString16(u"%1").Arg(value) : ZrString16(raw));
}

void ZrGameStream::WriteBoolAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, bool value,
                                      const ZrStringBase16& raw)
{
    node->SetAttribute(attribute, raw.IsEmpty() ? ZrString16(value ? u"true" : u"false") : ZrString16(raw));
}

void ZrGameStream::WriteFloatAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, float value,
                                       const ZrStringBase16& raw)
{
    node->SetAttribute(attribute, raw.IsEmpty() ? ZrFloatsToText16(&value, 1) : ZrString16(raw));
}

void ZrGameStream::WriteColorAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrColor& value,
                                       const ZrStringBase16& raw)
{
    const float values[3] = {value.GetR(), value.GetG(), value.GetB()};
    node->SetAttribute(attribute, raw.IsEmpty() ? ZrFloatsToText16(values, 3) : ZrString16(raw));
}

void ZrGameStream::WriteColorAlphaAttribute(ZrXmlNode* node, const ZrStringBase16& attribute,
                                            const ZrColorAlpha& value, const ZrStringBase16& raw)
{
    const float values[4] = {value.GetR(), value.GetG(), value.GetB(), value.GetA()};
    node->SetAttribute(attribute, raw.IsEmpty() ? ZrFloatsToText16(values, 4) : ZrString16(raw));
}

void ZrGameStream::WriteVectorAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrVec3& value,
                                        const ZrStringBase16& raw)
{
    const float values[3] = {value.GetX(), value.GetY(), value.GetZ()};
    node->SetAttribute(attribute, raw.IsEmpty() ? ZrFloatsToText16(values, 3) : ZrString16(raw));
}

void ZrGameStream::WriteMatrixAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrMat3& value,
                                        const ZrStringBase16& raw)
{
    float values[9];
    for (u32 i = 0; i < 9; ++i)
        values[i] = value[i];
    node->SetAttribute(attribute, raw.IsEmpty() ? ZrFloatsToText16(values, 9) : ZrString16(raw));
}

//-----------------------------------------------------------------------------
// 7. Data paths
//-----------------------------------------------------------------------------

bool ZrGameStream::ReadPathAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrPath& out, ZrString16* raw)
{
    ZrString16 text;
    if (!ReadRequiredAttribute(node, attribute, text, raw))
        return false;
    const ZrStringBase16& delimiter = g_strGameStreamPathDataDelimit;
    ZrPath base = s_pFolders ? s_pFolders->m_kDataFolder : ZrPath::Empty();
    ZrString16 inside = text;
    bool hasDelimiter = false;
    for (u32 i = 0; i < text.Length() && !delimiter.IsEmpty(); ++i) {
        for (u32 j = 0; j < delimiter.Length(); ++j)
            hasDelimiter = hasDelimiter || text[i] == delimiter[j];
    }
    if (!text.IsEmpty() && text.Length() >= delimiter.Length() && hasDelimiter) {
        // Split at every unit of the delimiter: exactly two pieces, a folder name and the path inside it.
        u32 pieces = 1;
        u32 cut = 0;
        for (u32 i = 0; i < text.Length(); ++i) {
            for (u32 j = 0; j < delimiter.Length(); ++j) {
                if (text[i] == delimiter[j]) {
                    if (pieces == 1)
                        cut = i;
                    ++pieces;
                    break;
                }
            }
        }
        if (pieces != 2) {
            ReportError(ZrString8("Invalid path format \"%1\"").Arg(text));
            return false;
        }
        const std::u16string folder(text.CStr(), cut);
        const ZrPath* found = nullptr;
        if (s_pFolders) {
            const auto at = s_pFolders->m_kAuxiliary.find(folder);
            found = at == s_pFolders->m_kAuxiliary.end() ? nullptr : &at->second;
        }
        if (!found) {
            ReportError(ZrString8("No auxiliary directory has name \"%1\"").Arg(ZrStringBase16(text.CStr(), cut)));
            return false;
        }
        base = *found;
        inside = ZrString16(ZrStringBase16(text.CStr() + cut + 1, text.Length() - cut - 1));
    }
    ZrPath path(inside);
    path.Analyze();
    // Parameters come from data and saves: a path must not reach outside the folder it is read from.
    if (!StaysInsideRoot(path)) {
        ReportError(ZrString8("The path \"%1\" climbs above its root").Arg(text));
        return false;
    }
    if (path.IsRelative() && base.IsValid() && !base.IsEmpty())
        path = ZrPath::Resolve(base, path);
    out = path;
    return true;
}

bool ZrGameStream::WritePathAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrPath& value,
                                      const ZrStringBase16& raw)
{
    if (!raw.IsEmpty()) {
        node->SetAttribute(attribute, raw);
        return true;
    }
    if (value.IsRelative()) {
        node->SetAttribute(attribute, value.ToString16());
        return true;
    }
    ZrPath path = value;
    path.Normalize();
    if (s_pFolders) {
        const ZrPath& data = s_pFolders->m_kDataFolder;
        if (data.IsValid() && !data.IsEmpty() && FolderContains(data, path)) {
            node->SetAttribute(attribute, ZrPath::MakeRelative(path, data).ToString16());
            return true;
        }
        for (const auto& [name, folder] : s_pFolders->m_kAuxiliary) {
            if (!FolderContains(folder, path))
                continue;
            ZrString16 text(ZrStringBase16(name.data(), static_cast<u32>(name.size())));
            text.Append(g_strGameStreamPathDataDelimit);
            text.Append(ZrPath::MakeRelative(path, folder).ToString16());
            node->SetAttribute(attribute, text);
            return true;
        }
    }
    ReportError(ZrString8("Path \"%1\" is not inside data folder nor any auxiliary folder").Arg(value.ToString16()));
    return false;
}
