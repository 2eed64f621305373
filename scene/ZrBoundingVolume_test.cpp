// ZrBoundingVolume tests: inside tests and bounding spheres of the three volumes, random points, the unit sphere's
// lattice, collision objects built from a tree, and ray picks through boxes, unions and spheres.
#include "scene/ZrBoundingVolume.h"

#include "engine/collision/EnCollisionData.h"
#include "engine/main/EnNode.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

namespace
{
class VolumeTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }
};

EnNode* NamedNode(const char* name)
{
    EnNode* node = new EnNode;
    node->SetName(name);
    return node;
}

EnBoxBV* UnitBoxAt(f32 x, f32 y, f32 z)
{
    EnBoxBV* box = new EnBoxBV;
    box->m_kCenter = EnPoint3(x, y, z);
    return box;
}

// A node with collision data around the volume, placed by a world update.
EnNode* CollidingNode(const char* name, EnBoundingVolume* volume)
{
    EnNode* node = NamedNode(name);
    EnCollisionData* data = new EnCollisionData(node);
    data->SetModelABV(volume);
    return node;
}
} // namespace

TEST_F(VolumeTest, InsideTestsAndBoundingSpheres)
{
    ZrRefPtr<ZrBoxBoundingVolume> box(new ZrBoxBoundingVolume);
    box->SetHalfExtents(ZrVec3(1.0f, 2.0f, 3.0f));
    ZrRefPtr<ZrSphereBoundingVolume> sphere(new ZrSphereBoundingVolume);
    sphere->GetSphere()->m_fRadius = 2.0f;
    ZrRefPtr<ZrCapsuleBoundingVolume> capsule(new ZrCapsuleBoundingVolume);
    struct Case
    {
        ZrBoundingVolume* volume;
        ZrVec3 point;
        bool inside;
        f32 depth;
    };
    const Case cases[] = {
        {box.Get(), ZrVec3(0.5f, 0.0f, 0.0f), true, 0.5f},
        {box.Get(), ZrVec3(2.0f, 0.0f, 0.0f), false, 1.0f},
        {sphere.Get(), ZrVec3(3.0f, 0.0f, 0.0f), false, -1.0f},
        {capsule.Get(), ZrVec3(1.5f, 0.0f, 0.0f), true, 0.5f},
    };
    for (const Case& c : cases) {
        f32 depth = 0.0f;
        EXPECT_EQ(c.volume->Contains(c.point, &depth), c.inside) << c.point.m_fX;
        EXPECT_FLOAT_EQ(depth, c.depth) << c.point.m_fX;
    }
    EXPECT_FLOAT_EQ(capsule->GetBoundingSphere().m_fRadius, 2.0f);
    EXPECT_FLOAT_EQ(box->GetBoundingSphere().m_fRadius, std::sqrt(14.0f));
    const ZrVec3 corner = box->GetPointFromBoxCoordinates(1.0f, -1.0f, 1.0f);
    EXPECT_FLOAT_EQ(corner.m_fY, -2.0f);
    EXPECT_EQ(CastToBoxBoundingVolume(sphere.Get()), nullptr);
}

TEST_F(VolumeTest, RandomPointsStayInside)
{
    ZrSphereBoundingVolume::BuildLattice(1);
    ASSERT_EQ(ZrSphereBoundingVolume::GetLatticeSize(), 1u);
    EXPECT_EQ(ZrSphereBoundingVolume::GetLatticePoint(0).Length(), 0.0f);
    ZrSphereBoundingVolume::BuildLattice(15);
    for (u32 i = 0; i < 200; ++i)
        EXPECT_LE(ZrSphereBoundingVolume::RandomPointInUnitSphere(0).Length(), 1.0f);
    // A capsule whose extent equals its radius is one sphere: every point lies within the radius.
    ZrRefPtr<ZrCapsuleBoundingVolume> capsule(new ZrCapsuleBoundingVolume);
    capsule->GetCapsule()->SetRadius(2.0f);
    capsule->GetCapsule()->SetExtent(2.0f);
    for (u32 i = 0; i < 100; ++i)
        EXPECT_LE(capsule->GetRandomPoint(ZrBoundingVolume::RANDOM_CONFIGURED).Length(), 2.0f + 1e-5f);
    ZrRefPtr<ZrBoxBoundingVolume> box(new ZrBoxBoundingVolume);
    box->SetHalfExtents(ZrVec3(1.0f, 2.0f, 3.0f));
    for (u32 i = 0; i < 100; ++i) {
        const ZrVec3 p = box->GetRandomPoint(0);
        EXPECT_LE(std::fabs(p.m_fY), 2.0f);
        EXPECT_LE(std::fabs(p.m_fZ), 3.0f);
    }
}

TEST_F(VolumeTest, CollisionObjectsFindTheirVolumesAndGroups)
{
    // A union of three wraps as third, second, first.
    EnUnionBV* members = new EnUnionBV;
    members->AddBoundingVolume(new EnSphereBV(EnPoint3::ZERO, 1.0f));
    members->AddBoundingVolume(UnitBoxAt(0.0f, 0.0f, 0.0f));
    members->AddBoundingVolume(new EnCapsuleBV);
    std::vector<ZrRefPtr<ZrBoundingVolume>> wrapped;
    EXPECT_FALSE(ZrBoundingVolume::Wrap(members, &wrapped));
    ASSERT_EQ(wrapped.size(), 3u);
    EXPECT_EQ(wrapped[0]->GetEngineVolume()->Type(), EnBoundingVolume::TYPE_CAPSULE);
    EXPECT_EQ(wrapped[2]->GetEngineVolume()->Type(), EnBoundingVolume::TYPE_SPHERE);
    wrapped.clear();
    delete members;

    // Root { Child { Grandchild (collides, "Collidable") } }.
    EnNode* grandchild = CollidingNode("Grandchild", UnitBoxAt(0.0f, 0.0f, 0.0f));
    grandchild->AddExtraData("Group", new EnStringExtraData("Collidable"));
    EnNode* child = NamedNode("Child");
    child->AttachChild(grandchild);
    EnNode* root = NamedNode("Root");
    root->AttachChild(child);
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph(root));
    ZrRefPtr<ZrCollisionObject> object = ZrCollisionObject::Create(graph->GetRootNode(), false);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetNode(), grandchild);
    ASSERT_EQ(object->GetElementCount(), 1u);
    EXPECT_TRUE(ZrCollisionObject::HasGroup(object->GetElement(0), ZrLabel8("Collidable")));
    EXPECT_FALSE(ZrCollisionObject::HasGroupName(object->GetElement(0), ZrString8("Solid")));

    // Forcing on a tree without collision gives the root new collision data and an empty object.
    ZrRefPtr<ZrSceneGraph> bare(new ZrSceneGraph);
    EXPECT_FALSE(ZrCollisionObject::Create(bare->GetRootNode(), false));
    ZrRefPtr<ZrCollisionObject> forced = ZrCollisionObject::Create(bare->GetRootNode(), true);
    ASSERT_TRUE(forced);
    EXPECT_EQ(forced->GetElementCount(), 0u);
    EXPECT_NE(EnCollisionData::Of(bare->GetRootNode()->GetEngineObject()), nullptr);

    // Volumes added in code join the data's model volume as a union.
    ZrRefPtr<ZrSphereBoundingVolume> first(new ZrSphereBoundingVolume);
    ZrRefPtr<ZrBoxBoundingVolume> second(new ZrBoxBoundingVolume);
    ZrCollisionObject::AddBoundingVolume(forced.Get(), first.Get());
    ZrCollisionObject::AddBoundingVolume(forced.Get(), second.Get());
    EXPECT_FALSE(first->OwnsEngineVolume());
    EXPECT_EQ(forced->GetCollisionData()->GetModelABV()->Type(), EnBoundingVolume::TYPE_UNION);
    EXPECT_EQ(forced->GetCollisionData()->GetCollisionMode(), u32(EnCollisionData::USE_ABV));
}

namespace
{
// The box test as six face planes through IntersectRayPlane, outward faces first: the answers the box test gives.
bool FaceWalkRayBox(const EnBoxBV& box, const EnPoint3& origin, const EnPoint3& direction, EnPickHit& record)
{
    EnPlane planes[6];
    for (u32 i = 0; i < 3; ++i) {
        planes[i] = EnPlane(box.m_akAxis[i], box.m_kCenter + box.m_akAxis[i] * box.m_afExtent[i]);
        planes[i + 3] = EnPlane(-box.m_akAxis[i], box.m_kCenter - box.m_akAxis[i] * box.m_afExtent[i]);
    }
    u32 behindCount = 0;
    bool haveEnter = false, haveLeave = false;
    f32 enter = -FLT_MAX, leave = FLT_MAX;
    EnPoint3 enterPoint, enterNormal;
    for (const EnPlane& plane : planes) {
        f32 t = 0.0f;
        EnPoint3 point;
        bool behind = false, entering = false;
        const bool crosses = ZrCollisionUtils::IntersectRayPlane(plane, origin, direction, t, point, behind, entering);
        behindCount += behind ? 1 : 0;
        if (!crosses) {
            if (!behind) {
                record.m_fDistance = -1.0f;
                return false;
            }
            continue;
        }
        if (entering) {
            haveEnter = true;
            if (t > enter) {
                enter = t;
                enterPoint = point;
                enterNormal = plane.m_kNormal;
            }
        } else {
            haveLeave = true;
            leave = t < leave ? t : leave;
        }
    }
    if (behindCount == 6) {
        record.m_fDistance = 0.0f;
        record.m_kPoint = origin;
        record.m_kNormal = direction;
        record.m_bInside = true;
        return true;
    }
    if (haveEnter && haveLeave && leave >= enter && leave >= 0.0f) {
        record.m_fDistance = enter;
        record.m_kPoint = enterPoint;
        record.m_kNormal = enterNormal;
        record.m_bInside = false;
        return true;
    }
    record.m_fDistance = -1.0f;
    return false;
}

bool SameBits(f32 a, f32 b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const EnPoint3& a, const EnPoint3& b)
{
    return SameBits(a.m_fX, b.m_fX) && SameBits(a.m_fY, b.m_fY) && SameBits(a.m_fZ, b.m_fZ);
}

// The library's answer for the ray against the face walk's, to the bit; the walk's answer comes back for counting.
::testing::AssertionResult AnswersAsTheFaceWalk(const EnBoxBV& box, const EnPoint3& origin, const EnPoint3& direction,
                                                bool* hit, bool* inside)
{
    EnPickHit expected, got;
    *hit = FaceWalkRayBox(box, origin, direction, expected);
    *inside = *hit && expected.m_bInside;
    const bool gotHit = ZrCollisionUtils::FindRayBoxIntersection(box, origin, direction, got);
    if (gotHit != *hit)
        return ::testing::AssertionFailure() << "hit " << gotHit << ", the face walk " << *hit;
    if (!SameBits(got.m_fDistance, expected.m_fDistance))
        return ::testing::AssertionFailure() << "distance " << got.m_fDistance << ", the face walk " << expected.m_fDistance;
    if (*hit && (!SameBits(got.m_kPoint, expected.m_kPoint) || !SameBits(got.m_kNormal, expected.m_kNormal) ||
                 got.m_bInside != expected.m_bInside))
        return ::testing::AssertionFailure() << "point, normal or inside differ from the face walk's";
    return ::testing::AssertionSuccess();
}
} // namespace

// Seeded boxes, turned and not, against rays from outside, inside, on faces and along them: every answer, to the
// bit, is the face-plane walk's.
TEST_F(VolumeTest, BoxRayTestAnswersAsTheFacePlaneWalk)
{
    std::mt19937 random(20261217);
    auto grid = [&random](i32 range) { return f32(i32(random() % u32(2 * range + 1)) - range) * 0.5f; };
    auto any = [&random](f32 range) { return (f32(random() % 20001u) / 10000.0f - 1.0f) * range; };
    u32 hits = 0, insides = 0;
    for (u32 n = 0; n < 20000; ++n) {
        EnBoxBV box;
        box.m_kCenter = n % 2 ? EnPoint3(grid(4), grid(4), grid(4)) : EnPoint3(any(5), any(5), any(5));
        if (n % 3 == 0) {
            // A turn about z, then about x.
            const f32 a = any(3.2f), b = any(3.2f);
            box.m_akAxis[0] = EnPoint3(std::cos(a), std::sin(a), 0.0f);
            box.m_akAxis[1] = EnPoint3(-std::sin(a), std::cos(a) * std::cos(b), std::cos(a) * std::sin(b));
            box.m_akAxis[2] = box.m_akAxis[0].Cross(box.m_akAxis[1]);
        }
        for (f32& extent : box.m_afExtent)
            extent = n % 5 == 0 ? f32(1 + random() % 3) : 0.1f + std::fabs(any(3));
        EnPoint3 origin = n % 2 ? EnPoint3(grid(8), grid(8), grid(8)) : EnPoint3(any(8), any(8), any(8));
        EnPoint3 direction = n % 4 < 2 ? EnPoint3(grid(1), grid(1), grid(1)) : EnPoint3(any(1), any(1), any(1));
        if (n % 7 == 0)
            direction = box.m_kCenter - origin;
        if (n % 11 == 0) // negative zeros, where a sum's sign of zero could show
            origin.m_fX = direction.m_fY = -0.0f;
        bool hit = false, inside = false;
        ASSERT_TRUE(AnswersAsTheFaceWalk(box, origin, direction, &hit, &inside)) << n;
        hits += hit ? 1 : 0;
        insides += inside ? 1 : 0;
    }
    // The table reaches every kind of answer.
    EXPECT_GT(hits - insides, 1000u);
    EXPECT_GT(insides, 100u);
    EXPECT_GT(20000u - hits, 1000u);
}

// Boxes far from the origin, square or turned, against rays that graze their corners from near and far: the
// bounding-sphere shortcut never turns a face-walk hit into a miss, to the bit.
TEST_F(VolumeTest, RaysGrazingFarBoxesAnswerAsTheFacePlaneWalk)
{
    std::mt19937 random(20261218);
    auto any = [&random](f32 range) { return (f32(random() % 20001u) / 10000.0f - 1.0f) * range; };
    u32 hits = 0;
    for (u32 n = 0; n < 20000; ++n) {
        EnBoxBV box;
        const f32 far = n % 3 == 0 ? 10000.0f : n % 3 == 1 ? 100.0f : 1.0f;
        box.m_kCenter = EnPoint3(any(far), any(far), any(far));
        if (n % 2) {
            const f32 a = any(3.2f), b = any(3.2f);
            box.m_akAxis[0] = EnPoint3(std::cos(a), std::sin(a), 0.0f);
            box.m_akAxis[1] = EnPoint3(-std::sin(a), std::cos(a) * std::cos(b), std::cos(a) * std::sin(b));
            box.m_akAxis[2] = box.m_akAxis[0].Cross(box.m_akAxis[1]);
        }
        for (f32& extent : box.m_afExtent)
            extent = 0.01f + std::fabs(any(3));
        // Aim just inside or outside a corner (or at the corner's sphere), from a distance of 1 to 1000.
        EnPoint3 corner = box.m_kCenter;
        for (u32 i = 0; i < 3; ++i)
            corner += box.m_akAxis[i] * (box.m_afExtent[i] * (random() % 2 ? 1.0f : -1.0f));
        const EnPoint3 offset = corner - box.m_kCenter;
        const f32 widen = n % 4 == 0 ? 1.0f + any(0.0001f) : 1.0f + any(0.05f);
        const EnPoint3 target = box.m_kCenter + offset * widen;
        EnPoint3 side(any(1), any(1), any(1));
        const f32 reach = n % 5 == 0 ? 1.0f : n % 5 == 1 ? 1000.0f : 30.0f;
        const EnPoint3 origin = target + side * reach;
        EnPoint3 direction = target - origin;
        if (n % 2)
            direction = direction * (1.0f / std::sqrt(direction.Dot(direction)));
        bool hit = false, inside = false;
        ASSERT_TRUE(AnswersAsTheFaceWalk(box, origin, direction, &hit, &inside)) << n;
        hits += hit ? 1 : 0;
    }
    EXPECT_GT(hits, 2000u);
    EXPECT_GT(20000u - hits, 2000u);
}

TEST_F(VolumeTest, RayTestsAndResultModes)
{
    EnPickHit record;
    EnBoxBV* box = UnitBoxAt(0.0f, 0.0f, 0.0f);
    const EnPoint3 down(0.0f, 0.0f, -1.0f);
    ASSERT_TRUE(ZrCollisionUtils::FindRayBoxIntersection(*box, EnPoint3(0.0f, 0.0f, 5.0f), down, record));
    EXPECT_FLOAT_EQ(record.m_fDistance, 4.0f);
    EXPECT_FLOAT_EQ(record.m_kNormal.m_fZ, 1.0f);
    // From inside: distance 0, the origin and the direction.
    ASSERT_TRUE(ZrCollisionUtils::FindRayBoxIntersection(*box, EnPoint3(0.5f, 0.0f, 0.0f), down, record));
    EXPECT_EQ(record.m_fDistance, 0.0f);
    EXPECT_TRUE(record.m_bInside);
    EXPECT_EQ(record.m_kNormal, down);
    // Pointing away from a box behind the origin, and parallel outside a face.
    EXPECT_FALSE(ZrCollisionUtils::FindRayBoxIntersection(*box, EnPoint3(0.0f, 0.0f, -5.0f), down, record));
    EXPECT_FALSE(
        ZrCollisionUtils::FindRayBoxIntersection(*box, EnPoint3(3.0f, 0.0f, 5.0f), down, record));
    EXPECT_EQ(record.m_fDistance, -1.0f);
    delete box;

    EnUnionBV members;
    members.AddBoundingVolume(UnitBoxAt(0.0f, 0.0f, 0.0f));
    members.AddBoundingVolume(new EnSphereBV(EnPoint3(0.0f, 0.0f, 2.0f), 1.0f));
    ASSERT_TRUE(ZrCollisionUtils::FindRayUnionIntersection(EnPoint3(0.0f, 0.0f, 5.0f), down, members, record));
    EXPECT_FLOAT_EQ(record.m_fDistance, 2.0f);

    // A shared edge is a hit: u = 0 and u + v = 1 are accepted by the callers.
    f32 t = 0.0f, u = 0.0f, v = 0.0f;
    ASSERT_TRUE(ZrCollisionUtils::IntersectRayTriangle(EnPoint3(0.5f, 0.5f, 1.0f), down, EnPoint3(0.0f, 0.0f, 0.0f),
                                                       EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(0.0f, 1.0f, 0.0f), t, u, v));
    EXPECT_FLOAT_EQ(u + v, 1.0f);
    EXPECT_FLOAT_EQ(t, 1.0f);

    struct Mode
    {
        u32 mode;
        std::vector<f32> expected;
    };
    const Mode modes[] = {{ZrPickResults::PICK_NEAREST, {3.0f}},
                          {ZrPickResults::PICK_FARTHEST, {5.0f}},
                          {ZrPickResults::PICK_ALL_SORTED, {3.0f, 4.0f, 5.0f, 5.0f}}};
    for (const Mode& m : modes) {
        ZrPickResults results(m.mode);
        const f32 arrivals[] = {5.0f, 3.0f, 5.0f, 4.0f};
        for (u32 i = 0; i < 4; ++i) {
            ZrPickHit hit;
            hit.m_fDistance = arrivals[i];
            hit.m_kPoint = ZrVec3(f32(i), 0.0f, 0.0f);
            results.AddHit(hit, nullptr, nullptr, nullptr);
        }
        ASSERT_EQ(results.GetCount(), m.expected.size());
        for (u32 i = 0; i < results.GetCount(); ++i)
            EXPECT_EQ(results.GetHit(i).m_fDistance, m.expected[i]);
        if (m.mode == ZrPickResults::PICK_ALL_SORTED) {
            // Equal distances keep their arrival order.
            EXPECT_EQ(results.GetHit(2).m_kPoint.m_fX, 0.0f);
            EXPECT_EQ(results.GetHit(3).m_kPoint.m_fX, 2.0f);
        }
        if (m.mode == ZrPickResults::PICK_FARTHEST) {
            // The first of the two farthest stays.
            EXPECT_EQ(results.GetHit(0).m_kPoint.m_fX, 0.0f);
        }
    }
}

TEST_F(VolumeTest, AScenePickFindsTheWorldVolumes)
{
    EnNode* root = NamedNode("Root");
    root->AttachChild(CollidingNode("Near", UnitBoxAt(0.0f, 0.0f, 0.0f)));
    root->AttachChild(CollidingNode("Far", UnitBoxAt(0.0f, 0.0f, -4.0f)));
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph(root));
    graph->GetRootNode()->SetLocalTranslation(ZrVec3(10.0f, 0.0f, 0.0f));
    ZrUpdateContext context;
    graph->Update(context);
    ZrPickResults results(ZrPickResults::PICK_ALL_SORTED);
    ASSERT_TRUE(graph->Pick(ZrVec3(10.0f, 0.0f, 5.0f), ZrVec3(0.0f, 0.0f, -1.0f), results, nullptr));
    ASSERT_EQ(results.GetCount(), 2u);
    EXPECT_FLOAT_EQ(results.GetHit(0).m_fDistance, 4.0f);
    EXPECT_EQ(results.GetHit(0).m_pElement->m_pNode, root->GetAt(0));
    ZrPickResults missed;
    ASSERT_TRUE(graph->Pick(ZrVec3(0.0f, 0.0f, 5.0f), ZrVec3(0.0f, 0.0f, -1.0f), missed, nullptr));
    EXPECT_EQ(missed.GetCount(), 0u);
}
