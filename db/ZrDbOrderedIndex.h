// ZrDbOrderedIndex: the red-black-tree indexes (several records per key, or unique keys) that answer
// range queries with offset, limit and direction without the table sorting.
#pragma once

#include "db/ZrDbIndex.h"
#include "db/ZrDbIndexKey.h"
#include "db/ZrDbQuery.h"


// Red-black tree of record addresses with subtree sizes, so that an offset is passed over in O(log n).
class ZrDbRecordTree
{
public:
    struct Node
    {
        Node* m_pParent;
        Node* m_pLeft;
        Node* m_pRight;
        u32 m_uRecord;
        u32 m_uSize; // nodes in this subtree
        bool m_bRed;
    };
    // An iterator is a node and its tree; null node is the end.
    struct Iter
    {
        const ZrDbRecordTree* m_pTree;
        Node* m_pNode;
        u32 operator*() const { return m_pNode->m_uRecord; }
        bool operator==(const Iter& o) const { return m_pNode == o.m_pNode; }
        bool operator!=(const Iter& o) const { return m_pNode != o.m_pNode; }
        Iter& operator++()
        {
            m_pNode = Next(m_pNode);
            return *this;
        }
        Iter& operator--()
        {
            m_pNode = m_pNode ? Prev(m_pNode) : m_pTree->Max();
            return *this;
        }
    };

    ZrDbRecordTree()
        : m_pRoot(nullptr), m_pChunks(nullptr), m_uCapacity(0), m_pFree(nullptr), m_pBlock(nullptr), m_uChanges(0),
          m_bInOrder(false)
    {
    }
    ZrDbRecordTree(const ZrDbRecordTree&) = delete;
    ZrDbRecordTree& operator=(const ZrDbRecordTree&) = delete;
    ~ZrDbRecordTree() { clear(); }

    u32 size() const { return m_pRoot ? m_pRoot->m_uSize : 0; }
    Iter begin() const { return {this, Min()}; }
    Iter end() const { return {this, nullptr}; }
    void clear();
    // Position of an iterator (size() for the end) and the iterator at a position.
    u32 Rank(const Iter& it) const;
    Iter AtRank(u32 rank) const;
    void erase(Iter it);
    // Links a new node before `before` (null: at the end); false when out of memory.
    bool InsertBefore(Node* before, u32 record);
    // Makes an empty tree hold the records in the order given, balanced and laid out as a relayout leaves
    // it, with no rotation; false (the tree left empty) when not empty or out of memory.
    bool Build(const u32* records, u32 count);

    Node* m_pRoot;

    // Debug check of links, colours, black heights and subtree sizes.
    bool IsValid() const;
    Node* Min() const;
    Node* Max() const;
    static Node* Next(Node* n);
    static Node* Prev(Node* n);
    // Copies every node into one new chunk in key order, so that neighbours in the order are
    // neighbours in memory; keeps the old nodes when the chunk cannot be had.
    void Relayout();
    // Relayouts before a walk once the changes since the last relayout reach an eighth of the size:
    // amortised, each insertion or erasure pays for about eight node copies.
    void Settle()
    {
        u32 part = size() / 8;
        if (m_uChanges >= (part > 64 ? part : 64))
            Relayout();
    }
    // Unchanged since a relayout: the node of position r is the block's node r.
    bool IsInKeyOrder() const { return m_bInOrder; }
    const Node* Block() const { return m_pBlock; }

private:
    // Nodes are carved from chunks of the program allocator and freed nodes kept for reuse; the
    // chunks go back at a relayout or when the tree is cleared.
    struct Chunk
    {
        Chunk* m_pNext;
        u32 m_uCount;
        u32 m_uUsed;
        Node* Nodes() { return reinterpret_cast<Node*>(this + 1); }
    };
    static Chunk* NewChunk(u32 count);
    static void FreeChunks(Chunk* chunk);
    // A tree that shrank to a quarter of its room gives the rest back.
    void NoteChange()
    {
        ++m_uChanges;
        m_bInOrder = false;
        if (m_uCapacity >= 4096 && size() < m_uCapacity / 4)
            Relayout();
    }
    Node* NewNode();
    void FreeNode(Node* n);
    Node* Place(const Node* from, u32 first, Node* parent);
    Node* PlaceRange(const u32* records, u32 first, u32 count, Node* parent, u32 depth, u32 redDepth);

    void RotateLeft(Node* x);
    void RotateRight(Node* x);
    void InsertFixup(Node* z);
    void EraseFixup(Node* x, Node* parent);
    static u32 SizeOf(const Node* n) { return n ? n->m_uSize : 0; }
    static void Resize(Node* n) { n->m_uSize = 1 + SizeOf(n->m_pLeft) + SizeOf(n->m_pRight); }

    Chunk* m_pChunks; // the newest first; new nodes are carved from it
    u32 m_uCapacity;  // nodes of all chunks
    Node* m_pFree;    // chained through m_pParent
    Node* m_pBlock;   // the nodes of the last relayout's chunk
    u32 m_uChanges; // insertions and erasures since the last relayout
    bool m_bInOrder;
};

// The record set and the range walk shared by both ordered kinds. Records are held by address and
// their keys read from the records, so the table erases before a key write and inserts after it.
class ZrDbOrderedSet : public ZrDbIndex
{
public:
    using Set = ZrDbRecordTree;
    using Iter = ZrDbRecordTree::Iter;

    ZrDbOrderedSet(ZrDbIndexDesc* desc, ZrDbTable* table);
    ~ZrDbOrderedSet() override;

    u32 GetCount() const override
    {
        FillIfPending();
        return m_kSet.size();
    }
    bool CanDeferFill() const override { return true; }
    const ZrDbIndexKey& GetKey() const { return m_kKey; }
    // Debug check: every held record is found again under its present key, in key order.
    virtual bool CheckIntegrity() const;

protected:
    // A place in the set and its position (the number of elements before it).
    struct Bound
    {
        Iter m_kIt;
        u32 m_uRank;
    };
    struct Run
    {
        Bound m_kLow;
        Bound m_kHigh;
    };
    // Narrows [begin, end) by range conditions of the key; a run whose ends cross comes out empty.
    Run RangeOf(const ZrDbQuery& keyConditions) const;
    void FixCrossedRun(Run* run) const;
    // Walks a run skipping and taking matches; appends to rows when given. Returns the matches taken.
    u32 Walk(const Run& run, const ZrDbQuery& rest, bool descending, u32 skip, u32 take, ZrDbRowVector* rows) const;
    // Splits the query into key conditions and the rest; a query whose conditions are all on the key
    // is used as it stands (keys points at it) and needs no copies.
    void Split(const ZrDbQuery& query, ZrDbQuery* keyCopy, ZrDbQuery* rest, const ZrDbQuery** keys) const;
    // First element not less than the key / greater than the key, with its position.
    Bound LowerBound(const ZrDbFieldRef& key) const;
    Bound UpperBound(const ZrDbFieldRef& key) const;
    // Walks down to the first element for which goesRight is false, counting the elements passed.
    template <class GoesRight>
    Bound Descend(GoesRight goesRight) const;
    bool Less(const ZrDbFieldRef& a, const ZrDbFieldRef& b) const { return m_kKey.Compare(a, b) < 0; }
    // The held record with a key equal to the operand, or end.
    Iter FindEqual(const ZrDbFieldRef& key) const;

    ZrDbIndexKey m_kKey;
    // Queries may move the nodes into key order (Settle); callers never run two operations at once.
    mutable Set m_kSet;
};

// Any number of records per key, with the count of distinct keys for the cost estimate.
class ZrDbOrderedMultiIndex : public ZrDbOrderedSet
{
public:
    // The factory of the ordered multi kind; null (and a log line) when the index cannot be made.
    static ZrDbIndex* Create(ZrDbIndexDesc* desc, ZrDbTable* table);

    ZrDbOrderedMultiIndex(ZrDbIndexDesc* desc, ZrDbTable* table) : ZrDbOrderedSet(desc, table), m_uDistinct(0) {}

    u32 EstimateCost(const ZrDbQuery& query) const override;
    bool ProvidesOrder(const ZrDbQuery& query) const override;
    void Select(const ZrDbQuery& query, ZrDbRowVector* rows, bool* sortPending) const override;
    u32 CountMatches(const ZrDbQuery& query) const override;
    void Insert(u32 record) override;
    // Into an empty index with a key whose order is total: one sort and appends, no descent per record.
    void InsertMany(const u32* records, u32 count) override;
    void Erase(u32 record) override;
    bool CheckIntegrity() const override;

    u32 GetDistinctCount() const
    {
        FillIfPending();
        return m_uDistinct;
    }

private:
    // The records sorted by key (equal keys in the order given) and their distinct keys, comparing one word
    // per record; false for a key without such words (texts, floats, dates, nullable wide integers).
    bool SortByWords(const u32* records, u32 count, ZrDbVector<u32>* sorted, u32* distinct) const;

    u32 m_uDistinct;
};

// At most one record per key: a record whose key is already held is silently not held.
class ZrDbOrderedUniqueIndex : public ZrDbOrderedSet
{
public:
    static ZrDbIndex* Create(ZrDbIndexDesc* desc, ZrDbTable* table);

    ZrDbOrderedUniqueIndex(ZrDbIndexDesc* desc, ZrDbTable* table) : ZrDbOrderedSet(desc, table) {}

    u32 EstimateCost(const ZrDbQuery& query) const override;
    bool ProvidesOrder(const ZrDbQuery& query) const override;
    void Select(const ZrDbQuery& query, ZrDbRowVector* rows, bool* sortPending) const override;
    u32 CountMatches(const ZrDbQuery& query) const override;
    void Insert(u32 record) override;
    void Erase(u32 record) override;
    bool CheckIntegrity() const override;

private:
    // The first equality among the key conditions in query order, or null for a range; a split list
    // runs in reverse query order.
    static const ZrDbCondition* FindEquality(const ZrDbQuery& keyConditions, bool reversed);
    u32 Lookup(const ZrDbCondition& equality, const ZrDbQuery& rest, ZrDbRowVector* rows) const;
};
