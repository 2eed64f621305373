// ZrTestHeadlessRun: what the headless benchmarks and day tests of the game share: the system started once with its
// saves in a scratch home, the build's generated world loaded into the three game databases, and the application
// stepped at 25 frames a second (switch machine, loading screens, screens, the fades' render clicks and the events).
#pragma once

#include "ai/ZrGomapSchedule.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSystem.h"
#include "data/ZrFormationInformation.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrBtvApp.h"
#include "game/app/ZrCareerRun.h"
#include "game/screens/ZrLevelScreen.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrPlatformProcess.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestMatchDay.h"

#include <filesystem>
#include <string>

// Once per process: the system, a dummy video driver, the simulation configuration, the agents' schedules, the data
// folder as the current one and the formations. In a run of every benchmark an earlier one may have started the
// system bare: the application module and the rest are then set up over it. At every call: the saves under
// scratch/home and the drives found again there, since another benchmark of the run may have moved them.
inline void ZrTestStartHeadlessSystem(const std::string& scratch, const char* home, const std::string& data)
{
    static bool s_bStarted = false;
    const std::filesystem::path folder = std::filesystem::path(scratch) / home;
    std::filesystem::create_directories(folder);
    ZrPlatformSetEnvironment("HOME", folder.c_str());
    ZrPlatformSetEnvironment("XDG_DATA_HOME", (folder / "data").c_str());
    if (s_bStarted || ZrSystem::GetState() == ZrSystem::STATE_RUNNING) {
        if (!s_bStarted)
            ZrLibraryModule::Start(GetApplicationModule());
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        if (s_bStarted)
            return;
    } else {
        ZrPlatformSetEnvironment("SDL_VIDEODRIVER", "dummy");
        ZrStartOptions options;
        options.m_pRootModule = GetApplicationModule();
        ZrSystem::Start(options);
    }
    s_bStarted = true;
    ZrPlatformSetEnvironment("SDL_VIDEODRIVER", "dummy");
    ZrTestLoadSimulationConfig(data);
    ZrGomapSchedulesLibrary::Get().Load(ZrTestUtf8Path(data + "/Scripts/Gameplay/Schedules"));
    ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(data), true);
    ZrFormationInformation::Instance()->Parse();
}

// Every named generator and the shuffle seeded as a career run with this seed seeds them: without, a generator whose
// seed setting is unset draws from the clock, and two runs of one benchmark would live different careers.
inline void ZrTestSeedEveryGenerator(u32 seed)
{
    ZrCareerRun::WriteSeeds(seed);
    ZrRandomizer::SeedAll();
}

class ZrTestStepApp : public ZrBtvApp
{
public:
    using ZrBtvApp::SubscribeHandlers;
    // Drops the welcome's main-menu request: the machine idles without loading it.
    void DropRequest()
    {
        m_kRequestedScreen = nullptr;
        m_iSwitchCountdown = 0;
        m_eSwitchState = SWITCH_STATE_IDLE;
    }
    void Frame(ZrUpdateContext& context)
    {
        context.SetRealTime(context.GetRealTime() + 0.04f);
        context.SetUpdateTimeDelta(0.04f);
        // As the game application's pre-update: the interface manager opens what its queue holds.
        if (ZrGuiManager* gui = ZrGuiManager::Get())
            gui->Update(&context);
        UpdateScreenSwitch();
        UpdateLoadingScreens();
        UpdateScreens(context);
        for (u32 i = 0; i < m_kScreens.GetMainCount(); ++i) {
            const ZrPriorityCollection::Entry& entry = m_kScreens.GetMainEntry(i);
            auto* screen = entry.IsLive() && ZrRttiClass::IsKindOf(entry.m_pObject->GetRtti(),
                                                                    ZrLevelScreen::GetStaticRtti())
                               ? static_cast<ZrLevelScreen*>(entry.m_pObject)
                               : nullptr;
            ZrLevel* level = screen ? screen->GetLevel() : nullptr;
            if (ZrScreenTransitionLevelComponent* fade = ZrScreenTransitionLevelComponent::FindInLevel(level))
                fade->GetRenderClick()->PerformRendering(context.GetFrameId());
        }
        context.IncFrameId();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    // The first live main screen of the class, else null.
    template <class Screen>
    Screen* FindScreen() const
    {
        for (u32 i = 0; i < m_kScreens.GetMainCount(); ++i) {
            const ZrPriorityCollection::Entry& entry = m_kScreens.GetMainEntry(i);
            if (entry.IsLive() && ZrRttiClass::IsKindOf(entry.m_pObject->GetRtti(), Screen::GetStaticRtti()))
                return static_cast<Screen*>(entry.m_pObject);
        }
        return nullptr;
    }
};
