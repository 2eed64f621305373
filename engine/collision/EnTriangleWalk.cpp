// EnTriangleWalk: list and strip walks over index regions, and the per-mesh walk over its submeshes.
#include "engine/collision/EnTriangleWalk.h"

#include "core/ZrLogger.h"
#include "engine/mesh/EnIndexStreamLock.h"
#include "engine/mesh/EnMesh.h"

#include <cstring>

bool EnCollisionForEachTriangle(u32 uPrimitive, u32 uFormat, const u8* puIndices, u32 uStride, u32 uCount,
                                u32 uBase, u32 uVertexCount, EnTriangleVisitor& kVisitor, bool bStopOnFalse,
                                u32& uSkipped)
{
    if (uPrimitive != EnMesh::PRIMITIVE_TRIANGLES && uPrimitive != EnMesh::PRIMITIVE_TRISTRIPS)
        return false;
    if (puIndices && uFormat != EnDataStreamElement::F_UINT16_1 && uFormat != EnDataStreamElement::F_UINT32_1)
        return false;
    auto Index = [&](u32 i) -> u32 {
        if (!puIndices)
            return uBase + i;
        const u8* pu = puIndices + size_t(i) * uStride;
        if (uFormat == EnDataStreamElement::F_UINT16_1) {
            u16 us = 0;
            std::memcpy(&us, pu, sizeof us);
            return us;
        }
        u32 u = 0;
        std::memcpy(&u, pu, sizeof u);
        return u;
    };
    if (uCount < 3)
        return true;
    const bool bStrip = uPrimitive == EnMesh::PRIMITIVE_TRISTRIPS;
    const u32 uTriangles = bStrip ? uCount - 2 : uCount / 3;
    for (u32 t = 0; t < uTriangles; ++t) {
        const u32 uFirst = bStrip ? t : 3 * t;
        u32 i0 = Index(uFirst), i1 = Index(uFirst + 1);
        const u32 i2 = Index(uFirst + 2);
        // A strip turns every other triangle to keep one winding.
        if (bStrip && (t & 1)) {
            const u32 u = i0;
            i0 = i1;
            i1 = u;
        }
        if (i0 == i1 || i1 == i2 || i0 == i2)
            continue;
        if (i0 >= uVertexCount || i1 >= uVertexCount || i2 >= uVertexCount) {
            ++uSkipped;
            continue;
        }
        kVisitor.m_uTriangleNumber = t;
        if (!kVisitor.VisitTriangle(i0, i1, i2) && bStopOnFalse)
            return false;
    }
    return true;
}

bool EnCollisionForEachMeshTriangle(const EnMesh* pkMesh, EnTriangleVisitor& kVisitor, bool bStopOnFalse,
                                    bool bWarn)
{
    if (!pkMesh)
        return false;
    EnIndexStreamLock kLock(pkMesh, EnDataStream::LOCK_READ);
    EnDataStreamRef* pkRef = kLock.GetDataStreamRef();
    EnDataStream* pkStream = pkRef ? pkRef->GetDataStream() : nullptr;
    if (!pkStream || (kLock.HasIndexStream() && !kLock.GetLockedData()))
        return false;
    const u32 uVertices = pkMesh->GetTotalVertexCount();
    const u32 uStride = pkStream->GetStride();
    u32 uSkipped = 0;
    bool bWalked = true;
    for (u32 uSubmesh = 0; uSubmesh < pkMesh->GetSubmeshCount() && bWalked; ++uSubmesh) {
        const EnDataStream::Region* pkRegion = pkRef->GetRegionForSubmesh(uSubmesh);
        if (!pkRegion)
            continue;
        // A region past its stream is not read.
        if (u64(pkRegion->m_uStart) + pkRegion->m_uCount > pkStream->GetCount())
            continue;
        const u8* puIndices = nullptr;
        u32 uFormat = 0;
        if (kLock.HasIndexStream()) {
            uFormat = kLock.GetElement().m_uFormat;
            puIndices = kLock.GetLockedData() + size_t(pkRegion->m_uStart) * uStride + kLock.GetElement().m_uOffset;
        }
        bWalked = EnCollisionForEachTriangle(pkMesh->GetPrimitiveType(), uFormat, puIndices, uStride,
                                             pkRegion->m_uCount, pkRegion->m_uStart, uVertices, kVisitor,
                                             bStopOnFalse, uSkipped);
    }
    if (uSkipped && bWarn)
        ZR_LOG_WARNING("EnCollisionForEachMeshTriangle: the mesh \"%s\" has %u triangles naming a vertex past its "
                       "%u; they are skipped\n",
                       pkMesh->GetName() ? static_cast<const char*>(pkMesh->GetName()) : "", uSkipped, uVertices);
    return bWalked;
}
