// ZrFaceTextureLayer: the loader it holds, the texture it keeps and the quad it draws.
#include "world/ZrFaceTextureLayer.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrBakingCanvas.h"
#include "scene/ZrSceneNames.h"

namespace
{
void BuildFaceTextureLayer(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrFaceTextureLayer, &ZrFaceTextureLayer::GetTextureLoader>(type, "GetTextureLoader");
    ZrRttiRegisterMethod<ZrFaceTextureLayer, &ZrFaceTextureLayer::SetTextureLoader>(type, "SetTextureLoader");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFaceTextureLayer, "ZrFaceTextureLayer", ZrTextureLayer, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrFaceTextureLayer, 6, BuildFaceTextureLayer)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFaceTextureLayer::Descriptor, "ZrFaceTextureLayer::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrFaceTextureLayer_Descriptor, 6, nullptr)

bool ZrFaceTextureLayer::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrRefPtr<ZrObject> object = stream.LoadObject(stream.GetCurrentLoadNode(), ZrSceneNames::NAME_LOADER,
                                                  ZrSceneNames::NAME_PATH, ZrFaceTextureLoader::GetStaticRtti(),
                                                  ZrFaceTextureLoader::GetStaticRtti());
    m_kLoader.Reset(dynamic_cast<ZrFaceTextureLoader*>(object.Get()));
    return m_kLoader != nullptr;
}

bool ZrFaceTextureLayer::Descriptor::StreamSave(ZrGameStream& stream)
{
    return ZrDescriptor::StreamSave(stream) && m_kLoader &&
           stream.SaveObject(stream.GetCurrentSaveNode(), m_kLoader.Get(), ZrSceneNames::NAME_LOADER,
                             ZrSceneNames::NAME_PATH);
}

bool ZrFaceTextureLayer::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrTextureLayer::StreamInit(descriptor, context))
        return false;
    if (const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor))
        m_kLoader = own->m_kLoader;
    return true;
}

void ZrFaceTextureLayer::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

void ZrFaceTextureLayer::GetKey(ZrString8& key) const
{
    if (m_kLoader)
        key.Append(m_kLoader->GetSourceName().CStr());
}

void ZrFaceTextureLayer::LoadResources(ZrTaskContext* context)
{
    if (!m_kLoader)
        return;
    ZrRefPtr<ZrTexture> texture = m_kLoader->GenerateTexture(context);
    if (texture.Get() != m_kTexture.Get())
        m_kTexture = texture;
}

bool ZrFaceTextureLayer::Draw(ZrBakingCanvas* canvas, f32 x, f32 y, f32 width, f32 height)
{
    canvas->SetDepthMode(2);
    canvas->SetAlphaBlending(false);
    if (m_kTexture) {
        if (ZrBakingCanvas::TexturedVertex* vertices = canvas->AllocateTexturedVertices(4)) {
            const f32 corners[4][4] = {
                {x, y, 0, 0}, {x, y + height, 0, 1}, {x + width, y, 1, 0}, {x + width, y + height, 1, 1}};
            for (u32 i = 0; i < 4; ++i)
                vertices[i] = {corners[i][0], corners[i][1], 0, 1.0f, 1.0f, 1.0f, 1.0f, corners[i][2], corners[i][3]};
            ZrBakingCanvas::DrawTexturedQuad(canvas, m_kTexture.Get(), vertices);
            canvas->FreeTexturedVertices(vertices);
        }
    }
    return canvas->GetError() == 0;
}
