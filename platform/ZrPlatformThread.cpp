// ZrPlatformThread: pthreads with a futex start gate, sched affinity and pthread keys.
#include "platform/ZrPlatformThread.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static_assert(sizeof(pthread_t) <= sizeof(u64), "pthread_t must fit the stored handle");
static_assert(sizeof(pthread_key_t) <= sizeof(u32), "pthread_key_t must fit a u32 index");

namespace
{
pthread_t ToPthread(u64 handle)
{
    pthread_t t;
    std::memcpy(&t, &handle, sizeof(t));
    return t;
}

void* ThreadStart(void* argument)
{
    ZrPlatformThread* thread = static_cast<ZrPlatformThread*>(argument);
    thread->m_iSystemId.store(static_cast<i32>(syscall(SYS_gettid)), std::memory_order_release);
    // The creator may still set affinity and name; the body runs only once it opens the gate.
    while (thread->m_uGate.load(std::memory_order_acquire) == 0)
        syscall(SYS_futex, reinterpret_cast<u32*>(&thread->m_uGate), FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
    u32 code = thread->m_pEntry(thread->m_pArgument);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(code));
}

void MaskToSet(u32 mask, cpu_set_t* set)
{
    CPU_ZERO(set);
    for (u32 i = 0; i < 32; ++i)
        if (mask & (1u << i))
            CPU_SET(i, set);
}

u32 SetToMask(const cpu_set_t* set)
{
    u32 mask = 0;
    for (u32 i = 0; i < 32; ++i)
        if (CPU_ISSET(i, set))
            mask |= 1u << i;
    return mask;
}
} // namespace

bool ZrPlatformThreadCreateSuspended(ZrPlatformThread* thread, ZrPlatformThreadEntry entry, void* argument, u32 stackSize)
{
    if (!thread || !entry || thread->m_bCreated)
        return false;
    thread->m_uGate.store(0, std::memory_order_relaxed);
    thread->m_iSystemId.store(0, std::memory_order_relaxed);
    thread->m_pEntry = entry;
    thread->m_pArgument = argument;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return false;
    if (stackSize != 0) {
        size_t size = stackSize < PTHREAD_STACK_MIN ? PTHREAD_STACK_MIN : stackSize;
        size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        size = (size + page - 1) / page * page;
        pthread_attr_setstacksize(&attr, size);
    }
    pthread_t t;
    int r = pthread_create(&t, &attr, ThreadStart, thread);
    pthread_attr_destroy(&attr);
    if (r != 0)
        return false;
    thread->m_uHandle = 0;
    std::memcpy(&thread->m_uHandle, &t, sizeof(t));
    thread->m_bCreated = true;
    return true;
}

void ZrPlatformThreadResume(ZrPlatformThread* thread)
{
    if (!thread || !thread->m_bCreated)
        return;
    thread->m_uGate.store(1, std::memory_order_release);
    syscall(SYS_futex, reinterpret_cast<u32*>(&thread->m_uGate), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

void ZrPlatformThreadJoinAndClose(ZrPlatformThread* thread)
{
    if (!thread || !thread->m_bCreated)
        return;
    pthread_t t = ToPthread(thread->m_uHandle);
    if (pthread_equal(t, pthread_self()))
        pthread_detach(t);
    else
        pthread_join(t, nullptr);
    thread->m_bCreated = false;
    thread->m_uHandle = 0;
}

bool ZrPlatformThreadSetAffinityMask(ZrPlatformThread* thread, u32 mask)
{
    if (!thread || !thread->m_bCreated || mask == 0)
        return false;
    cpu_set_t set;
    MaskToSet(mask, &set);
    return pthread_setaffinity_np(ToPthread(thread->m_uHandle), sizeof(set), &set) == 0;
}

void ZrPlatformThreadSetName(ZrPlatformThread* thread, const char* name)
{
    if (!thread || !thread->m_bCreated || !name)
        return;
    char shortName[16];
    std::strncpy(shortName, name, sizeof(shortName) - 1);
    shortName[sizeof(shortName) - 1] = 0;
    pthread_setname_np(ToPthread(thread->m_uHandle), shortName);
}

void ZrPlatformSetCurrentThreadName(const char* name)
{
    if (!name)
        return;
    char shortName[16];
    std::strncpy(shortName, name, sizeof(shortName) - 1);
    shortName[sizeof(shortName) - 1] = 0;
    pthread_setname_np(pthread_self(), shortName);
}

bool ZrPlatformGetCurrentThreadName(char* buffer, u32 capacity)
{
    if (!buffer || capacity == 0)
        return false;
    char name[16] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof(name)) != 0)
        return false;
    std::strncpy(buffer, name, capacity - 1);
    buffer[capacity - 1] = 0;
    return true;
}

bool ZrPlatformGetProcessAffinityMask(u32* mask)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (!mask || sched_getaffinity(0, sizeof(set), &set) != 0)
        return false;
    *mask = SetToMask(&set);
    return true;
}

bool ZrPlatformSetProcessAffinityMask(u32 mask)
{
    if (mask == 0)
        return false;
    cpu_set_t set;
    MaskToSet(mask, &set);
    return sched_setaffinity(0, sizeof(set), &set) == 0;
}

u32 ZrPlatformGetCurrentThreadAffinityMask()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (pthread_getaffinity_np(pthread_self(), sizeof(set), &set) != 0)
        return 0;
    return SetToMask(&set);
}

bool ZrPlatformTlsAlloc(u32* index)
{
    pthread_key_t key;
    if (!index || pthread_key_create(&key, nullptr) != 0)
        return false;
    *index = static_cast<u32>(key);
    return true;
}

void ZrPlatformTlsFree(u32 index)
{
    pthread_key_delete(static_cast<pthread_key_t>(index));
}

void* ZrPlatformTlsGet(u32 index)
{
    return pthread_getspecific(static_cast<pthread_key_t>(index));
}

void ZrPlatformTlsSet(u32 index, void* value)
{
    pthread_setspecific(static_cast<pthread_key_t>(index), value);
}

void ZrPlatformThreadYield()
{
    sched_yield();
}

static_assert(sizeof(std::atomic<u32>) == sizeof(u32), "a futex is one plain 32-bit word");

bool ZrPlatformWordWait(std::atomic<u32>* word, u32 expected, u32 timeoutMs)
{
    timespec relative{};
    timespec* limit = nullptr;
    if (timeoutMs != 0xFFFFFFFFu) {
        relative.tv_sec = timeoutMs / 1000;
        relative.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1000000L;
        limit = &relative;
    }
    long r = syscall(SYS_futex, reinterpret_cast<u32*>(word), FUTEX_WAIT_PRIVATE, expected, limit, nullptr, 0);
    return r == 0 || errno != ETIMEDOUT;
}

void ZrPlatformWordWake(std::atomic<u32>* word, u32 count)
{
    if (count == 0)
        return;
    const int n = count > static_cast<u32>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    syscall(SYS_futex, reinterpret_cast<u32*>(word), FUTEX_WAKE_PRIVATE, n, nullptr, nullptr, 0);
}
