// ZrBenchRecordingGui: the GUI benchmarks draw on a 1280 x 720 recording renderer made afresh, with the movie and GUI
// managers made again over it.
#pragma once

#include "engine/dx9/EnDX9Renderer.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiManager.h"
#include "platform/d3d9/ZrD3D9Hooks.h"

inline EnPointer<EnDX9Renderer> ZrBenchStartRecordingGui()
{
    ZrD3D9ResetHooks();
    EnDX9Renderer::ShutdownDirect3D();
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    EnDX9Renderer::CreationParameters p;
    p.m_uWidth = 1280;
    p.m_uHeight = 720;
    p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
    EnPointer<EnDX9Renderer> renderer = EnDX9Renderer::Create(p);
    ZrFlashManager::Destroy();
    ZrFlashManager::Create(renderer);
    ZrGuiManager::Destroy();
    ZrGuiManager::Create();
    return renderer;
}
