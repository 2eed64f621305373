// ZrPlatformEvent: the event table over Linux futexes; chunks are mapped on demand and never unmapped.
#include "platform/ZrPlatformEvent.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
struct EventSlot
{
    std::atomic<u32> signalled;
    u32 nextFree; // 1-based handle of the next free slot, valid only while free
    bool open;
};

constexpr u32 CHUNK_SLOTS = 4096;
constexpr u32 CHUNK_COUNT = 256;

// Chunks are published once and never move, so lookups need no lock.
std::atomic<EventSlot*> s_apChunks[CHUNK_COUNT];
pthread_mutex_t s_kTableLock = PTHREAD_MUTEX_INITIALIZER;
u32 s_uUsedSlots = 0;  // slots ever handed out, the high-water mark
u32 s_uFreeHead = 0;   // 1-based handle of the first closed slot
u32 s_uOpenCount = 0;

EventSlot* Lookup(u32 handle)
{
    if (handle == 0 || handle > CHUNK_SLOTS * CHUNK_COUNT)
        return nullptr;
    u32 index = handle - 1;
    EventSlot* chunk = s_apChunks[index / CHUNK_SLOTS].load(std::memory_order_acquire);
    if (!chunk)
        return nullptr;
    return &chunk[index % CHUNK_SLOTS];
}

long Futex(std::atomic<u32>* word, int op, u32 value, const timespec* timeout, u32 value3)
{
    return syscall(SYS_futex, reinterpret_cast<u32*>(word), op, value, timeout, nullptr, value3);
}
} // namespace

u32 ZrPlatformEventCreate()
{
    pthread_mutex_lock(&s_kTableLock);
    u32 handle = 0;
    if (s_uFreeHead != 0) {
        handle = s_uFreeHead;
        s_uFreeHead = Lookup(handle)->nextFree;
    } else if (s_uUsedSlots < CHUNK_SLOTS * CHUNK_COUNT) {
        u32 chunkIndex = s_uUsedSlots / CHUNK_SLOTS;
        if (!s_apChunks[chunkIndex].load(std::memory_order_relaxed)) {
            void* p = mmap(nullptr, sizeof(EventSlot) * CHUNK_SLOTS, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED)
                s_apChunks[chunkIndex].store(static_cast<EventSlot*>(p), std::memory_order_release);
        }
        if (s_apChunks[chunkIndex].load(std::memory_order_relaxed))
            handle = ++s_uUsedSlots;
    }
    if (handle != 0) {
        EventSlot* slot = Lookup(handle);
        slot->signalled.store(0, std::memory_order_relaxed);
        slot->nextFree = 0;
        slot->open = true;
        ++s_uOpenCount;
    }
    pthread_mutex_unlock(&s_kTableLock);
    return handle;
}

void ZrPlatformEventClose(u32 handle)
{
    EventSlot* slot = Lookup(handle);
    if (!slot)
        return;
    pthread_mutex_lock(&s_kTableLock);
    if (slot->open) {
        slot->open = false;
        slot->nextFree = s_uFreeHead;
        s_uFreeHead = handle;
        --s_uOpenCount;
    }
    pthread_mutex_unlock(&s_kTableLock);
}

bool ZrPlatformEventSet(u32 handle)
{
    EventSlot* slot = Lookup(handle);
    if (!slot)
        return false;
    slot->signalled.store(1, std::memory_order_release);
    Futex(&slot->signalled, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, 0);
    return true;
}

bool ZrPlatformEventReset(u32 handle)
{
    EventSlot* slot = Lookup(handle);
    if (!slot)
        return false;
    slot->signalled.store(0, std::memory_order_release);
    return true;
}

bool ZrPlatformEventWait(u32 handle, u32 timeoutMs)
{
    EventSlot* slot = Lookup(handle);
    if (!slot)
        return false;
    if (slot->signalled.load(std::memory_order_acquire))
        return true;
    if (timeoutMs == 0)
        return false;
    // An absolute CLOCK_MONOTONIC deadline keeps spurious wake-ups from stretching or shortening the wait.
    timespec deadline{};
    const bool forever = timeoutMs == ZR_PLATFORM_WAIT_FOREVER;
    if (!forever) {
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += timeoutMs / 1000;
        deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_nsec -= 1000000000L;
            deadline.tv_sec += 1;
        }
    }
    for (;;) {
        if (slot->signalled.load(std::memory_order_acquire))
            return true;
        long r = Futex(&slot->signalled, FUTEX_WAIT_BITSET_PRIVATE, 0, forever ? nullptr : &deadline, FUTEX_BITSET_MATCH_ANY);
        if (r == -1 && errno == ETIMEDOUT)
            return slot->signalled.load(std::memory_order_acquire) != 0;
    }
}

u32 ZrPlatformEventGetOpenCount()
{
    pthread_mutex_lock(&s_kTableLock);
    u32 n = s_uOpenCount;
    pthread_mutex_unlock(&s_kTableLock);
    return n;
}
