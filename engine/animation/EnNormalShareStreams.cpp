// BuildNormalShareStreams: exact matches of position and normal within each submesh's region, grouped in order.
#include "engine/animation/EnNormalShareStreams.h"

#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"

#include <cstring>
#include <vector>

bool BuildNormalShareStreams(EnMesh* pkMesh, const EnFixedString& kPosition, u32 uPositionIndex,
                             const EnFixedString& kNormal, u32 uNormalIndex)
{
    using Element = EnDataStreamElement;
    if (!pkMesh)
        return false;
    const u8 uRead = EnDataStream::LOCK_READ | EnDataStream::LOCK_TOOL_READ;
    std::vector<u32> kIndex, kGroup, kGroupStarts;
    u32 uSubmeshes = 0, uVertices = 0;
    {
        EnDataStreamElementLock kPositions(pkMesh, kPosition, uPositionIndex, Element::F_FLOAT32_3, uRead);
        EnDataStreamElementLock kNormals(pkMesh, kNormal, uNormalIndex, Element::F_FLOAT32_3, uRead);
        if (!kPositions.DataIsLocked() || !kNormals.DataIsLocked())
            return false;
        uVertices = kPositions.GetDataStream()->GetCount();
        uSubmeshes = pkMesh->GetSubmeshCount();
        kIndex.assign(uVertices, 0);
        kGroup.reserve(size_t(uVertices) * 3 / 2 + 1);
        for (u32 s = 0; s < uSubmeshes; ++s) {
            const u32 uStart = u32(kGroup.size());
            kGroupStarts.push_back(uStart);
            kGroup.push_back(0);
            const EnDataStream::Region* pkRegion = kPositions.GetDataStreamRef()->GetRegionForSubmesh(s);
            const EnDataStream::Region* pkNormalRegion = kNormals.GetDataStreamRef()->GetRegionForSubmesh(s);
            u32 uPosStride = 0, uNrmStride = 0;
            const u8* puPos = kPositions.ElementAt(s, uPosStride);
            const u8* puNrm = kNormals.ElementAt(s, uNrmStride);
            if (!pkRegion || !pkNormalRegion || !puPos || !puNrm)
                continue;
            u32 uCount = pkRegion->m_uCount < pkNormalRegion->m_uCount ? pkRegion->m_uCount : pkNormalRegion->m_uCount;
            if (pkRegion->m_uStart >= uVertices)
                continue;
            if (uCount > uVertices - pkRegion->m_uStart)
                uCount = uVertices - pkRegion->m_uStart;
            const auto Same = [&](u32 a, u32 b) {
                return std::memcmp(puPos + size_t(a) * uPosStride, puPos + size_t(b) * uPosStride, 12) == 0 &&
                       std::memcmp(puNrm + size_t(a) * uNrmStride, puNrm + size_t(b) * uNrmStride, 12) == 0;
            };
            std::vector<bool> kDone(uCount, false);
            for (u32 j = 0; j < uCount; ++j) {
                if (kDone[j])
                    continue;
                const u32 uJ = pkRegion->m_uStart + j;
                kIndex[uJ] = uStart;
                u32 uOpen = 0;
                bool bGrouped = false;
                for (u32 i = j + 1; i < uCount; ++i) {
                    if (kDone[i] || !Same(i, j))
                        continue;
                    if (!bGrouped) {
                        uOpen = u32(kGroup.size());
                        kGroup.push_back(1);
                        kGroup.push_back(uJ);
                        kIndex[uJ] = uOpen;
                        bGrouped = true;
                    }
                    kDone[i] = true;
                    kIndex[pkRegion->m_uStart + i] = uOpen;
                    kGroup.push_back(pkRegion->m_uStart + i);
                    ++kGroup[uOpen];
                }
            }
        }
    }
    for (const char* pc : {"NORMALSHAREINDEX", "NORMALSHAREGROUP"})
        while (EnDataStreamRef* pkOld = pkMesh->FindStreamBySemantic(EnFixedString(pc), 0))
            pkMesh->RemoveStreamRef(pkOld);
    const u8 uAccess = EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_STATIC;
    EnDataStreamRef* pkIndex = pkMesh->AddStream(EnFixedString("NORMALSHAREINDEX"), 0, Element::F_UINT32_1,
                                                 uVertices, uAccess, EnDataStream::USAGE_VERTEX, kIndex.data(), false,
                                                 false);
    EnDataStreamRef* pkGroup = pkMesh->AddStream(EnFixedString("NORMALSHAREGROUP"), 0, Element::F_UINT32_1,
                                                 u32(kGroup.size()), uAccess, EnDataStream::USAGE_USER, kGroup.data(),
                                                 false, false);
    if (!pkIndex || !pkGroup)
        return false;
    u32 uFirst = 0;
    for (u32 s = 0; s < uSubmeshes; ++s) {
        const u32 uCount = pkMesh->GetVertexCount(s);
        pkIndex->GetDataStream()->AddRegion(EnDataStream::Region{uFirst, uCount});
        pkIndex->SetRegionIndexForSubmesh(s, u16(s));
        uFirst += uCount;
        const u32 uEnd = s + 1 < uSubmeshes ? kGroupStarts[s + 1] : u32(kGroup.size());
        pkGroup->GetDataStream()->AddRegion(EnDataStream::Region{kGroupStarts[s], uEnd - kGroupStarts[s]});
        pkGroup->SetRegionIndexForSubmesh(s, u16(s));
    }
    return true;
}
