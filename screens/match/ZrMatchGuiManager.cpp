// ZrMatchGuiManager: the match's windows, their visibility by the match state and the replay, and the level's fade
// and camera transition.
#include "screens/match/ZrMatchGuiManager.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/match/cameras/ZrMatchCameraManager.h"
#include "screens/match/cameras/ZrMatchCameraTransition.h"
#include "screens/match/ZrMatchPlayerLabelsManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchGuiManager, "ZrMatchGuiManager", ZrCommonGuiManager, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchGuiManager, 6, nullptr)

namespace
{
// Match states (the activity's codes) in which the commands are forbidden.
constexpr i32 FIRST_COMMANDS_FORBIDDEN_STATE = 8;
constexpr i32 LAST_COMMANDS_FORBIDDEN_STATE = 22;

void OpenThroughGuiManager(ZrGuiInterface* gui)
{
    // Headless runs without a GUI manager keep the window as it is: it records what it is told all the same.
    if (ZrGuiManager* manager = ZrGuiManager::Get())
        manager->OpenInterface(gui);
}

void CloseThroughGuiManager(ZrGuiInterface* gui)
{
    if (ZrGuiManager* manager = ZrGuiManager::Get())
        manager->CloseInterface(gui);
}
} // namespace

ZrMatchGuiManager::ZrMatchGuiManager()
{
    SetName(ZrString8("MatchGuiManager"));
}

ZrMatchGuiManager::~ZrMatchGuiManager() = default;

ZrMatchGuiManager* ZrMatchGuiManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrMatchGuiManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrMatchGuiManager::FindMatchActivity()
{
    m_kMatch = ZrMatchActivity::FindInLevel(GetLevel());
}

bool ZrMatchGuiManager::OnTargetAttach()
{
    if (ZrLevel* level = GetLevel()) {
        // The fade component is the game's; it is found by its class name, which this folder may not include.
        const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrScreenTransitionLevelComponent"));
        ZrObject* fade = type ? ZrComponentsTarget::FindInComponentArray(level->GetComponents(), type) : nullptr;
        m_kScreenTransition = static_cast<ZrLevelComponent*>(fade);
        if (!fade)
            ZR_LOG_WARNING("%s cannot find a %s attached to the level\n", "ZrMatchGuiManager",
                           "ZrScreenTransitionLevelComponent");
        FindMatchActivity();
    }
    return ZrCommonGuiManager::OnTargetAttach();
}

bool ZrMatchGuiManager::OnTargetDetach(bool bulk)
{
    // Closed, not only dropped: the GUI manager would keep them, and the HUD its movies and the level's log, open.
    if (m_kCommandsGui)
        CloseThroughGuiManager(m_kCommandsGui.Get());
    m_kCommandsGui = nullptr;
    if (m_kHudGui)
        CloseThroughGuiManager(m_kHudGui.Get());
    m_kHudGui = nullptr;
    if (m_kReplayGui)
        CloseThroughGuiManager(m_kReplayGui.Get());
    m_kReplayGui = nullptr;
    if (m_kInGameMenu)
        CloseThroughGuiManager(m_kInGameMenu.Get());
    m_kInGameMenu = nullptr;
    m_bPauseMenuVisible = false;
    if (m_kTeamsPresentation)
        CloseThroughGuiManager(m_kTeamsPresentation.Get());
    m_kTeamsPresentation = nullptr;
    if (m_kCameraBreak && GetLevel() && m_kCameraBreak->GetOwner() == GetLevel())
        GetLevel()->DetachComponent(m_kCameraBreak.Get());
    m_kCameraBreak = nullptr;
    m_kScreenTransition = nullptr;
    m_kMatch = nullptr;
    return ZrCommonGuiManager::OnTargetDetach(bulk);
}

bool ZrMatchGuiManager::OpenMatchInterfaces()
{
    // The break needs its movie: without the Flash manager the cuts apply at once.
    ZrLevel* level = GetLevel();
    if (!m_kCameraBreak && level && ZrFlashManager::Get()) {
        m_kCameraBreak = new ZrMatchCameraTransition();
        if (!level->AttachComponent(m_kCameraBreak.Get()))
            m_kCameraBreak = nullptr;
    }
    m_kCommandsGui = new ZrGuiMatchCommands();
    OpenThroughGuiManager(m_kCommandsGui.Get());
    m_kCommandsGui->SetVisible(false);
    m_kHudGui = new ZrGuiInterfaceMatchHUD(GetLevel());
    OpenThroughGuiManager(m_kHudGui.Get());
    m_kHudGui->SetVisible(false);
    m_kReplayGui = new ZrGuiInterfaceMatchReplay();
    OpenThroughGuiManager(m_kReplayGui.Get());
    if (m_kInGameMenu) {
        OpenThroughGuiManager(m_kInGameMenu.Get());
        m_kInGameMenu->SetVisible(false);
    }
    m_bGuiVisible = true;
    return true;
}

void ZrMatchGuiManager::ShowCommands()
{
    if (m_kCommandsGui)
        m_kCommandsGui->SetVisible(m_bGuiVisible && m_bCommandsAllowedByScreen && m_bCommandsAllowedByMatch);
}

void ZrMatchGuiManager::SetGuiVisible(bool visible)
{
    const bool changed = visible != m_bGuiVisible;
    m_bGuiVisible = visible;
    ShowCommands();
    if (m_kHudGui)
        m_kHudGui->SetVisible(visible);
    // The radar is the HUD's: a replay's camera switches, which raise its flag, leave it hidden with the HUD.
    if (ZrMatchCameraManager* cameras = ZrMatchCameraManager::FindInLevel(GetLevel()))
        cameras->SetRadarHudShown(visible);
    // The labels take one more or one less show request; the HUD's names button adds its own.
    ZrLevel* level = GetLevel();
    auto* labels = level ? static_cast<ZrMatchPlayerLabelsManager*>(
                               level->GetComponentByRtti(ZrMatchPlayerLabelsManager::GetStaticRtti()))
                         : nullptr;
    if (changed && labels) {
        if (visible)
            labels->Enable();
        else
            labels->Disable();
    }
}

void ZrMatchGuiManager::SetCommandsAllowed(bool allowed)
{
    m_bCommandsAllowedByScreen = allowed;
    ShowCommands();
}

void ZrMatchGuiManager::SetInGameMenu(ZrGuiInterface* menu)
{
    if (m_kInGameMenu && m_kInGameMenu.Get() != menu)
        CloseThroughGuiManager(m_kInGameMenu.Get());
    m_kInGameMenu = menu;
    m_bPauseMenuVisible = false;
}

void ZrMatchGuiManager::SetPauseMenuVisible(bool visible)
{
    if (!m_kInGameMenu)
        return;
    m_bPauseMenuVisible = visible;
    m_kInGameMenu->SetVisible(visible);
}

void ZrMatchGuiManager::TogglePauseMenu(bool source)
{
    m_bPauseToggleSource = source;
    SetPauseMenuVisible(!m_bPauseMenuVisible);
}

void ZrMatchGuiManager::SetReplayBarVisible(bool visible)
{
    if (m_kReplayGui)
        m_kReplayGui->SetVisible(visible);
}

ZrMatchCameraManager* ZrMatchGuiManager::GetCameraTransition() const
{
    return ZrMatchCameraManager::FindInLevel(GetLevel());
}

void ZrMatchGuiManager::StartCameraTransition()
{
    if (ZrMatchCameraManager* cameras = GetCameraTransition())
        cameras->RequestDefaultTransition();
}

bool ZrMatchGuiManager::StartCameraBreak()
{
    if (!m_kCameraBreak || !m_kCameraBreak->GetMovie())
        return false;
    m_kCameraBreak->StartBreak();
    return true;
}

bool ZrMatchGuiManager::IsCameraTransitionRunning() const
{
    const ZrMatchCameraManager* cameras = GetCameraTransition();
    return cameras && cameras->IsTransitionRunning();
}

void ZrMatchGuiManager::OpenTeamsPresentation(ZrMatchSetup* setup)
{
    if (!m_kTeamsPresentation) {
        m_kTeamsPresentation = new ZrGuiInterfaceTeamsPresentation(GetLevel(), setup);
        m_bTeamsPresentationOpened = true;
        if (ZrGuiManager::Get())
            OpenThroughGuiManager(m_kTeamsPresentation.Get());
        else
            m_kTeamsPresentation->OnEndMovie();
    }
}

void ZrMatchGuiManager::CloseTeamsPresentation()
{
    if (m_kTeamsPresentation)
        CloseThroughGuiManager(m_kTeamsPresentation.Get());
    m_kTeamsPresentation = nullptr;
}

bool ZrMatchGuiManager::IsTeamsPresentationFinished() const
{
    return m_kTeamsPresentation ? m_kTeamsPresentation->IsFinished() : m_bTeamsPresentationOpened;
}

void ZrMatchGuiManager::OnReplayStart()
{
    SetGuiVisible(false);
    m_bPauseMenuBeforeReplay = m_bPauseMenuVisible;
    SetPauseMenuVisible(false);
}

void ZrMatchGuiManager::OnReplayEnd()
{
    SetGuiVisible(true);
    SetPauseMenuVisible(m_bPauseMenuBeforeReplay);
}

void ZrMatchGuiManager::RequestMatchOptions()
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && !events->PostMessage(ZrEventMessage(&g_kEventGameMatchOptionsSwitch, nullptr)))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

void ZrMatchGuiManager::Update(ZrUpdateContext& context)
{
    ZrCommonGuiManager::Update(context);
    if (!m_kMatch)
        FindMatchActivity();
    if (!m_kMatch)
        return;
    const i32 state = i32(m_kMatch->GetMatchState());
    if (state == m_iLastMatchState)
        return;
    if (state >= FIRST_COMMANDS_FORBIDDEN_STATE && state <= LAST_COMMANDS_FORBIDDEN_STATE) {
        m_bCommandsAllowedByMatch = false;
        SetCommandsAllowed(false);
    } else {
        switch (state) {
        case 2:
            if (m_bScoreOverlayPending) {
                if (m_kHudGui)
                    m_kHudGui->PlayScoreOverlayShow();
                m_bScoreOverlayPending = false;
            }
            break;
        case 4:
            m_bCommandsAllowedByMatch = true;
            SetCommandsAllowed(true);
            break;
        case 23:
            m_bScoreOverlayPending = true;
            m_bCommandsAllowedByMatch = false;
            SetCommandsAllowed(false);
            break;
        case 24:
        case 26:
        case 27:
        case 28:
        case 29:
            m_bCommandsAllowedByMatch = true;
            SetCommandsAllowed(false);
            break;
        default:
            break;
        }
    }
    m_iLastMatchState = state;
}
