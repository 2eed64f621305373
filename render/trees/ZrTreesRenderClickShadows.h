// ZrTreesRenderClickShadows: the split-shadow click generator the trees make active while they are shown: besides
// the engine's shadow clicks it hands the trees' shadow click the camera and frustum of every slice, so trees cast
// into the same shadow maps as the rest of the scene.
#pragma once

#include "render/shadows/ZrEnShadowClickGenerator.h"
#include "render/trees/ZrTreesRenderClick.h"

class ZrTreesRenderClickShadows : public ZrEnShadowClickGenerator
{
public:
    static constexpr EnRTTI ms_RTTI{"ZrTreesRenderClickShadowGenerator", &ZrEnShadowClickGenerator::ms_RTTI};
    static constexpr const char* CLICK_GENERATOR_NAME = "ZrTreesRenderClickShadowGenerator";

    explicit ZrTreesRenderClickShadows(ZrEnPSSMConfiguration* configuration);
    ~ZrTreesRenderClickShadows() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // The base's; then the trees' click gets the slices (and, regenerating, the shadow map's target, a place among
    // this frame's clicks, and the shadow map for the trees manager); the configuration goes to the manager.
    bool HandlePSSMDirectionalLight(EnShadowGenerator* generator, EnDynamicEffect* light, bool regenerate, bool add,
                                    EnPSSMConfiguration* configuration) override;
    // Fills the trees' click from the slices the base made.
    void UpdateSplits();

    ZrTreesRenderClick* GetClick() const { return m_spTreesClick; }
    // The trees click of the process's trees generator; null while there is none.
    static ZrTreesRenderClick* GetTreesShadowClick();
    static ZrTreesRenderClickShadows* GetInstance() { return s_pInstance; }
    static void SetInstance(ZrTreesRenderClickShadows* generator) { s_pInstance = generator; }

private:
    static ZrTreesRenderClickShadows* s_pInstance;
    EnPointer<ZrTreesRenderClick> m_spTreesClick;
};
