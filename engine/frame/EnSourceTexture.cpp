// EnSourceTexture: creation from a name or from bytes, level sizes and the pixels' lifetime.
#include "engine/frame/EnSourceTexture.h"

#include "engine/main/EnMemAllocator.h"

#include <cstring>

namespace
{
bool IsBlockCompressed(u32 eFormat)
{
    return eFormat == EnPixelFormat::FORMAT_DXT1 || eFormat == EnPixelFormat::FORMAT_DXT3 ||
           eFormat == EnPixelFormat::FORMAT_DXT5;
}
} // namespace

EnSourceTexture* EnSourceTexture::Create(const char* pcFileName, const FormatPreferences& kPrefs)
{
    if (!pcFileName)
        return nullptr;
    EnSourceTexture* pk = new EnSourceTexture;
    pk->m_kFormatPrefs = kPrefs;
    pk->m_kFileName = pcFileName;
    return pk;
}

EnSourceTexture* EnSourceTexture::Create(const Shape& kShape, const u8* pData, u64 uSize,
                                         const FormatPreferences& kPrefs)
{
    const u64 uNeeded = GetImageSize(kShape);
    if (!pData || uNeeded == 0 || uSize < uNeeded)
        return nullptr;
    u8* pCopy = static_cast<u8*>(EnMemMalloc(size_t(uNeeded)));
    if (!pCopy)
        return nullptr;
    std::memcpy(pCopy, pData, size_t(uNeeded));
    EnSourceTexture* pk = new EnSourceTexture;
    pk->m_kFormatPrefs = kPrefs;
    pk->m_kShape = kShape;
    pk->m_pPixels = pCopy;
    pk->m_uPixelBytes = uNeeded;
    return pk;
}

EnSourceTexture::~EnSourceTexture()
{
    DestroyAppPixelData();
}

u64 EnSourceTexture::GetLevelSize(const Shape& kShape, u32 uLevel)
{
    if (uLevel >= kShape.m_uLevels || uLevel >= 32)
        return 0;
    const u64 w = (kShape.m_uWidth >> uLevel) ? (kShape.m_uWidth >> uLevel) : 1;
    const u64 h = (kShape.m_uHeight >> uLevel) ? (kShape.m_uHeight >> uLevel) : 1;
    const u32 eFormat = kShape.m_kFormat.m_eFormat;
    if (IsBlockCompressed(eFormat)) {
        const u64 uBlocks = ((w + 3) / 4) * ((h + 3) / 4);
        return uBlocks * (eFormat == EnPixelFormat::FORMAT_DXT1 ? 8 : 16);
    }
    return (w * h * kShape.m_kFormat.m_uBitsPerPixel + 7) / 8;
}

u64 EnSourceTexture::GetImageSize(const Shape& kShape)
{
    u64 uSize = 0;
    for (u32 uLevel = 0; uLevel < kShape.m_uLevels && uLevel < 32; ++uLevel)
        uSize += GetLevelSize(kShape, uLevel);
    return uSize * kShape.m_uFaces;
}

u32 EnSourceTexture::GetWidth() const
{
    if (m_pkRendererData)
        return m_pkRendererData->GetWidth();
    return m_pPixels ? m_kShape.m_uWidth : 0;
}

u32 EnSourceTexture::GetHeight() const
{
    if (m_pkRendererData)
        return m_pkRendererData->GetHeight();
    return m_pPixels ? m_kShape.m_uHeight : 0;
}

u64 EnSourceTexture::GetPixelDataSize() const
{
    return m_pPixels ? GetLevelSize(m_kShape, 0) * m_kShape.m_uFaces : 0;
}

void EnSourceTexture::DestroyAppPixelData()
{
    EnMemFree(m_pPixels);
    m_pPixels = nullptr;
    m_uPixelBytes = 0;
}
