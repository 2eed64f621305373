// ZrRendererManagerDx9: the renderer manager of renderer kind 1. Until the Direct3D 9 device exists it renders through
// the recording renderer like the stand-in it derives from; its material set-up receives every fragment material the
// game makes at run time (the highlight materials) and keeps them, where the device will give each its program caches.
#pragma once

#include "app/ZrRendererManagerRecording.h"
#include "engine/main/EnRefObject.h"

#include <vector>

class EnFragmentMaterial;

class ZrRendererManagerDx9 : public ZrRendererManagerRecording
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrRendererManager* Make();
    // The running manager when it is this kind, else null.
    static ZrRendererManagerDx9* Get();

    // Hands a new fragment material to the running manager; nothing happens without one or without a material.
    static void SetupMaterial(EnFragmentMaterial* material);

    u32 GetSetupMaterialCount() const { return u32(m_kSetupMaterials.size()); }
    EnFragmentMaterial* GetSetupMaterial(u32 index) const
    {
        return index < m_kSetupMaterials.size() ? m_kSetupMaterials[index].Get() : nullptr;
    }

private:
    std::vector<EnPointer<EnFragmentMaterial>> m_kSetupMaterials;
};
