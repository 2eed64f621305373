// ZrTreesSettingPoint: the setting point's stream form, its blend into the trees' projected colour and the
// controller's reflected class.
#include "render/trees/ZrTreesSettingPoint.h"

#include "app/ZrGameStream.h"
#include "core/ZrColor.h"
#include "core/ZrXmlNode.h"
#include "render/trees/ZrTreesManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

namespace
{
constexpr u32 SETTING_CLASS_INDEX_POINT = 34;
constexpr u32 SETTING_CLASS_INDEX_CONTROLLER = 35;
constexpr ZrConstString16 SETTING_NAME_PROJECTED_COLOR{u"projected_color"};
constexpr ZrConstString16 SETTING_NAME_VALUE{u"value"};

bool IsController(ZrObject* target)
{
    return target && ZrRttiClass::IsKindOf(target->GetRtti(), ZrTreesSettingController::GetStaticRtti());
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesSettingController, "ZrTreesSettingController", ZrEntity, RTTI_MODULE_TREES,
                             SETTING_CLASS_INDEX_CONTROLLER, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesSettingPoint, "ZrTreesSettingPoint", ZrInterpolationPoint, RTTI_MODULE_TREES,
                             SETTING_CLASS_INDEX_POINT, 6, nullptr)

ZrTreesSettingPoint::ZrTreesSettingPoint() : ZrInterpolationPoint(1) {}

bool ZrTreesSettingPoint::GetTreesProjectedColour(f32* colour)
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (!manager)
        return false;
    for (int i = 0; i < 3; ++i)
        colour[i] = manager->GetRenderInfo().m_afProjectedColour[i];
    return true;
}

void ZrTreesSettingPoint::SetTreesProjectedColour(const f32* colour)
{
    if (ZrTreesManager* manager = ZrTreesManager::GetInstance())
        for (int i = 0; i < 3; ++i)
            manager->GetRenderInfo().m_afProjectedColour[i] = colour[i];
}

bool ZrTreesSettingPoint::Load(ZrGameStream& stream)
{
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrXmlNode* child = node ? node->FindChild(SETTING_NAME_PROJECTED_COLOR) : nullptr;
    if (!child)
        return true;
    ZrColor colour;
    if (!stream.ReadColorAttribute(child, SETTING_NAME_VALUE, colour))
        return false;
    SetProjectedColour(colour.m_fR, colour.m_fG, colour.m_fB);
    return true;
}

bool ZrTreesSettingPoint::Save(ZrGameStream& stream)
{
    if (!(m_uMask & FLAG_PROJECTED_COLOUR))
        return true;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    ZrRefPtr<ZrXmlNode> child = node->AddChild(SETTING_NAME_PROJECTED_COLOR);
    ZrGameStream::WriteColorAttribute(child.Get(), SETTING_NAME_VALUE,
                                      ZrColor(m_kProjectedColour[0], m_kProjectedColour[1], m_kProjectedColour[2]));
    return true;
}

void ZrTreesSettingPoint::AddChangeFlags(const ZrInterpolationPoint& source, u32 bits)
{
    ZrInterpolationPoint::AddChangeFlags(source, bits);
    if (ZrRttiClass::IsKindOf(source.GetRtti(), GetStaticRtti()))
        for (int i = 0; i < 3; ++i)
            m_kProjectedColour[i] = static_cast<const ZrTreesSettingPoint&>(source).m_kProjectedColour[i];
}

void ZrTreesSettingPoint::Capture(ZrObject* target)
{
    if (IsController(target))
        GetTreesProjectedColour(m_kProjectedColour);
}

void ZrTreesSettingPoint::Apply(ZrObject* target)
{
    if (IsController(target) && (m_uMask & FLAG_PROJECTED_COLOUR))
        SetTreesProjectedColour(m_kProjectedColour);
}

void ZrTreesSettingPoint::BeginBlend()
{
    m_kProjectedColour[0] = m_kProjectedColour[1] = m_kProjectedColour[2] = 0.0f;
}

void ZrTreesSettingPoint::Accumulate(const ZrInterpolationPoint& point, const f32* weights, u32 weightCount)
{
    if (!(m_uMask & FLAG_PROJECTED_COLOUR) || !weights || weightCount == 0 ||
        !ZrRttiClass::IsKindOf(point.GetRtti(), GetStaticRtti()))
        return;
    const f32* other = static_cast<const ZrTreesSettingPoint&>(point).m_kProjectedColour;
    for (int i = 0; i < 3; ++i)
        m_kProjectedColour[i] += weights[0] * other[i];
}
