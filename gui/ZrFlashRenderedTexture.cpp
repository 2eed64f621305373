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
    if (bridge->m_spTexture)
        m_spTexture = ZrTexture::FromEnTexture(bridge->m_spTexture, 0);
}

ZrFlashRenderedTexture::~ZrFlashRenderedTexture() = default;

EnGFxTextureMovie* ZrFlashRenderedTexture::GetBridgeTextureMovie() const
{
    return static_cast<EnGFxTextureMovie*>(m_pkBridge);
}
