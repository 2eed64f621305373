// EnMaterial: entering and leaving the registry, and its walk in bucket order.
#include "engine/material/EnMaterial.h"

#include "engine/main/EnPath.h"

#include <cstring>

EnMaterial::NameMap* EnMaterial::ms_pkMaterials = nullptr;
char EnMaterial::ms_acWorkingDirectory[WORKING_DIRECTORY_SIZE] = {};

EnMaterial::EnMaterial(const EnFixedString& kName) : m_kName(kName)
{
    if (ms_pkMaterials)
        ms_pkMaterials->SetAt(m_kName.GetString(), this);
}

EnMaterial::~EnMaterial()
{
    if (ms_pkMaterials)
        ms_pkMaterials->RemoveAt(m_kName.GetString());
}

void EnMaterial::CreateRegistry()
{
    if (!ms_pkMaterials)
        ms_pkMaterials = new NameMap(37);
    ms_acWorkingDirectory[0] = 0;
}

void EnMaterial::DestroyRegistry()
{
    delete ms_pkMaterials;
    ms_pkMaterials = nullptr;
}

EnMaterial* EnMaterial::GetMaterial(const EnFixedString& kName)
{
    EnMaterial* pk = nullptr;
    if (kName.IsNull() || kName.GetString()[0] == 0)
        return nullptr;
    if (ms_pkMaterials)
        ms_pkMaterials->GetAt(kName.GetString(), pk);
    return pk;
}

u32 EnMaterial::GetMaterialCount()
{
    return ms_pkMaterials ? ms_pkMaterials->GetCount() : 0;
}

EnMaterial::Position EnMaterial::GetFirstMaterial()
{
    Position k;
    if (!ms_pkMaterials)
        return k;
    for (u32 i = 0; i < ms_pkMaterials->GetBucketCount(); ++i)
        if (const NameMap::Item* pkItem = ms_pkMaterials->GetBucketHead(i)) {
            k.m_uBucket = i;
            k.m_pkItem = pkItem;
            return k;
        }
    return k;
}

EnMaterial* EnMaterial::GetNextMaterial(Position& kPosition)
{
    if (kPosition.IsNone() || !ms_pkMaterials)
        return nullptr;
    const NameMap::Item* pkItem = static_cast<const NameMap::Item*>(kPosition.m_pkItem);
    EnMaterial* pkMaterial = pkItem->m_kValue;
    if (pkItem->m_pkNext) {
        kPosition.m_pkItem = pkItem->m_pkNext;
        return pkMaterial;
    }
    kPosition.m_pkItem = nullptr;
    for (u32 i = kPosition.m_uBucket + 1; i < ms_pkMaterials->GetBucketCount(); ++i)
        if (const NameMap::Item* pkHead = ms_pkMaterials->GetBucketHead(i)) {
            kPosition.m_uBucket = i;
            kPosition.m_pkItem = pkHead;
            break;
        }
    return pkMaterial;
}

void EnMaterial::UnloadAllShaders()
{
    Position k = GetFirstMaterial();
    while (!k.IsNone())
        if (EnMaterial* pk = GetNextMaterial(k))
            pk->UnloadShaders();
}

void EnMaterial::SetDefaultWorkingDirectory(const char* pcDirectory)
{
    if (!pcDirectory) {
        ms_acWorkingDirectory[0] = 0;
        return;
    }
    std::strncpy(ms_acWorkingDirectory, pcDirectory, WORKING_DIRECTORY_SIZE - 1);
    ms_acWorkingDirectory[WORKING_DIRECTORY_SIZE - 1] = 0;
    EnStandardizeFilePath(ms_acWorkingDirectory);
    // Program caches join file names straight onto it; a full buffer keeps its text.
    const size_t uLength = std::strlen(ms_acWorkingDirectory);
    if (uLength != 0 && ms_acWorkingDirectory[uLength - 1] != '\\' && uLength + 1 < WORKING_DIRECTORY_SIZE) {
        ms_acWorkingDirectory[uLength] = '\\';
        ms_acWorkingDirectory[uLength + 1] = 0;
    }
}
