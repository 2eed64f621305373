// ZrRttiGenericType: type descriptors (types, scopes, classes, pointer types), their member entries and type ids.
#pragma once

#include "rtti/ZrRttiManager.h"
#include "rtti/ZrRttiObject.h"

#include <atomic>
#include <cstdint>

class ZrRttiArg;
class ZrRttiGenericType;
class ZrRttiGenericClass;
class ZrRttiProcess;

// Type id: module << 24 | class index << 8 | pointer level. The pointer type of X has X's id + 1.
constexpr u32 ZrRttiMakeTypeId(u32 module, u32 classIndex, u32 pointerLevel = 0)
{
    return (module << 24) | ((classIndex & 0xFFFF) << 8) | (pointerLevel & 0xFF);
}
constexpr u32 ZrRttiTypeIdModule(u32 id) { return id >> 24; }
constexpr u32 ZrRttiTypeIdClassIndex(u32 id) { return (id >> 8) & 0xFFFF; }
constexpr u32 ZrRttiTypeIdPointerLevel(u32 id) { return id & 0xFF; }

// Calling convention of every registered method, constructor, static function and property accessor: arguments
// and result travel in ZrRttiArg holders; object is null for static functions and constructors.
using ZrRttiThunk = void (*)(ZrRttiArg* result, void* object, ZrRttiArg* args);
using ZrRttiAfterLoadHook = void (*)(const ZrRttiGenericType* type, void* object);

// Methods, constructors and static functions share this entry.
struct ZrRttiFunction
{
    ZrRttiGenericType* m_pResultType; // void's descriptor for no result; null for constructors
    const char* m_pName;              // null for constructors
    ZrRttiThunk m_pThunk;
    ZrRttiGenericType** m_ppArgTypes; // first entry in the argument-type pool
    u8 m_uArgCount;
};

struct ZrRttiField
{
    static constexpr u16 COUNT_MASK = 0x7FFF;
    // The elements are pointers to counted objects whose count is raised after reading.
    static constexpr u16 COUNTED_POINTERS = 0x8000;

    u32 m_uReserved;
    u16 m_uOffset;
    u16 m_uCount;
    ZrRttiGenericType* m_pType;
    const char* m_pName;
};

struct ZrRttiProperty
{
    uintptr_t m_uReserved;
    ZrRttiThunk m_pGetter;
    ZrRttiThunk m_pSetter;
    ZrRttiGenericType* m_pType;
    uintptr_t m_uReserved2;
};

struct ZrRttiConstant
{
    const void* m_pValue;
    ZrRttiGenericType* m_pType;
    const char* m_pName;
};

// Base of every type descriptor. Operations a type does not support answer false or null.
class ZrRttiGenericType : public ZrRttiVirtualObject
{
public:
    enum EKind : u16
    {
        KIND_CLASS = 0x0000,
        KIND_SCOPE = 0x1000,
        KIND_VOID = 0x2000,
        KIND_POINTER = 0x3000,
        KIND_BOOL = 0x4000,
        KIND_FLOAT = 0x5000,
        KIND_SIGNED = 0x6000,
        KIND_UNSIGNED = 0x7000,
        KIND_CHAR = 0x8000,
        KIND_ENUMERATION = 0x9000,
        KIND_MASK = 0xF000,
    };
    enum EFlag : u16
    {
        FLAG_NO_DEFAULT_CONSTRUCTOR = 1,
        FLAG_NO_COPY_CONSTRUCTOR = 2,
        FLAG_NO_ASSIGNMENT = 4,
        FLAG_NOT_MANAGED = 8, // never created, copied or destroyed through the descriptor
        FLAG_MASK = 0x0FFF,
    };

    explicit ZrRttiGenericType(u16 kind) : m_uKind(kind) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Slots behind the post-load notification, in order.
    virtual ZrRttiGenericType* GetSelf() { return this; }
    virtual ZrRttiGenericType* GetTargetType() const { return nullptr; }
    virtual bool Create(void** out) const;
    virtual bool CreateArray(void** out, u32 count) const;
    virtual bool Construct(void* address) const;
    virtual bool CreateCopy(void** out, const void* source) const;
    virtual bool CopyConstruct(void* address, const void* source) const;
    virtual bool Assign(void* address, const void* source) const;
    virtual bool Delete(void* address) const;
    virtual bool DeleteArray(void* address) const;
    virtual bool Destruct(void* address) const;
    // Fills the descriptor (name, id, size, members) and registers it; index is the class index in its module.
    virtual void Build(u32 classIndex);

    const char* GetName() const { return m_pName; }
    const char* GetTypeName() const { return m_pName ? m_pName : ""; }
    u16 GetKind() const { return m_uKind & KIND_MASK; }
    u16 GetFlags() const { return m_uKind & FLAG_MASK; }
    u32 GetSize() const { return m_uSize; }
    u32 GetTypeId() const { return m_uTypeId; }
    bool IsVoid() const { return (m_uKind & KIND_MASK) == KIND_VOID; }
    u32 GetClassVersion() const { return m_uReserved; }
    // The pointer type made for this one; null until it is made.
    ZrRttiGenericType* GetCachedPointerType() const
    {
        return std::atomic_ref<ZrRttiGenericType*>(const_cast<ZrRttiGenericType*>(this)->m_pPointerType)
            .load(std::memory_order_acquire);
    }

    // The class version: the reserved descriptor word, 0 unless a builder raises it; the binary stream carries it
    // in each type entry, so a reader can tell what an older writer of the class wrote.
    u32 m_uReserved = 0;
    const char* m_pName = nullptr;
    u16 m_uKind;
    u16 m_uSize = 0;
    u32 m_uTypeId = 0;
    ZrRttiGenericType* m_pPointerType = nullptr; // written once, by compare-and-swap
    ZrRttiWalker m_pWriteWalker = nullptr;
    ZrRttiWalker m_pReadWalker = nullptr;
    ZrRttiAfterLoadHook m_pAfterLoad = nullptr;
    u32 m_uReserved2 = 0;
};

// A type whose descriptor may carry static functions and constants; on its own, an unnamed scope (kind 1).
class ZrRttiGlobals : public ZrRttiGenericType
{
public:
    explicit ZrRttiGlobals(u16 kind) : ZrRttiGenericType(kind) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    u8 m_uStaticFunctionCount = 0;
    u8 m_uConstantCount = 0;
    ZrRttiFunction* m_pStaticFunctions = nullptr;
    ZrRttiConstant* m_pConstants = nullptr;
};

class ZrRttiGenericClass : public ZrRttiGlobals
{
public:
    static constexpr u32 ROOT_OFFSET_UNRESOLVED = 0x80000000u;

    explicit ZrRttiGenericClass(u16 kind) : ZrRttiGlobals(kind) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The root of the class tree this class belongs to.
    virtual ZrRttiGenericClass* GetRootClass() const;

    ZrRttiGenericClass* GetParent() const { return m_pParent; }

    u32 m_uRootOffset = 0; // bit 31: still relative to the parent's
    u8 m_uMethodCount = 0;
    u8 m_uConstructorCount = 0;
    u8 m_uFieldCount = 0;
    u8 m_uPropertyCount = 0;
    ZrRttiGenericClass* m_pParent = nullptr;
    ZrRttiFunction* m_pMethods = nullptr;
    ZrRttiFunction* m_pConstructors = nullptr;
    ZrRttiField* m_pFields = nullptr;
    ZrRttiProperty* m_pProperties = nullptr;
};

// Descriptor flags of a class that nothing creates, copies or destroys through its descriptor.
constexpr u16 ZR_RTTI_FLAGS_NEVER_CREATED = ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR |
                                            ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR |
                                            ZrRttiGenericType::FLAG_NO_ASSIGNMENT | ZrRttiGenericType::FLAG_NOT_MANAGED;

// The type as a class descriptor; null for a type of another kind or for null.
inline const ZrRttiGenericClass* ZrRttiAsClass(const ZrRttiGenericType* type)
{
    return type && type->GetKind() == ZrRttiGenericType::KIND_CLASS ? static_cast<const ZrRttiGenericClass*>(type)
                                                                     : nullptr;
}

// Pointer types are made on demand (ZrRttiManager::GetGenericType) and owned by the registry.
class ZrRttiPointerType : public ZrRttiGenericType
{
public:
    explicit ZrRttiPointerType(ZrRttiGenericType* target);
    ~ZrRttiPointerType() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrRttiGenericType* GetTargetType() const override { return m_pTarget; }
    bool Create(void** out) const override;
    bool CreateArray(void** out, u32 count) const override;
    bool Construct(void* address) const override;
    bool CreateCopy(void** out, const void* source) const override;
    bool CopyConstruct(void* address, const void* source) const override;
    bool Assign(void* address, const void* source) const override;
    bool Delete(void* address) const override;
    bool DeleteArray(void* address) const override;
    bool Destruct(void* address) const override;

    // Gives the type its name (the target's followed by an asterisk) and its id (the target's + 1).
    void Complete();

    ZrRttiGenericType* m_pTarget;
    bool m_bOwnsName = false;
};

// An unnamed scope of constants and static functions (kind 1); it has no instances and is not in the maps.
class ZrRttiScope : public ZrRttiGlobals
{
public:
    using Builder = void (*)(ZrRttiGlobals* scope);
    ZrRttiScope(u32 module, u32 classIndex, Builder builder);
    void Build(u32 classIndex) override;

private:
    Builder m_pBuilder;
    ZrRttiRegistrar m_kRegistrar;
};

// Descriptor of a primitive (integers, ZrBool, ZrFloat, characters) or of void, which supports no operation.
class ZrRttiPrimitiveType : public ZrRttiGenericType
{
public:
    ZrRttiPrimitiveType(const char* name, u16 kind, u32 size, u32 classIndex);
    void Build(u32 classIndex) override;

    bool Create(void** out) const override;
    bool CreateArray(void** out, u32 count) const override;
    bool Construct(void* address) const override;
    bool CreateCopy(void** out, const void* source) const override;
    bool CopyConstruct(void* address, const void* source) const override;
    bool Assign(void* address, const void* source) const override;
    bool Delete(void* address) const override;
    bool DeleteArray(void* address) const override;
    bool Destruct(void* address) const override;

private:
    const char* m_pInitName;
    u16 m_uInitSize;
    ZrRttiRegistrar m_kRegistrar;
};

// Descriptor of a C++ type: ZrRttiType<T>::Get(). Classes answer T::GetStaticRtti(); primitives are specialised;
// pointers and references answer the pointer type of their target.
template <class T>
struct ZrRttiType
{
    static ZrRttiGenericType* Get() { return T::GetStaticRtti(); }
};
template <class T>
struct ZrRttiType<const T> : ZrRttiType<T>
{
};
template <class T>
struct ZrRttiType<T*>
{
    // Once made, the pointer type stays on its target: the registry is asked only before that.
    static ZrRttiGenericType* Get()
    {
        ZrRttiGenericType* target = ZrRttiType<T>::Get();
        if (ZrRttiGenericType* made = target ? target->GetCachedPointerType() : nullptr)
            return made;
        return ZrRttiManager::GetGenericType(target);
    }
};
template <class T>
struct ZrRttiType<T&> : ZrRttiType<T*>
{
};

#define ZR_RTTI_DECLARE_EXTERNAL(Type)                                                                                \
    template <>                                                                                                       \
    struct ZrRttiType<Type>                                                                                           \
    {                                                                                                                 \
        static ZrRttiGenericType* Get();                                                                              \
    }

ZR_RTTI_DECLARE_EXTERNAL(void);
ZR_RTTI_DECLARE_EXTERNAL(i8);
ZR_RTTI_DECLARE_EXTERNAL(i16);
ZR_RTTI_DECLARE_EXTERNAL(i32);
ZR_RTTI_DECLARE_EXTERNAL(i64);
ZR_RTTI_DECLARE_EXTERNAL(u8);
ZR_RTTI_DECLARE_EXTERNAL(u16);
ZR_RTTI_DECLARE_EXTERNAL(u32);
ZR_RTTI_DECLARE_EXTERNAL(u64);
ZR_RTTI_DECLARE_EXTERNAL(bool);
ZR_RTTI_DECLARE_EXTERNAL(float);
ZR_RTTI_DECLARE_EXTERNAL(char);
ZR_RTTI_DECLARE_EXTERNAL(char16_t);

// A type id value, reflected as a 4-byte class.
struct ZrRttiIdType
{
    u32 m_uId = 0;
    ZR_RTTI_DECLARE_GENERIC_CLASS();
};
