// ZrCallbackList: a counted list of owned handlers filed under integer keys; a dispatch calls the matching ones.
#include "rtti/ZrCallbackList.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"

void* ZrAbstractHandler::operator new(size_t size) noexcept
{
    return ZrAllocator::AllocNoFail(size, ZrAllocator::OBJECT_ALIGNMENT);
}

void* ZrAbstractHandler::operator new(size_t size, std::align_val_t alignment) noexcept
{
    return ZrAllocator::AllocNoFail(size, static_cast<size_t>(alignment));
}

void ZrAbstractHandler::operator delete(void* p) noexcept
{
    ZrAllocator::Free(p);
}

void ZrAbstractHandler::operator delete(void* p, std::align_val_t) noexcept
{
    ZrAllocator::Free(p);
}

ZrCallbackList::ZrCallbackList()
{
    m_kHead.m_pNext = m_kHead.m_pPrevious = &m_kHead;
}

ZrCallbackList::~ZrCallbackList()
{
    for (Link* link = m_kHead.m_pNext; link != &m_kHead;) {
        Link* next = link->m_pNext;
        delete static_cast<Node*>(link)->m_pHandler;
        ZrAllocator::Free(link);
        link = next;
    }
    m_kHead.m_pNext = m_kHead.m_pPrevious = &m_kHead;
}

void ZrCallbackList::PushBack(ZrAbstractHandler* handler, i32 key)
{
    if (!handler) {
        ZR_LOG_ERROR("ZrCallbackList::PushBack: null handler for key %d\n", key);
        return;
    }
    Node* node = static_cast<Node*>(ZrAllocator::Alloc(sizeof(Node), alignof(Node)));
    node->m_iKey = key;
    node->m_pHandler = handler;
    node->m_pNext = &m_kHead;
    node->m_pPrevious = m_kHead.m_pPrevious;
    m_kHead.m_pPrevious->m_pNext = node;
    m_kHead.m_pPrevious = node;
}

bool ZrCallbackList::Dispatch(uintptr_t a, uintptr_t b, i32 key)
{
    bool handled = false;
    for (Link* link = m_kHead.m_pNext; link != &m_kHead; link = link->m_pNext) {
        Node* node = static_cast<Node*>(link);
        if (node->m_iKey == key)
            handled |= node->m_pHandler->Handle(a, b);
    }
    return handled;
}

u32 ZrCallbackList::GetCount() const
{
    u32 count = 0;
    for (const Link* link = m_kHead.m_pNext; link != &m_kHead; link = link->m_pNext)
        ++count;
    return count;
}
