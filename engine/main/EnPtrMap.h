// EnPtrMap: chained hash map from a pointer or integer key to a value; the bucket is the key modulo the bucket count,
// and a new key becomes the head of its chain.
#pragma once

#include "core/ZrAssert.h"
#include "engine/main/EnMemAllocator.h"

#include <type_traits>

template <class K, class V>
class EnPtrMap
{
public:
    struct Item
    {
        EN_DECLARE_ENGINE_NEW
        Item* m_pkNext = nullptr;
        K m_kKey{};
        V m_kValue{};
    };

    explicit EnPtrMap(u32 buckets = 37) : m_uBuckets(buckets == 0 ? 1 : buckets)
    {
        m_ppkBuckets = static_cast<Item**>(EnMemAlignedMalloc(sizeof(Item*) * m_uBuckets, alignof(Item*)));
        for (u32 i = 0; i < m_uBuckets; ++i)
            m_ppkBuckets[i] = nullptr;
    }
    // Derived maps with their own item hooks empty themselves in their own destructor.
    virtual ~EnPtrMap()
    {
        RemoveAllWith(&EnPtrMap::DeleteItem);
        EnMemAlignedFree(m_ppkBuckets);
    }
    EnPtrMap(const EnPtrMap&) = delete;
    EnPtrMap& operator=(const EnPtrMap&) = delete;

    u32 GetBucketCount() const { return m_uBuckets; }
    u32 GetCount() const { return m_uCount; }
    u32 KeyToBucket(K key) const { return static_cast<u32>(static_cast<u64>(KeyBits(key)) % m_uBuckets); }
    // Head of one bucket's chain (for iteration and tests).
    const Item* GetBucketHead(u32 bucket) const { return bucket < m_uBuckets ? m_ppkBuckets[bucket] : nullptr; }

    bool GetAt(K key, V& value) const
    {
        for (const Item* item = m_ppkBuckets[KeyToBucket(key)]; item; item = item->m_pkNext)
            if (item->m_kKey == key) {
                value = item->m_kValue;
                return true;
            }
        return false;
    }

    void SetAt(K key, V value)
    {
        Item*& head = m_ppkBuckets[KeyToBucket(key)];
        for (Item* item = head; item; item = item->m_pkNext)
            if (item->m_kKey == key) {
                SetValue(item, key, value);
                return;
            }
        Item* item = NewItem();
        SetValue(item, key, value);
        item->m_pkNext = head;
        head = item;
        ++m_uCount;
    }

    bool RemoveAt(K key)
    {
        for (Item** link = &m_ppkBuckets[KeyToBucket(key)]; *link; link = &(*link)->m_pkNext)
            if ((*link)->m_kKey == key) {
                Item* item = *link;
                *link = item->m_pkNext;
                ClearValue(item);
                FreeItem(item);
                --m_uCount;
                return true;
            }
        return false;
    }

    // Every item is unlinked from its bucket's head, its value cleared and the item given back.
    void RemoveAll()
    {
        for (u32 i = 0; i < m_uBuckets; ++i)
            while (Item* item = m_ppkBuckets[i]) {
                m_ppkBuckets[i] = item->m_pkNext;
                ClearValue(item);
                FreeItem(item);
            }
        m_uCount = 0;
    }

protected:
    virtual void SetValue(Item* item, K key, V value)
    {
        item->m_kKey = key;
        item->m_kValue = value;
    }
    virtual void ClearValue(Item* item) { item->m_kValue = V{}; }
    virtual Item* NewItem() { return new Item; }
    virtual void FreeItem(Item* item) { delete item; }

private:
    static auto KeyBits(K key)
    {
        if constexpr (std::is_pointer_v<K>)
            return reinterpret_cast<uintptr_t>(key);
        else
            return static_cast<std::make_unsigned_t<K>>(key);
    }
    void DeleteItem(Item* item) { delete item; }
    void RemoveAllWith(void (EnPtrMap::*release)(Item*))
    {
        for (u32 i = 0; i < m_uBuckets; ++i)
            while (Item* item = m_ppkBuckets[i]) {
                m_ppkBuckets[i] = item->m_pkNext;
                (this->*release)(item);
            }
        m_uCount = 0;
    }

    u32 m_uBuckets;
    Item** m_ppkBuckets = nullptr;
    u32 m_uCount = 0;
};
