// EnPrimitiveIndexLock: locks the "INDEX" stream and places walk cursors at a submesh region's first primitive and
// one step past its last whole one.
#include "engine/mesh/EnPrimitiveIndexLock.h"

namespace
{
constexpr u32 PRIMITIVE_LOCK_INDEX_SEMANTIC = 16; // "INDEX" among the common semantics
constexpr u32 PRIMITIVE_LOCK_INDEX_BYTES = 2;
} // namespace

void EnPrimitiveIndexLock::GetPrimitiveShape(u32 uType, u32& uPerPrimitive, u32& uStep, bool& bAlternating)
{
    bAlternating = false;
    switch (uType) {
    case EnMesh::PRIMITIVE_TRIANGLES: uPerPrimitive = 3; uStep = 3; break;
    case EnMesh::PRIMITIVE_TRISTRIPS: uPerPrimitive = 3; uStep = 1; bAlternating = true; break;
    case EnMesh::PRIMITIVE_LINES: uPerPrimitive = 2; uStep = 2; break;
    case EnMesh::PRIMITIVE_LINESTRIPS: uPerPrimitive = 2; uStep = 1; break;
    case EnMesh::PRIMITIVE_QUADS: uPerPrimitive = 4; uStep = 4; break;
    case EnMesh::PRIMITIVE_POINTS: uPerPrimitive = 1; uStep = 1; break;
    default: uPerPrimitive = 0; uStep = 0; break;
    }
}

EnPrimitiveIndexLock::EnPrimitiveIndexLock(const EnMesh* pkMesh, u8 uLock) : m_uLock(uLock)
{
    if (!pkMesh)
        return;
    m_uPrimitive = pkMesh->GetPrimitiveType();
    i32 iRef = -1, iElement = -1;
    const EnFixedString kIndex(EnRenderObject::GetCommonSemantic(PRIMITIVE_LOCK_INDEX_SEMANTIC));
    if (!pkMesh->FindStreamAndElementBySemantic(kIndex, 0, iRef, iElement))
        return;
    m_pkRef = pkMesh->GetStreamRefAt(u32(iRef));
    EnDataStream* pkStream = m_pkRef ? m_pkRef->GetDataStream() : nullptr;
    if (!pkStream)
        return;
    if (u32(iElement) < pkStream->GetElementDescCount())
        m_uElementOffset = pkStream->GetElements().GetAt(u32(iElement)).m_uOffset;
    m_puData = static_cast<u8*>(pkStream->Lock(uLock));
}

EnPrimitiveIndexLock::~EnPrimitiveIndexLock()
{
    EnDataStream* pkStream = m_pkRef ? m_pkRef->GetDataStream() : nullptr;
    if (m_puData && pkStream && pkStream->IsLocked())
        pkStream->Unlock(m_uLock);
    m_puData = nullptr;
    m_pkRef = nullptr;
}

const EnDataStream::Region* EnPrimitiveIndexLock::Region(u32 uSubmesh) const
{
    return m_puData && m_pkRef ? m_pkRef->GetRegionForSubmesh(uSubmesh) : nullptr;
}

EnPrimitiveIndexCursor EnPrimitiveIndexLock::Cursor(u32 uElement) const
{
    EnPrimitiveIndexCursor k;
    bool bAlternating = false;
    GetPrimitiveShape(m_uPrimitive, k.m_uIndicesPerPrimitive, k.m_uStep, bAlternating);
    k.m_uIndicesPerPrimitive2 = k.m_uIndicesPerPrimitive;
    k.m_uAlternating = bAlternating ? 1 : 0;
    k.m_uIndexBytes = PRIMITIVE_LOCK_INDEX_BYTES;
    k.m_puAddress = m_puData + m_uElementOffset + size_t(uElement) * m_pkRef->GetDataStream()->GetStride();
    return k;
}

EnPrimitiveIndexCursor EnPrimitiveIndexLock::Begin(u32 uSubmesh) const
{
    const EnDataStream::Region* pkRegion = Region(uSubmesh);
    return pkRegion ? Cursor(pkRegion->m_uStart) : EnPrimitiveIndexCursor();
}

EnPrimitiveIndexCursor EnPrimitiveIndexLock::End(u32 uSubmesh) const
{
    const EnDataStream::Region* pkRegion = Region(uSubmesh);
    if (!pkRegion)
        return EnPrimitiveIndexCursor();
    EnPrimitiveIndexCursor k = Cursor(pkRegion->m_uStart + pkRegion->m_uCount);
    // A region shorter than one primitive gives an empty walk rather than an end before the start.
    const u32 uBack = (k.m_uIndicesPerPrimitive - k.m_uStep) * PRIMITIVE_LOCK_INDEX_BYTES;
    const u32 uBytes = pkRegion->m_uCount * m_pkRef->GetDataStream()->GetStride();
    k.m_puAddress -= uBack <= uBytes ? uBack : uBytes;
    return k;
}
