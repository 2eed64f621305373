// EnShaderLibraryBase: the root's name copy and empty answers, and the base's information record.
#include "engine/main/EnShaderLibraryBase.h"

#include <cstring>

EnShaderLibraryRoot::EnShaderLibraryRoot(const char* name)
{
    if (name && *name) {
        const size_t length = std::strlen(name);
        m_pcName = static_cast<char*>(EnMemMalloc(length + 1));
        std::memcpy(m_pcName, name, length + 1);
    }
}

EnShaderLibraryRoot::~EnShaderLibraryRoot()
{
    EnMemFree(m_pcName);
}

EnShader* EnShaderLibraryRoot::GetShader(EnRenderer*, const char*, u32)
{
    return nullptr;
}

bool EnShaderLibraryRoot::ReleaseShader(EnShader*)
{
    return false;
}

bool EnShaderLibraryRoot::ReleaseShaderByName(const char*, u32)
{
    return false;
}

EnShaderLibraryBase::~EnShaderLibraryBase()
{
    m_spInfo.Release();
    m_uValue = 0;
}

void EnShaderLibraryBase::SetLibraryInfo(EnShaderLibraryInfo* info)
{
    m_spInfo = info;
}
