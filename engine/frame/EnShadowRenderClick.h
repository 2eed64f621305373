// EnShadowRenderClick: the view render click that draws a light's casters into one shadow map (or one cube face),
// with its generator, its needs-rendering flag and the frame it last rendered; EnShadowClickValidator skips the click
// of a light that lights nothing visible; EnMaterialSwapProcessor draws every caster with the shadow-write material
// of the light's kind instead of its own.
#pragma once

#include "engine/frame/EnRenderFrame.h"

#include <vector>

class EnShadowGenerator;

class EnShadowRenderClick : public EnViewRenderClick
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnShadowRenderClick;
    static constexpr u8 FLAG_SKIP_VALIDATION = 0x08;
    static constexpr u8 FLAG_NEEDS_RENDERING = 0x10;

    EnShadowRenderClick();
    ~EnShadowRenderClick() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // Tells the renderer the generator's back-face setting and technique, renders as a view click, then clears
    // the needs-rendering flag and records the frame.
    void PerformRendering(u32 uFrameId) override;

    // Not held: set while the map is assigned.
    EnShadowGenerator* GetGenerator() const { return m_pkGenerator; }
    void SetGenerator(EnShadowGenerator* pk) { m_pkGenerator = pk; }
    u8 GetClickFlags() const { return m_uClickFlags; }
    void SetClickFlag(u8 uFlag, bool b) { m_uClickFlags = u8(b ? (m_uClickFlags | uFlag) : (m_uClickFlags & ~uFlag)); }
    bool GetNeedsRendering() const { return (m_uClickFlags & FLAG_NEEDS_RENDERING) != 0; }
    u32 GetLastRenderedFrame() const { return m_uLastFrame; }
    // The group the click renders into, held by the click (the base keeps a plain pointer).
    void SetOwnedRenderTargetGroup(EnRenderTargetGroup* pkGroup)
    {
        m_spGroup = pkGroup;
        SetRenderTargetGroup(pkGroup);
    }
    // The first view as the 3D view every shadow click has; null when it has none.
    En3DRenderView* GetShadowView() const;

private:
    EnShadowGenerator* m_pkGenerator = nullptr;
    EnPointer<EnRenderTargetGroup> m_spGroup;
    u8 m_uClickFlags = FLAG_NEEDS_RENDERING;
    u32 m_uLastFrame = 0;
};

class EnShadowClickValidator : public EnRenderClickValidator
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnShadowClickValidator;
    static constexpr u32 VISIBLE_GROWTH = 1024;

    EnShadowClickValidator();
    ~EnShadowClickValidator() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // Other clicks always run; a shadow click runs when it skips the test, when there is no camera or culling
    // process, or when something under its light's affected nodes is visible from the scene camera. Each affected
    // node is culled once a frame: the faces of a cube map and the lights over one scene share the answer.
    bool ValidateClick(EnRenderClick* pkClick, u32 uFrameId) override;
    // A new set of shadow clicks: the camera may have moved, so the answers of the last set are dropped.
    void BeginShadowFrame() { m_kAnswers.clear(); }

    void SetCamera(EnCamera* pk) { m_spCamera = pk; }
    EnCamera* GetCamera() const { return m_spCamera; }
    void SetCullingProcess(EnCullingProcess* pk) { m_spCulling = pk; }
    EnCullingProcess* GetCullingProcess() const { return m_spCulling; }

private:
    // The node's answer this frame, culled when it has none yet.
    bool IsVisible(EnNode* pkNode, u32 uFrameId);

    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnCullingProcess> m_spCulling;
    EnCullingProcess::VisibleArray m_kVisible{0, VISIBLE_GROWTH};
    struct Answer
    {
        const EnNode* m_pkNode;
        u32 m_uFrame;
        bool m_bVisible;
    };
    // Nodes culled in this set of clicks; few (one a light at most), so a short scan finds them.
    std::vector<Answer> m_kAnswers;
};

class EnMaterialSwapProcessor : public EnRenderListProcessor
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnMaterialSwapProcessor;
    static constexpr u32 MANAGER_EXTRA_DATA = 0xFFFFFFFFu;

    // The material is held through the renderer's material services.
    explicit EnMaterialSwapProcessor(EnMaterial* pkMaterial = nullptr, u32 uExtraData = MANAGER_EXTRA_DATA);
    ~EnMaterialSwapProcessor() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // With a material: each object is drawn at once with it and gets its own active material back; the output
    // stays empty. Without: the input is handed on as it is.
    void PreProcessList(const EnRenderObjectList* pkInput, EnRenderObjectList* pkOutput, void* pvUserData) override;

    EnMaterial* GetMaterial() const { return m_pkMaterial; }
    void SetMaterial(EnMaterial* pkMaterial);
    u32 GetMaterialExtraData() const { return m_uExtraData; }

private:
    EnMaterial* m_pkMaterial = nullptr;
    u32 m_uExtraData;
};
