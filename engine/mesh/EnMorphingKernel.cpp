// EnMorphingKernel: the eight blend variants (the fast ones normalise through EnPoint3's table root); the normal
// recomputation's variants and triangle walkers.
#include "engine/mesh/EnMorphingKernel.h"

#include "engine/main/EnColor.h"
#include "engine/main/EnPoint3.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
template <class T>
inline void ReadMorphVector(const u8* p, f32& x, f32& y, f32& z)
{
    if constexpr (sizeof(T) == 4) {
        f32 af[3];
        std::memcpy(af, p, sizeof af);
        x = af[0], y = af[1], z = af[2];
    } else {
        u16 au[3];
        std::memcpy(au, p, sizeof au);
        x = EnHalfToFloat(au[0]), y = EnHalfToFloat(au[1]), z = EnHalfToFloat(au[2]);
    }
}

template <class T>
inline void WriteMorphVector(u8* p, f32 x, f32 y, f32 z)
{
    if constexpr (sizeof(T) == 4) {
        const f32 af[3] = {x, y, z};
        std::memcpy(p, af, sizeof af);
    } else {
        const u16 au[3] = {EnFloatToHalf(x), EnFloatToHalf(y), EnFloatToHalf(z)};
        std::memcpy(p, au, sizeof au);
    }
}

struct MorphActiveTargets
{
    const u8* m_apData[EnMorphingKernel::MAX_ACTIVE];
    u32 m_auStride[EnMorphingKernel::MAX_ACTIVE];
    f32 m_afWeight[EnMorphingKernel::MAX_ACTIVE];
    u32 m_uCount = 0;
};

// TOut / TTarget: u16 for halves, f32 for floats; eNorm 0 none, 1 exactly per vertex, 2 fast for the unit.
template <class TOut, class TTarget, int eNorm>
void MorphBlend(const MorphActiveTargets& kActive, u8* pOut, u32 uOutStride, u32 uCount)
{
    const u8* apData[EnMorphingKernel::MAX_ACTIVE];
    std::memcpy(apData, kActive.m_apData, sizeof(const u8*) * kActive.m_uCount);
    u8* p = pOut;
    for (u32 v = 0; v < uCount; ++v, p += uOutStride) {
        f32 x = 0.0f, y = 0.0f, z = 0.0f;
        for (u32 j = 0; j < kActive.m_uCount; ++j) {
            f32 tx, ty, tz;
            ReadMorphVector<TTarget>(apData[j], tx, ty, tz);
            const f32 w = kActive.m_afWeight[j];
            x += w * tx;
            y += w * ty;
            z += w * tz;
            apData[j] += kActive.m_auStride[j];
        }
        WriteMorphVector<TOut>(p, x, y, z);
    }
    if constexpr (eNorm == 1) {
        p = pOut;
        for (u32 v = 0; v < uCount; ++v, p += uOutStride) {
            f32 x, y, z;
            ReadMorphVector<TOut>(p, x, y, z);
            EnNormalizeExactly(x, y, z);
            WriteMorphVector<TOut>(p, x, y, z);
        }
    } else if constexpr (eNorm == 2) {
        EnPoint3::UnitizeVectors(reinterpret_cast<f32*>(pOut), uCount, 12);
    }
}
} // namespace

void EnNormalizeExactly(f32& fX, f32& fY, f32& fZ)
{
    const f32 s = (fX * fX + fY * fY) + fZ * fZ;
    const f32 fLength = std::sqrt(s);
    if (fLength > 1e-6f) {
        const f32 fInverse = 1.0f / fLength;
        fX *= fInverse;
        fY *= fInverse;
        fZ *= fInverse;
    } else {
        fX = fY = fZ = 0.0f;
    }
}

void EnAddToHalf(u16& uHalf, f32 fValue)
{
    uHalf = EnFloatToHalf(EnHalfToFloat(uHalf) + fValue);
}

void EnMorphingKernel::Execute(const EnSluiceBlock& kBlock)
{
    const u32 uInputs = kBlock.GetInputCount();
    if (uInputs < 2 || kBlock.GetOutputCount() < 1)
        return;
    const u32* puParameter = kBlock.GetInput(uInputs - 1).GetElements<u32>();
    const EnSluiceRange& kWeights = kBlock.GetInput(uInputs - 2);
    const f32* pfWeights = kWeights.GetElements<f32>();
    const EnSluiceRange& kOut = kBlock.GetOutput(0);
    u8* pOut = kOut.GetElements<u8>();
    if (!puParameter || !pOut)
        return;
    const u32 uTargets = uInputs - 2;
    MorphActiveTargets kActive;
    for (u32 j = 0; j < uTargets && kActive.m_uCount < MAX_ACTIVE; ++j) {
        // A weights stream shorter than the targets leaves the rest out.
        if (!pfWeights || j >= kWeights.m_uCount)
            break;
        const f32 w = pfWeights[j];
        if (!(w >= ACTIVE_WEIGHT || w <= -ACTIVE_WEIGHT))
            continue;
        const EnSluiceRange& kTarget = kBlock.GetInput(j);
        const u8* p = kTarget.GetElements<u8>();
        if (!p || kTarget.m_uCount < kOut.m_uCount)
            continue;
        kActive.m_apData[kActive.m_uCount] = p;
        kActive.m_auStride[kActive.m_uCount] = kTarget.m_uStride;
        kActive.m_afWeight[kActive.m_uCount] = w;
        ++kActive.m_uCount;
    }
    const u32 n = kOut.m_uCount;
    const u32 s = kOut.m_uStride;
    switch (*puParameter) {
    case 5: MorphBlend<u16, u16, 0>(kActive, pOut, s, n); break;
    case 6: MorphBlend<f32, u16, 0>(kActive, pOut, s, n); break;
    case 9: MorphBlend<u16, f32, 0>(kActive, pOut, s, n); break;
    case 10: MorphBlend<f32, f32, 0>(kActive, pOut, s, n); break;
    case 21: MorphBlend<u16, u16, 1>(kActive, pOut, s, n); break;
    case 22: MorphBlend<f32, u16, 2>(kActive, pOut, s, n); break;
    case 25: MorphBlend<u16, f32, 1>(kActive, pOut, s, n); break;
    case 26: MorphBlend<f32, f32, 2>(kActive, pOut, s, n); break;
    default: break;
    }
}

//-----------------------------------------------------------------------------
// normal recomputation
//-----------------------------------------------------------------------------

namespace
{
// Element numbers of the position and normal streams; a triangle naming one past either is skipped (bad input).
struct NormalFaces
{
    u8* m_pPositions;
    u32 m_uPositionStride;
    u8* m_pNormals;
    u32 m_uNormalStride;
    u32 m_uLimit;
    const u32* m_puShareIndex = nullptr;
    u32 m_uShareIndexCount = 0;
    const u32* m_puShareGroup = nullptr;
    u32 m_uShareGroupCount = 0;
};

template <class TPos, class TNrm>
void AddFaceNormal(const NormalFaces& k, u32 v, const EnPoint3& n)
{
    if (v >= k.m_uLimit)
        return;
    u8* p = k.m_pNormals + size_t(k.m_uNormalStride) * v;
    if constexpr (sizeof(TNrm) == 4) {
        f32 af[3];
        std::memcpy(af, p, sizeof af);
        af[0] += n.m_fX, af[1] += n.m_fY, af[2] += n.m_fZ;
        std::memcpy(p, af, sizeof af);
    } else {
        u16 au[3];
        std::memcpy(au, p, sizeof au);
        EnAddToHalf(au[0], n.m_fX);
        EnAddToHalf(au[1], n.m_fY);
        EnAddToHalf(au[2], n.m_fZ);
        std::memcpy(p, au, sizeof au);
    }
}

template <class TPos, class TNrm>
void NormalFace(const NormalFaces& k, u32 i0, u32 i1, u32 i2)
{
    if (i0 == i1 || i1 == i2 || i0 == i2 || i0 >= k.m_uLimit || i1 >= k.m_uLimit || i2 >= k.m_uLimit)
        return;
    EnPoint3 p[3];
    const u32 ai[3] = {i0, i1, i2};
    for (u32 c = 0; c < 3; ++c)
        ReadMorphVector<TPos>(k.m_pPositions + size_t(k.m_uPositionStride) * ai[c], p[c].m_fX, p[c].m_fY, p[c].m_fZ);
    EnPoint3 n;
    EnPoint3::UnitCross(p[1] - p[0], p[2] - p[0], n);
    for (u32 c = 0; c < 3; ++c)
        AddFaceNormal<TPos, TNrm>(k, ai[c], n);
    if (!k.m_puShareIndex || !k.m_puShareGroup)
        return;
    for (u32 c = 0; c < 3; ++c) {
        if (ai[c] >= k.m_uShareIndexCount)
            continue;
        const u32 s = k.m_puShareIndex[ai[c]];
        if (s >= k.m_uShareGroupCount)
            continue;
        const u32 uCount = k.m_puShareGroup[s];
        for (u32 e = 0; e < uCount && s + 1 + e < k.m_uShareGroupCount; ++e)
            AddFaceNormal<TPos, TNrm>(k, k.m_puShareGroup[s + 1 + e], n);
    }
}

template <class TPos, class TNrm, class TIndex>
void WalkTriangles(const NormalFaces& k, bool bStrip, const TIndex* puIndices, u32 uFirst, u32 uCount)
{
    auto At = [&](u32 i) { return puIndices ? u32(puIndices[i]) : uFirst + i; };
    if (bStrip) {
        for (u32 i = 0; i + 2 < uCount; ++i)
            if (i & 1)
                NormalFace<TPos, TNrm>(k, At(i + 1), At(i), At(i + 2));
            else
                NormalFace<TPos, TNrm>(k, At(i), At(i + 1), At(i + 2));
    } else {
        for (u32 i = 0; 3 * i + 2 < uCount; ++i)
            NormalFace<TPos, TNrm>(k, At(3 * i), At(3 * i + 1), At(3 * i + 2));
    }
}

template <class TPos, class TNrm>
void RecomputeRegion(EnMesh* pkMesh, const NormalFaces& k, u32 uSubmesh, const EnDataStream::Region& kRegion, u8 uLock)
{
    for (u32 v = kRegion.m_uStart; v < kRegion.m_uStart + kRegion.m_uCount && v < k.m_uLimit; ++v)
        WriteMorphVector<TNrm>(k.m_pNormals + size_t(k.m_uNormalStride) * v, 0.0f, 0.0f, 0.0f);
    const u32 uType = pkMesh->GetPrimitiveType();
    if (uType != EnMesh::PRIMITIVE_TRIANGLES && uType != EnMesh::PRIMITIVE_TRISTRIPS)
        return;
    const bool bStrip = uType == EnMesh::PRIMITIVE_TRISTRIPS;
    EnDataStreamRef* pkRef = nullptr;
    EnDataStreamElement kElement;
    if (!pkMesh->FindStreamRefAndElementBySemantic(EnFixedString("INDEX"), 0, 0, pkRef, kElement)) {
        // Without index data the submesh's vertices in order.
        WalkTriangles<TPos, TNrm, u32>(k, bStrip, nullptr, kRegion.m_uStart, kRegion.m_uCount);
        return;
    }
    EnDataStream* pkStream = pkRef->GetDataStream();
    const EnDataStream::Region* pkIndexRegion = pkRef->GetRegionForSubmesh(uSubmesh);
    if (!pkStream || !pkIndexRegion || !pkIndexRegion->m_uCount || !pkStream->GetStride())
        return;
    const u8* pData = static_cast<const u8*>(pkStream->Lock(uLock));
    if (!pData)
        return;
    const u32 uStride = pkStream->GetStride();
    const u32 uEntries = pkStream->GetSize() / uStride;
    // A region past the stream's end walks what the stream holds.
    const u32 uFirst = std::min(pkIndexRegion->m_uStart, uEntries);
    const u32 uCount = std::min(pkIndexRegion->m_uCount, uEntries - uFirst);
    const u8* p = pData + size_t(uFirst) * uStride + kElement.m_uOffset;
    if (kElement.m_uFormat == EnDataStreamElement::F_UINT16_1 && uStride == 2)
        WalkTriangles<TPos, TNrm, u16>(k, bStrip, reinterpret_cast<const u16*>(p), 0, uCount);
    else if (kElement.m_uFormat == EnDataStreamElement::F_UINT32_1 && uStride == 4)
        WalkTriangles<TPos, TNrm, u32>(k, bStrip, reinterpret_cast<const u32*>(p), 0, uCount);
    pkStream->Unlock(uLock);
}

template <class TPos, class TNrm>
void NormalizeRegion(const NormalFaces& k, const EnDataStream::Region& kRegion)
{
    for (u32 v = kRegion.m_uStart; v < kRegion.m_uStart + kRegion.m_uCount && v < k.m_uLimit; ++v) {
        u8* p = k.m_pNormals + size_t(k.m_uNormalStride) * v;
        f32 x, y, z;
        ReadMorphVector<TNrm>(p, x, y, z);
        EnNormalizeExactly(x, y, z);
        WriteMorphVector<TNrm>(p, x, y, z);
    }
}

// A one-field u32 stream locked for the call, or none.
struct NormalShareLock
{
    EnDataStream* m_pkStream = nullptr;
    const u32* m_puData = nullptr;
    u32 m_uCount = 0;
    u8 m_uLock = 0;
    ~NormalShareLock()
    {
        if (m_puData)
            m_pkStream->Unlock(m_uLock);
    }
    // False when the stream exists but refuses the lock.
    bool Lock(EnMesh* pkMesh, const char* pcName, u8 uLock)
    {
        EnDataStreamRef* pkRef = nullptr;
        EnDataStreamElement kElement;
        if (!pkMesh->FindStreamRefAndElementBySemantic(EnFixedString(pcName), 0, 0, pkRef, kElement))
            return true;
        m_pkStream = pkRef->GetDataStream();
        if (!m_pkStream || m_pkStream->GetStride() != 4)
            return true;
        m_uLock = uLock;
        m_puData = static_cast<const u32*>(m_pkStream->Lock(uLock));
        m_uCount = m_puData ? m_pkStream->GetSize() / 4 : 0;
        return m_puData != nullptr;
    }
};
} // namespace

bool EnRecomputeNormals(EnMesh* pkMesh, const EnFixedString& kPosition, u16 uPositionIndex,
                        const EnFixedString& kNormal, u16 uNormalIndex, u32 uSubmesh, bool bToolLocks)
{
    if (!pkMesh)
        return false;
    const u8 uRead = bToolLocks ? 5 : EnDataStream::LOCK_READ;
    const u8 uWrite = bToolLocks ? 15 : EnDataStream::LOCK_READ | EnDataStream::LOCK_WRITE;
    EnDataStreamElementLock kPositions(pkMesh, kPosition, uPositionIndex, 0, uRead);
    if (!kPositions.DataIsLocked())
        return false;
    EnDataStreamElementLock kNormals(pkMesh, kNormal, uNormalIndex, 0, uWrite);
    if (!kNormals.DataIsLocked())
        return false;
    EnDataStream* pkPositions = kPositions.GetDataStream();
    EnDataStream* pkNormals = kNormals.GetDataStream();
    const EnDataStream::Region* pkRegion = kPositions.GetDataStreamRef()->GetRegionForSubmesh(uSubmesh);
    NormalShareLock kGroup, kIndex;
    if (!kGroup.Lock(pkMesh, "NORMALSHAREGROUP", uRead) || !kIndex.Lock(pkMesh, "NORMALSHAREINDEX", uRead))
        return false;
    if (!pkRegion)
        return true;
    u32 uStride = 0;
    NormalFaces k{};
    // Vertex numbers are element numbers of the streams: the bases are element 0, the region start added once.
    k.m_pPositions = kPositions.ElementAt(uSubmesh, uStride) - size_t(uStride) * pkRegion->m_uStart;
    k.m_uPositionStride = uStride;
    const EnDataStream::Region* pkNormalRegion = kNormals.GetDataStreamRef()->GetRegionForSubmesh(uSubmesh);
    u8* pNormals = kNormals.ElementAt(uSubmesh, uStride);
    if (!pNormals || !pkNormalRegion)
        return true;
    k.m_pNormals = pNormals - size_t(uStride) * pkNormalRegion->m_uStart;
    k.m_uNormalStride = uStride;
    k.m_uLimit = std::min(pkPositions->GetCount(), pkNormals->GetCount());
    if (kGroup.m_puData && kIndex.m_puData) {
        k.m_puShareGroup = kGroup.m_puData;
        k.m_uShareGroupCount = kGroup.m_uCount;
        k.m_puShareIndex = kIndex.m_puData;
        k.m_uShareIndexCount = kIndex.m_uCount;
    }
    const EnDataStream::Region kOwn = *pkRegion;
    const bool bPos32 = kPositions.GetElement().m_uFormat == EnDataStreamElement::F_FLOAT32_3;
    const bool bNrm32 = kNormals.GetElement().m_uFormat == EnDataStreamElement::F_FLOAT32_3;
    if (bPos32 && bNrm32) {
        RecomputeRegion<f32, f32>(pkMesh, k, uSubmesh, kOwn, uRead);
        NormalizeRegion<f32, f32>(k, kOwn);
    } else if (bPos32) {
        RecomputeRegion<f32, u16>(pkMesh, k, uSubmesh, kOwn, uRead);
        NormalizeRegion<f32, u16>(k, kOwn);
    } else if (bNrm32) {
        RecomputeRegion<u16, f32>(pkMesh, k, uSubmesh, kOwn, uRead);
        NormalizeRegion<u16, f32>(k, kOwn);
    } else {
        RecomputeRegion<u16, u16>(pkMesh, k, uSubmesh, kOwn, uRead);
        NormalizeRegion<u16, u16>(k, kOwn);
    }
    return true;
}
