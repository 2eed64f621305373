// ZrBoundingVolume: the game's wrappers of the engine's box, sphere and capsule volumes: an inside test with depth, a
// bounding sphere and a random point inside, all in the volume's own frame; authored with their size parameters.
#pragma once

#include "app/ZrObject.h"
#include "engine/collision/EnBoundingVolume.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrTransform.h"

#include <vector>

class ZrBoundingVolume : public ZrObject
{
public:
    enum ERandomMode : u32
    {
        RANDOM_CONFIGURED = 0, // the configured number of attempts
        RANDOM_ONE_ATTEMPT = 1,
        RANDOM_NO_RETRY = 2,
    };

    ZrBoundingVolume(EnBoundingVolume* volume, bool owns) : m_pEngineVolume(volume), m_bOwnsEngineVolume(owns) {}
    ~ZrBoundingVolume() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // depth: the box gives |d|, the sphere and capsule the signed d; inside when d > 0.
    virtual bool Contains(const ZrVec3& point, f32* depth) const = 0;
    virtual ZrBoundingSphere GetBoundingSphere() const = 0;
    virtual ZrVec3 GetRandomPoint(u32 mode) = 0;

    EnBoundingVolume* GetEngineVolume() const { return m_pEngineVolume; }
    // The engine volume goes to engine collision data, which deletes it.
    void ReleaseEngineVolume() { m_bOwnsEngineVolume = false; }
    bool OwnsEngineVolume() const { return m_bOwnsEngineVolume; }

    // Wrappers (not owning) of an engine volume: sphere, box and capsule give theirs; a union given a list wraps its
    // members from the last to the first into it and gives none; other kinds give none.
    static ZrRefPtr<ZrBoundingVolume> Wrap(EnBoundingVolume* volume,
                                           std::vector<ZrRefPtr<ZrBoundingVolume>>* unionMembers);
    // The random generators and the unit sphere's lattice: made when the scene module starts, freed when it stops.
    static void CreateStatic();
    static void DestroyStatic();

protected:
    EnBoundingVolume* m_pEngineVolume;
    bool m_bOwnsEngineVolume;
};

class ZrBoxBoundingVolume : public ZrBoundingVolume
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // "extent", a required vector.
        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;
        ZrVec3 Prop_GetExtent() const { return m_kExtent; }
        void Prop_SetExtent(const ZrVec3& extent) { m_kExtent = extent; }
        ZrVec3 m_kExtent{1.0f, 1.0f, 1.0f};
    };

    ZrBoxBoundingVolume();
    explicit ZrBoxBoundingVolume(EnBoxBV* volume) : ZrBoundingVolume(volume, false) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    bool Contains(const ZrVec3& point, f32* depth) const override;
    ZrBoundingSphere GetBoundingSphere() const override;
    ZrVec3 GetRandomPoint(u32 mode) override;

    // centre + axis_i e_i c_i for the box coordinates (a, b, c); (+-1, +-1, +-1) are the corners.
    ZrVec3 GetPointFromBoxCoordinates(f32 a, f32 b, f32 c) const;
    EnBoxBV* GetBox() const { return static_cast<EnBoxBV*>(m_pEngineVolume); }
    void SetHalfExtents(const ZrVec3& extent);
};

class ZrSphereBoundingVolume : public ZrBoundingVolume
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // "radius", a required float from 0 to the largest finite float.
        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;
        f32 Prop_GetRadius() const { return m_fRadius; }
        void Prop_SetRadius(f32 radius) { m_fRadius = radius; }
        f32 m_fRadius = 1.0f;
    };

    ZrSphereBoundingVolume();
    explicit ZrSphereBoundingVolume(EnSphereBV* volume) : ZrBoundingVolume(volume, false) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    bool Contains(const ZrVec3& point, f32* depth) const override;
    ZrBoundingSphere GetBoundingSphere() const override;
    ZrVec3 GetRandomPoint(u32 mode) override;

    // At least one attempt; after the last, the last candidate's direction at a random distance below 1.
    static ZrVec3 RandomPointInUnitSphere(u32 attempts);
    static u32 GetLatticeSize();
    static ZrVec3 GetLatticePoint(u32 index);
    // Rebuilds the lattice with n subdivisions per axis (the module uses the setting).
    static void BuildLattice(u32 subdivisions);
    EnSphereBV* GetSphere() const { return static_cast<EnSphereBV*>(m_pEngineVolume); }
};

class ZrCapsuleBoundingVolume : public ZrBoundingVolume
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // "radius" (from 0 to the largest finite float) and "extent", both required floats.
        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;
        f32 Prop_GetRadius() const { return m_fRadius; }
        void Prop_SetRadius(f32 radius) { m_fRadius = radius; }
        f32 Prop_GetExtent() const { return m_fExtent; }
        void Prop_SetExtent(f32 extent) { m_fExtent = extent; }
        f32 m_fRadius = 1.0f;
        f32 m_fExtent = 1.0f;
    };

    ZrCapsuleBoundingVolume();
    explicit ZrCapsuleBoundingVolume(EnCapsuleBV* volume) : ZrBoundingVolume(volume, false) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    bool Contains(const ZrVec3& point, f32* depth) const override;
    ZrBoundingSphere GetBoundingSphere() const override;
    ZrVec3 GetRandomPoint(u32 mode) override;

    static ZrVec3 RandomPointInUnitDisk(u32 attempts);
    EnCapsuleBV* GetCapsule() const { return static_cast<EnCapsuleBV*>(m_pEngineVolume); }
};

// The volume when it is a box wrapper, else null.
ZrBoxBoundingVolume* CastToBoxBoundingVolume(ZrBoundingVolume* volume);
