// EnContactTimeFinder: the first time two volumes moving with constant velocities touch, by Newton iteration on a
// normalised squared distance, with the contact point and normal at that time. A finder lives for one query on the
// caller's stack and owns nothing.
#pragma once

#include "engine/collision/EnSquaredDistance.h"

class EnBoxBV;
class EnCapsuleBV;
class EnSphereBV;

class EnContactTimeFinder
{
public:
    enum EState : i32
    {
        STATE_NONE = 0,
        STATE_NO_CONTACT = 1,
        STATE_CONTACT = 2,
        STATE_INTERSECTING = 3,
    };
    static constexpr f32 MAX = 3.4028235e38f;
    // What every caller passes.
    static constexpr f32 STEP = 0.001f;
    static constexpr f32 TOLERANCE = 0.0001f;
    static constexpr i32 ITERATIONS = 32;

    EnContactTimeFinder(f32 fTimeSpan, f32 fStep, f32 fTolerance, i32 iIterations);
    virtual ~EnContactTimeFinder() = default;

    virtual void Find(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB) { Search(kVelocityA, kVelocityB); }
    virtual void Search(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB);
    // k * squared distance - 1: 0 when touching, below 0 when overlapping.
    virtual f32 Function(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime) = 0;
    virtual void ComputeContact(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB) = 0;

    i32 GetState() const { return m_iState; }
    f32 GetContactTime() const { return m_fContactTime; }
    const EnPoint3& GetContactPoint() const { return m_kContactPoint; }
    const EnPoint3& GetContactNormal() const { return m_kContactNormal; }

protected:
    f32 Derivative(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime, f32 fValue);

    f32 m_fTimeSpan;
    f32 m_fStep;
    f32 m_fInverseStep;
    f32 m_fTolerance;
    i32 m_iIterations;
    i32 m_iState = STATE_NONE;
    f32 m_fContactTime = MAX;
    EnPoint3 m_kContactPoint{MAX, MAX, MAX};
    EnPoint3 m_kContactNormal{MAX, MAX, MAX};
};

// The capsule moves with velocity A, the sphere with velocity B; r = capsule radius + sphere radius.
class EnCapsuleSphereContactFinder : public EnContactTimeFinder
{
public:
    EnCapsuleSphereContactFinder(const EnCapsuleBV& kCapsule, const EnSphereBV& kSphere, f32 fTimeSpan,
                                 f32 fStep = STEP, f32 fTolerance = TOLERANCE, i32 iIterations = ITERATIONS);

    f32 Function(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime) override;
    void ComputeContact(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB) override;

private:
    const EnCapsuleBV* m_pkCapsule;
    const EnSphereBV* m_pkSphere;
    f32 m_fScale;
    f32 m_fS = MAX;
};

// Capsule A moves with velocity A, capsule B with velocity B; r = radius A + radius B.
class EnCapsuleCapsuleContactFinder : public EnContactTimeFinder
{
public:
    EnCapsuleCapsuleContactFinder(const EnCapsuleBV& kCapsuleA, const EnCapsuleBV& kCapsuleB, f32 fTimeSpan,
                                  f32 fStep = STEP, f32 fTolerance = TOLERANCE, i32 iIterations = ITERATIONS);

    f32 Function(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime) override;
    void ComputeContact(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB) override;

private:
    const EnCapsuleBV* m_pkCapsuleA;
    const EnCapsuleBV* m_pkCapsuleB;
    f32 m_fScale;
    f32 m_fSA = MAX;
    f32 m_fSB = MAX;
};

// The box moves with velocity A, the sphere with velocity B; r = sphere radius.
class EnBoxSphereContactFinder : public EnContactTimeFinder
{
public:
    EnBoxSphereContactFinder(const EnBoxBV& kBox, const EnSphereBV& kSphere, f32 fTimeSpan, f32 fStep = STEP,
                             f32 fTolerance = TOLERANCE, i32 iIterations = ITERATIONS);

    f32 Function(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime) override;
    void ComputeContact(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB) override;

private:
    const EnBoxBV* m_pkBox;
    const EnSphereBV* m_pkSphere;
    f32 m_fScale;
    f32 m_afB[3] = {MAX, MAX, MAX};
};

// The box moves with velocity A, the capsule with velocity B; r = capsule radius.
class EnBoxCapsuleContactFinder : public EnContactTimeFinder
{
public:
    EnBoxCapsuleContactFinder(const EnBoxBV& kBox, const EnCapsuleBV& kCapsule, f32 fTimeSpan, f32 fStep = STEP,
                              f32 fTolerance = TOLERANCE, i32 iIterations = ITERATIONS);

    f32 Function(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime) override;
    void ComputeContact(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB) override;

private:
    const EnBoxBV* m_pkBox;
    const EnCapsuleBV* m_pkCapsule;
    f32 m_fScale;
    f32 m_afB[3] = {MAX, MAX, MAX};
};

// The sphere or capsule moves with velocity A, the triangle (kept by value) with velocity B; r = the volume's radius.
class EnVolumeTriangleContactFinder : public EnContactTimeFinder
{
public:
    void ComputeContact(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB) override;

protected:
    EnVolumeTriangleContactFinder(f32 fRadius, const EnPoint3& k0, const EnPoint3& k1, const EnPoint3& k2,
                                  f32 fTimeSpan, f32 fStep, f32 fTolerance, i32 iIterations);
    EnEdgeTriangle MovedTriangle(const EnPoint3& kVelocity, f32 fTime) const;

    EnEdgeTriangle m_kTriangle;
    f32 m_fScale;
    f32 m_fT0 = MAX;
    f32 m_fT1 = MAX;
};

class EnSphereTriangleContactFinder : public EnVolumeTriangleContactFinder
{
public:
    EnSphereTriangleContactFinder(const EnSphereBV& kSphere, const EnPoint3& k0, const EnPoint3& k1,
                                  const EnPoint3& k2, f32 fTimeSpan, f32 fStep = STEP, f32 fTolerance = TOLERANCE,
                                  i32 iIterations = ITERATIONS);

    f32 Function(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime) override;

private:
    const EnSphereBV* m_pkSphere;
};

class EnCapsuleTriangleContactFinder : public EnVolumeTriangleContactFinder
{
public:
    EnCapsuleTriangleContactFinder(const EnCapsuleBV& kCapsule, const EnPoint3& k0, const EnPoint3& k1,
                                   const EnPoint3& k2, f32 fTimeSpan, f32 fStep = STEP, f32 fTolerance = TOLERANCE,
                                   i32 iIterations = ITERATIONS);

    f32 Function(const EnPoint3& kVelocityA, const EnPoint3& kVelocityB, f32 fTime) override;

private:
    const EnCapsuleBV* m_pkCapsule;
    f32 m_fS = MAX;
};
