// ZrRttiClass: class descriptors of the ZrRttiObject tree, the per-class descriptor template, and member registration
// (methods, constructors, static functions, fields, properties, constants) with generated thunks.
//
// Sections:
//   1. ZrRttiClass, ZrRttiVirtualClass and the class queries
//   2. ZrRttiClassOf: per-class create, copy, assign and destroy
//   3. Thunks and registration templates
//   4. Definition macros
#pragma once

#include "core/ZrAllocator.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiGenericType.h"

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

//-----------------------------------------------------------------------------
// 1. ZrRttiClass, ZrRttiVirtualClass and the class queries
//-----------------------------------------------------------------------------

class ZrRttiClass : public ZrRttiGenericClass
{
public:
    explicit ZrRttiClass(u16 kind) : ZrRttiGenericClass(kind) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Classes of the ZrRttiObject tree all have ZrRttiObject as root.
    ZrRttiGenericClass* GetRootClass() const override;

    // True when base is type or one of its parents.
    static bool IsKindOf(const ZrRttiGenericClass* type, const ZrRttiGenericClass* base);
    // Byte offset of the root part inside an instance of the class (resolved once, by compare-and-swap).
    static u32 GetRootOffset(const ZrRttiGenericClass* type);
    // Index of the first entry named name, or -1.
    static i32 FindMethodIndex(u32 count, const ZrRttiFunction* first, const char* name);
    // The instance seen as another class of its tree (root offsets of both); null stays null.
    static void* Convert(void* instance, const ZrRttiGenericClass* from, const ZrRttiGenericClass* to);
    static void* GetRootPart(void* instance, const ZrRttiGenericClass* type);
    // The descriptor as a class descriptor when its own descriptor class is ZrRttiGenericClass or derives from it;
    // null for primitives, enumerations, scopes, pointer types and null. The script bridge tells them apart so.
    static ZrRttiGenericClass* AsClass(ZrRttiGenericType* type);

    // Appends one function entry; argTypes with void entries are skipped. False (logged) when the pool is full
    // or the type is not the one being built.
    static bool AppendMethod(ZrRttiGenericClass* type, ZrRttiGenericType* result, const char* name, ZrRttiThunk thunk,
                             ZrRttiGenericType* const* argTypes, u32 argCount);
    static bool AppendConstructor(ZrRttiGenericClass* type, ZrRttiThunk thunk, ZrRttiGenericType* const* argTypes,
                                  u32 argCount);
    static bool AppendStaticFunction(ZrRttiGlobals* scope, ZrRttiGenericType* result, const char* name,
                                     ZrRttiThunk thunk, ZrRttiGenericType* const* argTypes, u32 argCount);
    static bool AppendField(ZrRttiGenericClass* type, const char* name, u32 offset, u32 count, bool countedPointers,
                            ZrRttiGenericType* fieldType);
    static bool AppendProperty(ZrRttiGenericClass* type, ZrRttiThunk getter, ZrRttiThunk setter,
                               ZrRttiGenericType* valueType);
    static bool AppendConstant(ZrRttiGlobals* scope, const char* name, const void* value, ZrRttiGenericType* type);

    // Registration by C++ signature (section 3): one generated thunk per registered member.
    template <class T, auto Method>
    static bool RegisterMethod(ZrRttiGenericClass* type, const char* name);
    template <auto Function>
    static bool RegisterStaticFunction(ZrRttiGlobals* scope, const char* name);
    template <class T, class... A>
    static bool RegisterConstructor(ZrRttiGenericClass* type);
};

class ZrRttiVirtualClass : public ZrRttiClass
{
public:
    explicit ZrRttiVirtualClass(u16 kind);
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

// Member pools: points every member list of a descriptor at the current end of its pool; reset with the registry.
struct ZrRttiMemberPools
{
    static void PointAtEnds(ZrRttiGlobals* scope);
    static void PointAtEnds(ZrRttiGenericClass* type);
    static void Reset();
    static u32 GetMethodTotal();
};

// The after-load hook of every class of the virtual family: calls the object's post-load notification once, for
// its most-derived class.
void ZrRttiVirtualAfterLoad(const ZrRttiGenericType* type, void* object);
// Blocks of CreateArray keep the element count in the 4 bytes before the first element; the header keeps elements
// aligned for any type.
constexpr u32 ZR_RTTI_ARRAY_HEADER = 16;
// The block size of an array, or 0 when it does not fit in 32 bits.
u32 ZrRttiArrayBytes(u32 count, u32 size, u32 header);

// Byte offset of the Base part inside a Derived object, as the compiler lays it out.
// The object as a T when its class is T or derives from it; null otherwise and for null.
template <class T, class O>
T* ZrRttiKindCast(O* object)
{
    return object && ZrRttiClass::IsKindOf(object->GetRtti(), T::GetStaticRtti()) ? static_cast<T*>(object) : nullptr;
}

template <class Derived, class Base>
u32 ZrRttiBaseOffset()
{
    alignas(Derived) static unsigned char probe[sizeof(Derived)];
    Derived* d = reinterpret_cast<Derived*>(probe);
    return static_cast<u32>(reinterpret_cast<unsigned char*>(static_cast<Base*>(d)) - probe);
}

//-----------------------------------------------------------------------------
// 2. ZrRttiClassOf: per-class create, copy, assign and destroy
//-----------------------------------------------------------------------------

// AllocationFailureFails: Create, CreateArray and CreateCopy answer false when the allocation fails. The general
// descriptors answer true with a null value there, as their callers expect; the game database's wrappers refuse.
template <class T, class Descriptor, u16 Flags, bool AllocationFailureFails = false>
class ZrRttiClassOf final : public Descriptor
{
public:
    using Builder = void (*)(ZrRttiGenericClass* type);
    using ParentGetter = ZrRttiGenericClass* (*)();
    static constexpr bool IS_VIRTUAL = std::is_base_of_v<ZrRttiVirtualObject, T>;

    ZrRttiClassOf(const char* name, u32 module, u32 classIndex, ParentGetter parent, u32 baseOffset, Builder builder)
        : Descriptor(static_cast<u16>(ZrRttiGenericType::KIND_CLASS | Flags)), m_pInitName(name),
          m_pParentGetter(parent), m_uBaseOffset(baseOffset), m_pBuilder(builder),
          m_kRegistrar(this, module, classIndex)
    {
        if constexpr (IS_VIRTUAL)
            this->m_pAfterLoad = ZrRttiVirtualAfterLoad;
    }

    void Build(u32 classIndex) override
    {
        ZrRttiGenericClass* parent = m_pParentGetter ? m_pParentGetter() : nullptr;
        ZrRttiManager::InitDescriptor(m_pInitName, this, parent,
                                      ZrRttiManager::GetCurrentModuleBase() | ((classIndex & 0xFFFF) << 8), sizeof(T),
                                      m_uBaseOffset);
        if (m_pBuilder)
            m_pBuilder(this);
        ZrRttiManager::EndRegistration(this);
    }

    bool Create(void** out) const override
    {
        if constexpr ((Flags & ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR) != 0) {
            *out = nullptr;
            return false;
        } else {
            void* block = ZrAllocator::Alloc(sizeof(T), alignof(T));
            *out = block ? static_cast<void*>(new (block) T()) : nullptr;
            return block != nullptr || !AllocationFailureFails;
        }
    }

    bool CreateArray(void** out, u32 count) const override
    {
        if constexpr ((Flags & ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR) != 0) {
            *out = nullptr;
            return false;
        } else {
            *out = nullptr;
            u32 bytes = ZrRttiArrayBytes(count, sizeof(T), ZR_RTTI_ARRAY_HEADER);
            u8* block = bytes ? static_cast<u8*>(ZrAllocator::Alloc(bytes, 16)) : nullptr;
            if (!block)
                return !AllocationFailureFails;
            u8* first = block + ZR_RTTI_ARRAY_HEADER;
            std::memcpy(first - 4, &count, 4);
            for (u32 i = 0; i < count; ++i)
                new (first + static_cast<size_t>(i) * sizeof(T)) T();
            *out = first;
            return true;
        }
    }

    bool Construct(void* address) const override
    {
        if constexpr ((Flags & ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR) != 0) {
            return false;
        } else {
            if (address)
                new (address) T();
            return true;
        }
    }

    bool CreateCopy(void** out, const void* source) const override
    {
        if constexpr ((Flags & ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR) != 0) {
            *out = nullptr;
            return false;
        } else {
            void* block = ZrAllocator::Alloc(sizeof(T), alignof(T));
            *out = block ? static_cast<void*>(new (block) T(*static_cast<const T*>(source))) : nullptr;
            return block != nullptr || !AllocationFailureFails;
        }
    }

    bool CopyConstruct(void* address, const void* source) const override
    {
        if constexpr ((Flags & ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR) != 0) {
            return false;
        } else {
            if (address)
                new (address) T(*static_cast<const T*>(source));
            return true;
        }
    }

    bool Assign(void* address, const void* source) const override
    {
        if constexpr ((Flags & ZrRttiGenericType::FLAG_NO_ASSIGNMENT) != 0) {
            return false;
        } else {
            *static_cast<T*>(address) = *static_cast<const T*>(source);
            return true;
        }
    }

    bool Delete(void* address) const override
    {
        if constexpr ((Flags & ZrRttiGenericType::FLAG_NOT_MANAGED) != 0) {
            return false;
        } else {
            if (!address)
                return true;
            if constexpr (IS_VIRTUAL) {
                // Through the object's own virtual destructor, whatever its most-derived class.
                delete static_cast<ZrRttiVirtualObject*>(static_cast<T*>(address));
            } else {
                static_cast<T*>(address)->~T();
                ZrAllocator::Free(address);
            }
            return true;
        }
    }

    bool DeleteArray(void* address) const override
    {
        if constexpr ((Flags & ZrRttiGenericType::FLAG_NOT_MANAGED) != 0) {
            return false;
        } else {
            if (!address)
                return true;
            u8* first = static_cast<u8*>(address);
            u32 count;
            std::memcpy(&count, first - 4, 4);
            for (u32 i = count; i-- > 0;) {
                T* element = reinterpret_cast<T*>(first + static_cast<size_t>(i) * sizeof(T));
                if constexpr (IS_VIRTUAL)
                    static_cast<ZrRttiVirtualObject*>(element)->~ZrRttiVirtualObject();
                else
                    element->~T();
            }
            ZrAllocator::Free(first - ZR_RTTI_ARRAY_HEADER);
            return true;
        }
    }

    bool Destruct(void* address) const override
    {
        if constexpr ((Flags & ZrRttiGenericType::FLAG_NOT_MANAGED) != 0) {
            return false;
        } else {
            if constexpr (IS_VIRTUAL)
                static_cast<ZrRttiVirtualObject*>(static_cast<T*>(address))->~ZrRttiVirtualObject();
            else
                static_cast<T*>(address)->~T();
            return true;
        }
    }

private:
    const char* m_pInitName;
    ParentGetter m_pParentGetter;
    u32 m_uBaseOffset;
    Builder m_pBuilder;
    ZrRttiRegistrar m_kRegistrar;
};

//-----------------------------------------------------------------------------
// 3. Thunks and registration templates
//-----------------------------------------------------------------------------

namespace ZrRttiDetail
{
template <class A>
using Plain = std::remove_cv_t<std::remove_reference_t<A>>;

// Logs and answers false when an argument holder cannot serve as the registered type (bit i of referenceMask:
// argument i is a reference, so its pointer must not be null).
bool CheckArguments(const char* kind, ZrRttiArg* args, ZrRttiGenericType* const* types, u32 count,
                    u32 referenceMask);
void SetVoidResult(ZrRttiArg* result);
// The pointer a pointer-typed holder holds, seen as a pointer to the expected pointer type's target class.
void* PointerArg(ZrRttiArg* holder, ZrRttiGenericType* expectedPointer);

// The common case, answered inline: every holder holds exactly its registered type with a value (and a pointer for
// a reference). False sends the call through CheckArguments, which tells what is wrong.
inline bool HoldExactly(ZrRttiArg* args, ZrRttiGenericType* const* types, u32 count, u32 referenceMask)
{
    if (count > 0 && !args)
        return false;
    for (u32 i = 0; i < count; ++i)
        if (args[i].m_pType != types[i] || !ZrRttiArg::GetData(&args[i]) ||
            ((referenceMask >> i) & 1 && !args[i].GetPointer()))
            return false;
    return true;
}
inline void* ExactPointerArg(ZrRttiArg* holder, ZrRttiGenericType* expectedPointer)
{
    return holder->m_pType == expectedPointer ? holder->GetPointer() : PointerArg(holder, expectedPointer);
}

// Reads argument i: references and pointers travel as pointer types, values as themselves.
template <class A>
decltype(auto) Read(ZrRttiArg* holder)
{
    using P = Plain<A>;
    if constexpr (std::is_reference_v<A>) {
        return static_cast<A>(*static_cast<P*>(ExactPointerArg(holder, ZrRttiType<A>::Get())));
    } else if constexpr (std::is_pointer_v<P>) {
        return static_cast<P>(ExactPointerArg(holder, ZrRttiType<P>::Get()));
    } else {
        return *static_cast<P*>(ZrRttiArg::GetArg(holder, ZrRttiType<A>::Get()));
    }
}

// Stores a result: references as pointers to their object, values as themselves.
template <class R>
void Write(ZrRttiArg* result, R&& value)
{
    if constexpr (std::is_reference_v<R>) {
        auto* pointer = &value;
        ZrRttiArg::SetResult(ZrRttiType<R>::Get(), result, &pointer);
    } else {
        Plain<R> copy = value;
        ZrRttiGenericType* type = ZrRttiType<Plain<R>>::Get();
        if constexpr (std::is_arithmetic_v<Plain<R>>) {
            // A holder reused from call to call already holds this plain number: copied over as its assignment
            // would.
            if (result->m_pType == type && type->GetSize() == sizeof(copy)) {
                std::memcpy(ZrRttiArg::GetData(result), &copy, sizeof(copy));
                return;
            }
        }
        ZrRttiArg::SetResult(type, result, &copy);
    }
}

template <class... A>
struct ArgTypes
{
    static void Fill(ZrRttiGenericType** out)
    {
        u32 i = 0;
        ((out[i++] = ZrRttiType<A>::Get()), ...);
        (void)i;
        (void)out;
    }
};

template <class R, class... A, class Call, size_t... I>
void Invoke(ZrRttiArg* result, ZrRttiArg* args, const char* name, Call&& call, std::index_sequence<I...>)
{
    ZrRttiGenericType* types[sizeof...(A) + 1] = {};
    ArgTypes<A...>::Fill(types);
    u32 referenceMask = 0;
    u32 bit = 0;
    ((referenceMask |= (std::is_reference_v<A> ? 1u : 0u) << bit++), ...);
    (void)bit;
    if (!HoldExactly(args, types, sizeof...(A), referenceMask) &&
        !CheckArguments(name, args, types, sizeof...(A), referenceMask)) {
        SetVoidResult(result);
        return;
    }
    if constexpr (std::is_void_v<R>) {
        call(Read<A>(&args[I])...);
        SetVoidResult(result);
    } else {
        Write<R>(result, call(Read<A>(&args[I])...));
    }
}

template <class T, auto Method>
struct MethodThunk;

template <class T, class C, class R, class... A, R (C::*Method)(A...)>
struct MethodThunk<T, Method>
{
    using Result = R;
    static void Fill(ZrRttiGenericType** out) { ArgTypes<A...>::Fill(out); }
    static constexpr u32 ARG_COUNT = sizeof...(A);
    static void Call(ZrRttiArg* result, void* object, ZrRttiArg* args)
    {
        if (!object) {
            SetVoidResult(result);
            return;
        }
        T* self = static_cast<T*>(object);
        Invoke<R, A...>(
            result, args, "method", [self](auto&&... a) -> R { return (self->*Method)(static_cast<A>(a)...); },
            std::index_sequence_for<A...>{});
    }
};

template <class T, class C, class R, class... A, R (C::*Method)(A...) const>
struct MethodThunk<T, Method>
{
    using Result = R;
    static void Fill(ZrRttiGenericType** out) { ArgTypes<A...>::Fill(out); }
    static constexpr u32 ARG_COUNT = sizeof...(A);
    static void Call(ZrRttiArg* result, void* object, ZrRttiArg* args)
    {
        if (!object) {
            SetVoidResult(result);
            return;
        }
        const T* self = static_cast<const T*>(object);
        Invoke<R, A...>(
            result, args, "method", [self](auto&&... a) -> R { return (self->*Method)(static_cast<A>(a)...); },
            std::index_sequence_for<A...>{});
    }
};

template <auto Function>
struct FunctionThunk;

template <class R, class... A, R (*Function)(A...)>
struct FunctionThunk<Function>
{
    using Result = R;
    static void Fill(ZrRttiGenericType** out) { ArgTypes<A...>::Fill(out); }
    static constexpr u32 ARG_COUNT = sizeof...(A);
    static void Call(ZrRttiArg* result, void*, ZrRttiArg* args)
    {
        Invoke<R, A...>(
            result, args, "function", [](auto&&... a) -> R { return Function(static_cast<A>(a)...); },
            std::index_sequence_for<A...>{});
    }
};

template <class T, class... A>
struct ConstructorThunk
{
    static void Call(ZrRttiArg* result, void*, ZrRttiArg* args)
    {
        Invoke<T*, A...>(
            result, args, "constructor",
            [](auto&&... a) -> T* {
                void* block = ZrAllocator::Alloc(sizeof(T), alignof(T));
                return block ? new (block) T(static_cast<A>(a)...) : nullptr;
            },
            std::index_sequence_for<A...>{});
    }
};

template <class T>
ZrRttiGenericType* ResultType()
{
    if constexpr (std::is_void_v<T>)
        return ZrRttiType<void>::Get();
    else
        return ZrRttiType<T>::Get();
}
} // namespace ZrRttiDetail

// Registers a method callable by name: RegisterMethod<T, &T::Name>(type, "Name").
template <class T, auto Method>
bool ZrRttiRegisterMethod(ZrRttiGenericClass* type, const char* name)
{
    using Thunk = ZrRttiDetail::MethodThunk<T, Method>;
    ZrRttiGenericType* args[Thunk::ARG_COUNT + 1] = {};
    Thunk::Fill(args);
    return ZrRttiClass::AppendMethod(type, ZrRttiDetail::ResultType<typename Thunk::Result>(), name, &Thunk::Call,
                                     args, Thunk::ARG_COUNT);
}

// Registers a static function on a class or an unnamed scope.
template <auto Function>
bool ZrRttiRegisterStaticFunction(ZrRttiGlobals* scope, const char* name)
{
    using Thunk = ZrRttiDetail::FunctionThunk<Function>;
    ZrRttiGenericType* args[Thunk::ARG_COUNT + 1] = {};
    Thunk::Fill(args);
    return ZrRttiClass::AppendStaticFunction(scope, ZrRttiDetail::ResultType<typename Thunk::Result>(), name,
                                             &Thunk::Call, args, Thunk::ARG_COUNT);
}

// Registers a constructor taking A...; its thunk answers the new object under the pointer type of T.
template <class T, class... A>
bool ZrRttiRegisterConstructor(ZrRttiGenericClass* type)
{
    ZrRttiGenericType* args[sizeof...(A) + 1] = {};
    ZrRttiDetail::ArgTypes<A...>::Fill(args);
    return ZrRttiClass::AppendConstructor(type, &ZrRttiDetail::ConstructorThunk<T, A...>::Call, args, sizeof...(A));
}

// Registers a field of T: ZrRttiRegisterField(type, "m_fX", &T::m_fX).
template <class T, class F>
bool ZrRttiRegisterField(ZrRttiGenericClass* type, const char* name, F T::*member, bool countedPointers = false)
{
    alignas(T) static unsigned char probe[sizeof(T)];
    T* object = reinterpret_cast<T*>(probe);
    u32 offset = static_cast<u32>(reinterpret_cast<unsigned char*>(&(object->*member)) - probe);
    if constexpr (std::is_array_v<F>) {
        using E = std::remove_all_extents_t<F>;
        return ZrRttiClass::AppendField(type, name, offset, static_cast<u32>(sizeof(F) / sizeof(E)), countedPointers,
                                        ZrRttiType<E>::Get());
    } else {
        return ZrRttiClass::AppendField(type, name, offset, 1, countedPointers, ZrRttiType<F>::Get());
    }
}

// Registers a named constant (an enumerator constant when type is an enumeration) on a class or scope.
template <class V>
bool ZrRttiRegisterConstant(ZrRttiGlobals* scope, const char* name, const V* value, ZrRttiGenericType* type)
{
    return ZrRttiClass::AppendConstant(scope, name, value, type);
}

template <class T, auto Method>
bool ZrRttiClass::RegisterMethod(ZrRttiGenericClass* type, const char* name)
{
    return ZrRttiRegisterMethod<T, Method>(type, name);
}

template <auto Function>
bool ZrRttiClass::RegisterStaticFunction(ZrRttiGlobals* scope, const char* name)
{
    return ZrRttiRegisterStaticFunction<Function>(scope, name);
}

template <class T, class... A>
bool ZrRttiClass::RegisterConstructor(ZrRttiGenericClass* type)
{
    return ZrRttiRegisterConstructor<T, A...>(type);
}

//-----------------------------------------------------------------------------
// 4. Definition macros
//-----------------------------------------------------------------------------
// Used in the .cpp file of the class.

template <class Parent>
ZrRttiGenericClass* ZrRttiParentOf()
{
    return static_cast<ZrRttiGenericClass*>(ZrRttiType<Parent>::Get());
}

#define ZR_RTTI_CONCAT2(a, b) a##b
#define ZR_RTTI_CONCAT(a, b) ZR_RTTI_CONCAT2(a, b)

// A reflected class with a vtable: descriptor, GetStaticRtti and GetRtti. builder registers the members (or null).
#define ZR_RTTI_DEFINE_VIRTUAL_CLASS_AS(Var, Type, Name, Parent, module, index, flags, builder)                       \
    namespace                                                                                                         \
    {                                                                                                                 \
    ZrRttiClassOf<Type, ZrRttiVirtualClass, flags> Var(                                                               \
        Name, module, index, &ZrRttiParentOf<Parent>, ZrRttiBaseOffset<Type, Parent>(), builder);                     \
    }                                                                                                                 \
    ZrRttiVirtualClass* Type::GetStaticRtti() { return &Var; }                                                        \
    ZrRttiVirtualClass* Type::GetRtti() const { return &Var; }

// A reflected value class below ZrRttiObject (no vtable).
#define ZR_RTTI_DEFINE_CLASS_AS(Var, Type, Name, Parent, module, index, flags, builder)                               \
    namespace                                                                                                         \
    {                                                                                                                 \
    ZrRttiClassOf<Type, ZrRttiClass, flags> Var(                                                                      \
        Name, module, index, &ZrRttiParentOf<Parent>, ZrRttiBaseOffset<Type, Parent>(), builder);                     \
    }                                                                                                                 \
    ZrRttiClass* Type::GetStaticRtti() { return &Var; }

// A reflected root class outside the ZrRttiObject tree.
#define ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS_AS(Var, Type, Name, module, index, flags, builder)                          \
    namespace                                                                                                         \
    {                                                                                                                 \
    ZrRttiClassOf<Type, ZrRttiGenericClass, flags> Var(Name, module, index, nullptr, 0, builder);                     \
    }                                                                                                                 \
    ZrRttiGenericClass* Type::GetStaticRtti() { return &Var; }

// A reflected class outside the ZrRttiObject tree that derives from another such class.
#define ZR_RTTI_DEFINE_GENERIC_CLASS_AS(Var, Type, Name, Parent, module, index, flags, builder)                       \
    namespace                                                                                                         \
    {                                                                                                                 \
    ZrRttiClassOf<Type, ZrRttiGenericClass, flags> Var(                                                               \
        Name, module, index, &ZrRttiParentOf<Parent>, ZrRttiBaseOffset<Type, Parent>(), builder);                     \
    }                                                                                                                 \
    ZrRttiGenericClass* Type::GetStaticRtti() { return &Var; }

// A reflected class of an earlier folder (core/), described from here: its descriptor answers ZrRttiType<Type>, which
// the header of such classes declares with ZR_RTTI_DECLARE_EXTERNAL(Type). Parent is void for a root.
#define ZR_RTTI_DEFINE_EXTERNAL_CLASS_AS(Var, Descriptor, Type, Name, Parent, module, index, flags, builder)          \
    namespace                                                                                                         \
    {                                                                                                                 \
    ZrRttiClassOf<Type, Descriptor, flags> Var(                                                                       \
        Name, module, index, ZrRttiExternalParent<Type, Parent>::GETTER, ZrRttiExternalParent<Type, Parent>::Offset(), \
        builder);                                                                                                     \
    }                                                                                                                 \
    ZrRttiGenericType* ZrRttiType<Type>::Get() { return &Var; }

// Each descriptor gets a name of its own, also when several files are compiled as one.
#define ZR_RTTI_NEXT_NAME ZR_RTTI_CONCAT(s_kRtti, __COUNTER__)
#define ZR_RTTI_DEFINE_VIRTUAL_CLASS(Type, Name, Parent, module, index, flags, builder)                               \
    ZR_RTTI_DEFINE_VIRTUAL_CLASS_AS(ZR_RTTI_NEXT_NAME, Type, Name, Parent, module, index, flags, builder)
#define ZR_RTTI_DEFINE_CLASS(Type, Name, Parent, module, index, flags, builder)                                       \
    ZR_RTTI_DEFINE_CLASS_AS(ZR_RTTI_NEXT_NAME, Type, Name, Parent, module, index, flags, builder)
#define ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(Type, Name, module, index, flags, builder)                                  \
    ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS_AS(ZR_RTTI_NEXT_NAME, Type, Name, module, index, flags, builder)
#define ZR_RTTI_DEFINE_GENERIC_CLASS(Type, Name, Parent, module, index, flags, builder)                               \
    ZR_RTTI_DEFINE_GENERIC_CLASS_AS(ZR_RTTI_NEXT_NAME, Type, Name, Parent, module, index, flags, builder)
#define ZR_RTTI_DEFINE_EXTERNAL_CLASS(Descriptor, Type, Name, Parent, module, index, flags, builder)                  \
    ZR_RTTI_DEFINE_EXTERNAL_CLASS_AS(ZR_RTTI_NEXT_NAME, Descriptor, Type, Name, Parent, module, index, flags, builder)

template <class Type, class Parent>
struct ZrRttiExternalParent
{
    static constexpr ZrRttiGenericClass* (*GETTER)() = &ZrRttiParentOf<Parent>;
    static u32 Offset() { return ZrRttiBaseOffset<Type, Parent>(); }
};
template <class Type>
struct ZrRttiExternalParent<Type, void>
{
    static constexpr ZrRttiGenericClass* (*GETTER)() = nullptr;
    static u32 Offset() { return 0; }
};
