// ZrVideoManager: opens and closes the Ogg videos that play into textures, and steps their players. Headless no
// video can play: Open answers none, so a sequence waiting for a video ends at once.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"

// A video playing into a texture; its player's state word carries the playback bits (finished is bit 17).
class ZrVideoDynamicTexture : public ZrRefObject
{
public:
    static constexpr u32 STATE_FINISHED = 1u << 17;

    bool HasPlayer() const { return m_bHasPlayer; }
    bool IsFinished() const { return (m_uState & STATE_FINISHED) != 0; }

    u32 m_uState = 0;
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    bool m_bHasPlayer = false;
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

    static bool Create();
    static void Destroy();
    static ZrVideoManager* Get() { return s_pInstance; }

    bool Initialize();
    void Shutdown();
    void Update() { ++m_uUpdateCount; }
    // The video of the file, playing paused; null when it cannot be opened (always, without a decoder).
    ZrRefPtr<ZrVideoDynamicTexture> Open(const ZrPath& path);
    void Close(ZrVideoDynamicTexture* video);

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
    u32 GetUpdateCount() const { return m_uUpdateCount; }
    u32 GetOpenCount() const { return m_uOpenCount; }

private:
    u32 m_uUpdateCount = 0;
    u32 m_uOpenCount = 0;

    static ZrVideoManager* s_pInstance;
};
