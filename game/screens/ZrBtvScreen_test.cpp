// ZrBtvScreen_test: the level loader's table (documents, time of day, dropped assets, colours, logo, attach helpers)
// and a loaded screen waiting for its interfaces.
#include "game/screens/ZrBtvScreen.h"

#include "core/ZrSettings.h"
#include "core/ZrTaskWorkflow.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiInterfaceLegend.h"
#include "gui/ZrGuiManager.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace
{
std::string LoaderParameter(const ZrBtvScreen::LevelRequest& request, const char* key)
{
    for (const auto& [name, value] : request.m_kParameters) {
        if (name == key)
            return ZrToUtf8(value).CStr();
    }
    return "<missing>";
}

ZrBtvScreen::LevelRequest LoaderRequest(u32 playground, u32 hour, const ZrBtvScreen::SquadLook& squad = {})
{
    return ZrBtvScreen::MakeLevelRequest(squad, "ZrPlaygroundTestScreen", 0, playground, 3, 2, hour);
}

} // namespace

TEST(ZrBtvScreen, LevelLoaderTable)
{
    ZrStartObjectModelForTests();
    const struct
    {
        u32 m_uPlayground;
        const char* m_pDocument;
    } documents[] = {{0, "Level\\Playground_Riverside\\Playground_Riverside.xml"},
                     {8, "Level\\Playground_Riverside\\Playground_Riverside.xml"},
                     {1, "Level\\Stadiums\\Stadium_Small.xml"},
                     {7, "Level\\Stadiums\\Stadium_Huge_Rectangle01.xml"}};
    for (const auto& c : documents)
        EXPECT_EQ(ZrToUtf8(ZrString16(LoaderRequest(c.m_uPlayground, 12).m_pDocument)).CStr(), std::string(c.m_pDocument));
    EXPECT_EQ(ZrToUtf8(ZrString16(LoaderRequest(1, 12).m_pPreloadList)).CStr(),
              std::string("Level\\PreLoad\\MatchPreLoadList.xml"));

    const struct
    {
        u32 m_uHour;
        const char* m_pTime;
    } hours[] = {{18, "Time_Day.xml"}, {19, "Time_Night.xml"}, {5, "Time_Night.xml"}, {6, "Time_Day.xml"}};
    for (const auto& c : hours)
        EXPECT_EQ(LoaderParameter(LoaderRequest(0, c.m_uHour), "TimeFile"), c.m_pTime) << c.m_uHour;

    ZrBtvScreen::LevelRequest plain = LoaderRequest(0, 12);
    EXPECT_EQ(LoaderParameter(plain, "WeatherFile"), "Weather_Rainy.xml");
    EXPECT_EQ(LoaderParameter(plain, "SeasonFile"), "Season_Summer.xml");
    EXPECT_EQ(LoaderParameter(plain, "LocationFile"), "Location_UK.xml");
    EXPECT_EQ(LoaderParameter(plain, "VegetationEnabled"), "true");
    EXPECT_EQ(LoaderParameter(plain, "SkyBoxEnabled"), "true");
    EXPECT_EQ(LoaderParameter(plain, "DefaultEnvironmentEnabled"), "false");
    EXPECT_EQ(LoaderParameter(plain, "DefaultBuildingActivityEnabled"), "false");
    EXPECT_EQ(LoaderParameter(plain, "SquadLogoCode"), ZrBtvScreen::DEFAULT_LOGO_CODE);
    EXPECT_EQ(LoaderParameter(plain, "Color01"), "255,255,255");
    EXPECT_EQ(LoaderParameter(plain, "SquadRowId"), "0") << "no squad: the first row";
    EXPECT_FALSE(plain.m_bDropShadowGenerators);
    EXPECT_EQ(ZrToUtf8(plain.m_strShaderDirectory).CStr(), std::string("/ZrPlaygroundTestScreen-0-0-2-3/"));

    ZrBtvScreen::SquadLook squad;
    squad.m_bHasColors = true;
    squad.m_aColor01[0] = 1.0f;
    squad.m_aColor01[1] = 0.5f;
    squad.m_aColor01[2] = 0.0f;
    squad.m_strLogoCode = "0x1234";
    squad.m_uBuildingsStyle = 9;
    squad.m_uSquadRow = 37;
    ZrBtvScreen::LevelRequest coloured = LoaderRequest(0, 12, squad);
    EXPECT_EQ(LoaderParameter(coloured, "SquadRowId"), "37");
    EXPECT_EQ(LoaderParameter(coloured, "Color01"), "255,127,0");
    EXPECT_EQ(LoaderParameter(coloured, "SquadLogoCode"), "0x1234");
    EXPECT_EQ(LoaderParameter(coloured, "LocationFile"), "Location_Mittel.xml");

    ASSERT_TRUE(ZrSettings::SetBool("ZR_LAUNCHPAD_DROP_UNNECESSARY_ASSETS", ZrSettings::RIGHTS_CONFIG, true));
    ZrBtvScreen::LevelRequest dropped = LoaderRequest(0, 12);
    ZrSettings::SetBool("ZR_LAUNCHPAD_DROP_UNNECESSARY_ASSETS", ZrSettings::RIGHTS_CONFIG, false);
    for (const char* key : {"VegetationEnabled", "TreesEnabled", "GrassEnabled", "PostProcessingEffectsEnabled"})
        EXPECT_EQ(LoaderParameter(dropped, key), "false") << key;
    for (const char* key : {"EnvironmentEnabled", "GameplayEnabled", "GuiEnabled", "SkyBoxEnabled"})
        EXPECT_EQ(LoaderParameter(dropped, key), "true") << key;
    EXPECT_TRUE(dropped.m_bDropShadowGenerators);

    // The attach helpers in the loader's order: priority, camera collision, then the asked ones.
    ZrLevel::AttachHelpers plainHelpers;
    ZrBtvScreen::MakeAttachHelpers(plain, nullptr, plainHelpers);
    ZrLevel::AttachHelpers droppedHelpers;
    ZrBtvScreen::MakeAttachHelpers(dropped, nullptr, droppedHelpers);
    ASSERT_EQ(plainHelpers.GetCount(), 2u);
    ASSERT_EQ(droppedHelpers.GetCount(), 3u);
    EXPECT_EQ(std::string(droppedHelpers.Get(0)->GetRtti()->GetTypeName()),
              "ZrLevelAttachHelpers::SetEntitiesPriorityHelper");
    EXPECT_EQ(std::string(droppedHelpers.Get(1)->GetRtti()->GetTypeName()), "ZrLevelAttachHelpers::CameraCollisionHelper");
    EXPECT_EQ(std::string(droppedHelpers.Get(2)->GetRtti()->GetTypeName()),
              "ZrLevelAttachHelpers::DropShadowGeneratorsHelper");
}

// Scripts name a stadium through the reflected enumeration (module 9, index 60), whose values the loader's table
// takes.
TEST(ZrBtvScreen, TheStadiumsAreAReflectedEnumeration)
{
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(GetApplicationModule());
    auto* stadiums = static_cast<ZrRttiEnumeratorType*>(ZrRttiManager::GetRttiByName("ZrBtvScreen::Playground"));
    ASSERT_NE(stadiums, nullptr);
    EXPECT_EQ(ZrRttiManager::GetRttiById(9u << 24 | 60u << 8), stadiums);
    EXPECT_EQ(ZrRttiType<ZrBtvScreen::Playground>::Get(), stadiums);
    EXPECT_EQ(stadiums->GetTotEnumeratorConstants(), 7u);
    const struct
    {
        const char* m_pName;
        const char* m_pDocument;
    } named[] = {{"PLAYGROUND_SMALL_STADIUM", "Level\\Stadiums\\Stadium_Small.xml"},
                 {"PLAYGROUND_MEDIUM_OVAL_STADIUM", "Level\\Stadiums\\Stadium_Medium_Oval01.xml"},
                 {"PLAYGROUND_MEDIUM_RECT_STADIUM", "Level\\Stadiums\\Stadium_Medium_Rectangle01.xml"},
                 {"PLAYGROUND_LARGE_OVAL_STADIUM", "Level\\Stadiums\\Stadium_Large_Oval01.xml"},
                 {"PLAYGROUND_LARGE_RECT_STADIUM", "Level\\Stadiums\\Stadium_Large_Rectangle01.xml"},
                 {"PLAYGROUND_HUGE_OVAL_STADIUM", "Level\\Stadiums\\Stadium_Huge_Oval01.xml"},
                 {"PLAYGROUND_HUGE_RECT_STADIUM", "Level\\Stadiums\\Stadium_Huge_Rectangle01.xml"}};
    for (const auto& c : named) {
        const i32 index = stadiums->FindEnumeratorConstantIndexByName(c.m_pName);
        ASSERT_GE(index, 0) << c.m_pName;
        ZrRttiArg value;
        stadiums->GetEnumeratorConstantValue(u32(index), &value);
        const u32 playground = u32(ZrRttiArg::GetIntegerValue(&value));
        EXPECT_EQ(ZrToUtf8(ZrString16(ZrBtvScreen::GetPlaygroundDocument(playground))).CStr(), std::string(c.m_pDocument))
            << c.m_pName;
    }
}

TEST(ZrBtvScreen, ALoadedScreenWaitsForItsInterfaces)
{
    ZrStartObjectModelForTests();
    const bool made = ZrGuiManager::Get() == nullptr;
    if (made) {
        ASSERT_TRUE(ZrGuiManager::Create());
    }
    ZrRefPtr<ZrBtvScreen> screen(new ZrBtvScreen());
    screen->SetState(ZrScreen::LOADED);
    ZrGuiManager::Get()->OpenInterface(ZrRefPtr<ZrGuiInterface>(new ZrGuiInterface()).Get());
    EXPECT_EQ(screen->GetState(), ZrScreen::LOADING);
    // Completed in the first update; the queue empties at the start of the next pass.
    ZrGuiManager::Get()->Update(nullptr);
    EXPECT_EQ(screen->GetState(), ZrScreen::LOADING);
    ZrGuiManager::Get()->Update(nullptr);
    EXPECT_EQ(screen->GetState(), ZrScreen::LOADED);
    ZrGuiManager::Get()->CloseAllInterfaces();
    ZrGuiManager::Get()->Update(nullptr);
    if (made)
        ZrGuiManager::Destroy();
}

// The first toggle opens the legend; it flips only once the interface manager has it open; the unload closes it.
TEST(ZrBtvScreen, TheLegendOpensThenFlipsAndGoesWithTheScreen)
{
    ZrStartObjectModelForTests();
    ZrTestEventsScope events;
    const bool made = ZrGuiManager::Get() == nullptr;
    if (made) {
        ASSERT_TRUE(ZrGuiManager::Create());
    }
    ZrGuiManager* gui = ZrGuiManager::Get();
    ZrRefPtr<ZrBtvScreen> screen(new ZrBtvScreen());
    ASSERT_TRUE(screen->Load(nullptr));
    screen->ToggleLegend();
    ZrRefPtr<ZrGuiInterfaceLegend> legend(screen->GetLegend());
    ASSERT_TRUE(legend);
    EXPECT_EQ(legend->GetLevel(), screen->GetLevel());
    screen->ToggleLegend();
    EXPECT_TRUE(legend->IsVisible());
    gui->Update(nullptr);
    ASSERT_TRUE(gui->IsOpen(legend.Get()));
    for (bool visible : {false, true}) {
        screen->ToggleLegend();
        EXPECT_EQ(legend->IsVisible(), visible);
    }
    EXPECT_EQ(screen->GetLegend(), legend.Get());
    screen->Unload(true);
    // The level went with the unload while the legend waits in the close queue: it no longer points at it.
    EXPECT_EQ(legend->GetLevel(), nullptr);
    gui->Update(nullptr);
    EXPECT_FALSE(gui->IsOpen(legend.Get()));
    EXPECT_EQ(screen->GetLegend(), nullptr);
    if (made)
        ZrGuiManager::Destroy();
}

TEST(ZrBtvScreen, ALevelWithoutItsGameDirectorFailsToLoad)
{
    ZrStartObjectModelForTests();
    ZrLogger::Create();
    ZrTestEventsScope events;
    ZrRefPtr<ZrBtvScreen> screen(new ZrBtvScreen());
    ASSERT_TRUE(screen->Load(nullptr));
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(screen->CompleteLevelLoad());
    EXPECT_EQ(screen->GetState(), ZrScreen::FAILED);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "The level has no game director: the screen cannot load\n"),
              1u);
    ASSERT_TRUE(screen->GetLevel()->AttachComponent(ZrRefPtr<ZrGameDirector>(new ZrGameDirector()).Get()));
    EXPECT_TRUE(screen->CompleteLevelLoad());
    EXPECT_EQ(screen->GetState(), ZrScreen::LOADED);
    screen->Unload(true);
}

TEST(ZrBtvScreen, ScriptsReachTheScreensAndTheDirectorsByName)
{
    // The classes of the screens' and the game's modules.
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(GetApplicationModule());
    const struct
    {
        ZrRttiGenericClass* m_pType;
        const char* m_pMethod;
    } rows[] = {
        {ZrLevelScreen::GetStaticRtti(), "AddFollowableEntity"},
        {ZrLevelScreen::GetStaticRtti(), "RemoveFollowableEntity"},
        {ZrLevelScreen::GetStaticRtti(), "SetFollowedEntity"},
        {ZrLevelScreen::GetStaticRtti(), "GetFollowedEntity"},
        {ZrLevelScreen::GetStaticRtti(), "GetLevel"},
        {ZrLevelScreen::GetStaticRtti(), "GetActiveCameraController"},
        {ZrBtvScreen::GetStaticRtti(), "IsNightTime"},
        {ZrBtvScreen::GetStaticRtti(), "SetLogicPause"},
        {ZrBtvScreen::GetStaticRtti(), "EnableDebugPanel"},
        {ZrPhaseDirector::GetStaticRtti(), "TriggerEndOfPhaseTransition"},
        {ZrPhaseDirector::GetStaticRtti(), "SkipToNextScheduledPhase"},
        {ZrPhaseDirector::GetStaticRtti(), "SkipTransitions"},
        {ZrPhaseDirector::GetStaticRtti(), "GetCurrentScheduledPhase"},
        {ZrPhaseDirector::GetStaticRtti(), "SwitchPhase"},
        {ZrPhaseDirector::GetStaticRtti(), "IsSkippingPhase"},
        {ZrPhaseDirector::GetStaticRtti(), "GetDayType"},
        {ZrGameDirector::GetStaticRtti(), "ActivateEntity"},
        {ZrGameDirector::GetStaticRtti(), "DeactivateAllEntities"},
        {ZrGameDirector::GetStaticRtti(), "DestroyEntityByLabel"},
        {ZrGameDirector::GetStaticRtti(), "GetEntity"},
        {ZrGameDirector::GetStaticRtti(), "MoveEntityToActivity"},
        {ZrGameDirector::GetStaticRtti(), "SetPlaceOpenState"},
        {ZrGameDirector::GetStaticRtti(), "GetPlaceOpenState"},
        {ZrGameDirector::GetStaticRtti(), "PlayerExitsBuilding"},
        {ZrGameDirector::GetStaticRtti(), "CreateEntitySpawner"},
        {ZrGameDirector::GetStaticRtti(), "PauseEntitySpawners"},
    };
    for (const auto& r : rows)
        EXPECT_GE(ZrRttiClass::FindMethodIndex(r.m_pType->m_uMethodCount, r.m_pType->m_pMethods, r.m_pMethod), 0)
            << r.m_pMethod;
}

namespace
{
// Records whether the screen's own load context had ended its workflow when the job ran.
struct LoadContextProbe : public ZrTaskJob
{
    void Invoke() override { m_bEnded = EndedWorkflow(m_pScreen); }
    static bool EndedWorkflow(const ZrBtvScreen* screen)
    {
        return screen->GetLoadContext() && !screen->GetLoadContext()->GetCurrentWorkflow();
    }
    ZrBtvScreen* m_pScreen = nullptr;
    std::atomic<bool> m_bEnded{false};
};
} // namespace

// The environment task runs between the load context's prerequisite task and its current task, and ends the screen's
// own load workflow; a level without an environment manager gives it nothing to add. Without a workflow no task is
// made.
TEST(ZrBtvScreen, TheEnvironmentTaskRunsBetweenTheLoadContextsTasks)
{
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(GetApplicationModule());
    ZrRefPtr<ZrBtvScreen> plain(new ZrBtvScreen());
    ASSERT_TRUE(plain->Load(nullptr));
    EXPECT_EQ(plain->GetLoadContext(), nullptr);
    plain->Unload(true);

    ZrRefPtr<ZrBtvScreen> screen(new ZrBtvScreen());
    LoadContextProbe before, after;
    before.m_pScreen = after.m_pScreen = screen.Get();
    ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
    ZrTaskWorkflow* workflow = context->BeginWorkflow();
    workflow->AddRef();
    ZrTask* first = ZrTask::Create();
    ZrTask* last = ZrTask::Create();
    ASSERT_TRUE(first && last);
    first->SetJob(&before);
    last->SetJob(&after);
    workflow->AddTask(first);
    workflow->AddTask(last);
    context->SetPrerequisiteTask(first);
    context->SetCurrentTask(last);

    ASSERT_TRUE(screen->Load(context.Get()));
    ASSERT_NE(screen->GetLoadContext(), nullptr);
    EXPECT_FALSE(LoadContextProbe::EndedWorkflow(screen.Get())) << "its workflow waits for the environment task";
    ASSERT_NE(screen->GetLevel(), nullptr);
    context->EndWorkflow();
    workflow->Wait();
    EXPECT_FALSE(before.m_bEnded.load());
    EXPECT_TRUE(after.m_bEnded.load());
    EXPECT_TRUE(LoadContextProbe::EndedWorkflow(screen.Get()));
    context->SetPrerequisiteTask(nullptr);
    context->SetCurrentTask(nullptr);
    first->Release();
    last->Release();
    workflow->Release();
    screen->Unload(true);
}
