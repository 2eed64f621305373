// ZrVideoManager: the set of registered videos, the worker thread on its fixed grid, the texture updates, the
// handle operations and the Ogg libraries' allocation hooks.
#include "media/video/ZrVideoManager.h"

#include "core/ZrAllocator.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrSettings.h"
#include "core/ZrThread.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrUpdateContext.h"

#include <cstring>

ZR_SETTING_UINT(g_uVideoMinRoundSize, "ZR_VIDEO_MIN_ROUND_SIZE", ZrSettings::CATEGORY_TUNABLE, 16384);
ZR_SETTING_FLOAT(g_fVideoFrameRate, "ZR_VIDEO_FRAME_RATE", ZrSettings::CATEGORY_TUNABLE, 0.0416667f);

namespace
{
constexpr u32 HEADER = 4;
// Past this the capacity and its header no longer fit the 32-bit header and the allocator's sizes.
constexpr size_t MAX_OGG_REQUEST = 0x7FFFFFF0u;

u32* HeaderOf(void* pointer)
{
    return reinterpret_cast<u32*>(static_cast<u8*>(pointer) - HEADER);
}

void* Publish(void* block, u32 capacity)
{
    if (!block)
        return nullptr;
    std::memcpy(block, &capacity, sizeof(capacity));
    return static_cast<u8*>(block) + HEADER;
}
} // namespace

ZrVideoManager* ZrVideoManager::s_pInstance = nullptr;

//-----------------------------------------------------------------------------
// Handles
//-----------------------------------------------------------------------------

// No script methods or properties: clients hold handles from code only.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrVideoDynamicTexture, "ZrVideoDynamicTexture", ZrRefObject, RTTI_MODULE_VIDEO,
                             ZrVideoDynamicTexture::CLASS_INDEX, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrVideoDynamicTexture::~ZrVideoDynamicTexture()
{
    delete m_pPlayer;
}

ZrVideoDynamicTexture* ZrVideoDynamicTexture::Create(const ZrPath& path)
{
    ZrVideoOggPlayer* player = new ZrVideoOggPlayer();
    if (!player->Open(path)) {
        delete player;
        return nullptr;
    }
    return new ZrVideoDynamicTexture(player);
}

ZrVideoDynamicTexture* ZrVideoDynamicTexture::Wrap(ZrVideoOggPlayer* player)
{
    return player ? new ZrVideoDynamicTexture(player) : nullptr;
}

ZrDynamicTexture* ZrVideoDynamicTexture::GetTexture() const
{
    return m_pPlayer ? m_pPlayer->GetTexture() : nullptr;
}

void ZrVideoDynamicTexture::Play()
{
    if (m_pPlayer)
        m_pPlayer->Play();
}

void ZrVideoDynamicTexture::SetLoop(bool loop)
{
    if (m_pPlayer)
        m_pPlayer->SetLoop(loop);
}

void ZrVideoDynamicTexture::SetSpeed(f32 speed)
{
    if (m_pPlayer)
        m_pPlayer->SetSpeed(speed);
}

void ZrVideoDynamicTexture::EnableVideo()
{
    if (m_pPlayer)
        m_pPlayer->EnableVideo();
}

void ZrVideoDynamicTexture::EnableAudio()
{
    if (m_pPlayer)
        m_pPlayer->EnableAudio();
}

bool ZrVideoDynamicTexture::GetVideoInfo(ZrVideoOggPlayer::VideoInfo* video, ZrVideoOggPlayer::AudioInfo* audio) const
{
    if (!m_pPlayer)
        return false;
    if (video)
        *video = m_pPlayer->GetVideoInfo();
    if (audio)
        *audio = m_pPlayer->GetAudioInfo();
    return true;
}

//-----------------------------------------------------------------------------
// The worker
//-----------------------------------------------------------------------------

class ZrVideoManager::WorkerThread : public ZrThread
{
public:
    explicit WorkerThread(ZrVideoManager* manager)
        : ZrThread("ZrVideoManager::WorkerThread", WORKER_STACK_SIZE), m_pManager(manager)
    {
    }

    void Run() override
    {
        ZrUpdateContext context;
        const f64 period = g_fVideoFrameRate;
        const u64 start = ZrPerfTimer::GetCounter();
        const f64 frequency = static_cast<f64>(ZrPerfTimer::GetFrequency());
        auto elapsed = [&]() {
            return frequency > 0.0 ? static_cast<f64>(ZrPerfTimer::GetCounter() - start) / frequency : 0.0;
        };
        f64 last = 0.0, next = period;
        u32 wait = GetFirstWait(static_cast<f32>(period));
        while (!WaitForStopRequest(wait)) {
            const f64 t = elapsed();
            if (t <= last)
                continue;
            context.SetUpdateTime(static_cast<f32>(t));
            context.SetUpdateTimeDelta(static_cast<f32>(t - last));
            context.SetRealTimeDelta(static_cast<f32>(t - last));
            last = t;
            if (ZrVideoManager* manager = m_pManager.load())
                manager->UpdateVideos(context);
            // A fixed grid: a late tick is followed at once by the next one.
            next += period;
            const f64 now = elapsed();
            wait = next > now ? static_cast<u32>((next - now) * 1000.0) : 0;
        }
    }

    std::atomic<ZrVideoManager*> m_pManager;
};

u32 ZrVideoManager::GetFirstWait(f32 period)
{
    const f64 milliseconds = static_cast<f64>(period) * 1000.0;
    return milliseconds > 0.0 ? static_cast<u32>(milliseconds) : 0;
}

//-----------------------------------------------------------------------------
// The manager
//-----------------------------------------------------------------------------

bool ZrVideoManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrVideoManager();
    return s_pInstance != nullptr;
}

void ZrVideoManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

ZrVideoManager::~ZrVideoManager()
{
    Shutdown();
}

bool ZrVideoManager::Initialize()
{
    if (m_uState != STATE_CREATED)
        return false;
    m_uState = STATE_INITIALISING;
    m_uState = STATE_INITIALISED;
    return true;
}

void ZrVideoManager::StopWorker(WorkerThread* worker)
{
    if (!worker)
        return;
    worker->m_pManager.store(nullptr);
    worker->RequestStop();
    worker->Join();
    worker->Release();
}

void ZrVideoManager::Shutdown()
{
    WorkerThread* worker = nullptr;
    m_kMutex.Lock();
    worker = m_pWorker;
    m_pWorker = nullptr;
    m_kMutex.Unlock();
    StopWorker(worker);
    // The handles go outside the lock: a player's end may release engine objects.
    std::unordered_map<ZrVideoDynamicTexture*, ZrRefPtr<ZrVideoDynamicTexture>> registered;
    m_kMutex.Lock();
    registered.swap(m_kRegistered);
    m_kMutex.Unlock();
    registered.clear();
    if (m_uState == STATE_INITIALISED) {
        m_uState = STATE_SHUTTING_DOWN;
        m_uState = STATE_SHUT_DOWN;
    }
}

ZrRefPtr<ZrVideoDynamicTexture> ZrVideoManager::CreateVideoTexture(const ZrPath& path)
{
    ZrRefPtr<ZrVideoDynamicTexture> texture(ZrVideoDynamicTexture::Create(path));
    if (texture)
        Register(texture.Get());
    return texture;
}

void ZrVideoManager::Register(ZrVideoDynamicTexture* texture)
{
    if (!texture)
        return;
    m_kMutex.Lock();
    const bool wasEmpty = m_kRegistered.empty();
    m_kRegistered.emplace(texture, ZrRefPtr<ZrVideoDynamicTexture>(texture));
    if (wasEmpty && !m_pWorker) {
        WorkerThread* worker = new WorkerThread(this);
        worker->AddRef();
        if (worker->Start()) {
            m_pWorker = worker;
            ++m_uWorkersStarted;
        } else {
            worker->Release();
        }
    }
    m_kMutex.Unlock();
}

void ZrVideoManager::ReleaseVideoTexture(ZrVideoDynamicTexture* texture)
{
    WorkerThread* worker = nullptr;
    ZrRefPtr<ZrVideoDynamicTexture> dropped;
    m_kMutex.Lock();
    auto found = m_kRegistered.find(texture);
    if (found == m_kRegistered.end()) {
        m_kMutex.Unlock();
        return;
    }
    dropped = found->second;
    m_kRegistered.erase(found);
    if (m_kRegistered.empty() && m_pWorker) {
        worker = m_pWorker;
        m_pWorker = nullptr;
    }
    m_kMutex.Unlock();
    StopWorker(worker);
}

void ZrVideoManager::CopyRegistered(std::vector<ZrRefPtr<ZrVideoDynamicTexture>>& out)
{
    out.clear();
    m_kMutex.Lock();
    out.reserve(m_kRegistered.size());
    for (const auto& entry : m_kRegistered)
        out.push_back(entry.second);
    m_kMutex.Unlock();
}

void ZrVideoManager::UpdateTextures()
{
    std::vector<ZrRefPtr<ZrVideoDynamicTexture>> copy;
    CopyRegistered(copy);
    for (const auto& texture : copy)
        if (ZrVideoOggPlayer* player = texture->GetPlayer())
            player->UpdateTexture();
}

void ZrVideoManager::UpdateVideos(ZrUpdateContext& context)
{
    std::vector<ZrRefPtr<ZrVideoDynamicTexture>> copy;
    CopyRegistered(copy);
    for (const auto& texture : copy)
        if (ZrVideoOggPlayer* player = texture->GetPlayer())
            player->Update(context);
}

u32 ZrVideoManager::GetRegisteredCount()
{
    ZrMutexScope lock(m_kMutex);
    return static_cast<u32>(m_kRegistered.size());
}

bool ZrVideoManager::HasWorker()
{
    ZrMutexScope lock(m_kMutex);
    return m_pWorker != nullptr;
}

//-----------------------------------------------------------------------------
// The Ogg libraries' allocation hooks
//-----------------------------------------------------------------------------

u32 ZrVideoManager::GetOggCapacity(size_t size)
{
    if (size > MAX_OGG_REQUEST)
        return 0;
    const u32 n = static_cast<u32>(size);
    if (n < g_uVideoMinRoundSize)
        return n;
    // The smallest power of two above n + 3: every bit below the highest set, plus one.
    u32 b = n + 3;
    b |= b >> 1;
    b |= b >> 2;
    b |= b >> 4;
    b |= b >> 8;
    b |= b >> 16;
    b += 1;
    const u32 block = n + HEADER + b / 4 > b ? b + b / 4 : b;
    return block - HEADER;
}

u32 ZrVideoManager::GetOggBlockCapacity(const void* pointer)
{
    u32 capacity = 0;
    if (pointer)
        std::memcpy(&capacity, static_cast<const u8*>(pointer) - HEADER, sizeof(capacity));
    return capacity;
}

void* ZrVideoManager::OggAlloc(size_t size)
{
    if (size > MAX_OGG_REQUEST)
        return nullptr;
    const u32 capacity = GetOggCapacity(size);
    return Publish(ZrAllocator::Alloc(capacity + HEADER, 1), capacity);
}

void* ZrVideoManager::OggCalloc(size_t count, size_t size)
{
    if (size != 0 && count > MAX_OGG_REQUEST / size)
        return nullptr;
    void* pointer = OggAlloc(count * size);
    if (pointer)
        std::memset(pointer, 0, count * size);
    return pointer;
}

void* ZrVideoManager::OggRealloc(void* pointer, size_t size)
{
    if (size == 0) {
        OggFree(pointer);
        return nullptr;
    }
    if (!pointer)
        return OggAlloc(size);
    if (size <= GetOggBlockCapacity(pointer))
        return pointer;
    if (size > MAX_OGG_REQUEST)
        return nullptr;
    const u32 capacity = GetOggCapacity(size);
    return Publish(ZrAllocator::Realloc(HeaderOf(pointer), capacity + HEADER, 1), capacity);
}

void ZrVideoManager::OggFree(void* pointer)
{
    if (pointer)
        ZrAllocator::Free(HeaderOf(pointer));
}
