// ZrLight: the light descriptor's XML children by type, and the engine light made from it.
#include "scene/ZrLight.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnLight.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

namespace
{
using namespace ZrSceneNames;

void BuildLightDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrLight::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetAmbient>(type, "Prop_GetAmbient");
    ZrRttiRegisterMethod<D, &D::Prop_SetAmbient>(type, "Prop_SetAmbient");
    ZrRttiRegisterMethod<D, &D::Prop_GetDiffuse>(type, "Prop_GetDiffuse");
    ZrRttiRegisterMethod<D, &D::Prop_SetDiffuse>(type, "Prop_SetDiffuse");
    ZrRttiRegisterMethod<D, &D::Prop_GetSpecular>(type, "Prop_GetSpecular");
    ZrRttiRegisterMethod<D, &D::Prop_SetSpecular>(type, "Prop_SetSpecular");
    ZrRttiRegisterMethod<D, &D::Prop_GetDimmer>(type, "Prop_GetDimmer");
    ZrRttiRegisterMethod<D, &D::Prop_SetDimmer>(type, "Prop_SetDimmer");
    ZrRttiRegisterMethod<D, &D::Prop_GetConstAttenuation>(type, "Prop_GetConstAttenuation");
    ZrRttiRegisterMethod<D, &D::Prop_SetConstAttenuation>(type, "Prop_SetConstAttenuation");
    ZrRttiRegisterMethod<D, &D::Prop_GetLinearAttenuation>(type, "Prop_GetLinearAttenuation");
    ZrRttiRegisterMethod<D, &D::Prop_SetLinearAttenuation>(type, "Prop_SetLinearAttenuation");
    ZrRttiRegisterMethod<D, &D::Prop_GetQuadAttenuation>(type, "Prop_GetQuadAttenuation");
    ZrRttiRegisterMethod<D, &D::Prop_SetQuadAttenuation>(type, "Prop_SetQuadAttenuation");
    ZrRttiRegisterMethod<D, &D::Prop_GetOuterAngle>(type, "Prop_GetOuterAngle");
    ZrRttiRegisterMethod<D, &D::Prop_SetOuterAngle>(type, "Prop_SetOuterAngle");
    ZrRttiRegisterMethod<D, &D::Prop_GetInnerAngle>(type, "Prop_GetInnerAngle");
    ZrRttiRegisterMethod<D, &D::Prop_SetInnerAngle>(type, "Prop_SetInnerAngle");
    ZrRttiRegisterMethod<D, &D::Prop_GetExponent>(type, "Prop_GetExponent");
    ZrRttiRegisterMethod<D, &D::Prop_SetExponent>(type, "Prop_SetExponent");
}

// The children that name the three parameters of a type, or null for a type without them.
const ZrConstString16* ParameterNames(u32 type)
{
    static const ZrConstString16 POINT[] = {NAME_CONST_ATTENUATION, NAME_LINEAR_ATTENUATION,
                                            NAME_QUADRATIC_ATTENUATION};
    static const ZrConstString16 SPOT[] = {NAME_OUTER_ANGLE, NAME_INNER_ANGLE, NAME_EXPONENT};
    return type == ZrDynamicEffect::TYPE_POINT ? POINT : type == ZrDynamicEffect::TYPE_SPOT ? SPOT : nullptr;
}

bool IsLightType(u32 type)
{
    return type == ZrDynamicEffect::TYPE_AMBIENT || type == ZrDynamicEffect::TYPE_POINT ||
           type == ZrDynamicEffect::TYPE_DIRECTIONAL || type == ZrDynamicEffect::TYPE_SPOT;
}

// An absent child leaves the value; a present one must carry the attribute.
bool ReadFloatChild(ZrGameStream& stream, ZrXmlNode* node, const ZrConstString16& name, f32& out)
{
    ZrXmlNode* child = node->FindChild(name);
    return !child || stream.ReadFloatAttribute(child, NAME_VALUE, out);
}

bool ReadColorChild(ZrGameStream& stream, ZrXmlNode* node, const ZrConstString16& name, ZrColor& out)
{
    ZrXmlNode* child = node->FindChild(name);
    return !child || stream.ReadColorAttribute(child, NAME_COLOR, out);
}

void WriteFloatChild(ZrXmlNode* node, const ZrConstString16& name, f32 value)
{
    ZrRefPtr<ZrXmlNode> child = node->AddChild(name);
    ZrGameStream::WriteFloatAttribute(child.Get(), NAME_VALUE, value);
}

void WriteColorChild(ZrXmlNode* node, const ZrConstString16& name, const ZrColor& value)
{
    ZrRefPtr<ZrXmlNode> child = node->AddChild(name);
    ZrGameStream::WriteColorAttribute(child.Get(), NAME_COLOR, value);
}

EnColor ToEngine(const ZrColor& color)
{
    return EnColor(color.GetR(), color.GetG(), color.GetB());
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLight, "ZrLight", ZrDynamicEffect, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrLight, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLight::Descriptor, "ZrLight::Descriptor", ZrDynamicEffect::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrLight_Descriptor, 6, BuildLightDescriptor)

//-----------------------------------------------------------------------------
// ZrLight::Descriptor
//-----------------------------------------------------------------------------

bool ZrLight::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDynamicEffect::Descriptor::StreamLoad(stream))
        return false;
    // The dynamic effect also accepts texture effects: a light of that type fails the load, it does not end the
    // process.
    if (!IsLightType(m_eType)) {
        stream.ReportError(ZrString8("Unknown light type"));
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (const ZrConstString16* names = ParameterNames(m_eType))
        for (u32 i = 0; i < 3; ++i)
            if (!ReadFloatChild(stream, node, names[i], m_afParameters[i]))
                return false;
    return ReadColorChild(stream, node, NAME_AMBIENT, m_kAmbient) &&
           ReadColorChild(stream, node, NAME_DIFFUSE, m_kDiffuse) &&
           ReadColorChild(stream, node, NAME_SPECULAR, m_kSpecular) &&
           ReadFloatChild(stream, node, NAME_DIMMER, m_fDimmer);
}

bool ZrLight::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDynamicEffect::Descriptor::StreamSave(stream))
        return false;
    if (!IsLightType(m_eType))
        ZR_LOG_ERROR("Unknown light type\n");
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (const ZrConstString16* names = ParameterNames(m_eType))
        for (u32 i = 0; i < 3; ++i)
            WriteFloatChild(node, names[i], m_afParameters[i]);
    WriteColorChild(node, NAME_AMBIENT, m_kAmbient);
    WriteColorChild(node, NAME_DIFFUSE, m_kDiffuse);
    WriteColorChild(node, NAME_SPECULAR, m_kSpecular);
    WriteFloatChild(node, NAME_DIMMER, m_fDimmer);
    return true;
}

//-----------------------------------------------------------------------------
// ZrLight
//-----------------------------------------------------------------------------

ZrLight::ZrLight() = default;

ZrLight::~ZrLight() = default;

void ZrLight::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

EnDynamicEffect* ZrLight::CreateEngineEffect(ZrDynamicEffect::Descriptor* descriptor, ZrTaskContext* taskContext,
                                             ZrErrorContext* context)
{
    Descriptor* own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())
                          ? static_cast<Descriptor*>(descriptor)
                          : nullptr;
    if (!own)
        return ZrDynamicEffect::CreateEngineEffect(descriptor, taskContext, context);
    const f32* parameters = own->m_afParameters;
    EnLight* light = nullptr;
    switch (own->m_eType) {
    case TYPE_AMBIENT:
        light = new EnAmbientLight;
        break;
    case TYPE_POINT: {
        EnPointLight* point = new EnPointLight;
        point->SetConstantAttenuation(parameters[0]);
        point->SetLinearAttenuation(parameters[1]);
        point->SetQuadraticAttenuation(parameters[2]);
        light = point;
        break;
    }
    case TYPE_DIRECTIONAL:
        light = new EnDirectionalLight;
        break;
    case TYPE_SPOT: {
        EnSpotLight* spot = new EnSpotLight;
        spot->SetSpotAngle(parameters[0]);
        spot->SetInnerSpotAngle(parameters[1]);
        spot->SetSpotExponent(parameters[2]);
        light = spot;
        break;
    }
    default:
        return ZrDynamicEffect::CreateEngineEffect(descriptor, taskContext, context);
    }
    light->SetAmbientColor(ToEngine(own->m_kAmbient));
    light->SetDiffuseColor(ToEngine(own->m_kDiffuse));
    light->SetSpecularColor(ToEngine(own->m_kSpecular));
    light->SetDimmer(own->m_fDimmer);
    return light;
}
