// ZrBenchRecordingGui: the GUI benchmarks draw on a 1280 x 720 recording renderer made afresh, with the movie and GUI
// managers made again over it, and read their layouts and movies copied into a scratch folder.
#pragma once

#include "engine/dx9/EnDX9Renderer.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiManager.h"
#include "platform/d3d9/ZrD3D9Hooks.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The file at from copied to the relative path to under root.
inline void ZrBenchCopyFile(const std::filesystem::path& root, const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::create_directories((root / to).parent_path());
    std::ofstream(root / to, std::ios::binary) << text.str();
}

#ifdef BTV_GAMEDATA_SOURCE_DIR
// A file of the bundled game data copied to the same relative path under root.
inline void ZrBenchCopyGamedataFile(const std::filesystem::path& root, const std::string& file)
{
    ZrBenchCopyFile(root, std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file, file);
}
#endif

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
