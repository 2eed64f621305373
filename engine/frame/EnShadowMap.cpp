// EnShadowMap: building a map's texture, click and target group, and releasing them; the cube map's six faces.
#include "engine/frame/EnShadowMap.h"

#include "engine/frame/EnShadowManager.h"

namespace
{
EnRenderTargetGroup* CreateGroup(En2DBuffer* pkBuffer, const EnPixelFormat* pkDepthFormat)
{
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    if (!pkManager || !pkRenderer || !pkBuffer)
        return nullptr;
    EnPointer<EnDepthStencilBuffer> spDepth(pkManager->FindDepthStencilBuffer(pkBuffer, pkDepthFormat));
    if (!spDepth)
        return nullptr;
    return EnRenderTargetGroup::Create(pkBuffer, pkRenderer, spDepth);
}
} // namespace

EnShadowMap::~EnShadowMap() = default;

void EnShadowMap::SetModes(EnTexturingProperty::EClampMode eClamp, EnTexturingProperty::EFilterMode eFilter)
{
    m_uFlags = u16((m_uFlags & KIND_MASK) | ((u32(eFilter) << FILTER_SHIFT) & FILTER_MASK) |
                   ((u32(eClamp) << CLAMP_SHIFT) & CLAMP_MASK));
    m_uMaxAnisotropy = 1;
}

EnShadowRenderClick* EnShadowMap::CreateClick()
{
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    EnShadowRenderClick* pkClick = new EnShadowRenderClick;
    pkClick->SetClearMode(EnRenderer::CLEAR_ALL);
    if (pkManager)
        pkClick->SetValidator(pkManager->GetClickValidator());
    pkClick->AppendView(new En3DRenderView(new EnCamera, pkManager ? pkManager->GetCullingProcess() : nullptr, true));
    return pkClick;
}

bool EnShadowMap::InitializeShadowMap(u32 uWidth, u32 uHeight, const EnTexture::FormatPreferences& kPrefs,
                                      const EnPixelFormat* pkDepthFormat, EnTexturingProperty::EClampMode eClamp,
                                      EnTexturingProperty::EFilterMode eFilter)
{
    ReleaseShadowMapResources();
    m_uFlags = KIND_2D;
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    m_spTexture = EnRenderedTexture::Create(uWidth, uHeight, pkRenderer, kPrefs, 256);
    if (!m_spTexture) {
        ReleaseShadowMapResources();
        return false;
    }
    m_spClick = CreateClick();
    EnPointer<EnRenderTargetGroup> spGroup;
    if (kPrefs.m_ePixelLayout == EnTexture::LAYOUT_DEPTH) {
        // The texture itself is the depth buffer: a group without a colour buffer.
        spGroup = EnRenderTargetGroup::Create(0u, pkRenderer);
        En2DBuffer* pkBuffer = m_spTexture->GetBuffer();
        EnPointer<EnDepthStencilBuffer> spDepth(
            pkBuffer ? EnDepthStencilBuffer::Create(pkBuffer->GetWidth(), pkBuffer->GetHeight(),
                                                    pkBuffer->GetRendererData())
                     : nullptr);
        if (spGroup && spDepth)
            spGroup->AttachDepthStencilBuffer(spDepth);
        else
            spGroup = nullptr;
    } else {
        spGroup = CreateGroup(m_spTexture->GetBuffer(), pkDepthFormat);
    }
    if (!spGroup) {
        ReleaseShadowMapResources();
        return false;
    }
    m_spClick->SetOwnedRenderTargetGroup(spGroup);
    SetModes(eClamp, eFilter);
    return true;
}

void EnShadowMap::ReleaseShadowMapResources()
{
    m_uFlags = 0;
    m_spTexture = nullptr;
    m_spClick = nullptr;
}

EnShadowCubeMap::~EnShadowCubeMap() = default;

bool EnShadowCubeMap::InitializeShadowCubeMap(u32 uSize, const EnTexture::FormatPreferences& kPrefs,
                                              const EnPixelFormat* pkDepthFormat,
                                              EnTexturingProperty::EClampMode eClamp,
                                              EnTexturingProperty::EFilterMode eFilter)
{
    ReleaseShadowMapResources();
    m_uFlags = KIND_CUBE;
    EnRenderedCubeMap* pkCube = EnRenderedCubeMap::Create(uSize, EnRenderer::GetRenderer(), kPrefs);
    m_spTexture = pkCube;
    if (!pkCube) {
        ReleaseShadowMapResources();
        return false;
    }
    for (u32 uFace = 0; uFace < FACE_COUNT; ++uFace) {
        m_aspFaces[uFace] = CreateClick();
        EnPointer<EnRenderTargetGroup> spGroup(CreateGroup(pkCube->GetFaceBuffer(uFace), pkDepthFormat));
        if (!spGroup) {
            ReleaseShadowMapResources();
            return false;
        }
        m_aspFaces[uFace]->SetOwnedRenderTargetGroup(spGroup);
    }
    m_uFlags = KIND_CUBE;
    SetModes(eClamp, eFilter);
    return true;
}

void EnShadowCubeMap::ReleaseShadowMapResources()
{
    EnShadowMap::ReleaseShadowMapResources();
    for (EnPointer<EnShadowRenderClick>& sp : m_aspFaces)
        sp = nullptr;
}
