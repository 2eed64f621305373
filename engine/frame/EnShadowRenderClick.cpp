// EnShadowRenderClick: rendering a shadow map's click; the validator's visibility test; the material swap.
#include "engine/frame/EnShadowRenderClick.h"

#include "engine/frame/EnShadowGenerator.h"
#include "engine/main/EnNode.h"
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

bool EnShadowClickValidator::ValidateClick(EnRenderClick* pkClick, u32 uFrameId)
{
    if (!pkClick || !pkClick->GetRTTI()->IsKindOf(&EnShadowRenderClick::ms_RTTI))
        return true;
    auto* pkShadow = static_cast<EnShadowRenderClick*>(pkClick);
    if ((pkShadow->GetClickFlags() & EnShadowRenderClick::FLAG_SKIP_VALIDATION) == 0 && m_spCamera && m_spCulling) {
        EnShadowGenerator* pkGenerator = pkShadow->GetGenerator();
        EnDynamicEffect* pkLight = pkGenerator ? pkGenerator->GetAssignedLight() : nullptr;
        bool bVisible = false;
        if (pkLight)
            for (auto* pkPos = pkLight->GetAffectedNodes().GetHeadPos(); pkPos && !bVisible; pkPos = pkPos->m_pkNext)
                bVisible = IsVisible(pkPos->m_pkElement, uFrameId);
        if (!bVisible)
            return false;
    }
    pkShadow->SetClickFlag(EnShadowRenderClick::FLAG_NEEDS_RENDERING, true);
    return true;
}

bool EnShadowClickValidator::IsVisible(EnNode* pkNode, u32 uFrameId)
{
    for (const Answer& k : m_kAnswers)
        if (k.m_pkNode == pkNode && k.m_uFrame == uFrameId)
            return k.m_bVisible;
    const u8 uMode = m_spCulling->GetModeFlag();
    m_spCulling->SetModeFlag(0);
    bool bVisible = false;
    if (pkNode && pkNode->GetRTTI() == &EnClassRecords::EnNode) {
        // A plain node shows whatever its children show (its bound holds theirs), so its children are culled one
        // at a time and the first that shows something answers. Like the node's own walk, a node without a bound
        // (never updated) shows nothing.
        if (!pkNode->GetAppCulled() && pkNode->GetWorldBound().m_fRadius != 0.0f)
            for (u32 i = 0; i < pkNode->GetArrayCount() && !bVisible; ++i)
                if (EnAVObject* pkChild = pkNode->GetAt(i)) {
                    m_kVisible.RemoveAll();
                    m_spCulling->Process(m_spCamera, pkChild, &m_kVisible);
                    bVisible = m_kVisible.GetEffectiveSize() > 0;
                }
    } else {
        m_kVisible.RemoveAll();
        m_spCulling->Process(m_spCamera, pkNode, &m_kVisible);
        bVisible = m_kVisible.GetEffectiveSize() > 0;
    }
    m_spCulling->SetModeFlag(uMode);
    m_kAnswers.push_back({pkNode, uFrameId, bVisible});
    return bVisible;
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
