// ZrDescriptor: the root of every authoring description from which a scene object is created and initialised: name,
// tags, the document it came from and its parameter table, and the protocol by which the object stream reads and
// writes every descriptor class.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrTagList.h"

class ZrGameStream;
class ZrXmlNode;

class ZrDescriptor : public ZrRefObject
{
public:
    ZrDescriptor();
    ZrDescriptor(const ZrDescriptor& other);
    ZrDescriptor& operator=(const ZrDescriptor&) = delete;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The process-wide defaults every constructor copies its source from; made by the scene module's start.
    static void CreateStaticData();
    static void DestroyStaticData();
    static bool HasStaticData();

    // Reads the content of the stream's current load node; the root reads the "params" child. Overrides call their
    // parent first and fail when it fails.
    virtual bool StreamLoad(ZrGameStream& stream);
    // The "param" children of a "params" element into the descriptor's table: StreamLoad's content, for overrides
    // that read every child in one pass.
    bool StreamLoadParams(ZrGameStream& stream, ZrXmlNode* params);
    // The optional "name" and "tag" attributes of the element that named the object.
    virtual bool StreamLoadAttributes(ZrGameStream& stream);
    // After a nested document was read, on the element that referred to it.
    virtual bool StreamLoadReference(ZrGameStream& stream);
    // Writes the content into the stream's current save node; the root writes the "params" child.
    virtual bool StreamSave(ZrGameStream& stream);
    // "name" when not empty, "tag" when there are tags.
    virtual bool StreamSaveAttributes(ZrGameStream& stream);
    // On the element that refers to the descriptor's document, after its "path" attribute.
    virtual bool StreamSaveReference(ZrGameStream& stream);

    // A descriptor that came from a document is written back as a reference to it.
    bool HasSource() const { return m_kSourcePath.IsValid() && !m_kSourcePath.IsEmpty(); }

    ZrTagList Prop_GetTagList() const { return m_kTags; }
    void Prop_SetTagList(const ZrTagList& tags) { m_kTags = tags; }

    ZrString8 m_strName;
    ZrTagList m_kTags;
    ZrPath m_kSourcePath;
    ZrString8 m_strSourceName; // the path attribute's text before expansion, UTF-8; empty without a reference
    ZrParameterTable m_kParameters;
};
