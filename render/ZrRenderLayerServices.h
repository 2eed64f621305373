// ZrRenderLayerServices: the rendering layer's answers to the engine application: the hardware check against the
// minimum shader versions and memory, and the shader folder switch of the game's program caches.
#pragma once

#include "app/ZrRenderingServices.h"

class ZrRenderLayerServices : public ZrRenderingServices
{
public:
    bool CheckMinimumRequirements() override;
    // Appends wait while the folder changes; then the new folder's files are listed and the caches reload.
    void ApplyShadersSubWorkingDirectory(const ZrString8& directory) override;

    // The one instance the game application installs.
    static ZrRenderLayerServices& Instance();
};
