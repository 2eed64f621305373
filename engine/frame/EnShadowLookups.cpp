#include "engine/frame/EnShadowLookups.h"

#include "engine/frame/EnRenderView.h"
#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/frame/EnShadowRenderClick.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnDynamicEffect.h"

EnTexture* EnFindLightShadowTexture(const EnDynamicEffectState* pkEffects, u8 uType, u32 n)
{
    if (!pkEffects)
        return nullptr;
    u32 uLeft = n;
    for (const EnDynamicEffectState::ListItem* pk = pkEffects->GetLightList(); pk; pk = pk->m_pkNext) {
        EnDynamicEffect* pkLight = pk->m_pkEffect;
        if (!pkLight || pkLight->GetEffectType() != uType || uLeft-- != 0)
            continue;
        EnShadowGenerator* pkGenerator = EnShadowGenerator::GetFromEffect(pkLight);
        EnShadowMap* pkShadowMap = pkGenerator ? pkGenerator->GetShadowMap(0) : nullptr;
        return pkShadowMap ? pkShadowMap->GetTexture() : nullptr;
    }
    return nullptr;
}

const EnCamera* EnShadowMapViewCamera(const EnShadowMap* pkMap)
{
    EnShadowRenderClick* pkClick = pkMap ? pkMap->GetRenderClick() : nullptr;
    En3DRenderView* pkView = pkClick ? pkClick->GetShadowView() : nullptr;
    return pkView ? pkView->GetCamera() : nullptr;
}
