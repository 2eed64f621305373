// ZrMaterial: property acquisition, the attribute setters with their change flags, texture maps and the merge of
// the flagged attributes into a bound engine object's properties.
//
// Sections: 1. reflection; 2. properties; 3. attributes; 4. texture maps; 5. binding.
#include "scene/ZrMaterial.h"

#include "app/ZrDeferredRelease.h"
#include "core/ZrLogger.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

#include <string>

//-----------------------------------------------------------------------------
// 1. Reflection
//-----------------------------------------------------------------------------

namespace
{
ZrRttiEnumeratorType s_kBlendType("ZrMaterial::BlendFunc", 4, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrMaterial_BlendFunc);
ZrRttiEnumeratorType s_kTestType("ZrMaterial::TestFunc", 4, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrMaterial_TestFunc);
ZrRttiEnumeratorType s_kMapType("ZrMaterial::TexMap", 4, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrMaterial_TexMap);
ZrRttiEnumeratorType s_kClampType("ZrMaterial::TexClampMode", 4, RTTI_MODULE_ENGINE,
                                  CLASS_INDEX_ZrMaterial_TexClampMode);
ZrRttiEnumeratorType s_kFilterType("ZrMaterial::TexFilterMode", 4, RTTI_MODULE_ENGINE,
                                   CLASS_INDEX_ZrMaterial_TexFilterMode);
ZrRttiEnumeratorType s_kApplyType("ZrMaterial::TexApplyMode", 4, RTTI_MODULE_ENGINE,
                                  CLASS_INDEX_ZrMaterial_TexApplyMode);

struct Enumerator
{
    u32 m_uValue;
    const char* m_pName;
    ZrRttiEnumeratorType* m_pType;
};
const Enumerator ENUMERATORS[] = {
    {0, "BLEND_ONE", &s_kBlendType}, {1, "BLEND_ZERO", &s_kBlendType}, {2, "BLEND_SRC_COLOR", &s_kBlendType},
    {3, "BLEND_INV_SRC_COLOR", &s_kBlendType}, {4, "BLEND_DST_COLOR", &s_kBlendType},
    {5, "BLEND_INV_DST_COLOR", &s_kBlendType}, {6, "BLEND_SRC_ALPHA", &s_kBlendType},
    {7, "BLEND_INV_SRC_ALPHA", &s_kBlendType}, {8, "BLEND_DST_ALPHA", &s_kBlendType},
    {9, "BLEND_INV_DST_ALPHA", &s_kBlendType}, {10, "BLEND_SRC_ALPHA_SAT", &s_kBlendType},
    {0, "TEST_ALWAYS", &s_kTestType}, {1, "TEST_LESS", &s_kTestType}, {2, "TEST_EQUAL", &s_kTestType},
    {3, "TEST_LESS_EQUAL", &s_kTestType}, {4, "TEST_GREATER", &s_kTestType}, {5, "TEST_NOT_EQUAL", &s_kTestType},
    {6, "TEST_GREATER_EQUAL", &s_kTestType}, {7, "TEST_NEVER", &s_kTestType},
    {0, "BASE_MAP", &s_kMapType}, {1, "DARK_MAP", &s_kMapType}, {2, "DETAIL_MAP", &s_kMapType},
    {3, "GLOSS_MAP", &s_kMapType}, {4, "GLOW_MAP", &s_kMapType}, {5, "BUMP_MAP", &s_kMapType},
    {6, "NORMAL_MAP", &s_kMapType}, {7, "PARALLAX_MAP", &s_kMapType}, {8, "DECAL0_MAP", &s_kMapType},
    {9, "DECAL1_MAP", &s_kMapType}, {10, "DECAL2_MAP", &s_kMapType},
    {0, "CLAMP_S_CLAMP_T", &s_kClampType}, {1, "CLAMP_S_WRAP_T", &s_kClampType},
    {2, "WRAP_S_CLAMP_T", &s_kClampType}, {3, "WRAP_S_WRAP_T", &s_kClampType},
    {0, "FILTER_NEAREST", &s_kFilterType}, {1, "FILTER_BILERP", &s_kFilterType},
    {2, "FILTER_TRILERP", &s_kFilterType}, {3, "FILTER_NEAREST_MIPNEAREST", &s_kFilterType},
    {4, "FILTER_NEAREST_MIPLERP", &s_kFilterType}, {5, "FILTER_BILERP_MIPNEAREST", &s_kFilterType},
    {6, "FILTER_ANISOTROPIC", &s_kFilterType},
    {0, "APPLY_REPLACE", &s_kApplyType}, {1, "APPLY_DECAL", &s_kApplyType}, {2, "APPLY_MODULATE", &s_kApplyType},
};

void BuildMaterial(ZrRttiGenericClass* type)
{
    using C = ZrMaterial;
    ZrRttiRegisterMethod<C, &C::GetAmbientColor>(type, "GetAmbientColor");
    ZrRttiRegisterMethod<C, &C::SetAmbientColor>(type, "SetAmbientColor");
    ZrRttiRegisterMethod<C, &C::GetEmittanceColor>(type, "GetEmittanceColor");
    ZrRttiRegisterMethod<C, &C::SetEmittanceColor>(type, "SetEmittanceColor");
    ZrRttiRegisterMethod<C, &C::GetDiffuseColor>(type, "GetDiffuseColor");
    ZrRttiRegisterMethod<C, &C::SetDiffuseColor>(type, "SetDiffuseColor");
    ZrRttiRegisterMethod<C, &C::IsSpecularEnabled>(type, "IsSpecularEnabled");
    ZrRttiRegisterMethod<C, &C::SetSpecularEnabled>(type, "SetSpecularEnabled");
    ZrRttiRegisterMethod<C, &C::GetSpecularColor>(type, "GetSpecularColor");
    ZrRttiRegisterMethod<C, &C::SetSpecularColor>(type, "SetSpecularColor");
    ZrRttiRegisterMethod<C, &C::GetSpecularShineness>(type, "GetSpecularShineness");
    ZrRttiRegisterMethod<C, &C::SetSpecularShineness>(type, "SetSpecularShineness");
    ZrRttiRegisterMethod<C, &C::GetAlpha>(type, "GetAlpha");
    ZrRttiRegisterMethod<C, &C::SetAlpha>(type, "SetAlpha");
    ZrRttiRegisterMethod<C, &C::IsAlphaBlendingEnabled>(type, "IsAlphaBlendingEnabled");
    ZrRttiRegisterMethod<C, &C::SetAlphaBlendingEnabled>(type, "SetAlphaBlendingEnabled");
    ZrRttiRegisterMethod<C, &C::GetSrcBlendFunc>(type, "GetSrcBlendFunc");
    ZrRttiRegisterMethod<C, &C::SetSrcBlendFunc>(type, "SetSrcBlendFunc");
    ZrRttiRegisterMethod<C, &C::GetDstBlendFunc>(type, "GetDstBlendFunc");
    ZrRttiRegisterMethod<C, &C::SetDstBlendFunc>(type, "SetDstBlendFunc");
    ZrRttiRegisterMethod<C, &C::IsAlphaTestingEnabled>(type, "IsAlphaTestingEnabled");
    ZrRttiRegisterMethod<C, &C::SetAlphaTestingEnabled>(type, "SetAlphaTestingEnabled");
    ZrRttiRegisterMethod<C, &C::GetAlphaTestFunc>(type, "GetAlphaTestFunc");
    ZrRttiRegisterMethod<C, &C::SetAlphaTestFunc>(type, "SetAlphaTestFunc");
    ZrRttiRegisterMethod<C, &C::GetAlphaTestRef>(type, "GetAlphaTestRef");
    ZrRttiRegisterMethod<C, &C::SetAlphaTestRef>(type, "SetAlphaTestRef");
    ZrRttiRegisterMethod<C, &C::IsMapActive>(type, "IsMapActive");
    ZrRttiRegisterMethod<C, &C::SetTexture>(type, "SetTexture");
    ZrRttiRegisterMethod<C, &C::SetTextureUvSet>(type, "SetTextureUvSet");
    ZrRttiRegisterMethod<C, &C::SetTextureClampMode>(type, "SetTextureClampMode");
    ZrRttiRegisterMethod<C, &C::SetTextureFilterMode>(type, "SetTextureFilterMode");
    ZrRttiRegisterMethod<C, &C::SetTextureMaxAnisotropy>(type, "SetTextureMaxAnisotropy");
    ZrRttiRegisterMethod<C, &C::GetTextureApplyMode>(type, "GetTextureApplyMode");
    ZrRttiRegisterMethod<C, &C::SetTextureApplyMode>(type, "SetTextureApplyMode");
    ZrRttiRegisterMethod<C, &C::IsZTestEnabled>(type, "IsZTestEnabled");
    ZrRttiRegisterMethod<C, &C::SetZTestEnabled>(type, "SetZTestEnabled");
    ZrRttiRegisterMethod<C, &C::IsZWriteEnabled>(type, "IsZWriteEnabled");
    ZrRttiRegisterMethod<C, &C::SetZWriteEnabled>(type, "SetZWriteEnabled");
    ZrRttiRegisterMethod<C, &C::GetZTestFunc>(type, "GetZTestFunc");
    ZrRttiRegisterMethod<C, &C::SetZTestFunc>(type, "SetZTestFunc");
    ZrRttiRegisterMethod<C, &C::GetForcePerPixelLighting>(type, "GetForcePerPixelLighting");
    ZrRttiRegisterMethod<C, &C::SetForcePerPixelLighting>(type, "SetForcePerPixelLighting");
    for (const Enumerator& row : ENUMERATORS)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_uValue, row.m_pType);
}

const char* const MAP_ENGINE_NAMES[8] = {"Base", "Dark", "Detail", "Gloss", "Glow", "Bump", "Normal", "Parallax"};

// Alpha property flag fields.
constexpr u16 ALPHA_BLEND_BIT = 0x1;
constexpr u16 ALPHA_SRC_MASK = 0x1E;
constexpr u16 ALPHA_DST_MASK = 0x1E0;
constexpr u16 ALPHA_TEST_BIT = 0x200;
constexpr u16 ALPHA_TEST_FUNC_MASK = 0x1C00;
// Texture map flag fields; bits 14 and 15 belong to the engine.
constexpr u16 MAP_UV_MASK = 0xFF;
constexpr u16 MAP_FILTER_MASK = 0xF00;
constexpr u16 MAP_CLAMP_MASK = 0x3000;
constexpr u16 MAP_ENGINE_BITS = 0xC000;

u16 WithField(u16 flags, u16 mask, u32 shift, u32 value)
{
    return u16((flags & ~mask) | ((value << shift) & mask));
}

EnColor ToEn(const ZrColor& color)
{
    return EnColor(color.m_fR, color.m_fG, color.m_fB);
}

ZrColor ToZr(const EnColor& color)
{
    return ZrColor(color.m_fR, color.m_fG, color.m_fB);
}

// Properties leave through the deferred release, so that one the renderer may still use dies on its thread.
template <class P>
void GiveUp(EnPointer<P>& property)
{
    if (!property)
        return;
    if (ZrDeferredRelease* release = ZrDeferredRelease::Instance())
        release->Defer(property);
    property = nullptr;
    ZrMaterial::NotePropertyChange();
}

EnAlphaProperty* NewAlpha()
{
    EnAlphaProperty* property = new EnAlphaProperty;
    property->SetFlags(EnAlphaProperty::DEFAULT_FLAGS);
    property->SetTestRef(0);
    return property;
}
EnMaterialProperty* NewMaterial()
{
    return new EnMaterialProperty;
}
EnSpecularProperty* NewSpecular()
{
    EnSpecularProperty* property = new EnSpecularProperty;
    property->SetFlags(0);
    return property;
}
EnTexturingProperty* NewTexturing()
{
    return new EnTexturingProperty;
}
EnZBufferProperty* NewZBuffer()
{
    return new EnZBufferProperty;
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrMaterial::BlendFunc>::Get()
{
    return &s_kBlendType;
}
ZrRttiGenericType* ZrRttiType<ZrMaterial::TestFunc>::Get()
{
    return &s_kTestType;
}
ZrRttiGenericType* ZrRttiType<ZrMaterial::TexMap>::Get()
{
    return &s_kMapType;
}
ZrRttiGenericType* ZrRttiType<ZrMaterial::TexClampMode>::Get()
{
    return &s_kClampType;
}
ZrRttiGenericType* ZrRttiType<ZrMaterial::TexFilterMode>::Get()
{
    return &s_kFilterType;
}
ZrRttiGenericType* ZrRttiType<ZrMaterial::TexApplyMode>::Get()
{
    return &s_kApplyType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMaterial, "ZrMaterial", ZrObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrMaterial, 6,
                             BuildMaterial)

const char* ZrMaterial::GetMapEngineName(u32 map)
{
    return map < 8 ? MAP_ENGINE_NAMES[map] : "Decal";
}

namespace
{
using namespace ZrSceneNames;
const ZrConstString16 BLEND_NAMES[] = {NAME_ONE,           NAME_ZERO,          NAME_SRC_COLOR, NAME_INV_SRC_COLOR,
                                       NAME_DST_COLOR,     NAME_INV_DST_COLOR, NAME_SRC_ALPHA, NAME_INV_SRC_ALPHA,
                                       NAME_DST_ALPHA,     NAME_INV_DST_ALPHA, NAME_SRC_ALPHA_SAT};
const ZrConstString16 TEST_NAMES[] = {NAME_ALWAYS,  NAME_LESS,      NAME_EQUAL,         NAME_LESS_EQUAL,
                                      NAME_GREATER, NAME_NOT_EQUAL, NAME_GREATER_EQUAL, NAME_NEVER};
const ZrConstString16 CLAMP_NAMES[] = {NAME_CLAMP_S_CLAMP_T, NAME_CLAMP_S_WRAP_T, NAME_WRAP_S_CLAMP_T,
                                       NAME_WRAP_S_WRAP_T};
const ZrConstString16 FILTER_NAMES[] = {NAME_NEAREST,           NAME_BILERP,          NAME_TRILERP,
                                        NAME_NEAREST_MIPNEAREST, NAME_NEAREST_MIPLERP, NAME_BILERP_MIPNEAREST,
                                        NAME_ANISOTROPIC};
const ZrConstString16 APPLY_NAMES[] = {NAME_REPLACE, NAME_DECAL, NAME_MODULATE};

template <u32 N>
const ZrConstString16& NameOf(const ZrConstString16 (&names)[N], u32 value)
{
    static const ZrConstString16 s_kNone{u""};
    return value < N ? names[value] : s_kNone;
}

template <u32 N>
bool Find(const ZrConstString16 (&names)[N], const ZrStringBase16& text, u32& value)
{
    for (u32 i = 0; i < N; ++i)
        if (names[i].Length() == text.Length() &&
            std::char_traits<char16_t>::compare(names[i].CStr(), text.CStr(), text.Length()) == 0) {
            value = i;
            return true;
        }
    return false;
}
} // namespace

const ZrConstString16& ZrMaterial::GetBlendFuncName(u32 func)
{
    return NameOf(BLEND_NAMES, func);
}
bool ZrMaterial::FindBlendFunc(const ZrStringBase16& text, u32& func)
{
    return Find(BLEND_NAMES, text, func);
}
const ZrConstString16& ZrMaterial::GetTestFuncName(u32 func)
{
    return NameOf(TEST_NAMES, func);
}
bool ZrMaterial::FindTestFunc(const ZrStringBase16& text, u32& func)
{
    return Find(TEST_NAMES, text, func);
}
const ZrConstString16& ZrMaterial::GetClampModeName(u32 mode)
{
    return NameOf(CLAMP_NAMES, mode);
}
bool ZrMaterial::FindClampMode(const ZrStringBase16& text, u32& mode)
{
    return Find(CLAMP_NAMES, text, mode);
}
const ZrConstString16& ZrMaterial::GetFilterModeName(u32 mode)
{
    return NameOf(FILTER_NAMES, mode);
}
bool ZrMaterial::FindFilterMode(const ZrStringBase16& text, u32& mode)
{
    return Find(FILTER_NAMES, text, mode);
}
const ZrConstString16& ZrMaterial::GetApplyModeName(u32 mode)
{
    return NameOf(APPLY_NAMES, mode);
}
bool ZrMaterial::FindApplyMode(const ZrStringBase16& text, u32& mode)
{
    return Find(APPLY_NAMES, text, mode);
}

ZrMaterial::ZrMaterial() = default;

ZrMaterial::~ZrMaterial()
{
    ReleaseProperties();
}

//-----------------------------------------------------------------------------
// 2. Properties
//-----------------------------------------------------------------------------

template <class P>
P* ZrMaterial::Acquire(EnPointer<P>& property, u32 type, P* (*create)())
{
    if (!property) {
        // A change of one value keeps the others the mesh showed: a new property would put the engine's defaults in
        // place of its node's (a fade of the alpha would halve a scene file's colours).
        EnProperty* inherited = nullptr;
        for (EnAVObject* object = m_pkTarget ? m_pkTarget->GetParent() : nullptr; object && !inherited;
             object = object->GetParent())
            inherited = object->GetProperty(type);
        property = inherited ? static_cast<P*>(inherited->Clone()) : create();
        NotePropertyChange();
        if (m_pkTarget) {
            m_pkTarget->AddProperty(property);
            InvalidateModel();
        }
    }
    return property;
}

template <class P>
const P* ZrMaterial::Read(const EnPointer<P>& property, u32 type) const
{
    if (property)
        return property;
    // A getter never creates anything: without a property of its own it reads the engine's default.
    if (const EnProperty* fallback = EnPropertyState::GetDefault(type))
        return static_cast<const P*>(fallback);
    static const P* s_pDefault = new P;
    return s_pDefault;
}

EnAlphaProperty* ZrMaterial::AcquireAlphaProperty()
{
    return Acquire(m_spAlphaProperty, EnProperty::ALPHA, &NewAlpha);
}
EnMaterialProperty* ZrMaterial::AcquireMaterialProperty()
{
    return Acquire(m_spMaterialProperty, EnProperty::MATERIAL, &NewMaterial);
}
EnSpecularProperty* ZrMaterial::AcquireSpecularProperty()
{
    return Acquire(m_spSpecularProperty, EnProperty::SPECULAR, &NewSpecular);
}
EnTexturingProperty* ZrMaterial::AcquireTexturingProperty()
{
    return Acquire(m_spTexturingProperty, EnProperty::TEXTURING, &NewTexturing);
}
EnZBufferProperty* ZrMaterial::AcquireZBufferProperty()
{
    return Acquire(m_spZBufferProperty, EnProperty::ZBUFFER, &NewZBuffer);
}

void ZrMaterial::InvalidateModel()
{
    ZrModel* model = m_pMesh ? m_pMesh->GetModel() : nullptr;
    if (model && model->GetSceneGraph())
        model->GetSceneGraph()->RequestUpdate(ZrSceneGraph::UPDATE_PROPERTIES | ZrSceneGraph::UPDATE_RESCAN);
}

bool ZrMaterial::HasUvSet(u32 uvSet) const
{
    const EnMesh* mesh = EnDynamicCast<EnMesh>(m_pkTarget);
    return !mesh || mesh->FindStreamBySemantic(EnFixedString(EnRenderObject::GetCommonSemantic(5)), uvSet) != nullptr;
}

bool ZrMaterial::CheckUvSets(EnTexturingProperty* property) const
{
    if (!property)
        return true;
    for (u32 map = MAP_COUNT; map-- > 0;) {
        const EnTexturingProperty::Map* found = FindMap(property, map);
        if (!found)
            continue;
        const u32 uvSet = found->m_uFlags & MAP_UV_MASK;
        if (!HasUvSet(uvSet)) {
            ZR_LOG_ERROR("Cannot find the UV set %u on the target mesh (%s map)\n", uvSet, GetMapEngineName(map));
            return false;
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// 3. Attributes
//-----------------------------------------------------------------------------

ZrColor ZrMaterial::GetAmbientColor() const
{
    return ToZr(Read(m_spMaterialProperty, EnProperty::MATERIAL)->GetAmbientColor());
}
void ZrMaterial::SetAmbientColor(const ZrColor& color)
{
    AcquireMaterialProperty()->SetAmbientColor(ToEn(color));
    m_uChangeFlags |= CHANGE_AMBIENT;
}
ZrColor ZrMaterial::GetEmittanceColor() const
{
    return ToZr(Read(m_spMaterialProperty, EnProperty::MATERIAL)->GetEmittance());
}
void ZrMaterial::SetEmittanceColor(const ZrColor& color)
{
    AcquireMaterialProperty()->SetEmittance(ToEn(color));
    m_uChangeFlags |= CHANGE_EMITTANCE;
}
ZrColor ZrMaterial::GetDiffuseColor() const
{
    return ToZr(Read(m_spMaterialProperty, EnProperty::MATERIAL)->GetDiffuseColor());
}
void ZrMaterial::SetDiffuseColor(const ZrColor& color)
{
    AcquireMaterialProperty()->SetDiffuseColor(ToEn(color));
    m_uChangeFlags |= CHANGE_DIFFUSE;
}
bool ZrMaterial::IsSpecularEnabled() const
{
    return Read(m_spSpecularProperty, EnProperty::SPECULAR)->GetSpecular();
}
void ZrMaterial::SetSpecularEnabled(bool enabled)
{
    EnSpecularProperty* property = AcquireSpecularProperty();
    property->SetFlags(u16(enabled ? (property->GetFlags() | 1) : (property->GetFlags() & ~1)));
    m_uChangeFlags |= CHANGE_SPECULAR_ENABLED;
}
ZrColor ZrMaterial::GetSpecularColor() const
{
    return ToZr(Read(m_spMaterialProperty, EnProperty::MATERIAL)->GetSpecularColor());
}
void ZrMaterial::SetSpecularColor(const ZrColor& color)
{
    AcquireMaterialProperty()->SetSpecularColor(ToEn(color));
    m_uChangeFlags |= CHANGE_SPECULAR_COLOR;
}
f32 ZrMaterial::GetSpecularShineness() const
{
    return Read(m_spMaterialProperty, EnProperty::MATERIAL)->GetShineness();
}
void ZrMaterial::SetSpecularShineness(f32 shineness)
{
    AcquireMaterialProperty()->SetShineness(shineness);
    m_uChangeFlags |= CHANGE_SHINENESS;
}
f32 ZrMaterial::GetAlpha() const
{
    return Read(m_spMaterialProperty, EnProperty::MATERIAL)->GetAlpha();
}
void ZrMaterial::SetAlpha(f32 alpha)
{
    AcquireMaterialProperty()->SetAlpha(alpha);
    m_uChangeFlags |= CHANGE_ALPHA;
}
bool ZrMaterial::IsAlphaBlendingEnabled() const
{
    return Read(m_spAlphaProperty, EnProperty::ALPHA)->GetAlphaBlending();
}
void ZrMaterial::SetAlphaBlendingEnabled(bool enabled)
{
    AcquireAlphaProperty()->SetAlphaBlending(enabled);
    m_uChangeFlags |= CHANGE_ALPHA_BLENDING;
}
ZrMaterial::BlendFunc ZrMaterial::GetSrcBlendFunc() const
{
    return BlendFunc(Read(m_spAlphaProperty, EnProperty::ALPHA)->GetSrcBlendMode());
}
void ZrMaterial::SetSrcBlendFunc(BlendFunc func)
{
    EnAlphaProperty* property = AcquireAlphaProperty();
    property->SetFlags(WithField(property->GetFlags(), ALPHA_SRC_MASK, 1, func));
    m_uChangeFlags |= CHANGE_SRC_BLEND;
}
ZrMaterial::BlendFunc ZrMaterial::GetDstBlendFunc() const
{
    return BlendFunc(Read(m_spAlphaProperty, EnProperty::ALPHA)->GetDestBlendMode());
}
void ZrMaterial::SetDstBlendFunc(BlendFunc func)
{
    EnAlphaProperty* property = AcquireAlphaProperty();
    property->SetFlags(WithField(property->GetFlags(), ALPHA_DST_MASK, 5, func));
    m_uChangeFlags |= CHANGE_DST_BLEND;
}
bool ZrMaterial::IsAlphaTestingEnabled() const
{
    return Read(m_spAlphaProperty, EnProperty::ALPHA)->GetAlphaTesting();
}
void ZrMaterial::SetAlphaTestingEnabled(bool enabled)
{
    EnAlphaProperty* property = AcquireAlphaProperty();
    property->SetFlags(WithField(property->GetFlags(), ALPHA_TEST_BIT, 9, enabled ? 1 : 0));
    m_uChangeFlags |= CHANGE_ALPHA_TESTING;
}
ZrMaterial::TestFunc ZrMaterial::GetAlphaTestFunc() const
{
    return TestFunc(Read(m_spAlphaProperty, EnProperty::ALPHA)->GetTestMode());
}
void ZrMaterial::SetAlphaTestFunc(TestFunc func)
{
    EnAlphaProperty* property = AcquireAlphaProperty();
    property->SetFlags(WithField(property->GetFlags(), ALPHA_TEST_FUNC_MASK, 10, func));
    m_uChangeFlags |= CHANGE_ALPHA_TEST_FUNC;
}
u8 ZrMaterial::GetAlphaTestRef() const
{
    return Read(m_spAlphaProperty, EnProperty::ALPHA)->GetTestRef();
}
void ZrMaterial::SetAlphaTestRef(u8 reference)
{
    AcquireAlphaProperty()->SetTestRef(reference);
    m_uChangeFlags |= CHANGE_ALPHA_TEST_REF;
}
ZrMaterial::TexApplyMode ZrMaterial::GetTextureApplyMode() const
{
    return TexApplyMode(Read(m_spTexturingProperty, EnProperty::TEXTURING)->GetApplyMode());
}
void ZrMaterial::SetTextureApplyMode(TexApplyMode mode)
{
    AcquireTexturingProperty()->SetApplyMode(mode);
}
bool ZrMaterial::IsZTestEnabled() const
{
    return Read(m_spZBufferProperty, EnProperty::ZBUFFER)->GetZBufferTest();
}
void ZrMaterial::SetZTestEnabled(bool enabled)
{
    AcquireZBufferProperty()->SetZBufferTest(enabled);
}
bool ZrMaterial::IsZWriteEnabled() const
{
    return Read(m_spZBufferProperty, EnProperty::ZBUFFER)->GetZBufferWrite();
}
void ZrMaterial::SetZWriteEnabled(bool enabled)
{
    AcquireZBufferProperty()->SetZBufferWrite(enabled);
}
ZrMaterial::TestFunc ZrMaterial::GetZTestFunc() const
{
    return TestFunc(Read(m_spZBufferProperty, EnProperty::ZBUFFER)->GetTestFunction());
}
void ZrMaterial::SetZTestFunc(TestFunc func)
{
    AcquireZBufferProperty()->SetTestFunction(EnZBufferProperty::ETestFunction(func));
}

bool ZrMaterial::GetForcePerPixelLighting() const
{
    // Bound, the flag belongs to the mesh's standard engine material, which does not exist yet.
    if (m_pkTarget)
        return false;
    return (m_uChangeFlags & CHANGE_FORCE_PER_PIXEL) != 0;
}

void ZrMaterial::SetForcePerPixelLighting(bool force)
{
    if (m_pkTarget)
        return;
    m_uChangeFlags = force ? (m_uChangeFlags | CHANGE_FORCE_PER_PIXEL) : (m_uChangeFlags & ~CHANGE_FORCE_PER_PIXEL);
}

//-----------------------------------------------------------------------------
// 4. Texture maps
//-----------------------------------------------------------------------------

EnTexturingProperty::Map* ZrMaterial::FindMap(EnTexturingProperty* property, u32 map)
{
    if (!property || map >= MAP_COUNT)
        return nullptr;
    // Decal slots follow the eight base slots; a decal the property does not have is an empty or absent slot.
    return map < property->GetMapArrayCount() ? property->GetMap(map) : nullptr;
}

EnTexturingProperty::Map* ZrMaterial::CreateMap(EnTexturingProperty* property, u32 map)
{
    EnTexturingProperty::Map* created;
    if (map == BUMP_MAP)
        created = new EnTexturingProperty::BumpMap; // luminance 1 and 0, matrix 0.5, 0, 0, 0.5
    else if (map == PARALLAX_MAP) {
        auto* parallax = new EnTexturingProperty::ParallaxMap;
        parallax->m_fOffset = 0.5f;
        created = parallax;
    } else
        created = new EnTexturingProperty::Map;
    created->m_uFlags = u16((created->m_uFlags & MAP_ENGINE_BITS) | (FILTER_TRILERP << 8) | (CLAMP_S_CLAMP_T << 12));
    created->m_uMaxAnisotropy = 1;
    property->SetMap(map, created);
    return FindMap(property, map);
}

bool ZrMaterial::IsMapActive(TexMap map) const
{
    const EnTexturingProperty::Map* found = FindMap(m_spTexturingProperty, map);
    return found && found->GetTexture();
}

ZrRefPtr<ZrTexture> ZrMaterial::GetTexture(TexMap map) const
{
    const EnTexturingProperty::Map* found = FindMap(m_spTexturingProperty, map);
    if (!found || !found->GetTexture())
        return ZrRefPtr<ZrTexture>();
    return ZrTexture::FromEnTexture(static_cast<EnTexture*>(found->GetTexture()), ZrTexture::ESTIMATE_SIZE);
}

void ZrMaterial::SetTexture(TexMap map, ZrTexture* texture)
{
    if (u32(map) >= MAP_COUNT)
        return;
    EnTexturingProperty* property = AcquireTexturingProperty();
    EnTexturingProperty::Map* found = FindMap(property, map);
    if (!found && !texture)
        return;
    if (!found)
        found = CreateMap(property, map);
    if (!found)
        return;
    EnTexture* engine = texture ? texture->GetEnTexture() : nullptr;
    if ((found->GetTexture() != nullptr) != (engine != nullptr))
        InvalidateModel();
    found->SetTexture(engine);
    m_uMapChangeMask |= MapBit(map, MAP_BIT_TEXTURE);
}

bool ZrMaterial::GetTextureUvSet(TexMap map, u32& uvSet) const
{
    const EnTexturingProperty::Map* found = FindMap(m_spTexturingProperty, map);
    if (!found)
        return false;
    uvSet = found->GetCoordSet();
    return true;
}

bool ZrMaterial::SetTextureUvSet(TexMap map, u32 uvSet)
{
    EnTexturingProperty::Map* found = FindMap(AcquireTexturingProperty(), map);
    if (!found)
        return false;
    if (m_pMesh && !HasUvSet(uvSet)) {
        ZR_LOG_ERROR("Cannot find the UV set %u on the target mesh (%s map)\n", uvSet, GetMapEngineName(map));
        return false;
    }
    found->m_uFlags = WithField(found->m_uFlags, MAP_UV_MASK, 0, uvSet & 0xFF);
    m_uMapChangeMask |= MapBit(map, MAP_BIT_UV_SET);
    return true;
}

bool ZrMaterial::GetTextureClampMode(TexMap map, TexClampMode& mode) const
{
    const EnTexturingProperty::Map* found = FindMap(m_spTexturingProperty, map);
    if (!found)
        return false;
    mode = TexClampMode(found->GetClampMode());
    return true;
}

bool ZrMaterial::SetTextureClampMode(TexMap map, TexClampMode mode)
{
    EnTexturingProperty::Map* found = FindMap(AcquireTexturingProperty(), map);
    if (!found)
        return false;
    found->m_uFlags = WithField(found->m_uFlags, MAP_CLAMP_MASK, 12, mode);
    m_uMapChangeMask |= MapBit(map, MAP_BIT_CLAMP);
    return true;
}

bool ZrMaterial::GetTextureFilterMode(TexMap map, TexFilterMode& mode) const
{
    const EnTexturingProperty::Map* found = FindMap(m_spTexturingProperty, map);
    if (!found)
        return false;
    mode = TexFilterMode(found->GetFilterMode());
    return true;
}

bool ZrMaterial::SetTextureFilterMode(TexMap map, TexFilterMode mode)
{
    EnTexturingProperty::Map* found = FindMap(AcquireTexturingProperty(), map);
    if (!found)
        return false;
    found->m_uFlags = WithField(found->m_uFlags, MAP_FILTER_MASK, 8, mode);
    m_uMapChangeMask |= MapBit(map, MAP_BIT_FILTER);
    return true;
}

bool ZrMaterial::GetTextureMaxAnisotropy(TexMap map, u32& anisotropy) const
{
    const EnTexturingProperty::Map* found = FindMap(m_spTexturingProperty, map);
    if (!found)
        return false;
    anisotropy = found->m_uMaxAnisotropy;
    return true;
}

bool ZrMaterial::SetTextureMaxAnisotropy(TexMap map, u32 anisotropy)
{
    EnTexturingProperty::Map* found = FindMap(AcquireTexturingProperty(), map);
    if (!found)
        return false;
    found->m_uMaxAnisotropy = u16(anisotropy > 0xFFFF ? 0xFFFF : anisotropy);
    m_uMapChangeMask |= MapBit(map, MAP_BIT_ANISOTROPY);
    return true;
}

//-----------------------------------------------------------------------------
// 5. Binding
//-----------------------------------------------------------------------------

namespace
{
void CopyMaterial(const ZrMaterial& material, const EnMaterialProperty& from, EnMaterialProperty& to)
{
    const u32 flags = material.GetChangeFlags();
    if (flags & ZrMaterial::CHANGE_AMBIENT)
        to.SetAmbientColor(from.GetAmbientColor());
    if (flags & ZrMaterial::CHANGE_EMITTANCE)
        to.SetEmittance(from.GetEmittance());
    if (flags & ZrMaterial::CHANGE_DIFFUSE)
        to.SetDiffuseColor(from.GetDiffuseColor());
    if (flags & ZrMaterial::CHANGE_ALPHA)
        to.SetAlpha(from.GetAlpha());
    if (flags & ZrMaterial::CHANGE_SPECULAR_COLOR)
        to.SetSpecularColor(from.GetSpecularColor());
    if (flags & ZrMaterial::CHANGE_SHINENESS)
        to.SetShineness(from.GetShineness());
}

void CopySpecular(const ZrMaterial& material, const EnSpecularProperty& from, EnSpecularProperty& to)
{
    if (material.GetChangeFlags() & ZrMaterial::CHANGE_SPECULAR_ENABLED)
        to.SetFlags(WithField(to.GetFlags(), 1, 0, from.GetFlags() & 1));
}

void CopyAlpha(const ZrMaterial& material, const EnAlphaProperty& from, EnAlphaProperty& to)
{
    struct Field
    {
        u32 m_uFlag;
        u16 m_uMask;
    };
    const Field FIELDS[] = {{ZrMaterial::CHANGE_ALPHA_BLENDING, ALPHA_BLEND_BIT},
                            {ZrMaterial::CHANGE_SRC_BLEND, ALPHA_SRC_MASK},
                            {ZrMaterial::CHANGE_DST_BLEND, ALPHA_DST_MASK},
                            {ZrMaterial::CHANGE_ALPHA_TESTING, ALPHA_TEST_BIT},
                            {ZrMaterial::CHANGE_ALPHA_TEST_FUNC, ALPHA_TEST_FUNC_MASK}};
    u16 flags = to.GetFlags();
    for (const Field& field : FIELDS)
        if (material.GetChangeFlags() & field.m_uFlag)
            flags = u16((flags & ~field.m_uMask) | (from.GetFlags() & field.m_uMask));
    to.SetFlags(flags);
    if (material.GetChangeFlags() & ZrMaterial::CHANGE_ALPHA_TEST_REF)
        to.SetTestRef(from.GetTestRef());
}

void CopyZBuffer(const ZrMaterial& material, const EnZBufferProperty& from, EnZBufferProperty& to)
{
    const u32 flags = material.GetChangeFlags();
    if (flags & ZrMaterial::CHANGE_Z_TEST)
        to.SetZBufferTest(from.GetZBufferTest());
    if (flags & ZrMaterial::CHANGE_Z_WRITE)
        to.SetZBufferWrite(from.GetZBufferWrite());
    if (flags & ZrMaterial::CHANGE_Z_TEST_FUNC)
        to.SetTestFunction(from.GetTestFunction());
}
} // namespace

namespace
{
void CopyTexturing(const ZrMaterial& material, const EnTexturingProperty& from, EnTexturingProperty& to)
{
    {
        if (material.GetChangeFlags() & ZrMaterial::CHANGE_APPLY_MODE)
            to.SetApplyMode(from.GetApplyMode());
        const u64 mask = material.GetMapChangeMask();
        for (u32 map = ZrMaterial::MAP_COUNT; map-- > 0;) {
            const EnTexturingProperty::Map* source =
                ZrMaterial::FindMap(const_cast<EnTexturingProperty*>(&from), map);
            if (!source)
                continue;
            EnTexturingProperty::Map* target = ZrMaterial::FindMap(&to, map);
            if (!target)
                target = ZrMaterial::CreateMap(&to, map);
            if (!target)
                continue;
            if (mask & ZrMaterial::MapBit(map, ZrMaterial::MAP_BIT_TEXTURE))
                target->SetTexture(source->GetTexture());
            if (mask & ZrMaterial::MapBit(map, ZrMaterial::MAP_BIT_CLAMP))
                target->m_uFlags = u16((target->m_uFlags & ~MAP_CLAMP_MASK) | (source->m_uFlags & MAP_CLAMP_MASK));
            if (mask & ZrMaterial::MapBit(map, ZrMaterial::MAP_BIT_FILTER))
                target->m_uFlags = u16((target->m_uFlags & ~MAP_FILTER_MASK) | (source->m_uFlags & MAP_FILTER_MASK));
            if (mask & ZrMaterial::MapBit(map, ZrMaterial::MAP_BIT_UV_SET))
                target->m_uFlags = u16((target->m_uFlags & ~MAP_UV_MASK) | (source->m_uFlags & MAP_UV_MASK));
            if (mask & ZrMaterial::MapBit(map, ZrMaterial::MAP_BIT_ANISOTROPY))
                target->m_uMaxAnisotropy = source->m_uMaxAnisotropy;
        }
    }
}
} // namespace

template <class P>
P* ZrMaterial::Merge(EnPointer<P>& own, u32 type, void (*copy)(const ZrMaterial&, const P& from, P& to))
{
    EnProperty* existing = m_pkTarget->GetProperty(type);
    if (!existing) {
        if (own)
            m_pkTarget->AddProperty(own);
        return own;
    }
    EnPointer<P> clone(static_cast<P*>(existing->Clone()));
    EnPointer<EnProperty> detached = m_pkTarget->RemoveProperty(type);
    if (ZrDeferredRelease* release = ZrDeferredRelease::Instance())
        release->Defer(detached);
    m_pkTarget->AddProperty(clone);
    if (own)
        copy(*this, *own, *clone);
    GiveUp(own);
    own = clone;
    NotePropertyChange();
    return own;
}

bool ZrMaterial::BindEngineObject(EnAVObject* object)
{
    if (!object) {
        ReleaseProperties();
        m_pkTarget = nullptr;
        return true;
    }
    m_pkTarget = object;
    Merge(m_spTexturingProperty, EnProperty::TEXTURING, &CopyTexturing);
    Merge(m_spMaterialProperty, EnProperty::MATERIAL, &CopyMaterial);
    Merge(m_spSpecularProperty, EnProperty::SPECULAR, &CopySpecular);
    Merge(m_spAlphaProperty, EnProperty::ALPHA, &CopyAlpha);
    Merge(m_spZBufferProperty, EnProperty::ZBUFFER, &CopyZBuffer);
    InvalidateModel();
    return true;
}

void ZrMaterial::ForgetMesh(const ZrMesh* mesh)
{
    if (!mesh || m_pMesh != mesh)
        return;
    m_pMesh = nullptr;
    m_pkTarget = nullptr;
}

bool ZrMaterial::SetMesh(ZrMesh* mesh)
{
    if (!mesh || !mesh->GetEngineObject()) {
        ReleaseProperties();
        m_pkTarget = nullptr;
        return mesh == nullptr;
    }
    m_pMesh = mesh;
    m_pkTarget = mesh->GetEngineObject();
    if (m_uChangeFlags & CHANGE_FORCE_PER_PIXEL)
        SetForcePerPixelLighting(true);
    Merge(m_spTexturingProperty, EnProperty::TEXTURING, &CopyTexturing);
    if (!CheckUvSets(m_spTexturingProperty))
        return false;
    Merge(m_spMaterialProperty, EnProperty::MATERIAL, &CopyMaterial);
    Merge(m_spSpecularProperty, EnProperty::SPECULAR, &CopySpecular);
    Merge(m_spAlphaProperty, EnProperty::ALPHA, &CopyAlpha);
    Merge(m_spZBufferProperty, EnProperty::ZBUFFER, &CopyZBuffer);
    InvalidateModel();
    return true;
}

void ZrMaterial::ReleaseProperties()
{
    GiveUp(m_spAlphaProperty);
    GiveUp(m_spMaterialProperty);
    GiveUp(m_spSpecularProperty);
    GiveUp(m_spTexturingProperty);
    GiveUp(m_spZBufferProperty);
    m_pMesh = nullptr;
}
