// ZrBakingSequence: a stack of texture layers baked into one texture on the task system; once baked it yields its
// texture, which the kit editor puts on a material map. Least form: the texture it yields (set by its maker); the
// layers and their baking come with the rendering of generated textures.
#pragma once

#include "app/ZrTexture.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"

class ZrBakingSequence : public ZrRefObjectShutdown
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrBakingSequence() = default;

    ZrTexture* GetBakedTexture() const { return m_kTexture.Get(); }
    void SetBakedTexture(ZrTexture* texture) { m_kTexture = texture; }

private:
    ZrRefPtr<ZrTexture> m_kTexture;
};
