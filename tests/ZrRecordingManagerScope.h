// ZrRecordingManagerScope: makes renderer kind 1 start the renderer manager over the recording renderer for the
// scope's life, for renderer-neutral tests that read what the recording renderer received; the previous factory (the
// Direct3D 9 manager, when linked) comes back at the end.
#pragma once

#include "app/ZrRendererManagerRecording.h"

class ZrRecordingManagerScope
{
public:
    ZrRecordingManagerScope() : m_pPrevious(ZrRendererManager::GetFactory(ZrRendererConfig::RENDERER_TYPE_DX9))
    {
        ZrRendererManager::RegisterFactory(ZrRendererConfig::RENDERER_TYPE_DX9, &ZrRendererManagerRecording::Make);
    }
    ~ZrRecordingManagerScope()
    {
        ZrRendererManager::RegisterFactory(ZrRendererConfig::RENDERER_TYPE_DX9, m_pPrevious);
    }
    ZrRecordingManagerScope(const ZrRecordingManagerScope&) = delete;
    ZrRecordingManagerScope& operator=(const ZrRecordingManagerScope&) = delete;

private:
    ZrRendererManager::Factory m_pPrevious;
};
