// EnSingleShaderMaterialLibrary: counting, naming and iterating the shader descriptions of the factory's libraries.
#include "engine/material/EnSingleShaderMaterialLibrary.h"

#include "engine/main/EnShaderInfo.h"
#include "engine/main/EnShaderLibraryBase.h"
#include "engine/material/EnSingleShaderMaterial.h"
#include "engine/material/shader/EnShaderFactory.h"

EnSingleShaderMaterialLibrary* EnSingleShaderMaterialLibrary::ms_pkInstance = nullptr;

EnSingleShaderMaterialLibrary::EnSingleShaderMaterialLibrary()
    : EnMaterialLibrary(EnFixedString("EnSingleShaderMaterialLibrary"))
{
}

EnSingleShaderMaterialLibrary::~EnSingleShaderMaterialLibrary() = default;

void EnSingleShaderMaterialLibrary::CreateSingleShaderMaterialLibrary()
{
    if (!ms_pkInstance) {
        ms_pkInstance = new EnSingleShaderMaterialLibrary;
        ms_pkInstance->IncRefCount();
    }
}

void EnSingleShaderMaterialLibrary::DestroySingleShaderMaterialLibrary()
{
    if (ms_pkInstance)
        ms_pkInstance->DecRefCount();
    ms_pkInstance = nullptr;
}

u32 EnSingleShaderMaterialLibrary::GetShaderCount(EnShaderLibraryBase* pkLibrary)
{
    // A library without a description table counts as empty.
    const EnShaderLibraryInfo* pkInfo = pkLibrary ? pkLibrary->GetLibraryInfo() : nullptr;
    return pkInfo ? pkInfo->GetShaderInfoCount() : 0;
}

EnShaderInfo* EnSingleShaderMaterialLibrary::GetShaderDescription(EnShaderLibraryBase* pkLibrary, u32 uIndex)
{
    const EnShaderLibraryInfo* pkInfo = pkLibrary ? pkLibrary->GetLibraryInfo() : nullptr;
    return pkInfo && uIndex < pkInfo->GetShaderInfoCount() ? pkInfo->GetShaderInfo(uIndex) : nullptr;
}

EnMaterial* EnSingleShaderMaterialLibrary::GetMaterial(const char* pcName)
{
    return EnSingleShaderMaterial::Create(pcName, true);
}

u32 EnSingleShaderMaterialLibrary::GetMaterialCount()
{
    EnShaderFactory* pkFactory = EnShaderFactory::GetInstance();
    if (!pkFactory)
        return 0;
    u32 uCount = 0;
    for (EnShaderLibraryBase* pk = pkFactory->GetFirstLibrary(); pk; pk = pkFactory->GetNextLibrary())
        uCount += GetShaderCount(pk);
    return uCount;
}

const char* EnSingleShaderMaterialLibrary::GetMaterialName(u32 uIndex)
{
    EnShaderFactory* pkFactory = EnShaderFactory::GetInstance();
    if (!pkFactory)
        return nullptr;
    for (EnShaderLibraryBase* pk = pkFactory->GetFirstLibrary(); pk; pk = pkFactory->GetNextLibrary()) {
        const u32 uCount = GetShaderCount(pk);
        if (uIndex < uCount) {
            const EnShaderInfo* pkInfo = GetShaderDescription(pk, uIndex);
            return pkInfo ? pkInfo->GetName() : nullptr;
        }
        uIndex -= uCount;
    }
    return nullptr;
}

EnShaderInfo* EnSingleShaderMaterialLibrary::GetFirstMaterialDescription()
{
    m_pkIterationLibrary = nullptr;
    m_uIterationIndex = 0;
    EnShaderFactory* pkFactory = EnShaderFactory::GetInstance();
    if (!pkFactory)
        return nullptr;
    for (EnShaderLibraryBase* pk = pkFactory->GetFirstLibrary(); pk; pk = pkFactory->GetNextLibrary()) {
        m_pkIterationLibrary = pk;
        if (GetShaderCount(pk) > 0)
            return GetShaderDescription(pk, 0);
    }
    m_pkIterationLibrary = nullptr;
    return nullptr;
}

EnShaderInfo* EnSingleShaderMaterialLibrary::GetNextMaterialDescription()
{
    EnShaderFactory* pkFactory = EnShaderFactory::GetInstance();
    if (!pkFactory || !m_pkIterationLibrary)
        return nullptr;
    // Walk the factory's own position forward to the remembered library.
    EnShaderLibraryBase* pk = pkFactory->GetFirstLibrary();
    while (pk && pk != m_pkIterationLibrary)
        pk = pkFactory->GetNextLibrary();
    if (!pk) {
        m_pkIterationLibrary = nullptr;
        return nullptr;
    }
    ++m_uIterationIndex;
    while (pk && m_uIterationIndex >= GetShaderCount(pk)) {
        pk = pkFactory->GetNextLibrary();
        m_uIterationIndex = 0;
    }
    m_pkIterationLibrary = pk;
    return pk ? GetShaderDescription(pk, m_uIterationIndex) : nullptr;
}
