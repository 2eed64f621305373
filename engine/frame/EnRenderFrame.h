// EnRenderFrame: a frame described as data: an ordered list of render steps; a click step holds an ordered list of
// render clicks; a click binds a render target group, clears it and renders into it. Callbacks before and after
// each frame, step and click let the game hook in; steps and clicks count what they drew. The render views of view
// clicks come with the scene's rendering.
#pragma once

#include "engine/frame/EnRenderView.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnRefList.h"

class EnRenderFrame;
class EnRenderStep;
class EnRenderClick;

// Decides per frame whether a click runs.
class EnRenderClickValidator : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnRenderClickValidator;
    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    virtual bool ValidateClick(EnRenderClick* click, u32 frameId) = 0;
};

// Turns a view's geometry list into the list a view click draws. The base draws every object at once in
// PreProcessList and leaves the output empty.
class EnRenderListProcessor : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnRenderListProcessor;
    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    virtual void PreProcessList(const EnRenderObjectList* input, EnRenderObjectList* output, void* userData);
    virtual void PostProcessList(EnRenderObjectList*, void*) {}

    // The one default processor, made by the frame library's start-up and released at its shut-down.
    static EnRenderListProcessor* GetDefault() { return ms_pkDefault; }
    static void CreateDefault();
    static void DestroyDefault();

private:
    static EnRenderListProcessor* ms_pkDefault;
};

class EnRenderClick : public EnRefObject
{
public:
    static constexpr u16 CLICK_ACTIVE = 0x01;
    static constexpr u16 CLICK_USE_RENDERER_BACKGROUND_COLOR = 0x02;
    static constexpr u16 CLICK_PERSIST_BACKGROUND_COLOR = 0x04;

    using PreCallback = bool (*)(EnRenderClick* click, void* userData);
    using PostCallback = void (*)(EnRenderClick* click, void* userData);

    EnRenderClick();
    ~EnRenderClick() override;
    virtual const EnRTTI* GetRTTI() const { return &EnClassRecords::EnRenderClick; }

    // The non-virtual entry the steps call: callbacks, the target group and its clear, then PerformRendering.
    void Render(u32 frameId);

    virtual u32 GetNumObjectsDrawn() const = 0;
    virtual f32 GetCullingTime() const = 0;
    virtual f32 GetRenderingTime() const = 0;
    virtual void PerformRendering(u32 frameId) = 0;

    // Null: the renderer's default group.
    void SetRenderTargetGroup(EnRenderTargetGroup* group);
    EnRenderTargetGroup* GetRenderTargetGroup() const { return m_pkGroup; }
    void SetViewport(const EnRectF& viewport) { m_kViewport = viewport; }
    const EnRectF& GetViewport() const { return m_kViewport; }
    void SetClearMode(u32 mode) { m_uClearMode = mode; }
    u32 GetClearMode() const { return m_uClearMode; }
    // Or-ed into the clear mode at the next rendering only.
    void SetOneTimeClearMode(u32 mode) { m_uOneTimeClearMode = mode; }
    u32 GetOneTimeClearMode() const { return m_uOneTimeClearMode; }
    // Null: the click always runs.
    void SetValidator(EnRenderClickValidator* validator) { m_spValidator = validator; }
    EnRenderClickValidator* GetValidator() const { return m_spValidator; }
    void SetBackgroundColor(const EnColorA& color) { m_kBackground = color; }
    const EnColorA& GetBackgroundColor() const { return m_kBackground; }
    void SetActive(bool active) { SetFlag(CLICK_ACTIVE, active); }
    bool GetActive() const { return (m_uFlags & CLICK_ACTIVE) != 0; }
    void SetUseRendererBackgroundColor(bool use) { SetFlag(CLICK_USE_RENDERER_BACKGROUND_COLOR, use); }
    bool GetUseRendererBackgroundColor() const { return (m_uFlags & CLICK_USE_RENDERER_BACKGROUND_COLOR) != 0; }
    void SetPersistBackgroundColor(bool persist) { SetFlag(CLICK_PERSIST_BACKGROUND_COLOR, persist); }
    void SetPreProcessingCallback(PreCallback callback, void* userData);
    void SetPostProcessingCallback(PostCallback callback, void* userData);
    void SetName(const char* name) { m_pcName = name; }
    const char* GetName() const { return m_pcName; }

private:
    void SetFlag(u16 flag, bool on)
    {
        m_uFlags = on ? static_cast<u16>(m_uFlags | flag) : static_cast<u16>(m_uFlags & ~flag);
    }

    u16 m_uFlags = CLICK_ACTIVE | CLICK_USE_RENDERER_BACKGROUND_COLOR;
    EnPointer<EnRenderClickValidator> m_spValidator;
    EnRenderTargetGroup* m_pkGroup = nullptr;
    EnRectF m_kViewport;
    PreCallback m_pfnPre = nullptr;
    PostCallback m_pfnPost = nullptr;
    void* m_pvPreData = nullptr;
    void* m_pvPostData = nullptr;
    u32 m_uClearMode = 0;
    u32 m_uOneTimeClearMode = 0;
    EnColorA m_kBackground;
    const char* m_pcName = "Render Click";
};

// Renders the objects its render views deliver; without views it only binds and clears its target.
class EnViewRenderClick : public EnRenderClick
{
public:
    const EnRTTI* GetRTTI() const override { return &EnClassRecords::EnViewRenderClick; }
    u32 GetNumObjectsDrawn() const override { return m_uObjectsDrawn; }
    f32 GetCullingTime() const override { return m_fCullingTime; }
    f32 GetRenderingTime() const override { return m_fRenderingTime; }
    // Each view's camera, then the objects it delivers for the frame; without views the statistics of the previous
    // rendering stay.
    void PerformRendering(u32 frameId) override;

    void AppendView(EnRenderView* view) { m_kViews.AddTail(view); }
    bool RemoveView(EnRenderView* view) { return m_kViews.Remove(view) != nullptr; }
    EnRefList<EnRenderView>& GetViews() { return m_kViews; }
    const EnRefList<EnRenderView>& GetViews() const { return m_kViews; }
    // Null: the default processor.
    void SetProcessor(EnRenderListProcessor* processor) { m_spProcessor = processor; }
    EnRenderListProcessor* GetProcessor() const { return m_spProcessor; }
    void SetProcessorData(void* data) { m_pvProcessorData = data; }
    // What the processor handed on in the last view's rendering; empty between renderings.
    const EnRenderObjectList& GetProcessedList() const { return m_kProcessed; }

private:
    EnRefList<EnRenderView> m_kViews;
    EnPointer<EnRenderListProcessor> m_spProcessor;
    void* m_pvProcessorData = nullptr;
    EnRenderObjectList m_kProcessed;
    u32 m_uObjectsDrawn = 0;
    f32 m_fCullingTime = 0.0f;
    f32 m_fRenderingTime = 0.0f;
};

using EnRenderClickList = EnRefList<EnRenderClick>;

class EnRenderStep : public EnRefObject
{
public:
    using PreCallback = bool (*)(EnRenderStep* step, void* userData);
    using PostCallback = void (*)(EnRenderStep* step, void* userData);

    virtual const EnRTTI* GetRTTI() const { return &EnClassRecords::EnRenderStep; }
    virtual bool SetOutputRenderTargetGroup(EnRenderTargetGroup* group) = 0;
    virtual EnRenderTargetGroup* GetOutputRenderTargetGroup() const = 0;
    virtual u32 GetNumObjectsDrawn() const = 0;
    virtual f32 GetCullingTime() const = 0;
    virtual f32 GetRenderingTime() const = 0;
    virtual void Render() = 0;

    void SetActive(bool active) { m_bActive = active; }
    bool GetActive() const { return m_bActive; }
    void SetPreProcessingCallback(PreCallback callback, void* userData);
    void SetPostProcessingCallback(PostCallback callback, void* userData);
    PreCallback GetPreProcessingCallback() const { return m_pfnPre; }
    void* GetPreProcessingData() const { return m_pvPreData; }
    PostCallback GetPostProcessingCallback() const { return m_pfnPost; }
    void* GetPostProcessingData() const { return m_pvPostData; }
    void SetName(const char* name) { m_pcName = name; }
    const char* GetName() const { return m_pcName; }

private:
    PreCallback m_pfnPre = nullptr;
    PostCallback m_pfnPost = nullptr;
    void* m_pvPreData = nullptr;
    void* m_pvPostData = nullptr;
    const char* m_pcName = "Render Step";
    bool m_bActive = true;
};

class EnClickRenderStep : public EnRenderStep
{
public:
    const EnRTTI* GetRTTI() const override { return &EnClassRecords::EnClickRenderStep; }
    // False without clicks; else the last click's group.
    bool SetOutputRenderTargetGroup(EnRenderTargetGroup* group) override;
    EnRenderTargetGroup* GetOutputRenderTargetGroup() const override;
    u32 GetNumObjectsDrawn() const override { return m_uObjectsDrawn; }
    f32 GetCullingTime() const override { return m_fCullingTime; }
    f32 GetRenderingTime() const override { return m_fRenderingTime; }
    void Render() override { RenderClickList(GetRenderClicks()); }

    virtual EnRenderClickList& GetRenderClicks() = 0;
    const EnRenderClickList& GetRenderClicks() const { return const_cast<EnClickRenderStep*>(this)->GetRenderClicks(); }
    // Active clicks whose validator (none yet) agrees, in order; their statistics add up.
    virtual void RenderClickList(EnRenderClickList& clicks);

private:
    u32 m_uObjectsDrawn = 0;
    f32 m_fCullingTime = 0.0f;
    f32 m_fRenderingTime = 0.0f;
};

class EnDefaultClickRenderStep : public EnClickRenderStep
{
public:
    const EnRTTI* GetRTTI() const override { return &EnClassRecords::EnDefaultClickRenderStep; }
    EnRenderClickList& GetRenderClicks() override { return m_kClicks; }

private:
    EnRenderClickList m_kClicks;
};

class EnRenderFrame : public EnRefObject
{
public:
    using PreCallback = bool (*)(EnRenderFrame* frame, void* userData);
    using PostCallback = void (*)(EnRenderFrame* frame, void* userData);

    void AppendRenderStep(EnRenderStep* step) { m_kSteps.AddTail(step); }
    EnRefList<EnRenderStep>& GetRenderSteps() { return m_kSteps; }
    void SetPreProcessingCallback(PreCallback callback, void* userData);
    void SetPostProcessingCallback(PostCallback callback, void* userData);

    // Every active step in order, between the renderer's begin and end of the frame.
    void Draw();
    // Presents a frame that waits for the display; counts it on success.
    void Display();

private:
    EnRefList<EnRenderStep> m_kSteps;
    PreCallback m_pfnPre = nullptr;
    PostCallback m_pfnPost = nullptr;
    void* m_pvPreData = nullptr;
    void* m_pvPostData = nullptr;
};
