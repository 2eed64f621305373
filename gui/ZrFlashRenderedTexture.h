// ZrFlashRenderedTexture: a movie drawn into an engine rendered texture (its bridge movie an EnGFxTextureMovie), with
// the game's texture object over that texture for materials and widgets to show.
#pragma once

#include "app/ZrTexture.h"
#include "core/ZrRefPtr.h"
#include "gui/ZrFlashMovie.h"

class EnGFxTextureMovie;

class ZrFlashRenderedTexture : public ZrFlashMovie
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Takes the game's texture of the movie's texture (made when it has none).
    explicit ZrFlashRenderedTexture(EnGFxTextureMovie* bridge);
    ~ZrFlashRenderedTexture() override;

    EnGFxTextureMovie* GetBridgeTextureMovie() const;
    ZrTexture* GetTexture() const { return m_spTexture.Get(); }

private:
    ZrRefPtr<ZrTexture> m_spTexture;
};
