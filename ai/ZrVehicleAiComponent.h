// ZrVehicleAiComponent: the driving AI of a club-world vehicle, on the mobile AI (its paths drop the node under the
// start, and nodes other vehicles' pedestrians hold block it). It accelerates and brakes by fixed steps, follows its
// path point by point while turning smoothly, rolls and steers the wheel nodes, stops while the way ahead is held and
// waits a moment once it clears, and drives an engine sound whose rpm follows a gear profile. Movement uses the
// update's own step; the engine's timers run on game time, so driving never depends on the wall clock.
#pragma once

#include "ai/ZrMobileAiComponent.h"
#include "core/ZrQuaternion.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"

#include <cfloat>
#include <memory>
#include <vector>

class ZrSceneGraphNode;
class ZrUpdateContext;
class ZrVehicleDataComponent;

class ZrVehicleAiComponent : public ZrMobileAiComponent
{
public:
    enum EVehicleSpeedName : u32
    {
        STOP = 0,
        CRUISE = 1,
        TURN = 2,
    };
    enum ECarState : u32
    {
        CAR_STATE_OFF = 0,
        CAR_STATE_CRUISE = 1,
        CAR_STATE_PARKED = 2,
    };

    // The base's record with the flag byte: the requested speed name (any value but STOP drives).
    struct VehicleStateData : public ZrMobileAiComponent::StateData
    {
        u8 m_uFlag = 0;
    };

    // The engine's rpm along the shared gear profile; its interval runs on the game clock given to each call.
    class EngineSound
    {
    public:
        enum State : u32
        {
            IDLE = 0,
            ACCELERATING = 1,
            DECELERATING = 2,
        };
        static constexpr u32 STEP_COUNT = 7;
        // The idle rpm of a vehicle type ("Car2_Bus" 0.385, "Car4_Truck" 0.322, "Car9" and "Car10" 0.495, else 0.303).
        static f32 IdleRpmOfType(ZrLabel8 type);

        // The rpm now (stored while accelerating).
        f32 Advance(f32 now);
        // Ignored while accelerating; otherwise the profile restarts at its first step.
        void Accelerate();
        // Only while accelerating: from the current rpm down to idle over 2 s.
        void Decelerate(f32 now);

        u32 GetState() const { return m_uState; }
        u32 GetStepIndex() const { return m_uStep; }
        f32 GetRpm() const { return m_fRpm; }
        f32 GetIdleRpm() const { return m_fIdle; }
        void SetIdleRpm(f32 rpm) { m_fIdle = rpm; }

    private:
        void StartTimer(f32 now, f32 milliseconds);
        f32 Progress(f32 now) const;
        bool HasElapsed(f32 now) const { return m_bTimer && now - m_fTimerStart >= m_fTimerLength; }

        u32 m_uState = IDLE;
        u16 m_uStep = 0;
        f32 m_fRpm = 0.0f;
        f32 m_fFrom = 0.0f;
        f32 m_fTo = 0.0f;
        f32 m_fIdle = 0.385f;
        // 0 rising, 1 falling, 2 no step loaded yet.
        u32 m_uKind = 2;
        bool m_bTimer = false;
        f32 m_fTimerStart = 0.0f;
        f32 m_fTimerLength = 0.0f;
    };

    ZrVehicleAiComponent();
    ~ZrVehicleAiComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    //--- the component hooks
    // The frame time from the context, the base's update (the current state), then the engine's rpm.
    void Update(ZrUpdateContext& context) override;
    // Waits; finds the path finder, the axle nodes ("Missing ... Dummy on Vehicle" for each one missing), the data
    // component and the engine with the type's idle rpm.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    //--- the state machine
    // Set current (no path) and clear the next state when forced or not busy; otherwise queued after a pending one.
    virtual void RequestState(const ZrFsmStateBase& state, bool force);
    virtual void ApplyNextState();
    bool GoWait(bool force) override;
    void ResetToWait();

    //--- driving requests (false: no path reaches the target, or the request was dropped)
    virtual bool GoCruisingTo(const ZrVec3& point, bool usePathSearch, bool force, i32 pathMode);
    bool GoToPoint(const ZrVec3& point, bool usePathSearch, bool force, u32 speedName, i32 pathMode);
    bool GoToObject(ZrObject* object, bool usePathSearch, bool force, u32 speedName, i32 pathMode);
    // A point of the volume (reserved when asked), then GoToPoint; false without a point. The fourth flag has no
    // effect.
    bool GoToTargetVolume(ZrTargetVolume* volume, bool usePathSearch, bool reserve, bool unused, bool force,
                          u32 speedName, i32 pathMode);
    // Starts the given path (its points first first) as "follow a path"; false when busy with a pending next
    // state (that state is applied and this request dropped).
    bool StartPath(const std::vector<ZrPathNode::Point>& path, u32 speedName, bool force);
    virtual f32 GetArrivalTolerance(u32 speedName) const
    {
        (void)speedName;
        return 0.0f;
    }
    bool IsAtPosition(const ZrVec3& point, u32 speedName, f32 distance) const;
    bool IsAtEndOfCurrentPath(f32 distance) const override;

    //--- the mobile AI's operations
    bool UpdateFollowPath() override;
    // One step towards the first path point; true when it was reached.
    virtual bool MoveAlongPath();
    void OnPathFinished(bool keepState) override;
    void RotateToDirection(const ZrVec3& direction, f32 yawDegrees) override;
    void RotateTowardsPoint(const ZrVec3& from, const ZrVec3& to, f32 yawDegrees) override;
    u32 GetBlockingNodeFlags() const override { return ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK; }

    //--- the car
    void ResetWheelsOrientation();
    void SetCarState(u32 state);
    u32 GetCarState() const { return m_eCarState; }
    void SetReverse(bool reverse) { m_bReverse = reverse; }
    bool GetReverse() const { return m_bReverse; }
    f32 GetSpeed() const { return m_fSpeed; }
    f32 GetFrameTime() const { return m_fFrameTime; }
    f32 GetBlockedSince() const { return m_fBlockedSince; }
    const ZrVec3& GetLastDirection() const { return m_kLastDirection; }
    const ZrQuaternion& GetTurnTarget() const { return m_kTurnTarget; }
    f32 GetTurnProgress() const { return m_fTurnProgress; }
    // The cruise speed (the broken one for a broken vehicle).
    f32 GetCruiseSpeed() const;
    EngineSound* GetEngine() const { return m_pEngine.get(); }
    // The rpm the last update computed (1 without an engine); reading it changes nothing.
    f32 GetEngineRpm() const { return m_pEngine ? m_pEngine->GetRpm() : 1.0f; }
    // Whether the sound component's "engine" player was last asked to play (false: stopped or never asked).
    bool IsEngineSoundOn() const { return m_bEngineSoundOn; }
    const VehicleStateData& GetCurrentRecord() const { return m_kCurrent; }
    const VehicleStateData& GetPreviousRecord() const { return m_kPrevious; }
    const VehicleStateData& GetNextRecord() const { return m_kNext; }

    // The rotation of a vehicle whose travel axis (its negated left axis, after the half turn) is the direction.
    ZrMat3 VehicleRotation(const ZrVec3& direction) const;

private:
    void SetCurrent(const ZrFsmStateBase& state, const std::vector<ZrPathNode::Point>* path, u32 speedName);
    void SetNext(const ZrFsmStateBase* state, const std::vector<ZrPathNode::Point>* path, u32 speedName);
    void ClearNext() { SetNext(nullptr, nullptr, STOP); }
    static void FillRecord(VehicleStateData& record, const std::vector<ZrPathNode::Point>* path, u32 speedName);
    void SetMoving(bool moving);
    void UpdateEngineSound();
    void StartTurn(const ZrVec3& from, const ZrVec3& to);
    void AdvanceTurn(f32 seconds);
    void TurnWheels(const ZrVec3& direction, f32 seconds);

    VehicleStateData m_kCurrent;
    VehicleStateData m_kPrevious;
    VehicleStateData m_kNext;
    f32 m_fFrameTime = 0.0f;
    f32 m_fDistanceMoved = 0.0f;
    ZrVec3 m_kLastDirection = ZrVec3(1.0f, 0.0f, 0.0f);
    // Never blocked yet: the first drive starts at once.
    f32 m_fBlockedSince = -FLT_MAX;
    ZrSceneGraphNode* m_pFrontLeftAxle = nullptr;
    ZrSceneGraphNode* m_pFrontRightAxle = nullptr;
    ZrSceneGraphNode* m_pRearAxle = nullptr;
    ZrQuaternion m_kTurnStart = ZrQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
    ZrQuaternion m_kTurnTarget = ZrQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
    f32 m_fTurnDot = 1.0f;
    f32 m_fTurnProgress = 1.0f;
    f32 m_fSpeed = 0.0f;
    std::unique_ptr<EngineSound> m_pEngine;
    u32 m_eCarState = CAR_STATE_OFF;
    ZrVehicleDataComponent* m_pData = nullptr;
    bool m_bReverse = false;
    bool m_bEngineSoundOn = false;
    bool m_bSoundWarned = false;
};
