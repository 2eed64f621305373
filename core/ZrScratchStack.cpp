// ZrScratchStack: bump allocation with a marker before each buffer and the previous top kept above it.
#include "core/ZrScratchStack.h"

#include "core/ZrAllocator.h"
#include "core/ZrBytes.h"
#include "core/ZrLogger.h"
#include "platform/ZrSanitizer.h"
#include "core/ZrThread.h"
#include "core/ZrThreadSystem.h"
#include "core/ZrTlsSlot.h"

#include <cstring>
#include <new>

namespace
{
ZrTlsSlot s_kSlot;

} // namespace

u32 ZrScratchStack::s_uMainThreadSize = ZrScratchStack::DEFAULT_MAIN_THREAD_SIZE;

ZrScratchStack* ZrScratchStack::Create(u32 size)
{
    if (size == 0)
        return nullptr;
    if (size > 0x40000000u) {
        ZR_LOG_ERROR("ZrScratchStack: %u bytes is too large for a scratch stack\n", size);
        return nullptr;
    }
    size = (size + 3) & ~3u;
    void* record = ZrAllocator::Alloc(sizeof(ZrScratchStack), alignof(ZrScratchStack));
    u8* memory = static_cast<u8*>(ZrAllocator::Alloc(size, 1));
    if (!record || !memory) {
        ZrAllocator::Free(memory);
        ZrAllocator::Free(record);
        return nullptr;
    }
    ZrScratchStack* stack = new (record) ZrScratchStack;
    stack->m_pBase = memory;
    stack->m_pTop = memory;
    stack->m_uRemaining = size;
    // The room above the top is poisoned for the address sanitizer, so that a buffer used after its free is reported.
    ZR_POISON(memory, size);
    return stack;
}

void ZrScratchStack::Destroy(ZrScratchStack* stack)
{
    if (!stack)
        return;
    // The allocator keeps its own marks on the buffer from now on.
    ZR_UNPOISON(stack->m_pBase, static_cast<u32>(stack->m_pTop - stack->m_pBase) + stack->m_uRemaining);
    ZrAllocator::Free(stack->m_pBase);
    stack->~ZrScratchStack();
    ZrAllocator::Free(stack);
}

ZrScratchStack* ZrScratchStack::GetCurrent()
{
    return static_cast<ZrScratchStack*>(s_kSlot.Get());
}

bool ZrScratchStack::CreateForCurrentThread(u32 size)
{
    if (size == 0 || GetCurrent())
        return false;
    ZrScratchStack* stack = Create(size);
    if (!stack)
        return false;
    s_kSlot.Set(stack);
    return true;
}

void ZrScratchStack::DestroyForCurrentThread()
{
    ZrScratchStack* stack = GetCurrent();
    if (!stack)
        return;
    Destroy(stack);
    s_kSlot.Set(nullptr);
}

void* ZrScratchStack::Alloc(u32 size, u32 alignment)
{
    if (alignment < 4)
        alignment = 4;
    if ((alignment & (alignment - 1)) || alignment > 0x10000u || size > 0x40000000u) {
        ZR_LOG_ERROR("ZrScratchStack: refused %u bytes with alignment %u\n", size, alignment);
        return nullptr;
    }
    uintptr_t top = reinterpret_cast<uintptr_t>(m_pTop);
    uintptr_t p = (top + 4 + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
    u64 need = (static_cast<u64>(p - top) + size + 7) & ~static_cast<u64>(3);
    if (need > m_uRemaining) {
        // The fallback keeps the caller's alignment: {distance to the block start, marker} sit below the pointer.
        u32 front = alignment > 8 ? alignment : 8;
        u8* block = static_cast<u8*>(ZrAllocator::Alloc(size + front, alignment));
        if (!block)
            return nullptr;
        ZrStoreU32(block + front - 8, front);
        ZrStoreU32(block + front - 4, FALLBACK_MARKER);
        return block + front;
    }
    u8* result = reinterpret_cast<u8*>(p);
    ZR_UNPOISON(m_pTop, need);
    ZrStoreU32(result - 4, STACK_MARKER);
    u32 oldTop = static_cast<u32>(m_pTop - m_pBase);
    m_pTop += need;
    m_uRemaining -= static_cast<u32>(need);
    // The old top as an offset from the base, so it fits the 4-byte word of the layout.
    ZrStoreU32(m_pTop - 4, oldTop);
    return result;
}

void ZrScratchStack::Free(void* pointer)
{
    if (!pointer)
        return;
    u8* p = static_cast<u8*>(pointer);
    if (p > m_pBase && p < m_pBase + (m_pTop - m_pBase) + m_uRemaining) {
        u32 oldTop = m_pTop > m_pBase ? ZrLoadU32(m_pTop - 4) : 0;
        u8* previous = m_pBase + oldTop;
        if (ZrLoadU32(p - 4) != STACK_MARKER || p < previous + 4 || p >= m_pTop) {
            ZR_LOG_ERROR("ZrScratchStack: %p is not the last scratch allocation; not freed\n", pointer);
            return;
        }
        m_uRemaining += static_cast<u32>(m_pTop - previous);
        ZR_POISON(previous, m_pTop - previous);
        m_pTop = previous;
        return;
    }
    if (ZrLoadU32(p - 4) == FALLBACK_MARKER) {
        ZrAllocator::Free(p - ZrLoadU32(p - 8));
        return;
    }
    ZR_LOG_ERROR("ZrScratchStack: %p is not a scratch allocation; not freed\n", pointer);
}

void ZrScratchStack::StartModule()
{
    ZrThreadSystem::AddThreadModeListener(&ZrScratchStack::OnThreadMode);
    ZrThreadSystem::AddThreadHook(&ZrScratchStack::OnThread);
}

void ZrScratchStack::ShutdownModule()
{
    ZrThreadSystem::RemoveThreadHook(&ZrScratchStack::OnThread);
    ZrThreadSystem::RemoveThreadModeListener(&ZrScratchStack::OnThreadMode);
    DestroyForCurrentThread();
}

void ZrScratchStack::OnThreadMode(bool leaving)
{
    if (leaving)
        DestroyForCurrentThread();
    else
        CreateForCurrentThread(s_uMainThreadSize);
}

void ZrScratchStack::OnThread(bool ending, ZrThread* thread)
{
    if (ending)
        DestroyForCurrentThread();
    else if (thread)
        CreateForCurrentThread(thread->GetScratchSize());
}

//-----------------------------------------------------------------------------
// allocator front end
//-----------------------------------------------------------------------------

void* ZrAllocator::AllocScratch(u32 size, u32 alignment)
{
    ZrScratchStack* stack = ZrScratchStack::GetCurrent();
    return stack ? stack->Alloc(size, alignment) : Alloc(size, alignment);
}

void ZrAllocator::FreeScratch(void* pointer)
{
    if (!pointer)
        return;
    ZrScratchStack* stack = ZrScratchStack::GetCurrent();
    if (stack)
        stack->Free(pointer);
    else
        Free(pointer);
}

void ZrScratchFree(void* pointer)
{
    ZrAllocator::FreeScratch(pointer);
}
