// ZrCollisionManager tests: the enlarged sphere's edge, the fade requests by state, the buildings spared by the
// buildings context and by an available activity, and the tagged objects skipped (no entity, no scene object).
#include "world/ZrCollisionManager.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "club/ZrBuildingActivityManager.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnAVObject.h"
#include "scene/ZrActivity.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTagList.h"
#include "screens/club/ZrFadeComponent.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestUserClub.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"
#include "world/buildings/ZrBuildingsContextComponent.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class CollisionManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrFadeComponent::CreateStatic();
        m_pEvents = new ZrTestEventsScope;
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        ASSERT_TRUE(m_kCamera->AttachToActivity(m_kLevel->GetMainActivity()));
        m_kLevel->SetActiveCamera(m_kCamera.Get());
        m_kCamera->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        m_kManager = new ZrCollisionManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
    }
    void TearDown() override
    {
        for (const ZrRefPtr<ZrEntity>& entity : m_kEntities) {
            m_kLevel->GetGameplayInterpreter()->UnregisterObject(entity.Get(), nullptr);
            entity->DetachAllComponents(false);
        }
        m_kLevel->DetachAllComponents(false);
        m_kCamera->DetachAllComponents(false);
        m_kCamera->DetachFromActivity(false);
        delete m_pEvents;
    }
    // An entity tagged as given with a bounding sphere of radius 3 at the centre.
    template <class E = ZrEntity, class M = ZrModel>
    E* Make(const char* name, const char16_t* tags, const ZrVec3& centre)
    {
        ZrRefPtr<E> entity(new E());
        entity->SetName(ZrString8(name));
        entity->SetSceneObject(new M());
        ZrTagList list;
        ZrTagList::Parse(list, ZrConstString16(tags));
        entity->SetTags(list);
        SetSphere(entity.Get(), centre, 3.0f);
        m_kLevel->GetGameplayInterpreter()->RegisterObject(entity.Get(), nullptr);
        m_kEntities.push_back(ZrRefPtr<ZrEntity>(entity.Get()));
        return entity.Get();
    }
    static void SetSphere(ZrEntity* entity, const ZrVec3& centre, f32 radius)
    {
        EnAVObject* root = entity->GetSceneObject()->GetSceneGraphRoot()->GetEngineObject();
        root->SetWorldBound(EnBound(EnPoint3(centre.m_fX, centre.m_fY, centre.m_fZ), radius));
    }
    static ZrFadeComponent* FadeOf(const ZrEntity* entity)
    {
        return static_cast<ZrFadeComponent*>(entity->GetComponentByRtti(ZrFadeComponent::GetStaticRtti()));
    }
    static u32 RequestOf(const ZrEntity* entity)
    {
        const ZrFadeComponent* fade = FadeOf(entity);
        return fade ? fade->GetRequest() : 0xFFu;
    }
    // Sets the fade's state through its own steps.
    static void Bring(ZrFadeComponent* fade, u32 state)
    {
        if (state == ZrFadeComponent::VISIBLE)
            return;
        fade->FadeOut(1.0f);
        fade->Step(0.0f);
        if (state == ZrFadeComponent::FADEOUT)
            return;
        fade->Step(2.0f);
        if (state == ZrFadeComponent::HIDDEN)
            return;
        fade->FadeIn(1.0f);
        fade->Step(3.0f);
    }

    ZrTestEventsScope* m_pEvents = nullptr;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrCollisionManager> m_kManager;
    std::vector<ZrRefPtr<ZrEntity>> m_kEntities;
};

constexpr u32 NONE = ZrFadeComponent::REQUEST_NONE;
constexpr u32 OUT = ZrFadeComponent::REQUEST_FADE_OUT;
constexpr u32 IN = ZrFadeComponent::REQUEST_FADE_IN;
} // namespace

// The camera at x from a sphere of radius 3 with the default camera radius 5: inside up to 8 inclusive.
TEST_F(CollisionManagerTest, TheEnlargedSphereHoldsItsEdgeAndTheManagerGivesEveryTaggedEntityAFade)
{
    EXPECT_EQ(ZrCollisionManager::GetCameraRadius(), 5.0f);
    EXPECT_EQ(ZrCollisionManager::GetFadeOutDuration(), 1.0f);
    EXPECT_EQ(ZrCollisionManager::GetFadeInDuration(), 1.0f);
    struct Row
    {
        f32 m_fX;
        u32 m_uRequest;
    };
    const Row rows[] = {{0.0f, OUT}, {7.5f, OUT}, {8.0f, OUT}, {8.0001f, NONE}, {20.0f, NONE}};
    for (const Row& row : rows) {
        ZrEntity* fence = Make("Fence", u"Collidable=Fade", ZrVec3(row.m_fX, 0.0f, 0.0f));
        EXPECT_EQ(FadeOf(fence), nullptr);
        m_kManager->Step();
        ASSERT_NE(FadeOf(fence), nullptr) << row.m_fX;
        EXPECT_EQ(RequestOf(fence), row.m_uRequest) << row.m_fX;
        m_kLevel->GetGameplayInterpreter()->UnregisterObject(fence, nullptr);
    }
    // Another parameter of the tag is not the manager's.
    ZrEntity* wall = Make("Wall", u"Collidable=Block", ZrVec3(0.0f, 0.0f, 0.0f));
    m_kManager->Step();
    EXPECT_EQ(FadeOf(wall), nullptr);
}

// What each state of the fade is asked, with the camera inside the sphere and outside it.
TEST_F(CollisionManagerTest, AFadeIsAskedOnlyForTheWayItIsNotGoingAlready)
{
    struct Row
    {
        u32 m_uState;
        bool m_bInside;
        u32 m_uRequest;
    };
    const Row rows[] = {
        {ZrFadeComponent::VISIBLE, true, OUT},  {ZrFadeComponent::FADEOUT, true, NONE},
        {ZrFadeComponent::HIDDEN, true, NONE},  {ZrFadeComponent::FADEIN, true, OUT},
        {ZrFadeComponent::VISIBLE, false, NONE}, {ZrFadeComponent::FADEOUT, false, IN},
        {ZrFadeComponent::HIDDEN, false, IN},    {ZrFadeComponent::FADEIN, false, NONE},
    };
    for (const Row& row : rows) {
        ZrEntity* tree = Make("Tree", u"Collidable=Fade", ZrVec3(row.m_bInside ? 2.0f : 30.0f, 0.0f, 0.0f));
        ZrRefPtr<ZrFadeComponent> fade(new ZrFadeComponent());
        ASSERT_TRUE(tree->AttachComponent(fade.Get()));
        Bring(fade.Get(), row.m_uState);
        ASSERT_EQ(fade->GetState(), row.m_uState);
        m_kManager->Step();
        EXPECT_EQ(FadeOf(tree), fade.Get());
        EXPECT_EQ(fade->GetRequest(), row.m_uRequest) << row.m_uState << " " << row.m_bInside;
        m_kLevel->GetGameplayInterpreter()->UnregisterObject(tree, nullptr);
    }
}

// A hidden shed stays hidden while the camera stays inside, and comes back once it has left.
TEST_F(CollisionManagerTest, AHiddenObjectStaysHiddenWhileTheCameraIsInsideAndFadesInAfter)
{
    ZrEntity* shed = Make("Shed", u"Collidable=Fade", ZrVec3(4.0f, 0.0f, 0.0f));
    f32 t = 0.0f;
    for (u32 frame = 0; frame < 40; ++frame, t += 0.1f) {
        m_kManager->Step();
        FadeOf(shed)->Step(t);
    }
    EXPECT_EQ(FadeOf(shed)->GetState(), u32(ZrFadeComponent::HIDDEN));
    m_kCamera->SetTranslation(ZrVec3(40.0f, 0.0f, 0.0f));
    for (u32 frame = 0; frame < 40; ++frame, t += 0.1f) {
        m_kManager->Step();
        FadeOf(shed)->Step(t);
    }
    EXPECT_EQ(FadeOf(shed)->GetState(), u32(ZrFadeComponent::VISIBLE));
}

// Buildings by the buildings context: without one they fade like anything else; with one, an openable building
// never fades, and without a building activity manager none does; a closed one fades once the manager is there.
TEST_F(CollisionManagerTest, OpenableBuildingsAndThoseOfALevelWithoutBuildingActivitiesNeverFade)
{
    auto* open = Make<ZrBuildingEntity, ZrBuildingModel>("TestPavilion", u"Interactable;Collidable=Fade", ZrVec3(1.0f, 0, 0));
    auto* closed = Make<ZrBuildingEntity, ZrBuildingModel>("TestStore", u"Collidable=Fade", ZrVec3(-1.0f, 0, 0));
    m_kManager->Step();
    EXPECT_EQ(RequestOf(open), OUT);
    EXPECT_EQ(RequestOf(closed), OUT);
    FadeOf(open)->FadeIn(0.0f);
    FadeOf(closed)->FadeIn(0.0f);
    FadeOf(open)->Step(0.0f);
    FadeOf(closed)->Step(0.0f);

    ZrRefPtr<ZrBuildingsContextComponent> context(new ZrBuildingsContextComponent());
    ASSERT_TRUE(m_kLevel->AttachComponent(context.Get()));
    m_kManager->Step();
    EXPECT_EQ(RequestOf(open), NONE);
    EXPECT_EQ(RequestOf(closed), NONE);

    ZrRefPtr<ZrBuildingActivityManager> activities(new ZrBuildingActivityManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(activities.Get()));
    ASSERT_FALSE(context->IsOpenable(closed));
    m_kManager->Step();
    EXPECT_EQ(RequestOf(open), NONE);
    EXPECT_EQ(RequestOf(closed), OUT);
    // A spared building keeps the fade it has: it is not brought back while the camera is inside.
    Bring(FadeOf(open), ZrFadeComponent::HIDDEN);
    m_kManager->Step();
    EXPECT_EQ(RequestOf(open), NONE);
    EXPECT_EQ(FadeOf(open)->GetState(), u32(ZrFadeComponent::HIDDEN));
}

// With a building activity manager, a building that is not openable is spared while one of its activities is
// available, and fades when its activities are all unavailable or the manager does not know it.
TEST_F(CollisionManagerTest, ABuildingWithAnAvailableActivityIsSparedAndOneWithoutFades)
{
    ZrMemoryXmlFiles files;
    files.Set(u"Activities.xml", R"(<GameplaySpecs>
  <Building Name="TestBar"><Activity Name="Taps" IsAvailable="true" Vice="Vice_Alcohol"/></Building>
  <Building Name="TestShed"><Activity Name="Tools" IsAvailable="false" Vice="Vice_Food"/></Building>
</GameplaySpecs>)");
    auto* bar = Make<ZrBuildingEntity, ZrBuildingModel>("TestBar", u"Collidable=Fade", ZrVec3(1.0f, 0, 0));
    auto* shed = Make<ZrBuildingEntity, ZrBuildingModel>("TestShed", u"Collidable=Fade", ZrVec3(-1.0f, 0, 0));
    auto* kiosk = Make<ZrBuildingEntity, ZrBuildingModel>("TestKiosk", u"Collidable=Fade", ZrVec3(0, 1.0f, 0));
    ZrRefPtr<ZrBuildingsContextComponent> context(new ZrBuildingsContextComponent());
    ASSERT_TRUE(m_kLevel->AttachComponent(context.Get()));
    ZrRefPtr<ZrBuildingActivityManager> activities(new ZrBuildingActivityManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(activities.Get()));
    ZrXmlDocManager::GetInstance()->FlushCache();
    ASSERT_TRUE(activities->LoadDefinitions(ZrPath(u"Activities.xml")));
    ASSERT_TRUE(activities->IsAnyActivityAvailable(bar->GetLabel()));
    ASSERT_FALSE(context->IsOpenable(bar));
    m_kManager->Step();
    EXPECT_EQ(RequestOf(bar), NONE);
    EXPECT_EQ(RequestOf(shed), OUT);
    EXPECT_EQ(RequestOf(kiosk), OUT);
}

// Tagged objects that are not entities, and entities without a scene object, are passed over.
TEST_F(CollisionManagerTest, TaggedObjectsThatAreNoEntitiesOrHaveNoSceneObjectAreSkipped)
{
    ZrRefPtr<ZrModel> loose(new ZrModel());
    loose->SetName(ZrString8("LooseModel"));
    ZrTagList list;
    ZrTagList::Parse(list, ZrConstString16(u"Collidable=Fade"));
    loose->SetTags(list);
    m_kLevel->GetGameplayInterpreter()->RegisterObject(loose.Get(), nullptr);
    ZrRefPtr<ZrEntity> bare(new ZrEntity());
    bare->SetName(ZrString8("Bare"));
    bare->SetTags(list);
    m_kLevel->GetGameplayInterpreter()->RegisterObject(bare.Get(), nullptr);
    ZrEntity* fence = Make("Fence", u"Collidable=Fade", ZrVec3(0.0f, 0.0f, 0.0f));
    m_kManager->Step();
    EXPECT_EQ(FadeOf(bare.Get()), nullptr);
    EXPECT_EQ(RequestOf(fence), OUT);
    m_kLevel->GetGameplayInterpreter()->UnregisterObject(loose.Get(), nullptr);
    m_kLevel->GetGameplayInterpreter()->UnregisterObject(bare.Get(), nullptr);
    // Without an active camera nothing is asked.
    ZrRefPtr<ZrLevel> empty(new ZrLevel());
    ZrRefPtr<ZrCollisionManager> lone(new ZrCollisionManager());
    ASSERT_TRUE(empty->AttachComponent(lone.Get()));
    lone->Step();
    empty->DetachAllComponents(false);
}
