// EnShadowTechnique: the technique records, the three built-in techniques and the VSM blur passes.
#include "engine/frame/EnShadowTechnique.h"

#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnShadowClickGenerator.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnZBufferProperty.h"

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
    return m_afDefaultBias[uLightIndex + (bRenderBackFaces ? 0u : u32(LIGHT_KIND_COUNT))];
}

void EnShadowTechnique::SetDefaultDepthBias(u32 uLightIndex, bool bRenderBackFaces, f32 fBias)
{
    if (uLightIndex < LIGHT_KIND_COUNT)
        m_afDefaultBias[uLightIndex + (bRenderBackFaces ? 0u : u32(LIGHT_KIND_COUNT))] = fBias;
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

namespace
{
// Apply modes of the blur passes' base map: the first pass copies the map, the second modulates.
constexpr u32 BLUR_APPLY_REPLACE = 0;
constexpr u32 BLUR_APPLY_MODULATE = 2;
constexpr u16 STENCIL_DRAW_BOTH_BITS = 0x0C00;

// A blur pass's quad: its base map applied as given, no depth test or write, both faces drawn; the second pass
// also reads the blur target scaled (sx, -sy) back onto the map.
void PrepareBlurView(EnViewRenderClick* pkClick, u32 uApplyMode, bool bMaterialDirty, const f32* pfScale)
{
    auto* pkPos = pkClick ? pkClick->GetViews().GetHeadPos() : nullptr;
    EnRenderView* pkAny = pkPos ? pkPos->m_pkElement : nullptr;
    if (!pkAny || !pkAny->GetRTTI()->IsKindOf(&EnClassRecords::EnScreenFillingRenderView))
        return;
    auto* pkView = static_cast<EnScreenFillingRenderView*>(pkAny);
    auto* pkTexturing = static_cast<EnTexturingProperty*>(pkView->GetProperty(EnProperty::TEXTURING));
    if (pkTexturing) {
        pkTexturing->SetApplyMode(uApplyMode);
        EnTexturingProperty::Map* pkBase = pkTexturing->GetMap(EnTexturingProperty::BASE_INDEX);
        if (pkBase && pfScale) {
            if (!pkBase->m_pkTransform)
                pkBase->m_pkTransform = new EnTexturingProperty::TextureTransform;
            pkBase->m_pkTransform->SetScale(pfScale[0], pfScale[1]);
        }
    }
    auto* pkDepth = static_cast<EnZBufferProperty*>(pkView->GetProperty(EnProperty::ZBUFFER));
    if (!pkDepth) {
        pkDepth = new EnZBufferProperty;
        pkView->AttachProperty(pkDepth);
    }
    pkDepth->SetZBufferTest(false);
    pkDepth->SetZBufferWrite(false);
    auto* pkStencil = static_cast<EnStencilProperty*>(pkView->GetProperty(EnProperty::STENCIL));
    if (!pkStencil) {
        pkStencil = new EnStencilProperty;
        pkView->AttachProperty(pkStencil);
    }
    pkStencil->SetFlags(u16(pkStencil->GetFlags() | STENCIL_DRAW_BOTH_BITS));
    if (EnRenderObject* pkQuad = pkView->GetScreenFillingQuad()) {
        if (bMaterialDirty)
            pkQuad->SetMaterialNeedsUpdate(true);
        pkQuad->UpdateProperties();
    }
}
} // namespace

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
        PrepareBlurView(pkFirst, BLUR_APPLY_REPLACE, m_bBlurMaterialDirty != 0, nullptr);
        pkManager->AddRenderClick(pkFirst);
    }
    EnViewRenderClick* pkSecond = pkClickGenerator->GetPooledPostProcessClick(
        m_spBlurTexture, pkMap->GetRenderClick()->GetRenderTargetGroup(), m_pkBlurMaterial);
    if (pkSecond) {
        const f32 afScale[2] = {sx, -sy};
        PrepareBlurView(pkSecond, BLUR_APPLY_MODULATE, m_bBlurMaterialDirty != 0, afScale);
        pkManager->AddRenderClick(pkSecond);
    }
    m_bBlurMaterialDirty = 0;
}
