// EnDX9Renderer: what the shader library needs of the renderer: the model transform of the draws and the hook
// that points the passes, stages, state sets and program creators at the renderer and makes the program factory.
#include "engine/dx9/EnDX9Renderer.h"

#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnD3DRenderStateSet.h"
#include "engine/dx9/EnD3DSamplerStage.h"
#include "engine/dx9/EnD3DShaderPass.h"
#include "engine/main/EnTransform.h"

namespace
{
EnDX9Renderer* g_pkShaderLibraryRenderer = nullptr;
} // namespace

void EnDX9Renderer::SetModelTransform(const EnTransform& k)
{
    // Direct3D's row vectors: row i is the scaled rotation's column i, row 3 the translation.
    D3DMATRIX& m = m_kWorld;
    f32* pf = &m._11;
    for (u32 i = 0; i < 3; ++i) {
        for (u32 j = 0; j < 3; ++j)
            pf[i * 4 + j] = k.m_kRotate.m_afEntry[j][i] * k.m_fScale;
        pf[i * 4 + 3] = 0.0f;
    }
    m._41 = k.m_kTranslate.m_fX, m._42 = k.m_kTranslate.m_fY, m._43 = k.m_kTranslate.m_fZ, m._44 = 1.0f;
    if (m_pkDevice && !m_bDeviceLost)
        m_pkDevice->SetTransform(D3DTS_WORLD, &m_kWorld);
}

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
