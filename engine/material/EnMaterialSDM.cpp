// EnMaterialSDM: registration of the material library with the static data manager.
#include "engine/material/EnMaterialSDM.h"

#include "engine/frame/EnShadowManager.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/EnMaterialLibrary.h"
#include "engine/material/EnShaderDeclaration.h"
#include "engine/material/EnSingleShaderMaterialLibrary.h"
#include "engine/material/shader/EnShaderConstantMap.h"

namespace
{
u32 s_uMaterialRegistrations = 0;
bool s_bMaterialInitialized = false;
} // namespace

EnMaterialSDM::EnMaterialSDM()
{
    if (s_uMaterialRegistrations++ == 0)
        EnStaticDataManager::AddLibrary("EnMaterial", &EnMaterialSDM::Init, &EnMaterialSDM::Shutdown, "EnMain");
}

void EnMaterialSDM::Init()
{
    if (s_bMaterialInitialized)
        return;
    s_bMaterialInitialized = true;
    EnMaterial::CreateRegistry();
    EnShaderConstantMap::CreatePredefinedMappings();
    EnShaderDeclaration::CreateUsageNames();
    EnMaterialInstanceList::InstallRendererService(true);
    EnSingleShaderMaterialLibrary::CreateSingleShaderMaterialLibrary();
    // After the registry: the manager makes its shadow-write materials through the material library.
    EnShadowManager::Initialize();
}

void EnMaterialSDM::Shutdown()
{
    if (!s_bMaterialInitialized)
        return;
    EnShadowManager::Shutdown();
    EnSingleShaderMaterialLibrary::DestroySingleShaderMaterialLibrary();
    EnMaterialInstanceList::InstallRendererService(false);
    EnShaderDeclaration::ReleaseUsageNames();
    EnShaderConstantMap::DestroyPredefinedMappings();
    EnMaterial::DestroyRegistry();
    EnMaterialLibrary::ClearRegistry();
    s_bMaterialInitialized = false;
}

bool EnMaterialSDM::IsInitialized()
{
    return s_bMaterialInitialized;
}
