// EnD3D10ShaderFactory: the Direct3D 10 shader factory: the process-wide instance of the renderers' shared factory
// (EnRendererShaderFactory), made at the library's start-up and made the engine's factory when the renderer
// initialises; it forwards the program directories to the Direct3D 10 program factory and lets the cached shaders
// drop and remake their device objects.
#pragma once

#include "engine/material/shader/EnRendererShaderFactory.h"

class EnD3D10Renderer;

class EnD3D10ShaderFactory : public EnRendererShaderFactory
{
public:
    // Once; the engine's factory when it has none. False when the factory could not be made.
    static bool Create();
    // When it was the engine's factory, the engine has none afterwards.
    static void Destroy();
    static EnD3D10ShaderFactory* GetInstance() { return ms_pkFactory; }

    ~EnD3D10ShaderFactory() override;

    // False when it already is the engine's factory (nothing changes then).
    bool MakeCurrent() { return MakeActive(); }
    // Makes this the engine's factory.
    void SetRenderer(EnD3D10Renderer* pkRenderer);
    // The renderer goes: the factory and its libraries forget it, whichever factory is the engine's.
    void ForgetRenderer() { m_pkRenderer = nullptr, SetFactoryRenderer(nullptr, false); }
    EnD3D10Renderer* GetRenderer() const { return m_pkRenderer; }

    static const char* GetPlatformName() { return "D3D10"; }

    // The program factory's directories; null (and nothing) without it. The iterator is a position.
    const char* GetFirstProgramDirectory(u32& uIterator);
    const char* GetNextProgramDirectory(u32& uIterator);
    void AddProgramDirectory(const char* pcPath);
    void RemoveProgramDirectory(const char* pcPath);
    void RemoveAllProgramDirectories();

    // Every cached shader that is not initialised makes its device objects again (nothing without a renderer).
    void RecreateAllDeviceObjects() { ReinitializeShaders(); }

private:
    EnD3D10ShaderFactory() = default;

    EnD3D10Renderer* m_pkRenderer = nullptr;
    static EnD3D10ShaderFactory* ms_pkFactory;
};
