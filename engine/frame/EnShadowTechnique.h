// EnShadowTechnique: a way of rendering and reading shadow maps, named by a 16-bit identifier: the fragments that
// read and write its maps for directional, point and spot lights, whether point lights use a cube map, and its slot
// in the shadow manager's active-technique table. The standard, PCF and VSM techniques are the three the shadow
// system starts with. So far the records the material library reads.
#pragma once

#include "engine/main/EnSharedString.h"
#include "engine/main/EnTexturingProperty.h"

class EnShadowTechnique : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnShadowTechnique;

    // Light kinds in the order of the fragment names.
    enum ELightKind : u32
    {
        LIGHT_DIRECTIONAL = 0,
        LIGHT_POINT = 1,
        LIGHT_SPOT = 2,
        LIGHT_KIND_COUNT = 3,
    };
    // The filter-mode bits of a texture map's flags.
    static constexpr u16 FILTER_MODE_MASK = 0x0F00;

    // Names in the order directional, point, spot.
    EnShadowTechnique(u16 uTechniqueID, const char* const (&apcReadNames)[LIGHT_KIND_COUNT],
                      const char* const (&apcWriteNames)[LIGHT_KIND_COUNT], bool bUseCubeMapForPointLights);
    ~EnShadowTechnique() override;

    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    // Clears the map's filter mode; techniques that filter their maps set their own.
    virtual void PrepareShadowMapTextureMap(EnTexturingProperty::Map* pkMap) const;

    u16 GetTechniqueID() const { return m_uTechniqueID; }
    u16 GetActiveTechniqueSlot() const { return m_uActiveSlot; }
    void SetActiveTechniqueSlot(u16 uSlot) { m_uActiveSlot = uSlot; }
    // Empty for a kind outside the three.
    const EnFixedString& GetReadFragmentName(u32 uLightKind) const;
    const EnFixedString& GetWriteFragmentName(u32 uLightKind) const;
    bool GetUseCubeMapForPointLight() const { return m_bUseCubeMapForPointLight != 0; }

private:
    EnFixedString m_akReadNames[LIGHT_KIND_COUNT];
    EnFixedString m_akWriteNames[LIGHT_KIND_COUNT];
    u16 m_uTechniqueID;
    u16 m_uActiveSlot = 0;
    u8 m_bUseCubeMapForPointLight;
};

// Plain depth maps: "ShadowMap", "ShadowCubeMap", "SpotShadowMap", written with "WriteDepthToColor".
class EnStandardShadowTechnique : public EnShadowTechnique
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnStandardShadowTechnique;
    explicit EnStandardShadowTechnique(u16 uTechniqueID);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
};

// Filtered depth maps: "PCFShadowMap", "ShadowCubeMap", "SpotPCFShadowMap", written with "WriteDepthToColor".
class EnPCFShadowTechnique : public EnShadowTechnique
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnPCFShadowTechnique;
    explicit EnPCFShadowTechnique(u16 uTechniqueID);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
};

// Variance maps: "VSMShadowMap", "ShadowCubeMap", "SpotVSMShadowMap", written with "WriteVSMDepthToColor" (point
// lights with "WriteDepthToColor").
class EnVSMShadowTechnique : public EnShadowTechnique
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnVSMShadowTechnique;
    explicit EnVSMShadowTechnique(u16 uTechniqueID);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // Variance maps are read filtered: filter mode 1, the other bits kept.
    void PrepareShadowMapTextureMap(EnTexturingProperty::Map* pkMap) const override;
};
