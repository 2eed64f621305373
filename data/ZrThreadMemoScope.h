// ZrThreadMemoScope: while one lives on a thread, values looked up under a key are kept for the work it covers, so
// that work which asks for the same rows or ratings again and again computes each once. Scopes of one kind nest; the
// outermost one holds the values. Each Tag is its own kind.
//
// Plain values under integer keys (ratings, row records) live in an open-addressed table that the thread keeps from
// scope to scope: a season opens scopes millions of times, and a node per kept value was millions of heap
// allocations. A pointer to such a value holds until the next Keep. Other values keep a node each, whose pointer
// holds for the scope.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ZrThreadMemoDetail
{
// An open-addressed table with linear probing, emptied at once by moving to a new generation.
template <class Key, class Value>
class FlatTable
{
public:
    Value* Find(Key key)
    {
        if (m_kSlots.empty())
            return nullptr;
        const size_t mask = m_kSlots.size() - 1;
        for (size_t i = IndexOf(key, mask);; i = (i + 1) & mask) {
            Slot& slot = m_kSlots[i];
            if (slot.m_uGeneration != m_uGeneration)
                return nullptr;
            if (slot.m_kKey == key)
                return &slot.m_kValue;
        }
    }
    Value* Keep(Key key, const Value& value)
    {
        // At most half full, so that a probe ends soon.
        if (2 * (m_uCount + 1) > m_kSlots.size())
            Grow();
        const size_t mask = m_kSlots.size() - 1;
        for (size_t i = IndexOf(key, mask);; i = (i + 1) & mask) {
            Slot& slot = m_kSlots[i];
            if (slot.m_uGeneration != m_uGeneration) {
                slot = Slot{key, value, m_uGeneration};
                ++m_uCount;
                return &slot.m_kValue;
            }
            if (slot.m_kKey == key) {
                slot.m_kValue = value;
                return &slot.m_kValue;
            }
        }
    }
    void Clear()
    {
        m_uCount = 0;
        if (++m_uGeneration == 0) {
            // After 2^32 scopes the old generations could read as the new one.
            for (Slot& slot : m_kSlots)
                slot.m_uGeneration = 0;
            m_uGeneration = 1;
        }
    }

private:
    struct Slot
    {
        Key m_kKey;
        Value m_kValue;
        uint32_t m_uGeneration;
    };
    static size_t IndexOf(Key key, size_t mask)
    {
        // Record numbers sit in the high bits of some keys: the multiply spreads every bit over the top ones.
        const uint64_t h = uint64_t(key) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> 32 ^ h) & mask;
    }
    void Grow()
    {
        std::vector<Slot> old;
        old.swap(m_kSlots);
        m_kSlots.assign(old.empty() ? 256 : 2 * old.size(), Slot{Key(), Value(), 0});
        const uint32_t generation = m_uGeneration;
        m_uCount = 0;
        for (const Slot& slot : old)
            if (slot.m_uGeneration == generation)
                Keep(slot.m_kKey, slot.m_kValue);
    }

    std::vector<Slot> m_kSlots;
    size_t m_uCount = 0;
    uint32_t m_uGeneration = 1;
};

template <class Key, class Value>
constexpr bool IS_FLAT = std::is_integral_v<Key> && std::is_trivially_copyable_v<Value> &&
                         std::is_default_constructible_v<Value>;
} // namespace ZrThreadMemoDetail

template <class Tag, class Key, class Value>
class ZrThreadMemoScope
{
    static constexpr bool FLAT = ZrThreadMemoDetail::IS_FLAT<Key, Value>;

public:
    ZrThreadMemoScope() : m_bOuter(s_pCurrent == nullptr)
    {
        if (m_bOuter)
            s_pCurrent = this;
    }
    ~ZrThreadMemoScope()
    {
        if (m_bOuter) {
            s_pCurrent = nullptr;
            if constexpr (FLAT)
                s_kFlat.Clear();
        }
    }
    ZrThreadMemoScope(const ZrThreadMemoScope&) = delete;
    ZrThreadMemoScope& operator=(const ZrThreadMemoScope&) = delete;

    static bool IsOpen() { return s_pCurrent != nullptr; }
    // The value kept under the key on this thread; null outside a scope or when none is kept.
    static Value* Find(const Key& key)
    {
        if (!s_pCurrent)
            return nullptr;
        if constexpr (FLAT) {
            return s_kFlat.Find(key);
        } else {
            auto it = s_pCurrent->m_kValues.find(key);
            return it == s_pCurrent->m_kValues.end() ? nullptr : &it->second;
        }
    }
    // Keeps the value under the key; the kept value, null outside a scope.
    static Value* Keep(const Key& key, Value value)
    {
        if (!s_pCurrent)
            return nullptr;
        if constexpr (FLAT) {
            return s_kFlat.Keep(key, value);
        } else {
            Value& kept = s_pCurrent->m_kValues[key];
            kept = std::move(value);
            return &kept;
        }
    }

private:
    struct NoValues
    {
    };
    using Values = std::conditional_t<FLAT, NoValues, std::unordered_map<Key, Value>>;

    static inline thread_local ZrThreadMemoScope* s_pCurrent = nullptr;
    static inline thread_local ZrThreadMemoDetail::FlatTable<Key, std::conditional_t<FLAT, Value, int>> s_kFlat;
    bool m_bOuter;
    Values m_kValues;
};
