// EnAccumulator: the back-to-front sort (median-of-three quicksort on parallel arrays) and the alpha filter.
#include "engine/main/EnAccumulator.h"

#include "engine/main/EnCamera.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnViewerStrings.h"

//-----------------------------------------------------------------------------
// EnBackToFrontAccumulator
//-----------------------------------------------------------------------------

EnBackToFrontAccumulator::~EnBackToFrontAccumulator()
{
    EnMemAlignedFree(m_ppkSortObjects);
    EnMemFree(m_pfSortDepths);
}

EnObject* EnBackToFrontAccumulator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnBackToFrontAccumulator;
    EnObject::CopyMembers(pk, kProcess);
    return pk;
}

void EnBackToFrontAccumulator::RegisterObjectArray(EnPtrArray<EnAVObject>& kVisible)
{
    for (u32 i = 0; i < kVisible.GetSize(); ++i)
        if (EnAVObject* pk = kVisible.GetAt(i))
            m_kItems.Add(pk);
}

void EnBackToFrontAccumulator::DrawAtOnce(EnAVObject* pk)
{
    if (auto* pkObject = EnDynamicCast<EnRenderObject>(pk))
        pkObject->RenderImmediate(EnRenderObject::GetCurrentRenderer());
}

void EnBackToFrontAccumulator::FinishAccumulating()
{
    if (!EnRenderObject::GetCurrentRenderer())
        return;
    Sort();
    m_iCurrent = m_iSortCount;
    for (i32 i = m_iSortCount - 1; i >= 0; --i) {
        if (!m_ppkSortObjects[i])
            break;
        m_iCurrent = i;
        DrawAtOnce(m_ppkSortObjects[i]);
    }
    m_kItems.RemoveAll();
    m_iSortCount = 0;
    EnAccumulator::FinishAccumulating();
}

f32 EnBackToFrontAccumulator::Depth(const EnAVObject* pk, const EnPoint3& kDirection) const
{
    return kDirection.Dot(pk->GetWorldBound().m_kCenter);
}

void EnBackToFrontAccumulator::Sort()
{
    m_iSortCount = i32(m_kItems.GetSize());
    if (m_iSortCount == 0)
        return;
    if (m_iSortCapacity < m_iSortCount) {
        EnMemAlignedFree(m_ppkSortObjects);
        EnMemFree(m_pfSortDepths);
        m_ppkSortObjects = static_cast<EnAVObject**>(
            EnMemAlignedMalloc(sizeof(EnAVObject*) * size_t(m_iSortCount), alignof(EnAVObject*)));
        m_pfSortDepths = static_cast<f32*>(EnMemMalloc(sizeof(f32) * size_t(m_iSortCount)));
        m_iSortCapacity = m_iSortCount;
    }
    const EnPoint3 kDirection = m_pkCamera ? m_pkCamera->GetWorldDirection() : EnPoint3(1.0f, 0.0f, 0.0f);
    for (i32 i = 0; i < m_iSortCount; ++i) {
        m_ppkSortObjects[i] = m_kItems.GetAt(u32(i));
        m_pfSortDepths[i] = Depth(m_ppkSortObjects[i], kDirection);
    }
    SortRange(0, m_iSortCount - 1);
}

void EnBackToFrontAccumulator::SortRange(i32 lo, i32 hi)
{
    f32* d = m_pfSortDepths;
    while (lo < hi) {
        const f32 a = d[lo], m = d[(lo + hi) >> 1], b = d[hi];
        const f32 fPivot = m > a ? (m < b ? m : (a >= b ? a : b)) : (a < b ? a : (m >= b ? m : b));
        i32 i = lo - 1, j = hi + 1;
        for (;;) {
            do
                --j;
            while (d[j] > fPivot);
            do
                ++i;
            while (d[i] < fPivot);
            if (i >= j)
                break;
            const f32 f = d[i];
            d[i] = d[j];
            d[j] = f;
            EnAVObject* pk = m_ppkSortObjects[i];
            m_ppkSortObjects[i] = m_ppkSortObjects[j];
            m_ppkSortObjects[j] = pk;
        }
        if (j == hi) {
            --hi;
        } else {
            SortRange(lo, j);
            lo = j + 1;
        }
    }
}

void EnBackToFrontAccumulator::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
}

void EnBackToFrontAccumulator::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnBackToFrontAccumulator::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnBackToFrontAccumulator::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
}

bool EnBackToFrontAccumulator::IsEqual(EnObject* pkOther)
{
    return EnObject::IsEqual(pkOther);
}

void EnBackToFrontAccumulator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
}

//-----------------------------------------------------------------------------
// EnAlphaAccumulator
//-----------------------------------------------------------------------------

EnObject* EnAlphaAccumulator::CreateObject(const char* const*, u32)
{
    return new EnAlphaAccumulator;
}

EnObject* EnAlphaAccumulator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnAlphaAccumulator;
    EnObject::CopyMembers(pk, kProcess);
    pk->m_bObserveNoSortHint = m_bObserveNoSortHint;
    pk->m_bSortByClosestPoint = m_bSortByClosestPoint;
    return pk;
}

void EnAlphaAccumulator::RegisterObjectArray(EnPtrArray<EnAVObject>& kVisible)
{
    for (u32 i = 0; i < kVisible.GetSize(); ++i) {
        EnAVObject* pk = kVisible.GetAt(i);
        if (!pk)
            continue;
        auto* pkObject = EnDynamicCast<EnRenderObject>(pk);
        EnPropertyState* pkState = pkObject ? pkObject->GetPropertyState() : nullptr;
        auto* pkAlpha = pkState ? static_cast<EnAlphaProperty*>(pkState->GetProperty(EnProperty::ALPHA)) : nullptr;
        if (!pkAlpha || !pkAlpha->GetAlphaBlending() || (m_bObserveNoSortHint && pkAlpha->GetNoSorter()) ||
            pk->GetFlag(EnAVObject::FLAG_NO_SORT))
            DrawAtOnce(pk);
        else
            m_kItems.Add(pk);
    }
}

f32 EnAlphaAccumulator::Depth(const EnAVObject* pk, const EnPoint3& kDirection) const
{
    const f32 f = EnBackToFrontAccumulator::Depth(pk, kDirection);
    return m_bSortByClosestPoint ? f - pk->GetWorldBound().m_fRadius : f;
}

void EnAlphaAccumulator::StreamLoad(EnStream& kStream)
{
    EnBackToFrontAccumulator::StreamLoad(kStream);
}

void EnAlphaAccumulator::StreamLink(EnStream& kStream)
{
    EnBackToFrontAccumulator::StreamLink(kStream);
}

bool EnAlphaAccumulator::RegisterStreamables(EnStream& kStream)
{
    return EnBackToFrontAccumulator::RegisterStreamables(kStream);
}

void EnAlphaAccumulator::StreamSave(EnStream& kStream)
{
    EnBackToFrontAccumulator::StreamSave(kStream);
}

bool EnAlphaAccumulator::IsEqual(EnObject* pkOther)
{
    return EnBackToFrontAccumulator::IsEqual(pkOther);
}

void EnAlphaAccumulator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnBackToFrontAccumulator::GetViewerStrings(pkStrings);
}
