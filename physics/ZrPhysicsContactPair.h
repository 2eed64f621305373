// ZrPhysicsContactPair: one actor pair of a scene's contact report, as a record in the scene's report buffer: the two
// actors, the total forces, the contact flags and, nested behind offset tables, the shape pairs, their contact patches
// and the patches' points. Records are views over the buffer's bytes (never constructed), valid only during the
// scene's dispatch. Every offset is a u32 byte count from the first byte of the table that holds it; the table
// follows its record. Object fields are pointer wide.
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrPhysicsActor;
class ZrPhysicsShape;
struct NxContactPair;

class ZrPhysicsContactPair : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // The SDK's contact pair flags, so that the flags field tests with them directly.
    enum ContactFlag : u32
    {
        CF_IGNORE_PAIR = 0x1,
        CF_NOTIFY_ON_START_TOUCH = 0x2,
        CF_NOTIFY_ON_END_TOUCH = 0x4,
        CF_NOTIFY_ON_TOUCH = 0x8,
        CF_NOTIFY_ON_IMPACT = 0x10,
        CF_NOTIFY_ON_ROLL = 0x20,
        CF_NOTIFY_ON_SLIDE = 0x40,
        CF_NOTIFY_FORCES = 0x80,
        CF_NOTIFY_ON_START_TOUCH_FORCE_THRESHOLD = 0x100,
        CF_NOTIFY_ON_END_TOUCH_FORCE_THRESHOLD = 0x200,
        CF_NOTIFY_ON_TOUCH_FORCE_THRESHOLD = 0x400,
        CF_NOTIFY_CONTACT_MODIFICATION = 0x10000,
        CF_NOTIFY_ALL = 0x7FE,
    };

    // Record sizes: actors, forces, flags and count; shapes and count; normal and count; position, separation and
    // force.
    static constexpr u32 PAIR_BYTES = 2 * sizeof(void*) + 24 + 8;
    static constexpr u32 SHAPE_PAIR_BYTES = 2 * sizeof(void*) + 4;
    static constexpr u32 PATCH_BYTES = 16;
    static constexpr u32 POINT_BYTES = 20;

    class ContactPoint : public ZrRttiObject
    {
    public:
        ZR_RTTI_DECLARE_CLASS();
        ZrVec3 GetPosition() const;
        // Never positive: the SDK's value with its sign bit set.
        f32 GetSeparation() const;
        // 0 when the pair carries no per-point forces.
        f32 GetNormalForce() const;
    };

    class ContactPatch : public ZrRttiObject
    {
    public:
        ZR_RTTI_DECLARE_CLASS();
        ZrVec3 GetNormal() const;
        u32 GetPointCount() const;
        const ContactPoint* GetPoint(u32 index) const;
    };

    class ShapePair : public ZrRttiObject
    {
    public:
        ZR_RTTI_DECLARE_CLASS();
        ZrPhysicsShape* GetShape0() const;
        ZrPhysicsShape* GetShape1() const;
        u32 GetPatchCount() const;
        const ContactPatch* GetPatch(u32 index) const;
    };

    // Appends one pair's block to the buffer: the actors and shapes are the SDK objects' user data.
    static void Serialize(std::vector<u8>& buffer, u32 events, const NxContactPair& pair);

    ZrPhysicsActor* GetActor0() const;
    ZrPhysicsActor* GetActor1() const;
    bool IsActorInvolved(const ZrPhysicsActor* actor) const;
    // (a, b) is (actor 0, actor 1) in either order.
    bool AreActorsInvolved(const ZrPhysicsActor* a, const ZrPhysicsActor* b) const;
    ZrVec3 GetTotalNormalForce() const;
    ZrVec3 GetTotalFrictionForce() const;
    // Every bit of the flag.
    bool IsContactFlagSet(ContactFlag flag) const;
    u32 GetContactFlags() const;
    u32 GetShapePairCount() const;
    const ShapePair* GetShapePair(u32 index) const;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrPhysicsContactPair::ContactFlag);
