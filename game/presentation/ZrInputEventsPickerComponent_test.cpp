// ZrInputEventsPickerComponent tests: nothing without a camera, the hit lists' order and selection rule, the ground
// point under and above the horizon, the selection rectangle's dead zone and the hits of a detached object; a
// scripted session's places seen through the level's camera.
#include "game/presentation/ZrInputEventsPickerComponent.h"

#include "app/ZrCamera.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputScript.h"
#include "app/ZrLevel.h"
#include "scene/ZrActivity.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class InputEventsPickerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrInputEventsManager::Create();
        m_kLevel = new ZrLevel();
        m_kPicker = new ZrInputEventsPickerComponent();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kPicker.Get()));
    }
    void TearDown() override
    {
        m_kLevel->DetachAll();
        m_kLevel = nullptr;
        ZrInputEventsManager::Destroy();
    }
    // A pickable scene object, of an entity in the level's activity when entity is set.
    ZrSceneObject* AddObject(const char* name, bool entity, bool visible)
    {
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        object->SetName(ZrString8(name));
        ZrTagList tags;
        ZrTagList::Append(tags, ZrString8("pickable"));
        object->SetTags(tags);
        object->SetVisible(visible);
        if (entity) {
            ZrRefPtr<ZrEntity> owner(new ZrEntity());
            owner->SetName(ZrString8(name));
            EXPECT_TRUE(owner->SetSceneObject(object.Get()));
            EXPECT_TRUE(m_kLevel->Attach(owner.Get()));
            m_akEntities.push_back(owner);
            // The entity's attach brings its scene object into the level.
            return object.Get();
        }
        EXPECT_TRUE(m_kLevel->AttachEntity(object.Get()));
        return object.Get();
    }
    // An entity of the level standing at the point, held by the parent when one is given.
    ZrEntity* AddStanding(const char* name, const ZrVec3& at, ZrEntity* parent = nullptr)
    {
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        ZrRefPtr<ZrEntity> entity(new ZrEntity());
        entity->SetName(ZrString8(name));
        EXPECT_TRUE(entity->SetSceneObject(object.Get()));
        entity->SetTranslation(at);
        EXPECT_TRUE(m_kLevel->Attach(entity.Get()));
        if (parent) {
            EXPECT_TRUE(parent->AttachEntity(entity.Get()));
        }
        m_akEntities.push_back(entity);
        return entity.Get();
    }
    static std::vector<std::string> Names(const std::vector<ZrPickHit>& hits)
    {
        std::vector<std::string> names;
        for (const ZrPickHit& hit : hits)
            names.push_back(hit.m_pSceneObject->GetName().CStr());
        return names;
    }
    static void Hit(ZrPickResults& results, ZrSceneObject* object, f32 distance)
    {
        ZrPickHit hit;
        hit.m_fDistance = distance;
        results.AddHit(hit, nullptr, object, nullptr);
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrInputEventsPickerComponent> m_kPicker;
    std::vector<ZrRefPtr<ZrEntity>> m_akEntities;
};
} // namespace

TEST_F(InputEventsPickerTest, WithoutACameraNothingIsWritten)
{
    ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    events->SetCursorPoint(ZrVec3(1.0f, 2.0f, 3.0f));
    ZrUpdateContext context;
    m_kPicker->Update(context);
    EXPECT_TRUE(events->GetRayHits().empty());
    EXPECT_TRUE(events->GetCursorPoint().IsEqual(ZrVec3(1.0f, 2.0f, 3.0f)));
    EXPECT_FALSE(events->IsCursorPointChanged());
}

TEST_F(InputEventsPickerTest, HitsKeepPickOrderAndAHitFailingTheSelectionRuleIsOnlyUnderTheCursor)
{
    ZrSceneObject* wall = AddObject("Wall", false, true);
    ZrSceneObject* anna = AddObject("Anna", true, true);
    ZrSceneObject* ghost = AddObject("Ghost", true, false);
    ZrSceneObject* bert = AddObject("Bert", true, true);
    EXPECT_EQ(m_kPicker->GetPickableObjects().size(), 4u);
    ZrPickResults results(ZrPickResults::PICK_ALL_SORTED);
    Hit(results, bert, 4.0f);
    Hit(results, anna, 2.0f);
    Hit(results, ghost, 2.0f);
    Hit(results, wall, 1.0f);
    m_kPicker->WriteHits(results);
    ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    EXPECT_EQ(Names(events->GetRayHits()), (std::vector<std::string>{"Wall", "Anna", "Bert"}));
    EXPECT_EQ(Names(events->GetEntityRayHits()), (std::vector<std::string>{"Anna", "Ghost", "Bert"}));
    EXPECT_EQ(events->GetHoveredSet().size(), 3u);

    // Detaching a pickable object takes its hits away at once.
    ASSERT_TRUE(m_kLevel->DetachEntity(anna));
    EXPECT_EQ(Names(events->GetRayHits()), (std::vector<std::string>{"Wall", "Bert"}));
    EXPECT_EQ(Names(events->GetEntityRayHits()), (std::vector<std::string>{"Ghost", "Bert"}));
    EXPECT_EQ(m_kPicker->GetPickableObjects().size(), 3u);
}

TEST_F(InputEventsPickerTest, TheGroundPointIsOnTheGroundOrThreeHundredAlongARisingRay)
{
    const struct
    {
        ZrVec3 m_vOrigin, m_vDirection;
        bool m_bFound;
        ZrVec3 m_vPoint;
    } rows[] = {
        {ZrVec3(0.0f, 0.0f, 10.0f), ZrVec3(0.0f, 0.6f, -0.8f), true, ZrVec3(0.0f, 7.5f, 0.0f)},
        // Above the horizon: the sky distance along the ray, not a point of the ground.
        {ZrVec3(1.0f, 0.0f, 10.0f), ZrVec3(0.0f, 0.6f, 0.8f), true, ZrVec3(1.0f, 180.0f, 250.0f)},
        // Parallel to the ground: no point.
        {ZrVec3(0.0f, 0.0f, 10.0f), ZrVec3(1.0f, 0.0f, 0.0f), false, ZrVec3(0.0f, 0.0f, 0.0f)},
        // Below the ground and descending: still the sky distance.
        {ZrVec3(0.0f, 0.0f, -2.0f), ZrVec3(0.0f, 0.0f, -1.0f), true, ZrVec3(0.0f, 0.0f, -302.0f)},
    };
    for (const auto& row : rows) {
        ZrVec3 point(0.0f, 0.0f, 0.0f);
        EXPECT_EQ(ZrInputEventsPickerComponent::GetGroundPoint(row.m_vOrigin, row.m_vDirection, 300.0f, point),
                  row.m_bFound);
        if (row.m_bFound) {
            EXPECT_NEAR(point.m_fX, row.m_vPoint.m_fX, 1e-3f);
            EXPECT_NEAR(point.m_fY, row.m_vPoint.m_fY, 1e-3f);
            EXPECT_NEAR(point.m_fZ, row.m_vPoint.m_fZ, 1e-3f);
        }
    }
}

TEST_F(InputEventsPickerTest, ARectangleOfFiveSquareUnitsSelectsNothingAndOneOfFivePointOneIsBuilt)
{
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    camera->SetTranslation(ZrVec3(0.0f, -20.0f, 20.0f));
    camera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));
    ZrInputEventsPickerComponent::EntityPicker& picker = m_kPicker->GetEntityPicker();
    const struct
    {
        f32 m_fWidth, m_fHeight;
        u32 m_uBuilds;
    } rows[] = {{2.5f, 2.0f, 0}, {-5.0f, 1.0f, 0}, {5.1f, 1.0f, 1}, {1.0f, -5.1f, 1}};
    for (const auto& row : rows) {
        const u32 before = picker.GetVolumeBuilds();
        picker.SelectArea(ZrVec3(row.m_fWidth, row.m_fHeight, 0.0f), camera.Get(), ZrVec3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(picker.GetVolumeBuilds() - before, row.m_uBuilds) << row.m_fWidth << " x " << row.m_fHeight;
        EXPECT_TRUE(picker.GetAreaSelection().empty());
    }
}

TEST_F(InputEventsPickerTest, AScriptsPlaceIsTheWindowPixelWhoseRayMeetsItsEntityOrPoint)
{
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    camera->SetTranslation(ZrVec3(0.0f, -20.0f, 15.0f));
    camera->LookAt(ZrVec3(0.0f, 10.0f, 0.0f));
    camera->SetFrustum(EnFrustum(-0.6f, 0.6f, 0.34f, -0.34f, 1.0f, 500.0f, false));
    const f32 origin[3] = {0.0f, 0.0f, 0.0f};
    f32 x = 0.0f, y = 0.0f;
    AddStanding("UserPlayer3", ZrVec3(2.0f, -40.0f, 0.0f));
    AddStanding("UserPlayer5", ZrVec3(-3.0f, 12.0f, 0.0f))->SetVisible(false);
    AddStanding("UserPlayer7", ZrVec3(2.0f, 10.0f, 0.0f));
    EXPECT_FALSE(ZrInputEventsPickerComponent::FindPlaceInLevel(nullptr, "UserPlayer7", origin, 1280, 720, &x, &y));
    EXPECT_FALSE(ZrInputEventsPickerComponent::FindPlaceInLevel(m_kLevel.Get(), "UserPlayer7", origin, 0, 0, &x, &y));
    m_kLevel->SetActiveCamera(camera.Get());
    ZrEntity* drill = AddStanding("SuperDrillExercise_Id3", ZrVec3(0.0f, 20.0f, 0.0f));
    AddStanding("TrainingExerciseHotSpot01", ZrVec3(1.0f, 21.0f, 0.0f), drill);
    ZrEntity* other = AddStanding("OtherDrillExercise_Id4", ZrVec3(-5.0f, 15.0f, 0.0f));
    AddStanding("TrainingExerciseHotSpot01", ZrVec3(-6.0f, 15.0f, 0.0f), other);
    const struct
    {
        const char* m_pPlace;
        ZrVec3 m_vOffset;
        bool m_bShown;
        ZrVec3 m_vWorld;
    } rows[] = {
        {"UserPlayer7", ZrVec3(0.0f, 0.0f, 1.0f), true, ZrVec3(2.0f, 10.0f, 1.0f)},
        // A pattern takes the first of its entities the camera shows (UserPlayer3 stands behind it, UserPlayer5 is
        // hidden).
        {"UserPlayer*", ZrVec3(0.0f, 0.0f, 0.0f), true, ZrVec3(2.0f, 10.0f, 0.0f)},
        {"SuperDrillExercise_Id*/TrainingExerciseHotSpot01", ZrVec3(0.0f, 0.0f, 0.0f), true, ZrVec3(1.0f, 21.0f, 0.0f)},
        {"OtherDrillExercise_Id4/Training*", ZrVec3(0.0f, 0.0f, 0.0f), true, ZrVec3(-6.0f, 15.0f, 0.0f)},
        {"", ZrVec3(3.0f, 12.0f, 0.0f), true, ZrVec3(3.0f, 12.0f, 0.0f)},
        {"UserPlayer5", ZrVec3(0.0f, 0.0f, 0.0f), false, ZrVec3()},
        {"Nobody", ZrVec3(0.0f, 0.0f, 0.0f), false, ZrVec3()},
        {"UserPlayer7/TrainingExerciseHotSpot01", ZrVec3(0.0f, 0.0f, 0.0f), false, ZrVec3()},
        // Behind the camera, and far beside its view.
        {"", ZrVec3(0.0f, -30.0f, 0.0f), false, ZrVec3()},
        {"UserPlayer7", ZrVec3(200.0f, 0.0f, 0.0f), false, ZrVec3()},
    };
    for (const auto& row : rows) {
        const f32 offset[3] = {row.m_vOffset.m_fX, row.m_vOffset.m_fY, row.m_vOffset.m_fZ};
        x = y = -1.0f;
        ASSERT_EQ(ZrInputEventsPickerComponent::FindPlaceInLevel(m_kLevel.Get(), row.m_pPlace, offset, 1280, 720, &x,
                                                                 &y),
                  row.m_bShown)
            << row.m_pPlace;
        if (!row.m_bShown)
            continue;
        EXPECT_TRUE(x >= 0.0f && x <= 1280.0f && y >= 0.0f && y <= 720.0f) << row.m_pPlace;
        // The picker's ray from that pixel passes through the place.
        ZrVec3 from, direction;
        camera->WindowPointToRay(x / 1280.0f, y / 720.0f, from, direction);
        const ZrVec3 to(row.m_vWorld.m_fX - from.m_fX, row.m_vWorld.m_fY - from.m_fY, row.m_vWorld.m_fZ - from.m_fZ);
        const f32 along = to.Dot(direction);
        const ZrVec3 across(to.m_fX - along * direction.m_fX, to.m_fY - along * direction.m_fY,
                            to.m_fZ - along * direction.m_fZ);
        EXPECT_LT(across.Dot(across), 1e-6f) << row.m_pPlace;
    }
}

TEST_F(InputEventsPickerTest, AScriptFindsPlacesOnlyWhileAPickerIsAttachedToALevel)
{
    EXPECT_EQ(ZrInputScriptPlayer::s_pFindPlace, &ZrInputEventsPickerComponent::FindPlacePoint);
    m_kLevel->DetachAll();
    EXPECT_EQ(ZrInputScriptPlayer::s_pFindPlace, nullptr);
}
