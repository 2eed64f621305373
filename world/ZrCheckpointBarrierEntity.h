// ZrCheckpointBarrierEntity: the car park's barrier, an entity whose arm (the scene node "D_Barrier") swings up and
// down over ZR_BARRIER_MOV_LENGTH seconds when scripts open or close it; a request during a movement reverses it from
// the current angle. The moving sound plays through the entity's sound component.
#pragma once

#include "app/ZrEntity.h"
#include "platform/ZrTypes.h"

class ZrSceneGraphNode;

class ZrCheckpointBarrierEntity : public ZrEntity
{
public:
    // 2 is moving down, which has no enumerator.
    enum BarrierState : u32
    {
        BARRIER_DOWN = 0,
        BARRIER_UP = 1,
        BARRIER_MOVING_UP = 3,
    };
    static constexpr u32 BARRIER_MOVING_DOWN = 2;

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The entity's attach, then the arm's node: false without "D_Barrier".
    bool AttachToLevel() override;
    bool DetachFromLevel(bool value) override;
    void OnUpdate(ZrUpdateContext& context) override;

    //--- script methods
    BarrierState GetBarrierState() const { return static_cast<BarrierState>(m_uState); }
    // Down: asks up. Moving down: reverses. Otherwise false.
    bool OpenBarrier();
    // Up: asks down. Moving up: reverses. Otherwise false.
    bool CloseBarrier();

    // One update at the clock's time now (seconds): starts a requested movement, turns the arm, ends a movement.
    void Advance(f32 now);
    u32 GetState() const { return m_uState; }
    // The arm's angle of the last update (radians, 0 down, pi/2 up).
    f32 GetAngle() const { return m_fAngle; }
    f32 GetMovementStart() const { return m_fStart; }
    f32 GetMovementEnd() const { return m_fEnd; }

private:
    // start = now - (end - now): the reversed movement has as far to go as the old one had come.
    void Reverse(u32 state, u32 request);
    void PlayMovingSound(bool play);

    f32 m_fNow = 0.0f;
    f32 m_fStart = 0.0f;
    f32 m_fEnd = 0.0f;
    u32 m_uState = BARRIER_DOWN;
    u32 m_uRequest = 0;
    ZrSceneGraphNode* m_pMovingNode = nullptr;
    f32 m_fAngle = 0.0f;
};
