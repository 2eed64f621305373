// EnFlatWireframeMaterial: draws geometry as unlit wireframe through two named shaders of the shader factory, one
// for skinned and one for rigid meshes, each asked for once it is needed and kept.
#pragma once

#include "engine/material/EnMaterial.h"

class EnFlatWireframeMaterial : public EnMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnFlatWireframeMaterial;
    static constexpr const char* NAME = "EnFlatWireframeMaterial";
    static constexpr const char* SHADER = "FlatWireframe";
    static constexpr const char* SKINNED_SHADER = "FlatWireframeSkinned";

    EnFlatWireframeMaterial();
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // Either kept shader.
    bool IsShaderCurrent(EnShader* pkShader, EnRenderObject* pkGeometry, EnPropertyState* pkState,
                         EnDynamicEffectState* pkEffects, void* pkExtra) override;
    // The skinned or rigid shader; null while the factory lacks it (asked again next time).
    EnShader* GetCurrentShader(EnRenderObject* pkGeometry, EnPropertyState* pkState, EnDynamicEffectState* pkEffects,
                               void* pkExtra) override;
    void UnloadShaders() override;

private:
    EnPointer<EnShader> m_spSkinned;
    EnPointer<EnShader> m_spRigid;
};
