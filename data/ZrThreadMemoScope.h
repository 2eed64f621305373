// ZrThreadMemoScope: while one lives on a thread, values looked up under a key are kept for the work it covers, so
// that work which asks for the same rows or ratings again and again computes each once. Scopes of one kind nest; the
// outermost one holds the values. Each Tag is its own kind.
#pragma once

#include <unordered_map>
#include <utility>

template <class Tag, class Key, class Value>
class ZrThreadMemoScope
{
public:
    ZrThreadMemoScope() : m_bOuter(s_pCurrent == nullptr)
    {
        if (m_bOuter)
            s_pCurrent = this;
    }
    ~ZrThreadMemoScope()
    {
        if (m_bOuter)
            s_pCurrent = nullptr;
    }
    ZrThreadMemoScope(const ZrThreadMemoScope&) = delete;
    ZrThreadMemoScope& operator=(const ZrThreadMemoScope&) = delete;

    static bool IsOpen() { return s_pCurrent != nullptr; }
    // The value kept under the key on this thread; null outside a scope or when none is kept.
    static Value* Find(const Key& key)
    {
        if (!s_pCurrent)
            return nullptr;
        auto it = s_pCurrent->m_kValues.find(key);
        return it == s_pCurrent->m_kValues.end() ? nullptr : &it->second;
    }
    // Keeps the value under the key; the kept value, null outside a scope.
    static Value* Keep(const Key& key, Value value)
    {
        if (!s_pCurrent)
            return nullptr;
        Value& kept = s_pCurrent->m_kValues[key];
        kept = std::move(value);
        return &kept;
    }

private:
    static inline thread_local ZrThreadMemoScope* s_pCurrent = nullptr;
    bool m_bOuter;
    std::unordered_map<Key, Value> m_kValues;
};
