// ZrRenderLayerServices: the hardware check and the program caches' folder switch.
#include "render/ZrRenderLayerServices.h"

#include "app/ZrRendererConfigWin32.h"
#include "render/config/ZrGpuProgramCache.h"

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
