// A new career's club grounds for the benchmarks outside a window: the recording renderer, the Flash and interface
// managers, the grounds' start (a home of its own, the build's world), the first played league squad the user's, the
// grounds' screen loaded, initialised and activated with its logic paused, and the input events manager for the
// pointer; everything let go again at the end, the screen first.
#pragma once

#include "ai/ZrGomapSchedule.h"
#include "app/ZrInputEventsManager.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "engine/frame/EnRenderer.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrGroundsBenchStart.h"
#include "tests/ZrTestBuildWorld.h"

#include <filesystem>
#include <memory>

class ZrGroundsBenchScreen
{
public:
    ZrGroundsBenchScreen() = default;
    ZrGroundsBenchScreen(const ZrGroundsBenchScreen&) = delete;
    ZrGroundsBenchScreen& operator=(const ZrGroundsBenchScreen&) = delete;
    ~ZrGroundsBenchScreen()
    {
        if (m_kScreen)
            m_kScreen->BeginUnload(true);
        m_kScreen = nullptr;
        if (ZrEventsManager::Instance())
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (m_bOwnInput)
            ZrInputEventsManager::Destroy();
        if (m_bOwnGui)
            ZrGuiManager::Destroy();
        ZrFlashManager::Destroy();
        m_pFrame.reset();
    }
    // The grounds with the home folder of that name under the benchmarks' scratch folder; with the English texts
    // loaded as the game applies them at start when asked. False when a step fails.
    bool Start(const char* home, bool english = false)
    {
        m_pFrame = std::make_unique<ZrClubGroundsFrame>();
        if (!m_pFrame->StartRenderer(false, ZrClubGroundsFrame::WIDTH, ZrClubGroundsFrame::HEIGHT))
            return false;
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml"));
        ZrFlashManager::Destroy();
        if (!ZrFlashManager::Create(EnRenderer::GetRenderer()))
            return false;
        m_bOwnGui = !ZrGuiManager::Get();
        if (m_bOwnGui && !ZrGuiManager::Create())
            return false;
        ZrGroundsBenchStart(std::filesystem::path(BTV_BENCH_SCRATCH_DIR) / home, BTV_GAMEDATA_BUILD_DIR);
        ZrRandomizer::SeedAll();
        // The first league squad the user's, as a new career makes it.
        const u32 squad = ZrTestFirstPlayedLeagueSquad();
        if (squad == 0 || ZrSquadData(squad).GetUserSquadData().IsNull())
            return false;
        if (!ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(BTV_GAMEDATA_BUILD_DIR), true) ||
            !ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts\\Gameplay\\Schedules")))
            return false;
        if (english && !LoadEnglish())
            return false;
        m_kScreen = new ZrPlaygroundTestScreen();
        m_kScreen->m_iSaveSlot = ZrBtvScreen::NO_SAVE_SLOT;
        if (!m_kScreen->BeginLoad(nullptr))
            return false;
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        // A loaded screen reports LOADED once the interfaces it opened have opened.
        for (u32 i = 0; i < 10 && m_kScreen->GetState() == ZrScreen::LOADING; ++i) {
            ZrFlashManager::Get()->Update(false);
            ZrGuiManager::Get()->Update(nullptr);
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        }
        if (m_kScreen->GetState() != ZrScreen::LOADED || !m_kScreen->Initialize() || !m_kScreen->Activate())
            return false;
        m_kScreen->SetLogicPause(true);
        m_bOwnInput = !ZrInputEventsManager::IsInitialized();
        return !m_bOwnInput || ZrInputEventsManager::Create();
    }
    ZrPlaygroundTestScreen* GetScreen() const { return m_kScreen.Get(); }

private:
    // The build tree's language files read with the core conditions, as the game reads them at start.
    static bool LoadEnglish()
    {
        ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
        ZrXmlCoreAppFilter::AddCoreConditions(documents->GetFilter());
        const bool filtered = documents->IsFilterEnabled();
        documents->SetFilterEnabled(true);
        bool loaded = true;
        for (const char16_t* folder : {u"Settings\\Language", u"Settings\\Btv\\Language"})
            loaded = ZrSettingsLoader::LoadFolder(ZrPath(folder), ZrSettings::RIGHTS_LANGUAGE, false) && loaded;
        documents->SetFilterEnabled(filtered);
        documents->FlushCache();
        return loaded;
    }

    std::unique_ptr<ZrClubGroundsFrame> m_pFrame;
    ZrRefPtr<ZrPlaygroundTestScreen> m_kScreen;
    bool m_bOwnGui = false;
    bool m_bOwnInput = false;
};
