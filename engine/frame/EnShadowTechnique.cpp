// EnShadowTechnique: the technique records, the three built-in techniques and the VSM blur passes.
#include "engine/frame/EnShadowTechnique.h"

#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnShadowClickGenerator.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/frame/EnShadowMap.h"

EnShadowTechnique::EnShadowTechnique(const char* pcName, const char* const (&apcReadNames)[LIGHT_KIND_COUNT],
                                     const char* const (&apcWriteNames)[LIGHT_KIND_COUNT], bool bFlagA, bool bFlagB)
    : m_kName(pcName), m_bFlagA(bFlagA ? 1 : 0), m_bFlagB(bFlagB ? 1 : 0)
{
    for (u32 i = 0; i < LIGHT_KIND_COUNT; ++i) {
        m_akReadNames[i] = EnFixedString(apcReadNames[i]);
        m_akWriteNames[i] = EnFixedString(apcWriteNames[i]);
    }
    m_kFormat.m_ePixelLayout = EnTexture::LAYOUT_SINGLE_32;
    m_kFormat.m_eAlphaFmt = EnTexture::ALPHA_FORMAT_DEFAULT;
    m_kFormat.m_eMipMapped = EnTexture::MIPMAP_NO;
}

EnShadowTechnique::~EnShadowTechnique() = default;

void EnShadowTechnique::AppendPostProcessClicks(EnShadowMap*, EnShadowClickGenerator*) {}

void EnShadowTechnique::SetShadowMapFilter(EnShadowMap* pkMap)
{
    if (pkMap)
        pkMap->SetFilterMode(EnTexturingProperty::FILTER_NEAREST);
}

void EnShadowTechnique::PrepareShadowMapTextureMap(EnTexturingProperty::Map* pkMap) const
{
    if (pkMap)
        pkMap->m_uFlags = u16(pkMap->m_uFlags & ~FILTER_MODE_MASK);
}

void EnVSMShadowTechnique::PrepareShadowMapTextureMap(EnTexturingProperty::Map* pkMap) const
{
    if (pkMap)
        pkMap->m_uFlags = u16((pkMap->m_uFlags & ~FILTER_MODE_MASK) | (1u << 8));
}

const EnFixedString& EnShadowTechnique::GetReadFragmentName(u32 uLightKind) const
{
    static const EnFixedString s_kNone;
    return uLightKind < LIGHT_KIND_COUNT ? m_akReadNames[uLightKind] : s_kNone;
}

const EnFixedString& EnShadowTechnique::GetWriteFragmentName(u32 uLightKind) const
{
    static const EnFixedString s_kNone;
    return uLightKind < LIGHT_KIND_COUNT ? m_akWriteNames[uLightKind] : s_kNone;
}

const EnTexture::FormatPreferences& EnShadowTechnique::GetShadowMapFormatPreferences()
{
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    if (pkRenderer && (pkRenderer->GetFlags() & CAPS_DEPTH_TEXTURES)) {
        const u32 e = m_kFormat.m_ePixelLayout;
        if (e == EnTexture::LAYOUT_SINGLE_8 || e == EnTexture::LAYOUT_SINGLE_16 || e == EnTexture::LAYOUT_SINGLE_32 ||
            e == EnTexture::LAYOUT_SINGLE_4)
            m_kFormat.m_ePixelLayout = EnTexture::LAYOUT_DEPTH;
    }
    return m_kFormat;
}

f32 EnShadowTechnique::GetDefaultDepthBias(u32 uLightIndex, bool bRenderBackFaces) const
{
    if (uLightIndex >= LIGHT_KIND_COUNT)
        return 0.0f;
    return m_afDefaultBias[uLightIndex + (bRenderBackFaces ? 0 : LIGHT_KIND_COUNT)];
}

void EnShadowTechnique::SetDefaultDepthBias(u32 uLightIndex, bool bRenderBackFaces, f32 fBias)
{
    if (uLightIndex < LIGHT_KIND_COUNT)
        m_afDefaultBias[uLightIndex + (bRenderBackFaces ? 0 : LIGHT_KIND_COUNT)] = fBias;
}

namespace
{
const char* const STANDARD_READ[] = {"ShadowMap", "ShadowCubeMap", "SpotShadowMap"};
const char* const PCF_READ[] = {"PCFShadowMap", "ShadowCubeMap", "SpotPCFShadowMap"};
const char* const VSM_READ[] = {"VSMShadowMap", "ShadowCubeMap", "SpotVSMShadowMap"};
const char* const DEPTH_WRITE[] = {"WriteDepthToColor", "WriteDepthToColor", "WriteDepthToColor"};
const char* const VSM_WRITE[] = {"WriteVSMDepthToColor", "WriteDepthToColor", "WriteVSMDepthToColor"};
} // namespace

EnStandardShadowTechnique::EnStandardShadowTechnique()
    : EnShadowTechnique("EnStandardShadowTechnique", STANDARD_READ, DEPTH_WRITE, true, false)
{
}

EnPCFShadowTechnique::EnPCFShadowTechnique() : EnShadowTechnique("EnPCFShadowTechnique", PCF_READ, DEPTH_WRITE, true, false)
{
}

EnVSMShadowTechnique::EnVSMShadowTechnique() : EnShadowTechnique("EnVSMShadowTechnique", VSM_READ, VSM_WRITE, true, false)
{
}

EnVSMShadowTechnique::~EnVSMShadowTechnique()
{
    const EnRenderer::MaterialServices& k = EnRenderer::GetMaterialServices();
    if (m_pkBlurMaterial && k.m_pfnMaterialBase)
        EnDropRef(k.m_pfnMaterialBase(m_pkBlurMaterial));
}

void EnVSMShadowTechnique::SetShadowMapFilter(EnShadowMap* pkMap)
{
    if (pkMap)
        pkMap->SetFilterMode(EnTexturingProperty::FILTER_BILERP);
}

bool EnVSMShadowTechnique::PrepareBlurTarget(EnShadowMap* pkMap)
{
    if (m_bBlurSuspended || !pkMap || !pkMap->GetTexture())
        return false;
    const f32 fWidth = f32(pkMap->GetTexture()->GetWidth()), fHeight = f32(pkMap->GetTexture()->GetHeight());
    if (fWidth > m_fBlurWidth || fHeight > m_fBlurHeight) {
        m_fBlurWidth = fWidth;
        m_fBlurHeight = fHeight;
        m_spBlurTexture = nullptr;
        m_spBlurGroup = nullptr;
    }
    if (m_spBlurGroup)
        return true;
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    m_spBlurTexture = EnRenderedTexture::Create(u32(m_fBlurWidth), u32(m_fBlurHeight), pkRenderer, GetShadowMapFormatPreferences(),
                                                256);
    if (!m_spBlurTexture)
        return false;
    ++m_uBlurCreations;
    m_spBlurGroup = EnRenderTargetGroup::Create(m_spBlurTexture->GetBuffer(), pkRenderer, nullptr);
    if (!m_spBlurGroup) {
        m_spBlurTexture = nullptr;
        return false;
    }
    if (!m_bBlurMaterialMade) {
        m_bBlurMaterialMade = true;
        const EnRenderer::MaterialServices& k = EnRenderer::GetMaterialServices();
        // The blur material comes from the material library; without one the passes draw with none.
        m_pkBlurMaterial = k.m_pfnCreateVSMBlurMaterial ? k.m_pfnCreateVSMBlurMaterial() : nullptr;
        if (m_pkBlurMaterial && k.m_pfnMaterialBase)
            EnAddRef(k.m_pfnMaterialBase(m_pkBlurMaterial));
    }
    return true;
}

void EnVSMShadowTechnique::AppendPostProcessClicks(EnShadowMap* pkMap, EnShadowClickGenerator* pkClickGenerator)
{
    if (!pkMap || pkMap->IsCubeMap() || m_uBlurSetting == 0 || !PrepareBlurTarget(pkMap))
        return;
    const f32 sx = f32(pkMap->GetTexture()->GetWidth()) / m_fBlurWidth;
    const f32 sy = f32(pkMap->GetTexture()->GetHeight()) / m_fBlurHeight;
    m_fLastScaleX = sx;
    m_fLastScaleY = sy;
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    if (!pkClickGenerator || !pkManager || !pkMap->GetRenderClick())
        return;
    EnViewRenderClick* pkFirst = pkClickGenerator->GetPooledPostProcessClick(pkMap->GetTexture(), m_spBlurGroup,
                                                                             m_pkBlurMaterial);
    if (pkFirst) {
        EnRectF kViewport;
        kViewport.m_fLeft = 0.0f;
        kViewport.m_fRight = sx;
        kViewport.m_fTop = 1.0f;
        kViewport.m_fBottom = 1.0f - sy;
        pkFirst->SetViewport(kViewport);
        pkManager->AddRenderClick(pkFirst);
    }
    EnViewRenderClick* pkSecond = pkClickGenerator->GetPooledPostProcessClick(
        m_spBlurTexture, pkMap->GetRenderClick()->GetRenderTargetGroup(), m_pkBlurMaterial);
    if (pkSecond)
        pkManager->AddRenderClick(pkSecond);
    m_bBlurMaterialDirty = 0;
}
