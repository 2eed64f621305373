// EnObjectArena: contiguous memory for the objects one large load creates, so that the passes over them read memory
// in order; each object stays individually releasable and a slab goes back once its last object is gone.
#pragma once

#include "platform/ZrTypes.h"

#include <cstddef>

class EnObjectArena
{
public:
    // Slabs are this large and aligned to it, so an object finds its slab from its own address; one large page each,
    // so that a load into fresh slabs takes a page fault per slab rather than one per 4 KB.
    static constexpr size_t SLAB_BYTES = size_t(1) << 21;
    // Larger objects come from the allocator as usual.
    static constexpr size_t MAX_OBJECT_BYTES = 16384;

    EnObjectArena() = default;
    // Closes the open slab: from then on its objects alone keep it.
    ~EnObjectArena();
    EnObjectArena(const EnObjectArena&) = delete;
    EnObjectArena& operator=(const EnObjectArena&) = delete;

    // Makes an arena (or, for null, none) serve the calling thread's object allocations until the scope ends; the
    // previous one serves again then.
    class Scope
    {
    public:
        explicit Scope(EnObjectArena* pkArena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        EnObjectArena* m_pkPrevious;
    };

    // A block from the arena serving the calling thread, or null when none serves or the size does not suit.
    static void* TakeForThread(size_t uSize)
    {
        EnObjectArena* pkArena = ms_pkThreadArena;
        if (!pkArena)
            return nullptr;
#if !defined(__SANITIZE_ADDRESS__)
        // Most blocks fit the open slab: a step of the cursor, without a call.
        const size_t uRounded = (uSize + OBJECT_ALIGNMENT - 1) & ~(OBJECT_ALIGNMENT - 1);
        if (uSize - 1 < MAX_OBJECT_BYTES && size_t(pkArena->m_puEnd - pkArena->m_puCursor) >= uRounded) {
            ++pkArena->m_uTaken;
            void* pvBlock = pkArena->m_puCursor;
            pkArena->m_puCursor += uRounded;
            return pvBlock;
        }
#endif
        return pkArena->Take(uSize);
    }
    // Gives back a block of uSize bytes if it lies in a slab (true); false leaves a block of another allocator alone.
    static bool Give(void* pvBlock, size_t uSize);
    // Whether the block lies in a live slab.
    static bool Owns(const void* pvBlock);
    // Gives the empty slabs kept for later loads back to the system (engine stop).
    static void ReleaseCache();
    // Slabs alive in the process (for tests).
    static u32 GetLiveSlabCount();

    static constexpr size_t OBJECT_ALIGNMENT = 16;

private:
    // The arena serving the calling thread's object allocations (set by Scope).
    static inline constinit thread_local EnObjectArena* ms_pkThreadArena = nullptr;

    void* Take(size_t uSize);
    void CloseSlab();

    u8* m_puSlab = nullptr;
    u8* m_puCursor = nullptr;
    u8* m_puEnd = nullptr;
    u32 m_uTaken = 0; // objects taken from the open slab
};
