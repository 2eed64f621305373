// ZrPlatformThread: OS threads held at a start gate, affinity masks, thread names and thread-local slots.
#pragma once

#include "platform/ZrTypes.h"

#include <atomic>

using ZrPlatformThreadEntry = u32 (*)(void* argument);

// Storage for one OS thread, embedded in its owner so that starting a thread allocates nothing.
struct ZrPlatformThread
{
    u64 m_uHandle = 0;             // the OS thread, valid while m_bCreated
    std::atomic<u32> m_uGate{0};   // 0 = held at the start gate, 1 = released
    ZrPlatformThreadEntry m_pEntry = nullptr;
    void* m_pArgument = nullptr;
    bool m_bCreated = false;
    // The kernel's id of the thread, written by the thread before it waits at the gate (0 until then).
    std::atomic<i32> m_iSystemId{0};
};

// Creates the thread held at its start gate (stackSize 0 takes the default). False when the OS refuses.
bool ZrPlatformThreadCreateSuspended(ZrPlatformThread* thread, ZrPlatformThreadEntry entry, void* argument, u32 stackSize);
void ZrPlatformThreadResume(ZrPlatformThread* thread);
// Waits for the thread to end and forgets it; a thread that closes itself is detached instead.
void ZrPlatformThreadJoinAndClose(ZrPlatformThread* thread);
// Low 32 processors only; an empty mask is refused.
bool ZrPlatformThreadSetAffinityMask(ZrPlatformThread* thread, u32 mask);
// Names longer than the OS allows (15 characters) are truncated.
void ZrPlatformThreadSetName(ZrPlatformThread* thread, const char* name);
void ZrPlatformSetCurrentThreadName(const char* name);
// Gives the processor to another ready thread, if any, without sleeping.
void ZrPlatformThreadYield();
// Tells the processor the thread is spinning on a value another thread writes (cheaper for both threads).
inline void ZrPlatformSpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
// Sleeps while *word holds expected, at most timeoutMs (0xFFFFFFFF: no limit). False on time-out; it may also
// return true without a wake, so callers look at the word again.
bool ZrPlatformWordWait(std::atomic<u32>* word, u32 expected, u32 timeoutMs);
// Wakes at most count threads sleeping on word, the others sleep on.
void ZrPlatformWordWake(std::atomic<u32>* word, u32 count);
// Copies the current thread's name, 0-terminated, into buffer; false when it cannot be read.
bool ZrPlatformGetCurrentThreadName(char* buffer, u32 capacity);

// Affinity of the process (the calling thread's mask, which new threads inherit), low 32 processors.
bool ZrPlatformGetProcessAffinityMask(u32* mask);
bool ZrPlatformSetProcessAffinityMask(u32 mask);
u32 ZrPlatformGetCurrentThreadAffinityMask();

// Thread-local slots: one pointer per thread and slot, null until set.
bool ZrPlatformTlsAlloc(u32* index);
void ZrPlatformTlsFree(u32 index);
void* ZrPlatformTlsGet(u32 index);
void ZrPlatformTlsSet(u32 index, void* value);
