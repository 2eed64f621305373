// ZrLevel tests: the dispatching attach with its helpers, the main activity, scene instances and their helpers,
// scene objects attached twice, and a teardown that leaves the gameplay interpreter empty.
#include "app/ZrLevel.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrCameraController.h"
#include "app/ZrGameStream.h"
#include "app/ZrGameTimer.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrRendererConfigWin32.h"
#include "app/ZrRendererManager.h"
#include "app/ZrScreen.h"
#include "core/ZrAllocator.h"
#include "core/ZrXmlDocManager.h"
#include "engine/frame/EnRenderFrame.h"
#include "render/ZrRenderClick.h"
#include "render/ZrShadowGenerator.h"
#include "render/ZrShadowManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrScriptedCursor.h"

#include "tests/ZrRecordingManagerScope.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Answers PreAttach with its answer for objects of one name (every object when the name is empty) and journals.
class JournalHelper : public ZrLevel::AttachHelper
{
public:
    JournalHelper(std::string* journal, const char* tag, const char* refuse = "")
        : m_pJournal(journal), m_strTag(tag), m_strRefuse(refuse)
    {
    }
    bool PreAttach(ZrLevel*, ZrObject* object) override
    {
        *m_pJournal += "pre" + m_strTag + ":" + object->GetName().CStr() + " ";
        return m_strRefuse != object->GetName().CStr();
    }
    void PostAttach(ZrLevel*, ZrObject* object) override
    {
        *m_pJournal += "post" + m_strTag + ":" + object->GetName().CStr() + " ";
    }

    std::string* m_pJournal;
    std::string m_strTag;
    std::string m_strRefuse;
};

ZrRefPtr<ZrEntity> NamedEntity(const char* name)
{
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    entity->SetName(ZrString8(name));
    return entity;
}

class ZrLevelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
        m_kLevel->SetName(ZrString8("Grounds"));
    }
    void TearDown() override
    {
        if (m_kLevel)
            m_kLevel->DetachAll();
    }

    ZrRefPtr<ZrLevel> m_kLevel;
};
} // namespace

TEST_F(ZrLevelTest, EntitiesWithoutAnActivityGoToTheMainActivityWhichComesBackWhenLost)
{
    ZrActivity* main = m_kLevel->GetMainActivity();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetName(), ZrString8("MainActivity"));
    EXPECT_EQ(m_kLevel->GetActivityByName(ZrString8("MainActivity")), main);
    ZrRefPtr<ZrEntity> keeper = NamedEntity("Keeper");
    ASSERT_TRUE(m_kLevel->Attach(keeper.Get()));
    EXPECT_EQ(keeper->GetActivity(), main);
    EXPECT_EQ(m_kLevel->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("Keeper")), keeper.Get());

    ASSERT_TRUE(m_kLevel->Detach(main));
    EXPECT_EQ(m_kLevel->GetMainActivity(), nullptr);
    EXPECT_EQ(keeper->GetActivity(), nullptr);
    ZrRefPtr<ZrEntity> striker = NamedEntity("Striker");
    ASSERT_TRUE(m_kLevel->Attach(striker.Get()));
    ASSERT_NE(m_kLevel->GetMainActivity(), nullptr);
    EXPECT_NE(m_kLevel->GetMainActivity(), main);
    EXPECT_EQ(striker->GetActivity(), m_kLevel->GetMainActivity());
}

TEST_F(ZrLevelTest, ASceneObjectAttachedTwiceKeepsOneEntry)
{
    ZrRefPtr<ZrSceneObject> bench(new ZrSceneObject());
    bench->SetName(ZrString8("Bench"));
    // The main activity's camera has its own scene object.
    const u32 before = m_kLevel->GetSceneObjectCount();
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(m_kLevel->Attach(bench.Get()));
    EXPECT_FALSE(m_kLevel->AttachEntity(bench.Get()));
    EXPECT_EQ(m_kLevel->GetSceneObjectCount(), before + 1);
    const std::string text = std::string(bench->GetDebugName().CStr()) + " is already attached to " +
                             m_kLevel->GetDebugName().CStr() + "\n";
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, text), 1u);
    EXPECT_EQ(m_kLevel->FindEntityByName(ZrString8("Bench")), bench.Get());
    ASSERT_TRUE(m_kLevel->Detach(bench.Get()));
    EXPECT_EQ(m_kLevel->GetSceneObjectCount(), before);
}

TEST_F(ZrLevelTest, APreAttachRefusalCancelsOnlyItsObjectSilently)
{
    std::string journal;
    ZrLevel::AttachHelpers helpers;
    helpers.Add(new JournalHelper(&journal, "A", "Ghost"));
    helpers.Add(new JournalHelper(&journal, "B"));
    ZrRefPtr<ZrEntity> ghost = NamedEntity("Ghost");
    ZrRefPtr<ZrEntity> coach = NamedEntity("Coach");
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kLevel->Attach(ghost.Get(), &helpers));
    EXPECT_TRUE(m_kLevel->Attach(coach.Get(), &helpers));
    // The refusal stops the helpers after it, logs nothing and leaves the next object unaffected.
    EXPECT_EQ(journal, "preA:Ghost preA:Coach preB:Coach postA:Coach postB:Coach ");
    EXPECT_EQ(ghost->GetActivity(), nullptr);
    EXPECT_EQ(coach->GetActivity(), m_kLevel->GetMainActivity());
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, mark) + ZrTestLogTextAfter(ZrLogger::ERROR, mark), "");

    // An empty list attaches everything.
    ZrLevel::AttachHelpers none;
    EXPECT_TRUE(m_kLevel->Attach(ghost.Get(), &none));
}

TEST_F(ZrLevelTest, AHelperDisabledWhenTheInstanceAttachesIsNeverAskedAboutItsObjects)
{
    std::string journal;
    ZrRefPtr<JournalHelper> off(new JournalHelper(&journal, "Off"));
    off->SetEnabled(false);
    ZrLevel::AttachHelpers helpers;
    helpers.Add(off.Get());
    helpers.Add(new JournalHelper(&journal, "On", "Ghost"));

    ZrRefPtr<ZrSceneInstance> instance(new ZrSceneInstance());
    instance->SetName(ZrString8("Stand"));
    ASSERT_TRUE(m_kLevel->Attach(instance.Get(), &helpers));
    EXPECT_EQ(journal, "preOff:Stand preOn:Stand postOff:Stand postOn:Stand ");
    journal.clear();
    off->SetEnabled(true);

    ZrRefPtr<ZrScene> scene(new ZrScene());
    ZrRefPtr<ZrEntity> ghost = NamedEntity("Ghost");
    ZrRefPtr<ZrEntity> fan = NamedEntity("Fan");
    scene->AddModuleElement(ghost.Get());
    scene->AddModuleElement(fan.Get());
    ZrRefPtr<ZrLinkProvider::Module> module(new ZrScene::SceneModule(scene.Get()));
    ASSERT_TRUE(ZrSceneInstance::SetModule(instance.Get(), module.Get()));
    EXPECT_EQ(journal, "preOn:Ghost preOn:Fan postOn:Fan ");
    EXPECT_EQ(ghost->GetActivity(), nullptr);
    EXPECT_EQ(fan->GetActivity(), m_kLevel->GetMainActivity());
    EXPECT_EQ(m_kLevel->GetModuleCount(), 1u);

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kLevel->AttachSceneInstance(instance.Get(), nullptr, nullptr));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "ZrLevel::AttachSceneInstance error: \""), 1u);
    // Detaching the instance takes its module's objects out again.
    ASSERT_TRUE(m_kLevel->Detach(instance.Get()));
    EXPECT_EQ(fan->GetActivity(), nullptr);
    EXPECT_EQ(m_kLevel->GetModuleCount(), 0u);
    EXPECT_EQ(m_kLevel->GetSceneInstanceCount(), 0u);
}

TEST_F(ZrLevelTest, UpdateAdvancesTheTimerAndDetachAllEmptiesTheInterpreter)
{
    EXPECT_EQ(m_kLevel->GetGameTimer()->GetStartDate(), ZrDate(2013, 7, 1, 0));
    ZrRefPtr<ZrEntity> keeper = NamedEntity("Keeper");
    ZrRefPtr<ZrSceneObject> goal(new ZrSceneObject());
    goal->SetName(ZrString8("Goal"));
    ZrRefPtr<ZrActivity> drill(new ZrActivity());
    drill->SetName(ZrString8("Drill"));
    ASSERT_TRUE(m_kLevel->Attach(drill.Get()));
    ASSERT_TRUE(m_kLevel->Attach(keeper.Get(), nullptr, drill.Get()));
    ASSERT_TRUE(m_kLevel->Attach(goal.Get()));
    EXPECT_EQ(keeper->GetActivity(), drill.Get());

    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.5f);
    m_kLevel->Update(context);
    EXPECT_GT(m_kLevel->GetGameTimer()->GetSeconds(), 0.0f);

    ZrGameplayInterpreter* interpreter = m_kLevel->GetGameplayInterpreter();
    EXPECT_TRUE(interpreter->DoesObjectExists(ZrLabel8("Drill")));
    m_kLevel->DetachAll();
    for (const char* name : {"Keeper", "Goal", "Drill", "MainActivity"})
        EXPECT_FALSE(interpreter->DoesObjectExists(ZrLabel8(name))) << name;
    EXPECT_EQ(keeper->GetActivity(), nullptr);
    EXPECT_EQ(drill->GetLevel(), nullptr);
    EXPECT_EQ(m_kLevel->GetSceneObjectCount(), 0u);
}

// While the level's screen holds its logic, an activity that stops under that pause is left out of the update (its
// time stands) and any other goes on; lifted, both advance again.
TEST_F(ZrLevelTest, TheScreensLogicPauseHoldsOnlyTheActivitiesThatStopUnderIt)
{
    ZrRefPtr<ZrScreen> screen(new ZrScreen());
    ZrRefPtr<ZrLevel> level(new ZrLevel(screen.Get()));
    ZrRefPtr<ZrActivity> match(new ZrActivity()), icons(new ZrActivity());
    match->SetName(ZrString8("Held"));
    icons->SetName(ZrString8("Free"));
    match->SetStopsUnderLogicPause(true);
    ASSERT_TRUE(level->Attach(match.Get()));
    ASSERT_TRUE(level->Attach(icons.Get()));
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.5f);
    const struct
    {
        bool m_bPaused;
        f32 m_fHeld, m_fFree;
    } rows[] = {{false, 0.5f, 0.5f}, {true, 0.5f, 1.0f}, {true, 0.5f, 1.5f}, {false, 1.0f, 2.0f}};
    for (const auto& row : rows) {
        screen->SetLogicPause(row.m_bPaused);
        level->Update(context);
        EXPECT_FLOAT_EQ(match->GetActivityTime(), row.m_fHeld) << row.m_bPaused;
        EXPECT_FLOAT_EQ(icons->GetActivityTime(), row.m_fFree) << row.m_bPaused;
    }
    level->DetachAll();
}

// The interpreter holds no references: a level destroyed with registered entities unregisters them all (ASan).
TEST_F(ZrLevelTest, ALevelDestroyedWithRegisteredEntitiesLeavesNothingBehind)
{
    ZrRefPtr<ZrEntity> keeper = NamedEntity("Keeper");
    ZrRefPtr<ZrGameplayInterpreter> interpreter(m_kLevel->GetGameplayInterpreter());
    ASSERT_TRUE(m_kLevel->Attach(keeper.Get()));
    m_kLevel = nullptr;
    EXPECT_FALSE(interpreter->DoesObjectExists(ZrLabel8("Keeper")));
    EXPECT_EQ(keeper->GetActivity(), nullptr);
}

TEST_F(ZrLevelTest, AnOverrideCameraRendersWhileTheActiveCameraStaysTheAnswer)
{
    ZrCamera* active = m_kLevel->GetActiveCamera();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetActivity(), m_kLevel->GetMainActivity());
    ZrRefPtr<ZrCamera> replay(new ZrCamera());
    m_kLevel->SetOverrideCamera(replay.Get());
    ZrUpdateContext context;
    m_kLevel->Update(context);
    EXPECT_EQ(m_kLevel->GetActiveCamera(), active);
    EXPECT_EQ(m_kLevel->GetRenderCamera(), replay.Get());
    EXPECT_EQ(context.GetCamera(), active);
    EXPECT_EQ(context.GetRenderCamera(), replay.Get());

    // Null leaves the active camera; the active camera as override clears the override.
    m_kLevel->SetActiveCamera(nullptr);
    EXPECT_EQ(m_kLevel->GetActiveCamera(), active);
    m_kLevel->SetOverrideCamera(active);
    EXPECT_EQ(m_kLevel->GetOverrideCamera(), nullptr);
    EXPECT_EQ(m_kLevel->GetRenderCamera(), active);
}

// A level loaded from its description: entities land in the main activity, the camera runs its first controller,
// a scripted cursor over an entity gives hover, click and drag events, and detaching leaves nothing registered.
TEST_F(ZrLevelTest, ALoadedLevelRunsItsFramesAndLeavesNothingBehind)
{
    ZrMemoryXmlFiles files;
    files.Set(u"grounds.xml", R"(<stream>
<object class="ZrEntity" name="Groundsman"><translation value="4 0 0"/><attachment id="Mower"/>
  <scene_object class="ZrSceneObject"/></object>
<object class="ZrEntity" name="Mower"><translation value="0 2 0"/><scene_object class="ZrSceneObject"/></object>
<object class="ZrCamera" name="StandCamera"><translation value="0 -30 12"/>
  <components><component class="ZrFollowCameraController" name="Follow"/><component class="ZrCameraController" name="Free"/>
  <component class="ZrCameraController" name="Plan"/></components>
  <scene_object><frustum left="-0.6" right="0.6" top="0.4" bottom="-0.4" near="1" far="900" ortho="false"/></scene_object>
</object>
</stream>)");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"grounds.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ASSERT_TRUE(m_kLevel->AttachLoadedScene(stream.GetScene(), nullptr));

    ZrGameplayInterpreter* interpreter = m_kLevel->GetGameplayInterpreter();
    ZrEntity* groundsman = ZrEntity::DynamicCast(interpreter->TryGetLevelObject(ZrLabel8("Groundsman")));
    ZrEntity* mower = ZrEntity::DynamicCast(interpreter->TryGetLevelObject(ZrLabel8("Mower")));
    ZrCamera* camera = static_cast<ZrCamera*>(interpreter->TryGetLevelObject(ZrLabel8("StandCamera")));
    ASSERT_NE(groundsman, nullptr);
    ASSERT_NE(mower, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(groundsman->GetActivity(), m_kLevel->GetMainActivity());
    EXPECT_TRUE(groundsman->IsParentOf(mower));
    ASSERT_NE(camera->GetActiveController(), nullptr);
    EXPECT_TRUE(camera->GetActiveController()->IsRunning());
    m_kLevel->SetActiveCamera(camera);
    camera->SetFollowTarget(groundsman);

    ZrInputEventsManager::Create();
    ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    std::string journal;
    const ZrInputEventList::Function record = [](void* user, ZrObject* object, const ZrVec3&, bool) {
        *static_cast<std::string*>(user) += std::string(object ? object->GetName().CStr() : "-") + " ";
    };
    for (auto list : {ZrInputEventsManager::ON_HOVER_ENTER_ENTITY, ZrInputEventsManager::ON_ENTITY_CLICKED,
                      ZrInputEventsManager::ON_DRAG_START})
        events->GetEventList(list).Subscribe(0xFFFFFFFF, record, &journal);

    ZrUpdateContext context;
    context.SetUpdateTimeDelta(1.0f / 30.0f);
    for (u32 frame = 0; frame < 120; ++frame) {
        ZrStepScriptedCursor(frame, groundsman->GetSceneObject());
        groundsman->SetTranslation(ZrVec3(4.0f + 0.1f * f32(frame), 0.0f, 0.0f));
        m_kLevel->Update(context);
    }
    // Hover, the click of the first press, the drag of the second and its click on release.
    EXPECT_EQ(journal, "Groundsman Groundsman - Groundsman ");
    EXPECT_NEAR(mower->GetTranslation().m_fX, 4.0f + 0.1f * 119.0f, 1e-3f);
    EXPECT_EQ(context.GetCamera(), camera);
    ZrInputEventsManager::Destroy();

    m_kLevel->DetachAll();
    for (const char* name : {"Groundsman", "Mower", "StandCamera", "MainActivity"})
        EXPECT_FALSE(interpreter->DoesObjectExists(ZrLabel8(name))) << name;
    stream.GetScene()->Clear();
}

// A steady step allocates nothing: entities with static scene objects and one trivial component each.
TEST_F(ZrLevelTest, ASteadyStepMakesNoAllocation)
{
    std::vector<ZrRefPtr<ZrEntity>> entities;
    for (u32 i = 0; i < 64; ++i) {
        ZrRefPtr<ZrEntity> entity(new ZrEntity());
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        ASSERT_TRUE(entity->SetSceneObject(object.Get()));
        ASSERT_TRUE(entity->AttachComponent(new ZrEntityComponent()));
        ASSERT_TRUE(m_kLevel->Attach(entity.Get()));
        entities.push_back(entity);
    }
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.02f);
    for (u32 i = 0; i < 3; ++i)
        m_kLevel->Update(context);
    const u64 before = ZrAllocator::GetThreadAllocationCount();
    for (u32 i = 0; i < 10; ++i)
        m_kLevel->Update(context);
    EXPECT_EQ(ZrAllocator::GetThreadAllocationCount() - before, 0u);
}

namespace
{
// Counts the label events it receives.
class LabelCounter : public ZrComponent
{
public:
    bool ReceiveLabelEvent(const ZrLabelEvent&) override
    {
        ++m_uCount;
        return true;
    }
    u32 m_uCount = 0;
};
} // namespace

// A label event sent to the level reaches the entities and components of its activities, not the level's own
// components.
TEST_F(ZrLevelTest, ALabelEventGoesToTheActivitiesNotTheLevelsComponents)
{
    ZrRefPtr<LabelCounter> onLevel(new LabelCounter());
    ZrRefPtr<LabelCounter> onActivity(new LabelCounter());
    ZrRefPtr<LabelCounter> onEntity(new LabelCounter());
    ASSERT_TRUE(m_kLevel->AttachComponent(onLevel.Get()));
    ASSERT_TRUE(m_kLevel->GetMainActivity()->AttachComponent(onActivity.Get()));
    ZrRefPtr<ZrEntity> keeper(new ZrEntity());
    keeper->SetName(ZrString8("Keeper"));
    ASSERT_TRUE(m_kLevel->Attach(keeper.Get(), nullptr, nullptr));
    ASSERT_TRUE(keeper->AttachComponent(onEntity.Get()));

    EXPECT_TRUE(m_kLevel->ReceiveLabel(ZrLabel8("Whistle")));
    EXPECT_EQ(onLevel->m_uCount, 0u);
    EXPECT_EQ(onActivity->m_uCount, 1u);
    EXPECT_EQ(onEntity->m_uCount, 1u);
}

namespace
{
// A view click with one 3D view of each name.
ZrRefPtr<ZrRenderClick> ViewClick(std::initializer_list<const char*> names)
{
    EnPointer<EnViewRenderClick> engine(new EnViewRenderClick());
    for (const char* name : names) {
        En3DRenderView* view = new En3DRenderView();
        view->SetName(EnFixedString(name));
        engine->AppendView(view);
    }
    return ZrRefPtr<ZrRenderClick>(new ZrRenderClick(engine));
}

En3DRenderView* FirstView(ZrRenderClick* click)
{
    std::vector<En3DRenderView*> views;
    click->GetRenderViews(views);
    return views.empty() ? nullptr : views[0];
}
} // namespace

// A root naming no view, with one child subtree naming "Sky": that subtree goes into the sky view, the other children
// into the main view one by one, the root into neither; taking the object out empties both again.
TEST_F(ZrLevelTest, SubtreesGoIntoTheRenderViewsTheyName)
{
    ZrRefPtr<ZrRenderClick> sky = ViewClick({"Sky"});
    // Its class record names ZrObject as the parent, so it joins as a component rather than through Attach.
    ASSERT_TRUE(m_kLevel->AttachComponent(sky.Get()));
    EXPECT_EQ(m_kLevel->GetRenderClickCount(), 1u);
    En3DRenderView* skyView = FirstView(sky.Get());

    EnPointer<EnNode> root(new EnNode);
    EnPointer<EnNode> clouds(new EnNode);
    EnPointer<EnNode> stand(new EnNode);
    EnPointer<EnNode> pitch(new EnNode);
    clouds->AttachChild(new EnNode);
    root->AttachChild(clouds);
    root->AttachChild(stand);
    root->AttachChild(pitch);
    ZrRenderClick::SetRenderViewName(clouds, "Sky");
    En3DRenderView* main = m_kLevel->GetMainRenderView();
    // The level's own camera is there already.
    const u32 mainScenes = main->GetSceneCount();
    m_kLevel->AddToRenderViews(root);
    EXPECT_TRUE(skyView->HasScene(clouds));
    EXPECT_TRUE(main->HasScene(stand));
    EXPECT_TRUE(main->HasScene(pitch));
    EXPECT_FALSE(main->HasScene(root));
    EXPECT_FALSE(main->HasScene(clouds));
    m_kLevel->RemoveFromRenderViews(root);
    EXPECT_EQ(skyView->GetSceneCount(), 0u);
    EXPECT_EQ(main->GetSceneCount(), mainScenes);

    // Without any named node the root itself goes into the main view.
    EnPointer<EnNode> plain(new EnNode);
    plain->AttachChild(new EnNode);
    m_kLevel->AddToRenderViews(plain);
    EXPECT_TRUE(main->HasScene(plain));
    m_kLevel->RemoveFromRenderViews(plain);

    // An unknown name is logged and resolves to nothing.
    ZrRenderClick::SetRenderViewName(stand, "Tunnel");
    EXPECT_EQ(m_kLevel->ResolveRenderView(stand), nullptr);
    EXPECT_GE(ZrTestCountLog(ZrLogger::ERROR, "No render view called \"Tunnel\" is in the level"), 1u);
}

// An entity answers its scene object's root, a scene object its own root; anything else, or none, is logged.
TEST_F(ZrLevelTest, TheSceneGraphNodeOfAGameObjectIsItsRoot)
{
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    object->SetSceneGraph(new ZrSceneGraph(new EnNode));
    ASSERT_NE(object->GetSceneGraphRoot(), nullptr);
    EXPECT_EQ(ZrRenderClick::GetSceneGraphNode(object.Get()), object->GetSceneGraphRoot());

    ZrRefPtr<ZrEntity> entity = NamedEntity("Keeper");
    ASSERT_TRUE(entity->SetSceneObject(object.Get()));
    EXPECT_EQ(ZrRenderClick::GetSceneGraphNode(entity.Get()), object->GetSceneGraphRoot());

    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "Invalid object");
    EXPECT_EQ(ZrRenderClick::GetSceneGraphNode(m_kLevel.Get()), nullptr);
    EXPECT_EQ(ZrRenderClick::GetSceneGraphNode(nullptr), nullptr);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Invalid object"), before + 2);
}

TEST_F(ZrLevelTest, TwoViewsOfOneNameWarnAndDetachingReportsMissingOnes)
{
    ZrRefPtr<ZrRenderClick> first = ViewClick({"Replay"});
    ZrRefPtr<ZrRenderClick> second = ViewClick({"Replay"});
    ASSERT_TRUE(m_kLevel->AttachComponent(first.Get()));
    ASSERT_TRUE(m_kLevel->AttachComponent(second.Get()));
    EnPointer<EnNode> node(new EnNode);
    ZrRenderClick::SetRenderViewName(node, "Replay");
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "More than one render view called \"Replay\" is in the level");
    EXPECT_NE(m_kLevel->ResolveRenderView(node), nullptr);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "More than one render view called \"Replay\" is in the level"),
              before + 1);

    // A view renamed after the click joined is not in the map: the detach says so but still drops the click.
    FirstView(second.Get())->SetName(EnFixedString("Renamed"));
    EXPECT_FALSE(m_kLevel->DetachRenderClick(second.Get()));
    EXPECT_EQ(m_kLevel->GetRenderClickCount(), 1u);
    EXPECT_FALSE(m_kLevel->DetachRenderClick(second.Get()));
    EXPECT_TRUE(m_kLevel->DetachComponent(first.Get()));
    EXPECT_EQ(m_kLevel->GetRenderClickCount(), 0u);
    second->DetachFromTarget(true);
}

// While the level renders, the renderer's scene click draws its main view and a step-bound click sits in its slot;
// stopping takes both out again, and both calls are idempotent.
TEST_F(ZrLevelTest, RenderingPutsTheMainViewAndTheClicksIntoTheFrame)
{
    ZrRecordingManagerScope recording;
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 640;
    config->m_uHeight = 360;
    config->m_fAspectRatio = 16.0f / 9.0f;
    ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    ZrRendererManager* renderer = ZrRendererManager::Get();
    ZrRenderPass* hud = renderer->GetRenderPass(ZrRendererManager::PASS_HUD);
    ZrRenderPass* opaque = renderer->GetRenderPass(ZrRendererManager::PASS_OPAQUE);
    const u32 hudClicks = hud->GetClickCount();
    ZrRefPtr<ZrStepRenderClick> overlay(new ZrStepRenderClick(new EnViewRenderClick(), ZrRenderClick::STEP_HUD));
    ASSERT_TRUE(m_kLevel->AttachComponent(overlay.Get()));
    EXPECT_EQ(hud->GetClickCount(), hudClicks);

    auto sceneViewIsMain = [&]() {
        EnViewRenderClick* scene =
            static_cast<EnViewRenderClick*>(opaque->GetRenderClicks().GetHeadPos()->m_pkElement);
        return scene->GetViews().GetCount() == 1 &&
               scene->GetViews().GetHeadPos()->m_pkElement == m_kLevel->GetMainRenderView();
    };
    for (u32 twice = 0; twice < 2; ++twice)
        m_kLevel->StartRendering();
    EXPECT_TRUE(m_kLevel->IsRendering());
    EXPECT_TRUE(sceneViewIsMain());
    EXPECT_EQ(hud->GetClickCount(), hudClicks + 1);
    for (u32 twice = 0; twice < 2; ++twice)
        m_kLevel->StopRendering();
    EXPECT_FALSE(sceneViewIsMain());
    EXPECT_EQ(hud->GetClickCount(), hudClicks);
    m_kLevel->DetachAll();
    ZrRendererManager::Destroy();
}

// The shadow manager holds the level's generators only while its shadows are on, follows the render camera each
// update and hears of a generator's activity only then.
TEST_F(ZrLevelTest, TheShadowManagerHoldsTheGeneratorsWhileShadowsAreOn)
{
    ASSERT_TRUE(ZrShadowManager::Create());
    ZrShadowManager* shadows = ZrShadowManager::Get();
    ZrRefPtr<ZrDescriptor> plain(new ZrDescriptor);
    ZrRefPtr<ZrShadowGenerator> sun(new ZrShadowGenerator());
    ZrRefPtr<ZrShadowGenerator> floodlight(new ZrShadowGenerator());
    ASSERT_TRUE(sun->StreamInit(plain.Get(), nullptr));
    ASSERT_TRUE(floodlight->StreamInit(plain.Get(), nullptr));
    ASSERT_TRUE(m_kLevel->AttachShadowGenerator(sun.Get()));
    m_kLevel->RelayShadowGeneratorActivity(sun.Get(), true);
    EXPECT_EQ(shadows->GetShadowGeneratorCount(), 0u);

    for (u32 twice = 0; twice < 2; ++twice)
        m_kLevel->StartShadows();
    EXPECT_TRUE(shadows->HasShadowGenerator(sun.Get()));
    ASSERT_TRUE(m_kLevel->AttachShadowGenerator(floodlight.Get()));
    EXPECT_EQ(shadows->GetShadowGeneratorCount(), 2u);
    m_kLevel->RelayShadowGeneratorActivity(floodlight.Get(), false);
    ZrUpdateContext context;
    m_kLevel->Update(context);
    EXPECT_EQ(shadows->GetSceneCamera(), m_kLevel->GetRenderCamera());

    ASSERT_TRUE(m_kLevel->DetachShadowGenerator(floodlight.Get()));
    EXPECT_FALSE(shadows->HasShadowGenerator(floodlight.Get()));
    EXPECT_FALSE(m_kLevel->DetachShadowGenerator(floodlight.Get()));
    EXPECT_GE(ZrTestCountLog(ZrLogger::ERROR, "ZrLevel::DetachShadowGenerator: "), 1u);
    m_kLevel->StopShadows();
    EXPECT_EQ(shadows->GetShadowGeneratorCount(), 0u);
    EXPECT_EQ(m_kLevel->GetShadowGeneratorCount(), 1u);
    ZrShadowManager::Destroy();
}
