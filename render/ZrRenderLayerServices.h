// ZrRenderLayerServices: the rendering layer's answers to the engine application: the hardware check against the
// minimum shader versions and memory, the shader folder switch of the game's program caches and the shadow quality.
#pragma once

#include "app/ZrRenderingServices.h"
#include "engine/frame/EnTexture.h"

class ZrRenderLayerServices : public ZrRenderingServices
{
public:
    bool CheckMinimumRequirements() override;
    // Appends wait while the folder changes; then the new folder's files are listed and the caches reload.
    void ApplyShadersSubWorkingDirectory(const ZrString8& directory) override;
    // The shadow quality: detail 0 to 2 is the click generator's size shift, shadows on or off through the shadow
    // manager, every generator's maps made again; a bad detail or a click generator of another class is logged.
    void SetShadows(bool enabled, u32 detail) override;
    bool AreShadowsEnabled() const override;
    // The texture utilities' pale-blue replacement (one texture, kept by them); null without the utilities.
    EnTexture* GetDummyTexture() const override;

    // The one instance the game application installs.
    static ZrRenderLayerServices& Instance();
};
