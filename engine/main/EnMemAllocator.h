// EnMemAllocator: the engine layer's allocation front end: ten free functions that normalise a request and forward
// it, with the kind of operation that made it, to the one installed allocator object.
#pragma once

#include "platform/ZrTypes.h"

#include <new>
#include <utility>

// Which front-end operation produced a request.
enum EnMemEventKind : u32
{
    EN_MEM_EVENT_NEW = 1,
    EN_MEM_EVENT_NEW_ARRAY = 2,
    EN_MEM_EVENT_DELETE = 3,
    EN_MEM_EVENT_DELETE_ARRAY = 4,
    EN_MEM_EVENT_MALLOC = 5,
    EN_MEM_EVENT_REALLOC = 6,
    EN_MEM_EVENT_ALIGNED_MALLOC = 7,
    EN_MEM_EVENT_ALIGNED_REALLOC = 8,
    EN_MEM_EVENT_FREE = 9,
    EN_MEM_EVENT_ALIGNED_FREE = 10,
};

inline bool EnMemIsAlignedKind(u32 kind)
{
    return kind == EN_MEM_EVENT_ALIGNED_MALLOC || kind == EN_MEM_EVENT_ALIGNED_REALLOC;
}
inline bool EnMemIsAlignedReleaseKind(u32 kind)
{
    return kind == EN_MEM_EVENT_ALIGNED_REALLOC || kind == EN_MEM_EVENT_ALIGNED_FREE;
}

// The caller gives the exact size back at release, so no size header is stored (every object allocation).
constexpr u32 EN_MEM_HINT_SIZE_KNOWN = 0x400;
// The fixed-size allocator's own bookkeeping requests.
constexpr u32 EN_MEM_HINT_BOOKKEEPING = 0x10000;
// A release or reallocation whose size the caller does not know.
constexpr size_t EN_MEM_SIZE_UNKNOWN = ~size_t(0);
// Raw blocks keep the 4-byte alignment (and 4-byte size header) of the original layout: they hold bytes.
constexpr size_t EN_MEM_RAW_ALIGNMENT = 4;
// Objects get their type's alignment, never less than 8 (pointers and 8-byte members).
constexpr size_t EN_MEM_OBJECT_ALIGNMENT = 8;

// The interface of the installed allocator. The four hooks are never called by the program; every allocator answers
// them as the base does.
class EnMemAllocator
{
public:
    virtual ~EnMemAllocator() = default;
    // size and alignment may come back enlarged or changed. Null when refused.
    virtual void* Allocate(size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, const char* file, i32 line,
                           const char* function) = 0;
    // size is EN_MEM_SIZE_UNKNOWN when the caller does not give it.
    virtual void Deallocate(void* block, EnMemEventKind kind, size_t size) = 0;
    virtual void* Reallocate(void* block, size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind,
                             size_t currentSize, const char* file, i32 line, const char* function) = 0;
    virtual bool TrackAllocate(const void*, size_t, EnMemEventKind, const char*, i32, const char*, u32) { return false; }
    virtual bool TrackDeallocate(const void*, EnMemEventKind) { return false; }
    virtual bool TrackReallocate(const void*, const void*, size_t) { return true; }
    // Called once when the engine starts and once when it stops.
    virtual void Initialize() {}
    virtual void Shutdown() {}
    virtual bool VerifyAddress(const void*) { return true; }
};

// The process-wide installed allocator: set by engine start-up, cleared by shutdown.
void EnMemInstallAllocator(EnMemAllocator* allocator);
EnMemAllocator* EnMemGetInstalledAllocator();

// Read by the inline object operations, which run on every engine object's life; set only through the above.
extern EnMemAllocator* g_pkEnMemInstalledAllocator;

// Alignments are powers of two; objects never get less than EN_MEM_OBJECT_ALIGNMENT.
inline size_t EnMemObjectSize(size_t size, size_t& alignment)
{
    if (alignment < EN_MEM_OBJECT_ALIGNMENT)
        alignment = EN_MEM_OBJECT_ALIGNMENT;
    return ((size == 0 ? 1 : size) + alignment - 1) & ~(alignment - 1);
}

// Object allocation: the size is rounded up to the alignment, and the same size and alignment must come back to
// EnMemDelete.
inline void* EnMemNew(size_t size, u32 hint = 0, size_t alignment = EN_MEM_OBJECT_ALIGNMENT)
{
    size = EnMemObjectSize(size, alignment);
    return g_pkEnMemInstalledAllocator->Allocate(size, alignment, hint | EN_MEM_HINT_SIZE_KNOWN, EN_MEM_EVENT_NEW,
                                                 nullptr, -1, nullptr);
}
inline void EnMemDelete(void* block, size_t size, size_t alignment = EN_MEM_OBJECT_ALIGNMENT)
{
    if (block)
        g_pkEnMemInstalledAllocator->Deallocate(block, EN_MEM_EVENT_DELETE, EnMemObjectSize(size, alignment));
}
void* EnMemNewArray(size_t size, u32 hint = 0);
void* EnMemMalloc(size_t size, u32 hint = 0);
void* EnMemAlignedMalloc(size_t size, size_t alignment, u32 hint = 0);
void EnMemDeleteArray(void* block);
void EnMemFree(void* block);
void EnMemAlignedFree(void* block);
// Null allocates as EnMemMalloc; size 0 frees and answers null.
void* EnMemRealloc(void* block, size_t size, u32 hint = 0);
void* EnMemAlignedRealloc(void* block, size_t size, size_t alignment, u32 hint = 0);

template <class T>
constexpr size_t EnMemAlignmentOf()
{
    return alignof(T) > EN_MEM_OBJECT_ALIGNMENT ? alignof(T) : EN_MEM_OBJECT_ALIGNMENT;
}

// A T built in engine memory; released with EnDelete of the same static type.
template <class T, class... Args>
T* EnNew(Args&&... args)
{
    void* memory = EnMemNew(sizeof(T), 0, EnMemAlignmentOf<T>());
    return memory ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

template <class T>
void EnDelete(T* object)
{
    if (!object)
        return;
    object->~T();
    EnMemDelete(object, sizeof(T), EnMemAlignmentOf<T>());
}

// Engine classes allocate through the front end; the sized forms give the dynamic type's size back.
#define EN_DECLARE_ENGINE_NEW                                                                                      \
    static void* operator new(size_t size) { return EnMemNewOrDie(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__); }       \
    static void* operator new(size_t size, std::align_val_t a) { return EnMemNewOrDie(size, size_t(a)); }          \
    static void operator delete(void* p, size_t size) { EnMemDelete(p, size, __STDCPP_DEFAULT_NEW_ALIGNMENT__); }  \
    static void operator delete(void* p, size_t size, std::align_val_t a) { EnMemDelete(p, size, size_t(a)); }     \
    static void* operator new(size_t, void* where) { return where; }                                               \
    static void operator delete(void*, void*) {}

// operator new has no failure path: a refused request ends the process with one fatal line.
void* EnMemNewOrDie(size_t size, size_t alignment);
