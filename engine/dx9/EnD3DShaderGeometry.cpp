// EnD3DShader, geometry: the mesh-material binding a shader makes when it binds a mesh, and the streams each draw
// binds from it.
#include "engine/dx9/EnD3DShader.h"

#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnDX9DataStream.h"
#include "engine/dx9/EnDX9MeshMaterialBinding.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/mesh/EnMesh.h"

bool EnD3DShader::BindGeometry(EnRenderObject* pkObject, void* pvMaterialInstance)
{
    EnMesh* pkMesh = EnDynamicCast<EnMesh>(pkObject);
    auto* pkInstance = static_cast<EnMaterialInstance*>(pvMaterialInstance);
    if (!pkMesh || !pkInstance)
        return false;
    pkInstance->UpdateSemanticAdapterTable(pkMesh);
    const EnSemanticAdapterTable& kTable =
        pkInstance->GetCachedShader() == this ? pkInstance->GetSemanticAdapterTable() : GetSemanticAdapterTable();
    EnPointer<EnDX9MeshMaterialBinding> spBinding =
        EnDX9MeshMaterialBinding::Create(pkMesh, kTable, m_bConvertBlendIndices);
    if (!spBinding)
        return false;
    RetainGeometryBinding(spBinding.Get());
    pkInstance->SetGeometryBinding(spBinding.Get());
    return true;
}

u32 EnD3DShader::PreRenderSubmesh(void* pvCall)
{
    auto* pkCall = static_cast<EnD3DRenderCall*>(pvCall);
    if (!pkCall || !pkCall->m_pkBinding || !pkCall->m_pkMesh || !m_pkDevice)
        return 0;
    const EnDX9MeshMaterialBinding* pkBinding = pkCall->m_pkBinding;
    EnMesh* pkMesh = pkCall->m_pkMesh;
    if (EnDataStreamRef* pkIndex = pkBinding->GetIndexStream()) {
        if (auto* pkData = EnDynamicCast<EnDX9DataStream>(pkIndex->GetDataStream())) {
            pkData->UpdateFromSystemCopy(false);
            m_pkDevice->SetIndices(pkData->GetIndexBuffer());
        }
    }
    const bool bInstanced = pkMesh->GetInstancingEnabled();
    // The instances drawn are those of the instance-data stream; a culled mesh's source transforms (also one value
    // per instance) count every active instance, the visible ones too.
    u32 uInstances = 1;
    if (bInstanced)
        if (const EnDataStreamRef* pkRef = pkMesh->FindStreamBySemantic("INSTANCETRANSFORMS", 0))
            if (const EnDataStream::Region* pkRegion = pkRef->GetRegionForSubmesh(pkCall->m_uSubmesh))
                uInstances = pkRegion->m_uCount;
    for (u32 uSlot = 0; uSlot < pkBinding->GetStreamCount(); ++uSlot) {
        EnDataStreamRef* pkRef = pkMesh->GetStreamRefAt(pkBinding->GetStreams()[uSlot]);
        auto* pkData = pkRef ? EnDynamicCast<EnDX9DataStream>(pkRef->GetDataStream()) : nullptr;
        if (!pkData)
            continue;
        pkData->UpdateFromSystemCopy(false);
        const EnDataStream::Region* pkRegion = pkRef->GetRegionForSubmesh(pkCall->m_uSubmesh);
        // A stream of one shared element feeds every vertex the same value.
        const u32 uStride = pkData->GetCount() == 1 ? 0 : pkData->GetStride();
        if (bInstanced)
            m_pkDevice->SetStreamSourceFreq(uSlot, pkRef->IsPerInstance() ? (D3DSTREAMSOURCE_INSTANCEDATA | 1u)
                                                                         : (D3DSTREAMSOURCE_INDEXEDDATA | uInstances));
        const u32 uStart = pkRegion ? pkRegion->m_uStart : 0;
        m_pkDevice->SetStreamSource(uSlot, pkData->GetVertexBuffer(),
                                    uStart * pkData->GetStride() + pkData->GetBufferOffset(), uStride);
    }
    return 0;
}
