// EnDX9DynamicTextureData: creation with or without the dynamic-textures capability, the renderer's lock and unlock,
// and the persistent texture data class the renderer registers.
#include "engine/dx9/EnDX9DynamicTextureData.h"

#include "engine/dx9/EnDX92DBufferData.h"
#include "engine/dx9/EnDX9Formats.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnDynamicTexture.h"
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
    if (m_pkStaging)
        m_pkRenderer->ReleaseResource(m_pkStaging, EnDX9Renderer::RELEASE_TEXTURE);
    m_pkStaging = nullptr;
}

// ---- Rendered texture data ----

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

bool EnDX9Renderer::CreateRenderedTextureRendererData(EnRenderedTexture* pkTexture, u32)
{
    if (!pkTexture)
        return false;
    if (pkTexture->GetRendererData())
        return true;
    return EnDX9RenderedTextureData::Create(pkTexture, this) != nullptr;
}

// ---- The renderer's dynamic-texture slots ----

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

// ---- Persistent texture data ----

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
