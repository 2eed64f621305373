// ZrPrecipitationLayer: the radius descriptor, the three thresholds and the update that follows the camera.
#include "world/ZrPrecipitationLayer.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnCamera.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"

#include <cmath>

ZR_SETTING_FLOAT(g_fPrecipitationLayerAngleMult, "ZR_PRECIPITATION_LAYER_ANGLE_MULT", ZrSettings::CATEGORY_TUNABLE,
                 -0.1f);
ZR_SETTING_FLOAT(g_fPrecipitationLayerDistMinThreshold, "ZR_PRECIPITATION_LAYER_DIST_MIN_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 0.001f);
ZR_SETTING_FLOAT(g_fPrecipitationLayerDistMaxThreshold, "ZR_PRECIPITATION_LAYER_DIST_MAX_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 1000.0f);
// Declared with the others; nothing reads it.
ZR_SETTING_BOOL(g_bPrecipitationLayerDisplayRf, "ZR_PRECIPITATION_LAYER_DISPLAY_RF", ZrSettings::CATEGORY_TUNABLE,
                false);

namespace
{
constexpr u16 LAYER_FLAGS = 6;
const ZrConstString16 ATTRIBUTE_RADIUS(u"radius");
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPrecipitationLayer, "ZrPrecipitationLayer", ZrComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPrecipitationLayer, LAYER_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPrecipitationLayer::Descriptor, "ZrPrecipitationLayer::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPrecipitationLayer_Descriptor, LAYER_FLAGS, nullptr)

bool ZrPrecipitationLayer::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return node && stream.ReadFloatAttribute(node, ATTRIBUTE_RADIUS, m_fRadius);
}

bool ZrPrecipitationLayer::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    ZrGameStream::WriteFloatAttribute(node, ATTRIBUTE_RADIUS, m_fRadius);
    return true;
}

bool ZrPrecipitationLayer::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrComponent::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        m_fRadius = static_cast<Descriptor*>(descriptor)->m_fRadius;
    return true;
}

void ZrPrecipitationLayer::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrPrecipitationLayer::Update(ZrUpdateContext& context)
{
    ZrCamera* camera = context.GetCamera();
    EnCamera* engine = camera ? camera->GetEnCamera() : nullptr;
    ZrEntity* owner = ZrRttiKindCast<ZrEntity>(GetOwner());
    if (!engine || !owner)
        return;
    const EnPoint3& t = engine->GetWorldTranslate();
    const ZrVec3 p(t.m_fX, t.m_fY, t.m_fZ);
    const ZrVec3 d(p.m_fX - m_vLastCameraPosition.m_fX, p.m_fY - m_vLastCameraPosition.m_fY,
                   p.m_fZ - m_vLastCameraPosition.m_fZ);
    // From the largest float the movement overflows to infinity: a jump, which keeps the tilt (as NaN would).
    const f32 m = std::sqrt(d.SquaredLength());
    if (m < g_fPrecipitationLayerDistMaxThreshold) {
        if (m > g_fPrecipitationLayerDistMinThreshold) {
            ZrVec3 axis;
            camera->GetWorldUp().Cross(d, axis);
            axis.Unitize();
            owner->SetRotationAngle(g_fPrecipitationLayerAngleMult * m, axis.m_fX, axis.m_fY, axis.m_fZ);
        } else {
            owner->SetRotation(ZrMat3::IDENTITY);
        }
    }
    owner->SetTranslation(p);
    owner->SetScale(m_fRadius);
    m_vLastCameraPosition = p;
}
