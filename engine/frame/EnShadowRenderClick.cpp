// EnShadowRenderClick: rendering a shadow map's click; the validator's visibility test; the material swap.
#include "engine/frame/EnShadowRenderClick.h"

#include "engine/frame/EnShadowGenerator.h"
#include "engine/main/EnRenderObject.h"

EnShadowRenderClick::EnShadowRenderClick()
{
    SetBackgroundColor(EnColorA(1.0f, 1.0f, 1.0f, 1.0f));
    // The click clears with its own colour and puts the renderer's back afterwards.
    SetUseRendererBackgroundColor(false);
    SetName("Shadow Render Click");
}

EnShadowRenderClick::~EnShadowRenderClick() = default;

En3DRenderView* EnShadowRenderClick::GetShadowView() const
{
    auto* pkPos = GetViews().GetHeadPos();
    EnRenderView* pkView = pkPos ? pkPos->m_pkElement : nullptr;
    return pkView && pkView->GetRTTI()->IsKindOf(&EnClassRecords::En3DRenderView) ? static_cast<En3DRenderView*>(pkView)
                                                                                 : nullptr;
}

void EnShadowRenderClick::PerformRendering(u32 uFrameId)
{
    if (EnRenderer* pkRenderer = EnRenderer::GetRenderer()) {
        pkRenderer->SetRenderBackfacesForShadows(m_pkGenerator && m_pkGenerator->GetRenderBackfaces());
        pkRenderer->SetActiveShadowTechnique(m_pkGenerator ? m_pkGenerator->GetShadowTechnique() : nullptr);
    }
    EnViewRenderClick::PerformRendering(uFrameId);
    SetClickFlag(FLAG_NEEDS_RENDERING, false);
    m_uLastFrame = uFrameId;
}

EnShadowClickValidator::EnShadowClickValidator() = default;
EnShadowClickValidator::~EnShadowClickValidator() = default;

bool EnShadowClickValidator::ValidateClick(EnRenderClick* pkClick, u32)
{
    if (!pkClick || !pkClick->GetRTTI()->IsKindOf(&EnShadowRenderClick::ms_RTTI))
        return true;
    auto* pkShadow = static_cast<EnShadowRenderClick*>(pkClick);
    if ((pkShadow->GetClickFlags() & EnShadowRenderClick::FLAG_SKIP_VALIDATION) == 0 && m_spCamera && m_spCulling) {
        EnShadowGenerator* pkGenerator = pkShadow->GetGenerator();
        EnDynamicEffect* pkLight = pkGenerator ? pkGenerator->GetAssignedLight() : nullptr;
        const u8 uMode = m_spCulling->GetModeFlag();
        m_spCulling->SetModeFlag(0);
        m_kVisible.RemoveAll();
        bool bVisible = false;
        if (pkLight)
            for (auto* pkPos = pkLight->GetAffectedNodes().GetHeadPos(); pkPos && !bVisible; pkPos = pkPos->m_pkNext) {
                m_spCulling->Process(m_spCamera, pkPos->m_pkElement, &m_kVisible);
                bVisible = m_kVisible.GetEffectiveSize() > 0;
            }
        m_spCulling->SetModeFlag(uMode);
        if (!bVisible)
            return false;
    }
    pkShadow->SetClickFlag(EnShadowRenderClick::FLAG_NEEDS_RENDERING, true);
    return true;
}

EnMaterialSwapProcessor::EnMaterialSwapProcessor(EnMaterial* pkMaterial, u32 uExtraData) : m_uExtraData(uExtraData)
{
    SetMaterial(pkMaterial);
}

EnMaterialSwapProcessor::~EnMaterialSwapProcessor()
{
    SetMaterial(nullptr);
}

void EnMaterialSwapProcessor::SetMaterial(EnMaterial* pkMaterial)
{
    const EnRenderer::MaterialServices& k = EnRenderer::GetMaterialServices();
    if (pkMaterial == m_pkMaterial)
        return;
    if (pkMaterial && k.m_pfnMaterialBase)
        EnAddRef(k.m_pfnMaterialBase(pkMaterial));
    if (m_pkMaterial && k.m_pfnMaterialBase)
        EnDropRef(k.m_pfnMaterialBase(m_pkMaterial));
    m_pkMaterial = k.m_pfnMaterialBase ? pkMaterial : nullptr;
}

void EnMaterialSwapProcessor::PreProcessList(const EnRenderObjectList* pkInput, EnRenderObjectList* pkOutput, void*)
{
    if (!pkInput || !pkOutput)
        return;
    const EnRenderer::MaterialServices& k = EnRenderer::GetMaterialServices();
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    if (!m_pkMaterial || !k.m_pfnApplyAndActivateMaterial) {
        pkOutput->insert(pkOutput->end(), pkInput->begin(), pkInput->end());
        return;
    }
    for (EnRenderObject* pkObject : *pkInput) {
        EnMaterial* pkPrevious = k.m_pfnGetActiveMaterial ? k.m_pfnGetActiveMaterial(pkObject) : nullptr;
        k.m_pfnApplyAndActivateMaterial(pkObject, m_pkMaterial, m_uExtraData);
        pkObject->RenderImmediate(pkRenderer);
        // Applied before, so this only makes it active again (or none).
        k.m_pfnApplyAndActivateMaterial(pkObject, pkPrevious, EnRenderer::DEFAULT_MATERIAL_EXTRA_DATA);
    }
}
