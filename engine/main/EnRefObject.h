// EnRefObject: the engine's reference rule: an intrusive, interlocked count; the holder that drops it to 0 deletes the
// object. EnPointer is the one counted smart pointer; EnRTTI is the static class record every engine class owns.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnObjectArena.h"

#include <atomic>

// Static class record: the class name and the record of the direct base class (null for a root). Records are
// constant data, compared by address, never destroyed.
class EnRTTI
{
public:
    constexpr EnRTTI(const char* name, const EnRTTI* baseRTTI) : m_pcName(name), m_pkBaseRTTI(baseRTTI) {}

    const char* GetName() const { return m_pcName; }
    const EnRTTI* GetBaseRTTI() const { return m_pkBaseRTTI; }
    // Whether record is this one or one of its bases.
    bool IsKindOf(const EnRTTI* record) const;
    // Bounded copy of the name; an empty text and false for a record without a name or a buffer too small.
    bool CopyName(char* buffer, u32 size) const;

private:
    const char* m_pcName;
    const EnRTTI* m_pkBaseRTTI;
};

class EnRefObject
{
public:
    // As every engine class, but the objects a large load creates come from its arena (see EnObjectArena).
    static void* operator new(size_t size)
    {
        if (void* block = EnObjectArena::TakeForThread(size))
            return block;
        return EnMemNewOrDie(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    }
    static void* operator new(size_t size, std::align_val_t a) { return EnMemNewOrDie(size, size_t(a)); }
    static void operator delete(void* p, size_t size)
    {
        if (!EnObjectArena::Give(p, size))
            EnMemDelete(p, size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    }
    static void operator delete(void* p, size_t size, std::align_val_t a) { EnMemDelete(p, size, size_t(a)); }
    static void* operator new(size_t, void* where) { return where; }
    static void operator delete(void*, void*) {}

    EnRefObject() { CountObjects(1); }
    EnRefObject(const EnRefObject&) : EnRefObject() {}
    EnRefObject& operator=(const EnRefObject&) { return *this; }
    virtual ~EnRefObject() { CountObjects(-1); }
    // Destroys the object and gives its memory back; one body serves every engine class.
    virtual void DeleteThis() { delete this; }

    void IncRefCount()
    {
        const u32 uCount = m_uRefCount.load(std::memory_order_relaxed);
        if (uCount & LOADER_PRIVATE)
            m_uRefCount.store(uCount + 1, std::memory_order_relaxed);
        else
            m_uRefCount.fetch_add(1, std::memory_order_relaxed);
    }
    void DecRefCount()
    {
        const u32 uCount = m_uRefCount.load(std::memory_order_relaxed);
        if (uCount & LOADER_PRIVATE) {
            m_uRefCount.store(uCount - 1, std::memory_order_relaxed);
            if (uCount - 1 == LOADER_PRIVATE)
                DeleteThis();
        } else if (m_uRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            DeleteThis();
        }
    }
    u32 GetRefCount() const { return m_uRefCount.load(std::memory_order_relaxed) & ~LOADER_PRIVATE; }
    // Drops a reference without destroying the object at 0: a factory that held its new object while calling out
    // hands it to its caller, who takes the reference.
    void DecRefCountKeep()
    {
        const u32 uCount = m_uRefCount.load(std::memory_order_relaxed);
        if (uCount & LOADER_PRIVATE)
            m_uRefCount.store(uCount - 1, std::memory_order_relaxed);
        else
            m_uRefCount.fetch_sub(1, std::memory_order_acq_rel);
    }

    // A loader's first reference to an object it has just made and nobody else holds. Until the loader drops it
    // (DropLoaderRefCount), the object is reachable from the loading thread alone, so its count changes there
    // without an interlocked step. An object already held takes an ordinary reference.
    void TakeLoaderRefCount()
    {
        if (m_uRefCount.load(std::memory_order_relaxed) == 0)
            m_uRefCount.store(LOADER_PRIVATE | 1, std::memory_order_relaxed);
        else
            IncRefCount();
    }
    // Drops the reference TakeLoaderRefCount took, settling the count the load built up: the object counts with
    // interlocked steps again from here on, and it goes if nobody else holds it.
    void DropLoaderRefCount()
    {
        const u32 uCount = m_uRefCount.load(std::memory_order_relaxed);
        if (!(uCount & LOADER_PRIVATE)) {
            DecRefCount();
            return;
        }
        const u32 uLeft = (uCount & ~LOADER_PRIVATE) - 1;
        m_uRefCount.store(uLeft, std::memory_order_relaxed);
        if (uLeft == 0)
            DeleteThis();
    }

    // Live reference-counted objects of the process: a statistic, nothing decides by it.
    static u32 GetTotalObjectCount() { return ms_uObjects.load(std::memory_order_relaxed); }

    // While one lives, the objects the calling thread makes and deletes are added to the live count in one step when
    // it ends, not one by one: a large load makes hundreds of thousands.
    class CountBatch
    {
    public:
        CountBatch() : m_bOuter(!ts_bBatching) { ts_bBatching = true; }
        ~CountBatch()
        {
            if (!m_bOuter)
                return;
            ts_bBatching = false;
            ms_uObjects.fetch_add(u32(ts_iBatched), std::memory_order_relaxed);
            ts_iBatched = 0;
        }
        CountBatch(const CountBatch&) = delete;
        CountBatch& operator=(const CountBatch&) = delete;

    private:
        bool m_bOuter;
    };

private:
    // Set in the count while a loader holds an object only its thread can reach.
    static constexpr u32 LOADER_PRIVATE = 0x80000000u;
    static void CountObjects(i32 iChange)
    {
        if (ts_bBatching)
            ts_iBatched += iChange;
        else
            ms_uObjects.fetch_add(u32(iChange), std::memory_order_relaxed);
    }

    std::atomic<u32> m_uRefCount{0};
    static std::atomic<u32> ms_uObjects;
    static inline thread_local bool ts_bBatching = false;
    static inline thread_local i32 ts_iBatched = 0;
};

// Adds a reference to a non-null object.
inline void EnAddRef(EnRefObject* object)
{
    if (object)
        object->IncRefCount();
}
// Drops a reference of a non-null object, deleting it at 0.
inline void EnDropRef(EnRefObject* object)
{
    if (object)
        object->DecRefCount();
}

// One counted reference.
template <class T>
class EnPointer
{
public:
    EnPointer(T* object = nullptr) : m_pkObject(object) { EnAddRef(m_pkObject); }
    EnPointer(const EnPointer& other) : EnPointer(other.m_pkObject) {}
    ~EnPointer() { EnDropRef(m_pkObject); }

    EnPointer& Assign(T* object)
    {
        if (object != m_pkObject) {
            T* old = m_pkObject;
            m_pkObject = object;
            EnAddRef(object);
            EnDropRef(old);
        }
        return *this;
    }
    EnPointer& operator=(T* object) { return Assign(object); }
    EnPointer& operator=(const EnPointer& other) { return Assign(other.m_pkObject); }
    void Release() { Assign(nullptr); }
    // Gives the reference up without destroying the object, for a factory returning what it held to a caller who
    // takes the reference.
    T* Detach()
    {
        T* object = m_pkObject;
        m_pkObject = nullptr;
        if (object)
            object->DecRefCountKeep();
        return object;
    }

    T* Get() const { return m_pkObject; }
    operator T*() const { return m_pkObject; }
    T* operator->() const { return m_pkObject; }
    T& operator*() const { return *m_pkObject; }

private:
    T* m_pkObject;
};
