// EnD3D10ShaderFactory: the instance, the renderer hand-over, the program directories and the device objects.
#include "engine/d3d10/EnD3D10ShaderFactory.h"

#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10ShaderProgram.h"

EnD3D10ShaderFactory* EnD3D10ShaderFactory::ms_pkFactory = nullptr;

bool EnD3D10ShaderFactory::Create()
{
    if (!ms_pkFactory) {
        ms_pkFactory = new EnD3D10ShaderFactory;
        ms_pkFactory->IncRefCount();
        if (!EnShaderFactory::GetInstance())
            EnShaderFactory::SetInstance(ms_pkFactory);
    }
    return ms_pkFactory != nullptr;
}

void EnD3D10ShaderFactory::Destroy()
{
    EnD3D10ShaderFactory* pkFactory = ms_pkFactory;
    ms_pkFactory = nullptr;
    if (!pkFactory)
        return;
    if (EnShaderFactory::GetInstance() == pkFactory)
        EnShaderFactory::SetInstance(nullptr);
    pkFactory->DecRefCount();
}

EnD3D10ShaderFactory::~EnD3D10ShaderFactory()
{
    if (ms_pkFactory == this)
        ms_pkFactory = nullptr;
}

void EnD3D10ShaderFactory::SetRenderer(EnD3D10Renderer* pkRenderer)
{
    m_pkRenderer = pkRenderer;
    SetFactoryRenderer(pkRenderer);
}

const char* EnD3D10ShaderFactory::GetFirstProgramDirectory(u32& uIterator)
{
    uIterator = 0;
    return GetNextProgramDirectory(uIterator);
}

const char* EnD3D10ShaderFactory::GetNextProgramDirectory(u32& uIterator)
{
    if (!EnD3D10ShaderProgramFactory::GetInstance() ||
        uIterator >= EnD3D10ShaderProgramFactory::GetProgramDirectoryCount())
        return nullptr;
    return EnD3D10ShaderProgramFactory::GetProgramDirectory(uIterator++);
}

void EnD3D10ShaderFactory::AddProgramDirectory(const char* pcPath)
{
    if (EnD3D10ShaderProgramFactory::GetInstance())
        EnD3D10ShaderProgramFactory::AddProgramDirectory(pcPath);
}

void EnD3D10ShaderFactory::RemoveProgramDirectory(const char* pcPath)
{
    if (EnD3D10ShaderProgramFactory::GetInstance())
        EnD3D10ShaderProgramFactory::RemoveProgramDirectory(pcPath);
}

void EnD3D10ShaderFactory::RemoveAllProgramDirectories()
{
    if (EnD3D10ShaderProgramFactory::GetInstance())
        EnD3D10ShaderProgramFactory::RemoveAllProgramDirectories();
}
