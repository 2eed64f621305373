// ZrDelegateSet: chained buckets of delegate nodes, the deferred-change list applied when the outermost call returns.
#include "rtti/ZrDelegateSet.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"

#include <new>

ZrDelegateSet::ZrDelegateSet() : m_apBuckets(), m_pDeferredHead(nullptr), m_pDeferredTail(nullptr), m_uCount(0), m_iDepth(0)
{
}

ZrDelegateSet::~ZrDelegateSet()
{
    for (Node*& head : m_apBuckets) {
        while (Node* node = head) {
            head = node->m_pNext;
            ZrAllocator::Free(node);
        }
    }
    while (Deferred* deferred = m_pDeferredHead) {
        m_pDeferredHead = deferred->m_pNext;
        ZrAllocator::Free(deferred);
    }
    m_pDeferredTail = nullptr;
}

bool ZrDelegateSet::Defer(EOperation operation, Key key, const ZrEventDelegate& d)
{
    if (m_iDepth <= 0)
        return false;
    void* memory = ZrAllocator::Alloc(sizeof(Deferred), alignof(Deferred));
    if (!memory) {
        ZR_LOG_ERROR("ZrDelegateSet: out of memory deferring a change\n");
        return true;
    }
    Deferred* deferred = new (memory) Deferred{nullptr, operation, key, d};
    if (m_pDeferredTail)
        m_pDeferredTail->m_pNext = deferred;
    else
        m_pDeferredHead = deferred;
    m_pDeferredTail = deferred;
    return true;
}

void ZrDelegateSet::Insert(Key key, const ZrEventDelegate& d)
{
    void* memory = ZrAllocator::Alloc(sizeof(Node), alignof(Node));
    if (!memory) {
        ZR_LOG_ERROR("ZrDelegateSet: out of memory adding a delegate\n");
        return;
    }
    Node* node = new (memory) Node{nullptr, key, d};
    Node*& head = m_apBuckets[BucketOf(key)];
    Node* first = head;
    while (first && first->m_uKey != key)
        first = first->m_pNext;
    if (first) {
        node->m_pNext = first->m_pNext;
        first->m_pNext = node;
    } else {
        node->m_pNext = head;
        head = node;
    }
    ++m_uCount;
}

bool ZrDelegateSet::Erase(Key key, const ZrEventDelegate& d)
{
    for (Node** link = &m_apBuckets[BucketOf(key)]; *link; link = &(*link)->m_pNext) {
        Node* node = *link;
        if (node->m_uKey == key && node->m_kDelegate == d) {
            *link = node->m_pNext;
            ZrAllocator::Free(node);
            --m_uCount;
            return true;
        }
    }
    return false;
}

ZrDelegateSet::Node* ZrDelegateSet::FindDelegate(const ZrEventDelegate& d) const
{
    for (Node* head : m_apBuckets)
        for (Node* node = head; node; node = node->m_pNext)
            if (node->m_kDelegate == d)
                return node;
    return nullptr;
}

void ZrDelegateSet::AddByKey(Key key, const ZrEventDelegate& d)
{
    if (!Defer(OP_ADD_KEY, key, d))
        Insert(key, d);
}

void ZrDelegateSet::RemoveByKey(Key key, const ZrEventDelegate& d)
{
    if (!Defer(OP_REMOVE_KEY, key, d))
        Erase(key, d);
}

void ZrDelegateSet::Add(u32 mask, const ZrEventDelegate& d)
{
    if (mask == 0 || Defer(OP_ADD_MASK, mask, d))
        return;
    if (Node* node = FindDelegate(d)) {
        Key old = node->m_uKey;
        if ((old & mask) == mask)
            return;
        Erase(old, d);
        Insert(old | mask, d);
        return;
    }
    Insert(mask, d);
}

void ZrDelegateSet::Remove(const ZrEventDelegate& d, u32 mask)
{
    if (mask == 0 || Defer(OP_REMOVE_MASK, mask, d))
        return;
    Node* node = FindDelegate(d);
    if (!node)
        return;
    Key old = node->m_uKey;
    Key rest = old & ~static_cast<Key>(mask);
    if (rest == old)
        return;
    Erase(old, d);
    if (rest)
        Insert(rest, d);
}

void ZrDelegateSet::Invoke(Key key, const ZrEventMessage& message)
{
    // Nothing unlinks a node while the depth is above 0, so the walk may read each successor after the call.
    ++m_iDepth;
    for (Node* node = m_apBuckets[BucketOf(key)]; node; node = node->m_pNext)
        if (node->m_uKey == key)
            node->m_kDelegate.m_pFunction(node->m_kDelegate.m_pObject, message);
    Leave();
}

void ZrDelegateSet::InvokeMasked(u32 bits, const ZrEventMessage& message)
{
    ++m_iDepth;
    for (Node* head : m_apBuckets)
        for (Node* node = head; node; node = node->m_pNext)
            if (node->m_uKey & bits)
                node->m_kDelegate.m_pFunction(node->m_kDelegate.m_pObject, message);
    Leave();
}

void ZrDelegateSet::InvokeMaskedEach(u32 bits, void (*call)(const ZrEventDelegate& d, void* context), void* context)
{
    ++m_iDepth;
    for (Node* head : m_apBuckets)
        for (Node* node = head; node; node = node->m_pNext)
            if (node->m_uKey & bits)
                call(node->m_kDelegate, context);
    Leave();
}

void ZrDelegateSet::Leave()
{
    if (--m_iDepth == 0)
        ApplyDeferred();
}

void ZrDelegateSet::ApplyDeferred()
{
    Deferred* deferred = m_pDeferredHead;
    m_pDeferredHead = m_pDeferredTail = nullptr;
    while (deferred) {
        switch (deferred->m_eOperation) {
        case OP_ADD_KEY: AddByKey(deferred->m_uKey, deferred->m_kDelegate); break;
        case OP_REMOVE_KEY: RemoveByKey(deferred->m_uKey, deferred->m_kDelegate); break;
        case OP_ADD_MASK: Add(static_cast<u32>(deferred->m_uKey), deferred->m_kDelegate); break;
        case OP_REMOVE_MASK: Remove(deferred->m_kDelegate, static_cast<u32>(deferred->m_uKey)); break;
        }
        Deferred* next = deferred->m_pNext;
        ZrAllocator::Free(deferred);
        deferred = next;
    }
}

u32 ZrDelegateSet::GetMask(const ZrEventDelegate& d) const
{
    Node* node = FindDelegate(d);
    return node ? static_cast<u32>(node->m_uKey) : 0;
}

u32 ZrDelegateSet::GetCount(Key key) const
{
    u32 n = 0;
    for (Node* node = m_apBuckets[BucketOf(key)]; node; node = node->m_pNext)
        n += node->m_uKey == key;
    return n;
}

u32 ZrDelegateSet::GetDeferredCount() const
{
    u32 n = 0;
    for (Deferred* d = m_pDeferredHead; d; d = d->m_pNext)
        ++n;
    return n;
}
