// ZrRefObject: intrusive reference counting for reflected objects; ZrRefObjectShutdown runs a hook before it dies.
#pragma once

#include "rtti/ZrRttiObject.h"

#include <atomic>

class ZrRttiGenericClass;

// The common base of the two counted classes; adds nothing.
class ZrRefObjectBase : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrRefObject : public ZrRefObjectBase
{
public:
    ZrRefObject() = default;
    // A copy is a new object: it starts with no references.
    ZrRefObject(const ZrRefObject&) : ZrRefObjectBase() {}
    ZrRefObject& operator=(const ZrRefObject&) { return *this; }
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static void AddRef(ZrRefObject* object)
    {
        if (object)
            std::atomic_ref<i32>(object->m_iRefCount).fetch_add(1, std::memory_order_relaxed);
    }
    // Deletes the object when its count goes from 1 to 0; null is ignored.
    static void Release(ZrRefObject* object);
    i32 GetRefCount() const { return std::atomic_ref<i32>(const_cast<i32&>(m_iRefCount)).load(); }

    i32 m_iRefCount = 0;
};

class ZrRefObjectShutdown : public ZrRefObjectBase
{
public:
    ZrRefObjectShutdown() = default;
    ZrRefObjectShutdown(const ZrRefObjectShutdown&) : ZrRefObjectBase() {}
    ZrRefObjectShutdown& operator=(const ZrRefObjectShutdown&) { return *this; }
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Runs once, when the last reference goes, while the object is still whole (count 0).
    virtual void OnShutdown() {}

    static void AddRef(ZrRefObjectShutdown* object)
    {
        if (object)
            std::atomic_ref<i32>(object->m_iRefCount).fetch_add(1, std::memory_order_relaxed);
    }
    // From 1 to 0: the shutdown hook, then deletion; null is ignored.
    static void Release(ZrRefObjectShutdown* object);
    i32 GetRefCount() const { return std::atomic_ref<i32>(const_cast<i32&>(m_iRefCount)).load(); }

    i32 m_iRefCount = 0;
};

// How a pointer of any reflected class keeps its object alive (ZrRttiArg, ZrObjectHandle).
enum ERefMode : u32
{
    REF_MODE_REF_OBJECT = 0,
    REF_MODE_REF_OBJECT_SHUTDOWN = 1,
    REF_MODE_NOT_COUNTED = 2,
};

// Classifies object (seen as an instance of type) and adds one reference when it is counted; returns the mode.
u32 ZrRefRetain(void* object, const ZrRttiGenericClass* type);
// Drops the reference that ZrRefRetain added under mode.
void ZrRefRelease(void* object, const ZrRttiGenericClass* type, u32 mode);

// A counted handle on a reflected object of any class.
class ZrObjectHandle
{
public:
    ZrObjectHandle() = default;
    ZrObjectHandle(const ZrObjectHandle& other);
    ZrObjectHandle& operator=(const ZrObjectHandle& other);
    ~ZrObjectHandle();

    // Holding the same object again does nothing.
    void Set(void* object, const ZrRttiGenericClass* type);
    void Reset() { Set(nullptr, nullptr); }
    void* Get() const { return m_pObject; }
    const ZrRttiGenericClass* GetType() const { return m_pType; }
    u32 GetMode() const { return m_uMode; }

private:
    u32 m_uMode = REF_MODE_NOT_COUNTED;
    void* m_pObject = nullptr;
    // The class the pointer is seen as, needed to find the count.
    const ZrRttiGenericClass* m_pType = nullptr;
};
