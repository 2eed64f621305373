// ZrDelegateList: calls every registered {object, function} delegate; changes made during a call wait for its end.
#include "core/ZrDelegateList.h"

#include "core/ZrAllocator.h"

#include <new>

namespace
{
constexpr u32 OPERATION_ADD = 1;
constexpr u32 OPERATION_REMOVE = 0;
} // namespace

ZrDelegateList::ZrDelegateList() : m_iDepth(0)
{
    m_kDelegates.m_pNext = m_kDelegates.m_pPrevious = &m_kDelegates;
    m_kPending.m_pNext = m_kPending.m_pPrevious = &m_kPending;
}

ZrDelegateList::~ZrDelegateList()
{
    for (Link* link = m_kDelegates.m_pNext; link != &m_kDelegates;) {
        Link* next = link->m_pNext;
        static_cast<Node*>(link)->~Node();
        ZrAllocator::Free(link);
        link = next;
    }
    for (Link* link = m_kPending.m_pNext; link != &m_kPending;) {
        Link* next = link->m_pNext;
        static_cast<PendingNode*>(link)->~PendingNode();
        ZrAllocator::Free(link);
        link = next;
    }
}

void ZrDelegateList::Append(Link& head, Link* node)
{
    node->m_pNext = &head;
    node->m_pPrevious = head.m_pPrevious;
    head.m_pPrevious->m_pNext = node;
    head.m_pPrevious = node;
}

void ZrDelegateList::Unlink(Link* node)
{
    node->m_pPrevious->m_pNext = node->m_pNext;
    node->m_pNext->m_pPrevious = node->m_pPrevious;
}

ZrDelegateList::Node* ZrDelegateList::Find(const ZrDelegate& d) const
{
    for (Link* link = m_kDelegates.m_pNext; link != &m_kDelegates; link = link->m_pNext)
        if (static_cast<Node*>(link)->m_kDelegate == d)
            return static_cast<Node*>(link);
    return nullptr;
}

void ZrDelegateList::Queue(const ZrDelegate& d, u32 operation)
{
    void* memory = ZrAllocator::Alloc(sizeof(PendingNode), 4);
    Append(m_kPending, new (memory) PendingNode(d, operation));
}

void ZrDelegateList::Add(const ZrDelegate& d)
{
    if (m_iDepth > 0) {
        Queue(d, OPERATION_ADD);
        return;
    }
    if (Find(d))
        return;
    void* memory = ZrAllocator::Alloc(sizeof(Node), 4);
    Append(m_kDelegates, new (memory) Node(d));
}

void ZrDelegateList::Remove(const ZrDelegate& d)
{
    if (m_iDepth > 0) {
        Queue(d, OPERATION_REMOVE);
        return;
    }
    Node* node = Find(d);
    if (!node)
        return;
    Unlink(node);
    node->~Node();
    ZrAllocator::Free(node);
}

void ZrDelegateList::ApplyPending()
{
    if (m_kPending.m_pNext == &m_kPending)
        return;
    // Detach the queue first: a request applied while a call is still running queues itself again.
    Link requests;
    requests.m_pNext = m_kPending.m_pNext;
    requests.m_pPrevious = m_kPending.m_pPrevious;
    requests.m_pNext->m_pPrevious = &requests;
    requests.m_pPrevious->m_pNext = &requests;
    m_kPending.m_pNext = m_kPending.m_pPrevious = &m_kPending;

    for (Link* link = requests.m_pNext; link != &requests;) {
        Link* next = link->m_pNext;
        PendingNode* request = static_cast<PendingNode*>(link);
        if (request->m_uOperation & OPERATION_ADD)
            Add(request->m_kDelegate);
        else
            Remove(request->m_kDelegate);
        request->~PendingNode();
        ZrAllocator::Free(request);
        link = next;
    }
}

template <class Call>
void ZrDelegateList::Walk(const Call& call)
{
    ++m_iDepth;
    // Nodes are never freed while the depth is above 0, so the successor read before a call stays valid.
    for (Link* link = m_kDelegates.m_pNext; link != &m_kDelegates;) {
        Link* next = link->m_pNext;
        call(static_cast<Node*>(link)->m_kDelegate);
        link = next;
    }
    if (--m_iDepth == 0)
        ApplyPending();
}

void ZrDelegateList::Invoke0()
{
    Walk([](const ZrDelegate& d) { reinterpret_cast<ZrDelegate::Function0>(d.m_pFunction)(d.m_pObject); });
}

bool ZrDelegateList::Invoke(u32 a)
{
    Walk([a](const ZrDelegate& d) { reinterpret_cast<ZrDelegate::Function1>(d.m_pFunction)(d.m_pObject, a); });
    return true;
}

void ZrDelegateList::Invoke2(u32 a, u32 b)
{
    Walk([a, b](const ZrDelegate& d) { reinterpret_cast<ZrDelegate::Function2>(d.m_pFunction)(d.m_pObject, a, b); });
}

void ZrDelegateList::Invoke3(u32 a, u32 b, u32 c)
{
    Walk([a, b, c](const ZrDelegate& d) {
        reinterpret_cast<ZrDelegate::Function3>(d.m_pFunction)(d.m_pObject, a, b, c);
    });
}

void ZrDelegateList::Invoke2Pointers(void* a, void* b)
{
    Walk([a, b](const ZrDelegate& d) {
        reinterpret_cast<ZrDelegate::FunctionPointers2>(d.m_pFunction)(d.m_pObject, a, b);
    });
}

void ZrDelegateList::InvokeEach(void (*call)(const ZrDelegate& d, void* context), void* context)
{
    Walk([call, context](const ZrDelegate& d) { call(d, context); });
}

u32 ZrDelegateList::GetCount() const
{
    u32 count = 0;
    for (Link* link = m_kDelegates.m_pNext; link != &m_kDelegates; link = link->m_pNext)
        ++count;
    return count;
}

bool ZrDelegateList::Contains(const ZrDelegate& d) const
{
    return Find(d) != nullptr;
}
