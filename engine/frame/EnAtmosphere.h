// EnAtmosphere: the parameters of the sky's single-scattering model, published as nine shared extra-data objects
// for the sky shaders, and the same model evaluated on the processor for one direction (fog and clear colours).
#pragma once

#include "engine/main/EnColor.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPoint3.h"

class EnAtmosphere : public EnNode
{
    EN_DECLARE_RTTI(EnAtmosphere)

public:
    // The published objects, in the order AttachExtraData adds them.
    enum EPublished : u32
    {
        PUBLISHED_SCATTERING_CONSTS = 0,
        PUBLISHED_INV_WAVELENGTH4,
        PUBLISHED_HDR_EXPOSURE,
        PUBLISHED_UP_VECTOR,
        PUBLISHED_PLANET_DIMENSIONS,
        PUBLISHED_SCALE_DEPTH,
        PUBLISHED_FRAME_DATA,
        PUBLISHED_INT_SAMPLES,
        PUBLISHED_FLOAT_SAMPLES,
        PUBLISHED_COUNT,
    };
    static constexpr f32 PI = 3.1415927f;

    EnAtmosphere();
    ~EnAtmosphere() override;

    //-----------------------------------------------------------------------------
    // parameters (each write marks the constants dirty)
    //-----------------------------------------------------------------------------
    f32 GetSunSizeMultiplier() const { return m_fSunSizeMultiplier; }
    void SetSunSizeMultiplier(f32 f) { m_fSunSizeMultiplier = f, m_bDirty = true; }
    f32 GetRayleighConstant() const { return m_fKr; }
    void SetRayleighConstant(f32 f) { m_fKr = f, m_bDirty = true; }
    f32 GetMieConstant() const { return m_fKm; }
    void SetMieConstant(f32 f) { m_fKm = f, m_bDirty = true; }
    f32 GetSunIntensity() const { return m_fESun; }
    void SetSunIntensity(f32 f) { m_fESun = f, m_bDirty = true; }
    f32 GetHDRExposure() const { return m_fHDRExposure; }
    void SetHDRExposure(f32 f) { m_fHDRExposure = f, m_bDirty = true; }
    f32 GetInnerRadius() const { return m_fInnerRadius; }
    f32 GetOuterRadius() const { return m_fOuterRadius; }
    // A radius that would leave the outer sphere on or inside the inner one is refused with one warning: the
    // shell's thickness divides the scale.
    bool SetInnerRadius(f32 f);
    bool SetOuterRadius(f32 f);
    f32 GetScaleDepth() const { return m_fScaleDepth; }
    void SetScaleDepth(f32 f) { m_fScaleDepth = f, m_bDirty = true; }
    f32 GetRedWavelength() const { return m_afWavelength[0]; }
    f32 GetGreenWavelength() const { return m_afWavelength[1]; }
    f32 GetBlueWavelength() const { return m_afWavelength[2]; }
    void SetRedWavelength(f32 f) { m_afWavelength[0] = f, m_bDirty = true; }
    void SetGreenWavelength(f32 f) { m_afWavelength[1] = f, m_bDirty = true; }
    void SetBlueWavelength(f32 f) { m_afWavelength[2] = f, m_bDirty = true; }
    f32 GetPhaseConstant() const { return m_fG; }
    void SetPhaseConstant(f32 f) { m_fG = f, m_bDirty = true; }
    const EnPoint3& GetUpVector() const { return m_kUp; }
    void SetUpVector(const EnPoint3& k) { m_kUp = k, m_bDirty = true; }
    u32 GetSampleCount() const { return m_uSampleCount; }
    // 0 becomes 1 with one warning: the path is divided by the count.
    void SetSampleCount(u32 u);
    bool IsDirty() const { return m_bDirty; }

    //-----------------------------------------------------------------------------
    // published data
    //-----------------------------------------------------------------------------
    // Every published value but the frame data, from the parameters.
    void UpdateConstants();
    // (g, g * g, 0, 0) into "g_FrameData".
    void UpdateFrameData();
    // The nine shared objects into the object's extra data under their names (refused where a name is taken).
    void AttachExtraData(EnObjectNET* pkObject);
    void RemoveExtraData(EnObjectNET* pkObject);
    static const char* GetPublishedName(u32 uIndex);
    EnExtraData* GetPublishedData(u32 uIndex) const;

    //-----------------------------------------------------------------------------
    // the processor-side model (reads the published values)
    //-----------------------------------------------------------------------------
    // Tone-mapped sky colour seen in the direction; the sun direction is the light's travel direction.
    const EnColor& ComputeColor(EnColor& kColor, const EnPoint3& kDirection, const EnPoint3& kSunDirection,
                                bool bIncludeMie) const;
    void ComputeScattering(const EnPoint3& kDirection, const EnPoint3& kSunDirection, EnColor& kRayleigh,
                           EnColor& kMie) const;
    // Distance from the camera on the inner sphere to the outer sphere along the direction.
    f32 ComputePathLength(const EnPoint3& kDirection) const;
    EnColor ApplyPhase(const EnPoint3& kDirection, const EnPoint3& kSunDirection, const EnColor& kRayleigh,
                       const EnColor& kMie) const;
    EnColor ToneMap(const EnColor& kColor) const;

    //-----------------------------------------------------------------------------
    // update passes
    //-----------------------------------------------------------------------------
    void UpdateDownwardPass(EnUpdateProcess& kProcess) override;
    void UpdateSelectedDownwardPass(EnUpdateProcess& kProcess) override;
    void UpdateRigidDownwardPass(EnUpdateProcess& kProcess) override;

private:
    void Publish();

    f32 m_fSunSizeMultiplier = 1.0f;
    f32 m_fKr = 0.0025f;
    f32 m_fKm = 0.0015f;
    f32 m_fESun = 15.0f;
    f32 m_fHDRExposure = 2.0f;
    f32 m_fInnerRadius = 10.0f;
    f32 m_fOuterRadius = 10.25f;
    f32 m_fScaleDepth = 0.25f;
    f32 m_afWavelength[3] = {0.65f, 0.57f, 0.475f};
    f32 m_fG = -0.99f;
    EnPoint3 m_kUp = EnPoint3(0.0f, 0.0f, 1.0f);
    u32 m_uSampleCount = 5;
    bool m_bDirty = true;

    EnPointer<EnFloatsExtraData> m_spScatteringConsts;
    EnPointer<EnFloatsExtraData> m_spInvWavelength4;
    EnPointer<EnFloatsExtraData> m_spUpVector;
    EnPointer<EnFloatsExtraData> m_spPlanetDimensions;
    EnPointer<EnFloatsExtraData> m_spScaleDepth;
    EnPointer<EnFloatsExtraData> m_spFrameData;
    EnPointer<EnFloatExtraData> m_spHDRExposure;
    EnPointer<EnFloatExtraData> m_spFloatSamples;
    EnPointer<EnIntegerExtraData> m_spIntSamples;
};
