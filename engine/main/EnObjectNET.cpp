// EnObjectNET: names, sorted extra data, controller chains and their stream, clone and comparison steps.
#include "engine/main/EnObjectNET.h"

#include "engine/main/EnObjectArena.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstdio>
#include <cstring>


namespace
{
bool s_bCompareNames = true;

bool HandleLess(const char* a, const char* b)
{
    return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
}
} // namespace

void EnObjectNET::SetCompareNames(bool bCompare)
{
    s_bCompareNames = bCompare;
}

EnObjectNET::~EnObjectNET()
{
    RemoveAllExtraData();
    // A controller of the chain may be held elsewhere (a file's top object): it must not keep pointing here.
    for (EnTimeController* pk = m_spControllers; pk; pk = pk->GetNext())
        if (pk->GetTarget() == this)
            pk->ForgetTarget();
    m_spControllers = nullptr;
}

//-----------------------------------------------------------------------------
// extra data
//-----------------------------------------------------------------------------

namespace
{
// The array of a loaded object may lie in the load's arena.
void FreeExtraArray(EnExtraData** ppkArray, u16 uCapacity)
{
    const size_t uBytes = sizeof(EnExtraData*) * (uCapacity ? uCapacity : 1);
    if (!EnObjectArena::Give(ppkArray, uBytes))
        EnMemDelete(ppkArray, uBytes);
}
} // namespace


i32 EnObjectNET::FindExtraData(const char* pcHandle) const
{
    if (!pcHandle)
        return -1;
    i32 iLow = 0, iHigh = i32(m_uExtraDataCount) - 1;
    while (iLow <= iHigh) {
        i32 iMid = (iLow + iHigh) / 2;
        const char* pcMid = m_ppkExtra[iMid]->GetName();
        if (pcMid == pcHandle)
            return iMid;
        if (HandleLess(pcMid, pcHandle))
            iLow = iMid + 1;
        else
            iHigh = iMid - 1;
    }
    return -1;
}

void EnObjectNET::SetExtraDataSize(u16 uCapacity)
{
    const size_t uBytes = sizeof(EnExtraData*) * (uCapacity ? uCapacity : 1);
    void* pvNew = EnObjectArena::TakeForThread(uBytes);
    auto** ppkNew = static_cast<EnExtraData**>(pvNew ? pvNew : EnMemNew(uBytes));
    for (u32 i = 0; i < uCapacity; ++i)
        ppkNew[i] = nullptr;
    if (m_ppkExtra) {
        // Entries beyond the new capacity are dropped.
        for (u32 i = uCapacity; i < m_uExtraDataCount; ++i)
            EnDropRef(m_ppkExtra[i]);
        if (m_uExtraDataCount > uCapacity)
            m_uExtraDataCount = uCapacity;
        for (u32 i = 0; i < m_uExtraDataCount; ++i)
            ppkNew[i] = m_ppkExtra[i];
        FreeExtraArray(m_ppkExtra, m_uExtraDataCapacity);
    } else {
        m_uExtraDataCount = 0;
    }
    m_ppkExtra = ppkNew;
    m_uExtraDataCapacity = uCapacity;
}

bool EnObjectNET::InsertSorted(EnExtraData* pkData)
{
    if (m_uExtraDataCount == 0xFFFF) {
        ZR_LOG_ERROR("EnObjectNET::AddExtraData: %s cannot hold more than 65535 extra data\n",
                     m_kName.IsNull() ? "(unnamed)" : m_kName.GetString());
        return false;
    }
    if (m_uExtraDataCapacity == 0)
        SetExtraDataSize(1);
    else if (m_uExtraDataCount == m_uExtraDataCapacity)
        SetExtraDataSize(u16(m_uExtraDataCapacity * 2u + 1u > 0xFFFF ? 0xFFFF : m_uExtraDataCapacity * 2u + 1u));
    const char* pcName = pkData->GetName();
    u32 i = m_uExtraDataCount;
    while (i > 0 && HandleLess(pcName, m_ppkExtra[i - 1]->GetName())) {
        m_ppkExtra[i] = m_ppkExtra[i - 1];
        --i;
    }
    // A neighbour with the same name: undo the move and refuse.
    bool bDuplicate = (i > 0 && m_ppkExtra[i - 1]->GetName().GetString() == pcName) ||
                      (i < m_uExtraDataCount && m_ppkExtra[i + 1]->GetName().GetString() == pcName);
    if (bDuplicate) {
        for (u32 j = i; j < m_uExtraDataCount; ++j)
            m_ppkExtra[j] = m_ppkExtra[j + 1];
        m_ppkExtra[m_uExtraDataCount] = nullptr;
        // A refused object nobody else holds is deleted, as if it had been held for the call.
        EnAddRef(pkData);
        EnDropRef(pkData);
        return false;
    }
    m_ppkExtra[i] = pkData;
    pkData->IncRefCount();
    ++m_uExtraDataCount;
    return true;
}

bool EnObjectNET::AddExtraData(const EnFixedString& kName, EnExtraData* pkData)
{
    if (kName.IsNull() || !pkData)
        return false;
    if (!pkData->GetName().IsNull() && pkData->GetName() != kName)
        return false;
    if (pkData->GetName().IsNull())
        pkData->SetName(kName);
    return InsertSorted(pkData);
}

bool EnObjectNET::AddExtraDataAutoName(EnExtraData* pkData)
{
    if (!pkData)
        return false;
    const char* pcClass = pkData->GetName().IsNull() ? pkData->GetRTTI()->GetName() : nullptr;
    if (pcClass && pcClass[0]) {
        char acName[300];
        u32 uPrefix = 0;
        if (const char* pcAt = std::strstr(pcClass, "ExtraData"))
            uPrefix = u32(pcAt - pcClass);
        if (uPrefix >= 256)
            uPrefix = 0;
        std::memcpy(acName, pcClass, uPrefix);
        // The whole count is written: a name cut at three digits would collide with an earlier one and the
        // sorted insert would then throw the data away.
        std::snprintf(acName + uPrefix, sizeof acName - uPrefix, "ED%03u", u32(m_uExtraDataCount));
        pkData->SetName(EnFixedString(acName));
    }
    return InsertSorted(pkData);
}

EnExtraData* EnObjectNET::GetExtraData(const EnFixedString& kName) const
{
    i32 i = FindExtraData(kName);
    return i < 0 ? nullptr : m_ppkExtra[i];
}

bool EnObjectNET::RemoveExtraData(const EnFixedString& kName)
{
    i32 i = FindExtraData(kName);
    if (i < 0)
        return false;
    RemoveExtraDataAt(u32(i));
    return true;
}

void EnObjectNET::RemoveExtraDataAt(u32 uIndex)
{
    if (uIndex >= m_uExtraDataCount)
        return;
    EnExtraData* pkOld = m_ppkExtra[uIndex];
    for (u32 j = uIndex; j + 1 < m_uExtraDataCount; ++j)
        m_ppkExtra[j] = m_ppkExtra[j + 1];
    --m_uExtraDataCount;
    m_ppkExtra[m_uExtraDataCount] = nullptr;
    EnDropRef(pkOld);
}

void EnObjectNET::RemoveAllExtraData()
{
    while (m_uExtraDataCount > 0)
        RemoveExtraDataAt(m_uExtraDataCount - 1u);
    if (m_ppkExtra)
        FreeExtraArray(m_ppkExtra, m_uExtraDataCapacity);
    m_ppkExtra = nullptr;
    m_uExtraDataCapacity = 0;
}

//-----------------------------------------------------------------------------
// controllers
//-----------------------------------------------------------------------------

void EnObjectNET::PrependController(EnTimeController* pkController)
{
    if (!pkController)
        return;
    pkController->SetNext(m_spControllers);
    m_spControllers = pkController;
}

void EnObjectNET::RemoveController(EnTimeController* pkController)
{
    if (!pkController)
        return;
    EnPointer<EnTimeController> spKeep(pkController);
    if (m_spControllers == pkController) {
        m_spControllers = pkController->GetNext();
        pkController->SetNext(nullptr);
        return;
    }
    for (EnTimeController* pk = m_spControllers; pk; pk = pk->GetNext())
        if (pk->GetNext() == pkController) {
            pk->SetNext(pkController->GetNext());
            pkController->SetNext(nullptr);
            return;
        }
}

EnTimeController* EnObjectNET::GetController(const EnRTTI* pkRTTI) const
{
    for (EnTimeController* pk = m_spControllers; pk; pk = pk->GetNext())
        if (EnObject::IsKindOf(pkRTTI, pk))
            return pk;
    return nullptr;
}

//-----------------------------------------------------------------------------
// cloning
//-----------------------------------------------------------------------------

void EnObjectNET::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnObjectNET*>(pkClone);
    switch (kProcess.m_eCopyType) {
    case EnCloningProcess::COPY_EXACT:
        pk->m_kName = m_kName;
        break;
    case EnCloningProcess::COPY_UNIQUE:
        if (!m_kName.IsNull()) {
            u32 uLength = m_kName.GetLength();
            char* pcName = static_cast<char*>(EnMemMalloc(uLength + 2));
            std::memcpy(pcName, m_kName.GetString(), uLength);
            pcName[uLength] = kProcess.m_cAppendChar;
            pcName[uLength + 1] = '\0';
            pk->m_kName = EnFixedString(pcName);
            EnMemFree(pcName);
        }
        break;
    default:
        break;
    }
    for (u32 i = 0; i < m_uExtraDataCount; ++i)
        if (m_ppkExtra[i]->IsCloneable()) {
            EnPointer<EnObject> spData(m_ppkExtra[i]->CreateClone(kProcess));
            pk->AddExtraDataAutoName(static_cast<EnExtraData*>(spData.Get()));
        }
    if (m_spControllers)
        pk->m_spControllers = static_cast<EnTimeController*>(m_spControllers->CreateClone(kProcess));
}

void EnObjectNET::ProcessClone(EnCloningProcess& kProcess)
{
    EnObject::ProcessClone(kProcess);
    for (u32 i = 0; i < m_uExtraDataCount; ++i)
        m_ppkExtra[i]->ProcessClone(kProcess);
    if (m_spControllers)
        m_spControllers->ProcessClone(kProcess);
}

//-----------------------------------------------------------------------------
// stream
//-----------------------------------------------------------------------------

void EnObjectNET::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.LoadFixedString(m_kName);
    u32 uCount = kStream.ReadMultipleLinkIDs();
    kStream.CheckCount16(uCount, "extra-data count");
    kStream.ReadLinkID();
}

void EnObjectNET::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
    u32 uCount = kStream.GetNextLinkCount();
    if (uCount > 0xFFFF)
        uCount = 0; // refused while loading: the link pass never runs for such a file
    // Most loaded objects carry no extra data: an object that has none keeps no array.
    if (uCount > 0 || m_ppkExtra)
        SetExtraDataSize(u16(uCount));
    for (u32 i = 0; i < uCount; ++i)
        AddExtraDataAutoName(EnDynamicCast<EnExtraData>(kStream.ResolveLinkID()));
    m_spControllers = EnDynamicCast<EnTimeController>(kStream.ResolveLinkID());
}

void EnObjectNET::PostLinkObject(EnStream& kStream)
{
    EnObject::PostLinkObject(kStream);
    for (u32 i = m_uExtraDataCount; i-- > 0;)
        if (EnObject::IsExactKindOf(&EnVertWeightsExtraData::ms_RTTI, m_ppkExtra[i]))
            RemoveExtraDataAt(i);
}

bool EnObjectNET::RegisterStreamables(EnStream& kStream)
{
    // The name's place in the string index is asked for before the object's own registration, which overlaps it.
    kStream.PrefetchString(m_kName);
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    // The extra data's list is asked for before the name is looked up, so that the two misses overlap.
    if (m_uExtraDataCount)
        __builtin_prefetch(m_ppkExtra);
    kStream.RegisterName(m_kName);
    for (u32 i = 0; i < m_uExtraDataCount; ++i)
        if (m_ppkExtra[i]->IsStreamable())
            m_ppkExtra[i]->RegisterStreamables(kStream);
    for (EnTimeController* pk = m_spControllers; pk; pk = pk->GetNext())
        if (pk->IsStreamable()) {
            pk->RegisterStreamables(kStream);
            break;
        }
    return true;
}

void EnObjectNET::StreamSave(EnStream& kStream)
{
    // Only each extra datum's class and link id are read here: its first line is asked for first.
    for (u32 i = 0; i < m_uExtraDataCount; ++i)
        __builtin_prefetch(m_ppkExtra[i]);
    EnObject::StreamSave(kStream);
    u32 uStreamable = 0;
    for (u32 i = 0; i < m_uExtraDataCount; ++i)
        if (m_ppkExtra[i]->IsStreamable())
            ++uStreamable;
    EnTimeController* pkFirst = m_spControllers;
    while (pkFirst && !pkFirst->IsStreamable())
        pkFirst = pkFirst->GetNext();
    // The name, the count, the links of the streamable extra data (mostly all: then none is asked again) and the
    // first streamable controller's.
    if (u8* pu = kStream.TakeDirectRoom(4 * (3 + uStreamable))) {
        pu = EnStream::Put(pu, kStream.SharedStringIndex(m_kName));
        pu = EnStream::Put(pu, uStreamable);
        // Never more links than the room holds, whatever a second answer of IsStreamable says.
        u32 uLinks = 0;
        for (u32 i = 0; i < m_uExtraDataCount && uLinks < uStreamable; ++i)
            if (uStreamable == m_uExtraDataCount || m_ppkExtra[i]->IsStreamable()) {
                pu = EnStream::Put(pu, kStream.DirectLinkID(m_ppkExtra[i]));
                ++uLinks;
            }
        for (; uLinks < uStreamable; ++uLinks)
            pu = EnStream::Put(pu, EnStream::NULL_LINK_ID);
        EnStream::Put(pu, kStream.DirectLinkID(pkFirst));
        return;
    }
    kStream.SaveSharedString(m_kName);
    kStream.Write(uStreamable);
    for (u32 i = 0; i < m_uExtraDataCount; ++i)
        if (uStreamable == m_uExtraDataCount || m_ppkExtra[i]->IsStreamable())
            kStream.WriteLinkID(m_ppkExtra[i]);
    kStream.WriteLinkID(pkFirst);
}

bool EnObjectNET::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnObjectNET*>(pkOther);
    if (s_bCompareNames && m_kName != pk->m_kName)
        return false;
    // Streamable extra data, pairwise in array order.
    u32 i = 0, j = 0;
    for (;;) {
        while (i < m_uExtraDataCount && !m_ppkExtra[i]->IsStreamable())
            ++i;
        while (j < pk->m_uExtraDataCount && !pk->m_ppkExtra[j]->IsStreamable())
            ++j;
        bool bEndA = i == m_uExtraDataCount, bEndB = j == pk->m_uExtraDataCount;
        if (bEndA || bEndB) {
            if (bEndA != bEndB)
                return false;
            break;
        }
        if (!m_ppkExtra[i]->IsEqual(pk->m_ppkExtra[j]))
            return false;
        ++i;
        ++j;
    }
    EnTimeController* a = m_spControllers;
    EnTimeController* b = pk->m_spControllers;
    for (; a && b; a = a->GetNext(), b = b->GetNext())
        if (!a->IsEqual(b))
            return false;
    return a == nullptr && b == nullptr;
}

void EnObjectNET::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnObjectNET"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("m_kName", m_kName));
    for (u32 i = 0; i < m_uExtraDataCount; ++i)
        m_ppkExtra[i]->GetViewerStrings(pkStrings);
    for (EnTimeController* pk = m_spControllers; pk; pk = pk->GetNext())
        pk->GetViewerStrings(pkStrings);
}
