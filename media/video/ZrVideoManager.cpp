// ZrVideoManager: the video manager of a program without a video decoder.
#include "media/video/ZrVideoManager.h"

#include "core/ZrAllocator.h"
#include "core/ZrSettings.h"

#include <cstring>

ZR_SETTING_UINT(g_uVideoMinRoundSize, "ZR_VIDEO_MIN_ROUND_SIZE", ZrSettings::CATEGORY_TUNABLE, 16384);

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

bool ZrVideoManager::Initialize()
{
    if (m_uState != STATE_CREATED)
        return false;
    m_uState = STATE_INITIALISING;
    m_uState = STATE_INITIALISED;
    return true;
}

void ZrVideoManager::Shutdown()
{
    if (m_uState != STATE_INITIALISED)
        return;
    m_uState = STATE_SHUTTING_DOWN;
    m_uState = STATE_SHUT_DOWN;
}

ZrRefPtr<ZrVideoDynamicTexture> ZrVideoManager::Open(const ZrPath&)
{
    ++m_uOpenCount;
    return ZrRefPtr<ZrVideoDynamicTexture>();
}

void ZrVideoManager::Close(ZrVideoDynamicTexture*) {}

//----------------------------------------------------------------------------------------------------------------------
// The Ogg libraries' allocation hooks
//----------------------------------------------------------------------------------------------------------------------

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
