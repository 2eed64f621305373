// ZrMainMenuTestScreen: the menu screen's load jobs, its choices and the new career.
#include "game/screens/ZrMainMenuTestScreen.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "game/app/ZrAppScreensClassIndex.h"
#include "game/app/ZrBtvApp.h"
#include "game/flow/ZrGuiMainMenuManager.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrTaskContext.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"

#include <algorithm>

ZR_SETTING_BOOL(g_bLaunchpadEnablePlayersPresentation, "ZR_LAUNCHPAD_ENABLE_PLAYERS_PRESENTATION",
                ZrSettings::CATEGORY_TUNABLE, true);

namespace
{
void BuildMainMenuScreen(ZrRttiGenericClass* type)
{
    using S = ZrMainMenuTestScreen;
    ZrRttiRegisterMethod<S, &S::SetBackgroundSceneSeed>(type, "SetBackgroundSceneSeed");
}

// A task of the job on the workers, in the workflow; null without memory.
ZrTask* AddJobTask(ZrTaskWorkflow* workflow, ZrTaskJob* job, ZrTask* after)
{
    ZrTask* task = ZrTask::Create();
    if (!task)
        return nullptr;
    task->SetJob(job);
    task->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
    if (after)
        task->AddDependency(after);
    workflow->AddTask(task);
    return task;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMainMenuTestScreen, "ZrMainMenuTestScreen", ZrBtvScreen, RTTI_MODULE_SCREENS,
                             CLASS_INDEX_ZrMainMenuTestScreen, 6, BuildMainMenuScreen)

ZrMainMenuTestScreen::ZrMainMenuTestScreen() = default;

ZrMainMenuTestScreen::~ZrMainMenuTestScreen()
{
    ConnectMenu(false);
    m_kSetUpJob.m_pObject = nullptr;
    m_kLoadedJob.m_pObject = nullptr;
    m_kMainMenuManager = nullptr;
}

//-----------------------------------------------------------------------------
// Loading
//-----------------------------------------------------------------------------

bool ZrMainMenuTestScreen::Load(ZrTaskContext* context)
{
    if (ZrBtvApp* app = ZrBtvApp::Instance())
        app->SetTimeScale(1.0f);
    ZrTaskWorkflow* workflow = context && ZrTaskScheduler::Get() ? context->BeginWorkflow() : nullptr;
    if (!workflow) {
        // No task system: the jobs run here, around the level's creation.
        if (!ZrBtvScreen::Load(context))
            return false;
        SetUpJob();
        LoadedJob();
        return true;
    }
    // The level exists before the submitted workflow runs: the jobs find it.
    ZrTask* setUp = AddJobTask(workflow, &m_kSetUpJob, nullptr);
    context->SetPrerequisiteTask(setUp);
    if (!ZrBtvScreen::Load(context)) {
        if (setUp)
            setUp->Release();
        context->EndWorkflow();
        return false;
    }
    ZrTask* loaded = AddJobTask(workflow, &m_kLoadedJob, setUp);
    context->SetCurrentTask(loaded);
    context->EndWorkflow();
    if (setUp)
        setUp->Release();
    if (loaded)
        loaded->Release();
    return true;
}

void ZrMainMenuTestScreen::SetUpJob()
{
    ZrBtvApp* app = ZrBtvApp::Instance();
    ZrLevel* level = GetLevel();
    if (!level || !app) {
        SetState(FAILED);
        return;
    }
    if (!app->TakeUnusedDatabases() && !app->ReloadDatabases()) {
        ZR_LOG_ERROR("%s", "The main menu cannot reload the game databases\n");
        SetState(FAILED);
        return;
    }
    m_kMainMenuManager = new ZrGuiMainMenuManager();
    if (m_iBackgroundSceneSeed != NO_BACKGROUND_SEED)
        m_kMainMenuManager->SetBackgroundSeed(u32(m_iBackgroundSceneSeed));
    if (!level->AttachComponent(m_kMainMenuManager.Get(), 0)) {
        ZR_LOG_ERROR("%s", "The main menu cannot load its background\n");
        SetState(FAILED);
    }
}

void ZrMainMenuTestScreen::LoadedJob()
{
    if (ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance())
        saves->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
    // A failed set-up stays failed.
    if (m_eState == LOADING)
        SetState(LOADED);
}

bool ZrMainMenuTestScreen::Initialize()
{
    if (!ZrBtvScreen::Initialize() || !m_kMainMenuManager || !m_kMainMenuManager->StartMenu())
        return false;
    ConnectMenu(true);
    return true;
}

bool ZrMainMenuTestScreen::Unload(bool all)
{
    if (m_kMainMenuManager) {
        ConnectMenu(false);
        if (ZrLevel* level = GetLevel())
            level->DetachComponent(m_kMainMenuManager.Get());
        m_kMainMenuManager = nullptr;
    }
    return ZrBtvScreen::Unload(all);
}

void ZrMainMenuTestScreen::ConnectMenu(bool connect)
{
    ZrGuiMainMenuManager* menu = m_kMainMenuManager.Get();
    if (!menu || connect == m_bMenuConnected)
        return;
    m_bMenuConnected = connect;
    const ZrDelegate quit(this, &OnQuit);
    const ZrDelegate playground(this, &OnPlayground);
    const ZrDelegate newGame(this, &OnNewGame);
    const ZrDelegate resume(this, &OnContinue);
    if (connect) {
        menu->m_kQuitSelected.Add(quit);
        menu->m_kPlaygroundSelected.Add(playground);
        menu->m_kNewGameSelected.Add(newGame);
        menu->m_kContinueSelected.Add(resume);
    } else {
        menu->m_kQuitSelected.Remove(quit);
        menu->m_kPlaygroundSelected.Remove(playground);
        menu->m_kNewGameSelected.Remove(newGame);
        menu->m_kContinueSelected.Remove(resume);
    }
}

//-----------------------------------------------------------------------------
// The menu's choices
//-----------------------------------------------------------------------------

void ZrMainMenuTestScreen::OnQuit(void*)
{
    if (ZrBtvApp* app = ZrBtvApp::Instance())
        app->Quit();
}

void ZrMainMenuTestScreen::OnPlayground(void*)
{
    if (ZrBtvApp* app = ZrBtvApp::Instance())
        app->LaunchPlayground();
}

void ZrMainMenuTestScreen::OnNewGame(void*, void* parameters, void*)
{
    if (parameters)
        LaunchNewCareer(*static_cast<const ZrMainMenuNewGameParameters*>(parameters));
}

void ZrMainMenuTestScreen::OnContinue(void*, u32 slot)
{
    if (ZrBtvApp* app = ZrBtvApp::Instance())
        app->ContinueFromSlot(i32(slot));
}

bool ZrMainMenuTestScreen::LaunchNewCareer(const ZrMainMenuNewGameParameters& parameters)
{
    ZrBtvApp* app = ZrBtvApp::Instance();
    if (!app) {
        ZR_LOG_ERROR("%s", "A new career needs the game application\n");
        return false;
    }
    if (!app->TakeUserSquad(parameters.m_kTeam))
        return false;
    // The rows below change: a later menu loads the databases again.
    app->TakeUnusedDatabases();
    using S = ZrSquadsDataTable;
    const u32 squad = parameters.m_kTeam.m_uRecord;
    S::SetCoachName(squad, parameters.m_strSpareName);
    if (parameters.m_bCustomiseTeam) {
        S::SetName(squad, parameters.m_strTeamName);
        S::SetShortName(squad, ZrSquadData::MakeShortName(parameters.m_strTeamName));
    }
    using P = ZrMainMenuNewGameParameters;
    // A squad row keeps the 64-byte kit description that leads the menu's kit code: the kits' summaries, the
    // portrait keys and the saves read that length.
    static_assert(ZrSquadData::KIT_BYTES <= P::KIT_BYTES, "a kit code holds the squad's kit description");
    S::SetKit1(squad, parameters.m_aKits[0], ZrSquadData::KIT_BYTES);
    S::SetKit1G(squad, parameters.m_aKits[1], ZrSquadData::KIT_BYTES);
    S::SetKit2(squad, parameters.m_aKits[2], ZrSquadData::KIT_BYTES);
    S::SetKit2G(squad, parameters.m_aKits[3], ZrSquadData::KIT_BYTES);
    S::SetLogo(squad, parameters.m_aLogo, P::LOGO_BYTES);
    // The kits' summaries and the ratings follow the new rows.
    ZrSquadData(squad).GenerateKits();
    ZrSquadData::InvalidateRatingCache(squad);

    using Players = ZrPlayersDataTable;
    for (u32 i = std::min(parameters.m_uPlayerCount, P::MAX_PLAYERS); i-- > 0;) {
        const P::Player& player = parameters.m_aPlayers[i];
        const u32 row = player.m_kRow.m_uRecord;
        if (!row)
            continue;
        Players::SetFirstName(row, player.m_strFirstName);
        Players::SetSurname(row, player.m_strSurname);
        Players::SetNickName(row, player.m_strNickName);
        Players::SetPreferredFoot(row, i8(player.m_uPreferredFoot));
        Players::SetNationality(row, player.m_kNationality);
        Players::SetBirthDate(row, player.m_kBirthDate);
        Players::SetHeight(row, u8(player.m_uHeight));
    }
    if (g_bLaunchpadEnablePlayersPresentation)
        app->LaunchNewPresentation();
    else
        app->LaunchNewGame();
    return true;
}
