// ZrGameStream: the XML object stream: loads and saves documents of reflected objects through their descriptors,
// with nested documents, ${name} parameters, typed attribute readers and writers, data paths and the error report
// that carries the stack of documents being read or written.
//
// Sections:
//   1. The stream: documents, objects, parameters, errors
//   2. Typed attributes and data paths
#pragma once

#include "app/ZrErrorContext.h"
#include "core/ZrColor.h"
#include "core/ZrMat3.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "core/ZrVec3.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiObject.h"
#include "rtti/ZrScriptSymbolTable.h"
#include "scene/ZrParameterTable.h"

#include <vector>

class ZrDescriptor;
class ZrObject;
class ZrRttiGenericClass;
class ZrScene;
struct ZrSceneParamList;
class EnTransform;

//-----------------------------------------------------------------------------
// 1. The stream
//-----------------------------------------------------------------------------

class ZrGameStream : public ZrRttiObject, public ZrErrorContext
{
public:
    ZR_RTTI_DECLARE_CLASS();

    enum EMode : u32
    {
        MODE_LOAD = 0,
        MODE_SAVE = 1,
        MODE_IDLE = 2,
    };

    // Documents nested through "path" attributes (also one that names itself) stop at this depth.
    static constexpr u32 MAX_DOCUMENT_DEPTH = 32;

    // Null scene or parameters: the stream makes new ones. It holds one reference to each.
    ZrGameStream(ZrScene* scene = nullptr, ZrParameterTable* parameters = nullptr, EMode mode = MODE_IDLE);
    ~ZrGameStream() override;
    ZrGameStream(const ZrGameStream&) = delete;
    ZrGameStream& operator=(const ZrGameStream&) = delete;

    // Reads the document into the scene and builds it. clearParameters empties the parameter table first.
    bool Load(const ZrPath& path, bool clearParameters);
    // Writes the scene's parameters and top-level objects, ordered by name. False when any object failed; the
    // others are still written but the document is not.
    bool Save(const ZrPath& path);
    // Saves into a new "stream" element without writing a file.
    ZrRefPtr<ZrXmlNode> SaveToNode();

    // Creates the object of the element's class (or defaultClass), streams its descriptor in, registers both with
    // the scene. Null on failure.
    ZrRefPtr<ZrObject> LoadObject(ZrXmlNode* node, const ZrStringBase16& classAttribute,
                                  const ZrStringBase16& pathAttribute, const ZrRttiGenericClass* requiredBase,
                                  const ZrRttiGenericClass* defaultClass);
    bool SaveObject(ZrXmlNode* node, ZrObject* object, const ZrStringBase16& classAttribute,
                    const ZrStringBase16& pathAttribute);
    bool LoadDescriptor(ZrObject* object);
    // LoadDescriptor without reading: the descriptor is created and registered only.
    bool RegisterDescriptor(ZrObject* object);
    bool SaveDescriptor(ZrObject* object);
    // The new object of the class as a ZrObject; null when the class does not make one.
    static ZrRefPtr<ZrObject> CreateObject(const ZrRttiGenericClass* type);

    bool PushDocument(const ZrPath& path);
    bool PopDocument();
    ZrXmlNode* GetCurrentLoadNode() const { return m_kLoadNodes.empty() ? nullptr : m_kLoadNodes.back(); }
    ZrXmlNode* GetCurrentSaveNode() const { return m_kSaveNodes.empty() ? nullptr : m_kSaveNodes.back().Get(); }
    // Descriptors that nest elements of their own make them current for the objects they embed.
    void PushLoadNode(ZrXmlNode* node) { m_kLoadNodes.push_back(node); }
    void PopLoadNode() { m_kLoadNodes.pop_back(); }
    void PushSaveNode(ZrXmlNode* node) { m_kSaveNodes.push_back(ZrRefPtr<ZrXmlNode>(node)); }
    void PopSaveNode() { m_kSaveNodes.pop_back(); }
    ZrObject* GetCurrentObject() const { return m_pCurrentObject; }
    ZrScene* GetScene() const { return m_kScene.Get(); }

    // Records the text, with the stack of documents being loaded (or saved) appended, as the last error and logs it.
    void ReportError(const ZrStringBase8& text) override;
    const ZrString8& GetLastErrorMessage() const { return m_strErrorText; }
    EMode GetMode() const { return m_eMode; }
    void SetMode(EMode mode) { m_eMode = mode; }

    // The documents being loaded or saved, outermost first (paths only, for reports of callers without a tree).
    void PushLoadDocument(const ZrPath& path) { m_kLoadDocuments.push_back({path, ZrRefPtr<ZrXmlNode>()}); }
    void PopLoadDocument() { m_kLoadDocuments.pop_back(); }
    void PushSaveDocument(const ZrPath& path) { m_kSaveDocuments.push_back({path, ZrRefPtr<ZrXmlNode>()}); }
    void PopSaveDocument() { m_kSaveDocuments.pop_back(); }
    u32 GetLoadDocumentCount() const { return static_cast<u32>(m_kLoadDocuments.size()); }
    u32 GetSaveDocumentCount() const { return static_cast<u32>(m_kSaveDocuments.size()); }

    //--- parameters
    ZrParameterTable* GetParameters() const { return m_kParameters.Get(); }
    // False with "Cannot find the parameter "%1"" stored as the last error (not logged) when absent.
    bool GetParam(const ZrStringBase8& name, ZrString16& out);
    bool HasParam(const ZrStringBase8& name) const;
    bool GetTextParam(const ZrString8& name, ZrString16& out) { return GetParam(name, out); }
    bool SetTextParam(const ZrString8& name, const ZrString16& value);
    bool GetPathParam(const ZrString8& name, ZrPath& out);
    // The script forms.
    ZrString8 GetLastErrorText() const { return m_strErrorText; }
    void SetLastErrorMessage(const ZrString8& text) { ReportError(text); }
    bool SetPathParam(const ZrString8& name, const ZrPath& path);
    void ClearAllParams();
    bool ReadParams(ZrXmlNode* node, ZrSceneParamList* list);
    bool ReadParamsFile(ZrXmlNode* node, const ZrStringBase16& attribute, ZrSceneParamList* list);
    bool WriteParams(ZrXmlNode* node, const ZrSceneParamList& list);
    // Expands ${name} references of an attribute's text; the prefix names the attribute and element on failure.
    bool ExpandAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrString16& text, ZrString16* raw);

    //-----------------------------------------------------------------------------
    // 2. Typed attributes and data paths
    //-----------------------------------------------------------------------------

    bool ReadRequiredAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrString16& out,
                               ZrString16* raw = nullptr);
    // As ReadRequiredAttribute, but an absent attribute is no error: found tells whether out was read.
    bool ReadOptionalAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrString16& out, bool& found,
                               ZrString16* raw = nullptr);
    // The stored values of count attributes (null for an absent one) in one pass over the element's attributes.
    static void FindAttributeValues(const ZrXmlNode* node, const ZrStringBase16* const* attributes,
                                    const ZrString16** values, u32 count);
    // A value the element holds, expanded as ReadRequiredAttribute expands it; the attribute names it on failure.
    bool ExpandValue(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrString16& value, ZrString16& out,
                     ZrString16* raw = nullptr);
    bool ExpandValue(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrString16& value, ZrString8& out,
                     ZrString16* raw = nullptr);
    bool ReadStringAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrString8& out,
                             ZrString16* raw = nullptr);
    bool ReadBoolAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, bool& out, ZrString16* raw = nullptr);
    bool ReadFloatAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, float& out, ZrString16* raw = nullptr);
    bool ReadIntegerAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, u32& out, ZrString16* raw = nullptr);
    // The same text forms, 0 to 65535.
    bool ReadUint16Attribute(ZrXmlNode* node, const ZrStringBase16& attribute, u16& out, ZrString16* raw = nullptr);
    // The same text forms with a leading minus allowed, -2147483648 to 2147483647.
    bool ReadSignedIntegerAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, i32& out,
                                    ZrString16* raw = nullptr);
    bool CheckAttributeRange(ZrXmlNode* node, const ZrStringBase16& attribute, float& out, float minimum,
                             float maximum, ZrString16* raw = nullptr);
    bool ReadColorAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrColor& out, ZrString16* raw = nullptr);
    bool ReadColorAlphaAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrColorAlpha& out,
                                 ZrString16* raw = nullptr);
    bool ReadVectorAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrVec3& out, ZrString16* raw = nullptr);
    bool ReadMatrixAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrMat3& out, ZrString16* raw = nullptr);
    bool ReadRotationAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrMat3& out,
                               ZrString16* raw = nullptr);
    // A path relative to the data folder, or "folder:path" inside a named auxiliary folder. A path that climbs
    // above its root with ".." is refused.
    bool ReadPathAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, ZrPath& out, ZrString16* raw = nullptr);
    // Reports "Found an unknown <%1> node, <%2> expected" on a mismatch.
    bool CheckNodeName(ZrXmlNode* node, const ZrStringBase16& expected);
    // The optional "translation" (flag 1), "rotation" (flag 2) and "scale" (flag 4) children, each by its "value".
    bool ReadTransform(ZrXmlNode* node, EnTransform& out, u32& flags);
    static void WriteTransform(ZrXmlNode* node, const EnTransform& transform, u32 flags);

    // The raw text, when not empty, is written instead of the value.
    static void WriteStringAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrStringBase8& value,
                                     const ZrStringBase16& raw = ZrConstString16());
    static void WriteBoolAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, bool value,
                                   const ZrStringBase16& raw = ZrConstString16());
    static void WriteUnsignedAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, u32 value,
                                       const ZrStringBase16& raw = ZrConstString16());
    static void WriteFloatAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, float value,
                                    const ZrStringBase16& raw = ZrConstString16());
    static void WriteColorAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrColor& value,
                                    const ZrStringBase16& raw = ZrConstString16());
    static void WriteColorAlphaAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrColorAlpha& value,
                                         const ZrStringBase16& raw = ZrConstString16());
    static void WriteVectorAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrVec3& value,
                                     const ZrStringBase16& raw = ZrConstString16());
    static void WriteMatrixAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrMat3& value,
                                     const ZrStringBase16& raw = ZrConstString16());
    // False with "Path "%1" is not inside data folder nor any auxiliary folder" for an absolute path no folder holds.
    bool WritePathAttribute(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrPath& value,
                            const ZrStringBase16& raw = ZrConstString16());

    // The data folder and the auxiliary folders by name: made by the stream module's start, released by its stop.
    static void Startup();
    static void Shutdown();
    static void RegisterAuxiliaryFolder(const ZrString16& name, const ZrPath& folder);

private:
    struct Document
    {
        ZrPath m_kPath;
        ZrRefPtr<ZrXmlNode> m_kRoot;
    };
    template <class T>
    using Vector = std::vector<T, ZrScriptStlAllocator<T>>;

    bool LoadRootObjects(ZrXmlNode* root, const ZrPath& path);
    // LoadDescriptor, handing the new descriptor back.
    bool LoadDescriptorInto(ZrObject* object, ZrRefPtr<ZrDescriptor>& descriptor);
    bool SaveObjects();
    bool ReadParamsFrom(ZrXmlNode* node, ZrSceneParamList* list);
    // The element's stored value of the attribute; null and the error reported when it has none.
    const ZrString16* FindRequiredValue(ZrXmlNode* node, const ZrStringBase16& attribute);
    // The class of a "class" value: the last few found are kept, as a stream's objects share a handful of classes.
    const ZrRttiGenericClass* FindClass(const ZrStringBase16& name);

    struct CachedClass
    {
        ZrString16 m_strName;
        const ZrRttiGenericClass* m_pClass = nullptr;
    };
    static constexpr u32 CLASS_CACHE_SIZE = 4;

    ZrRefPtr<ZrParameterTable> m_kParameters;
    Vector<Document> m_kLoadDocuments;
    Vector<Document> m_kSaveDocuments;
    Vector<ZrRefPtr<ZrXmlNode>> m_kSaveNodes;
    Vector<ZrXmlNode*> m_kLoadNodes;
    ZrRefPtr<ZrScene> m_kScene;
    EMode m_eMode;
    ZrObject* m_pCurrentObject = nullptr;
    bool m_bRegisterOnly = false;
    CachedClass m_akClasses[CLASS_CACHE_SIZE];
    u32 m_uNextClass = 0;
};
