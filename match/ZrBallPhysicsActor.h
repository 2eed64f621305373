// ZrBallPhysicsActor: the ball's rigid body. The physics engine integrates gravity, contacts and restitution; this
// actor adds what it does not model: quadratic air drag, a lift from the spin and, at each ground touch, a rolling
// resistance against the motion. The live ball and its clone in the trajectory simulator's world use the same one,
// so that a precomputed flight and a free ball obey the same forces.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "physics/ZrPhysicsActor.h"
#include "scene/ZrDescriptor.h"

class ZrErrorContext;
class ZrGameStream;
class ZrPhysicsContactPair;

class ZrBallPhysicsActor : public ZrPhysicsActor
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The five values in the object stream: "air_friction" ("enabled", "air_density", "drag_coefficient") and
    // "roll_friction" ("enabled", "coefficient"), floats within 0 to 1000; a missing element keeps the defaults.
    // Over the actor's own: its "nxu" body and its "target".
    class Descriptor : public ZrPhysicsActor::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        // Both elements with all five attributes.
        bool StreamSave(ZrGameStream& stream) override;

        bool Prop_GetAirFrictionEnabled() const { return m_bAirFrictionEnabled; }
        void Prop_SetAirFrictionEnabled(bool enabled) { m_bAirFrictionEnabled = enabled; }
        bool Prop_GetRollFrictionEnabled() const { return m_bRollFrictionEnabled; }
        void Prop_SetRollFrictionEnabled(bool enabled) { m_bRollFrictionEnabled = enabled; }
        f32 Prop_GetAirDensity() const { return m_fAirDensity; }
        void Prop_SetAirDensity(f32 value) { m_fAirDensity = value; }
        f32 Prop_GetDragCoefficient() const { return m_fDragCoefficient; }
        void Prop_SetDragCoefficient(f32 value) { m_fDragCoefficient = value; }
        f32 Prop_GetRollFrictionCoefficient() const { return m_fRollFrictionCoefficient; }
        void Prop_SetRollFrictionCoefficient(f32 value) { m_fRollFrictionCoefficient = value; }

        bool m_bAirFrictionEnabled = false;
        bool m_bRollFrictionEnabled = false;
        f32 m_fAirDensity = 0.0f;
        f32 m_fDragCoefficient = 0.0f;
        f32 m_fRollFrictionCoefficient = 0.0f;
    };

    // The contact report's event bit of a touch.
    static constexpr u32 CONTACT_TOUCH = 8;
    // The spin force: none while |spin x speed| is at most the floor, the factor cut at the ceiling.
    static constexpr f32 SPIN_FORCE_FLOOR = 8.0f;
    static constexpr f32 SPIN_FORCE_CEILING = 25.0f;
    // The part of a momentum the rolling resistance may take in one step.
    static constexpr f32 ROLL_FRICTION_MOMENTUM_PART = 0.9f;

    ZrBallPhysicsActor() = default;
    ~ZrBallPhysicsActor() override;

    // The descriptor's five values, a negative float stored as 0.
    bool Initialize(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // The setting of the ball's radius.
    f32 GetRadius() const;
    bool IsAirFrictionEnabled() const { return m_bAirFrictionEnabled; }
    void EnableAirFriction(bool enabled) { m_bAirFrictionEnabled = enabled; }
    bool IsRollFrictionEnabled() const { return m_bRollFrictionEnabled; }
    void EnableRollFriction(bool enabled) { m_bRollFrictionEnabled = enabled; }
    // Each setter stores a negative value as 0.
    f32 GetAirDensity() const { return m_fAirDensity; }
    void SetAirDensity(f32 value);
    f32 GetDragCoefficient() const { return m_fDragCoefficient; }
    void SetDragCoefficient(f32 value);
    f32 GetRollFrictionCoefficient() const { return m_fRollFrictionCoefficient; }
    void SetRollFrictionCoefficient(f32 value);

    // -0.5 x air density x drag coefficient x the cross-section: negative or 0.
    f32 GetDragFactor() const;
    // The forces the two operations below add (zero when air friction is off or the factor is 0).
    ZrVec3 ComputeAirFriction(const ZrVec3& velocity) const;
    ZrVec3 ComputeSpinForce(const ZrVec3& spin, const ZrVec3& velocity) const;
    // Added as plain forces that do not wake the ball.
    void ApplyAirFriction();
    void ApplySpin(const ZrVec3& spin);

    // One contact report of the actor's scene: with roll friction on, a touch (event bit 8) and this actor one of
    // the pair, a force and a torque against the motion of N x coefficient (N the summed normal force's length),
    // each cut to 0.9 of its momentum when one step of it would exceed that; the torque as a velocity change.
    void OnContact(const ZrPhysicsActor* first, const ZrPhysicsActor* second, const ZrVec3& normalForce, u32 events);
    // A record of the scene's contact report: passed to OnContact with its summed normal force and flags when this
    // actor is one of the pair. Answers whether it was.
    bool OnContactPair(const ZrPhysicsContactPair& pair);
    // Whether the scene reports this actor's touches, their start and their forces with every other actor of the
    // scene (its own report flags, the other's or the pair of groups asking for them); false without an SDK actor
    // or another actor.
    bool AreContactsReported() const;
    // The linear and angular parts of that rule for a velocity, a mass and a normal force's length.
    static ZrVec3 ComputeRollFriction(const ZrVec3& velocity, f32 mass, f32 normalForce, f32 coefficient, f32 step);
    // The spin friction's velocity change, cut to 0.9 of the spin when it is longer, so that it never reverses it.
    static ZrVec3 LimitSpinChange(const ZrVec3& change, const ZrVec3& angularVelocity);

private:
    bool m_bAirFrictionEnabled = false;
    bool m_bRollFrictionEnabled = false;
    f32 m_fAirDensity = 0.0f;
    f32 m_fDragCoefficient = 0.0f;
    f32 m_fRollFrictionCoefficient = 0.0f;
};
