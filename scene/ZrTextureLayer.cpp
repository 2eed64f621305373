// ZrTextureLayer: the kept descriptor, and the default layer's descriptor, key, loading and quad.
#include "scene/ZrTextureLayer.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrBakingCanvas.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

#include <cstdio>

namespace
{
void BuildTextureLayer(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrTextureLayer, &ZrTextureLayer::GetDescriptor>(type, "GetDescriptor");
    ZrRttiRegisterMethod<ZrTextureLayer, &ZrTextureLayer::SetDescriptor>(type, "SetDescriptor");
}

void BuildDefaultTextureLayer(ZrRttiGenericClass* type)
{
    using C = ZrDefaultTextureLayer;
    ZrRttiRegisterMethod<C, &C::SetTexturePath>(type, "SetTexturePath");
    ZrRttiRegisterMethod<C, &C::GetTexturePath>(type, "GetTexturePath");
    ZrRttiRegisterMethod<C, &C::SetSrcBlendFunc>(type, "SetSrcBlendFunc");
    ZrRttiRegisterMethod<C, &C::GetDstBlendFunc>(type, "GetDstBlendFunc");
    ZrRttiRegisterMethod<C, &C::SetDstBlendFunc>(type, "SetDstBlendFunc");
    ZrRttiRegisterMethod<C, &C::GetAlphaSrcBlendFunc>(type, "GetAlphaSrcBlendFunc");
    ZrRttiRegisterMethod<C, &C::SetAlphaSrcBlendFunc>(type, "SetAlphaSrcBlendFunc");
    ZrRttiRegisterMethod<C, &C::GetAlphaDstBlendFunc>(type, "GetAlphaDstBlendFunc");
    ZrRttiRegisterMethod<C, &C::SetAlphaDstBlendFunc>(type, "SetAlphaDstBlendFunc");
    ZrRttiRegisterMethod<C, &C::GetColor>(type, "GetColor");
    ZrRttiRegisterMethod<C, &C::SetColor>(type, "SetColor");
}

void BuildDefaultTextureLayerDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrDefaultTextureLayer::Descriptor;
    ZrRttiRegisterMethod<D, &D::SetColor>(type, "SetColor");
}

struct BlendAttribute
{
    const ZrConstString16* m_pName;
    u32 ZrDefaultTextureLayer::Descriptor::*m_pField;
};
const BlendAttribute BLEND_ATTRIBUTES[] = {
    {&ZrSceneNames::NAME_SRC_FUNC, &ZrDefaultTextureLayer::Descriptor::m_eSrcBlend},
    {&ZrSceneNames::NAME_DST_FUNC, &ZrDefaultTextureLayer::Descriptor::m_eDstBlend},
    {&ZrSceneNames::NAME_ALPHA_SRC_FUNC, &ZrDefaultTextureLayer::Descriptor::m_eAlphaSrcBlend},
    {&ZrSceneNames::NAME_ALPHA_DST_FUNC, &ZrDefaultTextureLayer::Descriptor::m_eAlphaDstBlend},
};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTextureLayer, "ZrTextureLayer", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrTextureLayer, ZR_RTTI_FLAGS_NEVER_CREATED, BuildTextureLayer)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDefaultTextureLayer, "ZrDefaultTextureLayer", ZrTextureLayer, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrDefaultTextureLayer, 6, BuildDefaultTextureLayer)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDefaultTextureLayer::Descriptor, "ZrDefaultTextureLayer::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrDefaultTextureLayer_Descriptor, 6,
                             BuildDefaultTextureLayerDescriptor)

bool ZrTextureLayer::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    m_kDescriptor.Reset(descriptor);
    return descriptor != nullptr;
}

//-----------------------------------------------------------------------------
// ZrDefaultTextureLayer::Descriptor
//-----------------------------------------------------------------------------

bool ZrDefaultTextureLayer::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    for (const BlendAttribute& attribute : BLEND_ATTRIBUTES) {
        if (!node->HasAttribute(*attribute.m_pName))
            continue;
        ZrString16 text;
        if (!stream.ReadRequiredAttribute(node, *attribute.m_pName, text))
            return false;
        u32 func = 0;
        if (!ZrMaterial::FindBlendFunc(text, func)) {
            stream.ReportError(ZrString8("Unknown blending function: %1").Arg(ZrToUtf8(text)));
            return false;
        }
        this->*attribute.m_pField = func;
    }
    // The texts as read are written back unchanged.
    if (node->HasAttribute(ZrSceneNames::NAME_COLOR)) {
        if (!stream.ReadColorAlphaAttribute(node, ZrSceneNames::NAME_COLOR, m_kColor))
            return false;
        node->GetAttribute(ZrSceneNames::NAME_COLOR, m_strColorRaw);
    }
    if (node->HasAttribute(ZrSceneNames::NAME_TEXTURE)) {
        if (!stream.ReadPathAttribute(node, ZrSceneNames::NAME_TEXTURE, m_kTexturePath))
            return false;
        node->GetAttribute(ZrSceneNames::NAME_TEXTURE, m_strTexturePathRaw);
    }
    m_uLoadFlags = ZrTextureManager::LT_FLUSH_END_LOAD;
    if (node->HasAttribute(ZrSceneNames::NAME_LOAD_FLAGS) &&
        !stream.ReadIntegerAttribute(node, ZrSceneNames::NAME_LOAD_FLAGS, m_uLoadFlags))
        return false;
    if (node->HasAttribute(ZrSceneNames::NAME_LOADER))
        ZR_LOG_WARNING("Detected a \"%s\" attribute in a <%s> node. Skipped\n", "loader",
                       ZrToUtf8(node->GetName()).CStr());
    return true;
}

bool ZrDefaultTextureLayer::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    for (const BlendAttribute& attribute : BLEND_ATTRIBUTES)
        node->SetAttribute(*attribute.m_pName, ZrMaterial::GetBlendFuncName(this->*attribute.m_pField));
    ZrGameStream::WriteColorAlphaAttribute(node, ZrSceneNames::NAME_COLOR, m_kColor, m_strColorRaw);
    if (!stream.WritePathAttribute(node, ZrSceneNames::NAME_TEXTURE, m_kTexturePath, m_strTexturePathRaw))
        return false;
    char flags[16];
    std::snprintf(flags, sizeof(flags), "%u", m_uLoadFlags);
    node->SetAttributeFromText(ZrSceneNames::NAME_LOAD_FLAGS, flags);
    return true;
}

//-----------------------------------------------------------------------------
// ZrDefaultTextureLayer
//-----------------------------------------------------------------------------

bool ZrDefaultTextureLayer::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrTextureLayer::StreamInit(descriptor, context))
        return false;
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    if (!own) {
        if (context)
            context->ReportError(ZrString8("%1 needs a ZrDefaultTextureLayer::Descriptor").Arg(GetDebugName()));
        return false;
    }
    m_eSrcBlend = ZrMaterial::BlendFunc(own->m_eSrcBlend);
    m_eDstBlend = ZrMaterial::BlendFunc(own->m_eDstBlend);
    m_eAlphaSrcBlend = ZrMaterial::BlendFunc(own->m_eAlphaSrcBlend);
    m_eAlphaDstBlend = ZrMaterial::BlendFunc(own->m_eAlphaDstBlend);
    m_kColor = own->m_kColor;
    m_kTexturePath = own->m_kTexturePath;
    m_uLoadFlags = own->m_uLoadFlags;
    return true;
}

void ZrDefaultTextureLayer::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

void ZrDefaultTextureLayer::GetKey(ZrString8& key) const
{
    ZrString8 text;
    if (!m_kTexturePath.IsEmpty()) {
        text.Append(ZrToUtf8(m_kTexturePath));
        text.Append(" ");
    }
    const ZrColorAlpha color = GetDrawnColor();
    const f32 channels[4] = {color.m_fR, color.m_fG, color.m_fB, color.m_fA};
    char number[16];
    for (u32 i = 0; i < 4; ++i) {
        std::snprintf(number, sizeof(number), i ? ";%u" : "%u", u32(channels[i] * 255.0f));
        text.Append(number);
    }
    text.Append(" ");
    const u32 funcs[4] = {m_eSrcBlend, m_eDstBlend, m_eAlphaSrcBlend, m_eAlphaDstBlend};
    for (u32 i = 0; i < 4; ++i) {
        if (i)
            text.Append(", ");
        text.Append(ZrToUtf8(ZrMaterial::GetBlendFuncName(funcs[i])));
    }
    key.Append(text);
}

void ZrDefaultTextureLayer::LoadResources(ZrTaskContext* context)
{
    if (m_kTexturePath.IsEmpty())
        return;
    ZrTextureManager* manager = ZrTextureManager::Instance();
    m_kTexture = manager ? manager->LoadTexture(m_kTexturePath, m_uLoadFlags, context) : ZrRefPtr<ZrTexture>();
}

bool ZrDefaultTextureLayer::Draw(ZrBakingCanvas* canvas, f32 x, f32 y, f32 width, f32 height)
{
    canvas->SetDepthMode(2);
    canvas->SetAlphaBlending(true);
    canvas->SetBlendFunctions(m_eSrcBlend, m_eDstBlend);
    canvas->SetAlphaBlendFunctions(m_eAlphaSrcBlend, m_eAlphaDstBlend);
    const ZrColorAlpha c = GetDrawnColor();
    const f32 corners[4][4] = {{x, y, 0, 0}, {x, y + height, 0, 1}, {x + width, y, 1, 0}, {x + width, y + height, 1, 1}};
    if (m_kTexture) {
        if (ZrBakingCanvas::TexturedVertex* vertices = canvas->AllocateTexturedVertices(4)) {
            for (u32 i = 0; i < 4; ++i)
                vertices[i] = {corners[i][0], corners[i][1], 0, c.m_fR, c.m_fG, c.m_fB, c.m_fA, corners[i][2],
                               corners[i][3]};
            ZrBakingCanvas::DrawTexturedQuad(canvas, m_kTexture.Get(), vertices);
            canvas->FreeTexturedVertices(vertices);
        }
    } else if (ZrBakingCanvas::ColoredVertex* vertices = canvas->AllocateColoredVertices(4)) {
        for (u32 i = 0; i < 4; ++i)
            vertices[i] = {corners[i][0], corners[i][1], 0, c.m_fR, c.m_fG, c.m_fB, c.m_fA};
        canvas->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 4, vertices);
        canvas->FreeColoredVertices(vertices);
    }
    return canvas->GetError() == 0;
}
