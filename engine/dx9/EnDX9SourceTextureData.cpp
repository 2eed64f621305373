// EnDX9SourceTextureData: format choice (image and created textures), the 9Ex level rule, the checks that lead to
// placeholders, texture creation with skipped levels, level uploads (one block copy when pitches agree), updates,
// direct loading through D3DX and cube maps.
#include "engine/dx9/EnDX9SourceTextureData.h"

#include "core/ZrBadFile.h"
#include "core/ZrLogger.h"
#include "engine/dx9/EnDX9Formats.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnPalette.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceCubeMap.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnFile.h"
#include "engine/main/EnPath.h"
#include "engine/main/EnPersistentSrcTextureRendererData.h"
#include "platform/d3d9/ZrD3DX.h"

#include <strings.h>

#include <cstring>
#include <vector>

namespace EnDX9SourceTextureLocal
{
using R = EnDX9Renderer;
using T = EnTexture;
using F = EnPixelFormat;

constexpr u32 SLOT_6 = 6, SLOT_7 = 7;
constexpr u32 END = 0xFFFFFFFF;

bool IsPow2(u32 u)
{
    return u && (u & (u - 1)) == 0;
}

bool IsDxt(const EnPixelFormat& k)
{
    return k.m_eFormat == F::FORMAT_DXT1 || k.m_eFormat == F::FORMAT_DXT3 || k.m_eFormat == F::FORMAT_DXT5;
}

// Candidate lists are built as vectors and searched once, so the "then" chains of the format rules read as written.
using Slots = std::vector<u32>;

void Append(Slots& k, std::initializer_list<u32> kMore)
{
    k.insert(k.end(), kMore);
}

const EnPixelFormat* Search(const Slots& k, const EnPixelFormat* const apkTable[22], const EnPixelFormat* pkSource)
{
    EnImageConverter* pkConverter = EnImageConverter::GetImageConverter();
    for (u32 u : k) {
        if (u == END)
            return nullptr;
        const EnPixelFormat* pk = u < 22 ? apkTable[u] : nullptr;
        if (!pk)
            continue;
        if (!pkSource || (pkConverter && pkConverter->CanConvertPixelData(*pkSource, *pk)))
            return pk;
    }
    return nullptr;
}

void GeneralList(Slots& k, const EnPixelFormat& src, u32 L, u32 A)
{
    u32 uMeaning, uConvention;
    u8 uBits;
    bool bSigned;
    if (src.GetChannel(0, uMeaning, uConvention, uBits, bSigned) &&
        (uConvention == F::REP_HALF || uConvention == F::REP_FLOAT)) {
        const u32 c = src.GetChannelCount();
        if (uBits == 16) {
            if (c <= 1)
                Append(k, {R::TEXFMT_R16F, R::TEXFMT_R32F});
            if (c <= 2)
                Append(k, {R::TEXFMT_G16R16F, R::TEXFMT_G32R32F});
            Append(k, {R::TEXFMT_A16B16G16R16F, R::TEXFMT_A32B32G32R32F});
        } else if (uBits == 32) {
            if (c <= 1)
                Append(k, {R::TEXFMT_R32F});
            if (c <= 2)
                Append(k, {R::TEXFMT_G32R32F});
            Append(k, {R::TEXFMT_A32B32G32R32F});
            if (c <= 1)
                Append(k, {R::TEXFMT_R16F});
            if (c <= 2)
                Append(k, {R::TEXFMT_G16R16F});
            Append(k, {R::TEXFMT_A16B16G16R16F});
        }
    }
    if (L == T::LAYOUT_COMPRESSED) {
        if (A == T::ALPHA_FORMAT_BINARY)
            Append(k, {R::TEXFMT_DXT1, R::TEXFMT_DXT3, R::TEXFMT_DXT5});
        else
            Append(k, {R::TEXFMT_DXT3, R::TEXFMT_DXT5, R::TEXFMT_DXT1});
    }
    if (L != T::LAYOUT_COLOR_16) {
        Append(k, {R::TEXFMT_A8R8G8B8});
        if (A == T::ALPHA_FORMAT_BINARY)
            Append(k, {R::TEXFMT_A1R5G5B5, R::TEXFMT_A4R4G4B4});
        else
            Append(k, {R::TEXFMT_A4R4G4B4, R::TEXFMT_A1R5G5B5});
    } else if (A == T::ALPHA_FORMAT_BINARY) {
        Append(k, {R::TEXFMT_A1R5G5B5, R::TEXFMT_A4R4G4B4, R::TEXFMT_A8R8G8B8});
    } else {
        Append(k, {R::TEXFMT_A4R4G4B4, R::TEXFMT_A8R8G8B8, R::TEXFMT_A1R5G5B5});
    }
    Append(k, {END});
}
} // namespace EnDX9SourceTextureLocal

using namespace EnDX9SourceTextureLocal;

//-----------------------------------------------------------------------------
// The texture data base
//-----------------------------------------------------------------------------

EnDX9TextureDataBase::EnDX9TextureDataBase(EnTexture* pkTexture, EnDX9Renderer* pkRenderer)
    : EnTexture::RendererData(0, 0), m_pkTexture(pkTexture), m_pkRenderer(pkRenderer)
{
}

EnDX9TextureDataBase::~EnDX9TextureDataBase()
{
    if (!m_pkD3DTexture)
        return;
    if (m_pkRenderer) {
        if (EnDX9RenderStateCache* pk = m_pkRenderer->GetRenderStateCache())
            pk->ForgetTexture(m_pkD3DTexture);
        EnDX9Renderer::ReleaseThrough(m_pkRenderer, m_pkD3DTexture, EnDX9Renderer::RELEASE_TEXTURE);
    } else {
        m_pkD3DTexture->Release();
    }
    m_pkD3DTexture = nullptr;
}

bool EnDX9TextureDataBase::InitializeFromD3DTexture(IDirect3DBaseTexture9* pk)
{
    if (!pk)
        return false;
    m_uLevels = u16(pk->GetLevelCount());
    D3DSURFACE_DESC kDesc{};
    const D3DRESOURCETYPE eType = pk->GetType();
    if (eType == D3DRTYPE_TEXTURE)
        static_cast<IDirect3DTexture9*>(pk)->GetLevelDesc(0, &kDesc);
    else if (eType == D3DRTYPE_CUBETEXTURE)
        static_cast<IDirect3DCubeTexture9*>(pk)->GetLevelDesc(0, &kDesc);
    else
        return true;
    if (kDesc.Format == D3DFMT_A8P8 || kDesc.Format == D3DFMT_P8)
        return false;
    m_uWidth = kDesc.Width;
    m_uHeight = kDesc.Height;
    EnDX9GetPixelFormat(kDesc.Format, m_kPixelFormat);
    return true;
}

void EnDX9TextureDataBase::GetFormatTable(const EnDX9Renderer& kRenderer, u32 uTable, const EnPixelFormat* apkOut[22])
{
    for (u32 u = 0; u < 22; ++u)
        apkOut[u] = kRenderer.GetTextureFormat(uTable, u);
}

u32 EnDX9TextureDataBase::LimitDxtLevelsFor9Ex(u32 uLevels, u32 uWidth, u32 uHeight)
{
    if (uLevels <= 1)
        return uLevels;
    auto Log2Plus1 = [](u32 u) {
        u32 n = 0;
        while (u) {
            ++n;
            u >>= 1;
        }
        return n;
    };
    const u32 nw = Log2Plus1(uWidth), nh = Log2Plus1(uHeight);
    const u32 n = nw < nh ? nw : nh;
    if (n < 3)
        return 1;
    return uLevels < n - 2 ? uLevels : n - 2;
}

const EnPixelFormat* EnDX9TextureDataBase::FindClosestPixelFormat(const EnPixelFormat& src,
                                                                  const EnTexture::FormatPreferences& kPrefs,
                                                                  const EnPixelFormat* const apkTable[22])
{
    if (src.m_uTiling != 0 || !src.IsLittleEndian())
        return nullptr;
    const u32 L = kPrefs.m_ePixelLayout, A = kPrefs.m_eAlphaFmt;
    Slots k;
    if (L == T::LAYOUT_BUMPMAP) {
        if (src.m_eFormat == F::FORMAT_BUMPLUMA || src.m_eFormat == F::FORMAT_RGBA)
            Append(k, {R::TEXFMT_X8L8V8U8, R::TEXFMT_L6V5U5, R::TEXFMT_V8U8, END});
        else
            Append(k, {R::TEXFMT_V8U8, R::TEXFMT_X8L8V8U8, R::TEXFMT_L6V5U5, END});
        return Search(k, apkTable, &src);
    }
    switch (src.m_eFormat) {
    case F::FORMAT_RGB:
    case F::FORMAT_PAL:
        if (L == T::LAYOUT_COMPRESSED)
            Append(k, {R::TEXFMT_DXT1, R::TEXFMT_DXT3, R::TEXFMT_DXT5});
        if (L == T::LAYOUT_COLOR_16)
            Append(k, {R::TEXFMT_R5G6B5, R::TEXFMT_X1R5G5B5, R::TEXFMT_X8R8G8B8, R::TEXFMT_A8R8G8B8});
        else
            Append(k, {R::TEXFMT_X8R8G8B8, R::TEXFMT_A8R8G8B8, R::TEXFMT_R5G6B5, R::TEXFMT_X1R5G5B5});
        Append(k, {R::TEXFMT_A1R5G5B5, R::TEXFMT_A4R4G4B4, END});
        return Search(k, apkTable, &src);
    case F::FORMAT_DXT1:
    case F::FORMAT_DXT3:
    case F::FORMAT_DXT5:
        if (L != T::LAYOUT_COLOR_16 && L != T::LAYOUT_COLOR_32)
            Append(k, {src.m_eFormat == F::FORMAT_DXT1   ? u32(R::TEXFMT_DXT1)
                       : src.m_eFormat == F::FORMAT_DXT3 ? u32(R::TEXFMT_DXT3)
                                                          : u32(R::TEXFMT_DXT5)});
        break;
    case 7:
    case F::FORMAT_RENDERERSPECIFIC:
        return nullptr;
    case F::FORMAT_BUMP:
        Append(k, {R::TEXFMT_V8U8, R::TEXFMT_X8L8V8U8, R::TEXFMT_L6V5U5, END});
        return Search(k, apkTable, &src);
    case F::FORMAT_BUMPLUMA:
        Append(k, {R::TEXFMT_L6V5U5, R::TEXFMT_X8L8V8U8, R::TEXFMT_V8U8, END});
        return Search(k, apkTable, &src);
    case F::FORMAT_ONE_CHANNEL:
        Append(k, {A == T::ALPHA_FORMAT_SMOOTH ? u32(R::TEXFMT_A8) : u32(R::TEXFMT_L8)});
        break;
    default:
        if (src.m_eFormat > 14)
            return nullptr;
        break;
    }
    GeneralList(k, src, L, A);
    return Search(k, apkTable, &src);
}

const EnPixelFormat* EnDX9TextureDataBase::FindFormatForPreferences(const EnTexture::FormatPreferences& kPrefs,
                                                                    const EnPixelFormat* const apkTable[22])
{
    u32 L = kPrefs.m_ePixelLayout == T::LAYOUT_DEFAULT ? u32(T::LAYOUT_COLOR_32) : kPrefs.m_ePixelLayout;
    const u32 A = kPrefs.m_eAlphaFmt == T::ALPHA_FORMAT_DEFAULT ? u32(T::ALPHA_FORMAT_NONE) : kPrefs.m_eAlphaFmt;
    const bool NONE = A == T::ALPHA_FORMAT_NONE, BINARY = A == T::ALPHA_FORMAT_BINARY;
    Slots k;
    if (L == T::LAYOUT_PALETTE_8 || L == T::LAYOUT_PALETTE_4)
        Append(k, {NONE ? SLOT_6 : SLOT_7});
    const Slots kTail = {R::TEXFMT_A4R4G4B4, R::TEXFMT_A8R8G8B8, END};
    auto Colour16 = [&] {
        if (NONE)
            Append(k, {R::TEXFMT_R5G6B5, R::TEXFMT_X1R5G5B5, R::TEXFMT_X8R8G8B8, R::TEXFMT_A8R8G8B8, R::TEXFMT_A1R5G5B5,
                       R::TEXFMT_A4R4G4B4});
        else if (BINARY)
            Append(k, {R::TEXFMT_A1R5G5B5});
        k.insert(k.end(), kTail.begin(), kTail.end());
    };
    auto Colour32 = [&] {
        if (NONE)
            Append(k, {R::TEXFMT_X8R8G8B8, R::TEXFMT_A8R8G8B8, R::TEXFMT_R5G6B5, R::TEXFMT_X1R5G5B5, R::TEXFMT_A1R5G5B5,
                       R::TEXFMT_A4R4G4B4});
        else if (BINARY)
            Append(k, {R::TEXFMT_A8R8G8B8, R::TEXFMT_A1R5G5B5, R::TEXFMT_A4R4G4B4});
        else
            Append(k, {R::TEXFMT_A8R8G8B8, R::TEXFMT_A4R4G4B4});
        Append(k, {END});
    };
    switch (L) {
    case T::LAYOUT_PALETTE_8:
    case T::LAYOUT_COMPRESSED:
    case T::LAYOUT_PALETTE_4:
        Append(k, {A == T::ALPHA_FORMAT_SMOOTH ? u32(R::TEXFMT_DXT3) : u32(R::TEXFMT_DXT1)});
        Colour16();
        break;
    case T::LAYOUT_COLOR_16:
        Colour16();
        break;
    case T::LAYOUT_BUMPMAP:
        Append(k, {R::TEXFMT_X8L8V8U8});
        if (NONE)
            Append(k, {R::TEXFMT_V8U8, R::TEXFMT_L6V5U5});
        else
            Append(k, {R::TEXFMT_L6V5U5, R::TEXFMT_V8U8});
        Colour32();
        break;
    case T::LAYOUT_COLOR_32:
        Colour32();
        break;
    case T::LAYOUT_SINGLE_8:
        if (NONE) {
            Append(k, {R::TEXFMT_L8, R::TEXFMT_R5G6B5, R::TEXFMT_X1R5G5B5, R::TEXFMT_X8R8G8B8, R::TEXFMT_A8R8G8B8,
                       R::TEXFMT_A1R5G5B5, R::TEXFMT_A4R4G4B4, END});
        } else {
            Append(k, {R::TEXFMT_A8, R::TEXFMT_A1R5G5B5});
            k.insert(k.end(), kTail.begin(), kTail.end());
        }
        break;
    case T::LAYOUT_SINGLE_16:
        Append(k, {R::TEXFMT_R16F, R::TEXFMT_R32F, R::TEXFMT_G16R16F, R::TEXFMT_G32R32F, R::TEXFMT_A16B16G16R16F,
                   R::TEXFMT_A32B32G32R32F, END});
        break;
    case T::LAYOUT_DOUBLE_32:
        Append(k, {R::TEXFMT_G16R16F, R::TEXFMT_G32R32F, R::TEXFMT_A16B16G16R16F, R::TEXFMT_A32B32G32R32F, END});
        break;
    case T::LAYOUT_FLOAT_32:
    case T::LAYOUT_FLOAT_64:
        Append(k, {R::TEXFMT_A16B16G16R16F, R::TEXFMT_A32B32G32R32F, END});
        break;
    case T::LAYOUT_SINGLE_32:
        Append(k, {R::TEXFMT_R32F, R::TEXFMT_G32R32F, R::TEXFMT_A32B32G32R32F, R::TEXFMT_R16F, R::TEXFMT_G16R16F,
                   R::TEXFMT_A16B16G16R16F, END});
        break;
    case T::LAYOUT_DOUBLE_64:
        Append(k, {R::TEXFMT_G32R32F, R::TEXFMT_A32B32G32R32F, R::TEXFMT_G16R16F, R::TEXFMT_A16B16G16R16F, END});
        break;
    case T::LAYOUT_FLOAT_128:
        Append(k, {R::TEXFMT_A32B32G32R32F, R::TEXFMT_A16B16G16R16F, END});
        break;
    default:
        return nullptr;
    }
    return Search(k, apkTable, nullptr);
}

//-----------------------------------------------------------------------------
// Source texture data
//-----------------------------------------------------------------------------

EnDX9SourceTextureData::~EnDX9SourceTextureData()
{
    m_spPalette = nullptr;
}

EnDX9SourceTextureData::Levels EnDX9SourceTextureData::LevelsOf(const EnPixelData& k)
{
    Levels kOut;
    kOut.m_puPixels = k.GetStorageBlock();
    kOut.m_puWidths = k.GetWidthTable();
    kOut.m_puHeights = k.GetHeightTable();
    kOut.m_puOffsets = k.GetOffsetTable();
    kOut.m_uLevels = k.GetNumMipmapLevels();
    kOut.m_uFaces = k.GetNumFaces();
    kOut.m_uBytesPerPixel = k.GetBytesPerPixel();
    kOut.m_kFormat = k.GetPixelFormat();
    return kOut;
}

EnDX9SourceTextureData::Levels EnDX9SourceTextureData::LevelsOf(EnPersistentSrcTextureRendererData& k)
{
    Levels kOut;
    kOut.m_puPixels = k.GetPixels();
    kOut.m_puWidths = k.GetWidths();
    kOut.m_puHeights = k.GetHeights();
    kOut.m_puOffsets = k.GetOffsets();
    kOut.m_uLevels = k.GetMipmapLevels();
    kOut.m_uFaces = k.GetFaces();
    kOut.m_uBytesPerPixel = k.GetBytesPerPixel();
    kOut.m_kFormat = k.GetPixelFormat();
    return kOut;
}

u32 EnDX9SourceTextureData::Placeholder(u32 uCode, const char* pcMessage, const char* pcName)
{
    if (pcMessage)
        EnDX9Debug(pcMessage, pcName ? pcName : "");
    m_bPlaceholder = true;
    m_uPlaceholderCode = uCode;
    return uCode;
}

EnDX9SourceTextureData* EnDX9SourceTextureData::Create(EnSourceTexture* pkTexture, EnDX9Renderer* pkRenderer)
{
    if (!pkTexture || !pkRenderer || !pkRenderer->GetD3DDevice())
        return nullptr;
    if (auto* pkCube = EnDynamicCast<EnSourceCubeMap>(pkTexture))
        return EnDX9SourceCubeMapData::Create(pkCube, pkRenderer);
    EnDX9SourceTextureData* pk = new EnDX9SourceTextureData(pkTexture, pkRenderer);
    pk->Fill(pkTexture, false);
    pkTexture->SetRendererData(pk);
    if (EnSourceTexture::ms_bReleaseAppPixelData && pkTexture->GetStatic()) {
        EnSourceTexture::ms_kLock.Lock();
        pkTexture->DestroyAppPixelData();
        EnSourceTexture::ms_kLock.Unlock();
    }
    return pk;
}

bool EnDX9SourceTextureData::Fill(EnSourceTexture* pkTexture, bool bCube)
{
    const u32 uTable = bCube ? 2 : 0;
    const EnPixelFormat* apkTable[22];
    GetFormatTable(*m_pkRenderer, uTable, apkTable);
    const D3DCAPS9& kCaps = m_pkRenderer->GetDeviceCaps();
    const u32 uFlags = m_pkRenderer->GetFlags();
    EnTexture::FormatPreferences kPrefs = pkTexture->GetFormatPreferences();
    const char* pcName = pkTexture->GetPlatformFileName().IsNull() ? "" : pkTexture->GetPlatformFileName().GetString();
    EnImageConverter* pkConverter = EnImageConverter::GetImageConverter();

    EnPointer<EnPersistentSrcTextureRendererData> spP(pkTexture->GetPersistentData());
    EnPointer<EnPixelData> spD(pkTexture->GetPixelData());
    bool bFound = false, bReadable = false;
    if (!spP && !spD && pcName[0]) {
        if (pkTexture->GetLoadDirect() && LoadDirectFromFile(pcName, kPrefs))
            return true;
        if (pkConverter)
            spD = pkConverter->ReadImageFile(pcName, nullptr);
        if (!spD) {
            char ac[EN_MAX_PATH];
            std::strncpy(ac, pcName, sizeof(ac) - 1);
            ac[sizeof(ac) - 1] = 0;
            EnStandardizeFilePath(ac);
            EnFile* pkFile = EnFile::Create(ac, EnFile::READ_ONLY, 32768);
            bFound = pkFile && pkFile->IsGood();
            delete pkFile;
            bReadable = bFound && pkConverter && pkConverter->CanReadImageFile(pcName);
            // A missing picture shows its placeholder quietly; one that stands there and does not read is damage
            // the user is told of.
            if (EnFile::DirectoryExists(ac))
                ZrReportBadFile(ac, "a folder stands in its place");
            else if (bFound)
                ZrReportBadFile(ac, bReadable ? "it cannot be read as an image" : "it is not an image the game reads");
        }
    }
    const u32 uBase = bCube ? 5 : 0; // cube codes follow the 2D ones by 5
    const EnPixelFormat* pkFormat = nullptr;
    auto SizeOk = [&](u32 w, u32 h) {
        if (w > kCaps.MaxTextureWidth || h > kCaps.MaxTextureHeight)
            return false;
        const u32 uAspect = kCaps.MaxTextureAspectRatio;
        return uAspect == 0 || (w / (h ? h : 1) <= uAspect && h / (w ? w : 1) <= uAspect);
    };
    bool bUsePersistent = false;
    if (spP) {
        const u32 w = spP->GetWidths() ? spP->GetWidths()[0] : 0, h = spP->GetHeights() ? spP->GetHeights()[0] : 0;
        if (!spP->GetPixels() || spP->GetTargetPlatform() != EnPersistentSrcTextureRendererData::EN_DX9) {
            Placeholder(CODE_FORMAT + uBase,
                        "Texture %s contains persistent source texture data for a platform other than DX9; cannot "
                        "convert.\n",
                        pcName);
        } else if (bCube ? (w != h || !IsPow2(w))
                         : (!(IsPow2(w) && IsPow2(h)) &&
                            !(uFlags & (EnRenderer::CAPS_NONPOW2_TEXT | EnRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT)))) {
            Placeholder(bCube ? CODE_CUBE_SIZE : CODE_SIZE, nullptr, nullptr);
        } else if (!(pkFormat = FindClosestPixelFormat(spP->GetPixelFormat(), kPrefs, apkTable)) ||
                   EnDX9GetD3DFormat(spP->GetPixelFormat()) == D3DFMT_UNKNOWN ||
                   FAILED(EnDX9Renderer::GetDirect3D()->CheckDeviceFormat(
                       m_pkRenderer->GetAdapter(), m_pkRenderer->GetDeviceType(), m_pkRenderer->GetAdapterFormat(), 0,
                       D3DRTYPE_TEXTURE, EnDX9GetD3DFormat(spP->GetPixelFormat())))) {
            Placeholder(CODE_FORMAT + uBase, nullptr, nullptr);
        } else if (!SizeOk(w, h)) {
            Placeholder(bCube ? CODE_CUBE_SIZE : CODE_SIZE, nullptr, nullptr);
        } else {
            bUsePersistent = true;
        }
    } else if (spD) {
        const u32 w = spD->GetWidth(0), h = spD->GetHeight(0);
        EnTexture::FormatPreferences kSearch = kPrefs;
        bool bOk = true;
        if (bCube) {
            if (w != h || !IsPow2(w)) {
                Placeholder(CODE_CUBE_SIZE, nullptr, nullptr);
                bOk = false;
            }
        } else if (!(IsPow2(w) && IsPow2(h)) && !(uFlags & EnRenderer::CAPS_NONPOW2_TEXT)) {
            if (!(uFlags & EnRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT)) {
                Placeholder(CODE_SIZE, nullptr, nullptr);
                bOk = false;
            } else if (kSearch.m_ePixelLayout == EnTexture::LAYOUT_COMPRESSED) {
                kSearch.m_ePixelLayout = EnTexture::LAYOUT_COLOR_32;
            }
        }
        if (bOk) {
            pkFormat = FindClosestPixelFormat(spD->GetPixelFormat(), kSearch, apkTable);
            const bool bPal = spD->GetPixelFormat().m_eFormat == F::FORMAT_PAL ||
                              spD->GetPixelFormat().m_eFormat == F::FORMAT_PALALPHA;
            if (!pkFormat || (bCube && bPal))
                Placeholder(CODE_FORMAT + uBase, nullptr, nullptr);
            else if (!SizeOk(w, h))
                Placeholder(CODE_SIZE, nullptr, nullptr);
        }
    } else if (!bFound) {
        Placeholder(CODE_NOT_FOUND + uBase, "Failed to find texture %s\n", pcName);
    } else if (!bReadable) {
        Placeholder(CODE_UNKNOWN_FORMAT + uBase, "Texture file %s found, but format is not supported\n", pcName);
    } else {
        Placeholder(CODE_NOT_LOADED + uBase, "Texture file %s found and supported, but could not be loaded\n", pcName);
    }

    if (bUsePersistent) {
        const Levels k = LevelsOf(*spP);
        m_kPixelFormat = spP->GetPixelFormat();
        m_uWidth = k.m_puWidths[0];
        m_uHeight = k.m_puHeights[0];
        m_uLevels = u16(k.m_uLevels);
        m_bMipmapped = m_uLevels != 1;
        m_uSize = spP->GetFaceSize() * k.m_uFaces;
        m_spPalette = spP->GetPalette();
        if (auto* pkPalette = EnDynamicCast<EnPalette>(m_spPalette))
            m_uPaletteRevision = pkPalette->GetRevisionID();
        if (CreateSurf(k, bCube))
            CopyDataToSurface(k, bCube);
        return m_pkD3DTexture != nullptr;
    }

    // Without a converter not even the placeholder reaches the device: the texture would draw black unexplained.
    if (!pkConverter) {
        ZR_LOG_WARNING("EnDX9SourceTextureData: no image converter is installed; texture %s is not drawn\n",
                       pcName[0] ? pcName : "(from pixel data)");
        return false;
    }
    EnPointer<EnPixelData> spConverted;
    for (u32 uPass = 0; uPass < 2; ++uPass) {
        if (m_bPlaceholder) {
            pkFormat = apkTable[m_pkRenderer->GetDefaultTextureFormatSlot()];
            spD = EnTexture::GetPlaceholderPixelData(pkTexture, m_uPlaceholderCode);
        }
        if (!spD || !pkFormat)
            return false;
        m_bMipmapped = !m_bPlaceholder && EnTexture::WantsMipmaps(kPrefs);
        if (bCube && !m_pkRenderer->HasMipmappedCubeMaps())
            m_bMipmapped = false;
        spConverted = pkConverter ? pkConverter->ConvertPixelData(*spD, *pkFormat, nullptr, m_bMipmapped && !bCube)
                                  : nullptr;
        if (spConverted || m_bPlaceholder)
            break;
        // A refused conversion shows the format placeholder.
        Placeholder(CODE_FORMAT + uBase, nullptr, nullptr);
    }
    if (!spConverted)
        return false;
    m_uPixelRevision = spD->GetRevisionID();
    m_kPixelFormat = *pkFormat;
    m_spPalette = spD->GetPalette();
    if (auto* pkPalette = EnDynamicCast<EnPalette>(m_spPalette))
        m_uPaletteRevision = pkPalette->GetRevisionID();
    m_uSize = u32(spConverted->GetTotalSize());
    const Levels k = LevelsOf(*spConverted);
    if (!CreateSurf(k, bCube))
        return false;
    CopyDataToSurface(k, bCube);
    return true;
}

bool EnDX9SourceTextureData::CreateSurf(const Levels& k, bool bCube)
{
    u32 w = k.m_puWidths[0], h = k.m_puHeights[0];
    u32 uLevels = k.m_uLevels;
    if (!(IsPow2(w) && IsPow2(h)) && !(m_pkRenderer->GetFlags() & EnRenderer::CAPS_NONPOW2_TEXT))
        uLevels = 1;
    if (bCube && !m_pkRenderer->HasMipmappedCubeMaps())
        uLevels = 1;
    if (EnDX9Renderer::IsD3D9ExInUse() && IsDxt(m_kPixelFormat))
        uLevels = LimitDxtLevelsFor9Ex(uLevels, w, h);
    const u32 uSkip = bCube ? 0 : (m_pkRenderer->GetMipmapSkipLevel() < uLevels - 1 ? m_pkRenderer->GetMipmapSkipLevel()
                                                                                    : uLevels - 1);
    for (u32 i = 0; i < uSkip; ++i) {
        w = (w + 1) / 2;
        h = (h + 1) / 2;
    }
    m_uSkippedLevels = uSkip;
    m_uLevels = u16(uLevels);
    m_uWidth = w;
    m_uHeight = h;
    IDirect3DDevice9* pkDevice = m_pkRenderer->GetD3DDevice();
    const D3DFORMAT eFormat = EnDX9GetD3DFormat(m_kPixelFormat);
    HRESULT hr;
    if (bCube) {
        IDirect3DCubeTexture9* pkCube = nullptr;
        hr = pkDevice->CreateCubeTexture(w, uLevels, 0, eFormat, EnDX9Renderer::GetManagedPool(), &pkCube, nullptr);
        m_pkD3DTexture = pkCube;
        if (FAILED(hr) || !pkCube) {
            EnDX9Debug("EnDX9SourceCubeMapData::CreateCubeMap> Failed CreateCubeTexture - %s\n", EnDX9GetErrorName(hr));
            m_pkD3DTexture = nullptr;
            return false;
        }
        return true;
    }
    IDirect3DTexture9* pkTexture = nullptr;
    hr = pkDevice->CreateTexture(w, h, uLevels - uSkip, 0, eFormat, EnDX9Renderer::GetManagedPool(), &pkTexture,
                                 nullptr);
    if (FAILED(hr) || !pkTexture) {
        EnDX9Debug("EnDX9SourceTextureData::CreateSurf> Failed CreateImageSurface - %s\n", EnDX9GetErrorName(hr));
        m_pkD3DTexture = nullptr;
        return false;
    }
    m_pkD3DTexture = pkTexture;
    return true;
}

void EnDX9SourceTextureData::CopyDataToSurface(const Levels& k, bool bCube)
{
    if (!m_pkD3DTexture || m_uSkippedLevels >= m_uLevels)
        return;
    const u32 uFaces = bCube ? 6 : 1;
    for (u32 f = 0; f < uFaces && f < k.m_uFaces; ++f)
        for (u32 i = 0; i + m_uSkippedLevels < m_uLevels; ++i) {
            IDirect3DSurface9* pkSurface = nullptr;
            const HRESULT hr =
                bCube ? static_cast<IDirect3DCubeTexture9*>(m_pkD3DTexture)
                            ->GetCubeMapSurface(D3DCUBEMAP_FACES(f), i, &pkSurface)
                      : static_cast<IDirect3DTexture9*>(m_pkD3DTexture)->GetSurfaceLevel(i, &pkSurface);
            if (FAILED(hr) || !pkSurface) {
                EnDX9Debug(bCube ? "EnDX9SourceCubeMapData::CopyDataToSurface> Failed GetSurfaceLevel (%d)- %s"
                                 : "EnDX9SourceTextureData::CopyDataToSurface> Failed GetSurfaceLevel (%d)- %s",
                           int(i), EnDX9GetErrorName(hr));
                break;
            }
            CopyDataToSurfaceLevel(k, i + m_uSkippedLevels, pkSurface, f);
            EnDX9Renderer::ReleaseThrough(m_pkRenderer, pkSurface, EnDX9Renderer::RELEASE_SURFACE);
        }
}

bool EnDX9SourceTextureData::CopyDataToSurfaceLevel(const Levels& k, u32 uLevel, IDirect3DSurface9* pkSurface,
                                                    u32 uFace)
{
    if (uLevel >= k.m_uLevels || !k.m_puPixels)
        return false;
    D3DSURFACE_DESC kDesc{};
    HRESULT hr = pkSurface->GetDesc(&kDesc);
    if (FAILED(hr)) {
        EnDX9Debug("EnDX9SourceTextureData::CopyDataToSurfaceLevel> Failed GetDesc - %s", EnDX9GetErrorName(hr));
        return false;
    }
    const u8* pSource = k.m_puPixels + size_t(uFace) * k.m_puOffsets[k.m_uLevels] + k.m_puOffsets[uLevel];
    const u32 uWidth = k.m_puWidths[uLevel], uHeight = k.m_puHeights[uLevel];
    u32 uRows = uHeight < kDesc.Height ? uHeight : kDesc.Height;
    u32 uRowBytes = uWidth * k.m_uBytesPerPixel;
    const bool bDxt = IsDxt(k.m_kFormat);
    if (bDxt) {
        // Counted in quarters of a block row, so one block row spans four "rows" of the copy.
        uRows = (uRows + 3) & ~3u;
        uRowBytes = k.m_kFormat.m_eFormat == F::FORMAT_DXT1 ? ((uWidth + 3) / 2) & ~1u : (uWidth + 3) & ~3u;
    }
    const u64 uLevelBytes = u64(k.m_puOffsets[uLevel + 1]) - k.m_puOffsets[uLevel];
    if (EnDX9Renderer::IsD3D9ExInUse())
        return CopyLevelThroughSystemMemory(pSource, uLevelBytes, kDesc, pkSurface);
    if (u64(uRows) * uRowBytes > uLevelBytes)
        uRows = uRowBytes ? u32(uLevelBytes / uRowBytes) : 0;
    D3DLOCKED_RECT kLocked{};
    hr = pkSurface->LockRect(&kLocked, nullptr, 0);
    if (FAILED(hr) || !kLocked.pBits)
        return false;
    const u32 uPitch = bDxt ? u32(kLocked.Pitch) / 4 : u32(kLocked.Pitch);
    u8* pDest = static_cast<u8*>(kLocked.pBits);
    if (uPitch == uRowBytes) {
        std::memcpy(pDest, pSource, size_t(uRows) * uRowBytes);
    } else {
        const u32 uCopy = uPitch < uRowBytes ? uPitch : uRowBytes;
        for (u32 r = 0; r < uRows; ++r)
            std::memcpy(pDest + size_t(r) * uPitch, pSource + size_t(r) * uRowBytes, uCopy);
    }
    pkSurface->UnlockRect();
    return true;
}

bool EnDX9SourceTextureData::CopyLevelThroughSystemMemory(const u8* pSource, u64 uSourceBytes,
                                                          const D3DSURFACE_DESC& kDesc, IDirect3DSurface9* pkSurface)
{
    // 9Ex cannot lock default-pool textures: a system-memory texture over the source bytes, copied by the device.
    // Its rows are the surface's without padding, so the level must hold a whole surface.
    const bool bDxt = kDesc.Format == D3DFMT_DXT1 || kDesc.Format == D3DFMT_DXT2 || kDesc.Format == D3DFMT_DXT3 ||
                      kDesc.Format == D3DFMT_DXT4 || kDesc.Format == D3DFMT_DXT5;
    const i32 iBits = EnDX9GetBitsPerPixel(kDesc.Format);
    const u64 uNeeded = bDxt ? u64((kDesc.Width + 3) / 4) * ((kDesc.Height + 3) / 4) * (kDesc.Format == D3DFMT_DXT1 ? 8 : 16)
                             : u64(kDesc.Width) * kDesc.Height * u64(iBits > 0 ? iBits : 0) / 8;
    if (uNeeded == 0 || uNeeded > uSourceBytes) {
        EnDX9Debug("EnDX9SourceTextureData::CopyDataToSurfaceLevel> Failed CreateTexture - %s",
                   EnDX9GetErrorName(D3DERR_INVALIDCALL));
        return false;
    }
    IDirect3DDevice9* pkDevice = m_pkRenderer->GetD3DDevice();
    HANDLE hBytes = const_cast<u8*>(pSource);
    IDirect3DTexture9* pkSystem = nullptr;
    HRESULT hr = pkDevice->CreateTexture(kDesc.Width, kDesc.Height, 1, 0, kDesc.Format, D3DPOOL_SYSTEMMEM, &pkSystem,
                                         &hBytes);
    if (FAILED(hr) || !pkSystem) {
        EnDX9Debug("EnDX9SourceTextureData::CopyDataToSurfaceLevel> Failed CreateTexture - %s", EnDX9GetErrorName(hr));
        return false;
    }
    IDirect3DSurface9* pkLevel = nullptr;
    hr = pkSystem->GetSurfaceLevel(0, &pkLevel);
    if (FAILED(hr) || !pkLevel) {
        EnDX9Debug("EnDX9SourceTextureData::CopyDataToSurfaceLevel> Failed GetSurfaceLevel - %s",
                   EnDX9GetErrorName(hr));
        EnDX9Renderer::ReleaseThrough(m_pkRenderer, pkSystem, EnDX9Renderer::RELEASE_TEXTURE);
        return false;
    }
    IDirect3DDevice9Ex* pkDeviceEx = nullptr;
    hr = pkDevice->QueryInterface(IID_IDirect3DDevice9Ex, reinterpret_cast<void**>(&pkDeviceEx));
    if (SUCCEEDED(hr) && pkDeviceEx) {
        hr = pkDeviceEx->UpdateSurface(pkLevel, nullptr, pkSurface, nullptr);
        pkDeviceEx->Release();
    }
    EnDX9Renderer::ReleaseThrough(m_pkRenderer, pkLevel, EnDX9Renderer::RELEASE_SURFACE);
    EnDX9Renderer::ReleaseThrough(m_pkRenderer, pkSystem, EnDX9Renderer::RELEASE_TEXTURE);
    if (FAILED(hr)) {
        EnDX9Debug("EnDX9SourceTextureData::CopyDataToSurfaceLevel> Failed UpdateSurface - %s", EnDX9GetErrorName(hr));
        return false;
    }
    return true;
}

void EnDX9SourceTextureData::Update()
{
    auto* pkSource = static_cast<EnSourceTexture*>(m_pkTexture);
    if (m_bPlaceholder || !pkSource || !pkSource->GetPixelData())
        return;
    EnPixelData* pkData = pkSource->GetPixelData();
    bool bPaletteChanged = false;
    if (pkData->GetPalette() != m_spPalette) {
        m_spPalette = pkData->GetPalette();
        bPaletteChanged = true;
    }
    if (auto* pkPalette = EnDynamicCast<EnPalette>(m_spPalette)) {
        if (pkPalette->GetRevisionID() != m_uPaletteRevision) {
            m_uPaletteRevision = pkPalette->GetRevisionID();
            bPaletteChanged = true;
        }
    }
    if (pkData->GetRevisionID() == m_uPixelRevision && !bPaletteChanged)
        return;
    EnImageConverter* pkConverter = EnImageConverter::GetImageConverter();
    if (!pkConverter)
        return;
    EnPointer<EnPixelData> spConverted(pkConverter->ConvertPixelData(*pkData, m_kPixelFormat, nullptr, m_bMipmapped));
    if (!spConverted)
        return;
    m_uPixelRevision = pkData->GetRevisionID();
    CopyDataToSurface(LevelsOf(*spConverted), m_pkD3DTexture && m_pkD3DTexture->GetType() == D3DRTYPE_CUBETEXTURE);
}

bool EnDX9SourceTextureData::InitializeFromD3DTexture(IDirect3DBaseTexture9* pk)
{
    if (!EnDX9TextureDataBase::InitializeFromD3DTexture(pk))
        return false;
    m_bMipmapped = m_uLevels != 1;
    const i32 iBits = EnDX9GetBitsPerPixel(EnDX9GetD3DFormat(m_kPixelFormat));
    u64 uSize = 0;
    for (u32 l = 0; l < m_uLevels; ++l) {
        const u64 w = (m_uWidth >> l) ? (m_uWidth >> l) : 1, h = (m_uHeight >> l) ? (m_uHeight >> l) : 1;
        uSize += u64(iBits > 0 ? iBits : 0) * w * h / 8;
    }
    if (pk->GetType() == D3DRTYPE_CUBETEXTURE)
        uSize *= 6;
    m_uSize = u32(uSize);
    m_pkD3DTexture = pk;
    return true;
}

bool EnDX9SourceTextureData::LoadDirectFromFile(const char* pcFileName, const EnTexture::FormatPreferences& kPrefs)
{
    IDirect3DDevice9* pkDevice = m_pkRenderer->GetD3DDevice();
    if (!pkDevice || !pcFileName || std::strlen(pcFileName) >= EN_MAX_PATH)
        return false;
    char ac[EN_MAX_PATH];
    std::strcpy(ac, pcFileName);
    EnStandardizeFilePath(ac);
    const char* pcDot = std::strrchr(ac, '.');
    if (!pcDot || (strcasecmp(pcDot, ".bmp") != 0 && strcasecmp(pcDot, ".tga") != 0 && strcasecmp(pcDot, ".dds") != 0))
        return false;
    EnFile* pkFile = EnFile::Create(ac, EnFile::READ_ONLY, 32768);
    std::vector<u8> kBytes;
    if (pkFile && pkFile->IsGood()) {
        const u32 uSize = pkFile->GetFileSize();
        kBytes.resize(uSize);
        if (uSize == 0 || pkFile->Read(kBytes.data(), uSize) != uSize)
            kBytes.clear();
    }
    delete pkFile;
    if (kBytes.empty())
        return false;
    D3DXIMAGE_INFO kInfo{};
    if (FAILED(D3DXGetImageInfoFromFileInMemory(kBytes.data(), UINT(kBytes.size()), &kInfo)))
        return false;
    if (kPrefs.m_ePixelLayout == EnTexture::LAYOUT_BUMPMAP) {
        const D3DFORMAT e = kInfo.Format;
        if (e != D3DFMT_V8U8 && e != D3DFMT_L6V5U5 && e != D3DFMT_X8L8V8U8 && e != D3DFMT_Q8W8V8U8 &&
            e != D3DFMT_V16U16 && e != D3DFMT_A2W10V10U10 && e != D3DFMT_Q16W16V16U16 && e != D3DFMT_CxV8U8)
            return false;
    }
    IDirect3DBaseTexture9* pkMade = nullptr;
    HRESULT hr = D3DERR_NOTAVAILABLE;
    if (kInfo.ResourceType == D3DRTYPE_TEXTURE) {
        IDirect3DTexture9* pk = nullptr;
        hr = D3DXCreateTextureFromFileInMemory(pkDevice, kBytes.data(), UINT(kBytes.size()), &pk);
        pkMade = pk;
    } else if (kInfo.ResourceType == D3DRTYPE_CUBETEXTURE) {
        IDirect3DCubeTexture9* pk = nullptr;
        hr = D3DXCreateCubeTextureFromFileInMemory(pkDevice, kBytes.data(), UINT(kBytes.size()), &pk);
        pkMade = pk;
    }
    if (FAILED(hr) || !pkMade)
        return false;
    if (!InitializeFromD3DTexture(pkMade)) {
        EnDX9Renderer::ReleaseThrough(m_pkRenderer, pkMade, EnDX9Renderer::RELEASE_TEXTURE);
        return false;
    }
    return true;
}

void EnDX9SourceTextureData::ReleaseAllTextureData()
{
    EnCriticalSection& kLock = EnTexture::GetListLock();
    kLock.Lock();
    for (EnTexture* pk = EnTexture::GetListHead(); pk; pk = pk->GetListNext())
        pk->SetRendererData(nullptr);
    kLock.Unlock();
}

//-----------------------------------------------------------------------------
// Cube maps
//-----------------------------------------------------------------------------

EnDX9SourceCubeMapData* EnDX9SourceCubeMapData::Create(EnSourceCubeMap* pkCubeMap, EnDX9Renderer* pkRenderer)
{
    if (!pkCubeMap || !pkRenderer || !pkRenderer->GetD3DDevice())
        return nullptr;
    bool bAny = false;
    for (u32 u = 0; u < 22; ++u)
        bAny = bAny || pkRenderer->GetTextureFormat(2, u);
    if (!bAny) {
        EnDX9Debug("EnDX9SourceCubeMapData::Create> No Cube Map texture formats supported\n");
        return nullptr;
    }
    EnDX9SourceCubeMapData* pk = new EnDX9SourceCubeMapData(pkCubeMap, pkRenderer);
    if (!pk->Fill(pkCubeMap, true)) {
        delete pk;
        return nullptr;
    }
    pkCubeMap->SetRendererData(pk);
    if (EnSourceTexture::ms_bReleaseAppPixelData && pkCubeMap->GetStatic()) {
        EnSourceTexture::ms_kLock.Lock();
        pkCubeMap->DestroyAppPixelData();
        EnSourceTexture::ms_kLock.Unlock();
    }
    return pk;
}
