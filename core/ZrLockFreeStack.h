// ZrLockFreeStack: intrusive LIFO of nodes whose first word is the next link, changed only by compare-and-swap.
#pragma once

#include "platform/ZrTypes.h"

// A node's first pointer-sized word belongs to the stack; the rest belongs to the user.
struct ZrLockFreeNode
{
    ZrLockFreeNode* m_pNext;
};

class ZrLockFreeStack
{
public:
    constexpr ZrLockFreeStack() = default;
    ZrLockFreeStack(const ZrLockFreeStack&) = delete;
    ZrLockFreeStack& operator=(const ZrLockFreeStack&) = delete;

    void Push(void* node);
    // The top node, or null when empty.
    void* Pop();
    // The whole chain (top first) or null; the stack is left empty.
    void* TakeAll();
    bool IsEmpty() const;

private:
    // {top, tag} as one 16-byte word: a 64-bit pointer leaves no room for a tag in 8 bytes.
    // Every pop and take bumps the tag, so a head that was taken and rebuilt never matches a stale read.
    alignas(16) u64 m_auHead[2] = {0, 0};
};
