// ZrDbOrderedIndex: range bounds from key conditions, the skip-and-take walk in either direction, and the
// multi and unique kinds' cost, order, insertion and erasure rules.
#include "db/ZrDbOrderedIndex.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"

#include <algorithm>
#include <utility>

namespace
{
const bool s_bOrderedRegistered =
    (ZrDbIndex::SetFactory(ZrDbIndex::INDEX_KIND_ORDERED_MULTI, ZrDbOrderedMultiIndex::Create),
     ZrDbIndex::SetFactory(ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE, ZrDbOrderedUniqueIndex::Create), true);

bool IsBound(u32 op)
{
    return op >= CONDITION_OP_GREATER && op <= CONDITION_OP_LESS_EQUAL;
}

bool AllSortKeysOn(const ZrDbQuery& query, const ZrDbColumn* column)
{
    for (const ZrDbSortKey& key : query.m_vSortKeys) {
        if (key.m_pColumn != column)
            return false;
    }
    return true;
}
} // namespace


//-----------------------------------------------------------------------------
// The record tree
//-----------------------------------------------------------------------------

ZrDbRecordTree::Node* ZrDbRecordTree::Min() const
{
    Node* n = m_pRoot;
    while (n && n->m_pLeft)
        n = n->m_pLeft;
    return n;
}

ZrDbRecordTree::Node* ZrDbRecordTree::Max() const
{
    Node* n = m_pRoot;
    while (n && n->m_pRight)
        n = n->m_pRight;
    return n;
}

ZrDbRecordTree::Node* ZrDbRecordTree::Next(Node* n)
{
    if (n->m_pRight) {
        n = n->m_pRight;
        while (n->m_pLeft)
            n = n->m_pLeft;
        return n;
    }
    while (n->m_pParent && n == n->m_pParent->m_pRight)
        n = n->m_pParent;
    return n->m_pParent;
}

ZrDbRecordTree::Node* ZrDbRecordTree::Prev(Node* n)
{
    if (n->m_pLeft) {
        n = n->m_pLeft;
        while (n->m_pRight)
            n = n->m_pRight;
        return n;
    }
    while (n->m_pParent && n == n->m_pParent->m_pLeft)
        n = n->m_pParent;
    return n->m_pParent;
}

void ZrDbRecordTree::clear()
{
    FreeChunks(m_pChunks);
    m_pChunks = nullptr;
    m_uCapacity = 0;
    m_pRoot = nullptr;
    m_pFree = nullptr;
    m_pBlock = nullptr;
    m_uChanges = 0;
    m_bInOrder = false;
}

ZrDbRecordTree::Chunk* ZrDbRecordTree::NewChunk(u32 count)
{
    static_assert(sizeof(Chunk) % alignof(Node) == 0, "nodes follow the chunk header");
    if (count > (0xFFFFFFFFu - sizeof(Chunk)) / sizeof(Node))
        return nullptr;
    auto* chunk = static_cast<Chunk*>(
        ZrAllocator::Alloc(static_cast<u32>(sizeof(Chunk) + size_t(count) * sizeof(Node)), alignof(Node)));
    if (chunk)
        *chunk = Chunk{nullptr, count, 0};
    return chunk;
}

void ZrDbRecordTree::FreeChunks(Chunk* chunk)
{
    while (chunk) {
        Chunk* next = chunk->m_pNext;
        ZrAllocator::Free(chunk);
        chunk = next;
    }
}

ZrDbRecordTree::Node* ZrDbRecordTree::NewNode()
{
    if (Node* n = m_pFree) {
        m_pFree = n->m_pParent;
        return n;
    }
    if (!m_pChunks || m_pChunks->m_uUsed == m_pChunks->m_uCount) {
        // Chunks grow with the tree, from 16 nodes to 1024.
        u32 count = size() / 4;
        Chunk* chunk = NewChunk(count < 16 ? 16 : count > 1024 ? 1024 : count);
        if (!chunk)
            return nullptr;
        chunk->m_pNext = m_pChunks;
        m_pChunks = chunk;
        m_uCapacity += chunk->m_uCount;
    }
    return m_pChunks->Nodes() + m_pChunks->m_uUsed++;
}

void ZrDbRecordTree::FreeNode(Node* n)
{
    n->m_pParent = m_pFree;
    m_pFree = n;
}

ZrDbRecordTree::Node* ZrDbRecordTree::Place(const Node* from, u32 first, Node* parent)
{
    // A node's position in key order is the first position of its subtree plus its left subtree's size;
    // the depth is the tree's height, at most twice the logarithm of the size.
    // The right subtree is read only after the whole left one: fetching it now hides most of its miss.
    __builtin_prefetch(from->m_pRight);
    Node* to = m_pBlock + first + SizeOf(from->m_pLeft);
    *to = Node{parent, nullptr, nullptr, from->m_uRecord, from->m_uSize, from->m_bRed};
    if (from->m_pLeft)
        to->m_pLeft = Place(from->m_pLeft, first, to);
    if (from->m_pRight)
        to->m_pRight = Place(from->m_pRight, first + SizeOf(from->m_pLeft) + 1, to);
    return to;
}

ZrDbRecordTree::Node* ZrDbRecordTree::PlaceRange(const u32* records, u32 first, u32 count, Node* parent, u32 depth,
                                                  u32 redDepth)
{
    // The middle record roots the range, so that sibling subtrees differ by at most one node: every empty
    // link then lies on the deepest level or the one above it, and colouring the deepest level red (its
    // nodes have no children) gives every path the same number of black nodes.
    u32 left = count / 2;
    Node* to = m_pBlock + first + left;
    *to = Node{parent, nullptr, nullptr, records[first + left], count, depth == redDepth};
    if (left)
        to->m_pLeft = PlaceRange(records, first, left, to, depth + 1, redDepth);
    if (count - left - 1)
        to->m_pRight = PlaceRange(records, first + left + 1, count - left - 1, to, depth + 1, redDepth);
    return to;
}

bool ZrDbRecordTree::Build(const u32* records, u32 count)
{
    if (m_pRoot || count == 0)
        return false;
    Chunk* chunk = NewChunk(count);
    if (!chunk)
        return false;
    clear();
    chunk->m_uUsed = count;
    m_pChunks = chunk;
    m_uCapacity = count;
    m_pBlock = chunk->Nodes();
    // The deepest level of a tree so built is the highest bit of the count.
    u32 deepest = 31 - static_cast<u32>(__builtin_clz(count));
    m_pRoot = PlaceRange(records, 0, count, nullptr, 0, deepest);
    m_bInOrder = true;
    return true;
}

void ZrDbRecordTree::Relayout()
{
    m_uChanges = 0;
    u32 n = size();
    if (n == 0) {
        clear();
        return;
    }
    Chunk* chunk = NewChunk(n);
    if (!chunk)
        return; // the tree works as it is, only with scattered nodes
    chunk->m_uUsed = n;
    m_pBlock = chunk->Nodes();
    m_pRoot = Place(m_pRoot, 0, nullptr);
    FreeChunks(m_pChunks);
    m_pChunks = chunk;
    m_uCapacity = n;
    m_pFree = nullptr;
    m_bInOrder = true;
}

namespace
{
// Black height of a subtree, or -1 when a rule is broken below it.
i32 CheckSubtree(const ZrDbRecordTree::Node* n, const ZrDbRecordTree::Node* parent, u32* size)
{
    if (!n) {
        *size = 0;
        return 1;
    }
    if (n->m_pParent != parent)
        return -1;
    if (n->m_bRed && ((n->m_pLeft && n->m_pLeft->m_bRed) || (n->m_pRight && n->m_pRight->m_bRed)))
        return -1;
    u32 ls = 0, rs = 0;
    i32 lh = CheckSubtree(n->m_pLeft, n, &ls);
    i32 rh = CheckSubtree(n->m_pRight, n, &rs);
    if (lh < 0 || lh != rh || n->m_uSize != ls + rs + 1)
        return -1;
    *size = n->m_uSize;
    return lh + (n->m_bRed ? 0 : 1);
}
} // namespace

bool ZrDbRecordTree::IsValid() const
{
    u32 n;
    if ((m_pRoot && m_pRoot->m_bRed) || CheckSubtree(m_pRoot, nullptr, &n) < 0)
        return false;
    if (m_bInOrder) {
        // Walks then read positions straight from the block.
        u32 i = 0;
        for (Node* node = Min(); node; node = Next(node), ++i) {
            if (node != m_pBlock + i)
                return false;
        }
    }
    return true;
}

u32 ZrDbRecordTree::Rank(const Iter& it) const
{
    Node* n = it.m_pNode;
    if (!n)
        return size();
    u32 r = SizeOf(n->m_pLeft);
    for (; n->m_pParent; n = n->m_pParent) {
        if (n == n->m_pParent->m_pRight)
            r += SizeOf(n->m_pParent->m_pLeft) + 1;
    }
    return r;
}

ZrDbRecordTree::Iter ZrDbRecordTree::AtRank(u32 rank) const
{
    Node* n = m_pRoot;
    while (n) {
        u32 left = SizeOf(n->m_pLeft);
        if (rank < left)
            n = n->m_pLeft;
        else if (rank == left)
            break;
        else {
            rank -= left + 1;
            n = n->m_pRight;
        }
    }
    return {this, n};
}

void ZrDbRecordTree::RotateLeft(Node* x)
{
    Node* y = x->m_pRight;
    x->m_pRight = y->m_pLeft;
    if (y->m_pLeft)
        y->m_pLeft->m_pParent = x;
    y->m_pParent = x->m_pParent;
    if (!x->m_pParent)
        m_pRoot = y;
    else if (x == x->m_pParent->m_pLeft)
        x->m_pParent->m_pLeft = y;
    else
        x->m_pParent->m_pRight = y;
    y->m_pLeft = x;
    x->m_pParent = y;
    y->m_uSize = x->m_uSize;
    Resize(x);
}

void ZrDbRecordTree::RotateRight(Node* x)
{
    Node* y = x->m_pLeft;
    x->m_pLeft = y->m_pRight;
    if (y->m_pRight)
        y->m_pRight->m_pParent = x;
    y->m_pParent = x->m_pParent;
    if (!x->m_pParent)
        m_pRoot = y;
    else if (x == x->m_pParent->m_pRight)
        x->m_pParent->m_pRight = y;
    else
        x->m_pParent->m_pLeft = y;
    y->m_pRight = x;
    x->m_pParent = y;
    y->m_uSize = x->m_uSize;
    Resize(x);
}

bool ZrDbRecordTree::InsertBefore(Node* before, u32 record)
{
    Node* z = NewNode();
    if (!z) // the index cannot report it; the table's scan still finds the record
        return false;
    *z = Node{nullptr, nullptr, nullptr, record, 1, true};
    if (!m_pRoot) {
        m_pRoot = z;
    } else if (!before) {
        Node* p = Max();
        p->m_pRight = z;
        z->m_pParent = p;
    } else if (!before->m_pLeft) {
        before->m_pLeft = z;
        z->m_pParent = before;
    } else {
        Node* p = Prev(before);
        p->m_pRight = z;
        z->m_pParent = p;
    }
    for (Node* p = z->m_pParent; p; p = p->m_pParent)
        ++p->m_uSize;
    InsertFixup(z);
    NoteChange();
    return true;
}

void ZrDbRecordTree::InsertFixup(Node* z)
{
    while (z->m_pParent && z->m_pParent->m_bRed) {
        Node* g = z->m_pParent->m_pParent;
        if (z->m_pParent == g->m_pLeft) {
            Node* y = g->m_pRight;
            if (y && y->m_bRed) {
                z->m_pParent->m_bRed = false;
                y->m_bRed = false;
                g->m_bRed = true;
                z = g;
            } else {
                if (z == z->m_pParent->m_pRight) {
                    z = z->m_pParent;
                    RotateLeft(z);
                }
                z->m_pParent->m_bRed = false;
                g->m_bRed = true;
                RotateRight(g);
            }
        } else {
            Node* y = g->m_pLeft;
            if (y && y->m_bRed) {
                z->m_pParent->m_bRed = false;
                y->m_bRed = false;
                g->m_bRed = true;
                z = g;
            } else {
                if (z == z->m_pParent->m_pLeft) {
                    z = z->m_pParent;
                    RotateRight(z);
                }
                z->m_pParent->m_bRed = false;
                g->m_bRed = true;
                RotateLeft(g);
            }
        }
    }
    m_pRoot->m_bRed = false;
}

void ZrDbRecordTree::erase(Iter it)
{
    Node* z = it.m_pNode;
    if (!z)
        return;
    auto transplant = [this](Node* u, Node* v) {
        if (!u->m_pParent)
            m_pRoot = v;
        else if (u == u->m_pParent->m_pLeft)
            u->m_pParent->m_pLeft = v;
        else
            u->m_pParent->m_pRight = v;
        if (v)
            v->m_pParent = u->m_pParent;
    };
    Node* x;
    Node* xParent;
    bool removedRed = z->m_bRed;
    if (!z->m_pLeft) {
        x = z->m_pRight;
        xParent = z->m_pParent;
        transplant(z, z->m_pRight);
    } else if (!z->m_pRight) {
        x = z->m_pLeft;
        xParent = z->m_pParent;
        transplant(z, z->m_pLeft);
    } else {
        Node* y = z->m_pRight;
        while (y->m_pLeft)
            y = y->m_pLeft;
        removedRed = y->m_bRed;
        x = y->m_pRight;
        if (y->m_pParent == z) {
            xParent = y;
        } else {
            xParent = y->m_pParent;
            transplant(y, y->m_pRight);
            y->m_pRight = z->m_pRight;
            y->m_pRight->m_pParent = y;
        }
        transplant(z, y);
        y->m_pLeft = z->m_pLeft;
        y->m_pLeft->m_pParent = y;
        y->m_bRed = z->m_bRed;
    }
    for (Node* p = xParent; p; p = p->m_pParent)
        Resize(p);
    if (!removedRed)
        EraseFixup(x, xParent);
    FreeNode(z);
    NoteChange();
}

void ZrDbRecordTree::EraseFixup(Node* x, Node* parent)
{
    while (x != m_pRoot && (!x || !x->m_bRed)) {
        if (x == parent->m_pLeft) {
            Node* w = parent->m_pRight;
            if (w->m_bRed) {
                w->m_bRed = false;
                parent->m_bRed = true;
                RotateLeft(parent);
                w = parent->m_pRight;
            }
            if ((!w->m_pLeft || !w->m_pLeft->m_bRed) && (!w->m_pRight || !w->m_pRight->m_bRed)) {
                w->m_bRed = true;
                x = parent;
                parent = x->m_pParent;
            } else {
                if (!w->m_pRight || !w->m_pRight->m_bRed) {
                    w->m_pLeft->m_bRed = false;
                    w->m_bRed = true;
                    RotateRight(w);
                    w = parent->m_pRight;
                }
                w->m_bRed = parent->m_bRed;
                parent->m_bRed = false;
                if (w->m_pRight)
                    w->m_pRight->m_bRed = false;
                RotateLeft(parent);
                x = m_pRoot;
                break;
            }
        } else {
            Node* w = parent->m_pLeft;
            if (w->m_bRed) {
                w->m_bRed = false;
                parent->m_bRed = true;
                RotateRight(parent);
                w = parent->m_pLeft;
            }
            if ((!w->m_pLeft || !w->m_pLeft->m_bRed) && (!w->m_pRight || !w->m_pRight->m_bRed)) {
                w->m_bRed = true;
                x = parent;
                parent = x->m_pParent;
            } else {
                if (!w->m_pLeft || !w->m_pLeft->m_bRed) {
                    w->m_pRight->m_bRed = false;
                    w->m_bRed = true;
                    RotateLeft(w);
                    w = parent->m_pLeft;
                }
                w->m_bRed = parent->m_bRed;
                parent->m_bRed = false;
                if (w->m_pLeft)
                    w->m_pLeft->m_bRed = false;
                RotateRight(parent);
                x = m_pRoot;
                break;
            }
        }
    }
    if (x)
        x->m_bRed = false;
}

//-----------------------------------------------------------------------------
// The shared record set
//-----------------------------------------------------------------------------

template <class GoesRight>
ZrDbOrderedSet::Bound ZrDbOrderedSet::Descend(GoesRight goesRight) const
{
    ZrDbRecordTree::Node* n = m_kSet.m_pRoot;
    ZrDbRecordTree::Node* result = nullptr;
    u32 rank = 0;
    while (n) {
        if (goesRight(n->m_uRecord)) {
            rank += (n->m_pLeft ? n->m_pLeft->m_uSize : 0) + 1;
            n = n->m_pRight;
        } else {
            result = n;
            n = n->m_pLeft;
        }
    }
    return {{&m_kSet, result}, rank};
}

ZrDbOrderedSet::Bound ZrDbOrderedSet::LowerBound(const ZrDbFieldRef& key) const
{
    u64 word;
    if (m_kKey.WordOf(key, &word))
        return Descend([this, word](u32 record) { return m_kKey.WordOfRecord(record) < word; });
    return Descend([this, &key](u32 record) { return Less(m_kKey.Of(record), key); });
}

ZrDbOrderedSet::Bound ZrDbOrderedSet::UpperBound(const ZrDbFieldRef& key) const
{
    u64 word;
    if (m_kKey.WordOf(key, &word))
        return Descend([this, word](u32 record) { return m_kKey.WordOfRecord(record) <= word; });
    return Descend([this, &key](u32 record) { return !Less(key, m_kKey.Of(record)); });
}

ZrDbOrderedSet::ZrDbOrderedSet(ZrDbIndexDesc* desc, ZrDbTable* table)
    : ZrDbIndex(desc, table), m_kKey{}, m_kSet()
{
    m_kKey.Bind(GetKeyColumn(), desc->m_aKeys[0].m_uStringMode);
}

ZrDbOrderedSet::~ZrDbOrderedSet()
{
    m_kSet.clear();
}

ZrDbOrderedSet::Iter ZrDbOrderedSet::FindEqual(const ZrDbFieldRef& key) const
{
    Iter it = LowerBound(key).m_kIt;
    if (it != m_kSet.end() && m_kKey.Compare(key, m_kKey.Of(*it)) < 0)
        return m_kSet.end();
    return it;
}

void ZrDbOrderedSet::FixCrossedRun(Run* run) const
{
    // With consistent keys the bounds never cross; a NaN operand can make them. A crossed run is empty.
    if (run->m_kLow.m_uRank > run->m_kHigh.m_uRank)
        run->m_kLow = run->m_kHigh;
}

void ZrDbOrderedSet::Split(const ZrDbQuery& query, ZrDbQuery* keyCopy, ZrDbQuery* rest, const ZrDbQuery** keys) const
{
    bool allKey = !query.IsNever();
    for (const ZrDbCondition* c : query.m_vConditions) {
        if (c->m_pColumn != m_kKey.m_pColumn || c->m_eMode != m_kKey.m_uMode) {
            allKey = false;
            break;
        }
    }
    if (allKey) {
        *keys = &query;
        return;
    }
    query.SplitConditions(m_kKey.m_pColumn, m_kKey.m_uMode, keyCopy, rest);
    *keys = keyCopy;
}

ZrDbOrderedSet::Run ZrDbOrderedSet::RangeOf(const ZrDbQuery& keyConditions) const
{
    Run run{{m_kSet.begin(), 0}, {m_kSet.end(), m_kSet.size()}};
    for (const ZrDbCondition* c : keyConditions.m_vConditions) {
        const ZrDbFieldRef& v = c->m_kValue.m_kRef;
        switch (c->m_eOp) {
        case CONDITION_OP_GREATER:
            run.m_kLow = UpperBound(v);
            break;
        case CONDITION_OP_GREATER_EQUAL:
            run.m_kLow = LowerBound(v);
            break;
        case CONDITION_OP_LESS:
            run.m_kHigh = LowerBound(v);
            break;
        case CONDITION_OP_LESS_EQUAL:
            run.m_kHigh = UpperBound(v);
            break;
        default:
            run.m_kLow = LowerBound(v);
            run.m_kHigh = UpperBound(v);
            break;
        }
    }
    FixCrossedRun(&run);
    return run;
}

u32 ZrDbOrderedSet::Walk(const Run& run, const ZrDbQuery& rest, bool descending, u32 skip, u32 take,
                         ZrDbRowVector* rows) const
{
    bool filtered = !rest.m_vConditions.empty();
    u32 taken = 0;
    if (take == 0)
        return 0;
    if (!filtered) {
        // Every record of the run matches: pass over the offset by position.
        u32 low = run.m_kLow.m_uRank, high = run.m_kHigh.m_uRank;
        if (high <= low || high - low <= skip)
            return 0;
        u32 n = high - low - skip;
        if (n > take)
            n = take;
        if (!rows)
            return n;
        // Collect the records first and read their owner words after: the tree steps depend on each
        // other, the record reads do not, so their cache misses overlap.
        size_t first = rows->size();
        rows->resize(first + n);
        ZrDbRowRef* out = rows->data() + first;
        u32 start = descending ? high - 1 - skip : low + skip;
        if (m_kSet.IsInKeyOrder()) {
            const ZrDbRecordTree::Node* block = m_kSet.Block();
            for (u32 i = 0; i < n; ++i) {
                out[i].m_uRecord = block[descending ? start - i : start + i].m_uRecord;
                __builtin_prefetch(ZrDbArena::Ptr(out[i].m_uRecord));
            }
            for (u32 i = 0; i < n; ++i)
                out[i] = ZrDbRowRef::FromRecord(out[i].m_uRecord);
            return n;
        }
        ZrDbRecordTree::Node* node = m_kSet.AtRank(start).m_pNode;
        for (u32 i = 0; i < n; ++i) {
            out[i].m_uRecord = node->m_uRecord;
            __builtin_prefetch(ZrDbArena::Ptr(node->m_uRecord));
            node = descending ? ZrDbRecordTree::Prev(node) : ZrDbRecordTree::Next(node);
        }
        for (u32 i = 0; i < n; ++i)
            out[i] = ZrDbRowRef::FromRecord(out[i].m_uRecord);
        return n;
    }
    // Both walks stop at the run's other end and at the set's ends, whatever the keys hold.
    if (!descending) {
        for (Iter it = run.m_kLow.m_kIt; it != run.m_kHigh.m_kIt && it != m_kSet.end(); ++it) {
            if (filtered && !rest.Matches(*it))
                continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            if (rows)
                rows->push_back(ZrDbRowRef::FromRecord(*it));
            if (++taken == take)
                break;
        }
    } else {
        for (Iter it = run.m_kHigh.m_kIt; it != run.m_kLow.m_kIt && it != m_kSet.begin();) {
            --it;
            if (filtered && !rest.Matches(*it))
                continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            if (rows)
                rows->push_back(ZrDbRowRef::FromRecord(*it));
            if (++taken == take)
                break;
        }
    }
    return taken;
}

bool ZrDbOrderedSet::CheckIntegrity() const
{
    if (!m_kSet.IsValid()) {
        ZR_LOG_ERROR("ZrDbOrderedSet: the tree breaks its balance rules\n");
        return false;
    }
    Iter prev = m_kSet.end();
    for (Iter it = m_kSet.begin(); it != m_kSet.end(); ++it) {
        ZrDbFieldRef key = m_kKey.Of(*it);
        if (prev != m_kSet.end() && m_kKey.Compare(key, m_kKey.Of(*prev)) < 0) {
            ZR_LOG_ERROR("ZrDbOrderedSet: record 0x%x is out of key order\n", *it);
            return false;
        }
        bool found = false;
        std::pair<Iter, Iter> range{LowerBound(key).m_kIt, UpperBound(key).m_kIt};
        for (Iter r = range.first; r != range.second; ++r) {
            if (r == it) {
                found = true;
                break;
            }
        }
        if (!found) {
            ZR_LOG_ERROR("ZrDbOrderedSet: record 0x%x is not found under its key\n", *it);
            return false;
        }
        prev = it;
    }
    return true;
}

//-----------------------------------------------------------------------------
// Multi
//-----------------------------------------------------------------------------

ZrDbIndex* ZrDbOrderedMultiIndex::Create(ZrDbIndexDesc* desc, ZrDbTable* table)
{
    (void)s_bOrderedRegistered;
    if (!IsValidDesc(desc, table)) {
        ZR_LOG_ERROR("ZrDbOrderedMultiIndex::Create: the definition names no column of table \"%s\"\n", table->GetName());
        return nullptr;
    }
    auto* index = new ZrDbOrderedMultiIndex(desc, table);
    if (!index)
        ZR_LOG_ERROR("ZrDbOrderedMultiIndex::Create: out of memory (table \"%s\")\n", table->GetName());
    return index;
}

u32 ZrDbOrderedMultiIndex::EstimateCost(const ZrDbQuery& query) const
{
    u32 n = 0, factor = 0;
    for (const ZrDbCondition* c : query.m_vConditions) {
        if (c->m_pColumn != m_kKey.m_pColumn || c->m_eMode != m_kKey.m_uMode)
            continue;
        ++n;
        factor = n >= 2 ? 40 : c->m_eOp == CONDITION_OP_EQUAL ? 20 : 80;
    }
    if (n == 0)
        return COST_UNUSABLE;
    // Only an index that could serve the query is filled to price it.
    FillIfPending();
    if (m_uDistinct == 0)
        return COST_UNUSABLE;
    u64 cost = u64(GetCount()) * factor / m_uDistinct;
    return cost < COST_UNUSABLE ? static_cast<u32>(cost) : COST_UNUSABLE - 1;
}

bool ZrDbOrderedMultiIndex::ProvidesOrder(const ZrDbQuery& query) const
{
    for (const ZrDbSortKey& key : query.m_vSortKeys) {
        if (key.m_pColumn != m_kKey.m_pColumn || key.m_kOps.m_uMode != m_kKey.m_uMode)
            return false;
    }
    return true;
}

void ZrDbOrderedMultiIndex::Select(const ZrDbQuery& query, ZrDbRowVector* rows, bool* sortPending) const
{
    FillIfPending();
    m_kSet.Settle();
    bool descending = !query.m_vSortKeys.empty() && query.m_vSortKeys[0].m_pColumn == m_kKey.m_pColumn &&
                      query.m_vSortKeys[0].m_uDescending == 1;
    if (!query.m_vSortKeys.empty() && AllSortKeysOn(query, m_kKey.m_pColumn))
        *sortPending = false;
    u32 skip = *sortPending ? 0 : query.m_uOffset;
    u32 take = *sortPending ? ZrDbQuery::NO_LIMIT : query.m_uLimit;
    ZrDbQuery keyCopy, rest;
    const ZrDbQuery* keys;
    Split(query, &keyCopy, &rest, &keys);
    Walk(RangeOf(*keys), rest, descending, skip, take, rows);
}

u32 ZrDbOrderedMultiIndex::CountMatches(const ZrDbQuery& query) const
{
    FillIfPending();
    m_kSet.Settle();
    ZrDbQuery keyCopy, rest;
    const ZrDbQuery* keys;
    Split(query, &keyCopy, &rest, &keys);
    return Walk(RangeOf(*keys), rest, false, query.m_uOffset, query.m_uLimit, nullptr);
}

void ZrDbOrderedMultiIndex::Insert(u32 record)
{
    FillIfPending(record);
    ZrDbFieldRef key = m_kKey.Of(record);
    if (FindEqual(key) == m_kSet.end())
        ++m_uDistinct;
    m_kSet.InsertBefore(UpperBound(key).m_kIt.m_pNode, record); // after every equal key
}

void ZrDbOrderedMultiIndex::InsertMany(const u32* records, u32 count)
{
    // Float keys (NaN) and texts keep the one-by-one path: there an order by sorting might differ from
    // the order insertions give.
    u32 row = m_kKey.m_uRow;
    bool total = row < ZrDbIndexKey::KEY_ROW_TEXT8 || row == ZrDbIndexKey::KEY_ROW_REFERENCE ||
                 row == ZrDbIndexKey::KEY_ROW_YEAR || row == ZrDbIndexKey::KEY_ROW_DATE ||
                 row == ZrDbIndexKey::KEY_ROW_FALLBACK;
    ZrDbVector<u32> order;
    if (!total || m_kSet.size() != 0 || count < 2) {
        ZrDbIndex::InsertMany(records, count);
        return;
    }
    // Each insertion goes after every equal key: the result is the records sorted by key, equal keys in
    // the order given.
    u32 distinct = 1;
    if (!SortByWords(records, count, &order, &distinct)) {
        // The keys' references are made once, not at every comparison.
        ZrDbVector<ZrDbFieldRef> keys(count);
        order.resize(count);
        for (u32 i = 0; i < count; ++i) {
            order[i] = i;
            keys[i] = m_kKey.Of(records[i]);
        }
        std::sort(order.begin(), order.end(), [&](u32 a, u32 b) {
            i32 c = m_kKey.Compare(keys[a], keys[b]);
            return c < 0 || (c == 0 && a < b);
        });
        for (u32 i = 1; i < count; ++i)
            distinct += m_kKey.Compare(keys[order[i - 1]], keys[order[i]]) != 0 ? 1 : 0;
        for (u32 i = 0; i < count; ++i)
            order[i] = records[order[i]];
    }
    if (!m_kSet.Build(order.data(), count)) {
        // Out of memory for one block: the tree takes what single nodes it can get.
        for (u32 i = 0; i < count; ++i)
            ZrDbOrderedMultiIndex::Insert(order[i]);
        return;
    }
    m_uDistinct = distinct;
}

bool ZrDbOrderedMultiIndex::SortByWords(const u32* records, u32 count, ZrDbVector<u32>* sorted, u32* distinct) const
{
    // Integer and reference keys read as one word that orders as their compare does (null first), so the
    // sort compares plain numbers instead of calling the compare through the key.
    bool nullable = m_kKey.m_pColumn->m_uNullMask != 0;
    bool reference = m_kKey.m_uRow == ZrDbIndexKey::KEY_ROW_REFERENCE;
    if (!reference && (!m_kKey.HasWord() || (m_kKey.m_eWord >= ZrDbIndexKey::WORD_WIDE && nullable)))
        return false;
    struct Entry
    {
        u64 m_uWord;
        u32 m_uAt; // position in the records given: equal keys keep that order
    };
    ZrDbVector<Entry> entries(count);
    const ZrDbColumn* c = m_kKey.m_pColumn;
    for (u32 i = 0; i < count; ++i) {
        u64 word;
        if (reference) {
            const u8* p = ZrDbArena::Ptr(records[i]);
            bool null = c->m_uNullMask && (p[c->m_uFlagsOffset] & c->m_uNullMask);
            word = null ? 0 : u64(ZrDbLoadU32(p + c->m_uValueOffset)) + 1;
        } else
            word = m_kKey.WordOfRecord(records[i]);
        entries[i] = Entry{word, i};
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.m_uWord < b.m_uWord || (a.m_uWord == b.m_uWord && a.m_uAt < b.m_uAt);
    });
    *distinct = 1;
    sorted->resize(count);
    for (u32 i = 0; i < count; ++i) {
        *distinct += i > 0 && entries[i - 1].m_uWord != entries[i].m_uWord ? 1 : 0;
        (*sorted)[i] = records[entries[i].m_uAt];
    }
    return true;
}

void ZrDbOrderedMultiIndex::Erase(u32 record)
{
    FillIfPending();
    ZrDbFieldRef own = m_kKey.Of(record);
    std::pair<Iter, Iter> range{LowerBound(own).m_kIt, UpperBound(own).m_kIt};
    Iter found = m_kSet.end();
    u32 inRun = 0;
    for (Iter it = range.first; it != range.second; ++it) {
        if (*it == record && found == m_kSet.end())
            found = it;
        if (++inRun > 1 && found != m_kSet.end())
            break;
    }
    if (found == m_kSet.end()) {
        // A NaN key can hide a record from its own run; look for the very record before giving up.
        for (Iter it = m_kSet.begin(); it != m_kSet.end(); ++it) {
            if (*it == record) {
                found = it;
                break;
            }
        }
        if (found == m_kSet.end())
            return;
        inRun = 1;
        Iter next = found, before = found;
        ++next;
        if ((found != m_kSet.begin() && m_kKey.Compare(m_kKey.Of(*--before), m_kKey.Of(record)) == 0) ||
            (next != m_kSet.end() && m_kKey.Compare(m_kKey.Of(*next), m_kKey.Of(record)) == 0))
            inRun = 2;
    }
    if (inRun == 1 && m_uDistinct > 0)
        --m_uDistinct;
    m_kSet.erase(found);
}

bool ZrDbOrderedMultiIndex::CheckIntegrity() const
{
    FillIfPending();
    if (!ZrDbOrderedSet::CheckIntegrity())
        return false;
    u32 distinct = 0;
    Iter prev = m_kSet.end();
    for (Iter it = m_kSet.begin(); it != m_kSet.end(); prev = it, ++it) {
        if (prev == m_kSet.end() || m_kKey.Compare(m_kKey.Of(*prev), m_kKey.Of(*it)) != 0)
            ++distinct;
    }
    if (distinct != m_uDistinct) {
        ZR_LOG_ERROR("ZrDbOrderedMultiIndex: %u distinct keys held, %u counted\n", distinct, m_uDistinct);
        return false;
    }
    return true;
}

//-----------------------------------------------------------------------------
// Unique
//-----------------------------------------------------------------------------

ZrDbIndex* ZrDbOrderedUniqueIndex::Create(ZrDbIndexDesc* desc, ZrDbTable* table)
{
    (void)s_bOrderedRegistered;
    if (!IsValidDesc(desc, table)) {
        ZR_LOG_ERROR("ZrDbOrderedUniqueIndex::Create: the definition names no column of table \"%s\"\n",
                     table->GetName());
        return nullptr;
    }
    auto* index = new ZrDbOrderedUniqueIndex(desc, table);
    if (!index)
        ZR_LOG_ERROR("ZrDbOrderedUniqueIndex::Create: out of memory (table \"%s\")\n", table->GetName());
    return index;
}

u32 ZrDbOrderedUniqueIndex::EstimateCost(const ZrDbQuery& query) const
{
    const ZrDbCondition* counted = nullptr;
    for (u32 i = static_cast<u32>(query.m_vConditions.size()); i-- > 0;) {
        const ZrDbCondition* c = query.m_vConditions[i];
        if (c->m_pColumn != m_kKey.m_pColumn || c->m_eMode != m_kKey.m_uMode)
            continue;
        if (counted)
            return 40;
        counted = c;
    }
    if (!counted)
        return COST_UNUSABLE;
    return counted->m_eOp == CONDITION_OP_EQUAL ? 8 : 80;
}

bool ZrDbOrderedUniqueIndex::ProvidesOrder(const ZrDbQuery& query) const
{
    for (u32 i = static_cast<u32>(query.m_vSortKeys.size()); i-- > 0;) {
        const ZrDbSortKey& key = query.m_vSortKeys[i];
        if (key.m_pColumn != m_kKey.m_pColumn || key.m_kOps.m_uMode != m_kKey.m_uMode)
            return EstimateCost(query) == 8;
    }
    return true;
}

const ZrDbCondition* ZrDbOrderedUniqueIndex::FindEquality(const ZrDbQuery& keyConditions, bool reversed)
{
    // A bound ahead of the equality in the query is ignored.
    u32 n = static_cast<u32>(keyConditions.m_vConditions.size());
    for (u32 j = 0; j < n; ++j) {
        const ZrDbCondition* c = keyConditions.m_vConditions[reversed ? n - 1 - j : j];
        if (!IsBound(c->m_eOp))
            return c;
    }
    return nullptr;
}

u32 ZrDbOrderedUniqueIndex::Lookup(const ZrDbCondition& equality, const ZrDbQuery& rest, ZrDbRowVector* rows) const
{
    Iter it = FindEqual(equality.m_kValue.m_kRef);
    if (it == m_kSet.end())
        return 0;
    if (!rest.m_vConditions.empty() && !rest.Matches(*it))
        return 0;
    if (rows)
        rows->push_back(ZrDbRowRef::FromRecord(*it));
    return 1;
}

void ZrDbOrderedUniqueIndex::Select(const ZrDbQuery& query, ZrDbRowVector* rows, bool* sortPending) const
{
    FillIfPending();
    m_kSet.Settle();
    ZrDbQuery keyCopy, rest;
    const ZrDbQuery* keys;
    Split(query, &keyCopy, &rest, &keys);
    if (const ZrDbCondition* equality = FindEquality(*keys, keys != &query)) {
        *sortPending = false; // at most one row
        if (query.m_uOffset == 0)
            Lookup(*equality, rest, rows);
        return;
    }
    bool descending = !query.m_vSortKeys.empty() && query.m_vSortKeys[0].m_pColumn == m_kKey.m_pColumn &&
                      query.m_vSortKeys[0].m_uDescending == 1;
    if (AllSortKeysOn(query, m_kKey.m_pColumn))
        *sortPending = false;
    u32 skip = *sortPending ? 0 : query.m_uOffset;
    u32 take = *sortPending ? ZrDbQuery::NO_LIMIT : query.m_uLimit;
    Walk(RangeOf(*keys), rest, descending, skip, take, rows);
}

u32 ZrDbOrderedUniqueIndex::CountMatches(const ZrDbQuery& query) const
{
    FillIfPending();
    m_kSet.Settle();
    ZrDbQuery keyCopy, rest;
    const ZrDbQuery* keys;
    Split(query, &keyCopy, &rest, &keys);
    if (const ZrDbCondition* equality = FindEquality(*keys, keys != &query))
        return query.m_uOffset > 0 || query.m_uLimit == 0 ? 0 : Lookup(*equality, rest, nullptr);
    return Walk(RangeOf(*keys), rest, false, query.m_uOffset, query.m_uLimit, nullptr);
}

void ZrDbOrderedUniqueIndex::Insert(u32 record)
{
    FillIfPending(record);
    ZrDbFieldRef key = m_kKey.Of(record);
    Iter it = LowerBound(key).m_kIt;
    if (it != m_kSet.end() && m_kKey.Compare(key, m_kKey.Of(*it)) >= 0)
        return; // a held record has this key
    m_kSet.InsertBefore(it.m_pNode, record);
}

void ZrDbOrderedUniqueIndex::Erase(u32 record)
{
    FillIfPending();
    // Only the node of this very record goes: a record refused as a duplicate leaves the held one alone.
    Iter it = FindEqual(m_kKey.Of(record));
    if (it != m_kSet.end() && *it == record)
        m_kSet.erase(it);
}

bool ZrDbOrderedUniqueIndex::CheckIntegrity() const
{
    FillIfPending();
    if (!ZrDbOrderedSet::CheckIntegrity())
        return false;
    Iter prev = m_kSet.end();
    for (Iter it = m_kSet.begin(); it != m_kSet.end(); prev = it, ++it) {
        if (prev != m_kSet.end() && m_kKey.Compare(m_kKey.Of(*prev), m_kKey.Of(*it)) == 0) {
            ZR_LOG_ERROR("ZrDbOrderedUniqueIndex: records 0x%x and 0x%x share a key\n", *prev, *it);
            return false;
        }
    }
    return true;
}
