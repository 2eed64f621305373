// EnDX9DynamicTextureData: creation with or without the dynamic-textures capability, the renderer's lock and unlock,
// and the persistent texture data class the renderer registers.
#include "engine/dx9/EnDX9DynamicTextureData.h"

#include "engine/dx9/EnDX92DBufferData.h"
#include "engine/dx9/EnDX9Formats.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnDynamicTexture.h"
#include "engine/frame/EnRenderedCubeMap.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/main/EnViewerStrings.h"

EnDX9DynamicTextureData* EnDX9DynamicTextureData::Create(EnDynamicTexture* pkTexture)
{
    EnDX9Renderer* pkRenderer = EnDX9Renderer::GetDX9Renderer();
    if (!pkTexture || !pkRenderer || !pkRenderer->GetD3DDevice())
        return nullptr;
    const EnPixelFormat* apkTable[22];
    GetFormatTable(*pkRenderer, 0, apkTable);
    const EnPixelFormat* pkFormat = FindFormatForPreferences(pkTexture->GetFormatPreferences(), apkTable);
    if (!pkFormat)
        return nullptr;
    EnDX9DynamicTextureData* pk = new EnDX9DynamicTextureData(pkTexture, pkRenderer);
    pk->m_kPixelFormat = *pkFormat;
    pk->m_uWidth = pkTexture->GetWidth();
    pk->m_uHeight = pkTexture->GetHeight();
    pk->m_uLevels = 1;
    IDirect3DDevice9* pkDevice = pkRenderer->GetD3DDevice();
    const D3DFORMAT eFormat = EnDX9GetD3DFormat(*pkFormat);
    const bool bDynamic = pkRenderer->HasDynamicTextures();
    IDirect3DTexture9* pkTextureOut = nullptr;
    HRESULT hr = pkDevice->CreateTexture(pk->m_uWidth, pk->m_uHeight, 1, bDynamic ? DWORD(D3DUSAGE_DYNAMIC) : DWORD(0), eFormat,
                                         D3DPOOL_DEFAULT, &pkTextureOut, nullptr);
    pk->m_pkD3DTexture = pkTextureOut;
    if (SUCCEEDED(hr) && !bDynamic)
        hr = pkDevice->CreateTexture(pk->m_uWidth, pk->m_uHeight, 1, 0, eFormat, D3DPOOL_SYSTEMMEM, &pk->m_pkStaging,
                                     nullptr);
    if (FAILED(hr) || !pk->m_pkD3DTexture || (!bDynamic && !pk->m_pkStaging)) {
        EnDX9Debug("EnDX9DynamicTextureData::CreateSurf> Failed CreateImageSurface - %s", EnDX9GetErrorName(hr));
        delete pk;
        return nullptr;
    }
    return pk;
}

EnDX9DynamicTextureData::~EnDX9DynamicTextureData()
{
    if (m_pkRenderer)
        m_pkRenderer->RemoveDynamicTextureData(m_pkTexture);
    if (m_pkStaging)
        EnDX9Renderer::ReleaseThrough(m_pkRenderer, m_pkStaging, EnDX9Renderer::RELEASE_TEXTURE);
    m_pkStaging = nullptr;
}

//-----------------------------------------------------------------------------
// Rendered texture data
//-----------------------------------------------------------------------------

EnDX9RenderedTextureData* EnDX9RenderedTextureData::Create(EnRenderedTexture* pkTexture, EnDX9Renderer* pkRenderer)
{
    if (!pkTexture || !pkRenderer || !pkRenderer->GetD3DDevice() || !pkTexture->GetBuffer())
        return nullptr;
    const EnPixelFormat* apkTable[22];
    GetFormatTable(*pkRenderer, 1, apkTable);
    const EnPixelFormat* pkFormat = FindFormatForPreferences(pkTexture->GetFormatPreferences(), apkTable);
    if (!pkFormat)
        return nullptr;
    EnDX9RenderedTextureData* pk = new EnDX9RenderedTextureData(pkTexture, pkRenderer);
    pk->m_kPixelFormat = *pkFormat;
    pk->m_uWidth = pkTexture->GetWidth();
    pk->m_uHeight = pkTexture->GetHeight();
    pk->m_uLevels = 1;
    IDirect3DTexture9* pkD3D = nullptr;
    const HRESULT hr = pkRenderer->GetD3DDevice()->CreateTexture(pk->m_uWidth, pk->m_uHeight, 1, D3DUSAGE_RENDERTARGET,
                                                                 EnDX9GetD3DFormat(*pkFormat), D3DPOOL_DEFAULT, &pkD3D,
                                                                 nullptr);
    if (FAILED(hr) || !pkD3D) {
        EnDX9Debug("EnDX9RenderedTextureData::CreateSurf> Failed CreateImageSurface - %s", EnDX9GetErrorName(hr));
        delete pk;
        return nullptr;
    }
    pk->m_pkD3DTexture = pkD3D;
    pkTexture->SetRendererData(pk);
    En2DBuffer* pkBuffer = pkTexture->GetBuffer();
    if (!EnDX9TextureBufferData::Create(pkD3D, pkBuffer)) {
        EnDX9Debug("EnDX9RenderedTextureData::Create> Failed EnDX92DBufferData::Create - %s", EnDX9GetErrorName(hr));
        pkTexture->SetRendererData(nullptr);
        return nullptr;
    }
    return pk;
}

EnDX9RenderedTextureData::~EnDX9RenderedTextureData()
{
    if (m_pkRenderer)
        m_pkRenderer->RemoveRenderedTextureData(m_pkTexture);
}

//-----------------------------------------------------------------------------
// Rendered cube-map data
//-----------------------------------------------------------------------------

EnDX9RenderedCubeMapData* EnDX9RenderedCubeMapData::Create(EnRenderedCubeMap* pkCubeMap, EnDX9Renderer* pkRenderer)
{
    if (!pkCubeMap || !pkRenderer || !pkRenderer->GetD3DDevice())
        return nullptr;
    for (u32 f = 0; f < EnRenderedCubeMap::FACE_COUNT; ++f)
        if (!pkCubeMap->GetFaceBuffer(f))
            return nullptr;
    const EnPixelFormat* apkTable[22];
    GetFormatTable(*pkRenderer, 3, apkTable);
    const EnPixelFormat* pkFormat = FindFormatForPreferences(pkCubeMap->GetFormatPreferences(), apkTable);
    if (!pkFormat)
        return nullptr;
    EnDX9RenderedCubeMapData* pk = new EnDX9RenderedCubeMapData(pkCubeMap, pkRenderer);
    pk->m_kPixelFormat = *pkFormat;
    pk->m_uWidth = pk->m_uHeight = pkCubeMap->GetWidth();
    pk->m_uLevels = 1;
    IDirect3DCubeTexture9* pkCube = nullptr;
    const HRESULT hr = pkRenderer->GetD3DDevice()->CreateCubeTexture(
        pk->m_uWidth, 1, D3DUSAGE_RENDERTARGET, EnDX9GetD3DFormat(*pkFormat), D3DPOOL_DEFAULT, &pkCube, nullptr);
    if (FAILED(hr) || !pkCube) {
        EnDX9Debug("EnDX9RenderedCubeMapData::CreateSurf> Failed CreateImageSurface - %s", EnDX9GetErrorName(hr));
        delete pk;
        return nullptr;
    }
    pk->m_pkD3DTexture = pkCube;
    pkCubeMap->SetRendererData(pk);
    for (u32 f = 0; f < EnRenderedCubeMap::FACE_COUNT; ++f) {
        En2DBuffer* pkFace = pkCubeMap->GetFaceBuffer(f);
        if (!EnDX9TextureBufferData::Create(pkCube, D3DCUBEMAP_FACES(f), pkFace)) {
            EnDX9Debug("EnDX9RenderedCubeMapData::Create> EnDX9TextureBufferData::CreateCubeFace - %s",
                       EnDX9GetErrorName(D3DERR_INVALIDCALL));
            for (u32 g = 0; g < f; ++g)
                pkCubeMap->GetFaceBuffer(g)->SetRendererData(nullptr);
            pkCubeMap->SetRendererData(nullptr);
            return nullptr;
        }
    }
    return pk;
}

EnDX9RenderedCubeMapData::~EnDX9RenderedCubeMapData()
{
    if (m_pkRenderer)
        m_pkRenderer->RemoveRenderedCubeMapData(m_pkTexture);
}

bool EnDX9Renderer::CreateRenderedTextureRendererData(EnRenderedTexture* pkTexture, u32)
{
    if (!pkTexture)
        return false;
    if (pkTexture->GetRendererData())
        return true;
    EnDX9RenderedTextureData* pk = EnDX9RenderedTextureData::Create(pkTexture, this);
    if (!pk)
        return false;
    std::lock_guard<std::recursive_mutex> kGuard(m_kTextureMapLock);
    m_kRenderedTextures[pkTexture] = pk;
    return true;
}

bool EnDX9Renderer::CreateRenderedCubeMapRendererData(EnRenderedCubeMap* pkCubeMap)
{
    if (!pkCubeMap)
        return false;
    if (pkCubeMap->GetRendererData())
        return true;
    EnDX9RenderedCubeMapData* pk = EnDX9RenderedCubeMapData::Create(pkCubeMap, this);
    if (!pk)
        return false;
    std::lock_guard<std::recursive_mutex> kGuard(m_kTextureMapLock);
    m_kRenderedCubeMaps[pkCubeMap] = pk;
    return true;
}

//-----------------------------------------------------------------------------
// The renderer's dynamic-texture slots
//-----------------------------------------------------------------------------

bool EnDX9Renderer::CreateDynamicTextureRendererData(EnDynamicTexture* pkTexture)
{
    if (!pkTexture)
        return false;
    if (dynamic_cast<EnDX9DynamicTextureData*>(pkTexture->GetRendererData()))
        return true;
    EnDX9DynamicTextureData* pk = EnDX9DynamicTextureData::Create(pkTexture);
    if (!pk)
        return false;
    pkTexture->SetRendererData(pk);
    std::lock_guard<std::recursive_mutex> kGuard(m_kTextureMapLock);
    m_kDynamicTextures[pkTexture] = pk;
    return true;
}

void* EnDX9Renderer::LockDynamicTexture(EnTexture::RendererData* pkData, i32& iPitch)
{
    iPitch = 0;
    auto* pk = dynamic_cast<EnDX9DynamicTextureData*>(pkData);
    if (!pk || pk->IsLocked())
        return nullptr;
    IDirect3DTexture9* pkTexture =
        m_bDynamicTextures ? static_cast<IDirect3DTexture9*>(pk->GetD3DTexture()) : pk->GetStagingTexture();
    if (!pkTexture)
        return nullptr;
    D3DLOCKED_RECT kLocked{};
    const HRESULT hr = pkTexture->LockRect(0, &kLocked, nullptr, m_bDynamicTextures ? DWORD(D3DLOCK_DISCARD) : DWORD(0));
    if (FAILED(hr)) {
        EnDX9Debug("EnDX9Renderer::LockDynamicTexture Failed> LockRect - %s", EnDX9GetErrorName(hr));
        return nullptr;
    }
    iPitch = kLocked.Pitch;
    pk->SetLocked(true);
    return kLocked.pBits;
}

bool EnDX9Renderer::UnLockDynamicTexture(EnTexture::RendererData* pkData)
{
    auto* pk = dynamic_cast<EnDX9DynamicTextureData*>(pkData);
    if (!pk || !pk->IsLocked())
        return false;
    IDirect3DTexture9* pkTexture =
        m_bDynamicTextures ? static_cast<IDirect3DTexture9*>(pk->GetD3DTexture()) : pk->GetStagingTexture();
    HRESULT hr = pkTexture->UnlockRect(0);
    if (FAILED(hr)) {
        EnDX9Debug("EnDX9Renderer::UnLockDynamicTexture Failed> UnlockRect - %s", EnDX9GetErrorName(hr));
        return false;
    }
    if (!m_bDynamicTextures) {
        if (!pk->GetD3DTexture())
            return false;
        hr = m_pkDevice->UpdateTexture(pk->GetStagingTexture(), pk->GetD3DTexture());
        if (FAILED(hr)) {
            EnDX9Debug("EnDX9Renderer::UnLockDynamicTexture Failed> UpdateTexture - %s", EnDX9GetErrorName(hr));
            return false;
        }
    }
    pk->SetLocked(false);
    return true;
}

//-----------------------------------------------------------------------------
// Persistent texture data
//-----------------------------------------------------------------------------

EnObject* EnDX9PersistentSrcTextureRendererData::CreateObject(const char* const*, u32)
{
    return new EnDX9PersistentSrcTextureRendererData;
}

bool EnDX9PersistentSrcTextureRendererData::IsEqual(EnObject* pkOther)
{
    return pkOther && pkOther->GetRTTI() == &ms_RTTI && EnPersistentSrcTextureRendererData::IsEqual(pkOther);
}

void EnDX9PersistentSrcTextureRendererData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPersistentSrcTextureRendererData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnDX9PersistentSrcTextureRendererData"));
}
