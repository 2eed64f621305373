// Points of the scene framework and the visibility switches: loading, capture and application of each point's
// channels, their blends, and each switch's rule over the level's scene objects.
#include "scene/ZrSwitchObject.h"

#include "app/ZrEntity.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "app/ZrTexture.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnLight.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrDynamicEffect.h"
#include "scene/ZrLight.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"

#include <cmath>
#include <vector>

namespace
{
const ZrConstString16 NODE_CONST_ATTENUATION(u"const_attenuation");
const ZrConstString16 NODE_LINEAR_ATTENUATION(u"linear_attenuation");
const ZrConstString16 NODE_QUADRATIC_ATTENUATION(u"quadratic_attenuation");
const ZrConstString16 NODE_INNER_ANGLE(u"inner_angle");
const ZrConstString16 NODE_OUTER_ANGLE(u"outer_angle");
const ZrConstString16 NODE_EXPONENT(u"exponent");
const ZrConstString16 NODE_AMBIENT(u"ambient");
const ZrConstString16 NODE_DIFFUSE(u"diffuse");
const ZrConstString16 NODE_SPECULAR(u"specular");
const ZrConstString16 NODE_DIMMER(u"dimmer");
const ZrConstString16 NODE_KEY_VALUE(u"key_value");
const ZrConstString16 ATTRIBUTE_COLOR(u"color");
const ZrConstString16 ATTRIBUTE_MAP(u"map");
const ZrConstString16 ATTRIBUTE_SHOW_TAG = ZrSceneNames::NAME_SHOW_TAG;
const ZrConstString16 ATTRIBUTE_HIDE_TAG(u"hide_tag");
const ZrConstString16 ATTRIBUTE_CASTER_SHOW_TAG(u"caster_show_tag");
const ZrConstString16 ATTRIBUTE_CASTER_HIDE_TAG(u"caster_hide_tag");
const ZrConstString16 ATTRIBUTE_RECEIVER_SHOW_TAG(u"receiver_show_tag");
const ZrConstString16 ATTRIBUTE_RECEIVER_HIDE_TAG(u"receiver_hide_tag");

const ZrConstString16 SCALAR_NODES[ZrLightPoint::SCALAR_COUNT] = {NODE_CONST_ATTENUATION, NODE_LINEAR_ATTENUATION,
                                                                   NODE_QUADRATIC_ATTENUATION, NODE_INNER_ANGLE,
                                                                   NODE_OUTER_ANGLE, NODE_EXPONENT};
const ZrConstString16 COLOR_NODES[3] = {NODE_AMBIENT, NODE_DIFFUSE, NODE_SPECULAR};
const ZrConstString16 TWO_TAGS[2] = {ATTRIBUTE_SHOW_TAG, ATTRIBUTE_HIDE_TAG};
const ZrConstString16 TEXTURE_ATTRIBUTES[3] = {ATTRIBUTE_MAP, ATTRIBUTE_SHOW_TAG, ATTRIBUTE_HIDE_TAG};
const ZrConstString16 SHADOW_TAGS[4] = {ATTRIBUTE_CASTER_SHOW_TAG, ATTRIBUTE_CASTER_HIDE_TAG,
                                        ATTRIBUTE_RECEIVER_SHOW_TAG, ATTRIBUTE_RECEIVER_HIDE_TAG};

constexpr u32 SCALAR_FIRST_BIT = 3;
constexpr u32 COLOR_FIRST_BIT = 9;
constexpr u32 DIMMER_BIT = 12;
constexpr u32 POINT_CHANNELS = ZrLightPoint::CHANNEL_CONST_ATTENUATION | ZrLightPoint::CHANNEL_LINEAR_ATTENUATION |
                               ZrLightPoint::CHANNEL_QUADRATIC_ATTENUATION;
constexpr u32 SPOT_CHANNELS =
    ZrLightPoint::CHANNEL_INNER_ANGLE | ZrLightPoint::CHANNEL_OUTER_ANGLE | ZrLightPoint::CHANNEL_EXPONENT;
constexpr u8 EFFECT_POINT_LIGHT = 2;
constexpr u8 EFFECT_SPOT_LIGHT = 4;
constexpr u8 EFFECT_FIRST_NON_LIGHT = 8;
constexpr u8 MESH_VISIBILITY_BIT = 0x80;
constexpr u32 GRAPH_UPDATE_REQUEST = 0x8 | 0x80;

void AddScaled(ZrVec3& sum, const ZrVec3& v, f32 weight)
{
    sum.m_fX += v.m_fX * weight;
    sum.m_fY += v.m_fY * weight;
    sum.m_fZ += v.m_fZ * weight;
}

ZrVec3 ToVec(const EnColor& color)
{
    return ZrVec3(color.m_fR, color.m_fG, color.m_fB);
}

EnColor ToColor(const ZrVec3& v)
{
    return EnColor(v.GetX(), v.GetY(), v.GetZ());
}

// The engine light of a light target, with its type code; null (logged) when the target holds no light.
EnLight* EngineLightOf(ZrObject* target, u8& type, const char* what)
{
    ZrSceneObject* object = ZrSceneObjectPoint::ResolveTarget(target, ZrLight::GetStaticRtti());
    EnDynamicEffect* effect = object ? static_cast<ZrLight*>(object)->GetEngineEffect() : nullptr;
    type = effect ? effect->GetEffectType() : EFFECT_FIRST_NON_LIGHT;
    if (type >= EFFECT_FIRST_NON_LIGHT) {
        if (object)
            ZR_LOG_ERROR("ZrLightPoint::%s - the target is not a light\n", what);
        return nullptr;
    }
    return static_cast<EnLight*>(effect);
}

bool HasTag(const ZrObject* object, const ZrString8& tag)
{
    return !tag.IsEmpty() && ZrTagList::ContainsName(object->GetTags(), tag);
}

template <class D>
D* OwnDescriptor(ZrDescriptor* descriptor)
{
    return ZrRttiKindCast<D>(descriptor);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSceneObjectPoint, "ZrSceneObjectPoint", ZrInterpolationPoint, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrSceneObjectPoint, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLightPoint, "ZrLightPoint", ZrSceneObjectPoint, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrLightPoint, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSwitchPoint, "ZrSwitchPoint", ZrInterpolationPoint, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrSwitchPoint, 6, nullptr)
// The base switch is abstract: only its subclasses are made by name.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSwitchObject, "ZrSwitchObject", ZrLevelComponent, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrSwitchObject, 7, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSwitchObject::Descriptor, "ZrSwitchObject::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrSwitchObject_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMeshVisibilitySwitch, "ZrMeshVisibilitySwitch", ZrSwitchObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrMeshVisibilitySwitch, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMeshVisibilitySwitch::Descriptor, "ZrMeshVisibilitySwitch::Descriptor",
                             ZrSwitchObject::Descriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrMeshVisibilitySwitch_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTextureVisibilitySwitch, "ZrTextureVisibilitySwitch", ZrSwitchObject,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrTextureVisibilitySwitch, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTextureVisibilitySwitch::Descriptor, "ZrTextureVisibilitySwitch::Descriptor",
                             ZrSwitchObject::Descriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrTextureVisibilitySwitch_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLightVisibilitySwitch, "ZrLightVisibilitySwitch", ZrSwitchObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrLightVisibilitySwitch, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLightVisibilitySwitch::Descriptor, "ZrLightVisibilitySwitch::Descriptor",
                             ZrSwitchObject::Descriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrLightVisibilitySwitch_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrShadowSwitch, "ZrShadowSwitch", ZrSwitchObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrShadowSwitch, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrShadowSwitch::Descriptor, "ZrShadowSwitch::Descriptor", ZrSwitchObject::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrShadowSwitch_Descriptor, 6, nullptr)

//-----------------------------------------------------------------------------
// ZrSceneObjectPoint
//-----------------------------------------------------------------------------

ZrSceneObject* ZrSceneObjectPoint::ResolveTarget(ZrObject* target, const ZrRttiGenericClass* type)
{
    if (!target)
        return nullptr;
    if (ZrRttiClass::IsKindOf(target->GetRtti(), type))
        return static_cast<ZrSceneObject*>(target);
    if (ZrEntity* entity = ZrEntity::DynamicCast(target)) {
        ZrSceneObject* object = entity->GetSceneObject();
        if (object && ZrRttiClass::IsKindOf(object->GetRtti(), type))
            return object;
    }
    ZR_LOG_ERROR("Could not get a target of type \"%s\" from \"%s\"\n", type->GetTypeName(), target->GetName().CStr());
    return nullptr;
}

bool ZrSceneObjectPoint::LoadTransform(ZrGameStream& stream)
{
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    if (ZrXmlNode* child = node->FindChild(ZrSceneNames::NAME_TRANSLATION)) {
        if (!stream.ReadVectorAttribute(child, ZrSceneNames::NAME_VALUE, m_vTranslation))
            return false;
        m_uMask |= CHANNEL_TRANSLATION;
    }
    if (ZrXmlNode* child = node->FindChild(ZrSceneNames::NAME_ROTATION)) {
        ZrMat3 rotation;
        if (!stream.ReadRotationAttribute(child, ZrSceneNames::NAME_VALUE, rotation))
            return false;
        m_kRotation = ZrQuaternion::FromMatrix(rotation);
        m_uMask |= CHANNEL_ROTATION;
    }
    if (ZrXmlNode* child = node->FindChild(ZrSceneNames::NAME_SCALE)) {
        if (!stream.ReadFloatAttribute(child, ZrSceneNames::NAME_VALUE, m_fScale))
            return false;
        m_uMask |= CHANNEL_SCALE;
    }
    return true;
}

void ZrSceneObjectPoint::SaveTransform(ZrGameStream& stream)
{
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return;
    if (m_uMask & CHANNEL_TRANSLATION)
        ZrGameStream::WriteVectorAttribute(node->AddChild(ZrSceneNames::NAME_TRANSLATION).Get(),
                                           ZrSceneNames::NAME_VALUE, m_vTranslation);
    if (m_uMask & CHANNEL_ROTATION) {
        ZrMat3 rotation;
        m_kRotation.ToMat3(rotation);
        ZrGameStream::WriteMatrixAttribute(node->AddChild(ZrSceneNames::NAME_ROTATION).Get(), ZrSceneNames::NAME_VALUE,
                                           rotation);
    }
    if (m_uMask & CHANNEL_SCALE)
        ZrGameStream::WriteFloatAttribute(node->AddChild(ZrSceneNames::NAME_SCALE).Get(), ZrSceneNames::NAME_VALUE,
                                          m_fScale);
}

bool ZrSceneObjectPoint::Load(ZrGameStream& stream)
{
    return LoadTransform(stream);
}

bool ZrSceneObjectPoint::Save(ZrGameStream& stream)
{
    SaveTransform(stream);
    return stream.GetCurrentSaveNode() != nullptr;
}

void ZrSceneObjectPoint::AddChangeFlags(const ZrInterpolationPoint& source, u32 bits)
{
    ZrInterpolationPoint::AddChangeFlags(source, bits);
    if (!ZrRttiClass::IsKindOf(source.GetRtti(), ZrSceneObjectPoint::GetStaticRtti()))
        return;
    const ZrSceneObjectPoint& other = static_cast<const ZrSceneObjectPoint&>(source);
    if (bits & CHANNEL_TRANSLATION)
        m_vTranslation = other.m_vTranslation;
    if (bits & CHANNEL_ROTATION)
        m_kRotation = other.m_kRotation;
    if (bits & CHANNEL_SCALE)
        m_fScale = other.m_fScale;
}

void ZrSceneObjectPoint::Capture(ZrObject* target)
{
    ZrSceneObject* object = ResolveTarget(target, ZrSceneObject::GetStaticRtti());
    ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
    if (!root)
        return;
    m_vTranslation = root->GetLocalTranslation();
    m_kRotation = ZrQuaternion::FromMatrix(root->GetLocalRotation());
    m_fScale = root->GetLocalScale();
    m_uMask |= CHANNEL_TRANSLATION | CHANNEL_ROTATION | CHANNEL_SCALE;
}

void ZrSceneObjectPoint::Apply(ZrObject* target)
{
    ZrSceneObject* object = ResolveTarget(target, ZrSceneObject::GetStaticRtti());
    ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
    if (!root)
        return;
    if (m_uMask & CHANNEL_TRANSLATION)
        root->SetLocalTranslation(m_vTranslation);
    if (m_uMask & CHANNEL_ROTATION) {
        ZrMat3 rotation;
        m_kRotation.ToMat3(rotation);
        root->SetLocalRotation(rotation);
    }
    if (m_uMask & CHANNEL_SCALE)
        root->SetLocalScale(m_fScale);
}

void ZrSceneObjectPoint::BeginBlend()
{
    m_vTranslation = ZrVec3(0.0f, 0.0f, 0.0f);
    m_kRotation = ZrQuaternion(0.0f, 0.0f, 0.0f, 0.0f);
    m_fScale = 0.0f;
}

// An attribute adds only where both points hold it, so an average is the mean over the points that define it.
void ZrSceneObjectPoint::Accumulate(const ZrInterpolationPoint& point, const f32* weights, u32 weightCount)
{
    if (!ZrRttiClass::IsKindOf(point.GetRtti(), ZrSceneObjectPoint::GetStaticRtti()))
        return;
    const ZrSceneObjectPoint& other = static_cast<const ZrSceneObjectPoint&>(point);
    const u32 both = m_uMask & other.m_uMask;
    if (both & CHANNEL_TRANSLATION)
        AddScaled(m_vTranslation, other.m_vTranslation, weights[0]);
    if (both & CHANNEL_SCALE)
        m_fScale += other.m_fScale * WeightOf(weights, weightCount, 2);
}

void ZrSceneObjectPoint::AfterAccumulate(const ZrInterpolationPoint& point)
{
    if (!ZrRttiClass::IsKindOf(point.GetRtti(), ZrSceneObjectPoint::GetStaticRtti()))
        return;
    const ZrSceneObjectPoint& other = static_cast<const ZrSceneObjectPoint&>(point);
    if (m_uMask & other.m_uMask & CHANNEL_ROTATION) {
        m_kRotation.m_fW += other.m_kRotation.m_fW;
        m_kRotation.m_fX += other.m_kRotation.m_fX;
        m_kRotation.m_fY += other.m_kRotation.m_fY;
        m_kRotation.m_fZ += other.m_kRotation.m_fZ;
    }
}

void ZrSceneObjectPoint::EndBlend()
{
    if (m_uMask & CHANNEL_ROTATION)
        m_kRotation.Normalize();
}

void ZrSceneObjectPoint::FinishPair(const ZrInterpolationPoint& p, const ZrInterpolationPoint& q, f32 t)
{
    if (!(m_uMask & CHANNEL_ROTATION) || !ZrRttiClass::IsKindOf(p.GetRtti(), ZrSceneObjectPoint::GetStaticRtti()) ||
        !ZrRttiClass::IsKindOf(q.GetRtti(), ZrSceneObjectPoint::GetStaticRtti()))
        return;
    const ZrQuaternion& a = static_cast<const ZrSceneObjectPoint&>(p).m_kRotation;
    ZrQuaternion b = static_cast<const ZrSceneObjectPoint&>(q).m_kRotation;
    f32 dot = a.Dot(b);
    if (dot <= 0.0f) {
        b = ZrQuaternion(-b.m_fW, -b.m_fX, -b.m_fY, -b.m_fZ);
        dot = -dot;
    }
    // Spherical blend; nearly parallel rotations blend linearly, where the sine would vanish.
    f32 wa = 1.0f - t;
    f32 wb = t;
    if (dot < 0.9995f) {
        const f32 angle = std::acos(std::fmin(dot, 1.0f));
        const f32 sine = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    m_kRotation = ZrQuaternion(wa * a.m_fW + wb * b.m_fW, wa * a.m_fX + wb * b.m_fX, wa * a.m_fY + wb * b.m_fY,
                               wa * a.m_fZ + wb * b.m_fZ);
    if (dot >= 0.9995f)
        m_kRotation.Normalize();
}

//-----------------------------------------------------------------------------
// ZrLightPoint
//-----------------------------------------------------------------------------

ZrLightPoint::ZrLightPoint() : ZrSceneObjectPoint(13) {}

bool ZrLightPoint::Load(ZrGameStream& stream)
{
    if (!LoadTransform(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    for (u32 i = 0; i < SCALAR_COUNT; ++i) {
        ZrXmlNode* child = node->FindChild(SCALAR_NODES[i]);
        if (!child)
            continue;
        if (!stream.ReadFloatAttribute(child, ZrSceneNames::NAME_VALUE, m_afScalars[i]))
            return false;
        m_uMask |= 1u << (SCALAR_FIRST_BIT + i);
    }
    for (u32 i = 0; i < 3; ++i) {
        ZrXmlNode* child = node->FindChild(COLOR_NODES[i]);
        if (!child)
            continue;
        ZrColor color;
        if (!stream.ReadColorAttribute(child, ATTRIBUTE_COLOR, color))
            return false;
        m_avColors[i] = ZrVec3(color.GetR(), color.GetG(), color.GetB());
        m_uMask |= 1u << (COLOR_FIRST_BIT + i);
    }
    if (ZrXmlNode* child = node->FindChild(NODE_DIMMER)) {
        if (!stream.ReadFloatAttribute(child, ZrSceneNames::NAME_VALUE, m_fDimmer))
            return false;
        m_uMask |= CHANNEL_DIMMER;
    }
    if ((m_uMask & POINT_CHANNELS) && (m_uMask & SPOT_CHANNELS)) {
        stream.ReportError(ZrString8("Target light has both point and spot attributes"));
        return false;
    }
    return true;
}

bool ZrLightPoint::Save(ZrGameStream& stream)
{
    SaveTransform(stream);
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    // Angles and exponent first, then the attenuations, as the tools write them.
    static constexpr u32 ORDER[SCALAR_COUNT] = {3, 4, 5, 0, 1, 2};
    for (u32 i : ORDER)
        if (m_uMask & (1u << (SCALAR_FIRST_BIT + i)))
            ZrGameStream::WriteFloatAttribute(node->AddChild(SCALAR_NODES[i]).Get(), ZrSceneNames::NAME_VALUE,
                                              m_afScalars[i]);
    for (u32 i = 0; i < 3; ++i)
        if (m_uMask & (1u << (COLOR_FIRST_BIT + i)))
            ZrGameStream::WriteColorAttribute(node->AddChild(COLOR_NODES[i]).Get(), ATTRIBUTE_COLOR,
                                              ZrColor(m_avColors[i].GetX(), m_avColors[i].GetY(),
                                                      m_avColors[i].GetZ()));
    if (m_uMask & CHANNEL_DIMMER)
        ZrGameStream::WriteFloatAttribute(node->AddChild(NODE_DIMMER).Get(), ZrSceneNames::NAME_VALUE, m_fDimmer);
    return true;
}

void ZrLightPoint::AddChangeFlags(const ZrInterpolationPoint& source, u32 bits)
{
    ZrSceneObjectPoint::AddChangeFlags(source, bits);
    if (!ZrRttiClass::IsKindOf(source.GetRtti(), ZrLightPoint::GetStaticRtti()))
        return;
    const ZrLightPoint& other = static_cast<const ZrLightPoint&>(source);
    for (u32 i = 0; i < SCALAR_COUNT; ++i)
        if (bits & (1u << (SCALAR_FIRST_BIT + i)))
            m_afScalars[i] = other.m_afScalars[i];
    for (u32 i = 0; i < 3; ++i)
        if (bits & (1u << (COLOR_FIRST_BIT + i)))
            m_avColors[i] = other.m_avColors[i];
    if (bits & CHANNEL_DIMMER)
        m_fDimmer = other.m_fDimmer;
}

void ZrLightPoint::Capture(ZrObject* target)
{
    ZrSceneObjectPoint::Capture(target);
    u8 type = 0;
    EnLight* light = EngineLightOf(target, type, "ReadAttributes");
    if (!light)
        return;
    m_avColors[0] = ToVec(light->GetAmbientColor());
    m_avColors[1] = ToVec(light->GetDiffuseColor());
    m_avColors[2] = ToVec(light->GetSpecularColor());
    m_fDimmer = light->GetDimmer();
    m_uMask |= CHANNEL_AMBIENT | CHANNEL_DIFFUSE | CHANNEL_SPECULAR | CHANNEL_DIMMER;
    if (type == EFFECT_SPOT_LIGHT) {
        const EnSpotLight* spot = static_cast<const EnSpotLight*>(light);
        m_afScalars[3] = spot->GetInnerSpotAngle();
        m_afScalars[4] = spot->GetSpotAngle();
        m_afScalars[5] = spot->GetSpotExponent();
        m_uMask |= SPOT_CHANNELS;
    } else if (type == EFFECT_POINT_LIGHT) {
        const EnPointLight* point = static_cast<const EnPointLight*>(light);
        m_afScalars[0] = point->GetConstantAttenuation();
        m_afScalars[1] = point->GetLinearAttenuation();
        m_afScalars[2] = point->GetQuadraticAttenuation();
        m_uMask |= POINT_CHANNELS;
    }
}

void ZrLightPoint::Apply(ZrObject* target)
{
    ZrSceneObjectPoint::Apply(target);
    u8 type = 0;
    EnLight* light = EngineLightOf(target, type, "WriteAttributes");
    if (!light)
        return;
    if (m_uMask & CHANNEL_AMBIENT)
        light->SetAmbientColor(ToColor(m_avColors[0]));
    if (m_uMask & CHANNEL_DIFFUSE)
        light->SetDiffuseColor(ToColor(m_avColors[1]));
    if (m_uMask & CHANNEL_SPECULAR)
        light->SetSpecularColor(ToColor(m_avColors[2]));
    if (m_uMask & CHANNEL_DIMMER)
        light->SetDimmer(m_fDimmer);
    if (type == EFFECT_SPOT_LIGHT) {
        EnSpotLight* spot = static_cast<EnSpotLight*>(light);
        if (m_uMask & CHANNEL_INNER_ANGLE)
            spot->SetInnerSpotAngle(m_afScalars[3]);
        if (m_uMask & CHANNEL_OUTER_ANGLE)
            spot->SetSpotAngle(m_afScalars[4]);
        if (m_uMask & CHANNEL_EXPONENT)
            spot->SetSpotExponent(m_afScalars[5]);
    } else if (type == EFFECT_POINT_LIGHT) {
        EnPointLight* point = static_cast<EnPointLight*>(light);
        if (m_uMask & CHANNEL_CONST_ATTENUATION)
            point->SetConstantAttenuation(m_afScalars[0]);
        if (m_uMask & CHANNEL_LINEAR_ATTENUATION)
            point->SetLinearAttenuation(m_afScalars[1]);
        if (m_uMask & CHANNEL_QUADRATIC_ATTENUATION)
            point->SetQuadraticAttenuation(m_afScalars[2]);
    }
}

void ZrLightPoint::BeginBlend()
{
    ZrSceneObjectPoint::BeginBlend();
    for (f32& value : m_afScalars)
        value = 0.0f;
    for (ZrVec3& color : m_avColors)
        color = ZrVec3(0.0f, 0.0f, 0.0f);
    m_fDimmer = 0.0f;
}

void ZrLightPoint::Accumulate(const ZrInterpolationPoint& point, const f32* weights, u32 weightCount)
{
    ZrSceneObjectPoint::Accumulate(point, weights, weightCount);
    if (!ZrRttiClass::IsKindOf(point.GetRtti(), ZrLightPoint::GetStaticRtti()))
        return;
    const ZrLightPoint& other = static_cast<const ZrLightPoint&>(point);
    const u32 both = m_uMask & other.m_uMask;
    for (u32 i = 0; i < SCALAR_COUNT; ++i) {
        const u32 bit = SCALAR_FIRST_BIT + i;
        if (both & (1u << bit))
            m_afScalars[i] += other.m_afScalars[i] * WeightOf(weights, weightCount, bit);
    }
    for (u32 i = 0; i < 3; ++i) {
        const u32 bit = COLOR_FIRST_BIT + i;
        if (both & (1u << bit))
            AddScaled(m_avColors[i], other.m_avColors[i], WeightOf(weights, weightCount, bit));
    }
    if (both & CHANNEL_DIMMER)
        m_fDimmer += other.m_fDimmer * WeightOf(weights, weightCount, DIMMER_BIT);
}

//-----------------------------------------------------------------------------
// ZrSwitchPoint
//-----------------------------------------------------------------------------

bool ZrSwitchPoint::Load(ZrGameStream& stream)
{
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    if (ZrXmlNode* child = node->FindChild(NODE_KEY_VALUE)) {
        if (!stream.ReadFloatAttribute(child, ZrSceneNames::NAME_VALUE, m_fKeyValue))
            return false;
        m_uMask |= 1;
    }
    return true;
}

bool ZrSwitchPoint::Save(ZrGameStream& stream)
{
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    ZrGameStream::WriteFloatAttribute(node->AddChild(NODE_KEY_VALUE).Get(), ZrSceneNames::NAME_VALUE, m_fKeyValue);
    return true;
}

void ZrSwitchPoint::AddChangeFlags(const ZrInterpolationPoint& source, u32 bits)
{
    ZrInterpolationPoint::AddChangeFlags(source, bits);
    if (ZrRttiClass::IsKindOf(source.GetRtti(), ZrSwitchPoint::GetStaticRtti()))
        m_fKeyValue = static_cast<const ZrSwitchPoint&>(source).m_fKeyValue;
}

// A point without the key channel (the value captured when binding) writes nothing, so unbinding at teardown
// does not switch the level's objects off.
void ZrSwitchPoint::Apply(ZrObject* target)
{
    if (!(m_uMask & 1) || !target || !ZrRttiClass::IsKindOf(target->GetRtti(), ZrSwitchObject::GetStaticRtti()))
        return;
    ZrSwitchObject* switchObject = static_cast<ZrSwitchObject*>(target);
    if (m_fKeyValue > 0.5f) {
        if (switchObject->GetStateCode() != ZrSwitchObject::STATE_ON)
            switchObject->SetOn();
    } else if (m_fKeyValue < 0.5f) {
        if (switchObject->GetStateCode() != ZrSwitchObject::STATE_OFF)
            switchObject->SetOff();
    }
}

void ZrSwitchPoint::Accumulate(const ZrInterpolationPoint& point, const f32* weights, u32)
{
    if (ZrRttiClass::IsKindOf(point.GetRtti(), ZrSwitchPoint::GetStaticRtti()))
        m_fKeyValue += static_cast<const ZrSwitchPoint&>(point).m_fKeyValue * weights[0];
}

//-----------------------------------------------------------------------------
// ZrSwitchObject
//-----------------------------------------------------------------------------

bool ZrSwitchObject::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    m_kInterpolator = ZrLoadEmbeddedInterpolator(stream);
    return m_kInterpolator != nullptr;
}

bool ZrSwitchObject::Descriptor::StreamSave(ZrGameStream& stream)
{
    return ZrDescriptor::StreamSave(stream) && ZrSaveEmbeddedInterpolator(stream, m_kInterpolator.Get());
}

ZrSwitchObject::ZrSwitchObject() = default;

ZrSwitchObject::~ZrSwitchObject()
{
    Unsubscribe();
}

bool ZrSwitchObject::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrLevelComponent::StreamInit(descriptor, context))
        return false;
    Descriptor* own = OwnDescriptor<Descriptor>(descriptor);
    m_kInterpolator = own ? own->m_kInterpolator : ZrRefPtr<ZrInterpolator>();
    if (!m_kInterpolator) {
        if (context)
            context->ReportError(ZrString8("ZrSwitchObject::StreamInit error: NULL interpolator pointer"));
        return false;
    }
    return true;
}

void ZrSwitchObject::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrSwitchObject::PreUpdate(ZrUpdateContext& context)
{
    if (!m_kInterpolator) {
        ZR_LOG_WARNING("%s", "ZrSwitchObject::Update warning: NULL interpolator pointer\n");
        return;
    }
    m_kInterpolator->Update(context);
}

bool ZrSwitchObject::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    if (!m_kInterpolator) {
        ZR_LOG_ERROR("%s", "ZrSwitchObject::OnTargetAttach error: NULL interpolator pointer\n");
        return false;
    }
    m_kInterpolator->SetTarget(this);
    if (!GetLevel()) {
        ZR_LOG_WARNING("%s", "ZrSwitchObject::OnTargetAttach error: NULL level\n");
        return false;
    }
    Subscribe();
    return true;
}

// Every detach ends the subscription and the binding: the level's list holds no reference to the switch.
bool ZrSwitchObject::OnTargetDetach(bool bulk)
{
    Unsubscribe();
    if (m_kInterpolator)
        m_kInterpolator->SetTarget(nullptr);
    if (!ZrLevelComponent::OnTargetDetach(bulk))
        return false;
    if (!m_kInterpolator && !bulk) {
        ZR_LOG_WARNING("%s", "ZrSwitchObject::OnTargetDetach warning: NULL interpolator pointer\n");
        return false;
    }
    return true;
}

void ZrSwitchObject::Subscribe()
{
    Unsubscribe();
    if (ZrLevel* level = GetLevel()) {
        level->GetObjectAttachedDelegates().Add(ZrDelegate(this, &ZrSwitchObject::SceneObjectAttached));
        m_pSubscribedLevel = level;
    }
}

void ZrSwitchObject::Unsubscribe()
{
    if (m_pSubscribedLevel)
        m_pSubscribedLevel->GetObjectAttachedDelegates().Remove(
            ZrDelegate(this, &ZrSwitchObject::SceneObjectAttached));
    m_pSubscribedLevel = nullptr;
}

void ZrSwitchObject::SceneObjectAttached(void* self, void* object, void*)
{
    static_cast<ZrSwitchObject*>(self)->OnSceneObjectAttached(static_cast<ZrSceneObject*>(object));
}

void ZrSwitchObject::SetOn()
{
    m_iState = STATE_ON;
    ApplyOn();
}

void ZrSwitchObject::SetOff()
{
    m_iState = STATE_OFF;
    ApplyOff();
}

void ZrSwitchObject::GetState(bool& valid, bool& on) const
{
    valid = m_iState != STATE_UNSET;
    on = m_iState == STATE_ON;
}

void ZrSwitchObject::ApplyOn()
{
    ApplyToLevel(true);
}

void ZrSwitchObject::ApplyOff()
{
    ApplyToLevel(false);
}

void ZrSwitchObject::ApplyToLevel(bool on)
{
    ZrLevel* level = GetLevel();
    if (!level)
        return;
    for (u32 i = 0; i < level->GetSceneObjectCount(); ++i)
        if (ZrSceneObject* object = level->GetSceneObject(i))
            ApplyRule(object, on);
}

void ZrSwitchObject::OnSceneObjectAttached(ZrSceneObject* object)
{
    if (!object || m_iState == STATE_UNSET)
        return;
    ApplyRule(object, m_iState == STATE_ON);
}

//-----------------------------------------------------------------------------
// Tag switches
//-----------------------------------------------------------------------------

bool ZrTagSwitchDescriptor::LoadTags(ZrGameStream& stream, const ZrConstString16* names, ZrString16* out, u32 count)
{
    if (!ZrSwitchObject::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    for (u32 i = 0; i < count; ++i)
        if (!stream.ReadRequiredAttribute(node, names[i], out[i]))
            return false;
    return true;
}

void ZrTagSwitchDescriptor::SaveTags(ZrGameStream& stream, const ZrConstString16* names, const ZrString16* values,
                                     u32 count)
{
    if (ZrXmlNode* node = stream.GetCurrentSaveNode())
        for (u32 i = 0; i < count; ++i)
            node->SetAttribute(names[i], values[i]);
}

bool ZrMeshVisibilitySwitch::Descriptor::StreamLoad(ZrGameStream& stream)
{
    return LoadTags(stream, TWO_TAGS, m_astrTags, 2);
}

bool ZrMeshVisibilitySwitch::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrSwitchObject::Descriptor::StreamSave(stream))
        return false;
    SaveTags(stream, TWO_TAGS, m_astrTags, 2);
    return true;
}

bool ZrMeshVisibilitySwitch::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrSwitchObject::StreamInit(descriptor, context))
        return false;
    if (Descriptor* own = OwnDescriptor<Descriptor>(descriptor))
        SetTags(ZrToUtf8(own->m_astrTags[0]), ZrToUtf8(own->m_astrTags[1]));
    return true;
}

void ZrMeshVisibilitySwitch::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrMeshVisibilitySwitch::SetTags(const ZrString8& show, const ZrString8& hide)
{
    m_strShowTag = show;
    m_strHideTag = hide;
}

void ZrMeshVisibilitySwitch::ApplyRule(ZrSceneObject* object, bool on)
{
    if (!ZrRttiClass::IsKindOf(object->GetRtti(), ZrModel::GetStaticRtti()))
        return;
    for (ZrMesh* mesh : static_cast<ZrModel*>(object)->GetMeshes()) {
        const bool hasShow = HasTag(mesh, m_strShowTag);
        const bool hasHide = HasTag(mesh, m_strHideTag);
        if (!hasShow && !hasHide)
            continue;
        mesh->SetVisibilityBits(MESH_VISIBILITY_BIT, on ? hasShow : hasHide);
    }
}

bool ZrTextureVisibilitySwitch::Descriptor::StreamLoad(ZrGameStream& stream)
{
    return LoadTags(stream, TEXTURE_ATTRIBUTES, m_astrAttributes, 3);
}

bool ZrTextureVisibilitySwitch::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrSwitchObject::Descriptor::StreamSave(stream))
        return false;
    SaveTags(stream, TEXTURE_ATTRIBUTES, m_astrAttributes, 3);
    return true;
}

ZrTextureVisibilitySwitch::ZrTextureVisibilitySwitch() = default;
ZrTextureVisibilitySwitch::~ZrTextureVisibilitySwitch() = default;

bool ZrTextureVisibilitySwitch::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrSwitchObject::StreamInit(descriptor, context))
        return false;
    Descriptor* own = OwnDescriptor<Descriptor>(descriptor);
    if (!own)
        return true;
    if (!SetMap(own->m_astrAttributes[0])) {
        if (context)
            context->ReportError(ZrString8("\"%1\" is not a material map").Arg(own->m_astrAttributes[0]));
        return false;
    }
    SetTags(ZrToUtf8(own->m_astrAttributes[1]), ZrToUtf8(own->m_astrAttributes[2]));
    return true;
}

void ZrTextureVisibilitySwitch::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrTextureVisibilitySwitch::SetMap(const ZrStringBase16& map)
{
    return ZrMaterial::FindMapByName(map, m_uMap);
}

void ZrTextureVisibilitySwitch::SetTags(const ZrString8& show, const ZrString8& hide)
{
    m_strShowTag = show;
    m_strHideTag = hide;
}

void ZrTextureVisibilitySwitch::ApplyRule(ZrSceneObject* object, bool on)
{
    if (!ZrRttiClass::IsKindOf(object->GetRtti(), ZrModel::GetStaticRtti()))
        return;
    ZrModel* model = static_cast<ZrModel*>(object);
    const ZrMaterial::TexMap map = ZrMaterial::TexMap(m_uMap);
    bool changed = false;
    for (ZrMesh* mesh : model->GetMeshes()) {
        const bool hasShow = HasTag(mesh, m_strShowTag);
        const bool hasHide = HasTag(mesh, m_strHideTag);
        if (!hasShow && !hasHide)
            continue;
        const bool wanted = on ? hasShow : hasHide;
        ZrMaterial* material = mesh->GetMaterial();
        if (!material)
            continue;
        ZrRefPtr<ZrTexture> current = material->GetTexture(map);
        if (wanted && !current) {
            auto saved = m_kSavedTextures.find(mesh);
            if (saved != m_kSavedTextures.end() && saved->second) {
                material->SetTexture(map, saved->second.Get());
                changed = true;
            }
        } else if (!wanted && current) {
            m_kSavedTextures[mesh] = current;
            material->SetTexture(map, nullptr);
            changed = true;
        }
    }
    if (changed && model->GetSceneGraph())
        model->GetSceneGraph()->RequestUpdate(GRAPH_UPDATE_REQUEST);
}

bool ZrLightVisibilitySwitch::Descriptor::StreamLoad(ZrGameStream& stream)
{
    return LoadTags(stream, TWO_TAGS, m_astrTags, 2);
}

bool ZrLightVisibilitySwitch::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrSwitchObject::Descriptor::StreamSave(stream))
        return false;
    SaveTags(stream, TWO_TAGS, m_astrTags, 2);
    return true;
}

bool ZrLightVisibilitySwitch::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrSwitchObject::StreamInit(descriptor, context))
        return false;
    if (Descriptor* own = OwnDescriptor<Descriptor>(descriptor))
        SetTags(ZrToUtf8(own->m_astrTags[0]), ZrToUtf8(own->m_astrTags[1]));
    return true;
}

void ZrLightVisibilitySwitch::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrLightVisibilitySwitch::SetTags(const ZrString8& show, const ZrString8& hide)
{
    m_strShowTag = show;
    m_strHideTag = hide;
}

void ZrLightVisibilitySwitch::ApplyRule(ZrSceneObject* object, bool on)
{
    if (!ZrRttiClass::IsKindOf(object->GetRtti(), ZrDynamicEffect::GetStaticRtti()))
        return;
    const bool hasShow = HasTag(object, m_strShowTag);
    const bool hasHide = HasTag(object, m_strHideTag);
    if (hasShow || hasHide)
        static_cast<ZrDynamicEffect*>(object)->SetActive(on ? hasShow : hasHide);
}

bool ZrShadowSwitch::Descriptor::StreamLoad(ZrGameStream& stream)
{
    return LoadTags(stream, SHADOW_TAGS, m_astrTags, 4);
}

bool ZrShadowSwitch::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrSwitchObject::Descriptor::StreamSave(stream))
        return false;
    SaveTags(stream, SHADOW_TAGS, m_astrTags, 4);
    return true;
}

bool ZrShadowSwitch::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrSwitchObject::StreamInit(descriptor, context))
        return false;
    if (Descriptor* own = OwnDescriptor<Descriptor>(descriptor))
        SetTags(ZrToUtf8(own->m_astrTags[0]), ZrToUtf8(own->m_astrTags[1]), ZrToUtf8(own->m_astrTags[2]),
                ZrToUtf8(own->m_astrTags[3]));
    return true;
}

void ZrShadowSwitch::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrShadowSwitch::SetTags(const ZrString8& casterShow, const ZrString8& casterHide, const ZrString8& receiverShow,
                             const ZrString8& receiverHide)
{
    m_astrTags[0] = casterShow;
    m_astrTags[1] = casterHide;
    m_astrTags[2] = receiverShow;
    m_astrTags[3] = receiverHide;
}

void ZrShadowSwitch::ApplyRule(ZrSceneObject* object, bool on)
{
    bool has[4];
    for (u32 i = 0; i < 4; ++i)
        has[i] = HasTag(object, m_astrTags[i]);
    const bool casterTagged = has[0] || has[1];
    const bool receiverTagged = has[2] || has[3];
    if (!casterTagged && !receiverTagged)
        return;
    // The renderer reads the flags when effects attach: detach them, change the flags, attach them again.
    std::vector<ZrEffect*> effects;
    for (u32 i = 0; i < object->GetEffectCount(); ++i)
        effects.push_back(object->GetEffect(i));
    for (ZrEffect* effect : effects)
        effect->DetachAffectedObject(object);
    if (casterTagged)
        object->SetShadowCaster(on ? has[0] : has[1]);
    if (receiverTagged)
        object->SetShadowReceiver(on ? has[2] : has[3]);
    for (ZrEffect* effect : effects)
        effect->AttachAffectedObject(object);
}
