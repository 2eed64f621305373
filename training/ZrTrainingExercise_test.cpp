// ZrTrainingExercise tests: the role map built from the scene's hot spots, and an unplaced exercise's location.
#include "training/ZrTrainingExercise.h"

#include "app/ZrEntity.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrComponent.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "training/ZrExerciseRootTransformHandler.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Types = ZrTrainingExercisesDataTypes;

ZrRefPtr<ZrSceneObject> MakeSceneObject()
{
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
    EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
    return object;
}

class TrainingExerciseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kRoot = new ZrEntity();
        m_kRoot->SetName(ZrString8("ShotsExercise"));
        ASSERT_TRUE(m_kRoot->SetSceneObject(MakeSceneObject().Get()));
    }
    ZrEntity* Child(const char* name, const char16_t* tags)
    {
        ZrRefPtr<ZrEntity> child(new ZrEntity());
        child->SetName(ZrString8(name));
        ZrTagList list;
        if (tags)
            ZrTagList::Parse(list, ZrString16(tags));
        child->SetTags(list);
        EXPECT_TRUE(child->SetSceneObject(MakeSceneObject().Get()));
        EXPECT_TRUE(m_kRoot->AttachEntity(child.Get()));
        m_kChildren.push_back(child);
        return child.Get();
    }
    void TearDown() override
    {
        if (m_kRoot)
            m_kRoot->DetachChildEntities();
        m_kChildren.clear();
        m_kRoot = nullptr;
    }

    ZrRefPtr<ZrEntity> m_kRoot;
    std::vector<ZrRefPtr<ZrEntity>> m_kChildren;
};
} // namespace

TEST_F(TrainingExerciseTest, HotSpotsGiveOneRoleEachAndTheLaterOfOneRoleHolds)
{
    ZrEntity* taker = Child("TrainingExerciseHotSpot01", u"Marker;Role=TakeShot;Role=Goalkeeping");
    ZrEntity* first = Child("xTrainingExerciseHotSpot02", u"Role=Goalkeeping");
    ZrEntity* second = Child("TrainingExerciseHotSpot03", u"Side=Left;Role=Goalkeeping");
    ZrEntity* bare = Child("TrainingExerciseHotSpot04", u"Role");
    Child("trainingexercisehotspot05", u"Role=Attack");
    Child("Cone", u"Role=Defend");
    ZrRefPtr<ZrTrainingExercise> exercise(new ZrTrainingExercise(nullptr, Types::EXERCISE_TYPE_SHOTS, 7,
                                                                 Types::EXERCISE_LEVEL_HARD, m_kRoot.Get(), nullptr));
    EXPECT_EQ(exercise->GetRoleCount(), 3u);
    const ZrTrainingExerciseRole* shot = exercise->FindRole(ZrLabel8("TakeShot"));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetHotSpot(), taker);
    EXPECT_EQ(shot->GetTrainingExercise(), exercise.Get());
    ASSERT_NE(exercise->FindRole(ZrLabel8("Goalkeeping")), nullptr);
    EXPECT_EQ(exercise->FindRole(ZrLabel8("Goalkeeping"))->GetHotSpot(), second);
    // A tag "Role" without "=" is skipped: the null label.
    ASSERT_NE(exercise->FindRole(ZrLabel8()), nullptr);
    EXPECT_EQ(exercise->FindRole(ZrLabel8())->GetHotSpot(), bare);
    EXPECT_EQ(exercise->FindRole(ZrLabel8("Attack")), nullptr);
    EXPECT_EQ(exercise->FindRole(ZrLabel8("Defend")), nullptr);
    EXPECT_EQ(exercise->FindRoleOfHotSpot(second), exercise->FindRole(ZrLabel8("Goalkeeping")));
    EXPECT_EQ(exercise->FindRoleOfHotSpot(first), nullptr);
}

TEST_F(TrainingExerciseTest, AnUnplacedExerciseHasNoSlotAndNoCategoryUntilPlaced)
{
    ZrRefPtr<ZrTrainingExercise> exercise(new ZrTrainingExercise(nullptr, Types::EXERCISE_TYPE_PASSING, 3,
                                                                 Types::EXERCISE_LEVEL_LIGHT, nullptr, nullptr));
    EXPECT_EQ(exercise->GetTrainingExerciseId(), 3u);
    EXPECT_EQ(exercise->GetExerciseType(), 18u);
    EXPECT_EQ(exercise->GetRoleCount(), 0u);
    EXPECT_EQ(exercise->GetLocationSlot(), 255u);
    EXPECT_EQ(exercise->GetLocationCategory(), 8u);
    exercise->SetLocationCategory(Types::LOCATION_CATEGORY_MAIN_PITCH);
    exercise->AddLocationSlot(4);
    exercise->AddLocationSlot(5);
    EXPECT_EQ(exercise->GetLocationSlot(), 4u);
    EXPECT_EQ(exercise->GetLocationCategory(), 3u);
    exercise->ClearLocationSlots();
    EXPECT_EQ(exercise->GetLocationSlot(), 255u);
    EXPECT_EQ(u32(Types::LOCATION_CATEGORY_MAIN_PITCH), 3u);
}

TEST_F(TrainingExerciseTest, ScriptsSeeTheExerciseAndRoleMethods)
{
    const struct
    {
        ZrRttiGenericClass* m_pType;
        const char* m_pName;
    } cases[] = {
        {ZrTrainingExercise::GetStaticRtti(), "GetComponent"},
        {ZrTrainingExercise::GetStaticRtti(), "GetTrainingExerciseId"},
        {ZrTrainingExercise::GetStaticRtti(), "GetExerciseType"},
        {ZrTrainingExercise::GetStaticRtti(), "GetExerciseLevel"},
        {ZrTrainingExercise::GetStaticRtti(), "GetLocationCategory"},
        {ZrTrainingExercise::GetStaticRtti(), "GetTrainingExerciseEntity"},
        {ZrTrainingExercise::GetStaticRtti(), "GetLocationSlot"},
        {ZrTrainingExerciseRole::GetStaticRtti(), "GetTrainingExerciseRoleLabel"},
        {ZrTrainingExerciseRole::GetStaticRtti(), "GetTrainingExercise"},
    };
    for (const auto& c : cases)
        EXPECT_GE(ZrRttiClass::FindMethodIndex(c.m_pType->m_uMethodCount, c.m_pType->m_pMethods, c.m_pName), 0)
            << c.m_pName;
}

TEST_F(TrainingExerciseTest, TheRootsHandlerMovesTheAttachedEntitiesAtTheirOffsetsAtOnce)
{
    ZrEntity* child = Child("TrainingExerciseHotSpot01", u"Role=Attack");
    child->SetTransform(ZrTransform(ZrMat3::IDENTITY, ZrVec3(2.0f, 0.0f, 0.0f), 1.0f));
    ZrSceneGraphNode* node = m_kRoot->GetSceneGraphRoot();
    ASSERT_NE(node, nullptr);
    // The child's offset is taken when it is attached again, at (2, 0, 0) from the root at the origin.
    m_kRoot->DetachChildEntities();
    ASSERT_TRUE(m_kRoot->AttachEntity(child));
    ASSERT_TRUE(node->AddTransformHandler(new ZrExerciseRootTransformHandler(m_kRoot.Get()), true));
    ZrMat3 quarter;
    quarter.FromAxisAngle(1.5707964f, ZrVec3(0.0f, 0.0f, 1.0f));
    const struct
    {
        const char* m_pName;
        ZrTransform m_kRoot;
    } cases[] = {
        {"moved", ZrTransform(ZrMat3::IDENTITY, ZrVec3(10.0f, 5.0f, 0.0f), 1.0f)},
        {"turned", ZrTransform(quarter, ZrVec3(10.0f, 5.0f, 0.0f), 1.0f)},
        {"scaled", ZrTransform(ZrMat3::IDENTITY, ZrVec3(0.0f, 0.0f, 0.0f), 2.0f)},
    };
    for (const auto& c : cases) {
        m_kRoot->SetTransform(c.m_kRoot);
        // The offset point (2, 0, 0) seen through the root's new transform.
        const ZrVec3 turned = c.m_kRoot.m_mRotation.Transform(ZrVec3(2.0f, 0.0f, 0.0f));
        const ZrVec3 expected(turned.m_fX * c.m_kRoot.m_fScale + c.m_kRoot.m_vTranslation.m_fX,
                              turned.m_fY * c.m_kRoot.m_fScale + c.m_kRoot.m_vTranslation.m_fY,
                              turned.m_fZ * c.m_kRoot.m_fScale + c.m_kRoot.m_vTranslation.m_fZ);
        const ZrVec3 at = child->GetTransform().m_vTranslation;
        EXPECT_NEAR(at.m_fX, expected.m_fX, 1e-4f) << c.m_pName;
        EXPECT_NEAR(at.m_fY, expected.m_fY, 1e-4f) << c.m_pName;
        EXPECT_NEAR(at.m_fZ, expected.m_fZ, 1e-4f) << c.m_pName;
    }
    EXPECT_GT(std::fabs(quarter.Transform(ZrVec3(2.0f, 0.0f, 0.0f)).m_fY), 1.9f) << "the turn is a real one";
    // The translation alone moves it too.
    m_kRoot->SetTransform(ZrTransform());
    m_kRoot->SetTranslation(ZrVec3(0.0f, 0.0f, 3.0f));
    EXPECT_NEAR(child->GetTransform().m_vTranslation.m_fZ, 3.0f, 1e-4f);
    EXPECT_NEAR(child->GetTransform().m_vTranslation.m_fX, 2.0f, 1e-4f);
}
