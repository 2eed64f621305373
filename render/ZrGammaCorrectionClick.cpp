// ZrGammaCorrectionClick: the blend switch around the post-processing quad.
#include "render/ZrGammaCorrectionClick.h"

#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnRenderer.h"
#include "platform/d3d9/ZrD3D9.h"

#include <cmath>

void ZrGammaCorrectionClick::PerformRendering(u32 frameId)
{
    EnDX9Renderer* renderer = dynamic_cast<EnDX9Renderer*>(EnRenderer::GetRenderer());
    EnDX9RenderStateCache* cache = renderer ? renderer->GetRenderStateCache() : nullptr;
    const bool subtract = m_fGamma < 0.0f && cache;
    u32 previous = D3DBLENDOP_ADD;
    if (subtract) {
        previous = cache->GetRenderState(D3DRS_BLENDOP);
        cache->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT);
    }
    const f32 offset = std::fabs(m_fGamma);
    SetShaderConstant("fOffset", sizeof(offset), &offset);
    ZrPostProcessingClick::PerformRendering(frameId);
    if (subtract && previous != D3DBLENDOP_REVSUBTRACT)
        cache->SetRenderState(D3DRS_BLENDOP, previous);
}
