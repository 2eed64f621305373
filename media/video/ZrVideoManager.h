// ZrVideoManager: plays Ogg videos into dynamic textures. A client creates a ZrVideoDynamicTexture (a counted handle on
// one player) through the manager, shows its texture and steers it through the handle; a worker thread
// ("ZrVideoManager::WorkerThread", 64 KiB stack), alive while at least one video is registered, steps every player on
// a fixed grid of ZR_VIDEO_FRAME_RATE seconds, and the main thread copies finished frames into the textures once per
// frame. The mutex guards the set of handles and the worker member only; per-video work runs on a copy of the set.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "media/video/ZrVideoOggPlayer.h"
#include "rtti/ZrRefObject.h"

#include <unordered_map>
#include <vector>

class ZrThread;
class ZrUpdateContext;

// A video playing into a texture: owns its player. Operations do nothing (or answer null, false) without a player.
class ZrVideoDynamicTexture : public ZrRefObject
{
public:
    // Class index 0 of the video module (type id 0x0C000000).
    static constexpr u32 CLASS_INDEX = 0;

    ~ZrVideoDynamicTexture() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Builds the player and opens the file; null (the player deleted) when it cannot be played. Count 0.
    static ZrVideoDynamicTexture* Create(const ZrPath& path);
    // Wraps a player already opened (the fuzz target's); takes it.
    static ZrVideoDynamicTexture* Wrap(ZrVideoOggPlayer* player);

    ZrDynamicTexture* GetTexture() const;
    void Play();
    void SetLoop(bool loop);
    void SetSpeed(f32 speed);
    void EnableVideo();
    void EnableAudio();
    // The video info, then the audio info.
    bool GetVideoInfo(ZrVideoOggPlayer::VideoInfo* video, ZrVideoOggPlayer::AudioInfo* audio) const;
    bool HasPlayer() const { return m_pPlayer != nullptr; }
    bool IsFinished() const { return m_pPlayer && m_pPlayer->IsFinished(); }
    bool IsPaused() const { return m_pPlayer && m_pPlayer->IsPaused(); }
    ZrVideoOggPlayer* GetPlayer() const { return m_pPlayer; }

private:
    explicit ZrVideoDynamicTexture(ZrVideoOggPlayer* player) : m_pPlayer(player) {}
    ZrVideoOggPlayer* m_pPlayer;
};

class ZrVideoManager
{
public:
    // The life states of the manager (0 created to 4 shut down).
    enum EState : u32
    {
        STATE_CREATED = 0,
        STATE_INITIALISING = 1,
        STATE_INITIALISED = 2,
        STATE_SHUTTING_DOWN = 3,
        STATE_SHUT_DOWN = 4,
    };
    static constexpr u32 WORKER_STACK_SIZE = 0x10000;

    static bool Create();
    static void Destroy();
    static ZrVideoManager* Get() { return s_pInstance; }

    ~ZrVideoManager();

    bool Initialize();
    // Stops the worker and drops every registered handle.
    void Shutdown();
    // A new registered handle on the file, paused; null when it cannot be played (the player logged why). The
    // first registration starts the worker. The caller takes its own reference.
    ZrRefPtr<ZrVideoDynamicTexture> CreateVideoTexture(const ZrPath& path);
    // Registers a handle made elsewhere (the tests' and the fuzz target's).
    void Register(ZrVideoDynamicTexture* texture);
    // Unregisters the handle; the last release stops and joins the worker before returning. Unregistered handles
    // change nothing.
    void ReleaseVideoTexture(ZrVideoDynamicTexture* texture);
    // Main thread, once per frame: each registered video's newest finished frame into its texture.
    void UpdateTextures();
    // The worker's step of every registered video.
    void UpdateVideos(ZrUpdateContext& context);

    u32 GetRegisteredCount();
    bool HasWorker();
    // How many workers were started since creation.
    u32 GetWorkersStarted() const { return m_uWorkersStarted; }
    // The worker's first wait in milliseconds for a period (41 for 1/24 s).
    static u32 GetFirstWait(f32 period);

    // The Ogg libraries' allocation hooks: every block carries its usable capacity in a 32-bit header before the
    // address handed out; requests from ZR_VIDEO_MIN_ROUND_SIZE on are rounded to 2^k or 1.25 x 2^k bytes with the
    // header, so growing buffers reallocate rarely. Debian's libraries allocate from the C heap and take no hooks:
    // these serve the day they do. Null when the allocator fails.
    static void* OggAlloc(size_t size);
    static void* OggCalloc(size_t count, size_t size);
    // Size 0 frees and answers null; a size within the capacity keeps the block.
    static void* OggRealloc(void* pointer, size_t size);
    static void OggFree(void* pointer);
    // The usable capacity a request of that size gets.
    static u32 GetOggCapacity(size_t size);
    static u32 GetOggBlockCapacity(const void* pointer);

    u32 m_uState = STATE_CREATED;

private:
    class WorkerThread;
    friend class WorkerThread;
    // A counted copy of the set, for work outside the lock.
    void CopyRegistered(std::vector<ZrRefPtr<ZrVideoDynamicTexture>>& out);
    void StopWorker(WorkerThread* worker);

    ZrMutex m_kMutex;
    std::unordered_map<ZrVideoDynamicTexture*, ZrRefPtr<ZrVideoDynamicTexture>> m_kRegistered;
    WorkerThread* m_pWorker = nullptr;
    u32 m_uWorkersStarted = 0;

    static ZrVideoManager* s_pInstance;
};
