// ZrReplayTimeLine: one replayed entity's time-ordered events (its transform samples or its animation operations),
// trimmed to the replay window while live and handed, step by step, to the interface that plays them back. The
// interface base holds what every kind of replay shares: the registration of its time line, the events active in
// the current and previous playback step, and the owner's update after the replay moved it.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrTransform.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

class ZrEngineControllerManager;
class ZrEntity;
class ZrReplayTimeLineInterface;
class ZrReplayTimeLineManagerComponent;
class ZrReplayTransformOptimizer;
class ZrUpdateContext;

// The vocabulary of time-line types; the holder has no members.
class ZrReplayTimeLineTypes : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum : i32
    {
        TYPE_ANIMATION = 0,
        TYPE_TRANSFORM = 1,
        TYPE_STATE_MACHINE = 2,
        TYPE_NONE = 3,
    };
};

class ZrReplayTimeLineEvent : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Starts at or before t, and is open or ends after t.
    bool IsActiveAt(f32 t) const { return m_fStart <= t && (!m_bClosed || t < m_fEnd); }

    i32 m_iId = 0;
    i32 m_iKind = -1;
    f32 m_fStart = 0.0f;
    f32 m_fEnd = 0.0f;
    bool m_bClosed = false;
};

// Id and kind are the channel: 1 translation, 2 rotation.
class ZrReplayTimeLineEventTransform : public ZrReplayTimeLineEvent
{
public:
    enum : i32
    {
        CHANNEL_TRANSLATION = 1,
        CHANNEL_ROTATION = 2,
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrTransform m_kTransform = ZrTransform::Zero();
};

class ZrReplayTimeLineEventAnimation : public ZrReplayTimeLineEvent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The step curve's weight at t: the last point at or before t, else the first point (0 without points).
    f32 WeightAt(f32 t) const;
    // Appends a point; a point at the time of the last replaces it, and an unchanged weight adds nothing.
    void AddWeight(f32 time, f32 weight);
    // Drops the points before oldest but the last one before it, so the weight inside the window is unchanged.
    void TrimWeights(f32 oldest);

    ZrTransform m_kRootTransform = ZrTransform::Zero();
    ZrString8 m_strSequenceName;
    i32 m_iPriority = 0;
    f32 m_fEaseIn = 0.0f;
    i32 m_iSyncId = -1;
    ZrString8 m_strSyncName;
    f32 m_fFrequency = 1.0f;
    f32 m_fStartFrame = 0.0f;
    bool m_bFlagA = false;
    bool m_bFlagB = false;
    i32 m_iSourceId = -1;
    ZrString8 m_strSecondName;
    f32 m_afParameters[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<std::pair<f32, f32>> m_kWeights;
};

class ZrReplayTimeLine : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrReplayTimeLine(i32 type, const ZrString8& name) : m_iType(type), m_strName(name) {}
    ~ZrReplayTimeLine() override;
    ZrReplayTimeLine(const ZrReplayTimeLine&) = delete;
    ZrReplayTimeLine& operator=(const ZrReplayTimeLine&) = delete;

    void AppendEvent(ZrReplayTimeLineEvent* event);
    void AppendEvent(ZrRefPtr<ZrReplayTimeLineEvent>&& event);
    // The first open event of the id (of the event itself) ends at time; nothing when there is none.
    void CloseOpenEvent(i32 id, f32 time);
    void CloseEvent(ZrReplayTimeLineEvent* event, f32 time);
    // The first event of the id, or the n-th further one after it.
    ZrReplayTimeLineEvent* FindEventById(i32 id, u32 n = 0) const;
    // The first event after current that starts at or after time, of the kind (any kind for -1); null when current
    // is absent or last.
    ZrReplayTimeLineEvent* FindNextEvent(const ZrReplayTimeLineEvent* current, f32 time, i32 kind) const;
    ZrReplayTimeLineEvent* GetEventAt(u32 index) const;
    u32 GetEventCount() const { return u32(m_kEvents.size()); }
    // Releases every event.
    void Clear();
    // A transform event reset to its defaults: one the window let go when nothing else held it, else a new one
    // (a match records two a step for each player; reusing them spares the allocator and the cold memory).
    ZrRefPtr<ZrReplayTimeLineEvent> MakeTransformEvent();

    // One step: in playback the active events go to the interface, which applies them (the first step after the
    // switch only begins playback); otherwise, while recording, closed events that ended before the window go.
    void Update(ZrReplayTimeLineManagerComponent* manager, bool switched, ZrUpdateContext& context);
    // Back to live: the owner's replay component hears of it.
    void EndPlayback();

    i32 GetType() const { return m_iType; }
    const ZrString8& GetName() const { return m_strName; }
    ZrEntity* GetOwner() const { return m_pOwner; }
    void SetOwner(ZrEntity* owner) { m_pOwner = owner; }
    ZrReplayTimeLineInterface* GetInterface() const { return m_pInterface; }
    void SetInterface(ZrReplayTimeLineInterface* replay) { m_pInterface = replay; }
    bool IsPlaying() const { return m_bPlaying; }
    bool IsBeginPending() const { return m_bBeginPending; }
    // Points of the weight curves of the animation events, for the window bound.
    u32 CountWeightPoints() const;

private:
    // An event of the queue became closed (once per place it holds in the queue).
    void OnEventClosed(ZrReplayTimeLineEvent* event);
    // Closes the open event at the index of the open list.
    void CloseOpenAt(size_t index, f32 time);
    void TrimBefore(f32 oldest);

    // Keeps an expired event for reuse when it is a transform event nobody else holds; else lets it go.
    void Recycle(ZrRefPtr<ZrReplayTimeLineEvent>& event);

    i32 m_iType;
    std::deque<ZrRefPtr<ZrReplayTimeLineEvent>> m_kEvents;
    std::vector<ZrRefPtr<ZrReplayTimeLineEvent>> m_kSpareTransforms;
    // The open events in queue order: closing searches them, not the whole queue.
    std::vector<ZrReplayTimeLineEvent*> m_kOpen;
    // The ends of the held closed events: a step removes as many events as ends fell out of the window, and looks
    // no further into the queue than the last of them. Ends closed in time order queue up; the others go on a heap.
    std::deque<f32> m_kOrderedEnds;
    std::priority_queue<f32, std::vector<f32>, std::greater<f32>> m_kClosedEnds;
    // While the starts are in order, playback looks from the first event still active at the cursor's time on: every
    // event before it has ended by then.
    bool m_bStartsOrdered = true;
    size_t m_uPlayCursor = 0;
    f32 m_fPlayCursorTime = 0.0f;
    ZrReplayTimeLineInterface* m_pInterface = nullptr;
    ZrString8 m_strName;
    ZrEntity* m_pOwner = nullptr;
    bool m_bPlaying = false;
    bool m_bBeginPending = false;
};

class ZrReplayTimeLineInterface : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrReplayTimeLineInterface(ZrReplayTimeLineManagerComponent* manager, ZrEntity* owner)
        : m_pManager(manager), m_pOwner(owner)
    {
    }
    ~ZrReplayTimeLineInterface() override;
    ZrReplayTimeLineInterface(const ZrReplayTimeLineInterface&) = delete;
    ZrReplayTimeLineInterface& operator=(const ZrReplayTimeLineInterface&) = delete;

    virtual void BeginPlayback();
    virtual void AddActiveEvent(ZrUpdateContext& context, ZrReplayTimeLineEvent* event);
    // The owner's update at the replay time, when this interface updates its owner.
    virtual void Apply(ZrUpdateContext& context);
    virtual void SetControllerManager(ZrEngineControllerManager*) {}
    // The time line let its events go: nothing may point at them any more.
    virtual void OnEventsCleared();
    virtual bool IsStateUnchanged() { return true; }

    void RegisterTimeLine(i32 type, const ZrString8& name);
    void UnregisterTimeLine();
    // The manager goes first (a level's components are freed in any order): nothing is asked of it afterwards.
    void ForgetManager()
    {
        m_pManager = nullptr;
        m_bRegistered = false;
    }
    void StartPlaybackStep();
    f32 GetReplayTime() const;
    // Recording does nothing while this is true.
    bool IsPlayingBack() const;
    void AppendEvent(ZrReplayTimeLineEvent* event);
    void AppendEvent(ZrRefPtr<ZrReplayTimeLineEvent>&& event);
    void CloseOpenEvent(i32 id, f32 time);
    void CloseEvent(ZrReplayTimeLineEvent* event, f32 time);
    void AddDependentEntity(ZrEntity* entity) { m_kDependents.push_back(entity); }

    bool IsRegistered() const { return m_bRegistered; }
    ZrReplayTimeLine* GetTimeLine() const { return m_kTimeLine.Get(); }
    ZrEntity* GetOwner() const { return m_pOwner; }
    ZrReplayTimeLineManagerComponent* GetManagerComponent() const { return m_pManager; }
    const std::vector<ZrReplayTimeLineEvent*>& GetCurrentEvents() const { return m_kCurrent; }
    const std::vector<ZrReplayTimeLineEvent*>& GetPreviousEvents() const { return m_kPrevious; }
    i32 GetAddedCount() const { return m_iAdded; }
    f32 GetLastAppliedTime() const { return m_fLastApplied; }
    void SetLastAppliedTime(f32 time) { m_fLastApplied = time; }
    bool GetUpdateOwner() const { return m_bUpdateOwner; }
    void SetUpdateOwner(bool update) { m_bUpdateOwner = update; }
    ZrReplayTransformOptimizer* GetOptimizer() const;
    // The optimizer, made on first use.
    ZrReplayTransformOptimizer* GetOrCreateOptimizer();

protected:
    ZrReplayTimeLineManagerComponent* m_pManager;
    ZrEntity* m_pOwner;
    bool m_bRegistered = false;
    ZrRefPtr<ZrReplayTimeLine> m_kTimeLine;
    i32 m_iAdded = 0;
    std::vector<ZrReplayTimeLineEvent*> m_kPrevious;
    std::vector<ZrReplayTimeLineEvent*> m_kCurrent;
    f32 m_fLastApplied = 0.0f;
    bool m_bUpdateOwner = false;
    std::vector<ZrEntity*> m_kDependents;
    ZrRefPtr<ZrRefObject> m_kOptimizer;
};
