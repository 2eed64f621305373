// EnEnvironment: the node that gathers one sky (dome, sun light, atmosphere and the fog whose colour follows the
// atmosphere at the horizon) out of the ordinary scene rendering, and makes the render click that draws it.
#pragma once

#include "engine/frame/EnAtmosphere.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnSky.h"
#include "engine/main/EnNode.h"

class EnCamera;
class EnFogProperty;
class EnLight;
class EnSkyRenderView;

class EnEnvironment : public EnNode
{
    EN_DECLARE_RTTI(EnEnvironment)

public:
    // App-culled, both flags set, an inner node as the first child.
    EnEnvironment();
    ~EnEnvironment() override;

    EnAtmosphere* GetAtmosphere() const { return m_spAtmosphere; }
    // Hung below the environment node itself: updated with it, never drawn.
    void SetAtmosphere(EnAtmosphere* pkAtmosphere);
    EnAtmosphere* CreateAtmosphere();
    EnSky* GetSky() const { return m_spSky; }
    // Hung below the inner node; a replaced sky or light leaves its node.
    void SetSky(EnSky* pkSky);
    EnLight* GetSunLight() const { return m_spSunLight; }
    void SetSunLight(EnLight* pkLight);
    EnNode* GetInnerNode() const { return m_spInner; }

    // The cached fog property; without one, the node's own becomes the cached one.
    EnFogProperty* GetFogProperty();
    // Replaces the node's fog property (the sky below inherits it).
    void SetFogProperty(EnFogProperty* pkFog);
    // Fog off, depth 1, black.
    EnFogProperty* CreateDefaultFogProperty();

    bool GetFogFromAtmosphere() const { return m_bFogFromAtmosphere; }
    void SetFogFromAtmosphere(bool b) { m_bFogFromAtmosphere = b; }
    bool GetClearWithFog() const { return m_bClearWithFog; }
    void SetClearWithFog(bool b) { m_bClearWithFog = b; }

    // A view render click (not in any frame) with one sky view over the inner node for the camera; it clears all
    // buffers and, before it renders, colours the fog from the atmosphere in the camera's heading.
    EnViewRenderClick* CreateSkyRenderClick(EnCamera* pkCamera);
    // The click's pre-processing step; always lets the click render.
    static bool SkyCallback(EnRenderClick* pkClick, void* pvView);

private:
    EnPointer<EnNode> m_spInner;
    EnPointer<EnAtmosphere> m_spAtmosphere;
    EnPointer<EnSky> m_spSky;
    EnPointer<EnLight> m_spSunLight;
    EnPointer<EnFogProperty> m_spFog;
    bool m_bFogFromAtmosphere = true;
    bool m_bClearWithFog = true;
};
