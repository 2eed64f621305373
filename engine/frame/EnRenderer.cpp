// EnRenderer: frame state transitions, target group binding and the process-wide renderer pointer.
#include "engine/frame/EnRenderer.h"

#include "engine/main/EnRenderObject.h"

namespace
{
void DrawImmediate(EnRenderer* pkRenderer, EnRenderObject* pkObject)
{
    pkRenderer->Do_RenderImmediate(pkObject);
}
} // namespace

EnRenderer* EnRenderer::ms_pkRenderer = nullptr;

EnRenderer::EnRenderer()
{
    ms_pkRenderer = this;
    EnRenderObject::SetCurrentRenderer(this, &DrawImmediate);
}

EnRenderer::~EnRenderer()
{
    EnDropRef(m_pkCurrentGroup);
    EnDropRef(m_pkDefaultGroup);
    if (ms_pkRenderer == this)
        ms_pkRenderer = nullptr;
    if (EnRenderObject::GetCurrentRenderer() == this)
        EnRenderObject::SetCurrentRenderer(nullptr, nullptr);
}

bool EnRenderer::BeginFrame()
{
    if (m_eFrameState != FRAMESTATE_OUTSIDE_FRAME || !Do_BeginFrame())
        return false;
    m_eFrameState = FRAMESTATE_INSIDE_FRAME;
    return true;
}

bool EnRenderer::EndFrame()
{
    if (m_eFrameState != FRAMESTATE_INSIDE_FRAME || !Do_EndFrame())
        return false;
    m_eFrameState = FRAMESTATE_WAITING_FOR_DISPLAY;
    return true;
}

bool EnRenderer::BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMask)
{
    if (!group || m_pkCurrentGroup || !Do_BeginUsingRenderTargetGroup(group, clearMask))
        return false;
    EnAddRef(group);
    m_pkCurrentGroup = group;
    return true;
}

bool EnRenderer::EndUsingRenderTargetGroup()
{
    if (!m_pkCurrentGroup)
        return false;
    const bool ended = Do_EndUsingRenderTargetGroup();
    EnRenderTargetGroup* old = m_pkCurrentGroup;
    m_pkCurrentGroup = nullptr;
    EnDropRef(old);
    return ended;
}

bool EnRenderer::ClearBuffer(const EnRectF& viewport, u32 clearMask)
{
    return m_pkCurrentGroup && Do_ClearBuffer(viewport, clearMask);
}

void EnRenderer::SetDefaultRenderTargetGroup(EnRenderTargetGroup* group)
{
    EnAddRef(group);
    EnDropRef(m_pkDefaultGroup);
    m_pkDefaultGroup = group;
}
