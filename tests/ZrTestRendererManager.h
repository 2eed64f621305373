// ZrTestRendererManager: the renderer manager over the recording renderer, at a small 16:9 size, for tests that
// need render passes or the renderer manager's state.
#pragma once

#include "app/ZrRendererManager.h"

inline bool ZrTestCreateRendererManager(u32 width, u32 height)
{
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = width;
    config->m_uHeight = height;
    config->m_fAspectRatio = 16.0f / 9.0f;
    return ZrRendererManager::Create(config.Get());
}
