// EnAtmosphere: the published constants, their guarded parameters, the processor-side scattering integral and the
// update passes that refresh the constants.
#include "engine/frame/EnAtmosphere.h"

#include "core/ZrLogger.h"

#include <cmath>

namespace
{
const char* const PUBLISHED_NAMES[EnAtmosphere::PUBLISHED_COUNT] = {
    "g_AtmosphericScatteringConsts", "g_RGBInvWavelength4", "g_HDRExposure",
    "g_UpVector",                    "g_PlanetDimensions",  "g_AtmosphericScaleDepth",
    "g_FrameData",                   "g_iNumSamples",       "g_fNumSamples"};

EnFloatsExtraData* MakeFloats(u32 uSize)
{
    const f32 afZero[4] = {};
    return new EnFloatsExtraData(uSize, afZero);
}

// The shaders' scale function without its depth factor: exp of the fitted polynomial in 1 - cos.
f32 ScaleExp(f32 fCos)
{
    const f32 x = 1.0f - fCos;
    return std::exp(-0.00287f + x * (0.459f + x * (3.83f + x * (-6.80f + x * 5.25f))));
}
} // namespace

EnAtmosphere::EnAtmosphere()
    : EnNode(0), m_spScatteringConsts(MakeFloats(4)), m_spInvWavelength4(MakeFloats(3)), m_spUpVector(MakeFloats(3)),
      m_spPlanetDimensions(MakeFloats(4)), m_spScaleDepth(MakeFloats(4)), m_spFrameData(MakeFloats(4)),
      m_spHDRExposure(new EnFloatExtraData(0.0f)), m_spFloatSamples(new EnFloatExtraData(0.0f)),
      m_spIntSamples(new EnIntegerExtraData(0))
{
}

EnAtmosphere::~EnAtmosphere() = default;

//-----------------------------------------------------------------------------
// parameters
//-----------------------------------------------------------------------------

bool EnAtmosphere::SetInnerRadius(f32 f)
{
    if (!(m_fOuterRadius > f)) {
        ZR_LOG_WARNING("EnAtmosphere::SetInnerRadius> inner radius %g refused: the outer radius is %g\n", double(f),
                       double(m_fOuterRadius));
        return false;
    }
    m_fInnerRadius = f;
    m_bDirty = true;
    return true;
}

bool EnAtmosphere::SetOuterRadius(f32 f)
{
    if (!(f > m_fInnerRadius)) {
        ZR_LOG_WARNING("EnAtmosphere::SetOuterRadius> outer radius %g refused: the inner radius is %g\n", double(f),
                       double(m_fInnerRadius));
        return false;
    }
    m_fOuterRadius = f;
    m_bDirty = true;
    return true;
}

void EnAtmosphere::SetSampleCount(u32 u)
{
    if (u == 0) {
        ZR_LOG_WARNING("EnAtmosphere::SetSampleCount> a sample count of 0 is taken as 1\n");
        u = 1;
    }
    m_uSampleCount = u;
    m_bDirty = true;
}

//-----------------------------------------------------------------------------
// published data
//-----------------------------------------------------------------------------

void EnAtmosphere::UpdateConstants()
{
    const f32 fFourPi = 4.0f * PI;
    m_spScatteringConsts->SetValue(0, m_fKr * m_fESun);
    m_spScatteringConsts->SetValue(1, m_fKm * m_fESun);
    m_spScatteringConsts->SetValue(2, m_fKr * fFourPi);
    m_spScatteringConsts->SetValue(3, m_fKm * fFourPi);
    for (u32 i = 0; i < 3; ++i) {
        // The fourth power is a float before its reciprocal, as the shaders' constants were made.
        const f32 fFourth = std::pow(m_afWavelength[i], 4.0f);
        m_spInvWavelength4->SetValue(i, 1.0f / fFourth);
    }
    m_spUpVector->SetValue(0, m_kUp.m_fX);
    m_spUpVector->SetValue(1, m_kUp.m_fY);
    m_spUpVector->SetValue(2, m_kUp.m_fZ);
    m_spPlanetDimensions->SetValue(0, m_fOuterRadius);
    m_spPlanetDimensions->SetValue(1, m_fOuterRadius * m_fOuterRadius);
    m_spPlanetDimensions->SetValue(2, m_fInnerRadius);
    m_spPlanetDimensions->SetValue(3, m_fInnerRadius * m_fInnerRadius);
    const f32 fScale = 1.0f / (m_fOuterRadius - m_fInnerRadius);
    m_spScaleDepth->SetValue(0, fScale);
    m_spScaleDepth->SetValue(1, m_fScaleDepth);
    m_spScaleDepth->SetValue(2, fScale / m_fScaleDepth);
    m_spScaleDepth->SetValue(3, m_fSunSizeMultiplier);
    m_spHDRExposure->SetValue(m_fHDRExposure);
    m_spFloatSamples->SetValue(f32(m_uSampleCount));
    m_spIntSamples->SetValue(i32(m_uSampleCount > 0x7FFFFFFFu ? 0x7FFFFFFFu : m_uSampleCount));
}

void EnAtmosphere::UpdateFrameData()
{
    m_spFrameData->SetValue(0, m_fG);
    m_spFrameData->SetValue(1, m_fG * m_fG);
    m_spFrameData->SetValue(2, 0.0f);
    m_spFrameData->SetValue(3, 0.0f);
}

const char* EnAtmosphere::GetPublishedName(u32 uIndex)
{
    return uIndex < PUBLISHED_COUNT ? PUBLISHED_NAMES[uIndex] : nullptr;
}

EnExtraData* EnAtmosphere::GetPublishedData(u32 uIndex) const
{
    switch (uIndex) {
    case PUBLISHED_SCATTERING_CONSTS: return m_spScatteringConsts;
    case PUBLISHED_INV_WAVELENGTH4: return m_spInvWavelength4;
    case PUBLISHED_HDR_EXPOSURE: return m_spHDRExposure;
    case PUBLISHED_UP_VECTOR: return m_spUpVector;
    case PUBLISHED_PLANET_DIMENSIONS: return m_spPlanetDimensions;
    case PUBLISHED_SCALE_DEPTH: return m_spScaleDepth;
    case PUBLISHED_FRAME_DATA: return m_spFrameData;
    case PUBLISHED_INT_SAMPLES: return m_spIntSamples;
    case PUBLISHED_FLOAT_SAMPLES: return m_spFloatSamples;
    default: return nullptr;
    }
}

void EnAtmosphere::AttachExtraData(EnObjectNET* pkObject)
{
    if (!pkObject)
        return;
    for (u32 i = 0; i < PUBLISHED_COUNT; ++i)
        pkObject->AddExtraData(EnFixedString(PUBLISHED_NAMES[i]), GetPublishedData(i));
}

void EnAtmosphere::RemoveExtraData(EnObjectNET* pkObject)
{
    if (!pkObject)
        return;
    for (u32 i = 0; i < PUBLISHED_COUNT; ++i)
        pkObject->RemoveExtraData(EnFixedString(PUBLISHED_NAMES[i]));
}

//-----------------------------------------------------------------------------
// the processor-side model
//-----------------------------------------------------------------------------

f32 EnAtmosphere::ComputePathLength(const EnPoint3& kDirection) const
{
    const f32 fRA2 = m_spPlanetDimensions->GetValue(1);
    const f32 fRE = m_spPlanetDimensions->GetValue(2);
    const f32 fRE2 = m_spPlanetDimensions->GetValue(3);
    const EnPoint3 kUp(m_spUpVector->GetValue(0), m_spUpVector->GetValue(1), m_spUpVector->GetValue(2));
    const f32 fCos = kDirection.Dot(-kUp);
    const f32 fB = -2.0f * fRE * fCos;
    return (std::sqrt(fB * fB - 4.0f * (fRE2 - fRA2)) + 2.0f * fRE * fCos) * 0.5f;
}

void EnAtmosphere::ComputeScattering(const EnPoint3& d, const EnPoint3& l, EnColor& kRayleigh, EnColor& kMie) const
{
    const f32 fRE = m_spPlanetDimensions->GetValue(2);
    const f32 fKrESun = m_spScatteringConsts->GetValue(0);
    const f32 fKmESun = m_spScatteringConsts->GetValue(1);
    const f32 fKr4PI = m_spScatteringConsts->GetValue(2);
    const f32 fKm4PI = m_spScatteringConsts->GetValue(3);
    const f32 fScale = m_spScaleDepth->GetValue(0);
    const f32 fDepth = m_spScaleDepth->GetValue(1);
    const f32 fScaleOverDepth = m_spScaleDepth->GetValue(2);
    const f32 afW[3] = {m_spInvWavelength4->GetValue(0), m_spInvWavelength4->GetValue(1),
                        m_spInvWavelength4->GetValue(2)};
    const EnPoint3 kUp(m_spUpVector->GetValue(0), m_spUpVector->GetValue(1), m_spUpVector->GetValue(2));
    // Published before any update pass is 0: no segment, no light, instead of a division by zero.
    const u32 uSamples = u32(m_spIntSamples->GetValue() > 0 ? m_spIntSamples->GetValue() : 0);
    kRayleigh = kMie = EnColor(0.0f, 0.0f, 0.0f);
    if (uSamples == 0 || !(fRE > 0.0f))
        return;

    const EnPoint3 kStart = kUp * fRE;
    const f32 fStartOffset = 1.0f * fDepth * ScaleExp(d.Dot(kStart) / kStart.Length());
    const f32 fFar = ComputePathLength(d);
    const f32 fSegment = fFar / f32(uSamples);
    const EnPoint3 kStep = d * fSegment;
    EnPoint3 p = kStart + kStep * 0.5f;
    f32 afSum[3] = {0.0f, 0.0f, 0.0f};
    for (u32 i = 0; i < uSamples; ++i) {
        const f32 h = p.Length();
        const f32 fDensity = std::exp(fScaleOverDepth * (fRE - h));
        const f32 fLight = fDepth * ScaleExp(p.Dot(-l) / h);
        const f32 fCamera = fDepth * ScaleExp(p.Dot(d) / h);
        const f32 fScatter = fStartOffset + fDensity * (fLight - fCamera);
        for (u32 k = 0; k < 3; ++k) {
            const f32 fAttenuation = std::exp(-fScatter * (afW[k] * fKr4PI + fKm4PI));
            afSum[k] += fAttenuation * fDensity * fScale * fSegment;
        }
        p += kStep;
    }
    kMie = EnColor(afSum[0] * fKmESun, afSum[1] * fKmESun, afSum[2] * fKmESun);
    kRayleigh = EnColor(afSum[0] * afW[0] * fKrESun, afSum[1] * afW[1] * fKrESun, afSum[2] * afW[2] * fKrESun);
}

EnColor EnAtmosphere::ApplyPhase(const EnPoint3& d, const EnPoint3& l, const EnColor& kRayleigh,
                                 const EnColor& kMie) const
{
    const f32 fLength = d.Length();
    const f32 fCos = fLength > 0.0f ? d.Dot(l) / fLength : 0.0f;
    const f32 g = m_spFrameData->GetValue(0);
    const f32 g2 = m_spFrameData->GetValue(1);
    const f32 fSunSize = m_spScaleDepth->GetValue(3);
    const f32 fRayleighPhase = 0.75f * (1.0f + fCos * fCos);
    const f32 fMiePhase = 1.5f * ((1.0f - g2) / (2.0f + g2)) * (fSunSize * fCos * fCos) /
                          std::pow(1.0f + g2 - 2.0f * g * fCos, 1.5f);
    return EnColor(fRayleighPhase * kRayleigh.m_fR + fMiePhase * kMie.m_fR,
                   fRayleighPhase * kRayleigh.m_fG + fMiePhase * kMie.m_fG,
                   fRayleighPhase * kRayleigh.m_fB + fMiePhase * kMie.m_fB);
}

EnColor EnAtmosphere::ToneMap(const EnColor& k) const
{
    const f32 fExposure = m_spHDRExposure->GetValue();
    return EnColor(1.0f - std::exp(-k.m_fR * fExposure), 1.0f - std::exp(-k.m_fG * fExposure),
                   1.0f - std::exp(-k.m_fB * fExposure));
}

const EnColor& EnAtmosphere::ComputeColor(EnColor& kColor, const EnPoint3& kDirection, const EnPoint3& kSunDirection,
                                          bool bIncludeMie) const
{
    EnColor kRayleigh, kMie;
    ComputeScattering(kDirection, kSunDirection, kRayleigh, kMie);
    if (!bIncludeMie)
        kMie = EnColor(0.0f, 0.0f, 0.0f);
    kColor = ToneMap(ApplyPhase(kDirection, kSunDirection, kRayleigh, kMie));
    return kColor;
}

//-----------------------------------------------------------------------------
// update passes
//-----------------------------------------------------------------------------

void EnAtmosphere::Publish()
{
    if (m_bDirty) {
        UpdateConstants();
        m_bDirty = false;
    }
    UpdateFrameData();
}

void EnAtmosphere::UpdateDownwardPass(EnUpdateProcess& kProcess)
{
    Publish();
    EnNode::UpdateDownwardPass(kProcess);
}

void EnAtmosphere::UpdateSelectedDownwardPass(EnUpdateProcess& kProcess)
{
    if (GetFlag(FLAG_SELECTIVE_TRANSFORMS))
        Publish();
    EnNode::UpdateSelectedDownwardPass(kProcess);
}

void EnAtmosphere::UpdateRigidDownwardPass(EnUpdateProcess& kProcess)
{
    if (GetFlag(FLAG_SELECTIVE_TRANSFORMS))
        Publish();
    EnNode::UpdateRigidDownwardPass(kProcess);
}
