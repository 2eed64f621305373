// EnDX9TextureDataManager: renderer data on first use, the precache queue and the renderer's texture slots that use
// them (precaching, source texture data, purging).
#include "engine/dx9/EnDX9TextureDataManager.h"

#include "engine/dx9/EnDX9DynamicTextureData.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/dx9/EnDX9SourceTextureData.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnSourceCubeMap.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnSystem.h"

#include <thread>

namespace EnDX9TextureDataManagerLocal
{
bool IsPowerOfTwoSide(u32 u)
{
    return u && (u & (u - 1)) == 0;
}

class LockScope
{
public:
    explicit LockScope(EnCriticalSection& k) : m_k(k) { m_k.Lock(); }
    ~LockScope() { m_k.Unlock(); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    EnCriticalSection& m_k;
};
} // namespace EnDX9TextureDataManagerLocal

using namespace EnDX9TextureDataManagerLocal;

EnDX9TextureDataManager::EnDX9TextureDataManager(EnDX9Renderer* pkRenderer)
    : m_pkRenderer(pkRenderer), m_pkDevice(pkRenderer ? pkRenderer->GetD3DDevice() : nullptr)
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

EnDX9TextureDataManager::~EnDX9TextureDataManager()
{
    m_kQueue.clear();
    m_kArray.clear();
    if (m_pkDevice)
        m_pkRenderer->ReleaseResource(m_pkDevice, EnDX9Renderer::RELEASE_DEVICE);
}

IDirect3DBaseTexture9* EnDX9TextureDataManager::PrepareTexture(EnTexture* pkTexture, bool& bChanged, bool& bMipmapped,
                                                               bool& bNotPowerOfTwo)
{
    bChanged = bMipmapped = bNotPowerOfTwo = false;
    if (!pkTexture)
        return nullptr;
    EnTexture::RendererData* pkData;
    {
        LockScope kGuard(m_pkRenderer->GetSpareLock(1));
        pkData = pkTexture->GetRendererData();
        if (!pkData) {
            auto* pkSource = EnDynamicCast<EnSourceTexture>(pkTexture);
            if (!pkSource)
                return nullptr;
            pkData = EnDX9SourceTextureData::Create(pkSource, m_pkRenderer);
            bChanged = true;
            if (!pkData)
                return nullptr;
        }
    }
    bNotPowerOfTwo = !IsPowerOfTwoSide(pkData->GetWidth()) || !IsPowerOfTwoSide(pkData->GetHeight());
    auto* pkDx9 = dynamic_cast<EnDX9TextureDataBase*>(pkData);
    if (!pkDx9)
        return nullptr;
    if (auto* pkSourceData = dynamic_cast<EnDX9SourceTextureData*>(pkDx9)) {
        auto* pkSource = static_cast<EnSourceTexture*>(pkTexture);
        if (!pkSourceData->GetD3DTexture()) {
            pkSourceData->Update();
            bChanged = true;
        } else if (!pkSource->GetStatic()) {
            pkSourceData->Update();
        }
    }
    bMipmapped = pkDx9->GetLevels() > 1;
    return pkDx9->GetD3DTexture();
}

bool EnDX9TextureDataManager::PrecacheTexture(EnTexture* pkTexture)
{
    if (!pkTexture)
        return false;
    LockScope kGuard(m_pkRenderer->GetSpareLock(1));
    if (!pkTexture->GetRendererData()) {
        auto* pkSource = EnDynamicCast<EnSourceTexture>(pkTexture);
        if (!pkSource)
            return false;
        EnSourceTexture::ms_kLock.Lock();
        EnDX9SourceTextureData::Create(pkSource, m_pkRenderer);
        if (EnSourceTexture::ms_bReleaseAppPixelData && pkSource->GetStatic() && pkSource->GetRendererData())
            pkSource->DestroyAppPixelData();
        EnSourceTexture::ms_kLock.Unlock();
    }
    EnTexture::RendererData* pkData = pkTexture->GetRendererData();
    if (dynamic_cast<EnDX9SourceTextureData*>(pkData))
        return true;
    auto* pkDx9 = dynamic_cast<EnDX9TextureDataBase*>(pkData);
    return pkDx9 && pkDx9->GetD3DTexture();
}

u32 EnDX9TextureDataManager::GetFormat(EnTexture* pkTexture)
{
    if (!pkTexture)
        return EnDX9Renderer::TEXFMT_NONE;
    if (!pkTexture->GetRendererData() && EnDynamicCast<EnSourceTexture>(pkTexture))
        m_pkRenderer->PrecacheTexture(pkTexture);
    auto* pk = dynamic_cast<EnDX9TextureDataBase*>(pkTexture->GetRendererData());
    return pk ? pk->GetPixelFormat().m_uExtraData : u32(EnDX9Renderer::TEXFMT_NONE);
}

void EnDX9TextureDataManager::QueueTexture(EnTexture* pkTexture, EnPixelData* pkPixels)
{
    LockScope kGuard(m_pkRenderer->GetSpareLock(0));
    m_kQueue.push_back(Entry{pkTexture, pkPixels});
}

u32 EnDX9TextureDataManager::GetQueuedTextureCount()
{
    LockScope kGuard(m_pkRenderer->GetSpareLock(0));
    return u32(m_kQueue.size());
}

void EnDX9TextureDataManager::PerformTexturePrecache()
{
    u32 n;
    m_pkRenderer->LockRenderer();
    {
        LockScope kGuard(m_pkRenderer->GetSpareLock(0));
        n = u32(m_kQueue.size());
        // The array is reused from frame to frame and grows past what one frame asks.
        if (m_kArray.size() < n)
            m_kArray.resize(n + 2 * m_kArray.size() + 1);
        for (u32 i = 0; i < n; ++i) {
            m_kArray[i].m_spTexture = m_kQueue[i].m_spTexture;
            m_kArray[i].m_spPixels = m_kQueue[i].m_spPixels;
        }
        m_kQueue.clear();
    }
    m_pkRenderer->UnlockRenderer();
    for (u32 i = 0; i < n; ++i) {
        PrecacheTexture(m_kArray[i].m_spTexture);
        m_kArray[i].m_spTexture = nullptr;
        m_kArray[i].m_spPixels = nullptr;
    }
}

// ---- The renderer's texture slots ----

bool EnDX9Renderer::CreateSourceTextureRendererData(EnSourceTexture* pkTexture)
{
    if (!pkTexture || !m_pkTextureDataManager)
        return false;
    if (std::this_thread::get_id() == m_kCreatingThread) {
        m_pkTextureDataManager->PrecacheTexture(pkTexture);
        return true;
    }
    if (!pkTexture->GetLoadDirect())
        pkTexture->LoadPixelDataFromFile();
    m_pkTextureDataManager->QueueTexture(pkTexture, pkTexture->GetPixelData());
    return true;
}

bool EnDX9Renderer::CreateSourceCubeMapRendererData(EnSourceCubeMap* pkCubeMap)
{
    return CreateSourceTextureRendererData(pkCubeMap);
}

bool EnDX9Renderer::PrecacheTexture(EnTexture* pkTexture)
{
    if (!pkTexture)
        return false;
    if (auto* pk = EnDynamicCast<EnSourceTexture>(pkTexture))
        return CreateSourceTextureRendererData(pk);
    return pkTexture->GetRendererData() != nullptr;
}

bool EnDX9Renderer::PerformPrecache()
{
    if (!(m_kCreation.m_uFlags & CREATE_MULTITHREADED) && std::this_thread::get_id() != m_kCreatingThread)
        return false;
    if (m_pkTextureDataManager)
        m_pkTextureDataManager->PerformTexturePrecache();
    return true;
}

bool EnDX9Renderer::PurgeTexture(EnTexture* pkTexture)
{
    if (!pkTexture || !pkTexture->GetRendererData())
        return true;
    // A render target's buffer lets go of its surface first.
    if (auto* pkRendered = EnDynamicCast<EnRenderedTexture>(pkTexture))
        if (En2DBuffer* pkBuffer = pkRendered->GetBuffer())
            pkBuffer->SetRendererData(nullptr);
    pkTexture->SetRendererData(nullptr);
    return true;
}

bool EnDX9Renderer::PurgeAllTextures(bool)
{
    EnDX9SourceTextureData::ReleaseAllTextureData();
    return true;
}

void EnDX9Renderer::CreateTextureDataManager()
{
    delete m_pkTextureDataManager;
    m_pkTextureDataManager = new EnDX9TextureDataManager(this);
    // Converted texture data of scene files load as this renderer's class.
    if (EnIsEngineStarted())
        EnStream::RegisterCreateFunction("EnPersistentSrcTextureRendererData",
                                     &EnDX9PersistentSrcTextureRendererData::CreateObject);
}

void EnDX9Renderer::DestroyTextureDataManager()
{
    if (!m_pkTextureDataManager)
        return;
    EnDX9SourceTextureData::ReleaseAllTextureData();
    delete m_pkTextureDataManager;
    m_pkTextureDataManager = nullptr;
    if (EnIsEngineStarted())
        EnStream::RegisterCreateFunction("EnPersistentSrcTextureRendererData",
                                     &EnPersistentSrcTextureRendererData::CreateObject);
}
