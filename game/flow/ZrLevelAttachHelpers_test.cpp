// ZrLevelAttachHelpers tests: each helper acts on the objects of its kind that a level attaches and passes every
// other object through unchanged; objects attached without the helpers keep what they had.
#include "game/flow/ZrLevelAttachHelpers.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "game/screens/ZrLevelScreen.h"
#include "render/ZrShadowGenerator.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrLight.h"
#include "scene/ZrSceneGraph.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/buildings/ZrBuildingEntity.h"

#include <gtest/gtest.h>

namespace
{
template <class T>
ZrRefPtr<T> Named(const char* name)
{
    ZrRefPtr<T> object(new T());
    object->SetName(ZrString8(name));
    return object;
}

ZrRefPtr<ZrLight> LightWithShadow(const char* name)
{
    ZrRefPtr<ZrLight> light = Named<ZrLight>(name);
    light->SetShadowGenerator(ZrRefPtr<ZrShadowGenerator>(new ZrShadowGenerator()).Get());
    return light;
}

class LevelAttachHelpersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
    }
    void TearDown() override { m_kLevel->DetachAll(); }

    ZrRefPtr<ZrLevel> m_kLevel;
};
} // namespace

TEST_F(LevelAttachHelpersTest, EntitiesTakeTheHelpersPriorityAndOtherObjectsPassThrough)
{
    ZrLevel::AttachHelpers helpers;
    helpers.Add(ZrRefPtr<ZrLevel::AttachHelper>(new ZrLevelAttachHelpers::SetEntitiesPriorityHelper(3000)).Get());
    ZrRefPtr<ZrEntity> stand = Named<ZrEntity>("Stand");
    ZrRefPtr<ZrEntity> plain = Named<ZrEntity>("Plain");
    ZrRefPtr<ZrLight> lamp = Named<ZrLight>("Lamp");
    ASSERT_TRUE(m_kLevel->Attach(stand.Get(), &helpers));
    ASSERT_TRUE(m_kLevel->Attach(plain.Get()));
    ASSERT_TRUE(m_kLevel->Attach(lamp.Get(), &helpers));
    u32 priority = 0;
    ASSERT_TRUE(m_kLevel->GetMainActivity()->GetEntityPriority(stand.Get(), &priority));
    EXPECT_EQ(priority, 3000u);
    ASSERT_TRUE(m_kLevel->GetMainActivity()->GetEntityPriority(plain.Get(), &priority));
    EXPECT_NE(priority, 3000u);
    EXPECT_TRUE(m_kLevel->IsAttached(lamp.Get()));
}

TEST_F(LevelAttachHelpersTest, AttachedLightsLoseTheirShadowGeneratorsAndTheMainLevelsKeepThem)
{
    ZrLevel::AttachHelpers helpers;
    helpers.Add(ZrRefPtr<ZrLevel::AttachHelper>(new ZrLevelAttachHelpers::DropShadowGeneratorsHelper()).Get());
    ZrRefPtr<ZrLight> attached = LightWithShadow("StadiumLight");
    ZrRefPtr<ZrLight> own = LightWithShadow("SunLight");
    ZrRefPtr<ZrLight> carried = LightWithShadow("Floodlight");
    ZrRefPtr<ZrEntity> mast = Named<ZrEntity>("Mast");
    ASSERT_TRUE(mast->SetSceneObject(carried.Get()));
    ASSERT_TRUE(m_kLevel->Attach(attached.Get(), &helpers));
    ASSERT_TRUE(m_kLevel->Attach(own.Get()));
    ASSERT_TRUE(m_kLevel->Attach(mast.Get(), &helpers));
    EXPECT_EQ(attached->GetShadowGenerator(), nullptr);
    EXPECT_NE(own->GetShadowGenerator(), nullptr);
    EXPECT_EQ(carried->GetShadowGenerator(), nullptr);
}

TEST_F(LevelAttachHelpersTest, OnlyTheCameraBoundingVolumeJoinsTheCamerasCollisionObject)
{
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    m_kLevel->SetActiveCamera(camera.Get());
    ZrLevel::AttachHelpers helpers;
    helpers.Add(ZrRefPtr<ZrLevel::AttachHelper>(new ZrLevelAttachHelpers::CameraCollisionHelper()).Get());
    ZrSceneGraph* graph = camera->GetSceneGraph();
    ASSERT_NE(graph, nullptr);
    const u32 before = graph->GetCollisionObject(false) ? graph->GetCollisionObject(false)->GetElementCount() : 0;
    ZrRefPtr<ZrSphereBoundingVolume> other = Named<ZrSphereBoundingVolume>("PitchBoundingVolume");
    ZrRefPtr<ZrEntity> namedLikeIt = Named<ZrEntity>("CameraBoundingVolume");
    ASSERT_TRUE(m_kLevel->Attach(other.Get(), &helpers));
    ASSERT_TRUE(m_kLevel->Attach(namedLikeIt.Get(), &helpers));
    EXPECT_EQ(graph->GetCollisionObject(false) ? graph->GetCollisionObject(false)->GetElementCount() : 0, before);

    ZrRefPtr<ZrSphereBoundingVolume> volume = Named<ZrSphereBoundingVolume>("CameraBoundingVolume");
    ASSERT_TRUE(m_kLevel->Attach(volume.Get(), &helpers));
    ZrCollisionObject* collision = graph->GetCollisionObject(false);
    ASSERT_NE(collision, nullptr);
    ASSERT_EQ(collision->GetElementCount(), before + 1);
    const ZrCollisionObject::VolumeList& volumes =
        ZrCollisionObject::GetVolumes(collision->GetElement(collision->GetElementCount() - 1), false);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0].Get(), volume.Get());
}

TEST_F(LevelAttachHelpersTest, OnlyBuildingsBecomeFollowable)
{
    ZrRefPtr<ZrLevelScreen> screen(new ZrLevelScreen());
    ZrLevel::AttachHelpers helpers;
    helpers.Add(
        ZrRefPtr<ZrLevel::AttachHelper>(new ZrLevelAttachHelpers::SetFollowableBuildingsHelper(screen.Get())).Get());
    ZrRefPtr<ZrEntity> person = Named<ZrEntity>("Groundsman");
    ASSERT_TRUE(m_kLevel->Attach(person.Get(), &helpers));
    EXPECT_EQ(screen->GetFollowableCount(), 0u);
    ZrRefPtr<ZrBuildingEntity> made(new ZrBuildingEntity());
    made->SetName(ZrString8("Gymnasium"));
    ASSERT_TRUE(m_kLevel->Attach(made.Get(), &helpers));
    ASSERT_EQ(screen->GetFollowableCount(), 1u);
    EXPECT_EQ(static_cast<ZrObject*>(screen->GetFollowable(0)), made.Get());
}
