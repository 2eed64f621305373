// EnGeomMorpherController: its file record in each older layout, the items rebuilt from the morph targets of older
// files, and the binding queries. EnMultiTargetTransformController: its older target list read and dropped.
#include "engine/animation/EnGeomMorpherController.h"

#include "engine/main/EnAVObject.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cctype>
#include <cfloat>

namespace
{
bool MorpherNamesMatch(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}
} // namespace

EnObject* EnGeomMorpherController::CreateObject(const char* const*, u32)
{
    return new EnGeomMorpherController;
}

bool EnGeomMorpherController::HasRequiredTargetType() const
{
    return m_pkTarget && EnObject::IsKindOf(&EnClassRecords::EnGeometry, m_pkTarget) != nullptr;
}

u16 EnGeomMorpherController::GetInterpolatorCount() const
{
    return m_spMorphData ? u16(m_spMorphData->GetNumTargets()) : 0;
}

const char* EnGeomMorpherController::GetInterpolatorID(u16 uIndex) const
{
    const EnMorphData::MorphTarget* pk = m_spMorphData ? m_spMorphData->GetTarget(uIndex) : nullptr;
    return pk ? pk->m_kName.GetString() : nullptr;
}

u16 EnGeomMorpherController::GetInterpolatorIndex(const EnFixedString& kID) const
{
    if (kID.IsNull() || !m_spMorphData)
        return INVALID_INDEX;
    for (u32 i = 0; i < m_spMorphData->GetNumTargets(); ++i) {
        const char* pc = m_spMorphData->GetTarget(i)->m_kName.GetString();
        if (pc && MorpherNamesMatch(pc, kID.GetString()))
            return u16(i);
    }
    return INVALID_INDEX;
}

EnInterpolator* EnGeomMorpherController::GetInterpolator(u16 uIndex) const
{
    return uIndex < m_kItems.size() ? m_kItems[uIndex].m_spInterpolator.Get() : nullptr;
}

void EnGeomMorpherController::SetInterpolator(EnInterpolator* pkInterpolator, u16 uIndex)
{
    if (uIndex < m_kItems.size())
        m_kItems[uIndex].m_spInterpolator = pkInterpolator;
}

void EnGeomMorpherController::ResetTimeExtrema()
{
    if (IsManagerControlled())
        return;
    f32 fLo = FLT_MAX, fHi = -FLT_MAX;
    for (const Item& k : m_kItems) {
        if (!k.m_spInterpolator)
            continue;
        f32 fBegin = fLo, fEnd = fHi;
        k.m_spInterpolator->GetActiveTimeRange(fBegin, fEnd);
        fLo = fBegin < fLo ? fBegin : fLo;
        fHi = fEnd > fHi ? fEnd : fHi;
    }
    SetKeyTimes(fLo, fHi);
}

void EnGeomMorpherController::GuaranteeTimeRange(f32 fStart, f32 fEnd)
{
    for (const Item& k : m_kItems)
        if (k.m_spInterpolator)
            k.m_spInterpolator->GuaranteeTimeRange(fStart, fEnd);
}

bool EnGeomMorpherController::InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16) const
{
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

void EnGeomMorpherController::StreamLoad(EnStream& kStream)
{
    EnInterpController::StreamLoad(kStream);
    kStream.Read(m_uMorpherFlags);
    kStream.ReadLinkID(); // the morph data
    u8 uAlways = 0;
    kStream.Read(uAlways);
    m_bAlwaysUpdate = uAlways != 0;
    m_uLoadedVersion = kStream.GetFileVersion();
    m_uLoadedLinks = 0;
    m_kItems.clear();
    if (m_uLoadedVersion <= EnStreamVersion(10, 1, 0, 103))
        return;
    u32 uCount = 0;
    kStream.Read(uCount);
    const bool bItems = m_uLoadedVersion > EnStreamVersion(20, 1, 0, 2);
    if (!kStream.CheckCount16(uCount, "morpher interpolators") ||
        !kStream.CheckRoom(u64(uCount) * (bItems ? 8 : 4), "morpher interpolators"))
        return;
    for (u32 i = 0; i < uCount; ++i) {
        kStream.ReadLinkID();
        if (bItems) {
            Item k;
            kStream.Read(k.m_fWeight);
            m_kItems.push_back(k);
        }
    }
    m_uLoadedLinks = uCount;
}

void EnGeomMorpherController::StreamLink(EnStream& kStream)
{
    EnInterpController::StreamLink(kStream);
    m_spMorphData = EnDynamicCast<EnMorphData>(kStream.ResolveLinkID());
    // Every stored link is consumed, so the links of later objects stay in place.
    std::vector<EnInterpolator*> kLinked;
    for (u32 i = 0; i < m_uLoadedLinks; ++i)
        kLinked.push_back(EnDynamicCast<EnInterpolator>(kStream.ResolveLinkID()));
    if (m_uLoadedVersion > EnStreamVersion(20, 1, 0, 2)) {
        for (size_t i = 0; i < m_kItems.size() && i < kLinked.size(); ++i)
            m_kItems[i].m_spInterpolator = kLinked[i];
    } else {
        // Older files keep their weights (and, before 10.1.0.104, their interpolators) in the morph targets.
        m_kItems.clear();
        const u32 uTargets = m_spMorphData ? m_spMorphData->GetNumTargets() : 0;
        for (u32 i = 0; i < uTargets; ++i) {
            const EnMorphData::MorphTarget* pkTarget = m_spMorphData->GetTarget(i);
            Item k;
            k.m_fWeight = pkTarget->m_fLegacyWeight;
            if (m_uLoadedVersion < EnStreamVersion(10, 1, 0, 104))
                k.m_spInterpolator = pkTarget->m_spInterpolator;
            else if (i < kLinked.size())
                k.m_spInterpolator = kLinked[i];
            m_kItems.push_back(k);
        }
    }
    m_uLoadedLinks = 0;
}

bool EnGeomMorpherController::RegisterStreamables(EnStream& kStream)
{
    if (!EnInterpController::RegisterStreamables(kStream))
        return false;
    if (m_spMorphData)
        m_spMorphData->RegisterStreamables(kStream);
    for (const Item& k : m_kItems)
        if (k.m_spInterpolator)
            k.m_spInterpolator->RegisterStreamables(kStream);
    return true;
}

void EnGeomMorpherController::StreamSave(EnStream& kStream)
{
    // Written in the newest layout so that a file holding one loads back (an empty record would not).
    EnInterpController::StreamSave(kStream);
    kStream.Write(m_uMorpherFlags);
    kStream.SaveLinkID(m_spMorphData);
    kStream.Write(u8(m_bAlwaysUpdate ? 1 : 0));
    kStream.Write(u32(m_kItems.size()));
    for (const Item& k : m_kItems) {
        kStream.SaveLinkID(k.m_spInterpolator);
        kStream.Write(k.m_fWeight);
    }
}

bool EnGeomMorpherController::IsEqual(EnObject* pkOther)
{
    if (!EnInterpController::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnGeomMorpherController*>(pkOther);
    if (!m_spMorphData != !pk->m_spMorphData || (m_spMorphData && !m_spMorphData->IsEqual(pk->m_spMorphData)))
        return false;
    if (m_kItems.size() != pk->m_kItems.size())
        return false;
    for (size_t i = 0; i < m_kItems.size(); ++i) {
        EnInterpolator* a = m_kItems[i].m_spInterpolator;
        EnInterpolator* b = pk->m_kItems[i].m_spInterpolator;
        if (!a != !b || (a && !a->IsEqual(b)) || m_kItems[i].m_fWeight != pk->m_kItems[i].m_fWeight)
            return false;
    }
    return true;
}

void EnGeomMorpherController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnGeomMorpherController"));
}

//-----------------------------------------------------------------------------
// EnMultiTargetTransformController
//-----------------------------------------------------------------------------
void EnMultiTargetTransformController::RemoveLoadCallback(EnStream& kStream, EnRefArray<EnObject>& kTopObjects)
{
    if (kStream.GetFileVersion() > EnStreamVersion(20, 5, 0, 0))
        return;
    for (u32 i = 0; i < kTopObjects.GetCount(); ++i)
        if (EnObject* pk = kTopObjects.GetAt(i); pk && EnDynamicCast<EnObjectNET>(pk))
            RemoveFromScene(kStream, pk);
}

void EnMultiTargetTransformController::RemoveFromScene(EnStream& kStream, EnObject* pkObject)
{
    auto* pkAV = EnDynamicCast<EnAVObject>(pkObject);
    if (!pkAV)
        return;
    bool bChanged = false;
    for (EnTimeController* pk = pkAV->GetControllers(); pk;) {
        EnTimeController* pkNext = pk->GetNext();
        if (EnDynamicCast<EnMultiTargetTransformController>(pk)) {
            pk->ForgetTarget();
            pkAV->RemoveController(pk);
            bChanged = true;
        }
        pk = pkNext;
    }
    if (bChanged) {
        bool bSelective = false, bRigid = false;
        pkAV->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    }
    if (auto* pkNode = EnDynamicCast<EnNode>(pkAV))
        for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
            if (EnAVObject* pkChild = pkNode->GetAt(i))
                RemoveFromScene(kStream, pkChild);
}

EnObject* EnMultiTargetTransformController::CreateObject(const char* const*, u32)
{
    return new EnMultiTargetTransformController;
}

EnObject* EnMultiTargetTransformController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnMultiTargetTransformController;
    EnTimeController::CopyMembers(pk, kProcess);
    return pk;
}

void EnMultiTargetTransformController::StreamLoad(EnStream& kStream)
{
    EnInterpController::StreamLoad(kStream);
    if (kStream.GetFileVersion() > EnStreamVersion(20, 5, 0, 0))
        return;
    u16 uCount = 0;
    kStream.Read(uCount);
    if (!kStream.CheckRoom(u64(uCount) * 4, "multi-target controller targets"))
        return;
    for (u32 i = 0; i < uCount; ++i)
        kStream.ReadLinkedObject();
}

void EnMultiTargetTransformController::StreamSave(EnStream& kStream)
{
    EnInterpController::StreamSave(kStream);
}

void EnMultiTargetTransformController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnMultiTargetTransformController"));
}

bool EnMultiTargetTransformController::HasRequiredTargetType() const
{
    return EnDynamicCast<EnAVObject>(m_pkTarget) != nullptr;
}
