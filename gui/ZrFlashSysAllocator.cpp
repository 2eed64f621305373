// ZrFlashSysAllocator: the player's allocations over the program's allocator, counted.
#include "gui/ZrFlashSysAllocator.h"

#include "core/ZrAllocator.h"

namespace
{
std::atomic<bool> s_bCreated{false};

// Never destroyed: player objects made through it may be freed after the manager has gone.
ZrFlashSysAllocator* Instance(ZrFlashSysAllocator* (*make)())
{
    static ZrFlashSysAllocator* s_pInstance = make();
    return s_pInstance;
}
} // namespace

ZrFlashSysAllocator* ZrFlashSysAllocator::Create()
{
    ZrFlashSysAllocator* allocator = Instance([] {
        auto* made = new ZrFlashSysAllocator();
        // The initializer table is never emptied, so the player's entry is added once.
        made->m_pPartition = &ZrMemoryPartition::GetDefault();
        made->m_pInitializer = ZrMemoryPartition::AddInitializer(made->m_pPartition);
        if (made->m_pInitializer) {
            made->m_pInitializer->m_uInitialBlockSize = INITIAL_BLOCK_SIZE;
            made->m_pInitializer->m_uMinExtraBlockSize = MIN_EXTRA_BLOCK_SIZE;
        }
        return made;
    });
    s_bCreated.store(true);
    ZrFxSetSysAllocator(allocator);
    return allocator;
}

void ZrFlashSysAllocator::Release()
{
    if (!s_bCreated.exchange(false))
        return;
    ZrFxSysAllocator* mine = Instance(nullptr);
    if (ZrFxGetSysAllocator() == mine)
        ZrFxSetSysAllocator(nullptr);
}

ZrFlashSysAllocator* ZrFlashSysAllocator::Get()
{
    return s_bCreated.load() ? Instance(nullptr) : nullptr;
}

void* ZrFlashSysAllocator::Alloc(size_t size, size_t alignment)
{
    void* block = ZrAllocator::AllocNoFail(size, alignment);
    m_uTotalBytes.fetch_add(size);
    m_uBytesInUse.fetch_add(size);
    return block;
}

void ZrFlashSysAllocator::Free(void* pointer, size_t size)
{
    if (!pointer)
        return;
    ZrAllocator::Free(pointer);
    m_uBytesInUse.fetch_sub(size);
}

u32 ZrFlashSysAllocator::ReleaseUnusedMemory()
{
    return ZrAllocator::ReleaseUnusedMemory();
}
