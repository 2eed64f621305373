// ZrTreesWindSource: the wind source's reflected classes, its two required attributes and its hand-over.
#include "render/trees/ZrTreesWindSource.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "render/trees/ZrTreesManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

namespace
{
constexpr u32 WIND_CLASS_INDEX_SOURCE = 12;
constexpr u32 WIND_CLASS_INDEX_DESCRIPTOR = 16;
constexpr ZrConstString16 WIND_NAME_STRENGTH{u"strength"};
constexpr ZrConstString16 WIND_NAME_DIRECTION{u"direction"};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesWindSource, "ZrTreesWindSource", ZrSceneObject, RTTI_MODULE_TREES,
                             WIND_CLASS_INDEX_SOURCE, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesWindSource::Descriptor, "ZrTreesWindSource::Descriptor",
                             ZrSceneObject::Descriptor, RTTI_MODULE_TREES, WIND_CLASS_INDEX_DESCRIPTOR, 6, nullptr)

bool ZrTreesWindSource::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    m_strStrengthText.Clear();
    return stream.ReadFloatAttribute(node, WIND_NAME_STRENGTH, m_fStrength, &m_strStrengthText) &&
           stream.ReadVectorAttribute(node, WIND_NAME_DIRECTION, m_kDirection);
}

bool ZrTreesWindSource::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteFloatAttribute(node, WIND_NAME_STRENGTH, m_fStrength, m_strStrengthText);
    ZrGameStream::WriteVectorAttribute(node, WIND_NAME_DIRECTION, m_kDirection);
    return true;
}

void ZrTreesWindSource::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrTreesWindSource::Initialize(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrSceneObject::Initialize(descriptor, context))
        return false;
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (!manager || !descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    manager->SetWindStrength(own->m_fStrength);
    const f32 direction[3] = {own->m_kDirection.m_fX, own->m_kDirection.m_fY, own->m_kDirection.m_fZ};
    manager->SetWindDirection(direction);
    return true;
}
