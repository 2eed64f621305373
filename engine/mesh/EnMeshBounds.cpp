// EnMeshBounds: bounding spheres of points and of a mesh's positions, and the stream requirement test.
#include "engine/mesh/EnMeshBounds.h"

#include "engine/main/EnColor.h"
#include "engine/mesh/EnMesh.h"

#include <cmath>
#include <cstring>

namespace
{
// EnBound's sphere of points has the same box centre, but sums the squared distance in another order and reads only
// packed points: mesh bounds keep this order, (dy dy + dx dx) + dz dz, at any stride.
template <class Read>
void BoundFromPoints(EnBound& kBound, u32 uCount, Read read)
{
    if (uCount == 0) {
        kBound.m_kCenter = EnPoint3(0.0f, 0.0f, 0.0f);
        kBound.m_fRadius = 0.0f;
        return;
    }
    EnPoint3 kMin = read(0), kMax = kMin;
    for (u32 i = 1; i < uCount; ++i) {
        const EnPoint3 p = read(i);
        kMin = EnPoint3(std::fmin(kMin.m_fX, p.m_fX), std::fmin(kMin.m_fY, p.m_fY), std::fmin(kMin.m_fZ, p.m_fZ));
        kMax = EnPoint3(std::fmax(kMax.m_fX, p.m_fX), std::fmax(kMax.m_fY, p.m_fY), std::fmax(kMax.m_fZ, p.m_fZ));
    }
    const EnPoint3 c((kMax.m_fX + kMin.m_fX) * 0.5f, (kMax.m_fY + kMin.m_fY) * 0.5f, (kMax.m_fZ + kMin.m_fZ) * 0.5f);
    f32 fMax = 0.0f;
    for (u32 i = 0; i < uCount; ++i) {
        const EnPoint3 p = read(i);
        const f32 dx = p.m_fX - c.m_fX, dy = p.m_fY - c.m_fY, dz = p.m_fZ - c.m_fZ;
        const f32 f = (dy * dy + dx * dx) + dz * dz;
        if (f > fMax)
            fMax = f;
    }
    kBound.m_kCenter = c;
    kBound.m_fRadius = std::sqrt(fMax);
}
} // namespace

void EnComputeBoundFromPoints(EnBound& kBound, u32 uCount, const f32* pfPoints, u32 uStride)
{
    const u8* pu = reinterpret_cast<const u8*>(pfPoints);
    BoundFromPoints(kBound, uCount, [&](u32 i) {
        f32 af[3];
        std::memcpy(af, pu + size_t(i) * uStride, sizeof af);
        return EnPoint3(af[0], af[1], af[2]);
    });
}

void EnComputeBoundFromHalfPoints(EnBound& kBound, u32 uCount, const u16* puPoints, u32 uStride)
{
    const u8* pu = reinterpret_cast<const u8*>(puPoints);
    BoundFromPoints(kBound, uCount, [&](u32 i) {
        u16 au[3];
        std::memcpy(au, pu + size_t(i) * uStride, sizeof au);
        return EnPoint3(EnHalfToFloat(au[0]), EnHalfToFloat(au[1]), EnHalfToFloat(au[2]));
    });
}

void EnComputeModelBound(EnMesh* pkMesh, bool bToolLocks)
{
    if (!pkMesh)
        return;
    const u8 uLock = bToolLocks ? u8(EnDataStream::LOCK_READ | EnDataStream::LOCK_TOOL_READ) : u8(EnDataStream::LOCK_READ);
    EnDataStreamElementLock kLock(pkMesh, EnRenderObject::GetCommonSemanticName(1), 0, 0, uLock);
    if (!kLock.DataIsLocked())
        return;
    const u32 uFormat = kLock.GetElement().m_uFormat;
    const bool bHalf = uFormat == EnDataStreamElement::GetFormat(EnDataStreamElement::T_FLOAT16, 3, false);
    if (uFormat != EnDataStreamElement::F_FLOAT32_3 && !bHalf)
        return;
    EnBound kBound;
    bool bFirst = true;
    for (u32 i = 0; i < pkMesh->GetSubmeshCount(); ++i) {
        u32 uStride = 0;
        // The region's own first element: its start is added once.
        const u8* pu = kLock.ElementAt(i, uStride);
        if (!pu)
            continue;
        EnBound kPart;
        if (bHalf)
            EnComputeBoundFromHalfPoints(kPart, kLock.GetCount(i), reinterpret_cast<const u16*>(pu), uStride);
        else
            EnComputeBoundFromPoints(kPart, kLock.GetCount(i), reinterpret_cast<const f32*>(pu), uStride);
        if (bFirst)
            kBound = kPart;
        else
            kBound.Merge(kPart);
        bFirst = false;
    }
    if (!bFirst)
        pkMesh->SetModelBound(kBound);
}

bool EnCheckStreamRequirement(const char*, const EnMesh* pkMesh, const EnFixedString& kSemantic, u32 uIndex,
                              const u32* puFormats, u32 uFormats, u8 uAccess)
{
    EnDataStreamRef* pkRef = nullptr;
    EnDataStreamElement kElement;
    if (!pkMesh || !pkMesh->FindStreamRefAndElementBySemantic(kSemantic, uIndex, 0, pkRef, kElement) || !pkRef ||
        !pkRef->GetDataStream())
        return false;
    const u8 uStream = pkRef->GetDataStream()->GetAccessMask();
    const u8 uWrite = uAccess & EnDataStream::ACCESS_CPU_WRITE_ANY;
    if (uWrite && !(uStream & uWrite))
        return false;
    const u8 uOther = u8(uAccess & ~EnDataStream::ACCESS_CPU_WRITE_ANY);
    if ((uStream & uOther) != uOther)
        return false;
    for (u32 i = 0; i < uFormats; ++i)
        if (puFormats[i] == kElement.m_uFormat)
            return true;
    return false;
}

bool EnCheckStreamRequirement(const char* pcName, const EnMesh* pkMesh, const EnFixedString& kSemantic, u32 uIndex,
                              std::initializer_list<u32> kFormats, u8 uAccess)
{
    return EnCheckStreamRequirement(pcName, pkMesh, kSemantic, uIndex, kFormats.begin(), u32(kFormats.size()),
                                    uAccess);
}
