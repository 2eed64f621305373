// ZrFlashSysAllocator: the player's system allocator: the player's counted objects take their memory from the
// program's allocator through it, and it counts the bytes allocated in total and those in use. Created with the
// bridge manager, released by ZrFlashManager::Destroy; it adds the program partition's initialiser for the player
// (32 MiB first block, extra blocks of at least 4 MiB) once per process and keeps that partition.
#pragma once

#include "core/ZrMemoryPartition.h"
#include "platform/ZrTypes.h"
#include "platform/flash/ZrFxValue.h"

#include <atomic>

class ZrFlashSysAllocator : public ZrFxSysAllocator
{
public:
    static constexpr u32 INITIAL_BLOCK_SIZE = 33554432;
    static constexpr u32 MIN_EXTRA_BLOCK_SIZE = 4194304;

    // Installs the process-wide allocator for the player; a second call keeps it.
    static ZrFlashSysAllocator* Create();
    // The player takes no more from it; blocks still out are freed through it later (the object stays).
    static void Release();
    // Null while not created.
    static ZrFlashSysAllocator* Get();

    void* Alloc(size_t size, size_t alignment) override;
    void Free(void* pointer, size_t size) override;
    // The player's global heap between screens: wholly free chunks of the program's partitions go back.
    u32 ReleaseUnusedMemory();

    u64 GetTotalBytes() const { return m_uTotalBytes.load(); }
    u64 GetBytesInUse() const { return m_uBytesInUse.load(); }
    ZrMemoryPartition* GetPartition() const { return m_pPartition; }
    const ZrMemoryPartition::Initializer* GetInitializer() const { return m_pInitializer; }

private:
    ZrFlashSysAllocator() = default;

    ZrMemoryPartition* m_pPartition = nullptr;
    ZrMemoryPartition::Initializer* m_pInitializer = nullptr;
    std::atomic<u64> m_uTotalBytes{0};
    std::atomic<u64> m_uBytesInUse{0};
};
