// ZrEventsManager: the one dispatcher of event messages: a priority queue any thread may post to, delivered on the
// main thread to the delegates subscribed under each event id; subscription changes are queued and applied at
// defined points so delivery never sees a half-changed list.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrSemaphore.h"
#include "rtti/ZrDelegateSet.h"
#include "rtti/ZrEventId.h"
#include "rtti/ZrEventMessage.h"

class ZrEventsManager : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // Made by the core start-up after static initialisation has filled the event-id table; null before and after.
    static ZrEventsManager* Instance() { return s_pInstance; }
    static void Create();
    static void Destroy();

    // Any thread: queue a request, applied at the next ApplyPendingSubscriptions.
    void Subscribe(const ZrEventId* eventId, const ZrEventDelegate& d);
    void Unsubscribe(const ZrEventId* eventId, const ZrEventDelegate& d);
    // Applies the requests in the order they were made.
    void ApplyPendingSubscriptions();

    // Any thread. False once shutdown has begun (the poster logs it); the queue keeps its own copy.
    bool PostMessage(const ZrEventMessage& message);
    // Main thread, once per update step: delivers what is queued, highest priority first, including messages that
    // handlers post meanwhile.
    void DispatchQueuedMessages();
    // Calls every delegate of the message's id on this thread.
    void DispatchMessage(const ZrEventMessage& message);
    // Queued (logging a refusal) or delivered at once.
    void RaiseEvent(ZrEventMessage* message, bool queue);
    // Byte-exact; null when no id carries the label.
    ZrEventId* GetEventIdByLabel(const char* label) const;

    // Refuses further posts and drops what is queued.
    void ShutdownQueue();
    // Applies pending requests, then ShutdownQueue; the application calls it before its managers go.
    void Shutdown();

    u32 GetQueuedCount();
    u32 GetQueuedUnits() const { return m_kQueuedCount.GetUnits(); }
    bool IsShuttingDown();
    u32 GetSubscriberCount(const ZrEventId* eventId) const;
    u32 GetPendingCount();
    u32 GetLabelCount() const { return m_uLabelCount; }

    ZrEventsManager();
    ~ZrEventsManager();
    ZrEventsManager(const ZrEventsManager&) = delete;
    ZrEventsManager& operator=(const ZrEventsManager&) = delete;

private:
    struct LabelSlot
    {
        const char* m_pLabel;
        ZrEventId* m_pEventId;
    };
    struct Request
    {
        Request* m_pNext;
        const ZrEventId* m_pEventId;
        ZrEventDelegate m_kDelegate;
        u32 m_uOperation; // 0 unsubscribe, 1 subscribe
    };

    void BuildLabelMap();
    void QueueRequest(const ZrEventId* eventId, const ZrEventDelegate& d, u32 operation);
    bool Pop(ZrEventMessage* out);
    void SiftUp(u32 index);
    void SiftDown(u32 index);
    void Swap(u32 a, u32 b);
    void DestroyQueued();

    // Label map: open addressing over a power-of-two table.
    LabelSlot* m_pLabels = nullptr;
    u32 m_uLabelCapacity = 0;
    u32 m_uLabelCount = 0;

    ZrDelegateSet m_kSubscriptions;

    // Heap ordered on priority, greatest on top.
    ZrEventMessage* m_pQueue = nullptr;
    u32 m_uQueueCount = 0;
    u32 m_uQueueCapacity = 0;
    ZrMutex m_kQueueMutex;
    ZrSemaphore m_kQueuedCount;
    bool m_bShuttingDown = false;

    ZrMutex m_kSubscriptionMutex;
    Request* m_pPendingHead = nullptr;
    Request* m_pPendingTail = nullptr;

    static ZrEventsManager* s_pInstance;
};

// Posts "ZR_GAME_MATCH_USER_COMMAND_OFF" at the lowest priority with a handle on object.
void QueueObjectEvent(ZrRttiVirtualObject* object);
