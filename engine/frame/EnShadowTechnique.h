// EnShadowTechnique: a way of writing and reading shadow maps: its name, the fragments that read and write its maps
// for directional, point and spot lights, the format of its maps, their default depth biases, and the clicks it adds
// after a map is rendered. The standard, PCF and VSM techniques are the three the shadow manager starts with; the
// VSM technique blurs each 2D variance map through a larger blur target.
#pragma once

#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/main/EnSharedString.h"
#include "engine/main/EnTexturingProperty.h"

class EnMaterial;
class EnShadowClickGenerator;
class EnShadowMap;
class EnPixelFormat;

class EnShadowTechnique : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnShadowTechnique;

    // Light kinds in the order of the fragment names and the bias table.
    enum ELightKind : u32
    {
        LIGHT_DIRECTIONAL = 0,
        LIGHT_POINT = 1,
        LIGHT_SPOT = 2,
        LIGHT_KIND_COUNT = 3,
    };
    // Slot and identifier of a technique not yet registered.
    static constexpr u16 UNREGISTERED = 16;
    // The filter-mode bits of a texture map's flags.
    static constexpr u16 FILTER_MODE_MASK = 0x0F00;
    // The renderer capability that turns single-channel shadow maps into depth textures.
    static constexpr u32 CAPS_DEPTH_TEXTURES = 0x80;

    // Names in the order directional, point, spot.
    EnShadowTechnique(const char* pcName, const char* const (&apcReadNames)[LIGHT_KIND_COUNT],
                      const char* const (&apcWriteNames)[LIGHT_KIND_COUNT], bool bFlagA, bool bFlagB);
    ~EnShadowTechnique() override;

    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    // Called right after a map's clicks went into the frame; nothing here.
    virtual void AppendPostProcessClicks(EnShadowMap* pkMap, EnShadowClickGenerator* pkClickGenerator);
    // Sets the map's filter mode: FILTER_NEAREST here.
    virtual void SetShadowMapFilter(EnShadowMap* pkMap);
    // Clears a texture map's filter mode (what receivers sample with).
    virtual void PrepareShadowMapTextureMap(EnTexturingProperty::Map* pkMap) const;

    const EnFixedString& GetName() const { return m_kName; }
    u16 GetTechniqueID() const { return m_uTechniqueID; }
    u16 GetActiveTechniqueSlot() const { return m_uActiveSlot; }
    void SetActiveTechniqueSlot(u16 uSlot) { m_uActiveSlot = uSlot; }
    void SetTechniqueID(u16 uID) { m_uTechniqueID = uID; }
    // Empty for a kind outside the three.
    const EnFixedString& GetReadFragmentName(u32 uLightKind) const;
    const EnFixedString& GetWriteFragmentName(u32 uLightKind) const;
    // Every technique reads point-light maps as cube maps.
    bool GetUseCubeMapForPointLight() const { return true; }
    bool GetFlagA() const { return m_bFlagA != 0; }
    bool GetFlagB() const { return m_bFlagB != 0; }

    // With renderer capability 0x80 a single-channel layout becomes LAYOUT_DEPTH in the technique itself first.
    const EnTexture::FormatPreferences& GetShadowMapFormatPreferences();
    void SetShadowMapFormatPreferences(const EnTexture::FormatPreferences& k) { m_kFormat = k; }
    // Light index 0-2; the first half of the table when the generator renders back faces. 0 outside.
    f32 GetDefaultDepthBias(u32 uLightIndex, bool bRenderBackFaces) const;
    void SetDefaultDepthBias(u32 uLightIndex, bool bRenderBackFaces, f32 fBias);
    // Null: the renderer's default depth buffer is shared or made.
    const EnPixelFormat* GetDepthFormat() const { return m_pkDepthFormat; }
    void SetDepthFormat(const EnPixelFormat* pk) { m_pkDepthFormat = pk; }

private:
    EnFixedString m_kName;
    EnFixedString m_akReadNames[LIGHT_KIND_COUNT];
    EnFixedString m_akWriteNames[LIGHT_KIND_COUNT];
    f32 m_afDefaultBias[2 * LIGHT_KIND_COUNT] = {};
    EnTexture::FormatPreferences m_kFormat;
    u16 m_uActiveSlot = UNREGISTERED;
    u16 m_uTechniqueID = UNREGISTERED;
    u8 m_bFlagA;
    u8 m_bFlagB;
    const EnPixelFormat* m_pkDepthFormat = nullptr;
};

// Plain depth maps: "ShadowMap", "ShadowCubeMap", "SpotShadowMap", written with "WriteDepthToColor".
class EnStandardShadowTechnique : public EnShadowTechnique
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnStandardShadowTechnique;
    EnStandardShadowTechnique();
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
};

// Filtered depth maps: "PCFShadowMap", "ShadowCubeMap", "SpotPCFShadowMap", written with "WriteDepthToColor".
class EnPCFShadowTechnique : public EnShadowTechnique
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnPCFShadowTechnique;
    EnPCFShadowTechnique();
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
};

// Variance maps: "VSMShadowMap", "ShadowCubeMap", "SpotVSMShadowMap", written with "WriteVSMDepthToColor" (point
// lights with "WriteDepthToColor"). Each 2D map is blurred into the blur target and back after it renders.
class EnVSMShadowTechnique : public EnShadowTechnique
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnVSMShadowTechnique;
    static constexpr f32 INITIAL_BLUR_SIZE = 512.0f;

    EnVSMShadowTechnique();
    ~EnVSMShadowTechnique() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // Two blur passes for a 2D map: into the blur target, and back into the map's own group.
    void AppendPostProcessClicks(EnShadowMap* pkMap, EnShadowClickGenerator* pkClickGenerator) override;
    // FILTER_BILERP.
    void SetShadowMapFilter(EnShadowMap* pkMap) override;
    // Variance maps are read filtered: filter mode 1, the other bits kept.
    void PrepareShadowMapTextureMap(EnTexturingProperty::Map* pkMap) const override;

    // Grows the target to the map (never shrinks) and makes the blur texture and group; false while suspended or
    // when the texture cannot be made.
    bool PrepareBlurTarget(EnShadowMap* pkMap);

    void SetBlurSuspended(bool b) { m_bBlurSuspended = b; }
    void SetBlurMaterialDirty(bool b) { m_bBlurMaterialDirty = b; }
    u32 GetBlurSetting() const { return m_uBlurSetting; }
    void SetBlurSetting(u32 u) { m_uBlurSetting = u; }
    f32 GetBlurTargetWidth() const { return m_fBlurWidth; }
    f32 GetBlurTargetHeight() const { return m_fBlurHeight; }
    EnRenderedTexture* GetBlurTexture() const { return m_spBlurTexture; }
    EnRenderTargetGroup* GetBlurRenderTargetGroup() const { return m_spBlurGroup; }
    u32 GetBlurTextureCreations() const { return m_uBlurCreations; }
    // The scale of the last blur: the map's share of the blur target.
    f32 GetLastScaleX() const { return m_fLastScaleX; }
    f32 GetLastScaleY() const { return m_fLastScaleY; }
    EnMaterial* GetBlurMaterial() const { return m_pkBlurMaterial; }

private:
    u8 m_bBlurSuspended = 0;
    u8 m_bBlurMaterialDirty = 0;
    u32 m_uBlurSetting = 4;
    f32 m_fBlurWidth = INITIAL_BLUR_SIZE;
    f32 m_fBlurHeight = INITIAL_BLUR_SIZE;
    EnPointer<EnRenderedTexture> m_spBlurTexture;
    EnPointer<EnRenderTargetGroup> m_spBlurGroup;
    // Held through the material services (this library cannot see the material class).
    EnMaterial* m_pkBlurMaterial = nullptr;
    bool m_bBlurMaterialMade = false;
    u32 m_uBlurCreations = 0;
    f32 m_fLastScaleX = 0.0f;
    f32 m_fLastScaleY = 0.0f;
};
