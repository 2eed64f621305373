// EnSourceTexture: creation from a name or from bytes, level sizes, the pixels' lifetime and the scene-file record.
#include "engine/frame/EnSourceTexture.h"

#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnPalette.h"
#include "engine/frame/EnRenderFrame.h"

#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnStaticDataManager.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>

EnCriticalSection EnSourceTexture::ms_kLock;

namespace
{
u32 s_uRegistrations = 0;
bool s_bInitialized = false;

// The versions from which the two later flags are stored.
constexpr u32 FIRST_WITH_LOAD_DIRECT = EnStreamVersion(10, 1, 0, 103);
constexpr u32 FIRST_WITH_PERSISTENT = EnStreamVersion(20, 1, 0, 4);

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

void EnSourceTexture::SetLinkedData(EnObject* pkData, bool bPersistent)
{
    m_spLinkedData = pkData;
    m_bPersistent = pkData && bPersistent;
}

// ---- Scene-file record ----

EnObject* EnSourceTexture::CreateObject(const char* const*, u32)
{
    return new EnSourceTexture;
}

void EnSourceTexture::StreamLoad(EnStream& kStream)
{
    EnTexture::StreamLoad(kStream);
    const u32 V = kStream.GetFileVersion();
    kStream.ReadBool(); // external: follows from whether data is linked
    kStream.LoadFixedString(m_kFileName);
    kStream.ReadLinkID();
    m_bLinkPending = true;
    kStream.Read(m_kFormatPrefs.m_ePixelLayout);
    // The file stores the mipmap format before the alpha format.
    kStream.Read(m_kFormatPrefs.m_eMipMapped);
    kStream.Read(m_kFormatPrefs.m_eAlphaFmt);
    m_bStatic = kStream.ReadBool();
    if (V >= FIRST_WITH_LOAD_DIRECT)
        m_bLoadDirect = kStream.ReadBool();
    if (V >= FIRST_WITH_PERSISTENT)
        m_bPersistent = kStream.ReadBool();
}

void EnSourceTexture::StreamLink(EnStream& kStream)
{
    EnTexture::StreamLink(kStream);
    if (!m_bLinkPending)
        return;
    m_bLinkPending = false;
    EnObject* pkLinked = kStream.ResolveLinkID();
    // Persistent renderer data or pixel data, as the flag says; anything else (the texture itself included) is no
    // texture data.
    m_spLinkedData = m_bPersistent ? EnObject::IsKindOf(&EnClassRecords::EnPersistentSrcTextureRendererData, pkLinked)
                                   : EnDynamicCast<EnPixelData>(pkLinked);
    if (!m_spLinkedData)
        m_bPersistent = false;
}

bool EnSourceTexture::RegisterStreamables(EnStream& kStream)
{
    if (!EnTexture::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kFileName);
    if (m_spLinkedData)
        m_spLinkedData->RegisterStreamables(kStream);
    return true;
}

void EnSourceTexture::StreamSave(EnStream& kStream)
{
    EnTexture::StreamSave(kStream);
    kStream.WriteBool(!m_spLinkedData);
    kStream.SaveSharedString(m_kFileName);
    kStream.SaveLinkID(m_spLinkedData);
    kStream.Write(m_kFormatPrefs.m_ePixelLayout);
    kStream.Write(m_kFormatPrefs.m_eMipMapped);
    kStream.Write(m_kFormatPrefs.m_eAlphaFmt);
    kStream.WriteBool(m_bStatic);
    kStream.WriteBool(m_bLoadDirect);
    kStream.WriteBool(m_bPersistent);
}

// The linked data is compared by presence.
bool EnSourceTexture::IsEqual(EnObject* pkOther)
{
    if (!EnTexture::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnSourceTexture*>(pkOther);
    return pk->m_kFileName == m_kFileName && pk->m_kFormatPrefs.m_ePixelLayout == m_kFormatPrefs.m_ePixelLayout &&
           pk->m_kFormatPrefs.m_eAlphaFmt == m_kFormatPrefs.m_eAlphaFmt &&
           pk->m_kFormatPrefs.m_eMipMapped == m_kFormatPrefs.m_eMipMapped && pk->m_bStatic == m_bStatic &&
           pk->m_bLoadDirect == m_bLoadDirect && pk->m_bPersistent == m_bPersistent &&
           (pk->m_spLinkedData != nullptr) == (m_spLinkedData != nullptr);
}

void EnSourceTexture::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnTexture::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSourceTexture"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("m_kFilename", m_kFileName.GetString()));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bStatic", m_bStatic));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bPersistent", m_bPersistent));
}

// ---- Library registration ----

EnFrameSDM::EnFrameSDM()
{
    if (s_uRegistrations++ == 0)
        EnStaticDataManager::AddLibrary("EnFrame", &EnFrameSDM::Init, &EnFrameSDM::Shutdown, "EnMain");
}

void EnFrameSDM::Init()
{
    if (s_bInitialized)
        return;
    s_bInitialized = true;
    EnStream::RegisterCreateFunction("EnSourceTexture", &EnSourceTexture::CreateObject);
    EnStream::RegisterCreateFunction("EnPixelData", &EnPixelData::CreateObject);
    EnStream::RegisterCreateFunction("EnPalette", &EnPalette::CreateObject);
    EnRenderListProcessor::CreateDefault();
    EnImageConverter::CreateDefault();
}

void EnFrameSDM::Shutdown()
{
    if (!s_bInitialized)
        return;
    EnStream::UnregisterCreateFunction("EnSourceTexture");
    EnStream::UnregisterCreateFunction("EnPixelData");
    EnStream::UnregisterCreateFunction("EnPalette");
    EnRenderListProcessor::DestroyDefault();
    EnImageConverter::ReleaseDefault();
    s_bInitialized = false;
}
