// EnMeshMaterialBinding: the walk matching a mesh's stream elements against a semantic adapter table.
#include "engine/material/EnMeshMaterialBinding.h"

#include "core/ZrLogger.h"
#include "engine/main/EnRenderObject.h"
#include "engine/mesh/EnMesh.h"

#include <vector>

namespace
{
constexpr const char* WALK = "EnMeshMaterialBinding::CreateBinding";
constexpr u32 MAX_PACKED_COMPONENTS = 4;

const char* MeshName(const EnMesh* pkMesh)
{
    const char* pc = pkMesh->GetName().GetString();
    return pc ? pc : "";
}

// Default data for an input the mesh lacks: opaque white colours and zero texture coordinates; other inputs are
// required. False when the semantic has no default.
bool AddDefaultData(EnMesh* pkMesh, const EnSemanticAdapterTable::Entry& kEntry)
{
    const bool bColor = kEntry.m_kGenericSemantic == EnRenderObject::GetCommonSemanticName(8);
    const bool bTexCoord = kEntry.m_kGenericSemantic == EnRenderObject::GetCommonSemanticName(5);
    if (!bColor && !bTexCoord)
        return false;
    EnDataStreamRef* pkVertexRef = pkMesh->FindFirstVertexStreamRef();
    EnDataStream* pkVertices = pkVertexRef ? pkVertexRef->GetDataStream() : nullptr;
    if (!pkVertices || pkVertices->GetCount() == 0)
        return false;
    const u32 uCount = pkVertices->GetCount();
    const u32 uComponents = kEntry.m_uComponentCount >= 1 && kEntry.m_uComponentCount <= 4 ? kEntry.m_uComponentCount : 2;
    const u32 uFormat = bColor ? EnDataStreamElement::F_NORMUINT8_4_BGRA
                               : EnDataStreamElement::GetFormat(EnDataStreamElement::T_FLOAT32, uComponents, false);
    std::vector<u8> kBytes(size_t(uCount) * EnDataStreamElement::SizeOfFormat(uFormat), bColor ? 0xFF : 0);
    EnDataStreamRef* pkRef = pkMesh->AddStream(kEntry.m_kGenericSemantic, kEntry.m_uGenericIndex, uFormat, uCount,
                                               EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ,
                                               EnDataStream::USAGE_VERTEX, kBytes.data(), false, false);
    if (!pkRef)
        return false;
    // Each submesh reads the same vertices as it does from the mesh's first vertex stream.
    for (u32 uSub = 0; uSub < pkMesh->GetSubmeshCount(); ++uSub) {
        const EnDataStream::Region* pkRegion = pkVertexRef->GetRegionForSubmesh(uSub);
        pkRef->BindRegionToSubmesh(uSub, pkRegion ? *pkRegion : EnDataStream::Region{0, uCount});
    }
    return true;
}

bool SamePack(const EnSemanticAdapterTable::Entry& a, const EnSemanticAdapterTable::Entry& b)
{
    return a.m_kRendererSemantic == b.m_kRendererSemantic && a.m_uRendererIndex == b.m_uRendererIndex;
}

bool Names(const EnSemanticAdapterTable::Entry& kEntry, const EnDataStreamRef::Semantic& kSemantic)
{
    return !kEntry.m_kGenericSemantic.IsNull() && kEntry.m_kGenericSemantic == kSemantic.m_kName &&
           kEntry.m_uGenericIndex == kSemantic.m_uIndex;
}
} // namespace

bool EnMeshMaterialBinding::CreateBinding(CreateBindingContext& kContext, const EnSemanticAdapterTable& kTable)
{
    EnMesh* pkMesh = kContext.m_pkMesh;
    if (!pkMesh)
        return false;
    const u32 uEntries = kTable.GetEntryCount();

    // Entries the mesh lacks, before the walk, so that added streams are walked like the others.
    for (u32 i = 0; i < uEntries; ++i) {
        const EnSemanticAdapterTable::Entry& kEntry = kTable.GetEntry(i);
        if (kEntry.m_kGenericSemantic.IsNull() || pkMesh->ContainsData(kEntry.m_kGenericSemantic, kEntry.m_uGenericIndex))
            continue;
        if (AddDefaultData(pkMesh, kEntry)) {
            ZR_LOG_WARNING("%s> Semantic adapter table default data added to mesh (pointer: %p, name: %s): for "
                           "generic semantic %s:%d.\n",
                           WALK, static_cast<void*>(pkMesh), MeshName(pkMesh),
                           kEntry.m_kGenericSemantic.GetString(), kEntry.m_uGenericIndex);
            continue;
        }
        ZR_LOG_WARNING("%s> Semantic adapter table required data not found on mesh (pointer: %p, name: %s): Could "
                       "not find generic semantic %s:%d.\n",
                       WALK, static_cast<void*>(pkMesh), MeshName(pkMesh), kEntry.m_kGenericSemantic.GetString(),
                       kEntry.m_uGenericIndex);
        return false;
    }

    std::vector<bool> kUsed(uEntries, false);
    for (u32 uStream = 0; uStream < pkMesh->GetStreamRefCount(); ++uStream) {
        EnDataStreamRef* pkRef = pkMesh->GetStreamRefAt(uStream);
        EnDataStream* pkData = pkRef->GetDataStream();
        if (!pkData)
            continue;
        const u32 uElements = pkRef->GetElementDescCount() < pkData->GetElementDescCount()
                                  ? pkRef->GetElementDescCount()
                                  : pkData->GetElementDescCount();
        bool bProduced = false;
        for (u32 uElement = 0; uElement < uElements; ++uElement) {
            const EnDataStreamRef::Semantic& kSemantic = pkRef->GetSemanticAt(uElement);
            const EnDataStreamElement& kElement = pkData->GetElements().GetAt(uElement);
            for (u32 i = 0; i < uEntries; ++i) {
                const EnSemanticAdapterTable::Entry& kHead = kTable.GetEntry(i);
                // Entries past position 0 are taken with their pack's head; an input is fed once.
                if (kUsed[i] || kHead.m_uSharedPosition != 0 || !Names(kHead, kSemantic))
                    continue;
                u32 uComponents = kHead.m_uComponentCount;
                u32 uPackedFormat = kElement.m_uFormat;
                std::vector<u32> kPack{i};
                // The entries at positions 1, 2 ... read the elements that follow, of one data form.
                for (u32 uPosition = 1;; ++uPosition) {
                    u32 uNext = uEntries;
                    for (u32 k = 0; k < uEntries; ++k)
                        if (k != i && SamePack(kTable.GetEntry(k), kHead) &&
                            kTable.GetEntry(k).m_uSharedPosition == uPosition)
                            uNext = k;
                    if (uNext == uEntries)
                        break;
                    const EnSemanticAdapterTable::Entry& kPart = kTable.GetEntry(uNext);
                    const u32 uAt = uElement + uPosition;
                    if (uAt >= uElements || !Names(kPart, pkRef->GetSemanticAt(uAt))) {
                        ZR_LOG_WARNING("%s> Semantic adapter table packs elements out of order on mesh (pointer: "
                                       "%p, name: %s): renderer semantic %s:%d, position %u.\n",
                                       WALK, static_cast<void*>(pkMesh), MeshName(pkMesh),
                                       kHead.m_kRendererSemantic.GetString(), kHead.m_uRendererIndex, uPosition);
                        return false;
                    }
                    const u32 uPartFormat = pkData->GetElements().GetAt(uAt).m_uFormat;
                    const u32 uTotal = EnDataStreamElement::GetComponentCount(uPackedFormat) +
                                       EnDataStreamElement::GetComponentCount(uPartFormat);
                    const u32 uType = EnDataStreamElement::GetType(uPackedFormat);
                    const bool bNormalized = EnDataStreamElement::IsNormalized(uPackedFormat);
                    if (EnDataStreamElement::IsPacked(uPackedFormat) || EnDataStreamElement::IsPacked(uPartFormat) ||
                        uType != EnDataStreamElement::GetType(uPartFormat) ||
                        bNormalized != EnDataStreamElement::IsNormalized(uPartFormat) ||
                        uTotal > MAX_PACKED_COMPONENTS) {
                        ZR_LOG_WARNING("%s> Semantic adapter table mixes data forms in one element on mesh "
                                       "(pointer: %p, name: %s): renderer semantic %s:%d.\n",
                                       WALK, static_cast<void*>(pkMesh), MeshName(pkMesh),
                                       kHead.m_kRendererSemantic.GetString(), kHead.m_uRendererIndex);
                        return false;
                    }
                    uPackedFormat = EnDataStreamElement::GetFormat(uType, uTotal, bNormalized);
                    uComponents += kPart.m_uComponentCount;
                    kPack.push_back(uNext);
                }
                // An entry of the pack left over has a position that skips or repeats one.
                u32 uMembers = 0;
                for (u32 k = 0; k < uEntries; ++k)
                    if (SamePack(kTable.GetEntry(k), kHead) && !kTable.GetEntry(k).m_kGenericSemantic.IsNull())
                        ++uMembers;
                if (uMembers != kPack.size()) {
                    ZR_LOG_WARNING("%s> Semantic adapter table packs elements out of order on mesh (pointer: %p, "
                                   "name: %s): renderer semantic %s:%d, position %u.\n",
                                   WALK, static_cast<void*>(pkMesh), MeshName(pkMesh),
                                   kHead.m_kRendererSemantic.GetString(), kHead.m_uRendererIndex,
                                   u32(kPack.size()));
                    return false;
                }
                if (!kContext.CallBack_EndOfElementLoop(uStream, pkRef, kElement, uPackedFormat,
                                                        kHead.m_kRendererSemantic, kHead.m_uRendererIndex,
                                                        uComponents, kElement.m_uOffset))
                    return false;
                ++kContext.m_uiElementCount;
                bProduced = true;
                for (u32 k : kPack)
                    kUsed[k] = true;
            }
        }
        if (bProduced)
            ++kContext.m_uiCurrentStream;
    }
    return true;
}
