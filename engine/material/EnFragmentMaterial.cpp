// EnFragmentMaterial: construction with its library and versions, and the base answers of its graph operations.
#include "engine/material/EnFragmentMaterial.h"

EnFragmentMaterial::EnFragmentMaterial(EnMaterialNodeLibrary* pkLibrary, const EnFixedString& kName,
                                       u16 uVertexVersion, u16 uGeometryVersion, u16 uPixelVersion,
                                       bool bRegisterWithRenderer)
    : EnMaterial(kName), m_spLibrary(pkLibrary),
      m_auVersions{u32(uVertexVersion) << 16, u32(uGeometryVersion) << 16, u32(uPixelVersion) << 16},
      m_bRegisterWithRenderer(bRegisterWithRenderer)
{
}

EnFragmentMaterial::~EnFragmentMaterial() = default;

EnMaterialNode* EnFragmentMaterial::GetFragment(const char* pcName) const
{
    return m_spLibrary ? m_spLibrary->GetFragmentNode(EnFixedString(pcName), false) : nullptr;
}

u32 EnFragmentMaterial::GenerateShaderDescArray(DescriptorEntry*, u32)
{
    return 0;
}

bool EnFragmentMaterial::BuildGraph(BuildContext&)
{
    return true;
}
