// EnStreamTexturePalette: the name-to-texture map of a stream.
#include "engine/main/EnStreamTexturePalette.h"

EnStreamTexturePalette::EnStreamTexturePalette() : m_kTextures(37)
{
}

EnStreamTexturePalette::~EnStreamTexturePalette()
{
    for (u32 i = 0; i < m_kTextures.GetBucketCount(); ++i)
        for (auto* pk = m_kTextures.GetBucketHead(i); pk; pk = pk->m_pkNext) {
            EnDropRef(pk->m_kValue);
            EnFixedString::DecRef(pk->m_kKey);
        }
    m_kTextures.RemoveAll();
}

EnObject* EnStreamTexturePalette::GetTexture(const char* pcName, EnObject* pkRequester)
{
    if (!pcName)
        return nullptr;
    EnFixedString kName(pcName);
    EnObject* pkTexture = nullptr;
    if (m_kTextures.GetAt(kName.GetString(), pkTexture) && pkTexture != pkRequester)
        return pkTexture;
    return nullptr;
}

void EnStreamTexturePalette::SetTexture(const char* pcName, EnObject* pkTexture)
{
    if (!pcName)
        return;
    EnFixedString kName(pcName);
    EnObject* pkOld = nullptr;
    bool bHad = m_kTextures.GetAt(kName.GetString(), pkOld);
    if (pkTexture) {
        EnAddRef(pkTexture);
        if (!bHad)
            EnFixedString::IncRef(kName.GetString());
        m_kTextures.SetAt(kName.GetString(), pkTexture);
    } else if (bHad) {
        m_kTextures.RemoveAt(kName.GetString());
        EnFixedString::DecRef(kName.GetString());
    }
    if (bHad)
        EnDropRef(pkOld);
}
