// ZrDelegateList: calls every registered {object, function} delegate; changes made during a call wait for its end.
#pragma once

#include "platform/ZrTypes.h"

// An object pointer and a function that takes the object first, then the call's 32-bit arguments.
// The function is stored type-erased; a list's users agree on one arity and invoke it with that arity.
struct ZrDelegate
{
    using Function0 = void (*)(void* object);
    using Function1 = void (*)(void* object, u32 a);
    using Function2 = void (*)(void* object, u32 a, u32 b);
    using Function3 = void (*)(void* object, u32 a, u32 b, u32 c);
    // Two pointer-width arguments: lists whose calls pass addresses (an issuer and a record, say).
    using FunctionPointers2 = void (*)(void* object, void* a, void* b);
    using AnyFunction = void (*)();

    ZrDelegate(void* object, Function0 f) : m_pObject(object), m_pFunction(reinterpret_cast<AnyFunction>(f)) {}
    ZrDelegate(void* object, Function1 f) : m_pObject(object), m_pFunction(reinterpret_cast<AnyFunction>(f)) {}
    ZrDelegate(void* object, Function2 f) : m_pObject(object), m_pFunction(reinterpret_cast<AnyFunction>(f)) {}
    ZrDelegate(void* object, Function3 f) : m_pObject(object), m_pFunction(reinterpret_cast<AnyFunction>(f)) {}
    ZrDelegate(void* object, FunctionPointers2 f)
        : m_pObject(object), m_pFunction(reinterpret_cast<AnyFunction>(f))
    {
    }

    bool operator==(const ZrDelegate& other) const
    {
        return m_pObject == other.m_pObject && m_pFunction == other.m_pFunction;
    }

    void* m_pObject;
    AnyFunction m_pFunction;
};

class ZrDelegateList
{
public:
    ZrDelegateList();
    ~ZrDelegateList();
    ZrDelegateList(const ZrDelegateList&) = delete;
    ZrDelegateList& operator=(const ZrDelegateList&) = delete;

    // No duplicates; queued while a call is in progress.
    void Add(const ZrDelegate& d);
    // Removes the first equal delegate; queued while a call is in progress.
    void Remove(const ZrDelegate& d);

    void Invoke0();
    // Always true.
    bool Invoke(u32 a);
    void Invoke2(u32 a, u32 b);
    void Invoke3(u32 a, u32 b, u32 c);
    // The same walk for FunctionPointers2 delegates: 32-bit arguments cannot carry addresses on every platform.
    void Invoke2Pointers(void* a, void* b);
    // The same walk for a list whose functions have a type of their own: call casts each one back to that type
    // (a call through another function type is undefined, even where the arguments are laid out alike).
    void InvokeEach(void (*call)(const ZrDelegate& d, void* context), void* context);

    // Applies the queued additions and removals in order.
    void ApplyPending();

    u32 GetCount() const;
    bool Contains(const ZrDelegate& d) const;
    i32 GetDepth() const { return m_iDepth; }

private:
    struct Link
    {
        Link* m_pNext;
        Link* m_pPrevious;
    };
    struct Node : Link
    {
        Node(const ZrDelegate& d) : m_kDelegate(d) {}
        ZrDelegate m_kDelegate;
    };
    struct PendingNode : Link
    {
        PendingNode(const ZrDelegate& d, u32 operation) : m_kDelegate(d), m_uOperation(operation) {}
        ZrDelegate m_kDelegate;
        u32 m_uOperation; // bit 0 set: add, clear: remove
    };

    template <class Call>
    void Walk(const Call& call);
    Node* Find(const ZrDelegate& d) const;
    void Queue(const ZrDelegate& d, u32 operation);
    static void Append(Link& head, Link* node);
    static void Unlink(Link* node);

    Link m_kDelegates;
    Link m_kPending;
    i32 m_iDepth;
};
