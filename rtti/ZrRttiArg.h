// ZrRttiArg: a typed value holder with eight bytes of inline storage; arguments and results of registered calls.
#pragma once

#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiObject.h"

#include <cstring>

class ZrRttiArg : public ZrRttiObject
{
public:
    // How a held pointer keeps its object alive.
    enum EPointerMode : u32
    {
        POINTER_REF_OBJECT = 0,          // a ZrRefObject; its count was raised
        POINTER_REF_OBJECT_SHUTDOWN = 1, // a ZrRefObjectShutdown; its count was raised
        POINTER_NOT_COUNTED = 2,
    };

    static constexpr u32 INLINE_SIZE = 8;

    ZrRttiArg(); // empty: typed void
    ZrRttiArg(const ZrRttiArg& other);
    ZrRttiArg& operator=(const ZrRttiArg& other);
    ~ZrRttiArg();
    ZR_RTTI_DECLARE_CLASS();

    // Binds the type and copies source into the holder (which holds nothing yet).
    static void Init(ZrRttiGenericType* type, ZrRttiArg* holder, const void* source);
    // Destroys the value and drops a held reference; the type stays.
    static void Clear(ZrRttiArg* holder);
    // Re-types the holder with a default value.
    static void Reset(ZrRttiArg* holder, ZrRttiGenericType* type);
    // Stores a typed value, reusing the heap block where it can.
    static void SetResult(ZrRttiGenericType* type, ZrRttiArg* holder, const void* source);
    // The value's address: the inline storage up to 8 bytes, else the heap block (null when its allocation failed).
    static void* GetData(const ZrRttiArg* holder)
    {
        if (!holder->m_pType || holder->m_pType->GetSize() <= INLINE_SIZE)
            return const_cast<u8*>(holder->m_aStorage);
        void* block;
        std::memcpy(&block, holder->m_aStorage, sizeof(block));
        return block;
    }
    // The value's address seen as the expected type (moved between a class and its base); null stays null.
    static void* GetArg(const ZrRttiArg* holder, ZrRttiGenericType* expected);
    static void RetainPointer(ZrRttiArg* holder);
    static void ReleasePointer(ZrRttiArg* holder);
    // 1, 2 and 4 bytes sign-extended, 8 as is, other sizes 0.
    static i64 GetIntegerValue(const ZrRttiArg* holder);
    // Assigns the held value to destination through type's Assign.
    static void CopyValueTo(const ZrRttiArg* holder, ZrRttiGenericType* type, void* destination);

    // Script-visible: stores value truncated to the type's size (1, 2, 4 or 8); other sizes leave it empty.
    void SetToEnumerator(ZrRttiGenericType* type, i64 value);
    // Script-visible: copies the other holder's typed value; answers this holder.
    ZrRttiArg* CopyFrom(ZrRttiArg* other);

    // Typed convenience for callers that know the C++ type.
    template <class T>
    void Set(ZrRttiGenericType* type, const T& value)
    {
        SetResult(type, this, &value);
    }
    ZrRttiGenericType* GetType() const { return m_pType; }
    u32 GetPointerMode() const { return m_uPointerMode; }
    // The held pointer of a pointer-typed holder.
    void* GetPointer() const
    {
        if (!m_pType || m_pType->GetKind() != ZrRttiGenericType::KIND_POINTER)
            return nullptr;
        void* pointer;
        std::memcpy(&pointer, m_aStorage, sizeof(pointer));
        return pointer;
    }

    ZrRttiGenericType* m_pType;
    // A 64-bit pointer fills the storage, so the ownership mode of a held pointer sits beside it.
    alignas(8) u8 m_aStorage[INLINE_SIZE];
    u32 m_uPointerMode;
};
