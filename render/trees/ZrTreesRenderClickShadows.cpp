// ZrTreesRenderClickShadows: the slices of the base's last split shadow, copied to the trees' shadow click.
#include "render/trees/ZrTreesRenderClickShadows.h"

#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/frame/EnShadowRenderClick.h"
#include "render/shadows/ZrPssmConfiguration.h"
#include "render/trees/ZrTreesManager.h"

ZrTreesRenderClickShadows* ZrTreesRenderClickShadows::s_pInstance = nullptr;

ZrTreesRenderClickShadows::ZrTreesRenderClickShadows(ZrEnPSSMConfiguration* configuration)
    : ZrEnShadowClickGenerator(configuration, CLICK_GENERATOR_NAME),
      m_spTreesClick(new ZrTreesRenderClick(ZrTreesRenderClick::KIND_SHADOWS))
{
    m_spTreesClick->SetName("ZrTreesRenderClickShadows");
}

ZrTreesRenderClickShadows::~ZrTreesRenderClickShadows()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
    m_spTreesClick = nullptr;
}

ZrTreesRenderClick* ZrTreesRenderClickShadows::GetTreesShadowClick()
{
    return s_pInstance ? s_pInstance->GetClick() : nullptr;
}

void ZrTreesRenderClickShadows::UpdateSplits()
{
    m_spTreesClick->ClearSplits();
    for (u32 i = 0; i < GetSliceCount(); ++i)
        m_spTreesClick->AddSplit(GetSliceCamera(i), GetTightFrustum(i));
}

bool ZrTreesRenderClickShadows::HandlePSSMDirectionalLight(EnShadowGenerator* generator, EnDynamicEffect* light,
                                                           bool regenerate, bool add,
                                                           EnPSSMConfiguration* configuration)
{
    if (!ZrEnShadowClickGenerator::HandlePSSMDirectionalLight(generator, light, regenerate, add, configuration))
        return false;
    EnShadowMap* first = generator ? generator->GetShadowMap(0) : nullptr;
    EnRenderTargetGroup* group =
        first && first->GetRenderClick() ? first->GetRenderClick()->GetRenderTargetGroup() : nullptr;
    UpdateSplits();
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (regenerate) {
        m_spTreesClick->SetRenderTargetGroup(group);
        if (EnShadowManager* engine = EnShadowManager::GetShadowManager())
            engine->AddRenderClick(m_spTreesClick);
        EnShadowMap* map = AcquireShadowMap(generator, 0, nullptr);
        if (!map)
            return false;
        if (manager)
            manager->SetShadowMap(map);
    }
    if (manager)
        manager->SetShadowConfiguration(configuration);
    return true;
}
