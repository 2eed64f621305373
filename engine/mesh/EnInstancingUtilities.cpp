// EnInstancingUtilities: counts, batches, bounds and the link-time check of instanced meshes; the culling kernel.
#include "engine/mesh/EnInstancingUtilities.h"

#include "core/ZrLogger.h"
#include "engine/frame/EnRenderer.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshModifier.h"

#include <algorithm>

#include <atomic>
#include <cstring>
#include <vector>

#include <xmmintrin.h>

namespace
{
constexpr u32 RECORD_BYTES = 48;
constexpr u32 CAPS_HARDWARE_INSTANCING = 0x20;

bool IsInstanced(const EnMesh* pkMesh)
{
    return pkMesh && pkMesh->GetInstancingEnabled();
}

u32 SumRanges(const EnMesh* pkMesh, const EnDataStreamRef* pkRef)
{
    if (!IsInstanced(pkMesh) || !pkRef)
        return 0;
    u32 uSum = 0;
    for (u32 k = 0; k < pkMesh->GetSubmeshCount(); ++k)
        if (const EnDataStream::Region* pk = pkRef->GetRegionForSubmesh(k))
            uSum += pk->m_uCount;
    return uSum;
}

u32 SetRanges(EnMesh* pkMesh, EnDataStreamRef* pkRef, u32 uCount)
{
    if (!IsInstanced(pkMesh))
        return 0;
    const u32 C = EnInstancingUtilities::GetInstancesPerBatch(pkMesh);
    u32 S = 0;
    for (u32 k = 0; pkRef && pkRef->GetDataStream() && k < pkMesh->GetSubmeshCount(); ++k) {
        const u16 uRegion = pkRef->GetRegionIndexForSubmesh(k);
        std::vector<EnDataStream::Region>& kRegions = pkRef->GetDataStream()->GetRegions();
        if (uRegion >= kRegions.size())
            continue;
        const u32 uRange = S >= uCount ? 0 : std::min(uCount - S, C);
        kRegions[uRegion].m_uCount = uRange;
        S += uRange;
    }
    pkMesh->UpdateCachedPrimitiveCount();
    return pkMesh->GetPrimitiveCount();
}
} // namespace

namespace EnInstancingUtilities
{
void PackInstanceTransform(const EnTransform& k, f32* pf)
{
    const f32 s = k.m_fScale;
    const f32 afT[3] = {k.m_kTranslate.m_fX, k.m_kTranslate.m_fY, k.m_kTranslate.m_fZ};
    for (u32 r = 0; r < 3; ++r) {
        for (u32 c = 0; c < 3; ++c)
            pf[r * 4 + c] = s * k.m_kRotate.m_afEntry[c][r];
        pf[r * 4 + 3] = afT[r];
    }
}

EnTransform UnpackInstanceTransform(const f32* pf)
{
    EnTransform k;
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            k.m_kRotate.m_afEntry[r][c] = pf[c * 4 + r];
    k.m_kTranslate = EnPoint3(pf[3], pf[7], pf[11]);
    k.m_fScale = 1.0f;
    return k;
}

u32 GetMaxInstanceCount(const EnMesh* pkMesh)
{
    const EnDataStreamRef* pk = IsInstanced(pkMesh) ? pkMesh->GetSourceTransformsRef() : nullptr;
    return pk && pk->GetDataStream() ? pk->GetDataStream()->GetCount() : 0;
}

u32 GetActiveInstanceCount(const EnMesh* pkMesh)
{
    return pkMesh ? SumRanges(pkMesh, pkMesh->GetSourceTransformsRef()) : 0;
}

u32 GetVisibleInstanceCount(const EnMesh* pkMesh)
{
    return pkMesh ? SumRanges(pkMesh, pkMesh->GetVisibleTransformsRef()) : 0;
}

u32 GetVisibleBatchCount(const EnMesh* pkMesh)
{
    const EnDataStreamRef* pkRef = IsInstanced(pkMesh) ? pkMesh->GetVisibleTransformsRef() : nullptr;
    u32 uBatches = 0;
    for (u32 k = 0; pkRef && k < pkMesh->GetSubmeshCount(); ++k)
        if (const EnDataStream::Region* pk = pkRef->GetRegionForSubmesh(k))
            uBatches += pk->m_uCount != 0;
    return uBatches;
}

u32 GetInstancesPerBatch(const EnMesh* pkMesh)
{
    if (!IsInstanced(pkMesh) || pkMesh->GetSubmeshCount() == 0)
        return 0;
    if (pkMesh->GetSubmeshCount() == 1)
        return GetMaxInstanceCount(pkMesh);
    const EnDataStreamRef* pkRef = pkMesh->GetSourceTransformsRef();
    const EnDataStream::Region* pk = pkRef ? pkRef->GetRegionForSubmesh(1) : nullptr;
    return pk ? pk->m_uStart : 0;
}

u32 GetIndicesPerInstance(const EnMesh* pkMesh)
{
    const EnDataStreamRef* pk = IsInstanced(pkMesh) ? pkMesh->FindStreamBySemantic("INDEX", 0) : nullptr;
    return pk && pk->GetDataStream() ? pk->GetDataStream()->GetCount() : 0;
}

u32 SetActiveInstanceCount(EnMesh* pkMesh, u32 uCount)
{
    return pkMesh ? SetRanges(pkMesh, pkMesh->GetSourceTransformsRef(), uCount) : 0;
}

u32 SetVisibleInstanceCount(EnMesh* pkMesh, u32 uCount)
{
    return pkMesh ? SetRanges(pkMesh, pkMesh->GetVisibleTransformsRef(), uCount) : 0;
}

bool ComputeWorldBound(EnMesh* pkMesh)
{
    const u32 uActive = GetActiveInstanceCount(pkMesh);
    EnDataStreamRef* pkRef = uActive ? pkMesh->GetSourceTransformsRef() : nullptr;
    EnDataStream* pkStream = pkRef ? pkRef->GetDataStream() : nullptr;
    const u8* p = pkStream && pkStream->GetStride() == RECORD_BYTES
                      ? static_cast<const u8*>(pkStream->Lock(EnDataStream::LOCK_READ))
                      : nullptr;
    if (!p)
        return false;
    EnBound kResult;
    const u32 n = std::min(uActive, pkStream->GetCount());
    for (u32 i = 0; i < n; ++i) {
        f32 af[12];
        std::memcpy(af, p + size_t(i) * RECORD_BYTES, sizeof af);
        EnBound k;
        k.Transform(pkMesh->GetModelBound(), UnpackInstanceTransform(af));
        if (i == 0)
            kResult = k;
        else
            kResult.Merge(k);
    }
    pkStream->Unlock(EnDataStream::LOCK_READ);
    pkMesh->SetWorldBound(kResult);
    return true;
}

EnDataStreamRef* CreateVisibleTransformsStream(EnMesh* pkMesh, u32 uCount)
{
    if (!pkMesh || uCount == 0)
        return nullptr;
    EnDataStreamElementSet kElements;
    for (u32 i = 0; i < 3; ++i)
        kElements.AddElement(EnDataStreamElement::F_FLOAT32_4);
    EnDataStream* pkStream = EnDataStream::CreateDataStream(
        kElements, uCount, EnDataStream::ACCESS_CPU_WRITE_VOLATILE | EnDataStream::ACCESS_GPU_READ,
        EnDataStream::USAGE_VERTEX);
    if (!pkStream)
        return nullptr;
    pkStream->SetStreamable(false);
    EnDataStreamRef* pkRef = pkMesh->AddStreamRef(pkStream, "INSTANCETRANSFORMS", 0, true);
    pkRef->BindSemanticToElementDescAt(1, "INSTANCETRANSFORMS", 1);
    pkRef->BindSemanticToElementDescAt(2, "INSTANCETRANSFORMS", 2);
    pkMesh->SetVisibleTransformsRef(pkRef);
    return pkRef;
}

void BindTransformRegions(EnMesh* pkMesh, const char* pcSemantic, u32 K, u32 P, u32 T)
{
    if (!pkMesh)
        return;
    for (u32 uIndex = 0; uIndex < 3; ++uIndex) {
        EnDataStreamRef* pkRef = pkMesh->FindStreamBySemantic(pcSemantic, uIndex);
        if (!pkRef)
            continue;
        for (u32 j = 0; j < K; ++j)
            pkRef->BindRegionToSubmesh(j, {j * P, j * P + P > T ? (T > j * P ? T - j * P : 0) : P});
    }
}

void RefreshInstancing(EnMesh* pkMesh)
{
    if (!IsInstanced(pkMesh))
        return;
    // Without index data there is nothing to draw per instance (and nothing DisableInstancing would accept).
    if (!pkMesh->FindStreamBySemantic("INDEX", 0)) {
        ZR_LOG_ERROR("EnInstancingUtilities: an instanced mesh without \"INDEX\" data is drawn once\n");
        for (const char* pc : {"TRANSFORMS", "INSTANCETRANSFORMS"})
            pkMesh->RemoveStreamRef(pkMesh->FindStreamBySemantic(pc, 0));
        pkMesh->SetInstancingEnabled(false);
        pkMesh->SetMaterialNeedsUpdate(true);
        return;
    }
    const EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    if (!pkRenderer || !(pkRenderer->GetFlags() & CAPS_HARDWARE_INSTANCING)) {
        DisableInstancing(pkMesh);
        return;
    }
    if (IsDuplicatedIndexLayout(pkMesh) &&
        CollapseDuplicatedIndices(pkMesh, pkMesh->FindStreamBySemantic("INDEX", 0)))
        CollapseToOneBatch(pkMesh);
}

bool DisableInstancing(EnMesh* pkMesh)
{
    if (!IsInstanced(pkMesh) || !pkMesh->FindStreamBySemantic("INDEX", 0))
        return false;
    if (IsDuplicatedIndexLayout(pkMesh))
        CollapseDuplicatedIndices(pkMesh, pkMesh->FindStreamBySemantic("INDEX", 0));
    // Before a modifier has bound them, the references are those the file names.
    EnDataStreamRef* pkVisible = pkMesh->GetVisibleTransformsRef();
    if (!pkVisible)
        pkVisible = pkMesh->FindStreamBySemantic("INSTANCETRANSFORMS", 0);
    EnDataStreamRef* pkSource = pkMesh->GetSourceTransformsRef();
    if (!pkSource)
        pkSource = pkMesh->FindStreamBySemantic("TRANSFORMS", 0);
    if (!pkSource)
        pkSource = pkVisible;
    pkMesh->RemoveStreamRef(pkSource);
    if (pkVisible && pkVisible != pkSource)
        pkMesh->RemoveStreamRef(pkVisible);
    if (EnMeshModifier* pk = pkMesh->GetModifierByType(&EnClassRecords::EnInstancingMeshModifier)) {
        pkMesh->DetachModifier(pk);
        pkMesh->RemoveModifier(pk);
    }
    pkMesh->SetInstancingEnabled(false);
    // The material option "TRANSFORM_INSTANCED" no longer applies.
    pkMesh->SetMaterialNeedsUpdate(true);
    return true;
}

u32 GetTotalIndexCount(const EnDataStreamRef* pkRef)
{
    const EnDataStream* pk = pkRef ? pkRef->GetDataStream() : nullptr;
    u32 uSum = 0;
    for (u32 i = 0; pk && i < pk->GetRegionCount(); ++i)
        uSum += pk->GetRegion(i).m_uCount;
    return uSum;
}

bool IsDuplicatedIndexLayout(const EnMesh* pkMesh)
{
    const EnDataStreamRef* pk = pkMesh ? pkMesh->FindStreamBySemantic("INDEX", 0) : nullptr;
    return pk && pk->GetDataStream() && pk->GetDataStream()->GetRegionCount() == 3;
}

bool CollapseDuplicatedIndices(EnMesh* pkMesh, EnDataStreamRef* pkIndexRef)
{
    EnDataStream* pkOld = pkIndexRef ? pkIndexRef->GetDataStream() : nullptr;
    const u32 c = GetInstancesPerBatch(pkMesh);
    if (!pkOld || !c || !pkOld->GetStride() || !(pkOld->GetAccessMask() & EnDataStream::ACCESS_CPU_READ) ||
        !pkOld->GetElementDescCount())
        return false;
    const u32 T = pkOld->GetCount(), n = T / c;
    const void* pv = pkOld->Lock(EnDataStream::LOCK_READ);
    if (!pv)
        return false;
    const u8 uAccess = u8(pkOld->GetAccessMask() & ~EnDataStream::ACCESS_CPU_WRITE_STATIC_INITIALIZED);
    EnDataStream* pkNew = EnDataStream::CreateSingleElementDataStream(
        pkOld->GetElements().GetAt(0).m_uFormat, n, uAccess, EnDataStream::USAGE_VERTEX_INDEX, pv, false);
    pkOld->Unlock(EnDataStream::LOCK_READ);
    if (!pkNew)
        return false;
    pkIndexRef->SetDataStream(pkNew);
    pkMesh->SetSubmeshCount(1);
    pkIndexRef->BindRegionToSubmesh(0, {0, n});
    return true;
}

void CollapseToOneBatch(EnMesh* pkMesh)
{
    const u32 b = GetMaxInstanceCount(pkMesh);
    for (const char* pc : {"TRANSFORMS", "INSTANCETRANSFORMS"})
        for (u32 i = 0; i < 3; ++i)
            if (EnDataStreamRef* pkRef = pkMesh->FindStreamBySemantic(pc, i))
                if (EnDataStream* pk = pkRef->GetDataStream())
                    pk->GetRegions().clear();
    BindTransformRegions(pkMesh, "TRANSFORMS", 1, b, b);
    BindTransformRegions(pkMesh, "INSTANCETRANSFORMS", 1, b, b);
}
} // namespace EnInstancingUtilities

//-----------------------------------------------------------------------------
// culling
//-----------------------------------------------------------------------------

bool EnInstanceCullingKernel::IsVisible(const f32* pf, f32 fScale, const EnBound& kBound, const f32 (*pafPlanes)[4])
{
    // The bound placed by the transform whose rotation is the record's transpose over the scale, as EnBound::Transform
    // places it (translation + (rotation x centre) x scale), term by term in the same order, without building the
    // transform: this runs once per instance.
    const f32 fInverse = 1.0f / (fScale + 1.1920929e-7f);
    const EnPoint3& c = kBound.m_kCenter;
    const f32 afRotated[3] = {
        pf[0] * fInverse * c.m_fX + pf[4] * fInverse * c.m_fY + pf[8] * fInverse * c.m_fZ,
        pf[1] * fInverse * c.m_fX + pf[5] * fInverse * c.m_fY + pf[9] * fInverse * c.m_fZ,
        pf[2] * fInverse * c.m_fX + pf[6] * fInverse * c.m_fY + pf[10] * fInverse * c.m_fZ};
    const f32 fX = pf[3] + afRotated[0] * fScale, fY = pf[7] + afRotated[1] * fScale,
              fZ = pf[11] + afRotated[2] * fScale;
    const f32 fRadius = fScale * kBound.m_fRadius;
    bool bVisible = true;
    for (u32 p = 0; p < 6; ++p) {
        const f32 d = pafPlanes[p][0] * fX + pafPlanes[p][1] * fY + pafPlanes[p][2] * fZ - pafPlanes[p][3];
        bVisible &= !(d <= -fRadius);
    }
    return bVisible;
}

namespace
{
// The six planes in lanes, so that one instance meets four planes in each step: planes 0-3, then 4, 5 and again 0, 1
// (a repeated plane culls what it culled already). Each lane sums as IsVisible does, term by term in its order
// (no multiply-add), so the answers are the same bit for bit.
struct EnCullingPlaneLanes
{
    __m128 m_akNormalX[2], m_akNormalY[2], m_akNormalZ[2], m_akConstant[2];
};

EnCullingPlaneLanes LanesOf(const f32 (*pafPlanes)[4])
{
    constexpr u32 LANE_PLANES[8] = {0, 1, 2, 3, 4, 5, 0, 1};
    alignas(16) f32 af[4][8];
    for (u32 i = 0; i < 8; ++i)
        for (u32 k = 0; k < 4; ++k)
            af[k][i] = pafPlanes[LANE_PLANES[i]][k];
    EnCullingPlaneLanes kLanes;
    for (u32 h = 0; h < 2; ++h) {
        kLanes.m_akNormalX[h] = _mm_load_ps(&af[0][4 * h]);
        kLanes.m_akNormalY[h] = _mm_load_ps(&af[1][4 * h]);
        kLanes.m_akNormalZ[h] = _mm_load_ps(&af[2][4 * h]);
        kLanes.m_akConstant[h] = _mm_load_ps(&af[3][4 * h]);
    }
    return kLanes;
}
} // namespace

void EnInstanceCullingKernel::Execute(const EnSluiceBlock& kBlock)
{
    if (kBlock.GetInputCount() < 5 || kBlock.GetOutputCount() < 2)
        return;
    const EnSluiceRange& kSource = kBlock.GetInput(0);
    const u8* pSource = kSource.GetElements<u8>();
    const auto* pkBound = kBlock.GetInput(1).GetElements<EnBound>();
    const auto* pafPlanes = kBlock.GetInput(2).GetElements<f32[4]>();
    auto* pkCounter = kBlock.GetInput(3).GetElements<std::atomic<u32>>();
    const f32* pfScales = kBlock.GetInput(4).GetElements<f32>();
    const EnSluiceRange& kVisible = kBlock.GetOutput(0);
    u8* pScratch = kBlock.GetOutput(1).GetElements<u8>();
    if (!pSource || !pkBound || !pafPlanes || !pkCounter || !pScratch || !kVisible.m_pData)
        return;
    // IsVisible's arithmetic, with the bound and the planes read once a block rather than once an instance.
    const EnCullingPlaneLanes kLanes = LanesOf(pafPlanes);
    const __m128 kCenterX = _mm_set1_ps(pkBound->m_kCenter.m_fX), kCenterY = _mm_set1_ps(pkBound->m_kCenter.m_fY),
                 kCenterZ = _mm_set1_ps(pkBound->m_kCenter.m_fZ);
    const f32 fBoundRadius = pkBound->m_fRadius;
    const u32 n = kSource.m_uCount;
    const size_t uStride = kSource.m_uStride;
    f32* pfScratch = reinterpret_cast<f32*>(pScratch);
    u32 v = 0;
    for (u32 i = 0; i < n; ++i) {
        const f32* pf = reinterpret_cast<const f32*>(pSource + size_t(i) * uStride);
        const f32 fScale = pfScales ? pfScales[i] : 1.0f;
        const __m128 kInverse = _mm_set1_ps(1.0f / (fScale + 1.1920929e-7f));
        // Lanes 0-2 of the rows are the rotation's columns, lane 3 the translation.
        const __m128 kRow0 = _mm_loadu_ps(pf), kRow1 = _mm_loadu_ps(pf + 4), kRow2 = _mm_loadu_ps(pf + 8);
        const __m128 kRotated =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(kRow0, kInverse), kCenterX),
                                  _mm_mul_ps(_mm_mul_ps(kRow1, kInverse), kCenterY)),
                       _mm_mul_ps(_mm_mul_ps(kRow2, kInverse), kCenterZ));
        alignas(16) f32 afRotated[4];
        _mm_store_ps(afRotated, kRotated);
        const __m128 kX = _mm_set1_ps(pf[3] + afRotated[0] * fScale), kY = _mm_set1_ps(pf[7] + afRotated[1] * fScale),
                     kZ = _mm_set1_ps(pf[11] + afRotated[2] * fScale);
        const __m128 kLimit = _mm_set1_ps(-(fScale * fBoundRadius));
        __m128 kCulled = _mm_setzero_ps();
        for (u32 h = 0; h < 2; ++h) {
            const __m128 d = _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(kLanes.m_akNormalX[h], kX),
                                                              _mm_mul_ps(kLanes.m_akNormalY[h], kY)),
                                                   _mm_mul_ps(kLanes.m_akNormalZ[h], kZ)),
                                        kLanes.m_akConstant[h]);
            kCulled = _mm_or_ps(kCulled, _mm_cmple_ps(d, kLimit));
        }
        if (_mm_movemask_ps(kCulled))
            continue;
        f32* pfOut = pfScratch + size_t(v) * 12;
        _mm_storeu_ps(pfOut, kRow0);
        _mm_storeu_ps(pfOut + 4, kRow1);
        _mm_storeu_ps(pfOut + 8, kRow2);
        ++v;
    }
    if (!v)
        return;
    // One reservation per block: the blocks' ranges of the visible stream are disjoint, and each source slot is
    // counted once, so they end within the visible stream, which holds at least the active count.
    const u32 P = pkCounter->fetch_add(v, std::memory_order_relaxed);
    std::memcpy(kVisible.m_pData + size_t(P) * RECORD_BYTES, pScratch, size_t(v) * RECORD_BYTES);
}

void EnInstanceCullingKernel::SplitTask(EnSluiceTask* pkTask, u32 uActive, u32 uWorkers)
{
    if (!pkTask)
        return;
    const u32 uUnits = uWorkers + 1;
    u32 uUnit = (uActive + uUnits - 1) / uUnits;
    if (uUnit < MIN_UNIT)
        uUnit = MIN_UNIT;
    pkTask->SetBlockSize(i32(uUnit));
    pkTask->SetBlocksPerJob(1);
}
