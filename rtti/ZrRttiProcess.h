// ZrRttiProcess: the visitors that type walkers drive (the writer and reader interfaces of the serialization and
// clone processes), the walkers every descriptor receives, and a small list the processes keep their state in.
#pragma once

#include "core/ZrAllocator.h"
#include "core/ZrAssert.h"
#include "rtti/ZrRttiObject.h"

#include <cstring>

class ZrRttiGenericType;

// Common base of the writer and reader interfaces; a walker knows which of the two it was handed. A type may carry
// walkers of its own (set by its builder after the descriptor is initialised) to stream what its fields cannot
// describe, such as a list of counted references; its read walker then checks what it reads and calls Reject.
class ZrRttiProcess : public ZrRttiVirtualObject
{
public:
    // The class version of type as this process sees it: the current one when writing or cloning, the one the
    // stream recorded when reading (0 when it recorded none). A type's own walkers visit by it.
    virtual u32 GetClassVersion(const ZrRttiGenericType* type) const;
};

// Writer interface: walkers hand it primitives, objects and pointers; it collects them.
class ZrRttiSerializationProcess : public ZrRttiProcess
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EPointerMode : u32
    {
        POINTER_FOLLOW = 1, // record the pointer and collect what it points at
        POINTER_RECORD = 2, // record the address only
        POINTER_NULL = 3,   // record a null pointer
    };

    virtual void WritePrimitive(const ZrRttiGenericType* type, const void* data, u32 count) = 0;
    virtual void WriteObject(const ZrRttiGenericType* type, const void* data, u32 count) = 0;
    // type is the pointed-to type; pointer the pointer's value.
    virtual void WritePointer(const ZrRttiGenericType* type, const void* pointer) = 0;
    virtual void WritePointerArray(const ZrRttiGenericType* type, const void* pointer, u32 count) = 0;
    // True when a new region was opened (the range was not collected yet).
    virtual bool BeginRegion(const ZrRttiGenericType* type, const void* address) = 0;
    virtual bool BeginArrayRegion(const ZrRttiGenericType* type, const void* address, u32 count) = 0;
    // True when the outermost region finished.
    virtual bool EndRegion() = 0;
    virtual u32 GetPointerMode(const ZrRttiGenericType* type, const void* pointer, u32 count, bool isArray) = 0;
    virtual void NoteType(const ZrRttiGenericType* type) = 0;
};

// Reader interface: walkers take primitives, objects and pointers from it.
class ZrRttiDeserializationProcess : public ZrRttiProcess
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Index of the type in the stream's type table, or -1.
    virtual i32 GetTypeIndex(const ZrRttiGenericType* type) = 0;
    virtual void ReadPrimitive(const ZrRttiGenericType* type, void* destination, u32 count) = 0;
    // Fills count elements through the type's read walker, then runs its after-load hook on each.
    virtual void ReadObject(const ZrRttiGenericType* type, void* destination, u32 count) = 0;
    // type is the pointed-to type.
    virtual void* ReadPointer(const ZrRttiGenericType* type) = 0;
    // A pointer whose reference the reading object will own (a counted field): readers of outside data make sure
    // it addresses a whole object of its own, which a release may delete.
    virtual void* ReadOwnedPointer(const ZrRttiGenericType* type) { return ReadPointer(type); }
    // True once the input ended or was refused; a type's own read walker stops reading then.
    virtual bool HasFailed() const { return false; }
    // A type's own read walker found data that reads whole but breaks the type's rules: one log line naming what
    // (none when the reading has failed already); readers that can fail fail the reading.
    virtual void Reject(const char* what);
    // The root object (null when refused); rootType receives its type.
    virtual void* Deserialize(ZrRttiGenericType** rootType) = 0;
    // count receives the root's element count (1 for a single object).
    virtual void* Deserialize(ZrRttiGenericType** rootType, u32* count) = 0;
};

// Runs the read walker and the after-load hook of every element; shared by the reader implementations.
void ZrRttiReadElements(const ZrRttiGenericType* type, void* destination, u32 count, ZrRttiDeserializationProcess* p);
// Runs the write walker when the type has one.
void ZrRttiWriteElements(const ZrRttiGenericType* type, const void* data, u32 count, ZrRttiSerializationProcess* p);

// A growable array of plain values from the program's allocator.
template <class T>
struct ZrRttiProcessList
{
    T* m_pItems = nullptr;
    u32 m_uCount = 0;
    u32 m_uCapacity = 0;

    bool Reserve(u32 capacity)
    {
        if (capacity <= m_uCapacity)
            return true;
        u32 grown = m_uCapacity ? m_uCapacity * 2 : 16;
        if (grown < capacity)
            grown = capacity;
        T* items = static_cast<T*>(ZrAllocator::Realloc(m_pItems, grown * static_cast<u32>(sizeof(T)), alignof(T)));
        if (!items)
            return false;
        m_pItems = items;
        m_uCapacity = grown;
        return true;
    }
    bool Push(const T& item) { return Insert(m_uCount, item); }
    bool Insert(u32 at, const T& item)
    {
        if (!Reserve(m_uCount + 1))
            return false;
        std::memmove(m_pItems + at + 1, m_pItems + at, (m_uCount - at) * sizeof(T));
        m_pItems[at] = item;
        ++m_uCount;
        return true;
    }
    void RemoveAt(u32 at)
    {
        ZR_ASSERT(at < m_uCount);
        std::memmove(m_pItems + at, m_pItems + at + 1, (m_uCount - at - 1) * sizeof(T));
        --m_uCount;
    }
    T& operator[](u32 i)
    {
        ZR_ASSERT(i < m_uCount);
        return m_pItems[i];
    }
    const T& operator[](u32 i) const
    {
        ZR_ASSERT(i < m_uCount);
        return m_pItems[i];
    }
    void Free()
    {
        ZrAllocator::Free(m_pItems);
        m_pItems = nullptr;
        m_uCount = m_uCapacity = 0;
    }
};
