// ZrDbHashSet: one singly linked list of entries cut into buckets by a vector of bucket starts; groups of equal keys stay together.
#include "db/ZrDbHashSet.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "db/ZrDbQuery.h"

#include <cstring>

namespace
{
// Each about twice the one before, so that a rebuild happens once per doubling.
const u32 kPrimes[30] = {7,        23,        53,        97,        193,       389,       769,       1543,
                         3079,     6151,      12289,     24593,     49157,     98317,     196613,    393241,
                         786433,   1572869,   3145739,   6291469,   12582917,  25165843,  50331653,  100663319,
                         201326611, 402653189, 805306457, 1610612741, 3221225473u, 4294967291u};
} // namespace

u32 ZrDbHashSet::NextPrime(u32 atLeast)
{
    for (u32 p : kPrimes) {
        if (p >= atLeast)
            return p;
    }
    return kPrimes[29];
}

const ZrDbCondition* ZrDbHashServedCondition(const ZrDbQuery& query, const ZrDbColumn* column, u32 mode)
{
    const ZrDbCondition* served = nullptr;
    for (u32 i = static_cast<u32>(query.m_vConditions.size()); i-- > 0;) {
        const ZrDbCondition* c = query.m_vConditions[i];
        if (c->m_pColumn != column || c->m_eMode != mode)
            continue;
        if (served || c->m_eOp != CONDITION_OP_EQUAL)
            return nullptr;
        served = c;
    }
    return served;
}

ZrDbHashSet::ZrDbHashSet()
    : m_pColumn(nullptr), m_pHash(nullptr), m_pEqual(nullptr), m_pBuckets(nullptr), m_uBucketMagic(0), m_uBucketCount(0),
      m_uCount(0), m_fMaxLoad(1.0f), m_bHashIsValue(false), m_bHashIsWord32(false), m_pSlab(nullptr), m_uSlabSize(0),
      m_uSlabUsed(0), m_pSlabFree(nullptr), m_uLooseNodes(0)
{
}

ZrDbHashSet::~ZrDbHashSet()
{
    FreeAll();
}

void ZrDbHashSet::FreeAll()
{
    if (!m_pBuckets)
        return;
    // Nodes of the block go with it; only a set that also took single nodes walks its chains.
    for (u32 b = 0; m_uLooseNodes && b < m_uBucketCount; ++b) {
        for (Node* n = m_pBuckets[b].m_pHead; n;) {
            Node* next = n->m_pNext;
            if (!InSlab(n))
                ZrAllocator::Free(n);
            n = next;
        }
    }
    ZrAllocator::Free(m_pSlab);
    m_pSlab = nullptr;
    m_uSlabSize = m_uSlabUsed = m_uLooseNodes = 0;
    m_pSlabFree = nullptr;
    ZrAllocator::Free(m_pBuckets);
    m_pBuckets = nullptr;
    m_uCount = 0;
}

// Inlined into every link: a filled index takes thousands of nodes in a row.
[[gnu::always_inline]] inline ZrDbHashSet::Node* ZrDbHashSet::NewNode()
{
    if (Node* node = m_pSlabFree) {
        m_pSlabFree = node->m_pNext;
        return node;
    }
    if (m_uSlabUsed < m_uSlabSize)
        return &m_pSlab[m_uSlabUsed++];
    Node* node = static_cast<Node*>(ZrAllocator::Alloc(sizeof(Node), 8));
    if (node)
        ++m_uLooseNodes;
    return node;
}

void ZrDbHashSet::FreeNode(Node* node)
{
    if (InSlab(node)) {
        node->m_pNext = m_pSlabFree;
        m_pSlabFree = node;
        return;
    }
    ZrAllocator::Free(node);
    --m_uLooseNodes;
}

void ZrDbHashSet::Reserve(u32 entries)
{
    GrowFor(entries);
    // One block per set: later growth takes single nodes.
    if (m_pSlab || entries <= m_uCount)
        return;
    u64 bytes = u64(entries - m_uCount) * sizeof(Node);
    if (bytes > 0xFFFFFFF0ull)
        return;
    m_pSlab = static_cast<Node*>(ZrAllocator::Alloc(static_cast<u32>(bytes), 8));
    m_uSlabSize = m_pSlab ? entries - m_uCount : 0;
    m_uSlabUsed = 0;
}

ZrDbHashSet::Bucket* ZrDbHashSet::AllocBuckets(u32 bucketCount)
{
    u64 bytes = u64(bucketCount) * sizeof(Bucket);
    if (bytes > 0xFFFFFFF0ull)
        return nullptr;
    auto* buckets = static_cast<Bucket*>(ZrAllocator::Alloc(static_cast<u32>(bytes), 8));
    // An empty bucket is all zero bits: no head, hash and record 0.
    if (buckets)
        std::memset(buckets, 0, bytes);
    return buckets;
}

bool ZrDbHashSet::Init(const ZrDbColumn* column, u32 mode)
{
    ZrDbTypeOps ops;
    ZrDbTypeOps::Bind(&ops, mode, column->GetType());
    m_pColumn = column;
    m_pHash = ops.m_pHash;
    m_pEqual = ops.m_pEqual;
    m_bHashIsValue = ZrDbHashIdentifiesValue(column->GetType());
    m_bHashIsWord32 = ZrDbHashIsWord32(column->GetType());
    if (!m_pHash || !m_pEqual) {
        m_pHash = nullptr;
        m_pEqual = nullptr;
    }
    m_uBucketCount = kPrimes[0];
    m_uBucketMagic = ModMagic(m_uBucketCount);
    m_pBuckets = AllocBuckets(m_uBucketCount);
    return m_pBuckets != nullptr;
}

ZrDbHashSet::Node* ZrDbHashSet::Find(const ZrDbFieldRef& key, u32 hash) const
{
    // The head is settled from the bucket's copy of its hash and record, without reading the node.
    const Bucket& bucket = m_pBuckets[BucketOf(hash)];
    if (!bucket.m_pHead)
        return nullptr;
    if (bucket.m_uHash == hash && m_pEqual(KeyOf(bucket.m_uRecord), key))
        return bucket.m_pHead;
    for (Node* n = bucket.m_pHead->m_pNext; n; n = n->m_pNext) {
        if (n->m_uHash == hash && m_pEqual(KeyOf(n->m_uRecord), key))
            return n;
    }
    return nullptr;
}

u32 ZrDbHashSet::FindRecord(const ZrDbFieldRef& key, u32 hash) const
{
    const Bucket& bucket = m_pBuckets[BucketOf(hash)];
    if (!bucket.m_pHead)
        return 0;
    if (bucket.m_uHash == hash && m_pEqual(KeyOf(bucket.m_uRecord), key))
        return bucket.m_uRecord;
    for (Node* n = bucket.m_pHead->m_pNext; n; n = n->m_pNext) {
        if (n->m_uHash == hash && m_pEqual(KeyOf(n->m_uRecord), key))
            return n->m_uRecord;
    }
    return 0;
}

ZrDbHashSet::Node* ZrDbHashSet::Link(u32 record, u32 hash, Node* after, bool front)
{
    Node* node = NewNode();
    if (!node) {
        ZR_LOG_ERROR("ZrDbHashSet::Link: out of memory\n");
        return nullptr;
    }
    node->m_uRecord = record;
    node->m_uHash = hash;
    Bucket* bucket = &m_pBuckets[BucketOf(hash)];
    if (!after && !front && bucket->m_pHead)
        after = bucket->m_pHead;
    if (after) {
        node->m_pNext = after->m_pNext;
        after->m_pNext = node;
    } else {
        node->m_pNext = bucket->m_pHead;
        SetHead(bucket, node);
    }
    ++m_uCount;
    return node;
}

[[gnu::always_inline]] inline ZrDbHashSet::Node* ZrDbHashSet::LinkInGroupInline(u32 record, u32 hash, bool* newGroup)
{
    Bucket* bucket = &m_pBuckets[BucketOf(hash)];
    Node* group = nullptr;
    if (bucket->m_pHead) {
        ZrDbFieldRef key = KeyOf(record);
        if (bucket->m_uHash == hash && SameKeyOfHash(hash, bucket->m_uRecord, key))
            group = bucket->m_pHead;
        for (Node* n = group ? nullptr : bucket->m_pHead->m_pNext; n; n = n->m_pNext) {
            if (n->m_uHash == hash && SameKeyOfHash(hash, n->m_uRecord, key)) {
                group = n;
                break;
            }
        }
    }
    Node* node = NewNode();
    if (!node) {
        ZR_LOG_ERROR("ZrDbHashSet::Link: out of memory\n");
        return nullptr;
    }
    node->m_uRecord = record;
    node->m_uHash = hash;
    if (group) {
        node->m_pNext = group->m_pNext;
        group->m_pNext = node;
    } else {
        node->m_pNext = bucket->m_pHead;
        SetHead(bucket, node);
    }
    ++m_uCount;
    *newGroup = group == nullptr;
    return node;
}

ZrDbHashSet::Node* ZrDbHashSet::LinkInGroup(u32 record, u32 hash, bool* newGroup)
{
    return LinkInGroupInline(record, hash, newGroup);
}

u32 ZrDbHashSet::LinkEachInGroup(const u32* records, u32 count)
{
    ZrDbVector<u32> hashes(count);
    if (m_bHashIsWord32) {
        // The hash read in place, as the type's hash function would give it, without a call per record.
        u32 value = m_pColumn->m_uValueOffset, flags = m_pColumn->m_uFlagsOffset;
        u8 nullMask = m_pColumn->m_uNullMask;
        for (u32 i = 0; i < count; ++i) {
            const u8* p = ZrDbArena::Ptr(records[i]);
            hashes[i] = (p[flags] & nullMask) ? ZR_DB_NULL_HASH : ZrDbLoadU32(p + value);
        }
    } else {
        for (u32 i = 0; i < count; ++i)
            hashes[i] = m_pHash(KeyOf(records[i]));
    }
    // A bucket is a random place in a vector larger than the first-level cache: its line is asked for
    // a few records ahead, so that the misses overlap instead of following one another.
    constexpr u32 AHEAD = 8;
    u32 groups = 0;
    for (u32 i = 0; i < count; ++i) {
        if (i + AHEAD < count)
            __builtin_prefetch(&m_pBuckets[BucketOf(hashes[i + AHEAD])], 1);
        bool newGroup = false;
        if (LinkInGroupInline(records[i], hashes[i], &newGroup) && newGroup)
            ++groups;
    }
    return groups;
}

bool ZrDbHashSet::Unlink(u32 record, u32 hash, bool* onlyOfGroup)
{
    Bucket* bucket = &m_pBuckets[BucketOf(hash)];
    Node** link = &bucket->m_pHead;
    Node* prev = nullptr;
    while (*link && (*link)->m_uRecord != record) {
        prev = *link;
        link = &(*link)->m_pNext;
    }
    Node* n = *link;
    if (!n)
        return false;
    if (onlyOfGroup) {
        ZrDbFieldRef key = KeyOf(record);
        bool first = !prev || !m_pEqual(KeyOf(prev->m_uRecord), key);
        bool second = n->m_pNext && m_pEqual(KeyOf(n->m_pNext->m_uRecord), key);
        *onlyOfGroup = first && !second;
    }
    *link = n->m_pNext;
    if (!prev)
        SetHead(bucket, n->m_pNext);
    FreeNode(n);
    --m_uCount;
    return true;
}

void ZrDbHashSet::ShrinkIfSparse()
{
    if (m_uBucketCount <= kPrimes[0] ||
        static_cast<f32>(m_uCount) / static_cast<f32>(m_uBucketCount) > m_fMaxLoad * 0.25f)
        return;
    if (m_uBucketCount == kPrimes[1]) {
        Rebuild(kPrimes[0]);
        return;
    }
    // The prime above the smallest one that still holds the entries at the maximum load.
    u32 i = 0;
    while (i < 29 && static_cast<f32>(m_uCount) / static_cast<f32>(kPrimes[i]) > m_fMaxLoad)
        ++i;
    if (i + 1 < 30 && kPrimes[i + 1] < m_uBucketCount)
        Rebuild(kPrimes[i + 1]);
}

void ZrDbHashSet::Rebuild(u32 bucketCount)
{
    Bucket* buckets = AllocBuckets(bucketCount);
    if (!buckets)
        return; // the set keeps working at a higher load
    u64 magic = ModMagic(bucketCount);
    // Each key group moves as one block to the front of its new bucket, keeping its order.
    for (u32 b = 0; b < m_uBucketCount; ++b) {
        Node* n = m_pBuckets[b].m_pHead;
        while (n) {
            ZrDbFieldRef key = KeyOf(n->m_uRecord);
            Node* last = n;
            while (last->m_pNext && last->m_pNext->m_uHash == n->m_uHash &&
                   SameKeyOfHash(n->m_uHash, last->m_pNext->m_uRecord, key))
                last = last->m_pNext;
            Node* next = last->m_pNext;
            Bucket* bucket = &buckets[FastMod(n->m_uHash, magic, bucketCount)];
            last->m_pNext = bucket->m_pHead;
            SetHead(bucket, n);
            n = next;
        }
    }
    ZrAllocator::Free(m_pBuckets);
    m_pBuckets = buckets;
    m_uBucketCount = bucketCount;
    m_uBucketMagic = magic;
}
