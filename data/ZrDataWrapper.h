// ZrDataWrapper: the shape every row wrapper shares (one word, the record, or two, record and run-time companion),
// the descriptor macro that registers wrapper values with the reflection layer, and lists of wrappers.
//
// Sections:
//   1. Record words
//   2. The type operations of wrapper values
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
// 2. The type operations of wrapper values
//-----------------------------------------------------------------------------

// Defines the descriptor of a wrapper class of the game-database module (in the class's .cpp file); unlike the
// general descriptors, an operation whose allocation fails answers false.
#define ZR_DATA_DEFINE_VALUE_CLASS_AS(Var, Type, Name, index, flags, builder)                                         \
    namespace                                                                                                         \
    {                                                                                                                 \
    ZrRttiClassOf<Type, ZrRttiClass, flags, true> Var(Name, RTTI_MODULE_DATABASE, index,                            \
                                                      &ZrRttiParentOf<ZrRttiObject>,                                  \
                                                      ZrRttiBaseOffset<Type, ZrRttiObject>(), builder);               \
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
