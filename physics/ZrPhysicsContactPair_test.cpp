// ZrPhysicsContactPair: the copy of an SDK contact stream into a report buffer, read back through the records'
// offset tables.
#include "physics/ZrPhysicsContactPair.h"

#include "platform/physics/ZrPhysXBullet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
template <class T> void Put(std::vector<u8>& bytes, const T& value)
{
    const size_t at = bytes.size();
    bytes.resize(at + sizeof value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

u32 Bits(f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
} // namespace

TEST(ZrPhysicsContactPairTest, APairWithoutAStreamHasNoShapePairsAndKeepsItsForcesAndFlags)
{
    NxContactPair pair;
    pair.sumNormalForce = {1.0f, 2.0f, 3.0f};
    pair.sumFrictionForce = {-1.0f, 0.0f, 0.5f};
    std::vector<u8> buffer(7, 0xEE); // a record starts wherever the buffer ends
    ZrPhysicsContactPair::Serialize(buffer, ZrPhysicsContactPair::CF_NOTIFY_ALL, pair);
    ASSERT_EQ(buffer.size(), 7u + ZrPhysicsContactPair::PAIR_BYTES);
    const auto* record = reinterpret_cast<const ZrPhysicsContactPair*>(buffer.data() + 7);
    EXPECT_EQ(record->GetShapePairCount(), 0u);
    EXPECT_EQ(record->GetShapePair(0), nullptr);
    EXPECT_EQ(record->GetTotalNormalForce().m_fZ, 3.0f);
    EXPECT_EQ(record->GetTotalFrictionForce().m_fX, -1.0f);
    EXPECT_EQ(record->GetActor0(), nullptr);
    EXPECT_TRUE(record->IsContactFlagSet(ZrPhysicsContactPair::CF_NOTIFY_ALL));
    EXPECT_TRUE(record->AreActorsInvolved(nullptr, nullptr));

    std::vector<u8> fewer;
    ZrPhysicsContactPair::Serialize(fewer, 0x7FC, pair); // every notify bit but start touch
    const auto* partial = reinterpret_cast<const ZrPhysicsContactPair*>(fewer.data());
    EXPECT_FALSE(partial->IsContactFlagSet(ZrPhysicsContactPair::CF_NOTIFY_ALL));
    EXPECT_TRUE(partial->IsContactFlagSet(ZrPhysicsContactPair::CF_NOTIFY_ON_TOUCH));
}

TEST(ZrPhysicsContactPairTest, NestedShapePairsPatchesAndPointsAreReachedDepthFirstThroughTheirTables)
{
    // Shape pair 1: forces, two patches of two points and one point. Shape pair 2: feature indices, one patch of
    // two points, the first with its separation's sign bit clear (one index word), the second set (two words).
    std::vector<u8> stream;
    Put(stream, u32(2));
    Put(stream, static_cast<NxShape*>(nullptr));
    Put(stream, static_cast<NxShape*>(nullptr));
    Put(stream, u32(2) | (NX_CONTACT_STREAM_FORCES << 16));
    Put(stream, NxVec3{0.0f, 0.0f, 1.0f});
    Put(stream, u32(2));
    const f32 forces[3] = {10.0f, 20.0f, 30.0f};
    for (u32 k = 0; k < 2; ++k) {
        Put(stream, NxVec3{f32(k), 0.0f, 0.0f});
        Put(stream, Bits(k == 0 ? 0.5f : -0.25f));
        Put(stream, forces[k]);
    }
    Put(stream, NxVec3{0.0f, 1.0f, 0.0f});
    Put(stream, u32(1));
    Put(stream, NxVec3{5.0f, 5.0f, 5.0f});
    Put(stream, Bits(-0.125f));
    Put(stream, forces[2]);
    Put(stream, static_cast<NxShape*>(nullptr));
    Put(stream, static_cast<NxShape*>(nullptr));
    Put(stream, u32(1) | (NX_CONTACT_STREAM_FEATURES << 16));
    Put(stream, NxVec3{1.0f, 0.0f, 0.0f});
    Put(stream, u32(2));
    Put(stream, NxVec3{7.0f, 0.0f, 0.0f});
    Put(stream, Bits(0.75f));
    Put(stream, u32(0xAAAA)); // one feature word
    Put(stream, NxVec3{8.0f, 0.0f, 0.0f});
    Put(stream, Bits(-1.5f));
    Put(stream, u32(0xBBBB)); // two feature words
    Put(stream, u32(0xCCCC));

    NxContactPair pair;
    pair.stream = stream.data();
    std::vector<u8> buffer;
    ZrPhysicsContactPair::Serialize(buffer, ZrPhysicsContactPair::CF_NOTIFY_ON_TOUCH, pair);
    const auto* record = reinterpret_cast<const ZrPhysicsContactPair*>(buffer.data());
    ASSERT_EQ(record->GetShapePairCount(), 2u);
    const auto* first = record->GetShapePair(0);
    const auto* second = record->GetShapePair(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(record->GetShapePair(2), nullptr);
    EXPECT_LT(reinterpret_cast<const u8*>(first), reinterpret_cast<const u8*>(second)) << "depth first";
    ASSERT_EQ(first->GetPatchCount(), 2u);
    EXPECT_EQ(first->GetPatch(2), nullptr);

    const struct
    {
        const ZrPhysicsContactPair::ShapePair* m_pShapePair;
        u32 m_uPatch, m_uPoint;
        f32 m_fX, m_fSeparation, m_fForce;
    } points[] = {
        {first, 0, 0, 0.0f, -0.5f, 10.0f},   {first, 0, 1, 1.0f, -0.25f, 20.0f},
        {first, 1, 0, 5.0f, -0.125f, 30.0f}, {second, 0, 0, 7.0f, -0.75f, 0.0f},
        {second, 0, 1, 8.0f, -1.5f, 0.0f},
    };
    for (const auto& p : points) {
        const auto* patch = p.m_pShapePair->GetPatch(p.m_uPatch);
        ASSERT_TRUE(patch);
        const auto* point = patch->GetPoint(p.m_uPoint);
        ASSERT_TRUE(point) << p.m_fX;
        EXPECT_EQ(point->GetPosition().m_fX, p.m_fX);
        EXPECT_EQ(point->GetSeparation(), p.m_fSeparation) << "a positive separation is stored negative";
        EXPECT_EQ(point->GetNormalForce(), p.m_fForce) << "forces only with the stream's flag";
    }
    EXPECT_EQ(first->GetPatch(1)->GetNormal().m_fY, 1.0f);
    EXPECT_EQ(first->GetPatch(1)->GetPoint(1), nullptr);
    // Everything the pair holds, and nothing more, went into the buffer.
    EXPECT_EQ(buffer.size(), ZrPhysicsContactPair::PAIR_BYTES + 2 * 4 + 2 * (ZrPhysicsContactPair::SHAPE_PAIR_BYTES) +
                                 (2 + 1) * 4 + 3 * ZrPhysicsContactPair::PATCH_BYTES + 5 * 4 +
                                 5 * ZrPhysicsContactPair::POINT_BYTES);
}
