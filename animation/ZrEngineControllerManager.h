// ZrEngineControllerManager: the game's owner of one animated entity's engine controller manager
// (EnControllerManager): the sequence data registered by name, the activations of every kind wrapped in
// ZrEngineControllerSequence, the active list and the saved one that waits while a replay plays on a fresh engine
// manager, the sound tags handed to listeners, the accumulated root motion, and the program-wide recursive animation
// lock every operation runs under.
#pragma once

#include "animation/ZrEngineControllerSequence.h"
#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "engine/animation/EnControllerManager.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrTransform.h"

#include <unordered_map>
#include <vector>

class EnAVObject;
class EnNode;
class ZrEntity;
class ZrSceneGraphNode;
class ZrUpdateContext;

class ZrEngineControllerManager;

// One activation as the replay records it.
struct ZrAnimationReplayActivation
{
    enum EKind : u32 { KIND_ACTIVATION = 0, KIND_BLEND = 1, KIND_MORPH = 2 };
    EKind m_eKind = KIND_ACTIVATION;
    i32 m_iId = 0;
    f32 m_fTime = 0.0f;
    ZrString8 m_strName;
    ZrString8 m_strSourceName; // blends and morphs
    i32 m_iSourceId = 0;
    ZrString8 m_strPartnerName;
    i32 m_iPartnerId = 0;
    i32 m_iPriority = 0;
    f32 m_fWeight = 1.0f, m_fSourceWeight = 1.0f;
    f32 m_fEaseIn = 0.0f; // the blend's or morph's duration
    f32 m_fFrequency = -1.0f;
    f32 m_fStartFrame = 0.0f;
    bool m_bBlendIn = false, m_bHoldStartFrame = false;
    ZrTransform m_kLocal; // the entity's node
};

// The replay interface a manager records into while it is not replaying. Null-able: until the entity's replay time
// line provides one, a manager has none unless it is given one.
class ZrAnimationReplayInterface
{
public:
    virtual ~ZrAnimationReplayInterface() = default;
    virtual bool IsReplaying() const = 0;
    // The activity's time while recording; false when the entity belongs to no activity.
    virtual bool GetActivityTime(f32& time) const = 0;
    virtual void RecordActivation(const ZrAnimationReplayActivation& activation) = 0;
    // keptTimes: last time, unbounded scaled time, last scaled time, offset, ease end time, start frame (-1 unkept).
    virtual void RecordReactivation(i32 id, f32 time, i32 priority, f32 weight, f32 easeIn, f32 frequency,
                                    f32 startFrame, bool blendIn, bool keepTimes, const f32 keptTimes[6]) = 0;
    virtual void RecordDeactivation(i32 id, f32 time, f32 easeOut, bool asTransition, bool holdCurrentFrame) = 0;
    virtual void RecordEnd(i32 id, f32 time) = 0;
    virtual void RecordWeight(i32 id, f32 weight, f32 time) = 0;
};

// Registered with each sequence data: a sequence that returns to state 0 is reported to the manager.
class ZrSequenceDeactivationListener : public EnSequenceStateListener
{
public:
    explicit ZrSequenceDeactivationListener(ZrEngineControllerManager* manager) : m_pManager(manager) {}
    void OnStateChanged(EnControllerSequence* sequence, u32 state) override;

private:
    ZrEngineControllerManager* m_pManager; // not owned
};

class ZrEngineControllerManager : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Over the node's engine object (a node-less manager animates an empty node of its own, on its own clock, which
    // each update advances by the step), for the entity, at the time. Asked for cumulative animation, the manager is cumulative
    // only when an accumulation root is found under the node.
    ZrEngineControllerManager(ZrEntity* entity, ZrSceneGraphNode* node, bool cumulative, f32 time);
    ~ZrEngineControllerManager() override;

    // The program-wide recursive animation lock.
    static ZrRecursiveLock& GetAnimationLock();
    // The animation lock held for one scope; inner calls of the same thread then take the lock's cheap path.
    struct AnimationScope
    {
        AnimationScope() { GetAnimationLock().Enter(); }
        ~AnimationScope() { GetAnimationLock().Leave(); }
        AnimationScope(const AnimationScope&) = delete;
        AnimationScope& operator=(const AnimationScope&) = delete;
    };

    //--- queries
    f32 GetTime() const { return m_fTime; }
    bool IsCumulative() const { return m_bCumulative; }
    ZrEntity* GetEntity() const { return m_pEntity; }
    // The node animated; null once detached or released.
    ZrSceneGraphNode* GetNode() const { return m_pNode; }
    bool IsReleased() const { return m_bReleased; }
    bool IsReplaying() const { return m_spSavedEngine != nullptr; }
    u32 GetUpdateCount() const { return m_uUpdates; }
    EnControllerManager* GetEngineManager() const { return m_spEngine; }
    EnMultiTargetPoseHandler* GetPoseHandler() const;
    ZrAnimationReplayInterface* GetReplayInterface() const { return m_pReplay; }
    void SetReplayInterface(ZrAnimationReplayInterface* replay) { m_pReplay = replay; }
    // The replay interface when it records (exists and is not replaying), else null.
    ZrAnimationReplayInterface* GetRecordingInterface() const;
    u32 GetSequenceCount() const;
    // Null when the index is not below the count.
    ZrEngineControllerSequence* GetSequenceAt(u32 index) const;
    ZrEngineControllerSequence* FindSequenceById(i32 id) const;
    u32 GetSavedSequenceCount() const;
    ZrEngineSequenceData* FindSequenceData(const char* name) const;
    u32 GetSequenceDataCount() const;
    u32 NextActivationId();
    bool HasSeenDeactivation() const { return m_bSeenDeactivation; }

    //--- set-up
    // True when the data is, or already was, registered; false when the engine refuses it.
    bool AddSequenceData(ZrEngineSequenceData* data);
    // Listeners are asked in the order they registered; one is registered once.
    void AddTagListener(ZrAnimationTagListener* listener);
    void RemoveTagListener(ZrAnimationTagListener* listener);

    //--- activation: the new sequence, or null without data of that name or when the engine refuses. A time of -1
    // is none: the manager's time and the engine's activation id; a given time takes the given id.
    ZrEngineControllerSequence* ActivateSequenceByName(const char* name, i32 priority, f32 weight, f32 easeInTime,
                                                       i32 partnerId, const char* partnerName, f32 frequency,
                                                       f32 startFrame, f32 time, i32 id);
    ZrEngineControllerSequence* ActivateSequence(ZrEngineSequenceData* data, i32 priority, f32 weight, f32 easeInTime,
                                                 f32 frequency, f32 startFrame, f32 time = -1.0f);
    ZrEngineControllerSequence* ActivateSequenceEx(const char* name, i32 priority, f32 weight, f32 easeInTime,
                                                   i32 partnerId, const char* partnerName, f32 frequency,
                                                   f32 startFrame, bool blendIn, bool holdStartFrame, f32 time,
                                                   i32 id);
    ZrEngineControllerSequence* BlendFromSequence(i32 sourceId, const char* sourceName, const char* destinationName,
                                                  f32 duration, f32 destinationStartTime, f32 sourceWeight,
                                                  f32 destinationWeight, i32 partnerId, const char* partnerName,
                                                  f32 frequency, f32 time, i32 priority = 0);
    // The priority is the blended-in sequence's: the keyframe sequence players blend with their entries' priorities.
    ZrEngineControllerSequence* BlendFromSequenceWrapper(ZrEngineControllerSequence* source,
                                                         ZrEngineSequenceData* destination, f32 duration,
                                                         f32 destinationStartTime, f32 sourceWeight,
                                                         f32 destinationWeight, f32 frequency, f32 time,
                                                         i32 priority = 0);
    ZrEngineControllerSequence* MorphFromSequence(i32 sourceId, const char* sourceName, const char* destinationName,
                                                  f32 duration, i32 priority, f32 sourceWeight, f32 destinationWeight,
                                                  f32 frequency, f32 time, i32 id);
    ZrEngineControllerSequence* MorphFromSequenceWrapper(ZrEngineControllerSequence* source,
                                                         ZrEngineSequenceData* destination, f32 duration, i32 priority,
                                                         f32 sourceWeight, f32 destinationWeight, f32 frequency,
                                                         f32 time);

    //--- deactivation and removal
    // The wrappers stay in the active list until the next update removes them.
    void DeactivateAll(f32 easeOutTime);
    void RemoveAllSequences();
    void OnSequenceDeactivated(EnControllerSequence* sequence);
    // A fresh engine sequence of the data, started under the lock, with the wrapper listed as active again (its
    // stopped engine sequence was retired and plays no more); null when the engine cannot start it.
    EnControllerSequence* RestartRetired(ZrEngineControllerSequence* wrapper, EnSequenceData* data, i32 priority,
                                         f32 weight, f32 easeInTime, f32 frequency, f32 startFrame, bool blendIn);
    // Drops the wrappers whose sequence stopped, first firing their pending sound ends.
    void RemoveStopped();

    //--- update and tags
    // While recording in an activity, the time becomes the activity's.
    void SyncTime();
    // The time becomes the context's; the engine manager updates at it (the scene's controller pass may repeat it),
    // the stopped sequences go, the others' sound tags fire.
    void Update(ZrUpdateContext& context);
    // Only sound and sound-end tags reach the listeners, up to the first that handles it; whether one did.
    bool DispatchTag(ZrEngineSequenceDataTag* tag);

    //--- replay switching
    void BeginReplay();
    void EndReplay();

    // Leaves the node's controllers; the manager animates nothing after it.
    void DetachFromNode();
    // Final: ends a replay (warning), forgets node, entity, data, sequences and listeners, drops the engine
    // managers. The counted release keeps its name beside it.
    void Release();
    using ZrRefObject::Release;

    // The accumulated root motion: the entity's placement. Setting it places the node (or the accumulation root when
    // it is the node; scale taken as its absolute value), and the gaits' root motion goes on from there; each update
    // takes the root motion gathered on the accumulation root onto it.
    ZrTransform GetAccumTransform() const;
    void SetAccumTransform(const ZrTransform& transform);
    EnNode* GetAccumRoot() const { return m_pAccumRoot; }
    // The placement of the accumulation root's parent under the manager's node, through which the root motion on
    // the accumulation root is seen as the entity's.
    ZrTransform AccumRootFrame() const;
    // Moves the root motion gathered on the accumulation root onto the node (the entity), the skeleton staying put;
    // when the root motion is not taken (the owner's AI places him), drops it, so the node stays where it was put.
    void TakeRootMotion();
    // The travel of the root motion dropped since the last call, in the placement's frame (the node's parent), and
    // zero from then on: an owner whose AI places him may still let one motion carry him by it.
    ZrVec3 TakeDroppedTravel();
    // Whether the gaits' root motion moves the node (true by default); only a cumulative manager gathers it.
    void SetRootMotionTaken(bool taken) { m_bTakeRootMotion = taken; }
    bool IsRootMotionTaken() const { return m_bCumulative && m_bTakeRootMotion; }
    // Depth first, parent before children: the first node with a child named after it plus " NonAccum".
    static EnNode* FindAccumRoot(EnAVObject* object);

private:
    using Activation = ZrAnimationReplayActivation;
    // Wraps the engine's new sequence at time t, with the given id when a time was given; records it.
    ZrEngineControllerSequence* Adopt(EnControllerSequence* sequence, f32 t, bool timeGiven, i32 id,
                                      Activation& record);
    EnControllerSequence* PartnerOf(i32 partnerId, const char* partnerName) const;
    // The common start of an activation, under the lock: false when nothing may be activated (no engine manager,
    // released, no name); else the clock caught up and t the activation's time (the given one, or the manager's).
    bool StartActivation(const char* name, f32 time, f32& t);
    // Activates engine data under the lock, after StartActivation: the sequence wrapped and recorded.
    ZrEngineControllerSequence* ActivateData(EnSequenceData* data, const char* name, i32 priority, f32 weight,
                                             f32 easeInTime, i32 partnerId, const char* partnerName, f32 frequency,
                                             f32 startFrame, bool blendIn, bool holdStartFrame, f32 t,
                                             bool timeGiven, i32 id);
    ZrTransform NodeTransform() const;
    static void DetachAll(std::vector<ZrRefPtr<ZrEngineControllerSequence>>& list);

    ZrSequenceDeactivationListener* m_pListener;
    std::unordered_map<u32, ZrRefPtr<ZrEngineSequenceData>> m_kData;
    std::vector<ZrRefPtr<ZrEngineControllerSequence>> m_kActive;
    std::vector<ZrRefPtr<ZrEngineControllerSequence>> m_kSaved;
    std::vector<ZrAnimationTagListener*> m_kTagListeners; // not owned
    EnPointer<EnControllerManager> m_spEngine;
    EnPointer<EnControllerManager> m_spSavedEngine;
    EnPointer<EnNode> m_spOwnTarget; // a node-less manager's target
    EnAVObject* m_pTarget = nullptr;  // held by the node or by the above
    ZrSceneGraphNode* m_pNode;
    ZrEntity* m_pEntity;
    ZrAnimationReplayInterface* m_pReplay = nullptr; // not owned
    f32 m_fTime;
    bool m_bReleased = false;
    bool m_bSeenDeactivation = false;
    bool m_bCumulative = false;
    bool m_bTakeRootMotion = true;
    u32 m_uUpdates = 0;
    EnNode* m_pAccumRoot = nullptr; // held by the node's engine tree
    ZrTransform m_kAccum;
    ZrVec3 m_vDroppedTravel{0.0f, 0.0f, 0.0f};
};

// The running sequences of an object condensed into sums, so that the replay recorder tells cheaply whether the set
// changed. The sums wrap.
struct ZrActiveSequenceSnapshot
{
    u32 m_uNameSum = 0;
    u32 m_uDataSum = 0;
    u32 m_uDataNameHashSum = 0;
    std::vector<u32> m_kNames;

    // Recomputed from the manager's running sequences; all zero without a manager.
    void Fill(const ZrEngineControllerManager* manager);
    void Release() { std::vector<u32>().swap(m_kNames); }
    // The same count of names and the same three sums; the names themselves are not compared.
    bool operator==(const ZrActiveSequenceSnapshot& other) const;
};
