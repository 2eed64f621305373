// EnShadowTechnique: the technique records and the three standard techniques' fragment names.
#include "engine/frame/EnShadowTechnique.h"

EnShadowTechnique::EnShadowTechnique(u16 uTechniqueID, const char* const (&apcReadNames)[LIGHT_KIND_COUNT],
                                     const char* const (&apcWriteNames)[LIGHT_KIND_COUNT],
                                     bool bUseCubeMapForPointLights)
    : m_uTechniqueID(uTechniqueID), m_bUseCubeMapForPointLight(bUseCubeMapForPointLights ? 1 : 0)
{
    for (u32 i = 0; i < LIGHT_KIND_COUNT; ++i) {
        m_akReadNames[i] = EnFixedString(apcReadNames[i]);
        m_akWriteNames[i] = EnFixedString(apcWriteNames[i]);
    }
}

EnShadowTechnique::~EnShadowTechnique() = default;

void EnShadowTechnique::PrepareShadowMapTextureMap(EnTexturingProperty::Map* pkMap) const
{
    if (pkMap)
        pkMap->m_uFlags = u16(pkMap->m_uFlags & ~FILTER_MODE_MASK);
}

void EnVSMShadowTechnique::PrepareShadowMapTextureMap(EnTexturingProperty::Map* pkMap) const
{
    if (pkMap)
        pkMap->m_uFlags = u16((pkMap->m_uFlags & ~FILTER_MODE_MASK) | (1u << 8));
}

const EnFixedString& EnShadowTechnique::GetReadFragmentName(u32 uLightKind) const
{
    static const EnFixedString s_kNone;
    return uLightKind < LIGHT_KIND_COUNT ? m_akReadNames[uLightKind] : s_kNone;
}

const EnFixedString& EnShadowTechnique::GetWriteFragmentName(u32 uLightKind) const
{
    static const EnFixedString s_kNone;
    return uLightKind < LIGHT_KIND_COUNT ? m_akWriteNames[uLightKind] : s_kNone;
}

namespace
{
const char* const STANDARD_READ[] = {"ShadowMap", "ShadowCubeMap", "SpotShadowMap"};
const char* const PCF_READ[] = {"PCFShadowMap", "ShadowCubeMap", "SpotPCFShadowMap"};
const char* const VSM_READ[] = {"VSMShadowMap", "ShadowCubeMap", "SpotVSMShadowMap"};
const char* const DEPTH_WRITE[] = {"WriteDepthToColor", "WriteDepthToColor", "WriteDepthToColor"};
const char* const VSM_WRITE[] = {"WriteVSMDepthToColor", "WriteDepthToColor", "WriteVSMDepthToColor"};
} // namespace

EnStandardShadowTechnique::EnStandardShadowTechnique(u16 uTechniqueID)
    : EnShadowTechnique(uTechniqueID, STANDARD_READ, DEPTH_WRITE, true)
{
}

EnPCFShadowTechnique::EnPCFShadowTechnique(u16 uTechniqueID)
    : EnShadowTechnique(uTechniqueID, PCF_READ, DEPTH_WRITE, true)
{
}

EnVSMShadowTechnique::EnVSMShadowTechnique(u16 uTechniqueID)
    : EnShadowTechnique(uTechniqueID, VSM_READ, VSM_WRITE, true)
{
}
