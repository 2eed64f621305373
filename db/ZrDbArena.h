// ZrDbArena: one reserved range holding every database block, so that records and descriptions keep 32-bit addresses.
#pragma once

#include "platform/ZrTypes.h"

#include <cstring>

// Database "addresses" are offsets into the arena; 0 is none. Records are packed without
// alignment, so every address field is read and written through these helpers.
inline u32 ZrDbLoadU32(const void* p)
{
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void ZrDbStoreU32(void* p, u32 v)
{
    std::memcpy(p, &v, 4);
}

class ZrDbArena
{
public:
    // The whole 32-bit range: every offset is a valid address, offset 0 is never handed out.
    static constexpr u64 RESERVE_SIZE = 1ull << 32;
    static constexpr u32 GRANULE = 16;
    // Freed large blocks keep their pages up to the larger of RETAIN_FLOOR and the bytes in use, never beyond
    // RETAIN_LIMIT, so that loading a database again does not fault in every page anew; past it their pages go back
    // to the system. A bound by the bytes in use: a career's save images grow day by day, fit none of the holes the
    // smaller ones left, and kept holes of five times the live data.
    static constexpr u64 RETAIN_FLOOR = 16ull << 20;
    static constexpr u64 RETAIN_LIMIT = 256ull << 20;

    // Reserves the range once; later calls do nothing. False when the system refuses.
    static bool Init();
    // A block of at least size bytes, 16-aligned, contents undefined; 0 when the arena is full.
    static u32 Alloc(u32 size);
    // Size must be the size asked for at Alloc.
    static void Free(u32 address, u32 size);

    static u8* Ptr(u32 address) { return address ? s_pBase + address : nullptr; }
    static u32 AddressOf(const void* p) { return p ? static_cast<u32>(static_cast<const u8*>(p) - s_pBase) : 0; }
    static bool Contains(const void* p)
    {
        return s_pBase && p >= s_pBase && static_cast<const u8*>(p) < s_pBase + RESERVE_SIZE;
    }
    // Bytes handed out and not given back; for tests and diagnostics.
    static u64 GetBytesInUse();
    // Bytes of free large blocks whose pages were kept; never above RETAIN_LIMIT, nor above RETAIN_FLOOR or the
    // bytes in use when the last block was freed.
    static u64 GetRetainedBytes();

    static u8* s_pBase;
};

// An address field of an aligned description: an arena offset with typed access.
template <class T>
struct ZrDbAddr
{
    u32 m_uOffset;

    T* Get() const { return reinterpret_cast<T*>(ZrDbArena::Ptr(m_uOffset)); }
    void Set(const void* p) { m_uOffset = ZrDbArena::AddressOf(p); }
    explicit operator bool() const { return m_uOffset != 0; }
};

// Process-wide table of run-time object pointers named by 32-bit handles (0 is none): column type
// 132 fields and table tags hold such handles, since a native pointer does not fit in 4 bytes.
class ZrDbObjectSlots
{
public:
    // A handle for p (null gives 0); the same pointer added twice gets two handles.
    static u32 Add(void* p);
    static void* Get(u32 handle);
    static void Remove(u32 handle);
    // The one handle of p, made on first use and kept for the process (column type 132 fields).
    static u32 Intern(void* p);
};
