// ZrEngineMemoryAdapter: the program's allocator offered to the engine layer as its installed allocator, so engine
// objects come from the same pools and heaps as the game's own.
#pragma once

#include "engine/main/EnMemAllocator.h"

class ZrEngineMemoryAdapter : public EnMemAllocator
{
public:
    // Destroyed while still installed: one error line, as a later engine free would call a dead object.
    ~ZrEngineMemoryAdapter() override;
    // Hint, kind and call site are ignored; size and alignment come back unchanged.
    void* Allocate(size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, const char* file, i32 line,
                   const char* function) override;
    void Deallocate(void* block, EnMemEventKind kind, size_t size) override;
    void* Reallocate(void* block, size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, size_t currentSize,
                     const char* file, i32 line, const char* function) override;
    bool TrackReallocate(const void*, const void*, size_t) override { return true; }
};
