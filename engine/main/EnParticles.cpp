// EnParticles: the particle data record (with the angle-and-axis form of old files) and its equality.
#include "engine/main/EnParticles.h"

#include "engine/main/EnTriShape.h"
#include "engine/main/EnViewerStrings.h"

#include <cmath>
#include <cstring>

namespace
{
// An array of n entries all 1.0.
f32* Ones(u32 n)
{
    f32* pf = EnNewPlainArray<f32>(n);
    for (u32 i = 0; i < n; ++i)
        pf[i] = 1.0f;
    return pf;
}
} // namespace

EnObject* EnParticlesData::CreateObject(const char* const*, u32)
{
    return new EnParticlesData;
}

EnParticlesData::EnParticlesData()
{
    m_uUpdateFlags = u16((m_uUpdateFlags & 0x0FFF) | 0x8000);
}

EnParticlesData::~EnParticlesData()
{
    FreeParticleArrays();
}

void EnParticlesData::FreeParticleArrays()
{
    EnMemFree(m_pfRadii);
    EnMemFree(m_pfSizes);
    EnMemFree(m_pfRotations);
    EnMemFree(m_pfAngles);
    EnMemFree(m_pkAxes);
    m_pfRadii = m_pfSizes = m_pfRotations = m_pfAngles = nullptr;
    m_pkAxes = nullptr;
}

void EnParticlesData::SetArrays(f32* pfRadii, f32* pfSizes, f32* pfRotations, f32* pfAngles, EnPoint3* pkAxes)
{
    FreeParticleArrays();
    m_pfRadii = pfRadii;
    m_pfSizes = pfSizes;
    m_pfRotations = pfRotations;
    m_pfAngles = pfAngles;
    m_pkAxes = pkAxes;
}

void EnParticlesData::ToAngleAxis(const f32* pfQ, f32& fAngle, EnPoint3& kAxis)
{
    const f32 fLength = std::sqrt(pfQ[1] * pfQ[1] + pfQ[2] * pfQ[2] + pfQ[3] * pfQ[3]);
    if (fLength < 0.001f) {
        fAngle = 0.0f;
        kAxis = EnPoint3(0.0f, 0.0f, 0.0f);
        return;
    }
    const f32 w = pfQ[0];
    fAngle = w <= -1.0f ? 3.14159265f : (w >= 1.0f ? 0.0f : 2.0f * std::acos(w));
    kAxis = EnPoint3(pfQ[1] / fLength, pfQ[2] / fLength, pfQ[3] / fLength);
}

void EnParticlesData::StreamLoad(EnStream& kStream)
{
    EnGeometryData::StreamLoad(kStream);
    FreeParticleArrays();
    const u32 n = m_uVertices;
    m_pfRadii = kStream.ReadBool() ? EnReadNewArray<f32>(kStream, n, "particle radii") : Ones(n);
    kStream.Read(m_uActiveVertices);
    m_pfSizes = kStream.ReadBool() ? EnReadNewArray<f32>(kStream, n, "particle sizes") : Ones(n);
    if (kStream.ReadBool())
        m_pfRotations = EnReadNewArray<f32>(kStream, 4 * n, "particle rotations");
    if (kStream.GetFileVersion() > EnStreamVersion(10, 3, 0, 4)) {
        if (kStream.ReadBool())
            m_pfAngles = EnReadNewArray<f32>(kStream, n, "particle rotation angles");
        if (kStream.ReadBool())
            m_pkAxes = reinterpret_cast<EnPoint3*>(EnReadNewArray<f32>(kStream, 3 * n, "particle rotation axes"));
    } else if (m_pfRotations) {
        m_pfAngles = EnNewPlainArray<f32>(n);
        m_pkAxes = EnNewPlainArray<EnPoint3>(n);
        for (u32 i = 0; i < n; ++i)
            ToAngleAxis(m_pfRotations + 4 * i, m_pfAngles[i], m_pkAxes[i]);
        EnMemFree(m_pfRotations);
        m_pfRotations = nullptr;
    }
    if (m_uActiveVertices > m_uVertices)
        kStream.SetDamaged("active particle count above the vertex count");
}

void EnParticlesData::StreamLink(EnStream& kStream)
{
    EnGeometryData::StreamLink(kStream);
}

bool EnParticlesData::RegisterStreamables(EnStream& kStream)
{
    return EnGeometryData::RegisterStreamables(kStream);
}

void EnParticlesData::StreamSave(EnStream& kStream)
{
    EnGeometryData::StreamSave(kStream);
    const u32 n = m_uVertices;
    kStream.WriteBool(m_pfRadii != nullptr);
    if (m_pfRadii)
        kStream.WriteArray(m_pfRadii, n);
    kStream.Write(m_uActiveVertices);
    kStream.WriteBool(m_pfSizes != nullptr);
    if (m_pfSizes)
        kStream.WriteArray(m_pfSizes, n);
    kStream.WriteBool(m_pfRotations != nullptr);
    // Near-zero components are written, and kept, as exact zeros.
    for (u32 i = 0; m_pfRotations && i < 4 * n; ++i) {
        if (std::fabs(m_pfRotations[i]) <= 1e-8f)
            m_pfRotations[i] = 0.0f;
        kStream.Write(m_pfRotations[i]);
    }
    kStream.WriteBool(m_pfAngles != nullptr);
    if (m_pfAngles)
        kStream.WriteArray(m_pfAngles, n);
    kStream.WriteBool(m_pkAxes != nullptr);
    if (m_pkAxes)
        kStream.WriteArray(&m_pkAxes->m_fX, 3 * n);
}

bool EnParticlesData::IsEqual(EnObject* pkOther)
{
    if (!EnGeometryData::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnParticlesData*>(pkOther);
    const u32 uActive = m_uActiveVertices;
    // Angles or axes in only one of the two make them unequal, whichever holds them.
    return EnSameArray(m_pfRadii, pk->m_pfRadii, m_uVertices) && EnSameArray(m_pfSizes, pk->m_pfSizes, uActive) &&
           EnSameArray(m_pfRotations, pk->m_pfRotations, 4 * uActive) &&
           EnSameArray(m_pfAngles, pk->m_pfAngles, uActive) && EnSameArray(m_pkAxes, pk->m_pkAxes, uActive);
}

void EnParticlesData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnGeometryData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnParticlesData"));
}

EN_IMPLEMENT_LEGACY_GEOMETRY(EnParticles, EnGeometry, false)
