// EnMaterialLibrary: the registration list and the search by material name.
#include "engine/material/EnMaterialLibrary.h"

#include <cstring>

std::vector<EnMaterialLibrary*>& EnMaterialLibrary::Libraries()
{
    static std::vector<EnMaterialLibrary*> s_kLibraries;
    return s_kLibraries;
}

EnMaterialLibrary::EnMaterialLibrary(const EnFixedString& kName) : m_kName(kName) { Libraries().push_back(this); }

EnMaterialLibrary::~EnMaterialLibrary()
{
    std::vector<EnMaterialLibrary*>& kLibraries = Libraries();
    for (size_t i = 0; i < kLibraries.size(); ++i)
        if (kLibraries[i] == this) {
            // The last entry moves into the freed place.
            kLibraries[i] = kLibraries.back();
            kLibraries.pop_back();
            break;
        }
}

EnMaterial* EnMaterialLibrary::CreateMaterial(const char* pcName)
{
    const EnFixedString kName(pcName);
    if (EnMaterial* pkMaterial = EnMaterial::GetMaterial(kName))
        return pkMaterial;
    if (!pcName)
        return nullptr;
    for (EnMaterialLibrary* pkLibrary : Libraries()) {
        const u32 uCount = pkLibrary->GetMaterialCount();
        for (u32 i = 0; i < uCount; ++i) {
            const char* pcListed = pkLibrary->GetMaterialName(i);
            if (pcListed && (pcListed == pcName || std::strcmp(pcListed, pcName) == 0))
                return pkLibrary->GetMaterial(pcName);
        }
    }
    return nullptr;
}

void EnMaterialLibrary::ClearRegistry()
{
    std::vector<EnMaterialLibrary*>().swap(Libraries());
}
