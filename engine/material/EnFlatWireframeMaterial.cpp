// EnFlatWireframeMaterial: the choice between the two shaders and their retrieval.
#include "engine/material/EnFlatWireframeMaterial.h"

#include "engine/material/EnShader.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"

EnFlatWireframeMaterial::EnFlatWireframeMaterial() : EnMaterial(EnFixedString(NAME)) {}

bool EnFlatWireframeMaterial::IsShaderCurrent(EnShader* pkShader, EnRenderObject*, EnPropertyState*,
                                              EnDynamicEffectState*, void*)
{
    return pkShader && (pkShader == m_spSkinned.Get() || pkShader == m_spRigid.Get());
}

EnShader* EnFlatWireframeMaterial::GetCurrentShader(EnRenderObject* pkGeometry, EnPropertyState*,
                                                    EnDynamicEffectState*, void*)
{
    bool bSkinned = false;
    if (pkGeometry && pkGeometry->GetRTTI()->IsKindOf(&EnMesh::ms_RTTI))
        bSkinned = static_cast<EnMesh*>(pkGeometry)->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI) != nullptr;
    EnPointer<EnShader>& spShader = bSkinned ? m_spSkinned : m_spRigid;
    EnShaderFactory* pkFactory = EnShaderFactory::GetInstance();
    if (!spShader && pkFactory)
        spShader = pkFactory->RetrieveShader(bSkinned ? SKINNED_SHADER : SHADER, 0xFFFFFFFFu, true);
    return spShader;
}

void EnFlatWireframeMaterial::UnloadShaders()
{
    m_spSkinned = nullptr;
    m_spRigid = nullptr;
}
