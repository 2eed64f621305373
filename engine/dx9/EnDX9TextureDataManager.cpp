// EnDX9TextureDataManager: renderer data on first use, the precache queue and the renderer's texture slots that use
// them (precaching, source texture data, purging).
#include "engine/dx9/EnDX9TextureDataManager.h"

#include "engine/dx9/EnDX9DataStream.h"
#include "engine/dx9/EnDX9DynamicTextureData.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/dx9/EnDX9SourceTextureData.h"
#include "engine/frame/EnDynamicTexture.h"
#include "engine/frame/EnRenderedCubeMap.h"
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

EnDX9NodePool<EnDX9TextureDataManager::Entry>& EnDX9TextureDataManager::GetTextureNodePool()
{
    static EnDX9NodePool<Entry> s_kPool;
    return s_kPool;
}

EnDX9NodePool<EnDX9TextureDataManager::MeshEntry>& EnDX9TextureDataManager::GetMeshNodePool()
{
    static EnDX9NodePool<MeshEntry> s_kPool;
    return s_kPool;
}

void EnDX9TextureDataManager::FreeNodePools()
{
    GetTextureNodePool().FreeBlocks();
    GetMeshNodePool().FreeBlocks();
}

EnDX9TextureDataManager::EnDX9TextureDataManager(EnDX9Renderer* pkRenderer)
    : m_pkRenderer(pkRenderer), m_pkDevice(pkRenderer ? pkRenderer->GetD3DDevice() : nullptr),
      m_kQueue(GetTextureNodePool()), m_kMeshQueue(GetMeshNodePool())
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

EnDX9TextureDataManager::~EnDX9TextureDataManager()
{
    m_kQueue.Clear();
    m_kMeshQueue.Clear();
    m_kArray.clear();
    if (m_pkDevice)
        EnDX9Renderer::ReleaseThrough(m_pkRenderer, m_pkDevice, EnDX9Renderer::RELEASE_DEVICE);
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
    m_kQueue.Append(Entry{pkTexture, pkPixels});
}

void EnDX9TextureDataManager::QueueMesh(EnMesh* pkMesh, bool bReleaseSystemMemory)
{
    LockScope kGuard(m_pkRenderer->GetSpareLock(0));
    m_kMeshQueue.Append(MeshEntry{pkMesh, bReleaseSystemMemory});
}

u32 EnDX9TextureDataManager::GetQueuedTextureCount()
{
    LockScope kGuard(m_pkRenderer->GetSpareLock(0));
    return m_kQueue.GetCount();
}

u32 EnDX9TextureDataManager::GetQueuedMeshCount()
{
    LockScope kGuard(m_pkRenderer->GetSpareLock(0));
    return m_kMeshQueue.GetCount();
}

void EnDX9TextureDataManager::PerformPrecache()
{
    u32 n;
    m_pkRenderer->LockRenderer();
    {
        LockScope kGuard(m_pkRenderer->GetSpareLock(0));
        for (auto* pk = m_kMeshQueue.TakeAll(); pk;) {
            auto* pkNext = pk->m_pkNext;
            EnMesh* pkMesh = pk->m_kValue.m_spMesh;
            for (u32 i = 0; pkMesh && i < pkMesh->GetStreamRefCount(); ++i) {
                EnDataStreamRef* pkRef = pkMesh->GetStreamRefAt(i);
                auto* pkStream = pkRef ? dynamic_cast<EnDX9DataStream*>(pkRef->GetDataStream()) : nullptr;
                const u8 uBoth = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
                if (pkStream && (pkStream->GetAccessMask() & uBoth) == uBoth)
                    pkStream->UpdateFromSystemCopy(pk->m_kValue.m_bReleaseSystemMemory);
            }
            m_kMeshQueue.GetPool().Give(pk);
            pk = pkNext;
        }
        n = m_kQueue.GetCount();
        // The array is reused from frame to frame and grows past what one frame asks.
        if (m_kArray.size() < n)
            m_kArray.resize(n + 2 * m_kArray.size() + 1);
        u32 i = 0;
        for (auto* pk = m_kQueue.TakeAll(); pk; ++i) {
            auto* pkNext = pk->m_pkNext;
            m_kArray[i].m_spTexture = pk->m_kValue.m_spTexture;
            m_kArray[i].m_spPixels = pk->m_kValue.m_spPixels;
            m_kQueue.GetPool().Give(pk);
            pk = pkNext;
        }
    }
    m_pkRenderer->UnlockRenderer();
    for (u32 i = 0; i < n; ++i) {
        PrecacheTexture(m_kArray[i].m_spTexture);
        m_kArray[i].m_spTexture = nullptr;
        m_kArray[i].m_spPixels = nullptr;
    }
}

//-----------------------------------------------------------------------------
// The renderer's texture slots
//-----------------------------------------------------------------------------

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
        m_pkTextureDataManager->PerformPrecache();
    return true;
}

bool EnDX9Renderer::PrecacheMesh(EnMesh* pkMesh, bool bReleaseSystemMemory)
{
    if (!EnDynamicCast<EnMesh>(pkMesh) || !m_pkTextureDataManager)
        return false;
    m_pkTextureDataManager->QueueMesh(pkMesh, bReleaseSystemMemory);
    return true;
}

bool EnDX9Renderer::PurgeTexture(EnTexture* pkTexture)
{
    if (!pkTexture || !pkTexture->GetRendererData())
        return true;
    // A render target's buffers let go of their surfaces first: the six faces of a cube map, else the one.
    if (auto* pkCube = EnDynamicCast<EnRenderedCubeMap>(pkTexture)) {
        for (u32 f = 0; f < EnRenderedCubeMap::FACE_COUNT; ++f)
            if (En2DBuffer* pkFace = pkCube->GetFaceBuffer(f))
                pkFace->SetRendererData(nullptr);
    } else if (auto* pkRendered = EnDynamicCast<EnRenderedTexture>(pkTexture)) {
        if (En2DBuffer* pkBuffer = pkRendered->GetBuffer())
            pkBuffer->SetRendererData(nullptr);
    }
    pkTexture->SetRendererData(nullptr);
    return true;
}

bool EnDX9Renderer::PurgeAllTextures(bool)
{
    EnDX9SourceTextureData::ReleaseAllTextureData();
    return true;
}

//-----------------------------------------------------------------------------
// The maps of default-pool texture data and the textures' part of a device reset
//-----------------------------------------------------------------------------

void EnDX9Renderer::RemoveRenderedTextureData(EnTexture* pkTexture)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kTextureMapLock);
    m_kRenderedTextures.erase(pkTexture);
}

void EnDX9Renderer::RemoveRenderedCubeMapData(EnTexture* pkTexture)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kTextureMapLock);
    m_kRenderedCubeMaps.erase(pkTexture);
}

void EnDX9Renderer::RemoveDynamicTextureData(EnTexture* pkTexture)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kTextureMapLock);
    m_kDynamicTextures.erase(pkTexture);
}

u32 EnDX9Renderer::GetRenderedTextureDataCount()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kTextureMapLock);
    return u32(m_kRenderedTextures.size());
}

u32 EnDX9Renderer::GetRenderedCubeMapDataCount()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kTextureMapLock);
    return u32(m_kRenderedCubeMaps.size());
}

u32 EnDX9Renderer::GetDynamicTextureDataCount()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kTextureMapLock);
    return u32(m_kDynamicTextures.size());
}

void EnDX9Renderer::ReleaseDefaultPoolTextures()
{
    std::vector<EnPointer<EnTexture>> kRendered, kDynamic;
    {
        std::lock_guard<std::recursive_mutex> kGuard(m_kTextureMapLock);
        for (auto* pkMap : {&m_kRenderedTextures, &m_kRenderedCubeMaps})
            for (const auto& k : *pkMap)
                kRendered.push_back(k.first);
        for (const auto& k : m_kDynamicTextures)
            kDynamic.push_back(k.first);
    }
    // The data's destruction removes the map entries; the references keep the textures until the recreation.
    for (EnTexture* pk : kRendered)
        PurgeTexture(pk);
    for (EnTexture* pk : kDynamic)
        pk->SetRendererData(nullptr);
    m_kResetTextures.insert(m_kResetTextures.end(), kRendered.begin(), kRendered.end());
    m_kResetTextures.insert(m_kResetTextures.end(), kDynamic.begin(), kDynamic.end());
}

bool EnDX9Renderer::RecreateDefaultPoolTextures()
{
    bool bAll = true;
    std::vector<EnPointer<EnTexture>> kTextures;
    kTextures.swap(m_kResetTextures);
    if (m_bResetTexturesDropped) {
        // A failed reset let its textures go: those still alive are the default-pool kinds left without data.
        m_bResetTexturesDropped = false;
        EnCriticalSection& kList = EnTexture::GetListLock();
        kList.Lock();
        for (EnTexture* pk = EnTexture::GetListHead(); pk; pk = pk->GetListNext())
            if (!pk->GetRendererData() && pk->GetRefCount() > 0 &&
                (EnDynamicCast<EnRenderedTexture>(pk) || EnDynamicCast<EnDynamicTexture>(pk)))
                kTextures.push_back(pk);
        kList.Unlock();
    }
    for (EnTexture* pk : kTextures) {
        bool bMade;
        if (auto* pkCube = EnDynamicCast<EnRenderedCubeMap>(pk))
            bMade = CreateRenderedCubeMapRendererData(pkCube);
        else if (auto* pkRendered = EnDynamicCast<EnRenderedTexture>(pk))
            bMade = CreateRenderedTextureRendererData(pkRendered, 0);
        else if (auto* pkDynamic = EnDynamicCast<EnDynamicTexture>(pk))
            bMade = CreateDynamicTextureRendererData(pkDynamic);
        else
            bMade = false;
        bAll = bAll && bMade;
    }
    return bAll;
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
