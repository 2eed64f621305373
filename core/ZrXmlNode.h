// ZrXmlNode: the counted XML document tree every reader of the program's XML walks; parsing and export live beside it.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

class ZrStream;
class ZrGameStream;

class ZrXmlNode
{
public:
    struct Attribute
    {
        ZrString16 m_strName;
        ZrString16 m_strValue;
    };

    // The reader stores lengths in 16 bits: a longer name, text, comment or value fails the parse.
    static constexpr u32 MAX_TEXT_UNITS = 65535;
    static constexpr u32 INDEX_THRESHOLD = 16;

    // Nodes are created only through CreateNode and die with their last reference.
    ZrXmlNode(const ZrXmlNode&) = delete;
    ZrXmlNode& operator=(const ZrXmlNode&) = delete;

    static void AddRef(ZrXmlNode* node);
    static void Release(ZrXmlNode* node);
    i32 GetRefCount() const;

    //--- tree
    // Given a parent, the new node becomes its last child.
    static ZrRefPtr<ZrXmlNode> CreateNode(ZrXmlNode* parent, const ZrStringBase16& name);
    ZrRefPtr<ZrXmlNode> AddChild(const ZrStringBase16& name);
    // Moves the child to the end of this node's children, out of its former parent first.
    void AttachChild(ZrXmlNode* child);
    // Before position, or at the front when position is null.
    void InsertChildBefore(ZrXmlNode* position, ZrXmlNode* child);
    // Null when child is not a child of this node.
    ZrRefPtr<ZrXmlNode> DetachChild(ZrXmlNode* child);
    // The next child of that name from *index (0 without one); on success *index moves past it.
    ZrXmlNode* FindChild(const ZrStringBase16& name, u32* index = nullptr) const;
    // Reports "Cannot find a <%1> child in the <%2> node" through the stream when missing.
    bool GetRequiredChild(const ZrStringBase16& name, ZrGameStream* stream, ZrXmlNode** child) const;
    // 1 plus the count of every child subtree.
    u32 CountNodes() const;

    ZrXmlNode* GetParent() const { return m_pParent; }
    u32 GetChildCount() const { return m_uChildCount; }
    ZrXmlNode* GetChild(u32 index) const { return index < m_uChildCount ? m_ppChildren[index] : nullptr; }
    const ZrString16& GetName() const { return m_strName; }
    const ZrString16& GetText() const { return m_strText; }
    const ZrString16& GetComment() const { return m_strComment; }
    void SetName(const ZrStringBase16& name) { m_strName = name; }
    void SetText(const ZrStringBase16& text) { m_strText = text; }
    void SetComment(const ZrStringBase16& comment) { m_strComment = comment; }

    //--- attributes, kept in the order they were first set
    // A counted name is cut at its first NUL.
    bool FindAttribute(const ZrStringBase16& name, ZrString16& out) const;
    bool GetAttribute(const ZrStringBase16& name, ZrString16& out) const;
    bool GetAttribute(const char16_t* name, ZrString16& out) const;
    bool HasAttribute(const ZrStringBase16& name) const;
    // The stored value, or null when absent: one look-up where HasAttribute and FindAttribute would take two.
    const ZrString16* FindAttributeValue(const ZrStringBase16& name) const;
    // The value of the attribute, inserted empty when absent.
    ZrString16& GetOrAddAttribute(const ZrStringBase16& name);
    // The text when it is not empty, else the default.
    void SetAttribute(const ZrStringBase16& name, const ZrStringBase16& text, const ZrStringBase16& defaultText = ZrConstString16());
    // Widens the 8-bit text byte by byte.
    void SetAttributeFromText(const ZrStringBase16& name, const char* text);
    // The text when it is not empty, else the number in base 10.
    void SetAttributeOrNumber(const ZrStringBase16& name, const ZrStringBase16& text, i32 number);
    u32 GetAttributeCount() const { return m_uAttributeCount; }
    const Attribute* GetAttributeAt(u32 index) const { return index < m_uAttributeCount ? &m_pAttributes[index] : nullptr; }

    //--- reading and writing
    // Where an export goes: count bytes at a time; false stops the export.
    using WriteFunction = bool (*)(void* context, const u8* bytes, u32 count);
    // Byte-order mark, declaration, then the root with indentation.
    static bool ExportDocument(WriteFunction write, void* context, const ZrXmlNode* root);
    bool Export(WriteFunction write, void* context, u32 depth, bool indent) const;

    // The stream forms sit in io beside the streams (io/ZrXmlDocFileOpener.cpp); core reads bytes with
    // ZrXmlReader::ParseBytes and writes through a WriteFunction.
    // Reads a whole document. Null on failure, with *line where reading stopped (0 before the first character).
    static ZrRefPtr<ZrXmlNode> Parse(ZrStream& stream, u32* line);
    // Fails at once, writing nothing, when the stream already reports an error.
    static bool ExportDocument(ZrStream& stream, const ZrXmlNode* root);
    bool Export(ZrStream& stream, u32 depth, bool indent) const;

    // Installed by the XML object stream: how GetRequiredChild reports to it.
    using ReportErrorFunction = void (*)(ZrGameStream* stream, const ZrString8& message);
    static ReportErrorFunction s_pReportError;

private:
    ZrXmlNode() = default;
    virtual ~ZrXmlNode();

    const Attribute* Lookup(const ZrStringBase16& name) const;
    Attribute* Lookup(const ZrStringBase16& name);
    bool IsSelfOrAncestor(const ZrXmlNode* node) const;
    // Removes the child at index, keeping its reference for the caller.
    ZrXmlNode* RemoveAt(u32 index);
    // Places an already referenced child at index.
    void InsertAt(u32 index, ZrXmlNode* child);
    bool GrowChildren();
    // Elements with many attributes get an open-addressing index, so reading stays linear.
    void IndexAttribute(u32 position);
    static u32 HashName(const ZrStringBase16& name);

    i32 m_iRefCount = 0;
    ZrXmlNode* m_pParent = nullptr;
    ZrString16 m_strName;
    ZrString16 m_strText;
    ZrString16 m_strComment;
    Attribute* m_pAttributes = nullptr;
    u32 m_uAttributeCount = 0;
    u32 m_uAttributeCapacity = 0;
    u32* m_puAttributeIndex = nullptr; // position + 1 per slot, 0 free; only above INDEX_THRESHOLD attributes
    u32 m_uAttributeIndexSize = 0;     // a power of two
    ZrXmlNode** m_ppChildren = nullptr;
    u32 m_uChildCount = 0;
    u32 m_uChildCapacity = 0;
};

// The depth-first work list of the tree walks (filtering, atgroup expansion): counted nodes, children pushed in
// reverse so that the first child is taken next.
class ZrXmlNodeWorkList
{
public:
    ZrXmlNodeWorkList() = default;
    ~ZrXmlNodeWorkList();
    ZrXmlNodeWorkList(const ZrXmlNodeWorkList&) = delete;
    ZrXmlNodeWorkList& operator=(const ZrXmlNodeWorkList&) = delete;

    void Push(ZrXmlNode* node);
    void PushChildren(ZrXmlNode* node);
    ZrRefPtr<ZrXmlNode> Pop();
    bool IsEmpty() const { return m_uCount == 0; }

private:
    ZrXmlNode** m_ppNodes = nullptr;
    u32 m_uCount = 0;
    u32 m_uCapacity = 0;
};
