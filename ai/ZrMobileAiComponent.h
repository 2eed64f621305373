// ZrMobileAiComponent: the base of the components that move a club-world agent over the path graph (people and
// vehicles). It owns the movement states "wait" and "follow a path", the three state-data records (the derived class
// allocates them), the path from the agent to a target, the tagging of the graph nodes the agent occupies or is about
// to use, teleports onto suitable nodes, turning and the script queries. Following a path step by step is the derived
// classes'. Main thread only.
#pragma once

#include "ai/ZrPathGraph.h"
#include "core/ZrLabel.h"
#include "core/ZrMat3.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrFsmComponent.h"

#include <cfloat>
#include <vector>

class ZrEntity;
class ZrObject;
class ZrPathFindingComponent;
class ZrTargetVolume;
class ZrUpdateContext;

class ZrMobileAiComponent : public ZrFsmComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum PATH_MODE : i32
    {
        ADD_TARGET_NODE = 0,
        DO_NOT_ADD_TARGET_NODE = 1,
    };
    // The node index of a point that is no graph node.
    static constexpr u32 NO_NODE = 0xFFFF;

    // One state's data: the points still to follow (first first), the destination (the last point), a second vector
    // (the person's final direction), the path mode, a target object and the requested speed.
    struct StateData
    {
        std::vector<ZrPathNode::Point> m_kPath;
        ZrVec3 m_kDestination = ZrVec3(1.0f, 0.0f, 0.0f);
        // Unset (every component FLT_MAX) for none.
        ZrVec3 m_kTargetPosition = ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX);
        i32 m_iMode = 0;
        // Not owned.
        ZrEntity* m_pTargetEntity = nullptr;
        u32 m_uSpeedIndex = 13;
    };

    ZrMobileAiComponent();
    ~ZrMobileAiComponent() override;

    // The shared movement states.
    static const ZrFsmStateBase& WaitState();
    static const ZrFsmStateBase& FollowPathState();

    //--- the component hooks
    // The clock from the context; a step of 0 changes nothing else; otherwise the current state's update.
    void Update(ZrUpdateContext& context) override;
    // Finds the path-finding component; without one it warns and stays attached, moving without path search.
    bool OnTargetAttach() override;

    //--- turning (yaw in degrees, turned after the direction)
    virtual void RotateToDirection(const ZrVec3& direction, f32 yawDegrees);
    virtual void RotateTowardsPoint(const ZrVec3& from, const ZrVec3& to, f32 yawDegrees);
    virtual void RotateAlongPlaceholder(ZrObject* object, f32 yawDegrees);

    //--- the state data (null records answer an empty path and the origin)
    virtual const std::vector<ZrPathNode::Point>* GetCurrentPath() const;
    virtual ZrVec3 GetCurrentDestination() const;
    virtual const std::vector<ZrPathNode::Point>* GetPreviousPath() const;
    virtual ZrVec3 GetPreviousDestination() const;
    StateData* GetCurrentStateRecord() const { return m_pCurStateData; }
    StateData* GetPreviousStateRecord() const { return m_pPrevStateData; }
    StateData* GetNextStateRecord() const { return m_pNextStateData; }

    //--- the state queries
    virtual bool IsBusy() const;
    virtual bool WasBusy() const;
    virtual bool IsWaiting() const;
    bool IsFollowingPath() const { return GetCurrentFsmState() == &FollowPathState(); }
    bool WillFollowPath() const { return IsFollowingPath() || GetNextFsmState() == &FollowPathState(); }
    virtual bool GoWait(bool immediate) = 0;

    //--- the graph nodes
    // Whether another agent holds a node just ahead (the derived class's mask); tags the nodes ahead otherwise.
    virtual bool IsPathBlocked(f32 aheadSquared, f32 behindSquared);
    // The agent's gomaps are poked (main, then idle).
    virtual void OnPathFinished(bool keepState);
    virtual void ClearGraphTaggedNodes();
    virtual bool UpdateWait() { return true; }
    virtual bool UpdateFollowPath() = 0;
    virtual bool IsAtEndOfCurrentPath(f32 distance) const = 0;
    // The node-flag mask that makes a node ahead blocked for this agent.
    virtual u32 GetBlockingNodeFlags() const = 0;

    // Fills path (emptied by the caller) from the owner to the target; always true (a failed search gives the bare
    // target).
    bool ComputePathToPoint(std::vector<ZrPathNode::Point>& path, const ZrVec3& target, bool usePathFinder,
                            i32 pathMode);
    // A point of the target volume, reserved in the level's people collision solver when asked.
    bool GetPointInTargetVolume(ZrVec3& out, ZrTargetVolume* volume, bool reserve);
    // Strictly closer than the distance.
    bool IsNearPoint(const ZrVec3& point, f32 distance) const;
    // The node index is bounded by the graph's size; false (nothing tagged) outside it.
    bool TagGraphNode(u32 nodeIndex);
    static bool IsVehicleAiComponent(const ZrComponent* component);
    // The angle from the forward axis to the (normalised) direction, positive to the left.
    f32 GetAngleToDirection(const ZrVec3& direction) const;
    // The tagging pass of IsPathBlocked over a list of tagged points with a tag flag.
    bool TagPathNodes(std::vector<ZrPathNode::Point>& tagged, u32 tagFlag, f32 aheadSquared, f32 behindSquared,
                      u32 mask);

    //--- teleports (kind: "Vehicle", "Walkable", "WalkableOnly", "VehicleHome"; any other the origin)
    void TeleportToNearestNavMeshNode(ZrLabel8 kind);
    void TeleportToNearestNavMeshNodeAndRotate(ZrLabel8 kind, f32 yawDegrees);
    bool TeleportToNearestNavMeshNodeReadyToGo(ZrLabel8 kind, ZrObject* object);
    bool TeleportOnNavMeshPath(ZrObject* object);

    //--- queries
    bool IsInSamePositionAs(ZrObject* object, f32 distance) const;
    bool IsInSameDirectionAs(ZrObject* object, f32 angle) const;
    bool IsZoneAroundTranslationAvailable(u32 mask, f32 radius);
    void MarkCurrentNodeAsUsed(bool used);

    const std::vector<ZrPathNode::Point>& GetTaggedPoints() const { return m_kTaggedPoints; }
    ZrPathFindingComponent* GetPathFindingComponent() const { return m_pPathFinding; }
    f32 GetClock() const { return m_fClock; }
    const ZrVec3& GetSegmentStart() const { return m_kSegmentStart; }
    void SetSegmentStart(const ZrVec3& at) { m_kSegmentStart = at; }
    bool WasTargetReached() const { return m_bTargetReached; }

    // The owner as an entity; null otherwise.
    ZrEntity* GetOwnerEntity() const;
    // The owner's object id, -1 without an owner.
    i32 GetOwnerObjectId() const;
    // An object's position and rotation (an entity's, or a scene object's root node local ones); false, logged
    // ("Invalid object type"), for anything else.
    static bool GetObjectTransform(ZrObject* object, ZrVec3& position, ZrMat3& rotation);

protected:
    // The derived class points these at its three records.
    void SetStateRecords(StateData* current, StateData* previous, StateData* next)
    {
        m_pCurStateData = current;
        m_pPrevStateData = previous;
        m_pNextStateData = next;
    }
    void SetClock(f32 clock) { m_fClock = clock; }
    // The chosen node's position for a teleport kind.
    ZrVec3 TeleportTarget(ZrLabel8 kind) const;
    void SetOwnerRotation(const ZrMat3& rotation);

    f32 m_fClock = 0.0f;
    ZrPathFindingComponent* m_pPathFinding = nullptr;
    std::vector<ZrPathNode::Point> m_kTaggedPoints;
    ZrVec3 m_kSegmentStart = ZrVec3(0.0f, 0.0f, 0.0f);
    std::vector<ZrPathNode::Point> m_kScratchPoints;
    std::vector<u32> m_kScratchIndices;
    bool m_bTargetReached = false;

private:
    StateData* m_pCurStateData = nullptr;
    StateData* m_pPrevStateData = nullptr;
    StateData* m_pNextStateData = nullptr;
};
