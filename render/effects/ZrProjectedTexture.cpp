// ZrProjectedTexture: the texture type and coordinate generation read, written and given to the engine effect.
#include "render/effects/ZrProjectedTexture.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnTextureEffect.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

namespace
{
using namespace ZrSceneNames;

ZrRttiEnumeratorType s_kTextureTypeType("ZrProjectedTexture::TextureType", 4, RTTI_MODULE_ENGINE,
                                        CLASS_INDEX_ZrProjectedTexture_TextureType);
ZrRttiEnumeratorType s_kCoordGenType("ZrProjectedTexture::CoordGenType", 4, RTTI_MODULE_ENGINE,
                                     CLASS_INDEX_ZrProjectedTexture_CoordGenType);

struct TypeRow
{
    u32 m_uValue;
    const char* m_pName;
    const ZrConstString16* m_pText;
    u32 m_uEngineCode;
};
const TypeRow TEXTURE_TYPES[] = {
    {ZrProjectedTexture::PROJECTED_LIGHT, "PROJECTED_LIGHT", &NAME_PROJECTED_LIGHT, EnTextureEffect::PROJECTED_LIGHT},
    {ZrProjectedTexture::PROJECTED_SHADOW, "PROJECTED_SHADOW", &NAME_PROJECTED_SHADOW,
     EnTextureEffect::PROJECTED_SHADOW},
    {ZrProjectedTexture::FOG_MAP, "FOG_MAP", &NAME_FOG_MAP, EnTextureEffect::FOG_MAP},
};
const TypeRow COORD_GEN_TYPES[] = {
    {ZrProjectedTexture::WORLD_PARALLEL, "WORLD_PARALLEL", &NAME_WORLD_PARALLEL, EnTextureEffect::WORLD_PARALLEL},
    {ZrProjectedTexture::WORLD_PERSPECTIVE, "WORLD_PERSPECTIVE", &NAME_WORLD_PERSPECTIVE,
     EnTextureEffect::WORLD_PERSPECTIVE},
};

void BuildProjectedTexture(ZrRttiGenericClass* type)
{
    for (const TypeRow& row : TEXTURE_TYPES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_uValue, &s_kTextureTypeType);
    for (const TypeRow& row : COORD_GEN_TYPES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_uValue, &s_kCoordGenType);
}

void BuildProjectedTextureDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrProjectedTexture::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetTextureType>(type, "Prop_GetTextureType");
    ZrRttiRegisterMethod<D, &D::Prop_SetTextureType>(type, "Prop_SetTextureType");
    ZrRttiRegisterMethod<D, &D::Prop_GetCoordGenType>(type, "Prop_GetCoordGenType");
    ZrRttiRegisterMethod<D, &D::Prop_SetCoordGenType>(type, "Prop_SetCoordGenType");
}

template <size_t N>
const TypeRow* FindValue(const TypeRow (&rows)[N], u32 value)
{
    for (const TypeRow& row : rows)
        if (row.m_uValue == value)
            return &row;
    return nullptr;
}

template <size_t N>
bool ReadType(ZrGameStream& stream, ZrXmlNode* node, const ZrConstString16& attribute, const TypeRow (&rows)[N],
              u32& out)
{
    ZrString16 text;
    if (!stream.ReadRequiredAttribute(node, attribute, text))
        return false;
    for (const TypeRow& row : rows)
        if (text == ZrString16(*row.m_pText)) {
            out = row.m_uValue;
            return true;
        }
    ZrString8 message(N == 3 ? "Invalid value for attribute \"%1\" - possible values are {%2, %3, %4}"
                             : "Invalid value for attribute \"%1\" - possible values are {%2, %3}");
    message = message.Arg(attribute);
    for (const TypeRow& row : rows)
        message = message.Arg(*row.m_pText);
    stream.ReportError(message);
    return false;
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrProjectedTexture::TextureType>::Get()
{
    return &s_kTextureTypeType;
}

ZrRttiGenericType* ZrRttiType<ZrProjectedTexture::CoordGenType>::Get()
{
    return &s_kCoordGenType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrProjectedTexture, "ZrProjectedTexture", ZrTextureEffect, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrProjectedTexture, 6, BuildProjectedTexture)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrProjectedTexture::Descriptor, "ZrProjectedTexture::Descriptor",
                             ZrTextureEffect::Descriptor, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrProjectedTexture_Descriptor,
                             6, BuildProjectedTextureDescriptor)

bool ZrProjectedTexture::GetEngineTextureType(u32 type, u32& code)
{
    const TypeRow* row = FindValue(TEXTURE_TYPES, type);
    if (!row)
        return false;
    code = row->m_uEngineCode;
    return true;
}

bool ZrProjectedTexture::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrTextureEffect::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    u32 type = 0, coordGen = 0;
    if (!ReadType(stream, node, NAME_TEXTURE_TYPE, TEXTURE_TYPES, type) ||
        !ReadType(stream, node, NAME_COORD_GEN, COORD_GEN_TYPES, coordGen))
        return false;
    m_eTextureType = TextureType(type);
    m_eCoordGenType = CoordGenType(coordGen);
    return true;
}

bool ZrProjectedTexture::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrTextureEffect::Descriptor::StreamSave(stream))
        return false;
    const TypeRow* type = FindValue(TEXTURE_TYPES, m_eTextureType);
    if (!type) {
        stream.ReportError(ZrString8("Invalid texture type for texture effect"));
        return false;
    }
    const TypeRow* coordGen = FindValue(COORD_GEN_TYPES, m_eCoordGenType);
    if (!coordGen) {
        stream.ReportError(ZrString8("Invalid coordinate generation type for texture effect"));
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    node->SetAttribute(NAME_TEXTURE_TYPE, *type->m_pText);
    node->SetAttribute(NAME_COORD_GEN, *coordGen->m_pText);
    return true;
}

ZrProjectedTexture::ZrProjectedTexture() = default;

ZrProjectedTexture::~ZrProjectedTexture() = default;

void ZrProjectedTexture::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrProjectedTexture::ConfigureTextureEffect(EnTextureEffect* effect, ZrTextureEffect::Descriptor* descriptor,
                                                ZrTaskContext* taskContext, ZrErrorContext* context)
{
    if (!ZrTextureEffect::ConfigureTextureEffect(effect, descriptor, taskContext, context))
        return false;
    if (!ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    bool result = true;
    const TypeRow* type = FindValue(TEXTURE_TYPES, own->m_eTextureType);
    if (type) {
        effect->SetTextureType(type->m_uEngineCode);
    } else {
        if (context)
            context->ReportError(ZrString8("Invalid texture type for projected texture \"%1\"").Arg(GetDebugName()));
        result = false;
    }
    const TypeRow* coordGen = FindValue(COORD_GEN_TYPES, own->m_eCoordGenType);
    if (coordGen) {
        effect->SetTextureCoordGen(coordGen->m_uEngineCode);
    } else {
        if (context)
            context->ReportError(
                ZrString8("Invalid coord gen type for projected texture \"%1\"").Arg(GetDebugName()));
        result = false;
    }
    effect->UpdateProjections();
    return result;
}
