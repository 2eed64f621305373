// ZrDeferredRelease: two lock-free stacks of nodes, the pending objects and the nodes kept for reuse.
#include "app/ZrDeferredRelease.h"

#include "core/ZrAllocator.h"
#include "core/ZrSettings.h"
#include "engine/frame/EnRenderer.h"

#include <new>

namespace
{
ZR_SETTING_UINT(s_uCacheMaxSize, "ZR_DEFERRED_RELEASE_ENGINE_OBJECT_CACHE_MAX_SIZE", ZrSettings::CATEGORY_TUNABLE, 128);

// The one queue lives in static storage between the scene framework's start and stop.
alignas(ZrDeferredRelease) unsigned char s_acStorage[sizeof(ZrDeferredRelease)];
std::atomic<ZrDeferredRelease*> s_pInstance{nullptr};
} // namespace

u32 ZrDeferredRelease::GetCacheMaxSize()
{
    return s_uCacheMaxSize;
}

void ZrDeferredRelease::Create()
{
    if (s_pInstance.load())
        return;
    s_pInstance.store(new (s_acStorage) ZrDeferredRelease());
}

void ZrDeferredRelease::Destroy()
{
    ZrDeferredRelease* instance = s_pInstance.exchange(nullptr);
    if (instance)
        instance->~ZrDeferredRelease();
}

ZrDeferredRelease* ZrDeferredRelease::Instance()
{
    return s_pInstance.load(std::memory_order_acquire);
}

ZrDeferredRelease::~ZrDeferredRelease()
{
    Clear();
}

bool ZrDeferredRelease::CanReleaseNow()
{
    const EnRenderer* renderer = EnRenderer::GetRenderer();
    return !renderer || renderer->GetRendererID() != EnRenderer::RENDERER_ID_DX9 ||
           renderer->GetThreadId() == std::this_thread::get_id();
}

void ZrDeferredRelease::Defer(EnRefObject* object)
{
    if (!object || CanReleaseNow())
        return;
    Node* node = static_cast<Node*>(m_kFree.Pop());
    if (!node) {
        node = static_cast<Node*>(ZrAllocator::AllocNoFail(sizeof(Node), alignof(Node)));
        m_uNodeCount.fetch_add(1, std::memory_order_relaxed);
    }
    object->IncRefCount();
    node->m_pObject = object;
    m_kPending.Push(node);
}

void ZrDeferredRelease::FreeNode(Node* node)
{
    ZrAllocator::Free(node);
    m_uNodeCount.fetch_sub(1, std::memory_order_relaxed);
}

void ZrDeferredRelease::Flush()
{
    Node* node = static_cast<Node*>(m_kPending.TakeAll());
    while (node) {
        Node* next = reinterpret_cast<Node*>(node->m_kLink.m_pNext);
        EnRefObject* object = node->m_pObject;
        node->m_pObject = nullptr;
        object->DecRefCount();
        if (m_uNodeCount.load(std::memory_order_relaxed) < s_uCacheMaxSize)
            m_kFree.Push(node);
        else
            FreeNode(node);
        node = next;
    }
}

void ZrDeferredRelease::Clear()
{
    Node* node = static_cast<Node*>(m_kPending.TakeAll());
    while (node) {
        Node* next = reinterpret_cast<Node*>(node->m_kLink.m_pNext);
        node->m_pObject->DecRefCount();
        FreeNode(node);
        node = next;
    }
    node = static_cast<Node*>(m_kFree.TakeAll());
    while (node) {
        Node* next = reinterpret_cast<Node*>(node->m_kLink.m_pNext);
        FreeNode(node);
        node = next;
    }
}
