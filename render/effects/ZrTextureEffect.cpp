// ZrTextureEffect: the descriptor's attributes and the engine texture effect made and configured from them.
#include "render/effects/ZrTextureEffect.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnTextureEffect.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

#include <cstdio>

namespace
{
using namespace ZrSceneNames;


void BuildTextureEffectDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrTextureEffect::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetModelRotation>(type, "Prop_GetModelRotation");
    ZrRttiRegisterMethod<D, &D::Prop_SetModelRotation>(type, "Prop_SetModelRotation");
    ZrRttiRegisterMethod<D, &D::Prop_GetModelScale>(type, "Prop_GetModelScale");
    ZrRttiRegisterMethod<D, &D::Prop_SetModelScale>(type, "Prop_SetModelScale");
    ZrRttiRegisterMethod<D, &D::Prop_GetModelTranslation>(type, "Prop_GetModelTranslation");
    ZrRttiRegisterMethod<D, &D::Prop_SetModelTranslation>(type, "Prop_SetModelTranslation");
    ZrRttiRegisterMethod<D, &D::Prop_GetFilterMode>(type, "Prop_GetFilterMode");
    ZrRttiRegisterMethod<D, &D::Prop_SetFilterMode>(type, "Prop_SetFilterMode");
    ZrRttiRegisterMethod<D, &D::Prop_GetClampMode>(type, "Prop_GetClampMode");
    ZrRttiRegisterMethod<D, &D::Prop_SetClampMode>(type, "Prop_SetClampMode");
    ZrRttiRegisterMethod<D, &D::Prop_GetMaxAnisotropy>(type, "Prop_GetMaxAnisotropy");
    ZrRttiRegisterMethod<D, &D::Prop_SetMaxAnisotropy>(type, "Prop_SetMaxAnisotropy");
    ZrRttiRegisterMethod<D, &D::Prop_GetTexturePath>(type, "Prop_GetTexturePath");
    ZrRttiRegisterMethod<D, &D::Prop_SetTexturePath>(type, "Prop_SetTexturePath");
}

// One of the named modes, or the text with its error.
bool ReadMode(ZrGameStream& stream, ZrXmlNode* node, const ZrConstString16& attribute,
              bool (*find)(const ZrStringBase16&, u32&), const char* error, u32& out)
{
    ZrString16 text;
    if (!stream.ReadRequiredAttribute(node, attribute, text))
        return false;
    if (!find(text, out)) {
        stream.ReportError(ZrString8(error).Arg(text));
        return false;
    }
    return true;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTextureEffect, "ZrTextureEffect", ZrDynamicEffect, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrTextureEffect, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTextureEffect::Descriptor, "ZrTextureEffect::Descriptor", ZrDynamicEffect::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrTextureEffect_Descriptor, 6,
                             BuildTextureEffectDescriptor)

//-----------------------------------------------------------------------------
// ZrTextureEffect::Descriptor
//-----------------------------------------------------------------------------

ZrTextureEffect::Descriptor::Descriptor()
{
    m_eType = TYPE_TEXTURE_EFFECT;
    for (u32 i = 0; i < 9; ++i)
        m_kModelRotation[i] = i % 4 == 0 ? 1.0f : 0.0f;
}

bool ZrTextureEffect::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDynamicEffect::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!stream.ReadMatrixAttribute(node, NAME_MODEL_ROTATION, m_kModelRotation) ||
        !stream.ReadVectorAttribute(node, NAME_MODEL_SCALE, m_kModelScale) ||
        !stream.ReadVectorAttribute(node, NAME_MODEL_TRANSLATE, m_kModelTranslation) ||
        !ReadMode(stream, node, NAME_FILTER, &ZrMaterial::FindFilterMode, "Unknown texture filter mode: %1",
                  m_uFilterMode) ||
        !ReadMode(stream, node, NAME_CLAMP, &ZrMaterial::FindClampMode, "Unknown texture clamp mode: %1",
                  m_uClampMode))
        return false;
    u32 anisotropy = 0;
    if (!stream.ReadIntegerAttribute(node, NAME_MAX_ANISOTROPY, anisotropy))
        return false;
    if (anisotropy < 1 || anisotropy > 0xFFFFu) {
        stream.ReportError(ZrString8("The value of the attribute \"%1\" is out of range").Arg(NAME_MAX_ANISOTROPY));
        return false;
    }
    m_uMaxAnisotropy = u16(anisotropy);
    return stream.ReadPathAttribute(node, NAME_TEXTURE, m_kTexturePath);
}

bool ZrTextureEffect::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDynamicEffect::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uMaxAnisotropy == 0) {
        stream.ReportError(
            ZrString8("The desired value of the attribute \"%1\" is out of range").Arg(NAME_MAX_ANISOTROPY));
        return false;
    }
    ZrGameStream::WriteMatrixAttribute(node, NAME_MODEL_ROTATION, m_kModelRotation);
    ZrGameStream::WriteVectorAttribute(node, NAME_MODEL_SCALE, m_kModelScale);
    ZrGameStream::WriteVectorAttribute(node, NAME_MODEL_TRANSLATE, m_kModelTranslation);
    node->SetAttribute(NAME_FILTER, ZrMaterial::GetFilterModeName(m_uFilterMode));
    node->SetAttribute(NAME_CLAMP, ZrMaterial::GetClampModeName(m_uClampMode));
    char text[16];
    std::snprintf(text, sizeof text, "%u", u32(m_uMaxAnisotropy));
    node->SetAttributeFromText(NAME_MAX_ANISOTROPY, text);
    return stream.WritePathAttribute(node, NAME_TEXTURE, m_kTexturePath);
}

//-----------------------------------------------------------------------------
// ZrTextureEffect
//-----------------------------------------------------------------------------

ZrTextureEffect::ZrTextureEffect() = default;

ZrTextureEffect::~ZrTextureEffect() = default;

void ZrTextureEffect::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

EnDynamicEffect* ZrTextureEffect::CreateEngineEffect(ZrDynamicEffect::Descriptor* descriptor,
                                                     ZrTaskContext* taskContext, ZrErrorContext* context)
{
    if (!descriptor || descriptor->m_eType != TYPE_TEXTURE_EFFECT ||
        !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return ZrDynamicEffect::CreateEngineEffect(descriptor, taskContext, context);
    // Unheld, as the lights hand theirs: the scene graph takes the first reference.
    EnTextureEffect* effect = new EnTextureEffect;
    if (!ConfigureTextureEffect(effect, static_cast<Descriptor*>(descriptor), taskContext, context)) {
        EnPointer<EnTextureEffect> drop(effect);
        return nullptr;
    }
    return effect;
}

bool ZrTextureEffect::ConfigureTextureEffect(EnTextureEffect* effect, Descriptor* descriptor,
                                             ZrTaskContext* taskContext, ZrErrorContext* context)
{
    ZrTextureManager* textures = ZrTextureManager::Instance();
    ZrRefPtr<ZrTexture> texture = textures ? textures->LoadTexture(descriptor->m_kTexturePath, 0, taskContext)
                                           : ZrRefPtr<ZrTexture>();
    if (!texture || !texture->GetEnTexture()) {
        if (context)
            context->ReportError(ZrString8("Could not load texture for texture effect from \"%1\"")
                                     .Arg(descriptor->m_kTexturePath.ToString16()));
        return false;
    }
    effect->SetEffectTexture(texture->GetEnTexture());
    // The scale replaces the rotation's diagonal; it does not multiply it.
    const ZrMat3& r = descriptor->m_kModelRotation;
    EnMatrix3 projection(descriptor->m_kModelScale.m_fX, r[1], r[2], r[3], descriptor->m_kModelScale.m_fY, r[5], r[6],
                         r[7], descriptor->m_kModelScale.m_fZ);
    effect->SetModelProjectionMatrix(projection);
    const ZrVec3& t = descriptor->m_kModelTranslation;
    effect->SetModelProjectionTranslation(EnPoint3(t.m_fX, t.m_fY, t.m_fZ));
    effect->SetTextureFilter(descriptor->m_uFilterMode);
    effect->SetTextureClamp(descriptor->m_uClampMode);
    effect->SetMaxAnisotropy(descriptor->m_uMaxAnisotropy);
    return true;
}
