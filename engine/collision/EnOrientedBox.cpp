// EnOrientedBox: comparison, stream form and fitting.
#include "engine/collision/EnOrientedBox.h"

#include "engine/main/EnMatrix3.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnMesh.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

bool EnOrientedBox::operator==(const EnOrientedBox& k) const
{
    if (m_kCenter != k.m_kCenter)
        return false;
    for (u32 i = 0; i < 3; ++i)
        if (m_akAxis[i] != k.m_akAxis[i] || m_afExtent[i] != k.m_afExtent[i])
            return false;
    return true;
}

void EnOrientedBox::StreamLoad(EnStream& kStream)
{
    kStream.ReadPoint3(m_kCenter);
    for (EnPoint3& k : m_akAxis)
        kStream.ReadPoint3(k);
    kStream.ReadArray(m_afExtent, 3);
}

void EnOrientedBox::StreamSave(EnStream& kStream) const
{
    kStream.WritePoint3(m_kCenter);
    for (const EnPoint3& k : m_akAxis)
        kStream.WritePoint3(k);
    kStream.WriteArray(m_afExtent, 3);
}

bool EnOrientedBox::SetFromMinMax(f32 fMinX, f32 fMaxX, f32 fMinY, f32 fMaxY, f32 fMinZ, f32 fMaxZ)
{
    if (fMinX != fMaxX && fMinY != fMaxY && fMinZ != fMaxZ)
        return false;
    m_akAxis[0] = EnPoint3(1.0f, 0.0f, 0.0f);
    m_akAxis[1] = EnPoint3(0.0f, 1.0f, 0.0f);
    m_akAxis[2] = EnPoint3(0.0f, 0.0f, 1.0f);
    const f32 afMin[3] = {fMinX, fMinY, fMinZ};
    const f32 afMax[3] = {fMaxX, fMaxY, fMaxZ};
    for (u32 i = 0; i < 3; ++i) {
        const f32 fHalf = (afMax[i] - afMin[i]) * 0.5f;
        m_afExtent[i] = fHalf > 0.0f ? fHalf : 0.1f;
    }
    return true;
}

namespace
{
// Visits every point of a set given as a callable each(visit), in the same order twice.
template <typename Each>
void Fit(EnOrientedBox& kBox, u32 uCount, const Each& kEach)
{
    EnPoint3 kSum = EnPoint3::ZERO;
    EnPoint3 kMin(FLT_MAX, FLT_MAX, FLT_MAX);
    EnPoint3 kMax(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    kEach([&](const EnPoint3& k) {
        kSum += k;
        kMin = EnPoint3(std::min(kMin.m_fX, k.m_fX), std::min(kMin.m_fY, k.m_fY), std::min(kMin.m_fZ, k.m_fZ));
        kMax = EnPoint3(std::max(kMax.m_fX, k.m_fX), std::max(kMax.m_fY, k.m_fY), std::max(kMax.m_fZ, k.m_fZ));
    });
    kBox.m_kCenter = kSum * (1.0f / f32(uCount));
    if (kBox.SetFromMinMax(kMin.m_fX, kMax.m_fX, kMin.m_fY, kMax.m_fY, kMin.m_fZ, kMax.m_fZ))
        return;

    // The covariance about the mean; its eigenvectors are the axes.
    const EnPoint3 kMean = kBox.m_kCenter;
    f32 afC[6] = {};
    kEach([&](const EnPoint3& kPoint) {
        const EnPoint3 d = kPoint - kMean;
        afC[0] += d.m_fX * d.m_fX;
        afC[1] += d.m_fX * d.m_fY;
        afC[2] += d.m_fX * d.m_fZ;
        afC[3] += d.m_fY * d.m_fY;
        afC[4] += d.m_fY * d.m_fZ;
        afC[5] += d.m_fZ * d.m_fZ;
    });
    const f32 fInverse = 1.0f / f32(uCount);
    const EnMatrix3 kCovariance(afC[0] * fInverse, afC[1] * fInverse, afC[2] * fInverse, afC[1] * fInverse,
                                afC[3] * fInverse, afC[4] * fInverse, afC[2] * fInverse, afC[4] * fInverse,
                                afC[5] * fInverse);
    f32 afValues[3];
    EnMatrix3 kVectors;
    EnPoint3 akAxis[3] = {EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f)};
    if (kCovariance.EigenSolve(afValues, kVectors)) {
        akAxis[0] = EnPoint3(kVectors.m_afEntry[0][0], kVectors.m_afEntry[0][1], kVectors.m_afEntry[0][2]);
        akAxis[1] = EnPoint3(kVectors.m_afEntry[1][0], kVectors.m_afEntry[1][1], kVectors.m_afEntry[1][2]);
        akAxis[0].Normalize();
        akAxis[1] = akAxis[1] - akAxis[0] * akAxis[0].Dot(akAxis[1]);
        // A solver answer that is not a basis falls back to the world axes.
        if (akAxis[0].SqrLength() == 0.0f || akAxis[1].Normalize() == 0.0f) {
            akAxis[0] = EnPoint3(1.0f, 0.0f, 0.0f);
            akAxis[1] = EnPoint3(0.0f, 1.0f, 0.0f);
        }
        // Right-handed.
        akAxis[2] = akAxis[0].Cross(akAxis[1]);
        akAxis[2].Normalize();
    }
    f32 afLow[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    f32 afHigh[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    kEach([&](const EnPoint3& kPoint) {
        const EnPoint3 d = kPoint - kMean;
        for (u32 i = 0; i < 3; ++i) {
            const f32 f = d.Dot(akAxis[i]);
            afLow[i] = std::min(afLow[i], f);
            afHigh[i] = std::max(afHigh[i], f);
        }
    });
    for (u32 i = 0; i < 3; ++i) {
        kBox.m_akAxis[i] = akAxis[i];
        kBox.m_kCenter += akAxis[i] * ((afLow[i] + afHigh[i]) * 0.5f);
        kBox.m_afExtent[i] = (afHigh[i] - afLow[i]) * 0.5f;
    }
}
} // namespace

void EnOrientedBox::FitPoints(u16 uCount, const EnPoint3* pkPoints)
{
    if (uCount == 0 || !pkPoints)
        return;
    Fit(*this, uCount, [&](const auto& kVisit) {
        for (u32 i = 0; i < uCount; ++i)
            kVisit(pkPoints[i]);
    });
}

bool EnOrientedBox::FitMeshPositions(const EnMesh* pkMesh)
{
    if (!pkMesh)
        return false;
    EnDataStreamElementLock kLock(pkMesh, EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3,
                                  EnDataStream::LOCK_READ);
    if (!kLock.DataIsLocked() || kLock.GetElement().m_uFormat != EnDataStreamElement::F_FLOAT32_3)
        return false;
    // Only regions that lie within the stream are read.
    struct Run
    {
        const u8* pu;
        u32 uStride;
        u32 uCount;
    };
    std::vector<Run> kRuns;
    u32 uTotal = 0;
    for (u32 uSubmesh = 0; uSubmesh < pkMesh->GetSubmeshCount(); ++uSubmesh) {
        u32 uStride = 0;
        const u8* pu = kLock.ElementAt(uSubmesh, uStride);
        const u32 uCount = kLock.GetCount(uSubmesh);
        if (!pu || uCount == 0)
            continue;
        kRuns.push_back({pu, uStride, uCount});
        uTotal += uCount;
    }
    if (uTotal == 0)
        return false;
    Fit(*this, uTotal, [&](const auto& kVisit) {
        for (const Run& k : kRuns)
            for (u32 i = 0; i < k.uCount; ++i) {
                EnPoint3 kPoint;
                std::memcpy(&kPoint.m_fX, k.pu + size_t(i) * k.uStride, sizeof(f32) * 3);
                kVisit(kPoint);
            }
    });
    return true;
}
