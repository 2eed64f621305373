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

    // The game's video options. Shadows on or off with the generator's detail level (0 the finest): the generators
    // are rebuilt and unused maps freed; off also turns the trees' shadows off.
    virtual void SetShadows(bool, u32) {}
    // The engine renderer's maximum anisotropy; false without a renderer.
    virtual bool SetMaxAnisotropy(u32) { return true; }
    // The trees and grass detail (0 to 3); false without the trees manager.
    virtual bool SetVegetationQuality(u32) { return false; }
    virtual void SetModelLodMultiplier(f32) {}
    // Drops the compiled shaders of every material.
    virtual void UnloadAllShaders() {}

    static ZrRenderingServices& Get();
    // Null puts the default back; the caller keeps ownership.
    static void Install(ZrRenderingServices* services);
    // True while nothing but the default answers.
    static bool IsDefaultInstalled();
};
