// ZrDescriptor: the root of every authoring description from which a scene object is created and initialised: name,
// tags, the document it came from and its parameter table. Streaming comes with the object stream.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrTagList.h"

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

    // A descriptor that came from a document is written back as a reference to it.
    bool HasSource() const { return m_kSourcePath.IsValid() && !m_kSourcePath.IsEmpty(); }

    ZrTagList Prop_GetTagList() const { return m_kTags; }
    void Prop_SetTagList(const ZrTagList& tags) { m_kTags = tags; }

    ZrString8 m_strName;
    ZrTagList m_kTags;
    ZrPath m_kSourcePath;
    ZrString8 m_strSourceName;
    ZrParameterTable m_kParameters;
};
