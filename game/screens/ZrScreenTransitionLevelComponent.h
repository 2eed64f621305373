// ZrScreenTransitionLevelComponent: the one fade of a level: it covers the picture with a colour (fade out) or
// uncovers it (fade in), one fade at a time, and tells the game when a fade has ended; its render click draws the
// cover each frame.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrDelegateList.h"
#include "engine/frame/EnRenderFrame.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

class ZrScreenTransitionLevelComponent;

// Draws the cover in the HUD pass (or the pass under the interface) and advances the fade each frame.
class ZrScreenTransitionRenderClick : public EnRenderClick
{
public:
    ZrScreenTransitionRenderClick();
    u32 GetNumObjectsDrawn() const override { return m_uDrawn; }
    f32 GetCullingTime() const override { return 0.0f; }
    f32 GetRenderingTime() const override { return 0.0f; }
    void PerformRendering(u32 frameId) override;

    void SetComponent(ZrScreenTransitionLevelComponent* component) { m_pComponent = component; }
    // The opacity of the last drawn cover; the tests read it.
    f32 GetLastAlpha() const { return m_fLastAlpha; }

private:
    ZrScreenTransitionLevelComponent* m_pComponent = nullptr;
    u32 m_uDrawn = 0;
    f32 m_fLastAlpha = 0.0f;
};

class ZrScreenTransitionLevelComponent : public ZrLevelComponent
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // "fadeAnim", "fadeColor" and "fadeTime" (milliseconds), each optional.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        i32 m_iFadeAnim = 0;
        // A new descriptor starts white; a document without "fadeColor" fades to black.
        ZrColor m_kFadeColor;
        f32 m_fFadeTime = 1000.0f;
    };

    enum EState : i32
    {
        STATE_IDLE = 0,
        STATE_FADING_IN = 1,
        STATE_FADING_OUT = 2,
        STATE_FINISHED = 3,
    };
    enum EDirection : i32
    {
        FADE_IN = 0,
        FADE_OUT = 1,
        FADE_NONE = 2,
    };

    ZrScreenTransitionLevelComponent();
    ~ZrScreenTransitionLevelComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrScreenTransitionLevelComponent* FindInLevel(const ZrComponentsTarget* level);

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    void Update(ZrUpdateContext& context) override;
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // FADE_IN or FADE_OUT; the same fade again changes nothing, the other one ends the running fade at once.
    void StartFade(i32 direction);
    bool IsFading() const { return m_eState == STATE_FADING_IN || m_eState == STATE_FADING_OUT; }
    f32 GetFadeTime() const { return m_fFadeTime; }
    void SetFadeTime(f32 milliseconds) { m_fFadeTime = milliseconds; }
    void SetFadeColor(const ZrColor& color) { m_kFadeColor = color; }
    i32 GetState() const { return m_eState; }
    i32 GetDirection() const { return m_eDirection; }
    // Read at attach and detach: set it while detached.
    void SetOverInterface(bool over) { m_bOverInterface = over; }
    // The opacity of this frame; ends the fade (event, then delegates) when it is complete.
    f32 AdvanceFade();
    f32 GetAlpha() const { return m_fAlpha; }
    const ZrColor& GetFadeColor() const { return m_kFadeColor; }
    ZrScreenTransitionRenderClick* GetRenderClick() const { return m_spRenderClick; }

    // Called without arguments when a fade in or a fade out ends.
    ZrDelegateList m_kFadeInCompleted;
    ZrDelegateList m_kFadeOutCompleted;

private:
    u32 GetPass() const;
    // Progress of the running fade in [0, 1]; a fade time of 0 or less is complete at once.
    f32 GetProgress() const;

    EnPointer<ZrScreenTransitionRenderClick> m_spRenderClick;
    i32 m_eState = STATE_IDLE;
    i32 m_eDirection = FADE_NONE;
    i32 m_iFadeAnim = 0;
    ZrColor m_kFadeColor{0.0f, 0.0f, 0.0f};
    f32 m_fFadeTime = 1000.0f;
    // Real clock cycles at the fade's first update and its latest.
    u64 m_uStartCycles = 0;
    u64 m_uCurrentCycles = 0;
    f32 m_fAlpha = 0.0f;
    bool m_bOverInterface = true;
    bool m_bRestart = false;
};
