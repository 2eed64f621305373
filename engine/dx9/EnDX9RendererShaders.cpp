// EnDX9Renderer: the hook that points the shader library's passes, stages, state sets and program creators at the
// renderer and makes the program factory.
#include "engine/dx9/EnDX9Renderer.h"

#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnD3DRenderStateSet.h"
#include "engine/dx9/EnD3DSamplerStage.h"
#include "engine/dx9/EnD3DShaderPass.h"

namespace
{
EnDX9Renderer* g_pkShaderLibraryRenderer = nullptr;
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
