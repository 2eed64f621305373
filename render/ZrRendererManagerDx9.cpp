// ZrRendererManagerDx9: registration for renderer kind 1 and the material set-up.
#include "render/ZrRendererManagerDx9.h"

#include "engine/material/EnFragmentMaterial.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrEngineUtils.h"
#include "scene/ZrSceneClassIndex.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRendererManagerDx9, "ZrRendererManagerDx9", ZrRendererManager, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrRendererManagerDx9, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
// The manager of kind 1, and the receiver of the highlight materials, from static initialisation on.
struct ManagerRegistration
{
    ManagerRegistration()
    {
        ZrRendererManager::RegisterFactory(ZrRendererConfig::RENDERER_TYPE_DX9, &ZrRendererManagerDx9::Make);
        ZrEngineUtils::SetMaterialSetup(&ZrRendererManagerDx9::SetupMaterial);
    }
} s_kManagerRegistration;
} // namespace

ZrRendererManager* ZrRendererManagerDx9::Make()
{
    return new ZrRendererManagerDx9();
}

ZrRendererManagerDx9* ZrRendererManagerDx9::Get()
{
    ZrRendererManager* manager = ZrRendererManager::Get();
    return manager && ZrRttiClass::IsKindOf(manager->GetRtti(), GetStaticRtti())
               ? static_cast<ZrRendererManagerDx9*>(manager)
               : nullptr;
}

void ZrRendererManagerDx9::SetupMaterial(EnFragmentMaterial* material)
{
    ZrRendererManagerDx9* manager = Get();
    if (!manager || !material)
        return;
    // Without a device there are no shader profiles, so no program cache is made; the material is kept.
    manager->m_kSetupMaterials.emplace_back(material);
}
