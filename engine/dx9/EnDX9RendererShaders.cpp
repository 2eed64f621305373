// EnDX9Renderer: the hook that points the shader library's passes, stages, state sets and program creators at the
// renderer and makes the program factory.
#include "engine/dx9/EnDX9Renderer.h"

#include "engine/dx9/EnDX9FragmentShader.h"

#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnD3DRenderStateSet.h"
#include "engine/dx9/EnD3DShaderConstantMap.h"
#include "engine/dx9/EnD3DSamplerStage.h"
#include "engine/dx9/EnD3DShaderPass.h"
#include "engine/dx9/EnDX9ProgramCache.h"
#include "engine/dx9/EnDX9ShaderFactory.h"
#include "engine/main/EnStaticDataManager.h"
#include "engine/material/EnFragmentMaterial.h"

#include <cstring>

namespace
{
EnDX9Renderer* g_pkShaderLibraryRenderer = nullptr;

// The pools hold engine memory, so they live from the engine's start to its stop; the shader factory, the display
// formats and the program creators start after them and stop before them.
void StartShaderLibrary()
{
    EnD3DRenderStateSet::CreatePools();
    EnD3DSamplerStage::CreatePool();
    EnD3DShaderPass::CreatePassPool();
    EnD3DShaderConstantMap::StartLibrary();
    EnDX9ShaderFactory::LibraryStartup();
}

void StopShaderLibrary()
{
    EnDX9ShaderFactory::LibraryShutdown();
    EnD3DShaderConstantMap::StopLibrary();
    EnD3DShaderPass::DestroyPassPool();
    EnD3DSamplerStage::DestroyPool();
    EnD3DRenderStateSet::DestroyPools();
}

u32 g_uShaderLibraryUses = 0;
EnLibraryRegistration g_kShaderLibrary(g_uShaderLibraryUses, "EnDX9Renderer", &StartShaderLibrary,
                                       &StopShaderLibrary, "EnMaterial EnMesh EnSluice EnMain");
} // namespace

EnDX9Renderer* EnDX9Renderer::GetShaderLibraryRenderer()
{
    return g_pkShaderLibraryRenderer;
}

void EnDX9Renderer::BindShaderLibrary(EnDX9Renderer* renderer)
{
    g_pkShaderLibraryRenderer = renderer;
    if (renderer) {
        const D3DCAPS9& caps = renderer->GetDeviceCaps();
        EnD3DShaderPass::SetMaxSimultaneousStages(caps.MaxTextureBlendStages);
        EnD3DShaderPass::SetMaxSimultaneousTextures(caps.MaxSimultaneousTextures);
        EnD3DShaderPass::SetMaxSamplers(caps.PixelShaderVersion >= D3DPS_VERSION(2, 0) ? 16
                                                                                        : caps.MaxSimultaneousTextures);
    }
    EnD3DShaderPass::SetRenderer(renderer);
    EnD3DSamplerStage::SetRenderer(renderer);
    EnD3DProgramCreator::SetRenderer(renderer);
    EnD3DRenderStateSet::SetRenderer(renderer);
    if (renderer) {
        if (EnDX9RenderStateCache* cache = renderer->GetRenderStateCache())
            cache->InitRenderStates();
        if (!EnD3DProgramFactory::Create())
            EnDX9Debug("Failed to create shader program factory!\n");
    } else {
        EnD3DProgramFactory::Destroy();
    }
}

//-----------------------------------------------------------------------------
// program caches and macros
//-----------------------------------------------------------------------------

void EnDX9Renderer::SetupProgramCache(EnFragmentMaterial* material, u32 flags, const char* directory)
{
    SetupProgramCache(material, (flags & 0xFF) != 0, ((flags >> 8) & 0xFF) != 0, ((flags >> 16) & 0xFF) != 0,
                      ((flags >> 24) & 0xFF) != 0, directory);
}

void EnDX9Renderer::SetupProgramCache(EnFragmentMaterial* material, bool autoWrite, bool writeSources, bool load,
                                      bool locked, const char* directory)
{
    const char* vertexProfile = GetVertexShaderProfile();
    const char* pixelProfile = GetPixelShaderProfile();
    if (!material || !vertexProfile || !pixelProfile)
        return;
    // A 3.0 vertex program cannot feed a pixel program below 3.0.
    if (std::strcmp(vertexProfile, "vs_3_0") == 0 && std::strcmp(pixelProfile, "ps_3_0") != 0)
        vertexProfile = "vs_2_a";
    if (!directory)
        directory = GetDefaultProgramCacheDirectory();
    const char* name = material->GetName().GetString();
    EnPointer<EnGPUProgramCache> vertex =
        new EnDX9ProgramCache(material->GetProgramVersion(EnGPUProgram::PROGRAM_VERTEX), directory,
                              EnGPUProgram::PROGRAM_VERTEX, vertexProfile, name, autoWrite, writeSources, locked, load);
    material->SetProgramCache(vertex, EnGPUProgram::PROGRAM_VERTEX);
    EnPointer<EnGPUProgramCache> pixel =
        new EnDX9ProgramCache(material->GetProgramVersion(EnGPUProgram::PROGRAM_PIXEL), directory,
                              EnGPUProgram::PROGRAM_PIXEL, pixelProfile, name, autoWrite, writeSources, locked, load);
    material->SetProgramCache(pixel, EnGPUProgram::PROGRAM_PIXEL);
}

const D3DXMACRO* EnDX9Renderer::GetD3DXMacros(const char* fileType, const D3DXMACRO* extra)
{
    const EnShaderMacroSettings* typed = fileType ? GetShaderMacroSettings(fileType, false) : nullptr;
    if (GetGlobalShaderMacroSettings()->GetMacroCount() == 0 && (!typed || typed->GetMacroCount() == 0))
        return extra;
    EnShaderMacroSettings overrides;
    for (const D3DXMACRO* macro = extra; macro && macro->Name && macro->Definition; ++macro)
        if (macro->Name[0])
            overrides.AddMacro(EnFixedString(macro->Name), EnFixedString(macro->Definition));
    m_kMergedMacros.RemoveAllMacros();
    MergeShaderMacros(fileType, &overrides, &m_kMergedMacros);
    const size_t needed = size_t(m_kMergedMacros.GetMacroCount()) + 1;
    if (m_kMacroBuffer.size() < needed)
        m_kMacroBuffer.resize(size_t(f32(needed) * 1.2f));
    size_t at = 0;
    EnFixedString macroName, value;
    for (auto pos = m_kMergedMacros.GetFirstPos(); pos;) {
        m_kMergedMacros.GetNext(pos, macroName, value);
        m_kMacroBuffer[at++] = {macroName.GetString(), value.GetString()};
    }
    m_kMacroBuffer[at] = {nullptr, nullptr};
    return m_kMacroBuffer.data();
}

EnShader* EnDX9Renderer::CreateFragmentShader(EnMaterialDescriptor* descriptor)
{
    return new EnDX9FragmentShader(descriptor);
}

EnShader* EnDX9Renderer::CreateShadowWriteShader(EnMaterialDescriptor* descriptor)
{
    return new EnDX9ShadowWriteShader(descriptor);
}
