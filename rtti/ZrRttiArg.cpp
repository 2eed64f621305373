// ZrRttiArg: typed values inline up to 8 bytes, larger ones in a heap block; held pointers keep counted objects alive.
#include "rtti/ZrRttiArg.h"

#include "core/ZrAllocator.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiClass.h"

#include <cstring>

namespace
{
bool IsPointerType(const ZrRttiGenericType* type)
{
    return type && type->GetKind() == ZrRttiGenericType::KIND_POINTER;
}

void* StoredPointer(const ZrRttiArg* holder)
{
    void* pointer;
    std::memcpy(&pointer, holder->m_aStorage, sizeof(pointer));
    return pointer;
}

void SetStoredPointer(ZrRttiArg* holder, void* pointer)
{
    std::memcpy(holder->m_aStorage, &pointer, sizeof(pointer));
}

// Makes room for a value of type: the heap block when it is larger than the inline storage.
void Bind(ZrRttiArg* holder, ZrRttiGenericType* type)
{
    holder->m_pType = type;
    holder->m_uPointerMode = ZrRttiArg::POINTER_NOT_COUNTED;
    u32 size = type->GetSize();
    if (size > ZrRttiArg::INLINE_SIZE)
        SetStoredPointer(holder, ZrAllocator::Alloc(size, 16));
}

// Copy-constructs, or default-constructs and assigns for types without a copy constructor. False when the type
// refuses, and nothing was constructed.
bool ConstructFrom(ZrRttiGenericType* type, void* data, const void* source)
{
    if (!source)
        return type->Construct(data);
    if (type->GetFlags() & ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR) {
        if (!type->Construct(data))
            return false;
        type->Assign(data, source);
        return true;
    }
    return type->CopyConstruct(data, source);
}

// A holder whose value could not be made holds nothing.
void MakeEmpty(ZrRttiArg* holder)
{
    if (holder->m_pType && holder->m_pType->GetSize() > ZrRttiArg::INLINE_SIZE)
        ZrAllocator::Free(StoredPointer(holder));
    holder->m_pType = ZrRttiType<void>::Get();
    std::memset(holder->m_aStorage, 0, sizeof(holder->m_aStorage));
    holder->m_uPointerMode = ZrRttiArg::POINTER_NOT_COUNTED;
}
} // namespace

ZrRttiArg::ZrRttiArg() : m_pType(ZrRttiType<void>::Get()), m_aStorage{}, m_uPointerMode(POINTER_NOT_COUNTED)
{
}

ZrRttiArg::ZrRttiArg(const ZrRttiArg& other) : ZrRttiArg()
{
    Init(other.m_pType, this, GetData(&other));
}

ZrRttiArg& ZrRttiArg::operator=(const ZrRttiArg& other)
{
    if (this != &other)
        SetResult(other.m_pType, this, GetData(&other));
    return *this;
}

ZrRttiArg::~ZrRttiArg()
{
    Clear(this);
}

void ZrRttiArg::Init(ZrRttiGenericType* type, ZrRttiArg* holder, const void* source)
{
    if (!type)
        type = ZrRttiType<void>::Get();
    Bind(holder, type);
    if (type->GetSize() == 0)
        return;
    void* data = GetData(holder);
    if (!data)
        return; // the heap block could not be had
    if (!ConstructFrom(type, data, source)) {
        MakeEmpty(holder);
        return;
    }
    RetainPointer(holder);
}

void ZrRttiArg::Clear(ZrRttiArg* holder)
{
    ZrRttiGenericType* type = holder->m_pType;
    if (!type)
        return;
    if (type->IsVoid()) {
        // Nothing held: the one void descriptor stays.
        std::memset(holder->m_aStorage, 0, sizeof(holder->m_aStorage));
        return;
    }
    if (IsPointerType(type))
        ReleasePointer(holder);
    u32 size = type->GetSize();
    if (void* data = size ? GetData(holder) : nullptr)
        type->Destruct(data);
    if (size > INLINE_SIZE) {
        ZrAllocator::Free(StoredPointer(holder));
        SetStoredPointer(holder, nullptr);
    }
    // Typed void at once, so a second clear (the destructor's) finds nothing to destroy.
    holder->m_pType = ZrRttiType<void>::Get();
    std::memset(holder->m_aStorage, 0, sizeof(holder->m_aStorage));
}

void ZrRttiArg::Reset(ZrRttiArg* holder, ZrRttiGenericType* type)
{
    if (!type)
        type = ZrRttiType<void>::Get();
    ZrRttiGenericType* old = holder->m_pType;
    u32 oldSize = old ? old->GetSize() : 0;
    u32 size = type->GetSize();
    void* block = oldSize > INLINE_SIZE ? StoredPointer(holder) : nullptr;
    if (block && size > INLINE_SIZE && size <= oldSize) {
        old->Destruct(block);
        holder->m_pType = type;
        holder->m_uPointerMode = POINTER_NOT_COUNTED;
        if (!type->Construct(block))
            MakeEmpty(holder);
        return;
    }
    Clear(holder);
    Bind(holder, type);
    if (size == 0)
        return;
    if (void* data = GetData(holder)) {
        if (!type->Construct(data)) {
            MakeEmpty(holder);
            return;
        }
        RetainPointer(holder);
    }
}

void ZrRttiArg::SetResult(ZrRttiGenericType* type, ZrRttiArg* holder, const void* source)
{
    if (!type)
        type = ZrRttiType<void>::Get();
    ZrRttiGenericType* old = holder->m_pType;
    if (type == old) {
        u32 size = type->GetSize();
        if (size == 0)
            return;
        if (IsPointerType(type)) {
            // The new reference before the old one goes: both may be the same object, held only here.
            void* pointer = nullptr;
            if (source)
                std::memcpy(&pointer, source, sizeof(pointer));
            u32 mode = ZrRefRetain(pointer, ZrRttiAsClass(type->GetTargetType()));
            ReleasePointer(holder);
            SetStoredPointer(holder, pointer);
            holder->m_uPointerMode = mode;
            return;
        }
        void* data = GetData(holder);
        if (data && source && !(type->GetFlags() & ZrRttiGenericType::FLAG_NO_ASSIGNMENT)) {
            type->Assign(data, source);
            return;
        }
        if (data && !source) {
            Reset(holder, type);
            return;
        }
    }
    u32 oldSize = old ? old->GetSize() : 0;
    u32 size = type->GetSize();
    void* block = oldSize > INLINE_SIZE ? StoredPointer(holder) : nullptr;
    if (type == old || oldSize < size || size <= INLINE_SIZE || !block) {
        const void* held = oldSize ? GetData(holder) : nullptr;
        const bool ownsSource = source && held && source >= held && source < static_cast<const u8*>(held) + oldSize;
        if (!ownsSource) {
            Clear(holder);
            Init(type, holder, source);
            return;
        }
        // Copy first: source lives inside the value this holder is about to drop.
        ZrRttiArg copy;
        Init(type, &copy, source);
        Clear(holder);
        Init(type, holder, GetData(&copy));
        return;
    }
    // Reuse the larger heap block.
    if (IsPointerType(old))
        ReleasePointer(holder);
    old->Destruct(block);
    holder->m_pType = type;
    holder->m_uPointerMode = POINTER_NOT_COUNTED;
    if (!ConstructFrom(type, block, source)) {
        MakeEmpty(holder);
        return;
    }
    RetainPointer(holder);
}

void* ZrRttiArg::GetArg(const ZrRttiArg* holder, ZrRttiGenericType* expected)
{
    void* data = GetData(holder);
    const ZrRttiGenericClass* heldClass = ZrRttiAsClass(holder->m_pType);
    const ZrRttiGenericClass* expectedClass = ZrRttiAsClass(expected);
    if (!data || !heldClass || !expectedClass)
        return data;
    return ZrRttiClass::Convert(data, heldClass, expectedClass);
}

void ZrRttiArg::RetainPointer(ZrRttiArg* holder)
{
    if (!IsPointerType(holder->m_pType))
        return;
    holder->m_uPointerMode = ZrRefRetain(StoredPointer(holder), ZrRttiAsClass(holder->m_pType->GetTargetType()));
}

void ZrRttiArg::ReleasePointer(ZrRttiArg* holder)
{
    if (!IsPointerType(holder->m_pType))
        return;
    u32 mode = holder->m_uPointerMode;
    if (mode == POINTER_NOT_COUNTED)
        return; // nothing to release
    holder->m_uPointerMode = POINTER_NOT_COUNTED;
    ZrRefRelease(StoredPointer(holder), ZrRttiAsClass(holder->m_pType->GetTargetType()), mode);
}

i64 ZrRttiArg::GetIntegerValue(const ZrRttiArg* holder)
{
    const void* data = GetData(holder);
    if (!data || !holder->m_pType)
        return 0;
    switch (holder->m_pType->GetSize()) {
    case 1: {
        i8 v;
        std::memcpy(&v, data, 1);
        return v;
    }
    case 2: {
        i16 v;
        std::memcpy(&v, data, 2);
        return v;
    }
    case 4: {
        i32 v;
        std::memcpy(&v, data, 4);
        return v;
    }
    case 8: {
        i64 v;
        std::memcpy(&v, data, 8);
        return v;
    }
    default:
        return 0;
    }
}

void ZrRttiArg::CopyValueTo(const ZrRttiArg* holder, ZrRttiGenericType* type, void* destination)
{
    void* source = GetArg(holder, type);
    if (source && destination && type)
        type->Assign(destination, source);
}

void ZrRttiArg::SetToEnumerator(ZrRttiGenericType* type, i64 value)
{
    Clear(this);
    if (!type)
        return;
    u32 size = type->GetSize();
    if (size != 1 && size != 2 && size != 4 && size != 8)
        return;
    // Little-endian: the first size bytes are the truncated value.
    Init(type, this, &value);
}

ZrRttiArg* ZrRttiArg::CopyFrom(ZrRttiArg* other)
{
    if (other && other != this)
        SetResult(other->m_pType, this, GetData(other));
    return this;
}

