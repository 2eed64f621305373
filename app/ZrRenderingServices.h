// ZrRenderingServices: what the engine application asks of the engine core, the materials and the rendering layer
// (engine switches, the image converter, the common materials, the hardware check, the shadows switch and the
// materials' shader folder). Until those layers exist the default answers "nothing to do"; they install their own.
#pragma once

#include "core/ZrString.h"

class EnTexture;

class ZrRenderingServices
{
public:
    virtual ~ZrRenderingServices() = default;

    // The engine-wide switches and the device image converter, before anything is drawn.
    virtual void ConfigureEngine() {}
    virtual bool StartCommonMaterials() { return true; }
    virtual void StopCommonMaterials() {}
    // Shader versions and memory against their minimum settings, each failure logged; true when all are met.
    virtual bool CheckMinimumRequirements() { return true; }
    virtual bool AreShadowsEnabled() const { return true; }
    // Applies the shaders sub working directory to every material and rebuilds them.
    virtual void ApplyShadersSubWorkingDirectory(const ZrString8&) {}
    // The texture utilities' dummy texture, shown where a texture cannot be loaded; null until they exist.
    virtual EnTexture* GetDummyTexture() const { return nullptr; }

    static ZrRenderingServices& Get();
    // Null puts the default back; the caller keeps ownership.
    static void Install(ZrRenderingServices* services);
};
