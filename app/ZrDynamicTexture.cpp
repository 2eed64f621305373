// ZrDynamicTexture: creation, lock and unlock of the engine texture, and the class's reflection.
#include "app/ZrDynamicTexture.h"

#include "engine/d3d10/EnD3D10TextureData.h"
#include "engine/dx9/EnDX9SourceTextureData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDynamicTexture, "ZrDynamicTexture", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrDynamicTexture, 6, nullptr)

ZrDynamicTexture::ZrDynamicTexture(u32 width, u32 height)
{
    if (width == 0 || height == 0)
        return;
    const EnTexture::FormatPreferences preferences{EnTexture::LAYOUT_COLOR_32, EnTexture::ALPHA_FORMAT_NONE,
                                                   EnTexture::MIPMAP_NO};
    m_spTexture = EnDynamicTexture::Create(width, height, preferences, false);
}

ZrDynamicTexture::~ZrDynamicTexture() = default;

EnTexture::RendererData* ZrDynamicTexture::GetRendererData() const
{
    return m_spTexture ? m_spTexture->GetRendererData() : nullptr;
}

const EnPixelFormat* ZrDynamicTexture::GetPixelFormat() const
{
    if (!m_spTexture)
        return nullptr;
    if (const auto* data = dynamic_cast<const EnDX9TextureDataBase*>(m_spTexture->GetRendererData()))
        return &data->GetPixelFormat();
    if (dynamic_cast<const EnD3D10DynamicTextureData*>(m_spTexture->GetRendererData()))
        return &EnD3D10DynamicTextureData::GetPixelFormat();
    return &EnPixelFormat::BGRX32;
}

void* ZrDynamicTexture::Lock(i32& pitch)
{
    pitch = 0;
    return m_spTexture ? m_spTexture->Lock(pitch) : nullptr;
}

void ZrDynamicTexture::Unlock()
{
    if (m_spTexture)
        m_spTexture->Unlock();
}
