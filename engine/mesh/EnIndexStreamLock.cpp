// EnIndexStreamLock: finds the mesh's "INDEX" stream, else its first vertex stream, and locks the index data.
#include "engine/mesh/EnIndexStreamLock.h"

namespace
{
constexpr u32 SEMANTIC_INDEX = 16; // "INDEX" among the common semantics

void SetDefaultElement(EnDataStreamElement& kElement)
{
    kElement.m_uFormat = 0xFFFFFFFF;
    kElement.m_uOffset = 0;
}
} // namespace

EnIndexStreamLock::EnIndexStreamLock(const EnMesh* pkMesh, u8 uLock) : m_uLock(uLock)
{
    SetDefaultElement(m_kElement);
    if (!pkMesh)
        return;
    m_uSubmeshes = pkMesh->GetSubmeshCount();
    m_uPrimitive = pkMesh->GetPrimitiveType();
    i32 iRef = -1, iElement = -1;
    const EnFixedString kIndex(EnRenderObject::GetCommonSemantic(SEMANTIC_INDEX));
    if (!pkMesh->FindStreamAndElementBySemantic(kIndex, 0, iRef, iElement)) {
        m_pkRef = pkMesh->FindFirstVertexStreamRef();
        return;
    }
    m_pkRef = pkMesh->GetStreamRefAt(u32(iRef));
    m_bHasIndexStream = true;
    EnDataStream* pkStream = m_pkRef ? m_pkRef->GetDataStream() : nullptr;
    if (!pkStream)
        return;
    // A semantic named beyond the stream's own fields keeps the default field.
    if (u32(iElement) < pkStream->GetElementDescCount())
        m_kElement = pkStream->GetElements().GetAt(u32(iElement));
    m_puData = static_cast<u8*>(pkStream->Lock(uLock));
}

EnIndexStreamLock::~EnIndexStreamLock()
{
    EnDataStream* pkStream = m_pkRef ? m_pkRef->GetDataStream() : nullptr;
    if (m_puData && pkStream && pkStream->IsLocked())
        pkStream->Unlock(m_uLock);
    m_puData = nullptr;
    m_pkRef = nullptr;
}
