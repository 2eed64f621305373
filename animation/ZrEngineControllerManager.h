// ZrEngineControllerManager: the owner of one animated entity's engine controller manager. Least form until the
// engine animation lands: it keeps the node it animates, the cumulative flag (honoured only where an accumulation
// root stands under the node), the animation time and the accumulated root-motion transform, and the list of its
// sequences with the callback that hears one stop; the sequences it activates run their time, moving nothing.
#pragma once

#include "animation/ZrEngineControllerSequence.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrTransform.h"

#include <vector>

class EnAVObject;
class EnNode;
class ZrEntity;
class ZrSceneGraphNode;
class ZrUpdateContext;

class ZrEngineControllerManager;

// Registered by the manager with each of its sequences: a sequence that stops is reported to the manager.
class ZrSequenceDeactivationCallback : public ZrSequenceActivationCallback
{
public:
    explicit ZrSequenceDeactivationCallback(ZrEngineControllerManager* manager) : m_pManager(manager) {}
    ~ZrSequenceDeactivationCallback() override { m_pManager = nullptr; }
    void ActivationChanged(ZrEngineControllerSequence* sequence, u32 newState) override;

private:
    ZrEngineControllerManager* m_pManager; // not owned
};

class ZrEngineControllerManager : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Over the node's engine object, for the entity, starting at the time. Asked for cumulative animation, the
    // manager is cumulative only when an accumulation root is found under the node.
    ZrEngineControllerManager(ZrEntity* entity, ZrSceneGraphNode* node, bool cumulative, f32 time);
    ~ZrEngineControllerManager() override;

    bool IsCumulative() const { return m_bCumulative; }
    f32 GetTime() const { return m_fTime; }
    ZrEntity* GetEntity() const { return m_pEntity; }
    // The node animated; null once detached or released.
    ZrSceneGraphNode* GetNode() const { return m_pNode; }
    bool IsReleased() const { return m_bReleased; }
    u32 GetUpdateCount() const { return m_uUpdates; }

    // The time becomes the context's update time; each running sequence plays on by the context's step, and the sound
    // tags it reached go to the tag listeners.
    void Update(ZrUpdateContext& context);
    // Leaves the node's controllers; the manager animates nothing after it.
    void DetachFromNode();
    // Final: forgets node and entity. The counted release keeps its name beside it.
    void Release();
    using ZrRefObject::Release;

    // The accumulated root motion. Setting it moves the accumulation root (scale taken as its absolute value).
    const ZrTransform& GetAccumTransform() const { return m_kAccum; }
    void SetAccumTransform(const ZrTransform& transform);
    EnNode* GetAccumRoot() const { return m_pAccumRoot; }

    //-----------------------------------------------------------------------------
    // sequences (under the program-wide recursive lock)
    //-----------------------------------------------------------------------------
    // The manager holds the sequence and listens to its state.
    void AddSequence(ZrEngineControllerSequence* sequence);
    u32 GetSequenceCount() const;
    // Null when the index is not below the count.
    ZrEngineControllerSequence* GetSequenceAt(u32 index) const;
    void OnSequenceDeactivated(ZrEngineControllerSequence* sequence);
    bool HasSeenDeactivation() const { return m_bSeenDeactivation; }
    // Plays the data from startTime (seconds into it) at the frequency (negative: 1); the new running sequence, held
    // by the manager, or null without data or after the release. Priority, weight and ease-in wait for blending: the
    // least form plays every sequence alone, moving nothing, its time running over its data's length.
    ZrEngineControllerSequence* ActivateSequence(ZrEngineSequenceData* data, i32 priority, f32 weight, f32 easeIn,
                                                 f32 frequency, f32 startTime);
    // Every running sequence stops (the blend time waits for blending too).
    void DeactivateAllSequences(f32 blendTime);
    // Drops the sequences that no longer run, first handing their pending sound ends to the tag listeners.
    void ReleaseInactiveSequences();

    //--- sound tags
    // Listeners are asked in the order they registered; one is registered once.
    void AddTagListener(ZrAnimationTagListener* listener);
    void RemoveTagListener(ZrAnimationTagListener* listener);
    // Only sound and sound-end tags reach the listeners, up to the first that handles it; whether one did.
    bool DispatchTag(ZrEngineSequenceDataTag* tag);

    // Depth first, parent before children: the first node with a child named after it plus " NonAccum".
    static EnNode* FindAccumRoot(EnAVObject* object);

private:
    ZrEntity* m_pEntity;
    ZrSceneGraphNode* m_pNode;
    EnNode* m_pAccumRoot = nullptr; // held by the node's engine tree
    ZrTransform m_kAccum;
    f32 m_fTime;
    u32 m_uUpdates = 0;
    bool m_bCumulative = false;
    bool m_bReleased = false;
    bool m_bSeenDeactivation = false;
    std::vector<ZrRefPtr<ZrEngineControllerSequence>> m_kSequences;
    std::vector<ZrAnimationTagListener*> m_kTagListeners; // not owned
    ZrSequenceDeactivationCallback* m_pDeactivationCallback;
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
