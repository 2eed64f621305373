// EnRenderFrame: drawing and presenting a frame, the click steps' walk and a click's bind, clear and render.
#include "engine/frame/EnRenderFrame.h"

#include "engine/main/EnRenderObject.h"
#include "engine/main/EnSystem.h"

//-----------------------------------------------------------------------------
// EnRenderClick
//-----------------------------------------------------------------------------

EnRenderClick::EnRenderClick() = default;

EnRenderClick::~EnRenderClick()
{
    EnDropRef(m_pkGroup);
}

void EnRenderClick::SetRenderTargetGroup(EnRenderTargetGroup* group)
{
    EnAddRef(group);
    EnDropRef(m_pkGroup);
    m_pkGroup = group;
}

void EnRenderClick::SetPreProcessingCallback(PreCallback callback, void* userData)
{
    m_pfnPre = callback;
    m_pvPreData = userData;
}

void EnRenderClick::SetPostProcessingCallback(PostCallback callback, void* userData)
{
    m_pfnPost = callback;
    m_pvPostData = userData;
}

void EnRenderClick::Render(u32 frameId)
{
    if (m_pfnPre && !m_pfnPre(this, m_pvPreData))
        return;
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (renderer) {
        EnRenderTargetGroup* target = m_pkGroup ? m_pkGroup : renderer->GetDefaultRenderTargetGroup();
        const u32 clearMask = m_uClearMode | m_uOneTimeClearMode;
        m_uOneTimeClearMode = 0;
        const bool sameTarget = target == renderer->GetCurrentRenderTargetGroup();
        // The clear's colour: the renderer's, the click's for good, or the click's for this clear only.
        const bool useRenderer = (m_uFlags & CLICK_USE_RENDERER_BACKGROUND_COLOR) != 0;
        const bool persist = (m_uFlags & CLICK_PERSIST_BACKGROUND_COLOR) != 0;
        EnColorA previous;
        if (!useRenderer && !persist)
            renderer->GetBackgroundColor(previous);
        if (!useRenderer && (!sameTarget || clearMask != 0))
            renderer->SetBackgroundColor(m_kBackground);
        if (sameTarget) {
            if (clearMask != 0)
                renderer->ClearBuffer(&m_kViewport, clearMask);
        } else {
            if (renderer->GetCurrentRenderTargetGroup())
                renderer->EndUsingRenderTargetGroup();
            // A refused bind still renders, as the click's owner expects its callbacks to run.
            renderer->BeginUsingRenderTargetGroup(target, clearMask);
        }
        if (!useRenderer && !persist && (!sameTarget || clearMask != 0))
            renderer->SetBackgroundColor(previous);
    }
    PerformRendering(frameId);
    if (m_pfnPost)
        m_pfnPost(this, m_pvPostData);
}

void EnViewRenderClick::PerformRendering(u32 frameId)
{
    if (m_kViews.IsEmpty())
        return;
    m_uObjectsDrawn = 0;
    m_fCullingTime = 0.0f;
    m_fRenderingTime = 0.0f;
    EnRenderer* renderer = EnRenderer::GetRenderer();
    EnRenderListProcessor* processor = m_spProcessor ? m_spProcessor.Get() : EnRenderListProcessor::GetDefault();
    const EnRectF viewport = GetViewport();
    for (auto* node = m_kViews.GetHeadPos(); node; node = node->m_pkNext) {
        EnRenderView* view = node->m_pkElement;
        view->SetCameraData(&viewport);
        const f32 start = EnGetElapsedSeconds();
        const EnRenderObjectList& geometry = view->GetPVGeometry(frameId);
        const f32 culled = EnGetElapsedSeconds();
        m_fCullingTime += culled - start;
        m_uObjectsDrawn += u32(geometry.size());
        if (m_kProcessed.capacity() < geometry.size())
            m_kProcessed.reserve(geometry.size());
        if (processor)
            processor->PreProcessList(&geometry, &m_kProcessed, m_pvProcessorData);
        else if (renderer)
            // Before the frame library starts there is no default processor; draw as it would.
            for (EnRenderObject* object : geometry)
                object->RenderImmediate(renderer);
        if (renderer)
            for (EnRenderObject* object : m_kProcessed)
                object->RenderImmediate(renderer);
        if (processor)
            processor->PostProcessList(&m_kProcessed, m_pvProcessorData);
        m_kProcessed.clear();
        m_fRenderingTime += EnGetElapsedSeconds() - culled;
    }
}

//-----------------------------------------------------------------------------
// EnRenderListProcessor
//-----------------------------------------------------------------------------

EnRenderListProcessor* EnRenderListProcessor::ms_pkDefault = nullptr;

void EnRenderListProcessor::PreProcessList(const EnRenderObjectList* input, EnRenderObjectList*, void*)
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!input || !renderer)
        return;
    for (EnRenderObject* object : *input)
        object->RenderImmediate(renderer);
}

void EnRenderListProcessor::CreateDefault()
{
    if (!ms_pkDefault) {
        ms_pkDefault = new EnRenderListProcessor();
        EnAddRef(ms_pkDefault);
    }
}

void EnRenderListProcessor::DestroyDefault()
{
    EnRenderListProcessor* old = ms_pkDefault;
    ms_pkDefault = nullptr;
    EnDropRef(old);
}

//-----------------------------------------------------------------------------
// Steps
//-----------------------------------------------------------------------------

void EnRenderStep::SetPreProcessingCallback(PreCallback callback, void* userData)
{
    m_pfnPre = callback;
    m_pvPreData = userData;
}

void EnRenderStep::SetPostProcessingCallback(PostCallback callback, void* userData)
{
    m_pfnPost = callback;
    m_pvPostData = userData;
}

bool EnClickRenderStep::SetOutputRenderTargetGroup(EnRenderTargetGroup* group)
{
    EnRenderClickList& clicks = GetRenderClicks();
    if (clicks.IsEmpty())
        return false;
    clicks.GetTailPos()->m_pkElement->SetRenderTargetGroup(group);
    return true;
}

EnRenderTargetGroup* EnClickRenderStep::GetOutputRenderTargetGroup() const
{
    const EnRenderClickList& clicks = GetRenderClicks();
    if (clicks.IsEmpty())
        return nullptr;
    EnRenderTargetGroup* group = clicks.GetTailPos()->m_pkElement->GetRenderTargetGroup();
    EnRenderer* renderer = EnRenderer::GetRenderer();
    return group || !renderer ? group : renderer->GetDefaultRenderTargetGroup();
}

void EnClickRenderStep::RenderClickList(EnRenderClickList& clicks)
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    const u32 frameId = renderer ? renderer->GetFrameCount() : 0;
    m_uObjectsDrawn = 0;
    m_fCullingTime = 0.0f;
    m_fRenderingTime = 0.0f;
    for (auto* node = clicks.GetHeadPos(); node; node = node->m_pkNext) {
        EnRenderClick* click = node->m_pkElement;
        if (!click->GetActive())
            continue;
        if (click->GetValidator() && !click->GetValidator()->ValidateClick(click, frameId))
            continue;
        click->Render(frameId);
        m_uObjectsDrawn += click->GetNumObjectsDrawn();
        m_fCullingTime += click->GetCullingTime();
        m_fRenderingTime += click->GetRenderingTime();
    }
}

//-----------------------------------------------------------------------------
// EnRenderFrame
//-----------------------------------------------------------------------------

void EnRenderFrame::SetPreProcessingCallback(PreCallback callback, void* userData)
{
    m_pfnPre = callback;
    m_pvPreData = userData;
}

void EnRenderFrame::SetPostProcessingCallback(PostCallback callback, void* userData)
{
    m_pfnPost = callback;
    m_pvPostData = userData;
}

void EnRenderFrame::Draw()
{
    if (m_pfnPre && !m_pfnPre(this, m_pvPreData))
        return;
    EnRenderer* renderer = EnRenderer::GetRenderer();
    // A failed begin does not stop the drawing: the gates refuse what needs a frame.
    if (renderer && renderer->GetFrameState() == EnRenderer::FRAMESTATE_OUTSIDE_FRAME)
        renderer->BeginFrame();
    for (auto* node = m_kSteps.GetHeadPos(); node; node = node->m_pkNext) {
        EnRenderStep* step = node->m_pkElement;
        if (!step->GetActive())
            continue;
        if (step->GetPreProcessingCallback() && !step->GetPreProcessingCallback()(step, step->GetPreProcessingData()))
            continue;
        step->Render();
        if (step->GetPostProcessingCallback())
            step->GetPostProcessingCallback()(step, step->GetPostProcessingData());
    }
    if (renderer) {
        if (renderer->IsRenderTargetGroupActive())
            renderer->EndUsingRenderTargetGroup();
        renderer->EndFrame();
    }
    if (m_pfnPost)
        m_pfnPost(this, m_pvPostData);
}

void EnRenderFrame::Display()
{
    if (EnRenderer* renderer = EnRenderer::GetRenderer())
        renderer->DisplayFrame();
}
