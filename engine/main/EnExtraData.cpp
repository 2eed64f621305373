// EnExtraData: name streaming, cloning and comparison of extra data, and the values of every kind.
//
// Sections: owned text lists (strings and switch strings); owned 4-byte value lists (floats and integers); the base,
// EnExtraData; one string, EnStringExtraData; one value: EnBinaryExtraData, EnIntegerExtraData, EnFloatExtraData,
// EnBooleanExtraData, EnVectorExtraData, EnColorExtraData; lists: EnStringsExtraData, EnSwitchStringExtraData,
// EnFloatsExtraData, EnIntegersExtraData; vertex weights, EnVertWeightsExtraData.
#include "engine/main/EnExtraData.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>

namespace
{
//-----------------------------------------------------------------------------
// Owned text lists (strings and switch strings)
//-----------------------------------------------------------------------------

char* CopyText(const char* pc)
{
    if (!pc)
        return nullptr;
    const size_t uLength = std::strlen(pc);
    char* pcCopy = static_cast<char*>(EnMemMalloc(uLength + 1));
    std::memcpy(pcCopy, pc, uLength + 1);
    return pcCopy;
}

// The engine allocator's plain blocks are only 4-byte aligned: the pointer arrays ask for their alignment.
char** NewTextArray(u32 uCount)
{
    return static_cast<char**>(EnMemAlignedMalloc(sizeof(char*) * uCount, alignof(char*)));
}

void FreeTexts(char**& ppc, u32& uSize)
{
    if (ppc)
        for (u32 i = 0; i < uSize; ++i)
            EnMemFree(ppc[i]);
    EnMemAlignedFree(ppc);
    ppc = nullptr;
    uSize = 0;
}

void CopyTexts(char**& ppc, u32& uSize, u32 uNewSize, const char* const* ppcSource)
{
    FreeTexts(ppc, uSize);
    if (!ppcSource || uNewSize == 0)
        return;
    ppc = NewTextArray(uNewSize);
    for (u32 i = 0; i < uNewSize; ++i)
        ppc[i] = CopyText(ppcSource[i]);
    uSize = uNewSize;
}

// Each entry holds at least its 4-byte length, so a count the data cannot hold fails before anything is allocated.
void LoadTexts(EnStream& kStream, char**& ppc, u32& uSize, const char* pcWhat)
{
    FreeTexts(ppc, uSize);
    u32 uCount = 0;
    kStream.Read(uCount);
    if (uCount == 0 || !kStream.CheckRoom(u64(uCount) * 4, pcWhat))
        return;
    ppc = NewTextArray(uCount);
    for (u32 i = 0; i < uCount; ++i)
        ppc[i] = nullptr;
    uSize = uCount;
    for (u32 i = 0; i < uCount && !kStream.HasFailed(); ++i)
        ppc[i] = kStream.LoadCString();
}

void SaveTexts(EnStream& kStream, char* const* ppc, u32 uSize)
{
    kStream.Write(uSize);
    for (u32 i = 0; i < uSize; ++i)
        kStream.SaveCString(ppc ? ppc[i] : nullptr);
}

bool EqualTexts(char* const* ppcA, char* const* ppcB, u32 uSize)
{
    if (!ppcA || !ppcB)
        return ppcA == ppcB;
    for (u32 i = 0; i < uSize; ++i) {
        if (!ppcA[i] || !ppcB[i]) {
            if (ppcA[i] != ppcB[i])
                return false;
        } else if (std::strcmp(ppcA[i], ppcB[i]) != 0) {
            return false;
        }
    }
    return true;
}

void AppendTextLines(EnViewerStringArray& kStrings, char* const* ppc, u32 uSize)
{
    EnAppendViewerString(kStrings, EnViewerStringUInt("m_uiSize", uSize));
    for (u32 i = 0; i < uSize; ++i)
        EnAppendViewerString(kStrings, EnViewerStringText("m_ppcValue[i]", ppc ? ppc[i] : nullptr));
}

//-----------------------------------------------------------------------------
// Owned 4-byte value lists (floats and integers)
//-----------------------------------------------------------------------------

template <class T>
void FreeValues(T*& p, u32& uSize)
{
    EnMemFree(p);
    p = nullptr;
    uSize = 0;
}

template <class T>
void CopyValues(T*& p, u32& uSize, u32 uNewSize, const T* pSource)
{
    FreeValues(p, uSize);
    if (!pSource || uNewSize == 0)
        return;
    p = static_cast<T*>(EnMemMalloc(sizeof(T) * uNewSize));
    std::memcpy(p, pSource, sizeof(T) * uNewSize);
    uSize = uNewSize;
}

template <class T>
void LoadValues(EnStream& kStream, T*& p, u32& uSize, const char* pcWhat)
{
    FreeValues(p, uSize);
    u32 uCount = 0;
    kStream.Read(uCount);
    if (uCount == 0 || !kStream.CheckRoom(u64(uCount) * sizeof(T), pcWhat))
        return;
    p = static_cast<T*>(EnMemMalloc(sizeof(T) * uCount));
    std::memset(p, 0, sizeof(T) * uCount);
    uSize = uCount;
    kStream.ReadArray(p, uCount);
}

template <class T>
bool EqualValues(const T* pA, const T* pB, u32 uSize)
{
    if (!pA || !pB)
        return pA == pB;
    for (u32 i = 0; i < uSize; ++i)
        if (pA[i] != pB[i])
            return false;
    return true;
}
} // namespace


//-----------------------------------------------------------------------------
// EnExtraData
//-----------------------------------------------------------------------------

EnObject* EnExtraData::CreateObject(const char* const*, u32)
{
    return new EnExtraData;
}

EnObject* EnExtraData::CreateClone(EnCloningProcess& kProcess)
{
    EnExtraData* pkClone = new EnExtraData;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(pkClone, kProcess);
    static_cast<EnExtraData*>(pkClone)->m_kName = m_kName;
}

void EnExtraData::ProcessClone(EnCloningProcess& kProcess)
{
    EnObject::ProcessClone(kProcess);
}

void EnExtraData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.LoadFixedString(m_kName);
}

void EnExtraData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnExtraData::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    kStream.RegisterName(m_kName);
    return true;
}

void EnExtraData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.SaveSharedString(m_kName);
}

bool EnExtraData::IsEqual(EnObject* pkOther)
{
    return EnObject::IsEqual(pkOther) && static_cast<EnExtraData*>(pkOther)->m_kName == m_kName;
}

void EnExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnExtraData"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("m_pcName", m_kName));
}

//-----------------------------------------------------------------------------
// EnStringExtraData
//-----------------------------------------------------------------------------

EnObject* EnStringExtraData::CreateObject(const char* const*, u32)
{
    return new EnStringExtraData;
}

EnObject* EnStringExtraData::CreateClone(EnCloningProcess& kProcess)
{
    EnStringExtraData* pkClone = new EnStringExtraData;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnStringExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    static_cast<EnStringExtraData*>(pkClone)->m_kString = m_kString;
}

void EnStringExtraData::ProcessClone(EnCloningProcess& kProcess)
{
    EnExtraData::ProcessClone(kProcess);
}

void EnStringExtraData::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    kStream.LoadFixedString(m_kString);
}

void EnStringExtraData::StreamLink(EnStream& kStream)
{
    EnExtraData::StreamLink(kStream);
}

bool EnStringExtraData::RegisterStreamables(EnStream& kStream)
{
    if (!EnExtraData::RegisterStreamables(kStream))
        return false;
    kStream.RegisterName(m_kString);
    return true;
}

void EnStringExtraData::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    kStream.SaveSharedString(m_kString);
}

// The name is not compared: the holder finds extra data by it.
bool EnStringExtraData::IsEqual(EnObject* pkOther)
{
    return EnObject::IsExactKindOf(&ms_RTTI, pkOther) && static_cast<EnStringExtraData*>(pkOther)->m_kString == m_kString;
}

void EnStringExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnStringExtraData"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("m_kString", m_kString));
}

//-----------------------------------------------------------------------------
// EnBinaryExtraData
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnBinaryExtraData, EnExtraData)

EnBinaryExtraData::~EnBinaryExtraData()
{
    EnMemFree(m_puData);
}

void EnBinaryExtraData::SetValue(const void* pvData, u32 uSize)
{
    EnMemFree(m_puData);
    m_puData = nullptr;
    m_uSize = 0;
    if (!pvData || uSize == 0)
        return;
    m_puData = static_cast<u8*>(EnMemMalloc(uSize));
    std::memcpy(m_puData, pvData, uSize);
    m_uSize = uSize;
}

void EnBinaryExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    static_cast<EnBinaryExtraData*>(pkClone)->SetValue(m_puData, m_uSize);
}

void EnBinaryExtraData::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    SetValue(nullptr, 0);
    u32 uSize = 0;
    kStream.Read(uSize);
    if (uSize == 0 || !kStream.CheckRoom(uSize, "binary extra data"))
        return;
    m_puData = static_cast<u8*>(EnMemMalloc(uSize));
    std::memset(m_puData, 0, uSize);
    m_uSize = uSize;
    kStream.ReadArray(m_puData, uSize);
}

void EnBinaryExtraData::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    kStream.Write(m_uSize);
    if (m_uSize)
        kStream.WriteArray(m_puData, m_uSize);
}

bool EnBinaryExtraData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsExactKindOf(&ms_RTTI, pkOther))
        return false;
    auto* pk = static_cast<EnBinaryExtraData*>(pkOther);
    return pk->m_uSize == m_uSize && (m_uSize == 0 || std::memcmp(pk->m_puData, m_puData, m_uSize) == 0);
}

void EnBinaryExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBinaryExtraData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiSize", m_uSize));
}

//-----------------------------------------------------------------------------
// EnIntegerExtraData
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnIntegerExtraData, EnExtraData)

void EnIntegerExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    static_cast<EnIntegerExtraData*>(pkClone)->m_iValue = m_iValue;
}

void EnIntegerExtraData::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    kStream.Read(m_iValue);
}

void EnIntegerExtraData::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    kStream.Write(m_iValue);
}

bool EnIntegerExtraData::IsEqual(EnObject* pkOther)
{
    return EnObject::IsExactKindOf(&ms_RTTI, pkOther) && static_cast<EnIntegerExtraData*>(pkOther)->m_iValue == m_iValue;
}

void EnIntegerExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnIntegerExtraData"));
    EnAppendViewerString(*pkStrings, EnViewerStringInt("m_iValue", m_iValue));
}

//-----------------------------------------------------------------------------
// EnFloatExtraData
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnFloatExtraData, EnExtraData)

void EnFloatExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    static_cast<EnFloatExtraData*>(pkClone)->m_fValue = m_fValue;
}

void EnFloatExtraData::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    kStream.Read(m_fValue);
}

void EnFloatExtraData::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    kStream.Write(m_fValue);
}

bool EnFloatExtraData::IsEqual(EnObject* pkOther)
{
    return EnObject::IsExactKindOf(&ms_RTTI, pkOther) && static_cast<EnFloatExtraData*>(pkOther)->m_fValue == m_fValue;
}

void EnFloatExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnFloatExtraData"));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fValue", m_fValue));
}

//-----------------------------------------------------------------------------
// EnBooleanExtraData
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnBooleanExtraData, EnExtraData)

void EnBooleanExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    static_cast<EnBooleanExtraData*>(pkClone)->m_bValue = m_bValue;
}

void EnBooleanExtraData::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    m_bValue = kStream.ReadBool();
}

void EnBooleanExtraData::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    kStream.WriteBool(m_bValue);
}

bool EnBooleanExtraData::IsEqual(EnObject* pkOther)
{
    return EnObject::IsExactKindOf(&ms_RTTI, pkOther) && static_cast<EnBooleanExtraData*>(pkOther)->m_bValue == m_bValue;
}

void EnBooleanExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBooleanExtraData"));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bValue", m_bValue));
}

//-----------------------------------------------------------------------------
// EnVectorExtraData
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnVectorExtraData, EnExtraData)

void EnVectorExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    std::memcpy(static_cast<EnVectorExtraData*>(pkClone)->m_afVector, m_afVector, sizeof m_afVector);
}

void EnVectorExtraData::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    kStream.ReadArray(m_afVector, 4);
}

void EnVectorExtraData::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    kStream.WriteArray(m_afVector, 4);
}

bool EnVectorExtraData::IsEqual(EnObject* pkOther)
{
    return EnObject::IsExactKindOf(&ms_RTTI, pkOther) &&
           EqualValues(static_cast<EnVectorExtraData*>(pkOther)->m_afVector, m_afVector, 4);
}

void EnVectorExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnVectorExtraData"));
    EnAppendViewerString(*pkStrings, EnViewerStringColorA("Vector", EnColorA(m_afVector[0], m_afVector[1],
                                                                             m_afVector[2], m_afVector[3])));
}

//-----------------------------------------------------------------------------
// EnColorExtraData
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnColorExtraData, EnExtraData)

void EnColorExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    static_cast<EnColorExtraData*>(pkClone)->m_kColor = m_kColor;
}

void EnColorExtraData::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    kStream.ReadColorA(m_kColor);
}

void EnColorExtraData::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    kStream.WriteColorA(m_kColor);
}

bool EnColorExtraData::IsEqual(EnObject* pkOther)
{
    return EnObject::IsExactKindOf(&ms_RTTI, pkOther) && static_cast<EnColorExtraData*>(pkOther)->m_kColor == m_kColor;
}

void EnColorExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnColorExtraData"));
    EnAppendViewerString(*pkStrings, EnViewerStringColorA("Color", m_kColor));
}

//-----------------------------------------------------------------------------
// EnStringsExtraData
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnStringsExtraData, EnExtraData)

EnStringsExtraData::~EnStringsExtraData()
{
    FreeTexts(m_ppcValue, m_uSize);
}

void EnStringsExtraData::SetArray(u32 uSize, const char* const* ppcValues)
{
    CopyTexts(m_ppcValue, m_uSize, uSize, ppcValues);
}

void EnStringsExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    static_cast<EnStringsExtraData*>(pkClone)->SetArray(m_uSize, m_ppcValue);
}

void EnStringsExtraData::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    LoadTexts(kStream, m_ppcValue, m_uSize, "strings extra-data count");
}

void EnStringsExtraData::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    SaveTexts(kStream, m_ppcValue, m_uSize);
}

bool EnStringsExtraData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsExactKindOf(&ms_RTTI, pkOther))
        return false;
    auto* pk = static_cast<EnStringsExtraData*>(pkOther);
    return pk->m_uSize == m_uSize && EqualTexts(pk->m_ppcValue, m_ppcValue, m_uSize);
}

void EnStringsExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnStringsExtraData"));
    AppendTextLines(*pkStrings, m_ppcValue, m_uSize);
}

//-----------------------------------------------------------------------------
// EnSwitchStringExtraData
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnSwitchStringExtraData, EnExtraData)

EnSwitchStringExtraData::~EnSwitchStringExtraData()
{
    FreeTexts(m_ppcValue, m_uSize);
}

void EnSwitchStringExtraData::SetArray(u32 uSize, const char* const* ppcValues)
{
    CopyTexts(m_ppcValue, m_uSize, uSize, ppcValues);
}

// Only the clone replaces an index outside the list; a loaded one stays as the file has it.
void EnSwitchStringExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnSwitchStringExtraData*>(pkClone);
    if (!m_ppcValue || m_uSize == 0)
        return;
    pk->SetArray(m_uSize, m_ppcValue);
    pk->m_iIndex = m_iIndex < 0 || u32(m_iIndex) >= m_uSize ? -1 : m_iIndex;
}

void EnSwitchStringExtraData::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    LoadTexts(kStream, m_ppcValue, m_uSize, "switch-string extra-data count");
    kStream.Read(m_iIndex);
}

void EnSwitchStringExtraData::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    SaveTexts(kStream, m_ppcValue, m_uSize);
    kStream.Write(m_iIndex);
}

bool EnSwitchStringExtraData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsExactKindOf(&ms_RTTI, pkOther))
        return false;
    auto* pk = static_cast<EnSwitchStringExtraData*>(pkOther);
    return pk->m_uSize == m_uSize && pk->m_iIndex == m_iIndex && EqualTexts(pk->m_ppcValue, m_ppcValue, m_uSize);
}

void EnSwitchStringExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSwitchStringExtraData"));
    AppendTextLines(*pkStrings, m_ppcValue, m_uSize);
    EnAppendViewerString(*pkStrings, EnViewerStringInt("m_iIndex", m_iIndex));
}

//-----------------------------------------------------------------------------
// EnFloatsExtraData
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnFloatsExtraData, EnExtraData)

EnFloatsExtraData::~EnFloatsExtraData()
{
    FreeValues(m_pfValue, m_uSize);
}

void EnFloatsExtraData::SetArray(u32 uSize, const f32* pfValues)
{
    CopyValues(m_pfValue, m_uSize, uSize, pfValues);
}

bool EnFloatsExtraData::SetValue(u32 uIndex, f32 fValue)
{
    if (uIndex >= m_uSize)
        return false;
    m_pfValue[uIndex] = fValue;
    return true;
}

void EnFloatsExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    static_cast<EnFloatsExtraData*>(pkClone)->SetArray(m_uSize, m_pfValue);
}

void EnFloatsExtraData::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    LoadValues(kStream, m_pfValue, m_uSize, "floats extra-data count");
}

void EnFloatsExtraData::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    kStream.Write(m_uSize);
    if (m_uSize)
        kStream.WriteArray(m_pfValue, m_uSize);
}

bool EnFloatsExtraData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsExactKindOf(&ms_RTTI, pkOther))
        return false;
    auto* pk = static_cast<EnFloatsExtraData*>(pkOther);
    return pk->m_uSize == m_uSize && EqualValues(pk->m_pfValue, m_pfValue, m_uSize);
}

void EnFloatsExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnFloatsExtraData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiSize", m_uSize));
    for (u32 i = 0; i < m_uSize; ++i)
        EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_pfValue[i]", m_pfValue[i]));
}

//-----------------------------------------------------------------------------
// EnIntegersExtraData
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnIntegersExtraData, EnExtraData)

EnIntegersExtraData::~EnIntegersExtraData()
{
    FreeValues(m_piValue, m_uSize);
}

void EnIntegersExtraData::SetArray(u32 uSize, const i32* piValues)
{
    CopyValues(m_piValue, m_uSize, uSize, piValues);
}

void EnIntegersExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    static_cast<EnIntegersExtraData*>(pkClone)->SetArray(m_uSize, m_piValue);
}

void EnIntegersExtraData::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    LoadValues(kStream, m_piValue, m_uSize, "integers extra-data count");
}

void EnIntegersExtraData::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    kStream.Write(m_uSize);
    if (m_uSize)
        kStream.WriteArray(m_piValue, m_uSize);
}

bool EnIntegersExtraData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsExactKindOf(&ms_RTTI, pkOther))
        return false;
    auto* pk = static_cast<EnIntegersExtraData*>(pkOther);
    return pk->m_uSize == m_uSize && EqualValues(pk->m_piValue, m_piValue, m_uSize);
}

void EnIntegersExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnIntegersExtraData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiSize", m_uSize));
    for (u32 i = 0; i < m_uSize; ++i)
        EnAppendViewerString(*pkStrings, EnViewerStringInt("m_piValue[i]", m_piValue[i]));
}

//-----------------------------------------------------------------------------
// EnVertWeightsExtraData
//-----------------------------------------------------------------------------

EnObject* EnVertWeightsExtraData::CreateObject(const char* const*, u32)
{
    return new EnVertWeightsExtraData;
}

EnObject* EnVertWeightsExtraData::CreateClone(EnCloningProcess& kProcess)
{
    EnVertWeightsExtraData* pkClone = new EnVertWeightsExtraData;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnVertWeightsExtraData::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
}

void EnVertWeightsExtraData::ProcessClone(EnCloningProcess& kProcess)
{
    EnExtraData::ProcessClone(kProcess);
}

void EnVertWeightsExtraData::StreamLoad(EnStream&)
{
}

void EnVertWeightsExtraData::StreamLink(EnStream&)
{
}

bool EnVertWeightsExtraData::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnVertWeightsExtraData::StreamSave(EnStream&)
{
}

bool EnVertWeightsExtraData::IsEqual(EnObject* pkOther)
{
    return EnObject::IsEqual(pkOther);
}

void EnVertWeightsExtraData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnVertWeightsExtraData"));
}
