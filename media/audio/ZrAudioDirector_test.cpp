// Audio director tests: the script methods' names, cross-fades (the overlap's start of the new sound, a fade into nothing), building watches
// (a building that leaves, a second music watch waiting for the running music fade), the modal windows' ducking of
// the effects and the playground music that follows the camera's zoom.
#include "media/audio/ZrAudioDirector.h"

#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "game/flow/ZrPhaseDirector.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrTempFolderFixture.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrActivity.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
const ZrLabel8 MUSIC("MUSIC");
const ZrLabel8 NONE("None");

class AudioDirectorTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartSceneForTests();
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR, &m_kClock));
        std::ofstream("Music.xml")
            << "<stream><object class=\"ZrDesignerEventComplexPlayerConfigurator\" name=\"Sounds\">"
               "<object class=\"ZrDesignerEventSimplePlayerConfigurator\" project=\"Test\" group=\"G\\Sub\" "
               "event=\"loop\" userName=\"A\"/>"
               "<object class=\"ZrDesignerEventSimplePlayerConfigurator\" project=\"Test\" group=\"G\\Sub\" "
               "event=\"param\" userName=\"B\"/></object></stream>";
        std::ofstream("Config.xml") << "<players><player name=\"MUSIC\" value=\"Music.xml\"/></players>";
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kLevel = new ZrLevel();
        m_kDirector = new ZrAudioDirector();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kDirector.Get()));
        ASSERT_TRUE(m_kDirector->LoadConfiguration(ZrPath(u"Config.xml")));
        m_pMusic = m_kDirector->PreparePlayer(MUSIC);
        ASSERT_NE(m_pMusic, nullptr);
        m_pA = m_pMusic->GetPlayer(ZrConstString8("A"));
        m_pB = m_pMusic->GetPlayer(ZrConstString8("B"));
        ASSERT_TRUE(m_pA && m_pB);
    }
    void TearDown() override
    {
        for (ZrRefPtr<ZrBuildingEntity>& building : m_kBuildings)
            building->DetachFromActivity(false);
        m_kLevel->DetachAllComponents(false);
        // The buildings' state messages hold the buildings: they go while the engine is still there.
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->DispatchQueuedMessages();
        ZrStopAudioForTests();
        ZrTempFolderFixture::TearDown();
    }
    void Step(u32 milliseconds)
    {
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(static_cast<f32>(milliseconds) / 1000.0f);
        m_kDirector->Update(context);
    }
    ZrBuildingEntity* Building(const char* name)
    {
        ZrRefPtr<ZrBuildingEntity> building(new ZrBuildingEntity());
        building->SetSceneObject(new ZrBuildingModel());
        building->SetName(ZrString8(name));
        EXPECT_TRUE(building->AttachToActivity(m_kLevel->GetMainActivity()));
        m_kBuildings.push_back(building);
        return building.Get();
    }

    ZrAudioTestClock m_kClock;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrAudioDirector> m_kDirector;
    ZrDesignerEventComplexPlayerConfigurator* m_pMusic = nullptr;
    ZrDesignerEventSimplePlayer* m_pA = nullptr;
    ZrDesignerEventSimplePlayer* m_pB = nullptr;
    std::vector<ZrRefPtr<ZrBuildingEntity>> m_kBuildings;
};
} // namespace

// Overlap 0.25 of 2000 ms: the new sound starts after 1500 ms of fade-out, the old one stops at 2000 ms, and the
// fade ends once the new sound's fade-in has run too.
TEST_F(AudioDirectorTest, AQuarterOverlapStartsTheNewSoundAtThreeQuartersOfTheFadeOut)
{
    m_pA->Play();
    ASSERT_TRUE(m_pA->IsPlaying());
    ZrAudioDirectorCrossFade* fade =
        m_kDirector->CrossFadeSounds(MUSIC, ZrLabel8("A"), MUSIC, ZrLabel8("B"), 2000, 0.25f, false, false, 0, false);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetFadeInStart(), 1500u);
    for (int i = 0; i < 5; ++i)
        Step(250);
    EXPECT_FALSE(m_pB->IsPlaying());
    Step(250);
    EXPECT_TRUE(m_pB->IsPlaying());
    EXPECT_TRUE(m_pA->IsPlaying());
    Step(500);
    EXPECT_FALSE(m_pA->IsPlaying());
    EXPECT_EQ(m_kDirector->GetRunningFadeCount(), 1u);
    Step(1500);
    EXPECT_EQ(m_kDirector->GetRunningFadeCount(), 0u);
    EXPECT_TRUE(m_pB->IsPlaying());
}

// Into "None": the old sound fades out and stops, nothing starts; an unprepared player gives no fade.
TEST_F(AudioDirectorTest, AFadeIntoNoneOnlyFadesOut)
{
    m_pA->Play();
    ASSERT_NE(m_kDirector->CrossFadeSounds(MUSIC, ZrLabel8("A"), NONE, NONE, 1000, 0.0f, true, false, 0, false),
              nullptr);
    Step(1000);
    EXPECT_FALSE(m_pA->IsPlaying());
    EXPECT_FALSE(m_pB->IsPlaying());
    EXPECT_EQ(m_kDirector->CrossFadeSounds(ZrLabel8("OTHER"), ZrLabel8("A"), NONE, NONE, 10, 0.0f, false, false, 0,
                                           false),
              nullptr);
    EXPECT_EQ(m_kDirector->CrossFadeSounds(MUSIC, ZrLabel8("Missing"), NONE, NONE, 10, 0.0f, false, false, 0, false),
              nullptr);
    Step(1000);
    EXPECT_EQ(m_kDirector->GetRunningFadeCount(), 0u);
}

// A music watch fires when its building opens; a second music watch waits while that fade runs and fires after it.
// A building that leaves the level stops its watch, which keeps its last value and fires again once it returns.
TEST_F(AudioDirectorTest, MusicWatchesWaitForTheRunningFadeAndBuildingsThatLeave)
{
    ZrBuildingEntity* gym = Building("Gym");
    ZrBuildingEntity* bar = Building("Bar");
    m_kDirector->CreateCrossFadeMusicActivityEvent(MUSIC, ZrLabel8("A"), ZrLabel8("B"), 100, 0.0f, ZrLabel8("Gym"),
                                                   NONE, 0);
    m_kDirector->CreateCrossFadeMusicActivityEvent(MUSIC, ZrLabel8("B"), ZrLabel8("A"), 100, 0.0f, ZrLabel8("Bar"),
                                                   NONE, 0);
    m_kDirector->CreateCrossFadeMusicActivityEvent(MUSIC, ZrLabel8("A"), ZrLabel8("B"), 100, 0.0f,
                                                   ZrLabel8("NoSuchBuilding"), NONE, 0);
    ASSERT_EQ(m_kDirector->GetWatchCount(), 2u);
    m_pA->Play();
    gym->SetBuildingOpen(true);
    bar->SetBuildingOpen(true);
    Step(10);
    EXPECT_EQ(m_kDirector->GetRunningFadeCount(), 1u);
    EXPECT_TRUE(m_kDirector->IsMusicFadeRunning());
    EXPECT_FALSE(m_kDirector->GetWatch(0)->m_bLastValue);
    EXPECT_TRUE(m_kDirector->GetWatch(1)->m_bLastValue);
    // The fade-out ends, then the fade-in: the waiting watch has not looked at its building meanwhile.
    Step(300);
    Step(300);
    EXPECT_FALSE(m_kDirector->IsMusicFadeRunning());
    EXPECT_EQ(m_kDirector->GetRunningFadeCount(), 0u);
    EXPECT_TRUE(m_kDirector->GetWatch(1)->m_bLastValue);
    Step(10);
    EXPECT_FALSE(m_kDirector->GetWatch(1)->m_bLastValue);
    EXPECT_EQ(m_kDirector->GetRunningFadeCount(), 1u);
    Step(300);
    Step(300);

    gym->DetachFromActivity(false);
    gym->SetBuildingOpen(false);
    Step(10);
    EXPECT_EQ(m_kDirector->GetRunningFadeCount(), 0u);
    EXPECT_FALSE(m_kDirector->GetWatch(0)->m_kBuildingEntity);
    EXPECT_FALSE(m_kDirector->GetWatch(0)->m_bLastValue);
    ASSERT_TRUE(gym->AttachToActivity(m_kLevel->GetMainActivity()));
    Step(10);
    EXPECT_TRUE(m_kDirector->GetWatch(0)->m_bLastValue);
    EXPECT_EQ(m_kDirector->GetRunningFadeCount(), 1u);
    m_kDirector->CleanCrossFadeEvents();
    EXPECT_EQ(m_kDirector->GetWatchCount(), 0u);
}

// Modal windows duck the effects to their volume times the factor and lock them; removing them restores.
TEST_F(AudioDirectorTest, ModalWindowsDuckAndLockTheEffects)
{
    ZrDesignerEventCategory* sfx = ZrDesignerEventManager::Get()->GetCategory(ZrConstString8("master\\sfx"));
    ASSERT_NE(sfx, nullptr);
    m_kDirector->OnModalWindowsShown();
    EXPECT_FLOAT_EQ(sfx->GetVolume(), g_fAudioSfxVolume * 0.1f);
    EXPECT_TRUE(sfx->IsVolumeLocked());
    sfx->SetVolume(0.7f);
    EXPECT_FLOAT_EQ(sfx->GetVolume(), g_fAudioSfxVolume * 0.1f);
    m_kDirector->OnModalWindowsRemoved();
    EXPECT_FALSE(sfx->IsVolumeLocked());
    EXPECT_FLOAT_EQ(sfx->GetVolume(), g_fAudioSfxVolume);
}

// On a club-grounds day whose interface is open, modal windows also pause the tutorial voices until they go; with
// the interface closed the voices go on.
TEST_F(AudioDirectorTest, ModalWindowsPauseTheTutorialWhileTheDaysInterfaceIsOpen)
{
    // The game's tutorial project brings the category.
    ASSERT_NE(ZrDesignerEventManager::Get()->LoadProject(ZrConstString16(u"btv-tutorial.fev")), nullptr);
    ZrDesignerEventCategory* tutorial = ZrDesignerEventManager::Get()->GetCategory(ZrConstString8("master\\tutorial"));
    ASSERT_NE(tutorial, nullptr);
    ZrRefPtr<ZrPhaseDirector> phase(new ZrPhaseDirector());
    ZrRefPtr<ZrPlaygroundGuiManager> gui(new ZrPlaygroundGuiManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(phase.Get()));
    ASSERT_TRUE(m_kLevel->AttachComponent(gui.Get()));
    ASSERT_EQ(phase->GetDayType(), ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    m_kDirector->OnModalWindowsShown();
    EXPECT_FALSE(tutorial->IsPaused());
    m_kDirector->OnModalWindowsRemoved();
    ASSERT_TRUE(gui->Initialize(m_kLevel.Get()));
    m_kDirector->OnModalWindowsShown();
    EXPECT_TRUE(tutorial->IsPaused());
    m_kDirector->OnModalWindowsRemoved();
    EXPECT_FALSE(tutorial->IsPaused());
    ASSERT_TRUE(m_kLevel->DetachComponent(gui.Get()));
}

// The playground music follows the ground camera's zoom over its maximum.
TEST_F(AudioDirectorTest, TheZoomSetsThePlaygroundMusicVolume)
{
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    ASSERT_TRUE(camera->AttachToActivity(m_kLevel->GetMainActivity()));
    m_kLevel->SetActiveCamera(camera.Get());
    ZrRefPtr<ZrGroundOrbitCameraController> orbit(new ZrGroundOrbitCameraController());
    ASSERT_TRUE(camera->AttachComponent(orbit.Get()));
    ASSERT_TRUE(camera->SetActiveController(orbit.Get()));
    ZrGroundOrbitCameraParameters parameters = orbit->GetParameters();
    parameters.m_fMaxZoomDistance = 80.0f;
    orbit->SetParameters(parameters);
    orbit->SetZoomDistance(20.0f);
    Step(10);
    ZrDesignerEventCategory* playground =
        ZrDesignerEventManager::Get()->GetCategory(ZrConstString8("master\\music\\playground"));
    ASSERT_NE(playground, nullptr);
    EXPECT_FLOAT_EQ(playground->GetVolume(), 0.25f);
    camera->DetachAllComponents(false);
    camera->DetachFromActivity(false);
}

// Scripts reach the director's eleven methods by these names, registered in this order.
TEST(AudioDirectorScriptTest, TheScriptMethodsAreRegisteredByNameInOrder)
{
    ZrStartObjectModelForTests();
    const ZrRttiGenericClass* type = ZrAudioDirector::GetStaticRtti();
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    for (u32 i = 0; i < type->m_uMethodCount; ++i)
        names.push_back(type->m_pMethods[i].m_pName);
    EXPECT_EQ(names, (std::vector<std::string>{"PreparePlayer", "SetCategoryVolume", "ClosePlayer", "PlaySound",
                                                "StopSound", "StopAllSounds", "CrossFadeSounds",
                                                "CreateCrossFadeSoundEvent", "CreateCrossFadeMusicActivityEvent",
                                                "CreateCrossFadeAmbienceActivityEvent", "CleanCrossFadeEvents"}));
}
