// EnStandardMaterial: construction and the services it gives the renderer base, which cannot see this library.
#include "engine/material/EnStandardMaterial.h"

#include "engine/frame/EnRenderer.h"
#include "engine/material/EnShader.h"
#include "engine/material/fragments/EnStandardFragments.h"

EnStandardMaterial::EnStandardMaterial(EnMaterialNodeLibrary* library, bool registerWithRenderer)
    : EnStandardMaterial(library, "EnStandardMaterial", VERTEX_PROGRAM_VERSION, GEOMETRY_PROGRAM_VERSION,
                         PIXEL_PROGRAM_VERSION, registerWithRenderer)
{
}

EnStandardMaterial::EnStandardMaterial(EnMaterialNodeLibrary* library, const EnFixedString& name, u16 vertexVersion,
                                       u16 geometryVersion, u16 pixelVersion, bool registerWithRenderer)
    : EnFragmentMaterial(library, name, vertexVersion, geometryVersion, pixelVersion, registerWithRenderer),
      m_kDescriptorName("EnStandardMaterialDescriptor")
{
}

EnMaterialNodeLibrary* EnStandardMaterial::CreateNodeLibrary()
{
    EnMaterialNodeLibrary* pkLibrary = new EnMaterialNodeLibrary(u16(EnStandardFragments::LIBRARY_VERSION));
    for (unsigned i = 0; i < EnStandardFragments::FRAGMENT_COUNT; ++i)
        EnStandardFragments::GetGenerator(i)(pkLibrary);
    return pkLibrary;
}

namespace
{
EnMaterial* CreateInitialDefaultMaterial()
{
    // Names need the engine's string table; a renderer made before the engine starts has no default material.
    if (!EnSharedStringTable::Get())
        return nullptr;
    EnStandardMaterial* material = new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary());
    material->AddDefaultFallbacks();
    return material;
}

EnRefObject* MaterialBase(EnMaterial* material)
{
    return material;
}

EnRefObject* ShaderBase(EnShader* shader)
{
    return shader;
}

// Installed before any renderer can be made: the library's objects link this file into every program that links
// the library.
struct RendererServicesInstaller
{
    RendererServicesInstaller() { EnStandardMaterial::InstallRendererServices(); }
} s_kInstaller;
} // namespace

void EnStandardMaterial::InstallRendererServices()
{
    EnRenderer::MaterialServices services;
    services.m_pfnCreateInitialDefaultMaterial = &CreateInitialDefaultMaterial;
    services.m_pfnMaterialBase = &MaterialBase;
    services.m_pfnShaderBase = &ShaderBase;
    EnRenderer::SetMaterialServices(services);
}
