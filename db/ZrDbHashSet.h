// ZrDbHashSet: the chained set of record addresses behind the hash indexes; keys are read from the records through the key column.
#pragma once

#include "db/ZrDbTable.h"

struct ZrDbCondition;
class ZrDbQuery;

// The one equality condition a hash index serves in the query (conditions on the column in the mode,
// last first); null when there is none, more than one, or it is not an equality.
const ZrDbCondition* ZrDbHashServedCondition(const ZrDbQuery& query, const ZrDbColumn* column, u32 mode);

class ZrDbHashSet
{
public:
    struct Node
    {
        Node* m_pNext;
        u32 m_uRecord;
        u32 m_uHash; // kept in the node's padding: most misses are settled without reading the record
    };

    ZrDbHashSet();
    ~ZrDbHashSet();
    ZrDbHashSet(const ZrDbHashSet&) = delete;
    ZrDbHashSet& operator=(const ZrDbHashSet&) = delete;

    // Binds hash and equality to the key column in the mode; false when out of memory for the buckets.
    bool Init(const ZrDbColumn* column, u32 mode);
    // True when the key type has a hash and an equality (fixed binary and byte arrays have none).
    bool HasKeys() const { return m_pHash != nullptr; }

    u32 Hash(const ZrDbFieldRef& key) const { return m_pHash(key); }
    bool Equal(const ZrDbFieldRef& a, const ZrDbFieldRef& b) const { return m_pEqual(a, b); }
    // Built here rather than by ZrDbFieldRef::OfRecord, so that every probe of a fill or lookup stays inline.
    ZrDbFieldRef KeyOf(u32 record) const
    {
        u8* p = ZrDbArena::Ptr(record);
        ZrDbFieldRef ref;
        ref.m_pValue = p + m_pColumn->m_uValueOffset;
        ref.m_pColumn = m_pColumn;
        ref.m_kRow = ZrDbRowRef::FromRecord(record);
        ref.m_pFlags = m_pColumn->m_uNullMask ? p + m_pColumn->m_uFlagsOffset : nullptr;
        ref.m_uNullMask = m_pColumn->m_uNullMask;
        return ref;
    }

    // The first node of the key's bucket; each bucket is its own chain, ending in null.
    Node* BucketBegin(u32 hash) const { return m_pBuckets[BucketOf(hash)].m_pHead; }
    // hash % bucket count by two multiplications instead of a division, exact for every 32-bit hash and
    // count: the division's latency was most of an insertion's cost when a table's index is filled.
    u32 BucketOf(u32 hash) const { return FastMod(hash, m_uBucketMagic, m_uBucketCount); }
    static u64 ModMagic(u32 divisor) { return ~0ull / divisor + 1; }
    static u32 FastMod(u32 value, u64 magic, u32 divisor)
    {
        return static_cast<u32>((static_cast<unsigned __int128>(magic * value) * divisor) >> 64);
    }
    // The first node whose record's key equals the key; null when none.
    Node* Find(const ZrDbFieldRef& key, u32 hash) const;
    // The record of that node, 0 when none; a match at the head of its bucket reads no node.
    u32 FindRecord(const ZrDbFieldRef& key, u32 hash) const;

    // Grows the bucket vector when one more entry would pass the maximum load.
    void GrowFor(u32 entries)
    {
        u32 target = static_cast<u32>(static_cast<f32>(entries) / m_fMaxLoad);
        if (target > m_uBucketCount)
            Rebuild(NextPrime(target));
    }
    // Sizes the buckets for that many entries and takes the nodes of the ones to come in one block, so that
    // filling an index from a table's records costs no allocation per entry.
    void Reserve(u32 entries);
    // Shrinks after an erasure when the load has fallen to a quarter of the maximum.
    void ShrinkIfSparse();
    // Links a new node behind `after`; with no `after`, at the front of the hash's bucket when `front`
    // is set, else behind the bucket's first node. Null when out of memory.
    Node* Link(u32 record, u32 hash, Node* after, bool front);
    // Links the record with the entries of its key: behind the first of them, or as a new group at the front
    // of its bucket (what Find and Link do together, with one bucket lookup). Growth is the caller's.
    // Null when out of memory; newGroup tells whether no entry had the key.
    Node* LinkInGroup(u32 record, u32 hash, bool* newGroup);
    // LinkInGroup for each record in turn, hashing them all first so that their buckets can be fetched ahead.
    // Growth is the caller's; returns how many of them started a new group.
    u32 LinkEachInGroup(const u32* records, u32 count);
    // Unlinks and frees the node of that very record, looked for in the hash's bucket; false when the
    // bucket holds none. onlyOfGroup (may be null) tells whether no other node had its key.
    bool Unlink(u32 record, u32 hash, bool* onlyOfGroup);

    u32 GetCount() const { return m_uCount; }
    u32 GetBucketCount() const { return m_uBucketCount; }

    static u32 NextPrime(u32 atLeast);

private:
    // A bucket keeps its head node's hash and record beside the pointer, so that a lookup whose
    // key heads its bucket (most of them at a load of at most one) costs no read of a node.
    struct Bucket
    {
        Node* m_pHead;
        u32 m_uHash;
        u32 m_uRecord;
    };
    // Whether two records of the key column whose hashes are equal have equal keys; a hash that is the
    // value itself settles it without reading the other record.
    bool SameKeyOfHash(u32 hash, u32 other, const ZrDbFieldRef& key) const
    {
        return (m_bHashIsValue && hash != ZR_DB_NULL_HASH) || m_pEqual(KeyOf(other), key);
    }
    static void SetHead(Bucket* bucket, Node* head)
    {
        bucket->m_pHead = head;
        bucket->m_uHash = head ? head->m_uHash : 0;
        bucket->m_uRecord = head ? head->m_uRecord : 0;
    }
    // A zeroed bucket vector of that many buckets; null when out of memory.
    static Bucket* AllocBuckets(u32 bucketCount);
    void Rebuild(u32 bucketCount);
    // LinkInGroup's body, inlined into the loop of LinkEachInGroup.
    Node* LinkInGroupInline(u32 record, u32 hash, bool* newGroup);
    void FreeAll();
    Node* NewNode();
    void FreeNode(Node* node);
    bool InSlab(const Node* node) const { return node >= m_pSlab && node < m_pSlab + m_uSlabSize; }

    const ZrDbColumn* m_pColumn;
    ZrDbHashFn m_pHash;
    ZrDbEqualFn m_pEqual;
    // One chain per bucket: a bucket that shared one list with its neighbours would make every
    // insertion into an empty bucket walk back over the empty ones before it.
    Bucket* m_pBuckets;
    u64 m_uBucketMagic; // ModMagic of the bucket count
    u32 m_uBucketCount;
    u32 m_uCount;
    f32 m_fMaxLoad;
    bool m_bHashIsValue; // ZrDbHashIdentifiesValue of the key type
    bool m_bHashIsWord32; // ZrDbHashIsWord32 of the key type
    // Nodes of one reserved block: handed out in order, and once unlinked kept on a free list for reuse.
    Node* m_pSlab;
    u32 m_uSlabSize;
    u32 m_uSlabUsed;
    Node* m_pSlabFree;
    u32 m_uLooseNodes; // nodes allocated one by one
};
