// EnBoundingVolume: the collision library's volumes (sphere, box, capsule, union, half-space) with their world-space
// placement, stream form and copies, and the ray tests of the sphere, capsule and half-space.
//
// Sections: the base and its type codes; the volumes (five of them); ray tests and the ray-intersection record;
// creation callbacks.
#pragma once

#include "engine/collision/EnOrientedBox.h"
#include "engine/collision/EnPick.h"
#include "engine/main/EnBound.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnObject.h"

#include <vector>

class EnAVObject;
class EnMesh;
class EnStream;

//-----------------------------------------------------------------------------
// The base
//-----------------------------------------------------------------------------

class EnBoundingVolume
{
public:
    EN_DECLARE_ENGINE_NEW

    enum : i32
    {
        TYPE_NONE = -1,
        TYPE_SPHERE = 0,
        TYPE_BOX = 1,
        TYPE_CAPSULE = 2,
        TYPE_LEGACY_SPHERE = 3,
        TYPE_UNION = 4,
        TYPE_HALFSPACE = 5,
    };

    virtual ~EnBoundingVolume() = default;
    virtual void LoadBinary(EnStream&) {}
    // The type code, then each class's values.
    virtual void SaveBinary(EnStream& kStream);
    virtual i32 Type() const { return TYPE_NONE; }
    // Becomes the image of pkModel (a volume of the same class) under the transform.
    virtual void UpdateWorldData(const EnBoundingVolume* pkModel, const EnTransform& kTransform) = 0;
    // A new volume of the same class with default values (a union: one default child per child).
    virtual EnBoundingVolume* Create() const = 0;
    virtual EnBoundingVolume* Clone() const = 0;
    // Takes the values of pkOther, a volume of the same class (a union copies from unions only).
    virtual void Copy(const EnBoundingVolume* pkOther) = 0;
    virtual bool IsEqual(const EnBoundingVolume* pkOther) const = 0;
    bool IsNotEqual(const EnBoundingVolume* pkOther) const { return !IsEqual(pkOther); }
    // A sphere around the volume, for coarse tests.
    virtual EnBound GetBound() const = 0;
    // The child the last union test or find hit; 0 for every other class.
    virtual u32 GetHitIndex() const { return 0; }
    // Appends the volume's description lines, the first of them "<prefix> = <CLASS>_BV"; the list frees them.
    virtual void AddViewerStrings(const char* pcPrefix, EnViewerStringArray& kStrings) const = 0;

    // The pairwise routines: each volume moves with its velocity over [0, t]. A find gives the first contact time,
    // a point and, when asked, each volume's outward normal.
    using TestFunction = bool (*)(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA,
                                  EnBoundingVolume* pkB, const EnPoint3& kVelocityB);
    using FindFunction = bool (*)(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA,
                                  EnBoundingVolume* pkB, const EnPoint3& kVelocityB, f32& fContactTime,
                                  EnPoint3& kPoint, bool bWantNormals, EnPoint3& kNormalA, EnPoint3& kNormalB);
    static constexpr i32 TYPE_COUNT = 6;
    // Only one ordering of a pair is filled; the other runs it with the volumes (and the normals) exchanged. A pair
    // with no routine either way answers false.
    static bool Test(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                     const EnPoint3& kVelocityB);
    static bool Find(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                     const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                     EnPoint3& kNormalA, EnPoint3& kNormalB);
    // Entry 6 * type of the first volume + type of the second; filled by the library's start-up.
    static TestFunction ms_apfnTestTable[TYPE_COUNT * TYPE_COUNT];
    static FindFunction ms_apfnFindTable[TYPE_COUNT * TYPE_COUNT];
    // A volume against a triangle of three vertices moving with its own velocity.
    using TriTestFunction = bool (*)(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity,
                                     const EnPoint3& kVertex0, const EnPoint3& kVertex1, const EnPoint3& kVertex2,
                                     const EnPoint3& kTriangleVelocity);
    using TriFindFunction = bool (*)(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity,
                                     const EnPoint3& kVertex0, const EnPoint3& kVertex1, const EnPoint3& kVertex2,
                                     const EnPoint3& kTriangleVelocity, f32& fContactTime, EnPoint3& kPoint,
                                     bool bWantNormals, EnPoint3& kNormalVolume, EnPoint3& kNormalTriangle);
    static bool TestTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity,
                             const EnPoint3& kVertex0, const EnPoint3& kVertex1, const EnPoint3& kVertex2,
                             const EnPoint3& kTriangleVelocity);
    static bool FindTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity,
                             const EnPoint3& kVertex0, const EnPoint3& kVertex1, const EnPoint3& kVertex2,
                             const EnPoint3& kTriangleVelocity, f32& fContactTime, EnPoint3& kPoint,
                             bool bWantNormals, EnPoint3& kNormalVolume, EnPoint3& kNormalTriangle);
    static TriTestFunction ms_apfnTriTestTable[TYPE_COUNT];
    static TriFindFunction ms_apfnTriFindTable[TYPE_COUNT];
    static void FillTables();
    static void ClearTables();

    // The creation callbacks the library's start-up stores; each wrapper answers null while its slot is empty.
    using CreateSphereFunction = EnBoundingVolume* (*)(f32 fRadius, const EnBound& kBound);
    using CreateBoxFromPointsFunction = EnBoundingVolume* (*)(u32 uCount, const EnPoint3* pkPoints);
    using CreateBoxFromMeshFunction = EnBoundingVolume* (*)(const EnMesh* pkMesh);
    static CreateSphereFunction ms_pfnCreateTempSphere;
    static CreateSphereFunction ms_pfnCreateSphere;
    static CreateBoxFromPointsFunction ms_pfnCreateBoxFromPoints;
    static CreateBoxFromMeshFunction ms_pfnCreateBoxFromMesh;
    static void StoreCreationCallbacks();
    static void ClearCreationCallbacks();
    // The temporary sphere is one volume of the library's, overwritten by every call.
    static EnBoundingVolume* CreateTempSphere(const EnBound& kBound);
    static EnBoundingVolume* CreateSphere(const EnBound& kBound);
    static EnBoundingVolume* CreateBoxFromMesh(const EnMesh* pkMesh);

    // A volume read from the stream's type code and values; null (and nothing more read) for an unknown code.
    static EnBoundingVolume* CreateFromStream(EnStream& kStream);
    static EnBoundingVolume* CreateByType(i32 iType);
};

//-----------------------------------------------------------------------------
// The volumes
//-----------------------------------------------------------------------------

class EnSphereBV : public EnBoundingVolume
{
public:
    EnSphereBV() = default;
    EnSphereBV(const EnPoint3& kCenter, f32 fRadius) : m_kCenter(kCenter), m_fRadius(fRadius) {}
    // The record of type code 3, read after its code.
    static EnBoundingVolume* CreateFromLegacyStream(EnStream& kStream);

    void LoadBinary(EnStream& kStream) override;
    void SaveBinary(EnStream& kStream) override;
    i32 Type() const override { return TYPE_SPHERE; }
    void UpdateWorldData(const EnBoundingVolume* pkModel, const EnTransform& kTransform) override;
    EnBoundingVolume* Create() const override { return new EnSphereBV; }
    EnBoundingVolume* Clone() const override { return new EnSphereBV(*this); }
    void Copy(const EnBoundingVolume* pkOther) override { *this = *static_cast<const EnSphereBV*>(pkOther); }
    bool IsEqual(const EnBoundingVolume* pkOther) const override;
    EnBound GetBound() const override { return EnBound(m_kCenter, m_fRadius); }
    // The class line, the centre and the radius cut to two decimals.
    void AddViewerStrings(const char* pcPrefix, EnViewerStringArray& kStrings) const override;

    EnPoint3 m_kCenter;
    f32 m_fRadius = 1.0f;
};

class EnBoxBV : public EnBoundingVolume
{
public:
    EnBoxBV();

    void LoadBinary(EnStream& kStream) override;
    void SaveBinary(EnStream& kStream) override;
    i32 Type() const override { return TYPE_BOX; }
    void UpdateWorldData(const EnBoundingVolume* pkModel, const EnTransform& kTransform) override;
    EnBoundingVolume* Create() const override { return new EnBoxBV; }
    EnBoundingVolume* Clone() const override { return new EnBoxBV(*this); }
    void Copy(const EnBoundingVolume* pkOther) override { SetBox(static_cast<const EnBoxBV*>(pkOther)->GetBox()); }
    bool IsEqual(const EnBoundingVolume* pkOther) const override;
    EnBound GetBound() const override;
    void AddViewerStrings(const char* pcPrefix, EnViewerStringArray& kStrings) const override;

    // The box value of the fifteen floats below, in their order.
    EnOrientedBox GetBox() const;
    void SetBox(const EnOrientedBox& kBox);

    // The normal of the face, edge or corner the signs (-1, 0, +1 per axis) name; only the axes not perpendicular to
    // the direction take part (all of them for the zero direction). A single axis comes back unnormalised.
    EnPoint3 GetFeatureNormal(i32 iSign0, i32 iSign1, i32 iSign2, const EnPoint3& kDirection) const;

    EnPoint3 m_kCenter;
    EnPoint3 m_akAxis[3];
    f32 m_afExtent[3] = {1.0f, 1.0f, 1.0f};
};

class EnCapsuleBV : public EnBoundingVolume
{
public:
    EnCapsuleBV() { UpdateSegment(); }

    void LoadBinary(EnStream& kStream) override;
    void SaveBinary(EnStream& kStream) override;
    i32 Type() const override { return TYPE_CAPSULE; }
    void UpdateWorldData(const EnBoundingVolume* pkModel, const EnTransform& kTransform) override;
    EnBoundingVolume* Create() const override { return new EnCapsuleBV; }
    EnBoundingVolume* Clone() const override { return new EnCapsuleBV(*this); }
    void Copy(const EnBoundingVolume* pkOther) override
    {
        *this = *static_cast<const EnCapsuleBV*>(pkOther);
        UpdateSegment();
    }
    bool IsEqual(const EnBoundingVolume* pkOther) const override;
    EnBound GetBound() const override { return EnBound(m_kCenter, m_fExtent + m_fRadius); }
    void AddViewerStrings(const char* pcPrefix, EnViewerStringArray& kStrings) const override;

    void SetRadius(f32 fRadius) { m_fRadius = fRadius; UpdateSegment(); }
    void SetExtent(f32 fExtent) { m_fExtent = fExtent; UpdateSegment(); }
    // origin = centre - axis (extent - radius), direction = axis 2 (extent - radius).
    void UpdateSegment();

    EnPoint3 m_kCenter;
    EnPoint3 m_kAxis{1.0f, 0.0f, 0.0f};
    f32 m_fExtent = 1.0f;
    f32 m_fRadius = 1.0f;
    EnPoint3 m_kSegmentOrigin;
    EnPoint3 m_kSegmentDirection;
};

// Owns its members.
class EnUnionBV : public EnBoundingVolume
{
public:
    EnUnionBV() = default;
    EnUnionBV(const EnUnionBV& k);
    EnUnionBV& operator=(const EnUnionBV&) = delete;
    ~EnUnionBV() override;

    void LoadBinary(EnStream& kStream) override;
    void SaveBinary(EnStream& kStream) override;
    i32 Type() const override { return TYPE_UNION; }
    void UpdateWorldData(const EnBoundingVolume* pkModel, const EnTransform& kTransform) override;
    EnBoundingVolume* Create() const override;
    EnBoundingVolume* Clone() const override { return new EnUnionBV(*this); }
    void Copy(const EnBoundingVolume* pkOther) override;
    bool IsEqual(const EnBoundingVolume* pkOther) const override;
    EnBound GetBound() const override;
    // The class line, then each child's lines under "   child <i>".
    void AddViewerStrings(const char* pcPrefix, EnViewerStringArray& kStrings) const override;

    // Takes ownership; null and a volume that is already a member are ignored.
    void AddBoundingVolume(EnBoundingVolume* pkVolume);
    // Deletes every member.
    void RemoveAll();
    u16 GetSize() const { return u16(m_kMembers.size()); }
    EnBoundingVolume* GetBoundingVolume(u32 uIndex) const
    {
        return uIndex < m_kMembers.size() ? m_kMembers[uIndex] : nullptr;
    }
    u32 GetHitIndex() const override { return m_uHitIndex; }
    void SetHitIndex(u32 uIndex) { m_uHitIndex = uIndex; }

private:
    std::vector<EnBoundingVolume*> m_kMembers;
    u32 m_uHitIndex = 0;
};

class EnHalfSpaceBV : public EnBoundingVolume
{
public:
    void LoadBinary(EnStream& kStream) override;
    void SaveBinary(EnStream& kStream) override;
    i32 Type() const override { return TYPE_HALFSPACE; }
    void UpdateWorldData(const EnBoundingVolume* pkModel, const EnTransform& kTransform) override;
    EnBoundingVolume* Create() const override { return new EnHalfSpaceBV; }
    // Cloning and copying re-normalise the plane; loading does not.
    EnBoundingVolume* Clone() const override;
    void Copy(const EnBoundingVolume* pkOther) override
    {
        SetPlane(static_cast<const EnHalfSpaceBV*>(pkOther)->m_kPlane);
    }
    bool IsEqual(const EnBoundingVolume* pkOther) const override;
    // Unbounded: the largest sphere.
    EnBound GetBound() const override;
    void AddViewerStrings(const char* pcPrefix, EnViewerStringArray& kStrings) const override;

    // Stores the unit normal and the constant divided by the normal's former length.
    void SetPlane(const EnPlane& kPlane);

    // The solid side is where normal . p - constant >= 0, the side the normal points to.
    EnPlane m_kPlane{EnPoint3(0.0f, 0.0f, 1.0f), 0.0f};
};

//-----------------------------------------------------------------------------
// Ray tests
//-----------------------------------------------------------------------------

// Each normalises a copy of the direction; on a miss the distance is -1.
bool EnRaySphereIntersect(const EnPoint3& kOrigin, const EnPoint3& kDirection, const EnSphereBV& kSphere,
                          EnPickHit& kRecord);
bool EnRayCapsuleIntersect(const EnPoint3& kOrigin, const EnPoint3& kDirection, const EnCapsuleBV& kCapsule,
                           EnPickHit& kRecord);
bool EnRayHalfSpaceIntersect(const EnPoint3& kOrigin, const EnPoint3& kDirection, const EnHalfSpaceBV& kHalfSpace,
                             EnPickHit& kRecord);

//-----------------------------------------------------------------------------
// Creation callbacks
//-----------------------------------------------------------------------------

// The library's one temporary sphere, set to the bound's centre and the radius; nothing is allocated.
EnBoundingVolume* EnCollisionCreateTempSphere(f32 fRadius, const EnBound& kBound);
EnBoundingVolume* EnCollisionCreateSphere(f32 fRadius, const EnBound& kBound);
// Null for no points (the count's low 16 bits are 0) or no array.
EnBoundingVolume* EnCollisionCreateBoxFromPoints(u32 uCount, const EnPoint3* pkPoints);
EnBoundingVolume* EnCollisionCreateBoxFromMesh(const EnMesh* pkMesh);
// A box through the box-from-mesh slot for a mesh of more than 25 vertices; null for anything else.
EnBoundingVolume* EnCollisionTryCreateMeshBox(EnObject* pkObject);
