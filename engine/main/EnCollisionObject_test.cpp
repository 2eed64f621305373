// EnCollisionObject tests: both sides of the back link agree, and equality sees whether a scene object is held.
#include "engine/main/EnCollisionObject.h"
#include "engine/main/EnNode.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnCollisionObjectTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// Counts how often a spatial object is given a collision object.
class CountingNode : public EnNode
{
public:
    u32 m_uSets = 0;
};

class TestCollision : public EnCollisionObject
{
public:
    explicit TestCollision(EnAVObject* pkObject = nullptr) : EnCollisionObject(pkObject) {}
    void RecreateWorldData() override {}
    void UpdateWorldData() override {}
};
} // namespace

TEST_F(EnCollisionObjectTest, BackLinkAndEquality)
{
    EnPointer<EnNode> spNode(new EnNode);
    TestCollision* pk = new TestCollision(spNode);
    EXPECT_EQ(spNode->GetCollisionObject(), pk);
    EXPECT_EQ(pk->GetSceneObject(), spNode.Get());
    // Already held: the object keeps the same collision object, no second hand-over.
    pk->SetSceneObject(spNode);
    EXPECT_EQ(spNode->GetCollisionObject(), pk);
    EXPECT_EQ(pk->GetRefCount(), 1u);

    EnPointer<TestCollision> spLoose(new TestCollision);
    EXPECT_FALSE(pk->IsEqual(spLoose));
    EXPECT_FALSE(spLoose->IsEqual(pk));
    EnPointer<TestCollision> spOther(new TestCollision);
    EXPECT_TRUE(spLoose->IsEqual(spOther));

    EnViewerStringArray kLines;
    pk->GetViewerStrings(&kLines);
    u32 uTitles = 0;
    for (u32 i = 0; i < kLines.GetSize(); ++i)
        uTitles += std::string(kLines.GetAt(i)) == "--- EnCollisionObject ---";
    EXPECT_EQ(uTitles, 2u);
    EnFreeViewerStrings(kLines);
}

// A collision object that outlives its scene object (held elsewhere too) keeps no pointer to it.
TEST_F(EnCollisionObjectTest, ACollisionObjectThatOutlivesItsSceneObjectIsLeftWithoutOne)
{
    EnPointer<TestCollision> spCollision;
    {
        EnPointer<EnNode> spNode(new EnNode);
        spCollision = new TestCollision(spNode);
        ASSERT_EQ(spCollision->GetSceneObject(), spNode.Get());
    }
    EXPECT_EQ(spCollision->GetSceneObject(), nullptr);
    // Its stream steps and comparison read no scene object.
    EnPointer<TestCollision> spLoose(new TestCollision);
    EXPECT_TRUE(spCollision->IsEqual(spLoose));
}
