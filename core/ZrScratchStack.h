// ZrScratchStack: per-thread LIFO region for short-lived buffers; requests that do not fit fall back to the allocator.
#pragma once

#include "platform/ZrTypes.h"

class ZrThread;

class ZrScratchStack
{
public:
    // Word before a stack allocation, and before a fallback allocation from the allocator.
    static constexpr u32 STACK_MARKER = 0xF3E81AB0u;
    static constexpr u32 FALLBACK_MARKER = 0x7E9E12F2u;
    static constexpr u32 DEFAULT_MAIN_THREAD_SIZE = 65536;

    // A stack of size bytes (rounded up to 4); null for size 0.
    static ZrScratchStack* Create(u32 size);
    static void Destroy(ZrScratchStack* stack);

    // The calling thread's stack, or null.
    static ZrScratchStack* GetCurrent();
    // Creates the calling thread's stack unless it has one or size is 0.
    static bool CreateForCurrentThread(u32 size);
    static void DestroyForCurrentThread();

    void* Alloc(u32 size, u32 alignment);
    // Frees must come in reverse order of allocation; anything else is logged and left alone.
    void Free(void* pointer);

    // Module of the core start-up: registers the thread-mode listener and the thread hook.
    static void StartModule();
    static void ShutdownModule();
    // leaving = false: the main thread gets its stack of the start options' size; true: it goes.
    static void OnThreadMode(bool leaving);
    // At a thread's start its stack of the thread's scratch size; at its end the stack goes.
    static void OnThread(bool ending, ZrThread* thread);
    // The start options' size of the main thread's stack.
    static u32 s_uMainThreadSize;

    u8* GetBase() const { return m_pBase; }
    u8* GetTop() const { return m_pTop; }
    u32 GetRemaining() const { return m_uRemaining; }

private:
    u8* m_pBase = nullptr;
    u8* m_pTop = nullptr;
    u32 m_uRemaining = 0;
};
