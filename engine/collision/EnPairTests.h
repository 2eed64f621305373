// The pairwise routines of the dispatch tables: each volume moves with a constant velocity over [0, t] from where it
// stands. A test answers whether the two meet; a find also gives the first contact time, a contact point and, on
// request, each volume's outward normal.
#pragma once

#include "engine/collision/EnBoundingVolume.h"

bool TestSphereSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                      const EnPoint3& kVelocityB);
bool FindSphereSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                      const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                      EnPoint3& kNormalA, EnPoint3& kNormalB);

bool TestCapsuleSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA,
                       EnBoundingVolume* pkB, const EnPoint3& kVelocityB);
bool FindCapsuleSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA,
                       EnBoundingVolume* pkB, const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint,
                       bool bWantNormals, EnPoint3& kNormalA, EnPoint3& kNormalB);
bool TestCapsuleCapsule(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA,
                        EnBoundingVolume* pkB, const EnPoint3& kVelocityB);
bool FindCapsuleCapsule(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA,
                        EnBoundingVolume* pkB, const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint,
                        bool bWantNormals, EnPoint3& kNormalA, EnPoint3& kNormalB);

// The union first; every child goes back to the dispatcher and the union remembers the child hit.
bool TestUnionAny(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                  const EnPoint3& kVelocityB);
bool FindUnionAny(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                  const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                  EnPoint3& kNormalA, EnPoint3& kNormalB);
bool TestUnionUnion(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                    const EnPoint3& kVelocityB);
bool FindUnionUnion(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                    const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                    EnPoint3& kNormalA, EnPoint3& kNormalB);

// The half-space first: inside is where normal . x - constant >= 0.
bool TestHalfSpaceSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                         const EnPoint3& kVelocityB);
bool FindHalfSpaceSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                         const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                         EnPoint3& kNormalA, EnPoint3& kNormalB);
bool TestHalfSpaceBox(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                      const EnPoint3& kVelocityB);
bool FindHalfSpaceBox(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                      const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                      EnPoint3& kNormalA, EnPoint3& kNormalB);
bool TestHalfSpaceCapsule(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                          const EnPoint3& kVelocityB);
bool FindHalfSpaceCapsule(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                          const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                          EnPoint3& kNormalA, EnPoint3& kNormalB);
bool TestHalfSpaceHalfSpace(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                            const EnPoint3& kVelocityB);
bool FindHalfSpaceHalfSpace(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                            const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                            EnPoint3& kNormalA, EnPoint3& kNormalB);

// Separating axes over the whole motion: the fifteen box axes, then the six crossings of the relative velocity with
// the box axes.
bool TestBoxBox(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                const EnPoint3& kVelocityB);

// The sphere's centre in the box at time 0 always meets; else the centre's path relative to the box is measured.
bool TestBoxSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                   const EnPoint3& kVelocityB);
// The latest entry time over the fifteen box axes (the other axes are not re-checked at that time, so a pair the test
// rejects can still give a contact), with the point and normals of the face or edge case that entered last.
bool FindBoxBox(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                EnPoint3& kNormalA, EnPoint3& kNormalB);
// The box-sphere contact-time finder decides; the time is written even when false.
bool FindBoxSphere(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                   const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                   EnPoint3& kNormalA, EnPoint3& kNormalB);

bool TestBoxCapsule(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                    const EnPoint3& kVelocityB);
bool FindBoxCapsule(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                    const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                    EnPoint3& kNormalA, EnPoint3& kNormalB);

// A volume against a triangle of three vertices; the finds write the volume's normal first.
#define EN_TRIANGLE_ROUTINES(Name)                                                                                \
    bool Test##Name##Triangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity,                   \
                              const EnPoint3& kVertex0, const EnPoint3& kVertex1, const EnPoint3& kVertex2,       \
                              const EnPoint3& kTriangleVelocity);                                                 \
    bool Find##Name##Triangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity,                   \
                              const EnPoint3& kVertex0, const EnPoint3& kVertex1, const EnPoint3& kVertex2,       \
                              const EnPoint3& kTriangleVelocity, f32& fContactTime, EnPoint3& kPoint,             \
                              bool bWantNormals, EnPoint3& kNormalVolume, EnPoint3& kNormalTriangle);
EN_TRIANGLE_ROUTINES(Sphere)
EN_TRIANGLE_ROUTINES(Capsule)
EN_TRIANGLE_ROUTINES(Box)
EN_TRIANGLE_ROUTINES(Union)
EN_TRIANGLE_ROUTINES(HalfSpace)
#undef EN_TRIANGLE_ROUTINES
