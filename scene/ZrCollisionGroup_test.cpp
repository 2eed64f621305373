// ZrCollisionGroup tests: one overlap recorded in the output and in both elements, a second test that clears, a
// stranger's removal and two elements on one node.
#include "scene/ZrCollisionGroup.h"

#include "engine/collision/EnCollisionData.h"
#include "engine/main/EnNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

namespace
{
class CollisionGroupTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }

    // A scene object whose root carries a unit sphere, at x.
    static ZrRefPtr<ZrSceneObject> Ball(f32 x)
    {
        EnNode* root = new EnNode;
        EnCollisionData* data = new EnCollisionData(root);
        // Tested by its volume, as the scene's collision objects set their data.
        data->SetCollisionMode(EnCollisionData::USE_ABV);
        data->SetModelABV(new EnSphereBV(EnPoint3::ZERO, 1.0f));
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor);
        descriptor->Prop_SetSceneGraph(new ZrSceneGraph(root));
        descriptor->Prop_SetTranslation(ZrVec3(x, 0.0f, 0.0f));
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject);
        EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        ZrUpdateContext context;
        object->Update(context);
        return object;
    }
};
} // namespace

TEST_F(CollisionGroupTest, OverlapsAreRecordedPerGroupObjectAndElement)
{
    ZrRefPtr<ZrSceneObject> a = Ball(0.0f);
    ZrRefPtr<ZrSceneObject> b = Ball(1.5f);
    ZrRefPtr<ZrSceneObject> far = Ball(10.0f);
    ZrCollisionGroup group;
    ZrCollisionGroup::AddCollider(a.Get(), &group);
    ZrCollisionGroup::AddCollidee(b.Get(), &group);
    ZrCollisionGroup::AddCollidee(far.Get(), &group);

    ZrCollisionGroup::IntersectionList out;
    ZrCollisionGroup::TestCollisions(&group, 0.1f, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].m_apSceneObject[0], a.Get());
    EXPECT_EQ(out[0].m_apSceneObject[1], b.Get());
    ZrCollisionObject* collision = a->GetSceneGraph()->GetCollisionObject(false);
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(out[0].m_apElement[0], collision->GetElement(0));
    auto* perElement = static_cast<ZrCollisionGroup::ElementData*>(
        collision->GetElement(0)->m_kGroupData[group.GetIdentity()].Get());
    ASSERT_NE(perElement, nullptr);
    EXPECT_EQ(perElement->m_kIntersections.size(), 1u);

    // The second test starts from empty lists.
    b->Prop_SetTranslation(ZrVec3(5.0f, 0.0f, 0.0f));
    ZrUpdateContext context;
    b->Update(context);
    ZrCollisionGroup::IntersectionList second;
    ZrCollisionGroup::TestCollisions(&group, 0.1f, second);
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(perElement->m_kIntersections.empty());

    ZrRefPtr<ZrSceneObject> stranger = Ball(0.0f);
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "ZrCollisionGroup::Data::RemoveObject error - object not in the set\n");
    ZrCollisionGroup::RemoveCollidee(stranger.Get(), &group);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "ZrCollisionGroup::Data::RemoveObject error - object not in the set\n"),
              before + 1);
}

TEST_F(CollisionGroupTest, ASecondElementOnOneNodeIsRefused)
{
    ZrRefPtr<ZrSceneObject> a = Ball(0.0f);
    ZrCollisionObject* collision = a->GetSceneGraph()->GetCollisionObject(true);
    ASSERT_NE(collision, nullptr);
    ZrRefPtr<ZrSphereBoundingVolume> extra(new ZrSphereBoundingVolume);
    ZrCollisionObject::AddBoundingVolume(collision, extra.Get());
    ASSERT_EQ(collision->GetElementCount(), 2u);
    ZrCollisionGroup group;
    ZrCollisionGroup::AddCollider(a.Get(), &group);
    const std::string text = "ZrCollisionGroup::Data::UpdateObjectData error - multiple elements per node\n";
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, text);
    ZrCollisionGroup::IntersectionList out;
    ZrCollisionGroup::TestCollisions(&group, 0.1f, out);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, text), before + 1);
    EXPECT_TRUE(collision->GetElement(1)->m_kGroupData.empty());
}
