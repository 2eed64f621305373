// EnMaterialSDM: registration of the material library with the static data manager.
#include "engine/material/EnMaterialSDM.h"

#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnGeometry.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/EnMaterialLibrary.h"
#include "engine/material/EnShaderDeclaration.h"
#include "engine/material/EnSingleShaderMaterial.h"
#include "engine/material/EnSingleShaderMaterialLibrary.h"
#include "engine/material/shader/EnShaderConstantMap.h"

namespace
{
u32 s_uMaterialRegistrations = 0;
bool s_bMaterialInitialized = false;

// The legacy geometry's file side: materials by name, an older file's shader, and the name a file writes.
EnRefObject* FindFileMaterial(const char* pcName)
{
    return EnMaterialLibrary::CreateMaterial(pcName);
}
EnRefObject* CreateFileShaderMaterial(const char* pcShaderName)
{
    return EnSingleShaderMaterial::Create(pcShaderName, true);
}
const EnFixedString* GetFileMaterialName(const EnRefObject* pkMaterial)
{
    // Geometry holds only materials in its instances.
    return pkMaterial ? &static_cast<const EnMaterial*>(pkMaterial)->GetName() : nullptr;
}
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
    EnGeometry::MaterialFileServices kFiles;
    kFiles.m_pfnFindMaterial = &FindFileMaterial;
    kFiles.m_pfnCreateShaderMaterial = &CreateFileShaderMaterial;
    kFiles.m_pfnGetMaterialName = &GetFileMaterialName;
    EnGeometry::SetMaterialFileServices(kFiles);
    // After the registry: the manager makes its shadow-write materials through the material library.
    EnShadowManager::Initialize();
}

void EnMaterialSDM::Shutdown()
{
    if (!s_bMaterialInitialized)
        return;
    EnShadowManager::Shutdown();
    EnGeometry::SetMaterialFileServices(EnGeometry::MaterialFileServices());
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
