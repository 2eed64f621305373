// EnSourceTexture: creation from a name, from pixel data or from bytes, reading on demand through the converter,
// the renderer data, the pixels' lifetime and the scene-file record with its shared-file links.
#include "engine/frame/EnSourceTexture.h"

#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnNoiseTexture.h"
#include "engine/frame/EnPalette.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnSourceCubeMap.h"

#include "engine/main/EnFile.h"
#include "engine/main/EnPath.h"
#include "engine/main/EnStaticDataManager.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>

EnCriticalSection EnSourceTexture::ms_kLock;
bool EnSourceTexture::ms_bPreloadRendererData = true;
bool EnSourceTexture::ms_bReleaseAppPixelData = true;
bool EnSourceTexture::ms_bReleasePersistentData = true;

namespace
{
u32 s_uRegistrations = 0;
bool s_bInitialized = false;
thread_local u32 t_uDeferRendererData = 0;

// The versions from which the two later flags are stored.
constexpr u32 FIRST_WITH_LOAD_DIRECT = EnStreamVersion(10, 1, 0, 103);
constexpr u32 FIRST_WITH_PERSISTENT = EnStreamVersion(20, 1, 0, 4);

bool IsBlockCompressed(u32 eFormat)
{
    return eFormat == EnPixelFormat::FORMAT_DXT1 || eFormat == EnPixelFormat::FORMAT_DXT3 ||
           eFormat == EnPixelFormat::FORMAT_DXT5;
}
} // namespace

EnSourceTexture::DeferRendererDataScope::DeferRendererDataScope()
{
    ++t_uDeferRendererData;
}

EnSourceTexture::DeferRendererDataScope::~DeferRendererDataScope()
{
    --t_uDeferRendererData;
}

bool EnSourceTexture::IsPreloading()
{
    return ms_bPreloadRendererData && t_uDeferRendererData == 0;
}

void EnSourceTexture::SetNames(const char* pcFileName)
{
    char ac[EN_MAX_PATH];
    std::strncpy(ac, pcFileName, sizeof(ac) - 1);
    ac[sizeof(ac) - 1] = 0;
    EnImageConverter::NormalizeFileName(ac);
    m_kFileName = ac;
    char acPlatform[EN_MAX_PATH];
    m_kPlatformFileName = EnImageConverter::ConvertFilenameToPlatformSpecific(ac, acPlatform, sizeof(acPlatform))
                              ? EnFixedString(acPlatform)
                              : m_kFileName;
}

EnSourceTexture* EnSourceTexture::Create(const char* pcFileName, const FormatPreferences& kPrefs, bool bLoadDirect,
                                         bool bPersistent)
{
    if (!pcFileName)
        return nullptr;
    EnPointer<EnSourceTexture> sp(new EnSourceTexture);
    sp->m_kFormatPrefs = kPrefs;
    sp->m_bLoadDirect = bLoadDirect;
    sp->m_bPersistent = bPersistent;
    sp->SetNames(pcFileName);
    if (IsPreloading() && !sp->CreateRendererData())
        return nullptr;
    return sp.Detach();
}

EnSourceTexture* EnSourceTexture::Create(EnPixelData* pkData, const FormatPreferences& kPrefs)
{
    if (!pkData)
        return nullptr;
    EnPointer<EnSourceTexture> sp(new EnSourceTexture);
    sp->m_kFormatPrefs = kPrefs;
    sp->m_spPixelData = pkData;
    if (IsPreloading() && !sp->CreateRendererData())
        return nullptr;
    return sp.Detach();
}

EnSourceTexture* EnSourceTexture::Create(const Shape& kShape, const u8* pData, u64 uSize,
                                         const FormatPreferences& kPrefs)
{
    const u64 uNeeded = GetImageSize(kShape);
    if (!pData || uNeeded == 0 || uSize < uNeeded || kShape.m_uLevels > EnPixelData::MAX_MIPMAP_LEVELS ||
        (kShape.m_uFaces != 1 && kShape.m_uFaces != EnPixelData::MAX_FACES))
        return nullptr;
    EnPointer<EnPixelData> spData(
        new EnPixelData(kShape.m_uWidth, kShape.m_uHeight, kShape.m_kFormat, kShape.m_uLevels, kShape.m_uFaces));
    if (spData->GetTotalSize() != uNeeded || !spData->GetStorageBlock())
        return nullptr;
    std::memcpy(spData->GetPixels(0, 0), pData, size_t(uNeeded));
    return Create(spData, kPrefs);
}

EnSourceTexture::~EnSourceTexture()
{
    m_spPixelData = nullptr;
    m_spPersistentData = nullptr;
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
    if (kShape.m_kFormat.m_uBitsPerPixel < 8)
        return w * h / 2;
    return w * h * (kShape.m_kFormat.m_uBitsPerPixel / 8);
}

u64 EnSourceTexture::GetImageSize(const Shape& kShape)
{
    u64 uSize = 0;
    for (u32 uLevel = 0; uLevel < kShape.m_uLevels && uLevel < 32; ++uLevel)
        uSize += GetLevelSize(kShape, uLevel);
    return uSize * kShape.m_uFaces;
}

void EnSourceTexture::LoadPixelDataFromFile()
{
    if (m_kFileName.IsNull() || m_spPixelData || m_spPersistentData)
        return;
    EnImageConverter* pkConverter = EnImageConverter::GetImageConverter();
    if (!pkConverter || m_kPlatformFileName.IsNull())
        return;
    m_spPixelData = pkConverter->ReadImageFile(m_kPlatformFileName.GetString(), nullptr);
}

void EnSourceTexture::DestroyAppPixelData()
{
    if (m_spPixelData)
        m_kDroppedFormat = m_spPixelData->GetPixelFormat();
    m_spPixelData = nullptr;
    if (ms_bReleasePersistentData)
        m_spPersistentData = nullptr;
}

bool EnSourceTexture::CreateRendererData()
{
    if (EnRenderer* pkRenderer = EnRenderer::GetRenderer()) {
        if (!pkRenderer->CreateSourceTextureRendererData(this))
            return false;
    }
    if (ms_bReleaseAppPixelData && m_pkRendererData && m_bStatic)
        DestroyAppPixelData();
    return true;
}

u32 EnSourceTexture::GetWidth() const
{
    if (m_pkRendererData)
        return m_pkRendererData->GetWidth();
    if (m_spPersistentData && m_spPersistentData->GetMipmapLevels() && m_spPersistentData->GetWidths())
        return m_spPersistentData->GetWidths()[0];
    return m_spPixelData ? m_spPixelData->GetWidth(0) : 0;
}

u32 EnSourceTexture::GetHeight() const
{
    if (m_pkRendererData)
        return m_pkRendererData->GetHeight();
    if (m_spPersistentData && m_spPersistentData->GetMipmapLevels() && m_spPersistentData->GetHeights())
        return m_spPersistentData->GetHeights()[0];
    return m_spPixelData ? m_spPixelData->GetHeight(0) : 0;
}

EnSourceTexture::Shape EnSourceTexture::GetShape() const
{
    Shape k;
    if (m_spPixelData) {
        k.m_uWidth = m_spPixelData->GetWidth(0);
        k.m_uHeight = m_spPixelData->GetHeight(0);
        k.m_kFormat = m_spPixelData->GetPixelFormat();
        k.m_uLevels = m_spPixelData->GetNumMipmapLevels();
        k.m_uFaces = m_spPixelData->GetNumFaces();
    }
    return k;
}

const EnPixelFormat& EnSourceTexture::GetPixelFormat() const
{
    if (m_spPixelData)
        return m_spPixelData->GetPixelFormat();
    if (m_spPersistentData)
        return m_spPersistentData->GetPixelFormat();
    return m_kDroppedFormat;
}

u64 EnSourceTexture::GetPixelDataSize() const
{
    return m_spPixelData ? u64(m_spPixelData->GetSizeInBytes(0)) * m_spPixelData->GetNumFaces() : 0;
}

void EnSourceTexture::SetPersistentData(EnPersistentSrcTextureRendererData* pk)
{
    m_spPersistentData = pk;
}

EnObject* EnSourceTexture::GetLinkedData() const
{
    if (m_bPersistent && m_spPersistentData)
        return m_spPersistentData;
    return m_spPixelData;
}

void EnSourceTexture::SetLinkedData(EnObject* pkData, bool bPersistent)
{
    // Held for the call: an object of neither kind is released, not leaked.
    EnPointer<EnObject> spHold(pkData);
    m_spPersistentData = nullptr;
    m_spPixelData = nullptr;
    m_bPersistent = false;
    if (bPersistent) {
        if (auto* pk = EnDynamicCast<EnPersistentSrcTextureRendererData>(pkData)) {
            m_spPersistentData = pk;
            m_bPersistent = true;
        }
    } else {
        m_spPixelData = EnDynamicCast<EnPixelData>(pkData);
    }
}

//-----------------------------------------------------------------------------
// Scene-file record
//-----------------------------------------------------------------------------

EnObject* EnSourceTexture::CreateObject(const char* const*, u32)
{
    return new EnSourceTexture;
}

void EnSourceTexture::ReadPreferencesAndStatic(EnStream& kStream)
{
    kStream.Read(m_kFormatPrefs.m_ePixelLayout);
    // The file stores the mipmap format before the alpha format.
    kStream.Read(m_kFormatPrefs.m_eMipMapped);
    kStream.Read(m_kFormatPrefs.m_eAlphaFmt);
    m_bStatic = kStream.ReadBool();
}

void EnSourceTexture::StreamLoad(EnStream& kStream)
{
    EnTexture::StreamLoad(kStream);
    const u32 V = kStream.GetFileVersion();
    const bool bExternal = kStream.ReadBool();
    // Redirecting the links drops the stream's reference to this texture: it lives until this load returns.
    EnPointer<EnSourceTexture> spKeep;
    kStream.LoadFixedString(m_kFileName);
    kStream.ReadLinkID();
    m_bLinkPending = true;
    if (!m_kFileName.IsNull()) {
        m_kPlatformFileName = EnImageConverter::ConvertFilenameToPlatformSpecific(m_kFileName);
        if (bExternal) {
            // A texture the palette already holds under a candidate name replaces this one; else the first
            // candidate that exists names this one in the palette.
            EnFileLocator& kPath = kStream.GetSearchPath();
            char ac[EN_MAX_PATH];
            bool bDone = false;
            kPath.SetFilePath(m_kPlatformFileName.GetString());
            kPath.Reset();
            while (!bDone && kPath.GetNextPath(ac, sizeof(ac))) {
                if (EnObject* pkHeld = kStream.GetTexture(ac, this)) {
                    m_kPlatformFileName = ac;
                    spKeep = this;
                    kStream.ReplaceLoadedObject(pkHeld, true);
                    bDone = true;
                }
            }
            kPath.Reset();
            while (!bDone && kPath.GetNextPath(ac, sizeof(ac))) {
                if (EnFile::GetPathKind(ac) == EN_PATH_FILE) {
                    m_kPlatformFileName = ac;
                    kStream.SetTexture(ac, this);
                    bDone = true;
                }
            }
            kPath.Reset();
        } else if (EnObject* pkHeld = kStream.GetTexture(m_kPlatformFileName.GetString(), this)) {
            spKeep = this;
            kStream.ReplaceLoadedObject(pkHeld, true);
        } else {
            kStream.SetTexture(m_kPlatformFileName.GetString(), this);
        }
    }
    ReadPreferencesAndStatic(kStream);
    if (V >= FIRST_WITH_LOAD_DIRECT)
        m_bLoadDirect = kStream.ReadBool();
    if (V >= FIRST_WITH_PERSISTENT)
        m_bPersistent = kStream.ReadBool();
}

void EnSourceTexture::StreamLink(EnStream& kStream)
{
    EnTexture::StreamLink(kStream);
    // Standing in for a replaced texture of the same name, this one links in its place: the replaced one's data link
    // is still read (and dropped), so every object after it reads its own links.
    EnObject* pkLinked = kStream.ResolveLinkID();
    if (!m_bLinkPending)
        return;
    m_bLinkPending = false;
    // Persistent renderer data or pixel data, as the flag says; anything else (the texture itself included) is no
    // texture data.
    if (kStream.GetFileVersion() >= FIRST_WITH_PERSISTENT && m_bPersistent) {
        m_spPersistentData = EnDynamicCast<EnPersistentSrcTextureRendererData>(pkLinked);
        m_spPixelData = nullptr;
        if (!m_spPersistentData)
            m_bPersistent = false;
    } else {
        m_spPixelData = EnDynamicCast<EnPixelData>(pkLinked);
        m_spPersistentData = nullptr;
        m_bPersistent = false;
    }
}

void EnSourceTexture::PostLinkObject(EnStream& kStream)
{
    if (!IsPreloading())
        return;
    if (!m_kPlatformFileName.IsNull()) {
        EnObject* pkHeld = kStream.GetTexture(m_kPlatformFileName.GetString(), this);
        if (pkHeld && pkHeld != this)
            return;
    }
    // Not under the texture-data lock: it is the innermost lock (the renderer's, the texture manager's, then it),
    // and making the renderer data takes it around the pixel data itself.
    CreateRendererData();
}

bool EnSourceTexture::RegisterStreamables(EnStream& kStream)
{
    if (!EnTexture::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kFileName);
    if (m_spPersistentData)
        m_spPersistentData->RegisterStreamables(kStream);
    else if (m_spPixelData)
        m_spPixelData->RegisterStreamables(kStream);
    return true;
}

void EnSourceTexture::StreamSave(EnStream& kStream)
{
    EnTexture::StreamSave(kStream);
    kStream.WriteBool(!m_spPersistentData && !m_spPixelData);
    kStream.SaveSharedString(m_kFileName);
    if (m_bPersistent)
        kStream.SaveLinkID(m_spPersistentData);
    else
        kStream.SaveLinkID(m_spPixelData);
    kStream.Write(m_kFormatPrefs.m_ePixelLayout);
    kStream.Write(m_kFormatPrefs.m_eMipMapped);
    kStream.Write(m_kFormatPrefs.m_eAlphaFmt);
    kStream.WriteBool(m_bStatic);
    kStream.WriteBool(m_bLoadDirect);
    kStream.WriteBool(m_bPersistent);
}

bool EnSourceTexture::EqualsSource(EnSourceTexture* pk)
{
    auto bSame = [](EnObject* a, EnObject* b) { return (!a && !b) || (a && b && a->IsEqual(b)); };
    return pk->m_kFileName == m_kFileName && bSame(pk->m_spPixelData, m_spPixelData) &&
           bSame(pk->m_spPersistentData, m_spPersistentData) &&
           pk->m_kFormatPrefs.m_ePixelLayout == m_kFormatPrefs.m_ePixelLayout &&
           pk->m_kFormatPrefs.m_eAlphaFmt == m_kFormatPrefs.m_eAlphaFmt &&
           pk->m_kFormatPrefs.m_eMipMapped == m_kFormatPrefs.m_eMipMapped && pk->m_bStatic == m_bStatic &&
           pk->m_bLoadDirect == m_bLoadDirect && pk->m_bPersistent == m_bPersistent;
}

bool EnSourceTexture::IsEqual(EnObject* pkOther)
{
    return EnTexture::IsEqual(pkOther) && EqualsSource(static_cast<EnSourceTexture*>(pkOther));
}

void EnSourceTexture::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnTexture::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSourceTexture"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("m_kFilename", m_kFileName.GetString()));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bStatic", m_bStatic));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bPersistent", m_bPersistent));
}

//-----------------------------------------------------------------------------
// Library registration
//-----------------------------------------------------------------------------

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
    EnStream::RegisterCreateFunction("EnSourceCubeMap", &EnSourceCubeMap::CreateObject);
    EnStream::RegisterCreateFunction("EnPixelData", &EnPixelData::CreateObject);
    EnStream::RegisterCreateFunction("EnPalette", &EnPalette::CreateObject);
    EnRenderListProcessor::CreateDefault();
    EnImageConverter::CreateDefault();
    EnTexture::InitPlaceholders();
    EnNoiseTexture::ms_kGreyscaleNoiseName = "GreyscaleNoise";
}

void EnFrameSDM::Shutdown()
{
    if (!s_bInitialized)
        return;
    EnStream::UnregisterCreateFunction("EnSourceTexture");
    EnStream::UnregisterCreateFunction("EnSourceCubeMap");
    EnStream::UnregisterCreateFunction("EnPixelData");
    EnStream::UnregisterCreateFunction("EnPalette");
    EnRenderListProcessor::DestroyDefault();
    EnImageConverter::ReleaseDefault();
    EnTexture::ShutdownPlaceholders();
    EnNoiseTexture::ms_kGreyscaleNoiseName = EnFixedString();
    s_bInitialized = false;
}
