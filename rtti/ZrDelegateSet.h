// ZrDelegateSet: a multimap of {object, function} delegates under 32-bit keys (event ids, or masks of event bits for
// widgets); changes made while the set is being called wait until the outermost call returns.
#pragma once

#include "platform/ZrTypes.h"

#include <cstdint>

class ZrEventMessage;

using ZrEventHandler = void (*)(void* object, const ZrEventMessage& message);

struct ZrEventDelegate
{
    void* m_pObject;
    ZrEventHandler m_pFunction;

    bool operator==(const ZrEventDelegate& other) const
    {
        return m_pObject == other.m_pObject && m_pFunction == other.m_pFunction;
    }
};

class ZrDelegateSet
{
public:
    // Keys are event-id addresses or masks; native pointer width.
    using Key = uintptr_t;

    ZrDelegateSet();
    ~ZrDelegateSet();
    ZrDelegateSet(const ZrDelegateSet&) = delete;
    ZrDelegateSet& operator=(const ZrDelegateSet&) = delete;

    // Keyed use. A delegate added twice is called twice; a new node of a present key goes right after the first
    // node of that key, so calls run: first subscriber, then the others newest first.
    void AddByKey(Key key, const ZrEventDelegate& d);
    // Removes the first node with this key and delegate.
    void RemoveByKey(Key key, const ZrEventDelegate& d);
    // Calls every delegate under key, in node order.
    void Invoke(Key key, const ZrEventMessage& message);

    // Masked use: one node per delegate whose key is its mask of event bits. Mask 0 does nothing.
    void Add(u32 mask, const ZrEventDelegate& d);
    void Remove(const ZrEventDelegate& d, u32 mask);
    // Calls every delegate whose mask shares a bit with bits.
    void InvokeMasked(u32 bits, const ZrEventMessage& message);
    // The same walk for a set whose functions have a type of their own (widget handlers): call casts each one back to
    // that type and passes the arguments in context.
    void InvokeMaskedEach(u32 bits, void (*call)(const ZrEventDelegate& d, void* context), void* context);
    // The delegate's mask; 0 when it has no node.
    u32 GetMask(const ZrEventDelegate& d) const;

    u32 GetCount(Key key) const;
    u32 GetTotalCount() const { return m_uCount; }
    i32 GetDepth() const { return m_iDepth; }
    u32 GetDeferredCount() const;

private:
    enum EOperation : u32
    {
        OP_ADD_KEY,
        OP_REMOVE_KEY,
        OP_ADD_MASK,
        OP_REMOVE_MASK,
    };
    struct Node
    {
        Node* m_pNext;
        Key m_uKey;
        ZrEventDelegate m_kDelegate;
    };
    struct Deferred
    {
        Deferred* m_pNext;
        EOperation m_eOperation;
        Key m_uKey;
        ZrEventDelegate m_kDelegate;
    };

    static constexpr u32 BUCKET_COUNT = 64;

    bool Defer(EOperation operation, Key key, const ZrEventDelegate& d);
    void Insert(Key key, const ZrEventDelegate& d);
    bool Erase(Key key, const ZrEventDelegate& d);
    Node* FindDelegate(const ZrEventDelegate& d) const;
    void Leave();
    void ApplyDeferred();
    static u32 BucketOf(Key key) { return static_cast<u32>((key ^ key >> 7 ^ key >> 17) % BUCKET_COUNT); }

    Node* m_apBuckets[BUCKET_COUNT];
    Deferred* m_pDeferredHead;
    Deferred* m_pDeferredTail;
    u32 m_uCount;
    i32 m_iDepth;
};
