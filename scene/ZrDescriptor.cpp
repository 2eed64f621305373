// ZrDescriptor: the descriptor root's fields, its process-wide defaults and its reflection.
#include "scene/ZrDescriptor.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
struct Defaults
{
    ZrPath m_kSourcePath;
    ZrString8 m_strSourceName;
};
Defaults* s_pDefaults = nullptr;

void BuildDescriptor(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrDescriptor, &ZrDescriptor::Prop_GetTagList>(type, "Prop_GetTagList");
    ZrRttiRegisterMethod<ZrDescriptor, &ZrDescriptor::Prop_SetTagList>(type, "Prop_SetTagList");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDescriptor, "ZrDescriptor", ZrRefObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrDescriptor, 6,
                             BuildDescriptor)

ZrDescriptor::ZrDescriptor()
{
    if (!s_pDefaults) {
        ZR_LOG_ERROR("ZrDescriptor static data is not initialized\n");
        return;
    }
    // The members start as the usual defaults (the empty valid path, no name): only others are copied.
    if (!s_pDefaults->m_kSourcePath.IsEmpty() || !s_pDefaults->m_kSourcePath.IsValid())
        m_kSourcePath = s_pDefaults->m_kSourcePath;
    if (!s_pDefaults->m_strSourceName.IsEmpty())
        m_strSourceName = s_pDefaults->m_strSourceName;
}

ZrDescriptor::ZrDescriptor(const ZrDescriptor& other)
    : ZrRefObject(other), m_strName(other.m_strName), m_kTags(other.m_kTags), m_kSourcePath(other.m_kSourcePath),
      m_strSourceName(other.m_strSourceName), m_kParameters(other.m_kParameters)
{
}

void ZrDescriptor::CreateStaticData()
{
    if (s_pDefaults)
        return;
    void* block = ZrAllocator::AllocNoFail(sizeof(Defaults), alignof(Defaults));
    s_pDefaults = new (block) Defaults();
}

void ZrDescriptor::DestroyStaticData()
{
    if (!s_pDefaults)
        return;
    s_pDefaults->~Defaults();
    ZrAllocator::Free(s_pDefaults);
    s_pDefaults = nullptr;
}

bool ZrDescriptor::HasStaticData()
{
    return s_pDefaults != nullptr;
}

bool ZrDescriptor::StreamLoad(ZrGameStream& stream)
{
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrXmlNode* params = node ? node->FindChild(ZrSceneNames::NAME_PARAMS) : nullptr;
    return !params || StreamLoadParams(stream, params);
}

bool ZrDescriptor::StreamLoadParams(ZrGameStream& stream, ZrXmlNode* params)
{
    for (u32 i = 0; i < params->GetChildCount(); ++i) {
        ZrXmlNode* param = params->GetChild(i);
        if (!ZrSameText(param->GetName(), ZrSceneNames::NAME_PARAM))
            continue;
        ZrString8 name;
        ZrString16 value;
        const ZrConstString16& valueName =
            param->HasAttribute(ZrSceneNames::NAME_DEFAULT) ? ZrSceneNames::NAME_DEFAULT : ZrSceneNames::NAME_VALUE;
        if (!stream.ReadStringAttribute(param, ZrSceneNames::NAME_NAME, name) ||
            !stream.ReadRequiredAttribute(param, valueName, value))
            return false;
        m_kParameters.SetParam(name, value);
    }
    return true;
}

bool ZrDescriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    const ZrStringBase16* const names[2] = {&ZrSceneNames::NAME_NAME, &ZrSceneNames::NAME_TAG};
    const ZrString16* values[2];
    ZrGameStream::FindAttributeValues(node, names, values, 2);
    if (values[0] && !stream.ExpandValue(node, ZrSceneNames::NAME_NAME, *values[0], m_strName))
        return false;
    if (!values[1])
        return true;
    ZrString16 text;
    if (!stream.ExpandValue(node, ZrSceneNames::NAME_TAG, *values[1], text))
        return false;
    // Tags are 8-bit: a unit that does not fit would silently become another tag.
    bool narrow = true;
    for (u32 i = 0; i < text.Length(); ++i)
        narrow = narrow && text[i] <= 0xFF;
    if (!narrow || !ZrTagList::Parse(m_kTags, text)) {
        m_kTags.Clear();
        stream.ReportError(
            ZrString8("Error parsing tags from attribute %1 with value \"%2\"").Arg(ZrSceneNames::NAME_TAG).Arg(text));
        return false;
    }
    return true;
}

bool ZrDescriptor::StreamLoadReference(ZrGameStream&)
{
    return true;
}

bool ZrDescriptor::StreamSave(ZrGameStream& stream)
{
    if (m_kParameters.GetCount() == 0)
        return true;
    ZrRefPtr<ZrXmlNode> params = stream.GetCurrentSaveNode()->AddChild(ZrSceneNames::NAME_PARAMS);
    // Sorted by name, so that a saved file does not depend on the table's hash order.
    std::vector<std::pair<ZrString8, ZrString16>> entries;
    m_kParameters.ForEach([&entries](const ZrString8& name, const ZrString16& value) {
        entries.emplace_back(name, value);
    });
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return std::strcmp(a.first.CStr(), b.first.CStr()) < 0;
    });
    for (const auto& entry : entries) {
        ZrRefPtr<ZrXmlNode> param = params->AddChild(ZrSceneNames::NAME_PARAM);
        ZrGameStream::WriteStringAttribute(param.Get(), ZrSceneNames::NAME_NAME, entry.first);
        param->SetAttribute(ZrSceneNames::NAME_VALUE, entry.second);
    }
    return true;
}

bool ZrDescriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!m_strName.IsEmpty())
        ZrGameStream::WriteStringAttribute(node, ZrSceneNames::NAME_NAME, m_strName);
    if (m_kTags.GetCount() != 0)
        node->SetAttribute(ZrSceneNames::NAME_TAG, ZrTagList::ToString(m_kTags));
    return true;
}

bool ZrDescriptor::StreamSaveReference(ZrGameStream&)
{
    return true;
}
