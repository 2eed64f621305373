// The test level end to end: the level stream under tools/testdata, whose models come from a generated scene file,
// runs 120 headless frames in the engine application's frame loop through a screen that owns the level.
#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrDeferredRelease.h"
#include "app/ZrEngineApplication.h"
#include "app/ZrEntity.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "animation/ZrInterpolator.h"
#include "animation/ZrKeyFrame.h"
#include "core/ZrWallClock.h"
#include "core/ZrXmlDocManager.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "io/ZrTempFolderFixture.h"
#include "scene/ZrActivity.h"
#include "scene/ZrLight.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrSwitchObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrScriptedCursor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
u64 s_uLevelClock = 0;
bool LevelClockCounter(u64* counter)
{
    *counter = s_uLevelClock;
    return true;
}

// The day line of the level: two seconds of screen time from night (0) to day (1).
class DayLine : public ZrKeyFrameLine
{
public:
    bool IsCyclic() const override { return false; }
    f32 ComputeValue(ZrUpdateContext& context) override { return context.GetUpdateTime() * 0.5f; }
};

// The screen of the test level: each sub-step feeds the scripted cursor to the input events and updates the level,
// then notes what the frame showed.
class LevelScreen : public ZrScreen
{
public:
    struct Frame
    {
        f32 m_fDayValue;
        bool m_bDayLampVisible;
        bool m_bNightLampVisible;
    };

    void Update(ZrUpdateContext& context) override
    {
        const u32 frame = u32(m_kFrames.size());
        ZrStepScriptedCursor(frame, m_pGroundsman->GetSceneObject());
        m_pGroundsman->SetTranslation(ZrVec3(4.0f + 0.1f * f32(frame), 0.0f, 0.0f));
        m_kLevel->Update(context);
        const std::vector<ZrMesh*> meshes = m_pModel->GetMeshes();
        m_kFrames.push_back({m_pLine->GetValue(context), meshes.size() > 0 && meshes[0]->IsVisible(),
                             meshes.size() > 1 && meshes[1]->IsVisible()});
        ZrScreen::Update(context);
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrEntity* m_pGroundsman = nullptr;
    ZrModel* m_pModel = nullptr;
    DayLine* m_pLine = nullptr;
    std::vector<Frame> m_kFrames;
};

class LevelStreamTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrTempFolderFixture::SetUp();
        for (const char* name : {"ZrLevelGrounds.xml", "ZrLevelGroundsLights.xml"})
            std::filesystem::copy_file(std::filesystem::path(BTV_TESTDATA_DIR) / name, Work() / name);
        std::filesystem::copy_file(std::filesystem::path(BTV_ESF_DIR) / "People.esf", Work() / "people.esf");
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrEsfManager::Create();
        ZrWallClock::SetCounterSource(LevelClockCounter);
        s_uLevelClock = 1000000000ull;
    }
    void TearDown() override
    {
        ZrWallClock::SetCounterSource(nullptr);
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrEsfManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }
};

ZrObject* Named(ZrScene* scene, const char* name)
{
    return scene->FindObjectByName(ZrString8(name));
}
} // namespace

TEST_F(LevelStreamTest, TheTestLevelRunsItsFramesInTheFrameLoopAndLeavesNothingBehind)
{
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"ZrLevelGrounds.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrScene* scene = stream.GetScene();
    ZrRefPtr<LevelScreen> screen(new LevelScreen());
    screen->m_kLevel = new ZrLevel();
    ZrLevel* level = screen->m_kLevel.Get();
    level->SetName(ZrString8("Grounds"));

    // The helper list sees every object the stream and its scene instance attach, in order.
    std::string attached;
    class Journal : public ZrLevel::AttachHelper
    {
    public:
        explicit Journal(std::string* out) : m_pOut(out) {}
        bool PreAttach(ZrLevel*, ZrObject*) override { return true; }
        void PostAttach(ZrLevel*, ZrObject* object) override { *m_pOut += std::string(object->GetName().CStr()) + " "; }
        std::string* m_pOut;
    };
    DayLine line;
    for (const char* name : {"Night", "Day"})
        line.AddKeyFrame(static_cast<ZrKeyFrame*>(Named(scene, name)));
    ZrLevel::AttachHelpers helpers;
    helpers.Add(new Journal(&attached));
    ASSERT_TRUE(level->AttachLoadedScene(scene, &helpers));
    for (const char* name : {"Groundsman", "Mower", "StandCamera", "Lamps", "Floodlights", "Floodlight"})
        EXPECT_NE(attached.find(name), std::string::npos) << name << " in " << attached;

    ZrGameplayInterpreter* interpreter = level->GetGameplayInterpreter();
    ZrEntity* groundsman = ZrEntity::DynamicCast(interpreter->TryGetLevelObject(ZrLabel8("Groundsman")));
    ZrEntity* mower = ZrEntity::DynamicCast(interpreter->TryGetLevelObject(ZrLabel8("Mower")));
    ZrCamera* camera = static_cast<ZrCamera*>(interpreter->TryGetLevelObject(ZrLabel8("StandCamera")));
    ASSERT_TRUE(groundsman && mower && camera);
    EXPECT_EQ(groundsman->GetActivity(), level->GetMainActivity());
    EXPECT_EQ(mower->GetActivity(), level->GetMainActivity());
    EXPECT_TRUE(groundsman->IsParentOf(mower));

    // Both entities' scene objects come from the generated scene file; the groundsman's model has its two lamps.
    ZrSceneObject* object = groundsman->GetSceneObject();
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(ZrRttiClass::IsKindOf(object->GetRtti(), ZrModel::GetStaticRtti()));
    ZrModel* model = static_cast<ZrModel*>(object);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->GetSceneGraphRoot(), nullptr);
    EXPECT_NE(model->GetSceneGraph()->GetNode(ZrString8("Torso")), nullptr);
    ASSERT_EQ(model->GetMeshCount(), 2u);
    ASSERT_NE(mower->GetSceneObject(), nullptr);
    EXPECT_NE(mower->GetSceneObject()->GetSceneGraph()->GetNode(ZrString8("Blade")), nullptr);

    // The camera's first controller runs and follows the groundsman.
    ZrCameraController* follow = camera->GetActiveController();
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->IsRunning());
    EXPECT_STREQ(follow->GetName().CStr(), "Follow");
    level->SetActiveCamera(camera);
    camera->SetFollowTarget(groundsman);
    ASSERT_TRUE(ZrRttiClass::IsKindOf(follow->GetRtti(), ZrFollowCameraController::GetStaticRtti()));
    EXPECT_EQ(static_cast<ZrFollowCameraController*>(follow)->GetTarget(), groundsman);

    // Two day lines: one drives the floodlight's points, the other the lamps' switch, which binds to its key frames'
    // lines when it joins the level.
    DayLine lightLine;
    ZrSceneInstance* instance = static_cast<ZrSceneInstance*>(Named(scene, "Floodlights"));
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(instance->GetActiveModule(), nullptr);
    ZrLight* floodlight = nullptr;
    for (u32 i = 0; i < instance->GetActiveModule()->GetElementCount(); ++i) {
        ZrObject* element = instance->GetActiveModule()->GetElement(i);
        if (ZrRttiClass::IsKindOf(element->GetRtti(), ZrKeyFrame::GetStaticRtti()))
            lightLine.AddKeyFrame(static_cast<ZrKeyFrame*>(element));
        else if (ZrRttiClass::IsKindOf(element->GetRtti(), ZrLight::GetStaticRtti()))
            floodlight = static_cast<ZrLight*>(element);
    }
    ASSERT_NE(floodlight, nullptr);
    ASSERT_EQ(lightLine.GetKeyFrameCount(), 2u);
    screen->m_pGroundsman = groundsman;
    screen->m_pModel = model;
    screen->m_pLine = &line;

    ZrInputEventsManager::Create();
    ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    std::string heard;
    const ZrInputEventList::Function record = [](void* user, ZrObject* object, const ZrVec3&, bool) {
        *static_cast<std::string*>(user) += std::string(object ? object->GetName().CStr() : "-") + " ";
    };
    for (auto list : {ZrInputEventsManager::ON_HOVER_ENTER_ENTITY, ZrInputEventsManager::ON_ENTITY_CLICKED,
                      ZrInputEventsManager::ON_DRAG_START})
        events->GetEventList(list).Subscribe(0xFFFFFFFF, record, &heard);

    // btv's frame loop: a fixed step of 1/60 s, one sub-step a frame.
    ZrEngineApplication* app = new ZrEngineApplication();
    app->SetFixedTimeStep(1.0f / 60.0f);
    app->EnableFixedTimeStepMode(true);
    app->RunFrame();
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ASSERT_TRUE(app->AttachScreen(screen.Get(), 0));
    while (screen->m_kFrames.size() < 120) {
        s_uLevelClock += 16666667ull;
        app->RunFrame();
        ASSERT_LT(screen->GetUpdateCount(), 200u);
    }
    EXPECT_EQ(screen->m_kFrames.size(), 120u);

    // Hover, the click of the first press, the drag of the second and its click on release.
    EXPECT_EQ(heard, "Groundsman Groundsman - Groundsman ");
    // The mower rides with the groundsman, and the context's camera is the stand camera.
    EXPECT_NEAR(mower->GetTranslation().m_fX, 4.0f + 0.1f * 119.0f, 1e-3f);
    EXPECT_EQ(app->GetUpdateContext().GetCamera(), camera);
    // The lamps: night below one half of the day line, day above it.
    bool sawNight = false;
    bool sawDay = false;
    for (const LevelScreen::Frame& frame : screen->m_kFrames) {
        if (frame.m_fDayValue < 0.49f) {
            sawNight = true;
            EXPECT_FALSE(frame.m_bDayLampVisible) << frame.m_fDayValue;
            EXPECT_TRUE(frame.m_bNightLampVisible) << frame.m_fDayValue;
        } else if (frame.m_fDayValue > 0.51f) {
            sawDay = true;
            EXPECT_TRUE(frame.m_bDayLampVisible) << frame.m_fDayValue;
            EXPECT_FALSE(frame.m_bNightLampVisible) << frame.m_fDayValue;
        }
    }
    EXPECT_TRUE(sawNight && sawDay);
    // The floodlight's points brightened it with the day.
    EnLight* engineLight = EnDynamicCast<EnLight>(floodlight->GetEngineEffect());
    ASSERT_NE(engineLight, nullptr);
    EXPECT_GT(engineLight->GetDimmer(), 0.9f);

    // With a renderer that owns another thread, a node given up here waits for the level's next update. (Deferring
    // on a second worker could meet the renderer's thread id again, reused.)
    ZrDeferredRelease* release = ZrDeferredRelease::Instance();
    ASSERT_NE(release, nullptr);
    EnPointer<EnRecordingRenderer> renderer;
    std::thread([&] { renderer = new EnRecordingRenderer(64, 64); }).join();
    ASSERT_FALSE(ZrDeferredRelease::CanReleaseNow());
    EnPointer<EnNode> dropped(new EnNode);
    release->Defer(dropped);
    EXPECT_TRUE(release->HasPending());
    EXPECT_EQ(dropped->GetRefCount(), 2u);
    screen->m_kLevel->Update(app->GetUpdateContext());
    EXPECT_FALSE(release->HasPending());
    EXPECT_EQ(dropped->GetRefCount(), 1u);

    ZrInputEventsManager::Destroy();
    app->DetachAllScreens();
    delete app;

    // Detaching everything leaves the interpreter empty.
    level->DetachAll();
    for (const char* name : {"Groundsman", "Mower", "StandCamera", "Lamps", "Floodlight", "MainActivity"})
        EXPECT_FALSE(interpreter->DoesObjectExists(ZrLabel8(name))) << name;
    EXPECT_FALSE(release->HasPending());
    renderer = nullptr;
    line.ClearKeyFrames();
    lightLine.ClearKeyFrames();
    scene->Clear();
}
