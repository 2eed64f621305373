// ZrRttiObject: the roots of the reflected class tree; every class with a vtable derives from ZrRttiVirtualObject.
#pragma once

#include "platform/ZrTypes.h"

#include <cstddef>
#include <new>

class ZrRttiClass;
class ZrRttiVirtualClass;

// Empty root of every reflected class. Value structures without a vtable derive from it directly.
class ZrRttiObject
{
public:
    static ZrRttiClass* GetStaticRtti();
};

// Root of every reflected class with a vtable. Instances live in the program's allocator, so a delete through the
// virtual destructor frees to the allocator wherever the object was created.
class ZrRttiVirtualObject : public ZrRttiObject
{
public:
    ZrRttiVirtualObject() = default;
    ZrRttiVirtualObject(const ZrRttiVirtualObject&) = default;
    ZrRttiVirtualObject& operator=(const ZrRttiVirtualObject&) = default;
    virtual ~ZrRttiVirtualObject() = default;

    // The object's class descriptor.
    virtual ZrRttiVirtualClass* GetRtti() const = 0;
    // Called once after a deserialization or clone process has read the object.
    virtual void OnPostLoad() {}

    static ZrRttiVirtualClass* GetStaticRtti();

    // On the program's allocator; a derived class's alignment holds.
    static void* operator new(size_t size) noexcept;
    static void* operator new(size_t size, std::align_val_t alignment) noexcept;
    static void* operator new(size_t, void* place) noexcept { return place; }
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, std::align_val_t alignment) noexcept;
    static void operator delete(void*, void*) noexcept {}
};

// Declares the descriptor accessors of a reflected class with a vtable (put in the public part of the class).
#define ZR_RTTI_DECLARE_VIRTUAL_CLASS()                                                                               \
    static ZrRttiVirtualClass* GetStaticRtti();                                                                       \
    ZrRttiVirtualClass* GetRtti() const override

// Declares the descriptor accessor of a reflected class without a vtable.
#define ZR_RTTI_DECLARE_CLASS() static ZrRttiClass* GetStaticRtti()

// Declares the descriptor accessor of a reflected root class outside the ZrRttiObject tree (strings, labels...).
#define ZR_RTTI_DECLARE_GENERIC_CLASS() static ZrRttiGenericClass* GetStaticRtti()
