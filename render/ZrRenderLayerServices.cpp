// ZrRenderLayerServices: the hardware check and the program caches' folder switch.
#include "render/ZrRenderLayerServices.h"

#include "app/ZrRendererConfigWin32.h"
#include "core/ZrLogger.h"
#include "engine/frame/EnShadowManager.h"
#include "render/ZrShadowManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "render/config/ZrGpuProgramCache.h"
#include "render/shadows/ZrEnShadowClickGenerator.h"

bool ZrRenderLayerServices::CheckMinimumRequirements()
{
    return ZrRendererConfigWin32::CheckMinimumRequirements();
}

void ZrRenderLayerServices::ApplyShadersSubWorkingDirectory(const ZrString8& directory)
{
    ZrGpuProgramCache::DisableAppend();
    ZrGpuProgramCache::SetCacheFolder(directory.CStr());
    ZrGpuProgramCache::EnableAppend();
    ZrGpuProgramCache::ScanCacheFolders();
}

ZrRenderLayerServices& ZrRenderLayerServices::Instance()
{
    static ZrRenderLayerServices s_kInstance;
    return s_kInstance;
}

void ZrRenderLayerServices::SetShadows(bool enabled, u32 detail)
{
    if (detail > ZrEnShadowClickGenerator::MAX_SIZE_SHIFT) {
        ZR_LOG_ERROR("ApplyShadowConfiguration - invalid quality value\n");
        return;
    }
    EnShadowManager* engine = EnShadowManager::GetShadowManager();
    EnShadowClickGenerator* active = engine ? engine->GetActiveShadowClickGenerator() : nullptr;
    if (!active || !active->GetRTTI()->IsKindOf(&ZrEnShadowClickGenerator::ms_RTTI)) {
        ZR_LOG_ERROR("ApplyShadowConfiguration - the active click generator does not inherit from "
                     "ZrEnShadowClickGenerator\n");
        return;
    }
    static_cast<ZrEnShadowClickGenerator*>(active)->SetSizeShift(u16(enabled ? detail : 0));
    if (ZrShadowManager* shadows = ZrShadowManager::Get())
        shadows->SetShadowsEnabled(enabled);
    // Maps of the old size go back to the pool; the next frame takes maps of the new one.
    for (auto* position = engine->GetShadowGenerators().GetHeadPos(); position; position = position->m_pkNext)
        if (EnShadowGenerator* generator = position->m_pkElement) {
            generator->ReleaseAllShadowMaps();
            generator->MarkShadowMapsDirty();
        }
}

EnTexture* ZrRenderLayerServices::GetDummyTexture() const
{
    ZrTextureUtils* utils = ZrTextureUtils::Get();
    return utils ? utils->GetDummyTexture() : nullptr;
}

bool ZrRenderLayerServices::AreShadowsEnabled() const
{
    ZrShadowManager* shadows = ZrShadowManager::Get();
    return !shadows || shadows->AreShadowsEnabled();
}
