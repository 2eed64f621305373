// ZrLockFreeStack: Push, Pop and TakeAll over a 16-byte compare-and-swap (cmpxchg16b).
#include "core/ZrLockFreeStack.h"

namespace
{
using Word = unsigned __int128;

Word Make(u64 top, u64 tag)
{
    return static_cast<Word>(top) | (static_cast<Word>(tag) << 64);
}

// The halves are read separately: a torn pair only makes the following compare-and-swap fail.
Word Read(const u64* head)
{
    u64 tag = __atomic_load_n(&head[1], __ATOMIC_ACQUIRE);
    u64 top = __atomic_load_n(&head[0], __ATOMIC_ACQUIRE);
    return Make(top, tag);
}

bool Swap(u64* head, Word* expected, Word desired)
{
    Word* word = reinterpret_cast<Word*>(head);
    Word seen = __sync_val_compare_and_swap(word, *expected, desired);
    if (seen == *expected)
        return true;
    *expected = seen;
    return false;
}

u64 Top(Word w)
{
    return static_cast<u64>(w);
}

u64 Tag(Word w)
{
    return static_cast<u64>(w >> 64);
}
} // namespace

void ZrLockFreeStack::Push(void* node)
{
    if (!node)
        return;
    ZrLockFreeNode* n = static_cast<ZrLockFreeNode*>(node);
    Word head = Read(m_auHead);
    for (;;) {
        __atomic_store_n(&n->m_pNext, reinterpret_cast<ZrLockFreeNode*>(Top(head)), __ATOMIC_RELAXED);
        if (Swap(m_auHead, &head, Make(reinterpret_cast<u64>(n), Tag(head))))
            return;
    }
}

void* ZrLockFreeStack::Pop()
{
    Word head = Read(m_auHead);
    for (;;) {
        ZrLockFreeNode* top = reinterpret_cast<ZrLockFreeNode*>(Top(head));
        if (!top)
            return nullptr;
        // The node may already belong to another thread; a stale next is caught by the tag.
        ZrLockFreeNode* next = __atomic_load_n(&top->m_pNext, __ATOMIC_RELAXED);
        if (Swap(m_auHead, &head, Make(reinterpret_cast<u64>(next), Tag(head) + 1)))
            return top;
    }
}

void* ZrLockFreeStack::TakeAll()
{
    Word head = Read(m_auHead);
    for (;;) {
        if (Top(head) == 0)
            return nullptr;
        if (Swap(m_auHead, &head, Make(0, Tag(head) + 1)))
            return reinterpret_cast<void*>(Top(head));
    }
}

bool ZrLockFreeStack::IsEmpty() const
{
    return __atomic_load_n(&m_auHead[0], __ATOMIC_ACQUIRE) == 0;
}
