// EnSwitchNode: culling, detaching, streaming, cloning and viewer lines of the switch, level-of-detail and
// sort-adjust nodes.
#include "engine/main/EnSwitchNode.h"

#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

bool EnLODNode::ms_bLODEnabled = true;
i32 EnLODNode::ms_iGlobalLOD = -1;

namespace
{
// Sort-adjust nodes of older files carry the link of an accumulator, read and dropped.
constexpr u32 FIRST_WITHOUT_ACCUMULATOR = EnStreamVersion(20, 0, 0, 4);
} // namespace

//-----------------------------------------------------------------------------
// EnSwitchNode
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnSwitchNode, EnNode)

void EnSwitchNode::OnVisible(EnCullingProcess& kProcess)
{
    if (m_iIndex < 0)
        return;
    if (EnAVObject* pkChild = GetAt(u32(m_iIndex)))
        pkChild->Cull(kProcess);
}

void EnSwitchNode::ForgetMissingChild()
{
    if (m_iIndex >= 0 && !GetAt(u32(m_iIndex)))
        m_iIndex = NO_CHILD;
}

EnPointer<EnAVObject> EnSwitchNode::DetachChild(EnAVObject* pkChild)
{
    EnPointer<EnAVObject> sp = EnNode::DetachChild(pkChild);
    ForgetMissingChild();
    return sp;
}

EnPointer<EnAVObject> EnSwitchNode::DetachChildAt(u32 uIndex)
{
    EnPointer<EnAVObject> sp = EnNode::DetachChildAt(uIndex);
    ForgetMissingChild();
    return sp;
}

void EnSwitchNode::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnNode::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnSwitchNode*>(pkClone);
    pk->m_uSwitchFlags = m_uSwitchFlags;
    pk->m_iIndex = m_iIndex;
}

void EnSwitchNode::StreamLoad(EnStream& kStream)
{
    EnNode::StreamLoad(kStream);
    kStream.Read(m_uSwitchFlags);
    kStream.Read(m_iIndex);
}

void EnSwitchNode::StreamSave(EnStream& kStream)
{
    EnNode::StreamSave(kStream);
    kStream.Write(m_uSwitchFlags);
    kStream.Write(m_iIndex);
}

bool EnSwitchNode::IsEqual(EnObject* pkOther)
{
    return EnNode::IsEqual(pkOther) && static_cast<EnSwitchNode*>(pkOther)->m_iIndex == m_iIndex;
}

void EnSwitchNode::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnNode::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSwitchNode"));
    EnAppendViewerString(*pkStrings, EnViewerStringInt("m_iIndex", m_iIndex));
}

//-----------------------------------------------------------------------------
// EnLODNode
//-----------------------------------------------------------------------------

EnObject* EnLODNode::CreateObject(const char* const*, u32)
{
    return new EnLODNode;
}

EnObject* EnLODNode::CreateClone(EnCloningProcess& kProcess)
{
    EnLODNode* pkClone = new EnLODNode;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnLODNode::ProcessClone(EnCloningProcess& kProcess)
{
    EnSwitchNode::ProcessClone(kProcess);
}

void EnLODNode::OnVisible(EnCullingProcess& kProcess)
{
    if (m_bLODActive && ms_bLODEnabled && m_spLODData) {
        m_iIndex = m_spLODData->GetLODLevel(kProcess.GetCamera(), this);
        if (ms_iGlobalLOD >= 0)
            m_iIndex = m_spLODData->GetLODIndex(ms_iGlobalLOD);
    }
    while (m_iIndex >= 0 && (u32(m_iIndex) >= GetArrayCount() || !GetAt(u32(m_iIndex))))
        --m_iIndex;
    EnSwitchNode::OnVisible(kProcess);
}

void EnLODNode::UpdateWorldData()
{
    EnSwitchNode::UpdateWorldData();
    if (m_spLODData)
        m_spLODData->UpdateWorldData(this);
}

void EnLODNode::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnSwitchNode::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnLODNode*>(pkClone);
    if (m_spLODData)
        pk->m_spLODData = m_spLODData->Duplicate();
}

void EnLODNode::StreamLoad(EnStream& kStream)
{
    EnSwitchNode::StreamLoad(kStream);
    kStream.ReadLinkID();
}

void EnLODNode::StreamLink(EnStream& kStream)
{
    EnSwitchNode::StreamLink(kStream);
    m_spLODData = EnDynamicCast<EnLODData>(kStream.ResolveLinkID());
}

bool EnLODNode::RegisterStreamables(EnStream& kStream)
{
    if (!EnSwitchNode::RegisterStreamables(kStream))
        return false;
    if (m_spLODData)
        m_spLODData->RegisterStreamables(kStream);
    return true;
}

void EnLODNode::StreamSave(EnStream& kStream)
{
    EnSwitchNode::StreamSave(kStream);
    kStream.SaveLinkID(m_spLODData);
}

// Data of different classes pass: only data of one class can be compared.
bool EnLODNode::IsEqual(EnObject* pkOther)
{
    if (!EnSwitchNode::IsEqual(pkOther))
        return false;
    EnLODData* pkOtherData = static_cast<EnLODNode*>(pkOther)->m_spLODData;
    if (!m_spLODData || !pkOtherData)
        return !m_spLODData && !pkOtherData;
    if (m_spLODData->GetRTTI() != pkOtherData->GetRTTI())
        return true;
    return m_spLODData->IsEqual(pkOtherData);
}

void EnLODNode::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnSwitchNode::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnLODNode"));
    if (m_spLODData)
        m_spLODData->GetViewerStrings(pkStrings);
    else
        EnAppendViewerString(*pkStrings, EnViewerPlainString("NULL LOD Data"));
}

//-----------------------------------------------------------------------------
// EnSortAdjustNode
//-----------------------------------------------------------------------------

EnObject* EnSortAdjustNode::CreateObject(const char* const*, u32)
{
    return new EnSortAdjustNode;
}

EnObject* EnSortAdjustNode::CreateClone(EnCloningProcess& kProcess)
{
    EnSortAdjustNode* pkClone = new EnSortAdjustNode;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnSortAdjustNode::ProcessClone(EnCloningProcess& kProcess)
{
    EnNode::ProcessClone(kProcess);
}

void EnSortAdjustNode::StreamLink(EnStream& kStream)
{
    EnNode::StreamLink(kStream);
    if (kStream.GetFileVersion() < FIRST_WITHOUT_ACCUMULATOR)
        kStream.ResolveLinkID();
}

bool EnSortAdjustNode::RegisterStreamables(EnStream& kStream)
{
    return EnNode::RegisterStreamables(kStream);
}

void EnSortAdjustNode::OnVisible(EnCullingProcess& kProcess)
{
    EnCullingProcess::VisibleArray* pkVisible = kProcess.GetVisibleSet();
    const u32 uBefore = pkVisible ? pkVisible->GetSize() : 0;
    EnNode::OnVisible(kProcess);
    if (!pkVisible)
        return;
    for (u32 i = uBefore; i < pkVisible->GetSize(); ++i)
        if (EnAVObject* pk = pkVisible->GetAt(i))
            pk->SetFlag(EnAVObject::FLAG_NO_SORT, m_eSortingMode == SORTING_OFF);
}

void EnSortAdjustNode::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnNode::CopyMembers(pkClone, kProcess);
    static_cast<EnSortAdjustNode*>(pkClone)->m_eSortingMode = m_eSortingMode;
}

void EnSortAdjustNode::StreamLoad(EnStream& kStream)
{
    EnNode::StreamLoad(kStream);
    u32 uMode = 0;
    kStream.Read(uMode);
    m_eSortingMode = uMode == SORTING_OFF ? SORTING_OFF : SORTING_INHERIT;
    if (kStream.GetFileVersion() < FIRST_WITHOUT_ACCUMULATOR)
        kStream.ReadLinkID();
}

void EnSortAdjustNode::StreamSave(EnStream& kStream)
{
    EnNode::StreamSave(kStream);
    kStream.Write(u32(m_eSortingMode));
}

bool EnSortAdjustNode::IsEqual(EnObject* pkOther)
{
    return EnNode::IsEqual(pkOther) && static_cast<EnSortAdjustNode*>(pkOther)->m_eSortingMode == m_eSortingMode;
}

void EnSortAdjustNode::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnNode::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSortAdjustNode"));
}
