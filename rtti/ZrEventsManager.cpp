// ZrEventsManager: label map, pending subscription requests, the heap of queued messages with its counting
// semaphore, delivery, shutdown, the start-up steps and the descriptor with its script members.
#include "rtti/ZrEventsManager.h"

#include "core/ZrAllocator.h"
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"

#include <climits>
#include <cstring>
#include <new>

ZrEventsManager* ZrEventsManager::s_pInstance = nullptr;

namespace
{
constexpr const char* REFUSED_TEXT = "Cannot queue a new message while shutting down.\n";

// Messages move inside the heap as plain bytes: a message holds no pointer into itself, and moving it this way
// keeps its data reference where copy-and-destroy would add and drop one.
void Relocate(ZrEventMessage* to, ZrEventMessage* from)
{
    std::memcpy(static_cast<void*>(to), static_cast<const void*>(from), sizeof(ZrEventMessage));
}

void CreateManager()
{
    ZrEventsManager::Create();
}

void DestroyManager()
{
    ZrEventsManager::Destroy();
}

struct EventsManagerSteps
{
    EventsManagerSteps()
    {
        ZrCoreLibraryModule::SetStartStep(ZrCoreLibraryModule::START_EVENTS_MANAGER, CreateManager);
        ZrCoreLibraryModule::SetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_EVENTS_MANAGER, DestroyManager);
    }
} s_kEventsManagerSteps;
} // namespace

//-----------------------------------------------------------------------------
// Life
//-----------------------------------------------------------------------------

void ZrEventsManager::Create()
{
    if (s_pInstance)
        return;
    void* memory = ZrAllocator::Alloc(sizeof(ZrEventsManager), alignof(ZrEventsManager));
    if (!memory) {
        ZR_LOG_ERROR("ZrEventsManager: cannot create the events manager\n");
        return;
    }
    s_pInstance = new (memory) ZrEventsManager;
}

void ZrEventsManager::Destroy()
{
    ZrEventsManager* manager = s_pInstance;
    if (!manager)
        return;
    s_pInstance = nullptr;
    manager->~ZrEventsManager();
    ZrAllocator::Free(manager);
}

ZrEventsManager::ZrEventsManager()
{
    BuildLabelMap();
}

ZrEventsManager::~ZrEventsManager()
{
    ApplyPendingSubscriptions();
    DestroyQueued();
    ZrAllocator::Free(m_pQueue);
    m_pQueue = nullptr;
    m_uQueueCapacity = 0;
    while (m_kQueuedCount.Acquire(0)) {
    }
    ZrAllocator::Free(m_pLabels);
    m_pLabels = nullptr;
}

void ZrEventsManager::BuildLabelMap()
{
    if (u32 dropped = ZrEventId::GetDroppedCount())
        ZR_LOG_ERROR("ZrEventsManager: the event-id table is full, %u ids are unknown by label\n", dropped);
    u32 ids = ZrEventId::GetCount();
    u32 capacity = 16;
    while (capacity < ids * 2)
        capacity *= 2;
    m_pLabels = static_cast<LabelSlot*>(ZrAllocator::Alloc(capacity * sizeof(LabelSlot), alignof(LabelSlot)));
    if (!m_pLabels) {
        ZR_LOG_ERROR("ZrEventsManager: out of memory for the label map\n");
        return;
    }
    std::memset(static_cast<void*>(m_pLabels), 0, capacity * sizeof(LabelSlot));
    m_uLabelCapacity = capacity;
    for (u32 i = 0; i < ids; ++i) {
        ZrEventId* id = ZrEventId::GetAt(i);
        if (!id->m_pLabel)
            continue;
        // A second id with a label already present is not added: the first one keeps the label.
        for (u32 slot = ZrLabel8::HashName(id->m_pLabel) & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
            if (!m_pLabels[slot].m_pLabel) {
                m_pLabels[slot] = {id->m_pLabel, id};
                ++m_uLabelCount;
                break;
            }
            if (std::strcmp(m_pLabels[slot].m_pLabel, id->m_pLabel) == 0)
                break;
        }
    }
}

ZrEventId* ZrEventsManager::GetEventIdByLabel(const char* label) const
{
    if (!label || !m_pLabels)
        return nullptr;
    u32 mask = m_uLabelCapacity - 1;
    for (u32 slot = ZrLabel8::HashName(label) & mask;; slot = (slot + 1) & mask) {
        const LabelSlot& s = m_pLabels[slot];
        if (!s.m_pLabel)
            return nullptr;
        if (std::strcmp(s.m_pLabel, label) == 0)
            return s.m_pEventId;
    }
}

//-----------------------------------------------------------------------------
// Subscriptions
//-----------------------------------------------------------------------------

void ZrEventsManager::QueueRequest(const ZrEventId* eventId, const ZrEventDelegate& d, u32 operation)
{
    void* memory = ZrAllocator::Alloc(sizeof(Request), alignof(Request));
    if (!memory) {
        ZR_LOG_ERROR("ZrEventsManager: out of memory queueing a subscription for %s\n",
                     eventId && eventId->m_pLabel ? eventId->m_pLabel : "");
        return;
    }
    Request* request = new (memory) Request{nullptr, eventId, d, operation};
    ZrMutexScope scope(m_kSubscriptionMutex);
    if (m_pPendingTail)
        m_pPendingTail->m_pNext = request;
    else
        m_pPendingHead = request;
    m_pPendingTail = request;
}

void ZrEventsManager::Subscribe(const ZrEventId* eventId, const ZrEventDelegate& d)
{
    QueueRequest(eventId, d, 1);
}

void ZrEventsManager::Unsubscribe(const ZrEventId* eventId, const ZrEventDelegate& d)
{
    QueueRequest(eventId, d, 0);
}

void ZrEventsManager::ApplyPendingSubscriptions()
{
    Request* request;
    {
        ZrMutexScope scope(m_kSubscriptionMutex);
        request = m_pPendingHead;
        m_pPendingHead = m_pPendingTail = nullptr;
    }
    // The set runs on the main thread only; the lock guards the request list, which is detached now.
    while (request) {
        auto key = reinterpret_cast<ZrDelegateSet::Key>(request->m_pEventId);
        if (request->m_uOperation == 1)
            m_kSubscriptions.AddByKey(key, request->m_kDelegate);
        else
            m_kSubscriptions.RemoveByKey(key, request->m_kDelegate);
        Request* next = request->m_pNext;
        ZrAllocator::Free(request);
        request = next;
    }
}

u32 ZrEventsManager::GetSubscriberCount(const ZrEventId* eventId) const
{
    return m_kSubscriptions.GetCount(reinterpret_cast<ZrDelegateSet::Key>(eventId));
}

u32 ZrEventsManager::GetPendingCount()
{
    ZrMutexScope scope(m_kSubscriptionMutex);
    u32 n = 0;
    for (Request* r = m_pPendingHead; r; r = r->m_pNext)
        ++n;
    return n;
}

//-----------------------------------------------------------------------------
// Queue
//-----------------------------------------------------------------------------

void ZrEventsManager::Swap(u32 a, u32 b)
{
    alignas(ZrEventMessage) unsigned char held[sizeof(ZrEventMessage)];
    auto* temp = reinterpret_cast<ZrEventMessage*>(held);
    Relocate(temp, &m_pQueue[a]);
    Relocate(&m_pQueue[a], &m_pQueue[b]);
    Relocate(&m_pQueue[b], temp);
}

void ZrEventsManager::SiftUp(u32 index)
{
    while (index > 0) {
        u32 parent = (index - 1) / 2;
        if (m_pQueue[parent].m_iPriority >= m_pQueue[index].m_iPriority)
            break;
        Swap(parent, index);
        index = parent;
    }
}

void ZrEventsManager::SiftDown(u32 index)
{
    for (;;) {
        u32 largest = index;
        u32 left = index * 2 + 1;
        u32 right = left + 1;
        if (left < m_uQueueCount && m_pQueue[left].m_iPriority > m_pQueue[largest].m_iPriority)
            largest = left;
        if (right < m_uQueueCount && m_pQueue[right].m_iPriority > m_pQueue[largest].m_iPriority)
            largest = right;
        if (largest == index)
            return;
        Swap(index, largest);
        index = largest;
    }
}

bool ZrEventsManager::PostMessage(const ZrEventMessage& message)
{
    ZrMutexScope scope(m_kQueueMutex);
    if (m_bShuttingDown)
        return false;
    if (m_uQueueCount == m_uQueueCapacity) {
        u32 capacity = m_uQueueCapacity ? m_uQueueCapacity * 2 : 32;
        auto* grown = static_cast<ZrEventMessage*>(
            ZrAllocator::Alloc(capacity * static_cast<u32>(sizeof(ZrEventMessage)), alignof(ZrEventMessage)));
        if (!grown) {
            ZR_LOG_ERROR("ZrEventsManager: out of memory queueing a message\n");
            return false;
        }
        for (u32 i = 0; i < m_uQueueCount; ++i)
            Relocate(&grown[i], &m_pQueue[i]);
        ZrAllocator::Free(m_pQueue);
        m_pQueue = grown;
        m_uQueueCapacity = capacity;
    }
    new (&m_pQueue[m_uQueueCount]) ZrEventMessage(message);
    SiftUp(m_uQueueCount++);
    m_kQueuedCount.Release(1);
    return true;
}

bool ZrEventsManager::Pop(ZrEventMessage* out)
{
    ZrMutexScope scope(m_kQueueMutex);
    // A unit taken while ShutdownQueue emptied the heap finds nothing.
    if (m_uQueueCount == 0)
        return false;
    *out = m_pQueue[0];
    m_pQueue[0].~ZrEventMessage();
    if (--m_uQueueCount > 0) {
        Relocate(&m_pQueue[0], &m_pQueue[m_uQueueCount]);
        SiftDown(0);
    }
    return true;
}

void ZrEventsManager::DispatchQueuedMessages()
{
    if (!m_kQueuedCount.Acquire(0))
        return;
    ZrEventMessage message;
    if (!Pop(&message))
        return;
    ApplyPendingSubscriptions();
    for (;;) {
        DispatchMessage(message);
        // Drop the data now: a delivered message keeps nothing alive.
        message = ZrEventMessage();
        if (!m_kQueuedCount.Acquire(0) || !Pop(&message))
            return;
    }
}

void ZrEventsManager::DispatchMessage(const ZrEventMessage& message)
{
    m_kSubscriptions.Invoke(reinterpret_cast<ZrDelegateSet::Key>(message.m_pEventId), message);
}

void ZrEventsManager::RaiseEvent(ZrEventMessage* message, bool queue)
{
    if (!message) {
        ZR_LOG_ERROR("ZrEventsManager::RaiseEvent: no message\n");
        return;
    }
    if (queue) {
        if (!PostMessage(*message))
            ZR_LOG_WARNING("%s", REFUSED_TEXT);
        return;
    }
    ApplyPendingSubscriptions();
    DispatchMessage(*message);
}

void ZrEventsManager::DestroyQueued()
{
    for (u32 i = 0; i < m_uQueueCount; ++i)
        m_pQueue[i].~ZrEventMessage();
    m_uQueueCount = 0;
}

void ZrEventsManager::ShutdownQueue()
{
    {
        ZrMutexScope scope(m_kQueueMutex);
        m_bShuttingDown = true;
        DestroyQueued();
    }
    while (m_kQueuedCount.Acquire(0)) {
    }
}

void ZrEventsManager::Shutdown()
{
    ApplyPendingSubscriptions();
    ShutdownQueue();
}

u32 ZrEventsManager::GetQueuedCount()
{
    ZrMutexScope scope(m_kQueueMutex);
    return m_uQueueCount;
}

bool ZrEventsManager::IsShuttingDown()
{
    ZrMutexScope scope(m_kQueueMutex);
    return m_bShuttingDown;
}

//-----------------------------------------------------------------------------
// Object events
//-----------------------------------------------------------------------------

void QueueObjectEvent(ZrRttiVirtualObject* object)
{
    ZrEventsManager* manager = ZrEventsManager::Instance();
    ZrEventId* id = manager ? manager->GetEventIdByLabel("ZR_GAME_MATCH_USER_COMMAND_OFF") : nullptr;
    if (!id) {
        ZR_LOG_ERROR("QueueObjectEvent: no event ZR_GAME_MATCH_USER_COMMAND_OFF to queue\n");
        return;
    }
    ZrEventMessage message(id, object);
    message.m_iPriority = INT_MIN;
    if (!manager->PostMessage(message))
        ZR_LOG_WARNING("%s", REFUSED_TEXT);
}

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------

namespace
{
// One instance, made by the start-up: the descriptor never creates, copies or destroys one.
constexpr u16 FLAGS_SINGLETON = 15;

void BuildEventsManager(ZrRttiGenericClass* type)
{
    using M = ZrEventsManager;
    ZrRttiRegisterStaticFunction<&M::Instance>(type, "Instance");
    ZrRttiRegisterMethod<M, &M::RaiseEvent>(type, "RaiseEvent");
    ZrRttiRegisterMethod<M, &M::GetEventIdByLabel>(type, "GetEventIdByLabel");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrEventsManager, "ZrEventsManager", ZrRttiObject, RTTI_MODULE_CORE, 129, FLAGS_SINGLETON,
                     BuildEventsManager)
