// EnDX9ShaderFactory: the singleton, the program directories, the renderer hand-over, and the Direct3D 9 library's
// start-up and shut-down.
#include "engine/dx9/EnDX9ShaderFactory.h"

#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnDX9Renderer.h"

EnDX9ShaderFactory* EnDX9ShaderFactory::ms_pkFactory = nullptr;
bool EnDX9ShaderFactory::ms_bStarted = false;

//-----------------------------------------------------------------------------
// life
//-----------------------------------------------------------------------------

EnDX9ShaderFactory* EnDX9ShaderFactory::CreateShaderFactory()
{
    if (!ms_pkFactory) {
        ms_pkFactory = new EnDX9ShaderFactory;
        ms_pkFactory->IncRefCount();
        if (!EnShaderFactory::GetInstance())
            EnShaderFactory::SetInstance(ms_pkFactory);
    }
    return ms_pkFactory;
}

void EnDX9ShaderFactory::DestroyShaderFactory()
{
    EnDX9ShaderFactory* pkFactory = ms_pkFactory;
    ms_pkFactory = nullptr;
    if (pkFactory)
        pkFactory->DecRefCount();
}

EnDX9ShaderFactory::~EnDX9ShaderFactory()
{
    m_pkRenderer = nullptr;
    if (ms_pkFactory == this)
        ms_pkFactory = nullptr;
}

//-----------------------------------------------------------------------------
// program directories
//-----------------------------------------------------------------------------

const char* EnDX9ShaderFactory::GetFirstProgramDirectory(u32& uIterator)
{
    uIterator = 0;
    return GetNextProgramDirectory(uIterator);
}

const char* EnDX9ShaderFactory::GetNextProgramDirectory(u32& uIterator)
{
    if (!EnD3DProgramFactory::GetInstance() || uIterator >= EnD3DProgramFactory::GetProgramDirectoryCount())
        return nullptr;
    return EnD3DProgramFactory::GetProgramDirectory(uIterator++);
}

void EnDX9ShaderFactory::AddProgramDirectory(const char* pcPath)
{
    if (EnD3DProgramFactory::GetInstance())
        EnD3DProgramFactory::AddProgramDirectory(pcPath);
}

void EnDX9ShaderFactory::RemoveProgramDirectory(const char* pcPath)
{
    if (EnD3DProgramFactory::GetInstance())
        EnD3DProgramFactory::RemoveProgramDirectory(pcPath);
}

void EnDX9ShaderFactory::RemoveAllProgramDirectories()
{
    if (EnD3DProgramFactory::GetInstance())
        EnD3DProgramFactory::RemoveAllProgramDirectories();
}

//-----------------------------------------------------------------------------
// the renderer
//-----------------------------------------------------------------------------

void EnDX9ShaderFactory::SetRenderer(EnDX9Renderer* pkRenderer)
{
    m_pkRenderer = pkRenderer;
    SetFactoryRenderer(pkRenderer);
}

//-----------------------------------------------------------------------------
// the library's start-up and shut-down
//-----------------------------------------------------------------------------

bool EnDX9ShaderFactory::LibraryStartup()
{
    if (ms_bStarted)
        return true;
    ms_bStarted = true;
    static const D3DFORMAT FORMATS[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5,
                                        D3DFMT_R5G6B5};
    for (D3DFORMAT eFormat : FORMATS)
        EnDX9Renderer::AddDisplayFormat(eFormat);
    CreateShaderFactory();
    // Registering makes the creator registry when it is missing.
    EnD3DProgramFactory::RegisterCreator("vsh", &EnD3DProgramCreatorAsm::Get());
    EnD3DProgramFactory::RegisterCreator("psh", &EnD3DProgramCreatorAsm::Get());
    EnD3DProgramFactory::RegisterCreator("vso", &EnD3DProgramCreatorObj::Get());
    EnD3DProgramFactory::RegisterCreator("pso", &EnD3DProgramCreatorObj::Get());
    EnD3DProgramFactory::RegisterCreator("hlsl", &EnD3DProgramCreatorHLSL::Get());
    return true;
}

void EnDX9ShaderFactory::LibraryShutdown()
{
    if (!ms_bStarted)
        return;
    ms_bStarted = false;
    EnD3DProgramFactory::UnregisterCreator(&EnD3DProgramCreatorHLSL::Get());
    EnD3DProgramFactory::UnregisterCreator(&EnD3DProgramCreatorObj::Get());
    EnD3DProgramFactory::UnregisterCreator(&EnD3DProgramCreatorAsm::Get());
    EnD3DProgramCreator::SetRenderer(nullptr);
    EnD3DProgramFactory::DestroyCreatorRegistry();
    if (ms_pkFactory && EnShaderFactory::GetInstance() == ms_pkFactory)
        EnShaderFactory::SetInstance(nullptr);
    DestroyShaderFactory();
    EnDX9Renderer::ShutdownDirect3D();
}
