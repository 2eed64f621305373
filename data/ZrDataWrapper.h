// ZrDataWrapper: the shape every row wrapper shares (one word, the record, or two, record and run-time companion),
// the descriptor that makes, copies and frees wrapper values for the reflection layer, and lists of wrappers.
//
// Sections:
//   1. Record words
//   2. ZrDataValueClass: the type operations of wrapper values
//   3. Lists of rows
#pragma once

#include "data/ZrDataCache.h"
#include "db/ZrDbTable.h"
#include "rtti/ZrRttiClass.h"

//-----------------------------------------------------------------------------
// 1. Record words
//-----------------------------------------------------------------------------

// The first word of every wrapper: the arena address of its record, 0 for a wrapper that names no row. Copies share
// the record; a wrapper owns nothing.
class ZrDataRecordWord : public ZrRttiObject
{
public:
    ZrDataRecordWord() = default;
    explicit ZrDataRecordWord(u32 record) : m_pkRecord(record) {}

    u32 GetRecord() const { return m_pkRecord; }
    bool IsNull() const { return m_pkRecord == 0; }
    ZrDbRowRef GetRow() const { return ZrDbRowRef::FromRecord(m_pkRecord); }

    u32 m_pkRecord = 0;
};

// Two-word wrappers: the record and its companion from Cache (ZrDataCompanionCache), fetched when the wrapper is made
// from a record; null for a null record or when the companion cannot be had (callers test it).
template <class Companion, class Cache>
class ZrDataCompanionWords : public ZrDataRecordWord
{
public:
    ZrDataCompanionWords() = default;
    explicit ZrDataCompanionWords(u32 record) : ZrDataRecordWord(record)
    {
        Cache* cache = record ? Cache::Instance() : nullptr;
        m_pCompanion = cache ? cache->GetOrCreate(record) : nullptr;
    }

    Companion* GetCompanion() const { return m_pCompanion; }

    Companion* m_pCompanion = nullptr;
};

//-----------------------------------------------------------------------------
// 2. ZrDataValueClass: the type operations of wrapper values
//-----------------------------------------------------------------------------

// Like the general class descriptor, except that an operation whose allocation fails answers false rather than true
// with a null value. Flags may refuse the copies (a pattern set cannot be copied).
template <class T, u16 Flags>
class ZrDataValueClass final : public ZrRttiClass
{
public:
    using Builder = void (*)(ZrRttiGenericClass* type);

    ZrDataValueClass(const char* name, u32 module, u32 classIndex, Builder builder)
        : ZrRttiClass(static_cast<u16>(ZrRttiGenericType::KIND_CLASS | Flags)), m_pInitName(name),
          m_pBuilder(builder), m_kRegistrar(this, module, classIndex)
    {
    }

    void Build(u32 classIndex) override
    {
        ZrRttiManager::InitDescriptor(m_pInitName, this, ZrRttiParentOf<ZrRttiObject>(),
                                      ZrRttiManager::GetCurrentModuleBase() | ((classIndex & 0xFFFF) << 8), sizeof(T),
                                      ZrRttiBaseOffset<T, ZrRttiObject>());
        if (m_pBuilder)
            m_pBuilder(this);
        ZrRttiManager::EndRegistration(this);
    }

    bool Create(void** out) const override
    {
        void* block = ZrAllocator::Alloc(sizeof(T), alignof(T));
        *out = block ? static_cast<void*>(new (block) T()) : nullptr;
        return block != nullptr;
    }

    // The count sits in the 4 bytes before the first element.
    bool CreateArray(void** out, u32 count) const override
    {
        *out = nullptr;
        u32 bytes = ZrRttiArrayBytes(count, sizeof(T), ZR_RTTI_ARRAY_HEADER);
        u8* block = bytes ? static_cast<u8*>(ZrAllocator::Alloc(bytes, 16)) : nullptr;
        if (!block)
            return false;
        u8* first = block + ZR_RTTI_ARRAY_HEADER;
        std::memcpy(first - 4, &count, 4);
        for (u32 i = 0; i < count; ++i)
            new (first + static_cast<size_t>(i) * sizeof(T)) T();
        *out = first;
        return true;
    }

    bool Construct(void* address) const override
    {
        if (address)
            new (address) T();
        return true;
    }

    bool CreateCopy(void** out, const void* source) const override
    {
        *out = nullptr;
        if constexpr (!kCopies) {
            return false;
        } else {
            void* block = ZrAllocator::Alloc(sizeof(T), alignof(T));
            *out = block ? static_cast<void*>(new (block) T(*static_cast<const T*>(source))) : nullptr;
            return block != nullptr;
        }
    }

    bool CopyConstruct(void* address, const void* source) const override
    {
        if constexpr (!kCopies) {
            return false;
        } else {
            if (address)
                new (address) T(*static_cast<const T*>(source));
            return true;
        }
    }

    bool Assign(void* address, const void* source) const override
    {
        if constexpr (!kCopies) {
            return false;
        } else {
            *static_cast<T*>(address) = *static_cast<const T*>(source);
            return true;
        }
    }

    bool Delete(void* address) const override
    {
        if (address) {
            static_cast<T*>(address)->~T();
            ZrAllocator::Free(address);
        }
        return true;
    }

    bool DeleteArray(void* address) const override
    {
        if (!address)
            return true;
        u8* first = static_cast<u8*>(address);
        u32 count;
        std::memcpy(&count, first - 4, 4);
        for (u32 i = count; i-- > 0;)
            reinterpret_cast<T*>(first + static_cast<size_t>(i) * sizeof(T))->~T();
        ZrAllocator::Free(first - ZR_RTTI_ARRAY_HEADER);
        return true;
    }

    bool Destruct(void* address) const override
    {
        static_cast<T*>(address)->~T();
        return true;
    }

private:
    static constexpr bool kCopies =
        (Flags & (ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT)) == 0;

    const char* m_pInitName;
    Builder m_pBuilder;
    ZrRttiRegistrar m_kRegistrar;
};

// Defines the descriptor of a wrapper class of the game-database module (in the class's .cpp file).
#define ZR_DATA_DEFINE_VALUE_CLASS_AS(Var, Type, Name, index, flags, builder)                                         \
    namespace                                                                                                         \
    {                                                                                                                 \
    ZrDataValueClass<Type, flags> Var(Name, RTTI_MODULE_DATABASE, index, builder);                                    \
    }                                                                                                                 \
    ZrRttiClass* Type::GetStaticRtti() { return &Var; }
#define ZR_DATA_DEFINE_VALUE_CLASS(Type, Name, index, flags, builder)                                                 \
    ZR_DATA_DEFINE_VALUE_CLASS_AS(ZR_RTTI_NEXT_NAME, Type, Name, index, flags, builder)

//-----------------------------------------------------------------------------
// 3. Lists of rows
//-----------------------------------------------------------------------------

// Clears the wrapper list and appends one wrapper per row, holding its record, in the order of the rows.
template <class Wrapper, class List>
void AssignWrappersFromRows(const ZrDbRowVector& rows, List& wrappers)
{
    wrappers.clear();
    wrappers.reserve(rows.size());
    for (const ZrDbRowRef& row : rows)
        wrappers.push_back(Wrapper(row.m_uRecord));
}
