// EnDX9ShaderFactory: the Direct3D 9 shader factory: the process-wide singleton of the renderers' shared factory
// (EnRendererShaderFactory) that binds shaders to the Direct3D 9 renderer and forwards the program directories to
// the program factory. Also the Direct3D 9 library's start-up and shut-down, which make and unmake the library's
// process-wide objects in a fixed order.
#pragma once

#include "engine/material/shader/EnRendererShaderFactory.h"

class EnDX9Renderer;

class EnDX9ShaderFactory : public EnRendererShaderFactory
{
public:
    // The singleton, made when missing (and made the engine's factory when there is none).
    static EnDX9ShaderFactory* CreateShaderFactory();
    static EnDX9ShaderFactory* GetShaderFactory() { return ms_pkFactory; }
    static void DestroyShaderFactory();

    ~EnDX9ShaderFactory() override;

    static const char* GetPlatformName() { return "DX9"; }

    // The program factory's directories; null (and nothing) without it. The iterator is a position.
    const char* GetFirstProgramDirectory(u32& uIterator);
    const char* GetNextProgramDirectory(u32& uIterator);
    void AddProgramDirectory(const char* pcPath);
    void RemoveProgramDirectory(const char* pcPath);
    void RemoveAllProgramDirectories();

    // Makes this the engine's factory first; each library that takes a renderer is handed it.
    void SetRenderer(EnDX9Renderer* pkRenderer);
    EnDX9Renderer* GetRenderer() const { return m_pkRenderer; }

    // The library's start-up (once; later calls do nothing) and shut-down (only after a start-up).
    static bool LibraryStartup();
    static void LibraryShutdown();
    static bool IsLibraryStarted() { return ms_bStarted; }

private:
    EnDX9ShaderFactory() = default;

    EnDX9Renderer* m_pkRenderer = nullptr;

    static EnDX9ShaderFactory* ms_pkFactory;
    static bool ms_bStarted;
};
