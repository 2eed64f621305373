// ZrFlashRenderedTexture: its class descriptor and the game texture of the movie's texture.
#include "gui/ZrFlashRenderedTexture.h"

#include "engine/frame/EnRenderedTexture.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFlashRenderedTexture, "ZrFlashRenderedTexture", ZrFlashMovie, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrFlashRenderedTexture, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrFlashRenderedTexture::ZrFlashRenderedTexture(EnGFxTextureMovie* bridge) : ZrFlashMovie(bridge)
{
    // Its size is its 32-bit texels: 0 would be an estimate the texture logs as impossible.
    if (EnTexture* texture = bridge->m_spTexture)
        m_spTexture = ZrTexture::FromEnTexture(texture, texture->GetWidth() * texture->GetHeight() * 4);
}

ZrFlashRenderedTexture::~ZrFlashRenderedTexture() = default;

EnGFxTextureMovie* ZrFlashRenderedTexture::GetBridgeTextureMovie() const
{
    return static_cast<EnGFxTextureMovie*>(m_pkBridge);
}
