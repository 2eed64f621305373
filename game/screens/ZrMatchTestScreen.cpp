// ZrMatchTestScreen: the descriptor, the life cycle (load branches, switch completion, update) and the internal state
// machine with its transition table, per-state work and change modes.
#include "game/screens/ZrMatchTestScreen.h"

#include "animation/ZrReplayTimeLineManager.h"
#include "app/ZrCamera.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "app/ZrPostProcessingManager.h"
#include "app/ZrRendererManager.h"
#include "career/club/ZrEndOfSeasonContent.h"
#include "career/entities/ZrUserSquadUtilities.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "game/app/ZrAppScreensClassIndex.h"
#include "game/app/ZrBtvApp.h"
#include "game/app/ZrCareerRun.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "screens/match/cameras/ZrMatchCameraTransition.h"
#include "gui/ZrGuiInterfaceLegend.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrFileStream.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchAITacticsManager.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchCommandManager.h"
#include "match/ZrMatchInvestigator.h"
#include "match/ZrMatchManager.h"
#include "match/ZrMatchMoodManager.h"
#include "match/ZrMatchPlayerRatingsManager.h"
#include "match/ZrMatchPlayerStatisticalManager.h"
#include "match/ZrMatchReplayManager.h"
#include "match/ZrMatchSlowMotionManager.h"
#include "match/ZrMatchSupporterManager.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGuiCameraController.h"
#include "screens/club/ZrGuiInterfaceGameEvents.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/frontend/ZrGuiMainMenuMatchOptionsSubWindow.h"
#include "screens/match/ZrGuiInterfaceMatchHUD.h"
#include "screens/match/ZrGuiInterfaceMatchResult.h"
#include "screens/match/ZrGuiInterfacePenaltyKickers.h"
#include "screens/match/ZrGuiInterfacePreMatch.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/cameras/ZrMatchCameraManager.h"
#include "screens/match/cameras/ZrSlowMotionEffect.h"
#include "screens/match/ZrMatchGuiManager.h"
#include "screens/match/ZrMatchPlayerLabelsManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchTestScreen, "ZrMatchTestScreen", ZrBtvScreen, RTTI_MODULE_SCREENS,
                             CLASS_INDEX_ZrMatchTestScreen, 6, nullptr)

extern bool g_bDebugAutomaticMatchSkip;
// A person chooses on the pre-match panel in the window; a career run and a start without a display never offer it.
ZR_SETTING_BOOL(g_bPreMatchPanel, "ZR_GAME_MATCH_PREMATCH_PANEL", ZrSettings::CATEGORY_TUNABLE, true);

namespace
{
// Allowed current states per target state 1 to 14, one bit per state.
constexpr u32 Bits(std::initializer_list<i32> states)
{
    u32 bits = 0;
    for (i32 s : states)
        bits |= 1u << s;
    return bits;
}
constexpr u32 ALLOWED_SOURCES[15] = {
    0,
    Bits({0, 3}),           // 1
    Bits({1}),              // 2
    Bits({1}),              // 3
    Bits({1}),              // 4
    Bits({2, 7, 13, 14}),   // 5
    Bits({5, 11, 12, 13, 14}), // 6
    Bits({6, 11, 12}),      // 7
    Bits({6, 11, 12}),      // 8
    Bits({1, 8, 13}),       // 9
    Bits({9}),              // 10
    Bits({6, 13}),          // 11
    Bits({6, 13}),          // 12
    Bits({5, 6}),           // 13
    Bits({6, 7, 13}),       // 14
};
// The kind of the in-game menu's match options page.
constexpr u32 MATCH_SCREEN_MENU_OPTIONS_PAGE = 6;
} // namespace

ZrMatchTestScreen::ZrMatchTestScreen()
{
    SetName(ZrString8("Match"));
}

ZrMatchTestScreen::~ZrMatchTestScreen()
{
    Subscribe(false);
}

//-----------------------------------------------------------------------------
// Events
//-----------------------------------------------------------------------------

void ZrMatchTestScreen::Subscribe(bool subscribe)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || subscribe == m_bSubscribed)
        return;
    m_bSubscribed = subscribe;
    const struct
    {
        ZrEventId* m_pId;
        ZrEventHandler m_pHandler;
    } handlers[] = {
        {&g_kEventLockersSceneComplete, &OnLockersSceneCompleteEvent},
        {&g_kEventGameMatchHalftime, &OnHalfTimeEvent},
        {&g_kEventGameMatchFulltime, &OnFullTimeEvent},
        {&g_kEventGameMatchDisplayReport, &OnDisplayReportEvent},
        {&g_kEventGameMatchFadeOut, &OnFadeOutEvent},
        {&g_kEventGameMatchFadeIn, &OnFadeInEvent},
        {&g_kEventGameScreenFadeoutCompleted, &OnScreenFadeOutCompletedEvent},
        {&g_kEventGameMatchTransition, &OnMatchTransitionEvent},
        {&g_kEventGamePostPhaseSkip, &OnPostPhaseSkipEvent},
        {&g_kEventGameMatchOptionsSwitch, &OnOptionsSwitchEvent},
        {&g_kEventGameMatchSkip, &OnMatchSkipEvent},
        {&g_kEventGameMatchStartupTacticalEditor, &OnStartupTacticalEditorEvent},
        {&g_kEventGameMatchReplayStart, &OnReplayStartEvent},
        {&g_kEventGameMatchReplayStop, &OnReplayStopEvent},
        {&g_kEventGameMatchShootout, &OnShootoutEvent},
        {&g_kEventGamePhaseSkipFadeinCompleted, &OnDayFadedInEvent},
    };
    for (const auto& handler : handlers) {
        const ZrEventDelegate d{this, handler.m_pHandler};
        if (subscribe)
            events->Subscribe(handler.m_pId, d);
        else
            events->Unsubscribe(handler.m_pId, d);
    }
    if (!subscribe)
        events->ApplyPendingSubscriptions();
}

void ZrMatchTestScreen::Post(ZrEventId* id, ZrRttiVirtualObject* object, u32 parameter)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events)
        return;
    ZrEventMessage message(id, object);
    message.SetParameter(parameter);
    if (!events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

void ZrMatchTestScreen::OnLockersSceneCompleteEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrMatchTestScreen*>(object)->OnLockersSceneComplete();
}
void ZrMatchTestScreen::OnHalfTimeEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrMatchTestScreen*>(object)->OnHalfTime();
}
void ZrMatchTestScreen::OnFullTimeEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrMatchTestScreen*>(object)->OnFullTime();
}
void ZrMatchTestScreen::OnDisplayReportEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrMatchTestScreen*>(object)->OnDisplayReport();
}
void ZrMatchTestScreen::OnFadeOutEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrMatchTestScreen*>(object)->StartMatchFade(ZrScreenTransitionLevelComponent::FADE_OUT);
}
void ZrMatchTestScreen::OnFadeInEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrMatchTestScreen*>(object)->StartMatchFade(ZrScreenTransitionLevelComponent::FADE_IN);
}
void ZrMatchTestScreen::OnScreenFadeOutCompletedEvent(void* object, const ZrEventMessage&)
{
    // With nothing pending (the day's own fade out) this requests nothing.
    static_cast<ZrMatchTestScreen*>(object)->CompletePendingChange(CHANGE_FADE_DONE);
}
void ZrMatchTestScreen::OnMatchTransitionEvent(void* object, const ZrEventMessage&)
{
    ZrMatchTestScreen* self = static_cast<ZrMatchTestScreen*>(object);
    // A camera cut waits for the break movie to cover the window; a change of the screen's state applies at once,
    // so the match never waits on the movie's frames. Without a break the cut applies at once too.
    if (self->m_ePendingState == INTERNAL_STATE_NONE && self->m_kMatchGuiManager &&
        self->m_kMatchGuiManager->StartCameraBreak())
        return;
    self->CompletePendingChange(CHANGE_IMMEDIATE);
}
void ZrMatchTestScreen::OnCameraBreakSwitchDelegate(void* object)
{
    ZrMatchTestScreen* self = static_cast<ZrMatchTestScreen*>(object);
    if (self->m_pkMatchCameraManager && self->m_pkMatchCameraManager->IsTransitionRunning())
        self->CompletePendingChange(CHANGE_IMMEDIATE);
}
void ZrMatchTestScreen::OnOptionsSwitchEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrMatchTestScreen*>(object)->OnOptionsSwitch();
}
void ZrMatchTestScreen::OnMatchSkipEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrMatchTestScreen*>(object)->OnMatchSkip();
}
void ZrMatchTestScreen::OnStartupTacticalEditorEvent(void* object, const ZrEventMessage& message)
{
    ZrMatchTestScreen* self = static_cast<ZrMatchTestScreen*>(object);
    // Nobody is there to close the editor of a match played unattended (a sending-off asks for it): opened, it held
    // the match paused for good. His side plays on as the sending-off left it.
    if (self->m_bUnattendedMatch)
        return;
    const ZrGuiInterfaceLegend* legend = self->GetLegend();
    const ZrGuiInterfaceGameEvents* popup = self->m_kGameEventsPopup.Get();
    ZrGuiManager* gui = ZrGuiManager::Get();
    if ((legend && legend->IsVisible()) || !popup || popup->IsBusy() ||
        popup->GetState() != ZrGuiInterfaceGameEvents::STATE_OPEN || (gui && !gui->IsOpenQueueEmpty()))
        return;
    ZrMatchCameraManager* cameras = self->m_pkMatchCameraManager;
    if (cameras && cameras->IsTransitionRunning())
        return;
    self->SetLogicPause(true);
    self->m_iEditorMode = message.GetParameter() != 0 ? 11 : 3;
    self->ChangeInternalState(INTERNAL_STATE_MATCH_TACTICS, CHANGE_FADE);
}
void ZrMatchTestScreen::OnReplayStartEvent(void* object, const ZrEventMessage& message)
{
    ZrMatchTestScreen* self = static_cast<ZrMatchTestScreen*>(object);
    // Nobody stops a replay of a match played unattended (the interactive one loops until stopped): it plays once.
    if (message.GetParameter() == 1 && self->m_bUnattendedMatch)
        self->ChangeInternalState(INTERNAL_STATE_AUTO_REPLAY, CHANGE_IMMEDIATE);
    else if (message.GetParameter() == 1)
        self->ChangeInternalState(INTERNAL_STATE_REPLAY,
                                  self->m_eInternalState == INTERNAL_STATE_IN_GAME_MENU ? CHANGE_FADE : CHANGE_CAMERA);
    else if (message.GetParameter() == 0)
        self->ChangeInternalState(INTERNAL_STATE_AUTO_REPLAY, CHANGE_IMMEDIATE);
}
void ZrMatchTestScreen::OnReplayStopEvent(void* object, const ZrEventMessage&)
{
    ZrMatchTestScreen* self = static_cast<ZrMatchTestScreen*>(object);
    const ZrMatchActivity* activity = self->GetMatchActivity();
    const u32 code = activity ? activity->GetMatchState() : 0;
    const bool camera = !activity || code == 8 || code == 9 || code == 23;
    self->ChangeInternalState(INTERNAL_STATE_MATCH_PLAYING, camera ? CHANGE_CAMERA : CHANGE_FADE);
}
void ZrMatchTestScreen::OnShootoutEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrMatchTestScreen*>(object)->OnShootout();
}
void ZrMatchTestScreen::OnDayFadedInEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrMatchTestScreen*>(object)->OnDayFadedIn();
}
void ZrMatchTestScreen::OnPreMatchChoiceDelegate(void* object, u32 choice)
{
    static_cast<ZrMatchTestScreen*>(object)->OnPreMatchChoice(choice);
}
void ZrMatchTestScreen::OnMatchActionDelegate(void* object, void*, void* action)
{
    static_cast<ZrMatchTestScreen*>(object)->OnMatchAction(static_cast<const ZrMatchAction*>(action)->m_uKind);
}
void ZrMatchTestScreen::OnMenuLoadGameDelegate(void*, u32 slot)
{
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    ZrBtvApp* app = ZrBtvApp::Instance();
    if (saves && app && saves->IsSlotValid(i32(slot), true))
        app->ContinueFromSlot(i32(slot));
}
void ZrMatchTestScreen::OnMenuQuitDelegate(void*)
{
    if (ZrBtvApp* app = ZrBtvApp::Instance())
        app->RequestScreenByClassName("ZrMainMenuTestScreen", true);
}
void ZrMatchTestScreen::AdvanceInternalStateDelegate(void* object)
{
    static_cast<ZrMatchTestScreen*>(object)->AdvanceInternalState();
}
void ZrMatchTestScreen::OnResultClosedDelegate(void* object)
{
    static_cast<ZrMatchTestScreen*>(object)->OnResultClosed();
}
void ZrMatchTestScreen::OnShootoutInterfaceDoneDelegate(void* object)
{
    static_cast<ZrMatchTestScreen*>(object)->OnShootoutInterfaceDone();
}

//-----------------------------------------------------------------------------
// Life cycle
//-----------------------------------------------------------------------------

bool ZrMatchTestScreen::Load(ZrTaskContext* context)
{
    if (!ZrBtvScreen::Load(context))
        return false;
    // The load job runs here, on the main thread: a day's assembly then never depends on the workers' timing. The
    // base screen loads no environment maps of its own, so its branch is done at once.
    RunLoadJob();
    OnLoadBranchDone();
    return true;
}

void ZrMatchTestScreen::OnLoadBranchDone()
{
    const u32 done = m_iLoadBranchesDone.fetch_add(1) + 1;
    if (done == 2 && ZrScreen::GetState() == LOADING)
        SetState(LOADED);
}

bool ZrMatchTestScreen::Initialize()
{
    // The audio categories "master\sfx" and "master\ambient" pause here once the match sounds land.
    return ZrBtvScreen::Initialize();
}

bool ZrMatchTestScreen::Unload(bool all)
{
    Subscribe(false);
    ClosePreMatchPanel();
    if (m_kTacticalEditor) {
        m_kTacticalEditor->m_kClosed.Remove(ZrDelegate{this, &AdvanceInternalStateDelegate});
        if (ZrGuiManager* gui = ZrGuiManager::Get(); gui && gui->IsOpen(m_kTacticalEditor.Get()))
            gui->CloseInterface(m_kTacticalEditor.Get());
    }
    if (m_kResultInterface)
        m_kResultInterface->m_kClosed.Remove(ZrDelegate{this, &OnResultClosedDelegate});
    if (m_kHud) {
        m_kHud->m_kOnMatchResultsDone.Remove(ZrDelegate{this, &OnResultClosedDelegate});
        m_kHud->SetActionLog(nullptr);
    }
    if (m_kShootoutInterface)
        m_kShootoutInterface->m_kDone.Remove(ZrDelegate{this, &OnShootoutInterfaceDoneDelegate});
    m_kTacticalEditor = nullptr;
    m_kPreMatchInterface = nullptr;
    m_kShootoutInterface = nullptr;
    m_kResultInterface = nullptr;
    m_kHud = nullptr;
    if (m_kGameEventsPopup) {
        m_kGameEventsPopup->m_kPopupOpened.Remove(ZrDelegate{this, &OnPopupOpenedDelegate});
        m_kGameEventsPopup->m_kPopupClosed.Remove(ZrDelegate{this, &OnPopupClosedDelegate});
    }
    m_kGameEventsPopup = nullptr;
    if (m_kCameraBreak)
        m_kCameraBreak->m_kCameraSwitch.Remove(ZrDelegate{this, &OnCameraBreakSwitchDelegate});
    m_kCameraBreak = nullptr;
    m_kMatchGuiManager = nullptr;
    if (m_kActionManager)
        m_kActionManager->Unsubscribe(this, &OnMatchActionDelegate);
    if (m_kInGameMenu) {
        m_kInGameMenu->m_kLoadGameRequested.Remove(ZrDelegate{this, &OnMenuLoadGameDelegate});
        m_kInGameMenu->m_kQuitRequested.Remove(ZrDelegate{this, &OnMenuQuitDelegate});
    }
    m_kInGameMenu = nullptr;
    if (m_kSlowMotionManager)
        DetachComponent(m_kSlowMotionManager.Get());
    if (m_kSlowMotionEffect && ZrPostProcessingManager::Get())
        ZrPostProcessingManager::Get()->RemoveEffect(m_kSlowMotionEffect.Get());
    m_kSlowMotionEffect = nullptr;
    m_kActionManager = nullptr;
    m_kCommandManager = nullptr;
    m_kSlowMotionManager = nullptr;
    m_kMoodManager = nullptr;
    m_kInvestigator = nullptr;
    m_kReplayManager = nullptr;
    m_kAiTacticsManager = nullptr;
    m_kSupporterManager = nullptr;
    m_kPlayerLabels = nullptr;
    m_kStatisticalManager = nullptr;
    m_kRatingsManager = nullptr;
    if (m_kMatchManager)
        DetachComponent(m_kMatchManager.Get());
    m_kMatchManager = nullptr;
    m_kGameDirector = nullptr;
    m_kPhaseDirector = nullptr;
    m_pkMatchCameraManager = nullptr;
    m_pkTrace = nullptr;
    if (m_bTimeScaleApplied) {
        m_bTimeScaleApplied = false;
        if (ZrBtvApp* app = ZrBtvApp::Instance())
            app->SetTimeScale(1.0f);
    }
    return ZrBtvScreen::Unload(all);
}

void ZrMatchTestScreen::OnSwitchCompleted()
{
    m_bReady = true;
    if (m_bInstanceTornDown) {
        m_bInstanceTornDown = false;
        SetLogicPause(!IsLogicPaused());
    }
    Post(&g_kEventEngineLevelLoaded, GetLevel());
    ZrBtvScreen::OnSwitchCompleted();
}

ZrScreenTransitionLevelComponent* ZrMatchTestScreen::GetGuiScreenTransition() const
{
    // The GUI manager finds the level's fade component by its class, which it may not include.
    return m_kMatchGuiManager ? static_cast<ZrScreenTransitionLevelComponent*>(m_kMatchGuiManager->GetScreenTransition())
                              : nullptr;
}

void ZrMatchTestScreen::StartMatchFade(i32 direction)
{
    ZrScreenTransitionLevelComponent* fade = GetGuiScreenTransition();
    if (!fade || m_kMatchGuiManager->IsCameraTransitionRunning())
        return;
    if (direction == ZrScreenTransitionLevelComponent::FADE_OUT) {
        SetInterfacesVisible(false);
        fade->SetFadeColor(ZrColor(0.0f, 0.0f, 0.0f));
    }
    fade->SetFadeTime(MATCH_FADE_MILLISECONDS);
    fade->StartFade(direction);
}

ZrMatchActivity* ZrMatchTestScreen::GetMatchActivity() const
{
    return m_kMatchManager ? m_kMatchManager->GetMatchActivity(0) : nullptr;
}

u32 ZrMatchTestScreen::GetUserSide() const
{
    return m_kMatchDescription ? m_kMatchDescription->GetPairPresenceState() & 1 : 0;
}

void ZrMatchTestScreen::SetInterfacesVisible(bool visible)
{
    if (m_kMatchGuiManager)
        m_kMatchGuiManager->SetGuiVisible(visible);
    else if (m_kHud)
        m_kHud->SetVisible(visible);
}

void ZrMatchTestScreen::ToggleGameHud()
{
    if (m_kMatchGuiManager)
        m_kMatchGuiManager->ToggleGuiVisible();
    else if (m_kHud)
        m_kHud->SetVisible(!m_kHud->IsVisible());
}

void ZrMatchTestScreen::FollowSlowMotionEffect()
{
    // Headless there is no frame for the effect to draw.
    ZrPostProcessingManager* post = ZrPostProcessingManager::Get();
    if (!post || !ZrRendererManager::Get() || !m_kSlowMotionManager)
        return;
    if (!m_kSlowMotionEffect) {
        m_kSlowMotionEffect = new ZrSlowMotionEffect();
        m_kSlowMotionEffect->SetAmount(0.0f);
        post->AddEffect(m_kSlowMotionEffect.Get());
    }
    m_kSlowMotionEffect->Follow(m_kSlowMotionManager->IsActive());
}

void ZrMatchTestScreen::Update(ZrUpdateContext& context)
{
    if (!m_bReady)
        return;
    m_fUpdateTime = context.GetUpdateTime();
    ZrBtvScreen::Update(context);
    FollowSlowMotionEffect();
    if (ZrReplayTimeLineManager* replay = ZrReplayTimeLineManager::Instance())
        replay->Update(context, context.GetCamera(), !IsLogicPaused());
    UpdateUnattended(context.GetRealCycles());
    ZrMatchActivity* activity = GetMatchActivity();
    switch (m_eInternalState) {
    case INTERNAL_STATE_PRESENTATION:
        if (!m_bEntitiesSetUp) {
            if (ZrLevel* level = GetLevel()) {
                m_kStatisticalManager = new ZrMatchPlayerStatisticalManager();
                if (!level->AttachComponent(m_kStatisticalManager.Get()))
                    m_kStatisticalManager = nullptr;
                m_kRatingsManager = new ZrMatchPlayerRatingsManager();
                if (!level->AttachComponent(m_kRatingsManager.Get()))
                    m_kRatingsManager = nullptr;
            }
            if (m_kMatchGuiManager && m_kMatchGuiManager->GetCommandsGui()) {
                ZrGuiMatchCommands* commands = m_kMatchGuiManager->GetCommandsGui();
                if (commands->Setup(m_kCommandManager.Get(), m_kSlowMotionManager.Get(), activity))
                    commands->Connect();
                commands->FillPlayers();
            }
            if (activity)
                activity->m_bReady = true;
            m_bEntitiesSetUp = true;
        }
        // The teams presentation plays to its movie's end (at once when no movie can be shown).
        if ((!m_kMatchGuiManager || m_kMatchGuiManager->IsTeamsPresentationFinished()) &&
            m_ePendingState != INTERNAL_STATE_MATCH_WAITING) {
            if (m_kMatchGuiManager)
                m_kMatchGuiManager->CloseTeamsPresentation();
            if (activity)
                activity->m_bStartHold = false;
            ChangeInternalState(INTERNAL_STATE_MATCH_WAITING, CHANGE_CAMERA);
        }
        break;
    case INTERNAL_STATE_LOCKERS:
        // Nothing: the lockers scene ends the day (a request for state 2 here was refused at every step).
        break;
    case INTERNAL_STATE_MATCH_HALTED:
        if (activity && activity->GetMatchState() == ZrMatchActivity::STATE_END_OF_PERIOD_STOP && !activity->m_bBreak) {
            if (activity->m_bTacticsBreak) {
                m_iEditorMode = 11;
                if (m_ePendingState != INTERNAL_STATE_MATCH_TACTICS)
                    ChangeInternalState(INTERNAL_STATE_MATCH_TACTICS, CHANGE_FADE);
            } else if (m_ePendingState != INTERNAL_STATE_MATCH_WAITING) {
                ChangeInternalState(INTERNAL_STATE_MATCH_WAITING, CHANGE_CAMERA);
            }
        }
        break;
    default:
        break;
    }
    if (m_kHud && !m_bHudTeamsSet && m_kHud->GetPhase() == ZrGuiInterfaceMatchHUD::PHASE_READY &&
        m_kMatchDescription) {
        // The kits the match manager chose against a clash; the first kit of each side without one.
        const u32 homeKit = m_kMatchManager ? m_kMatchManager->GetKitChoice().m_auKit[0] : 0;
        const u32 awayKit = m_kMatchManager ? m_kMatchManager->GetKitChoice().m_auKit[1] : 1;
        m_kHud->SetTeams(m_kMatchDescription->GetSide(0).m_kSquad, m_kMatchDescription->GetSide(1).m_kSquad, homeKit,
                         awayKit);
        m_bHudTeamsSet = true;
    }
    if (activity) {
        if (m_bControllerRequest) {
            m_bControllerRequest = false;
            activity->m_uQueuedCameraChanges = 0;
        }
        RefreshClock();
    }
}

//-----------------------------------------------------------------------------
// The internal state machine
//-----------------------------------------------------------------------------

bool ZrMatchTestScreen::IsAllowedTransition(i32 from, i32 to)
{
    if (to == from || to < INTERNAL_STATE_PRE_MATCH || to > INTERNAL_STATE_MATCH_TACTICS || from < 0 || from > 14)
        return false;
    return (ALLOWED_SOURCES[to] >> from) & 1;
}

bool ZrMatchTestScreen::CanChangeInternalState(i32 target) const
{
    return IsAllowedTransition(m_eInternalState, target);
}

bool ZrMatchTestScreen::ChangeInternalState(i32 target, u32 mode)
{
    m_ePendingState = INTERNAL_STATE_NONE;
    if (target == m_eInternalState)
        return true;
    if (!CanChangeInternalState(target)) {
        ZR_LOG_ERROR("Invalid transition from state %d to %d", m_eInternalState, target);
        return false;
    }
    if (mode == CHANGE_FADE && HasGuiScreenTransition()) {
        m_ePendingState = target;
        Post(&g_kEventGameMatchFadeOut);
        return true;
    }
    if (mode == CHANGE_CAMERA && m_pkMatchCameraManager) {
        m_ePendingState = target;
        m_pkMatchCameraManager->RequestDefaultTransition();
        return true;
    }
    if (!LeaveInternalState()) {
        ZR_LOG_ERROR("%s", "Cannot leave internal state.\n");
        return false;
    }
    if (mode == CHANGE_FADE_DONE)
        Post(&g_kEventGameMatchFadeIn);
    if (!EnterInternalState(target)) {
        ZR_LOG_ERROR("%s", "Cannot enter internal state.\n");
        return false;
    }
    return true;
}

bool ZrMatchTestScreen::EnterInternalState(i32 state)
{
    m_ePendingState = INTERNAL_STATE_NONE;
    ZrMatchActivity* activity = GetMatchActivity();
    const u32 userSide = GetUserSide();
    switch (state) {
    case INTERNAL_STATE_PRE_MATCH:
        if (m_kMatchDescription)
            m_kMatchDescription->FillSideFromFormation(m_kMatchDescription->GetPairPresenceState() == 0 ? 1 : 0);
        m_kPreMatchInterface = new ZrGuiInterfacePreMatch(GetLevel(), m_kMatchDescription.Get());
        m_kPreMatchInterface->m_kChoice.Add(ZrDelegate{this, &OnPreMatchChoiceDelegate});
        OfferPreMatchPanel();
        if (!m_kTacticalEditor) {
            m_kTacticalEditor = new ZrGuiInterfaceTacticalEditor();
            // The match level's managers answer its rules (the players' match times).
            m_kTacticalEditor->SetLevel(GetLevel());
            if (m_kMatchDescription)
                m_kTacticalEditor->Open(m_kMatchDescription->GetSide(userSide).m_kSquad, 1, 1);
            m_kTacticalEditor->SetVisible(false);
            m_kTacticalEditor->m_kClosed.Add(ZrDelegate{this, &AdvanceInternalStateDelegate});
            // The GUI manager loads, updates and draws it; it stays hidden until a tactics state shows it.
            if (ZrGuiManager* gui = ZrGuiManager::Get())
                gui->OpenInterface(m_kTacticalEditor.Get());
        }
        SetLogicPause(false);
        break;
    case INTERNAL_STATE_PRESENTATION:
        SetupMatchInstance();
        if (m_kMatchGuiManager)
            m_kMatchGuiManager->OpenTeamsPresentation(m_kMatchDescription.Get());
        break;
    case INTERNAL_STATE_PRE_MATCH_TACTICS:
        if (!OpenTacticalEditor(3, true))
            return false;
        break;
    case INTERNAL_STATE_LOCKERS:
        SetupLockersScene();
        break;
    case INTERNAL_STATE_MATCH_WAITING:
        SetInterfacesVisible(true);
        if (m_pkMatchCameraManager)
            m_pkMatchCameraManager->SetFreeCamera(false);
        break;
    case INTERNAL_STATE_MATCH_PLAYING:
        SetInterfacesVisible(true);
        if (m_pkMatchCameraManager)
            m_pkMatchCameraManager->SetFreeCamera(true);
        if (activity && activity->m_bHasBall)
            activity->m_bBallInPlay = true;
        if (m_kShootoutInterface && activity && activity->GetMatchState() == ZrMatchActivity::STATE_SHOOTOUT)
            m_kShootoutInterface->SetVisible(true);
        break;
    case INTERNAL_STATE_MATCH_HALTED:
        SetInterfacesVisible(true);
        break;
    case INTERNAL_STATE_MATCH_COMMANDS_OFF:
        break;
    case INTERNAL_STATE_RESULT:
        if (m_kHud) {
            m_kHud->OpenMatchResults(m_kMatchDescription ? m_kMatchDescription->GetMatch() : 0);
        } else {
            m_kResultInterface = new ZrGuiInterfaceMatchResult(m_kMatchDescription ? m_kMatchDescription->GetMatch() : 0);
            m_kResultInterface->m_kClosed.Add(ZrDelegate{this, &OnResultClosedDelegate});
            if (ZrGuiManager* gui = ZrGuiManager::Get(); !gui || !gui->OpenInterface(m_kResultInterface.Get()))
                return false;
        }
        break;
    case INTERNAL_STATE_SEASON_END:
        // The end-of-season content starts once its interface lands; without the content nothing can start.
        if (!m_kSeasonEndContent)
            return false;
        break;
    case INTERNAL_STATE_REPLAY:
        if (!m_kReplayManager)
            return false;
        m_kReplayManager->StartReplay(false);
        if (m_pkMatchCameraManager)
            m_pkMatchCameraManager->BeginReplay();
        if (m_kMatchGuiManager)
            m_kMatchGuiManager->SetReplayBarVisible(true);
        break;
    case INTERNAL_STATE_AUTO_REPLAY:
        // Plays the recorded window once; the replay manager posts the stop when the match is live again.
        if (!m_kReplayManager)
            return false;
        m_kReplayManager->StartReplay(true);
        if (m_pkMatchCameraManager)
            m_pkMatchCameraManager->BeginReplay();
        break;
    case INTERNAL_STATE_IN_GAME_MENU:
        SetLogicPause(true);
        // The pause menu pauses the match itself, not only the calendar's timer.
        if (activity)
            activity->SetRunning(false);
        // Its match options ask this match whether the tactics may open now.
        if (auto* options = m_kInGameMenu ? ZrRttiKindCast<ZrGuiMainMenuMatchOptionsSubWindow>(
                                                m_kInGameMenu->GetSubWindow(MATCH_SCREEN_MENU_OPTIONS_PAGE))
                                          : nullptr)
            options->SetMatchLevel(GetLevel());
        if (m_kMatchGuiManager)
            m_kMatchGuiManager->TogglePauseMenu(!activity || activity->GetMatchState() == 0 ||
                                                activity->GetPeriod() == ZrMatchActivity::PERIOD_SHOOTOUT);
        // The radar is the HUD's: it does not stand over the menu.
        if (m_pkMatchCameraManager) {
            m_pkMatchCameraManager->SetCommandsCamera(false);
            m_pkMatchCameraManager->SetRadarVisible(false);
        }
        if (m_kShootoutInterface)
            m_kShootoutInterface->SetVisible(false);
        break;
    case INTERNAL_STATE_MATCH_TACTICS:
        if (!OpenTacticalEditor(m_iEditorMode))
            return false;
        SetMatchSceneActive(false);
        if (m_pkMatchCameraManager)
            m_pkMatchCameraManager->SetCommandsCamera(false);
        break;
    default:
        ZR_LOG_ERROR("%s", "EnterInternalState() failed: Unrecognized state.\n");
        return false;
    }
    m_eInternalState = state;
    return true;
}

bool ZrMatchTestScreen::LeaveInternalState()
{
    switch (m_eInternalState) {
    case INTERNAL_STATE_PRE_MATCH:
        ClosePreMatchPanel();
        break;
    case INTERNAL_STATE_PRESENTATION:
        SetLogicPause(false);
        ApplyMatchTimeScale();
        if (m_pkMatchCameraManager)
            m_pkMatchCameraManager->CreateControllers();
        if (m_kSupporterManager)
            m_kSupporterManager->StartReacting();
        break;
    case INTERNAL_STATE_MATCH_PLAYING:
        SetInterfacesVisible(false);
        if (m_pkMatchCameraManager)
            m_pkMatchCameraManager->SetFreeCamera(false);
        break;
    case INTERNAL_STATE_REPLAY:
        if (m_kMatchGuiManager)
            m_kMatchGuiManager->SetReplayBarVisible(false);
        if (!m_kReplayManager)
            return false;
        m_kReplayManager->StopReplay();
        if (m_pkMatchCameraManager)
            m_pkMatchCameraManager->EndReplay();
        break;
    case INTERNAL_STATE_AUTO_REPLAY:
        if (!m_kReplayManager)
            return false;
        m_kReplayManager->StopReplay();
        if (m_pkMatchCameraManager)
            m_pkMatchCameraManager->EndReplay();
        break;
    case INTERNAL_STATE_IN_GAME_MENU:
        SetLogicPause(false);
        if (ZrMatchActivity* playing = GetMatchActivity())
            playing->SetRunning(true);
        if (m_kMatchGuiManager)
            m_kMatchGuiManager->SetPauseMenuVisible(false);
        if (m_pkMatchCameraManager) {
            m_pkMatchCameraManager->SetCommandsCamera(true);
            m_pkMatchCameraManager->SetRadarVisible(true);
        }
        break;
    case INTERNAL_STATE_MATCH_TACTICS:
        SetMatchSceneActive(true);
        if (m_pkMatchCameraManager)
            m_pkMatchCameraManager->SetCommandsCamera(true);
        break;
    default:
        break;
    }
    m_eInternalState = INTERNAL_STATE_NONE;
    return true;
}

void ZrMatchTestScreen::CompletePendingChange(u32 mode)
{
    ZrMatchActivity* activity = GetMatchActivity();
    if (m_eInternalState == INTERNAL_STATE_MATCH_WAITING || m_eInternalState == INTERNAL_STATE_MATCH_PLAYING)
        SetInterfacesVisible(true);
    const i32 pending = m_ePendingState;
    if (pending == INTERNAL_STATE_MATCH_WAITING && activity)
        activity->ResetForKickOff();
    if (pending != INTERNAL_STATE_NONE)
        ChangeInternalState(pending, mode);
    if (!m_pkMatchCameraManager)
        return;
    // Back in the match the current camera takes the play up again; then the cut the transition hid.
    if (m_eInternalState == INTERNAL_STATE_MATCH_WAITING || m_eInternalState == INTERNAL_STATE_MATCH_PLAYING)
        m_pkMatchCameraManager->ReapplyCurrent();
    m_pkMatchCameraManager->ApplyPendingTransition();
}

void ZrMatchTestScreen::AdvanceInternalState()
{
    const ZrMatchActivity* activity = GetMatchActivity();
    if (m_eInternalState == INTERNAL_STATE_PRE_MATCH_TACTICS) {
        ChangeInternalState(INTERNAL_STATE_PRE_MATCH, CHANGE_FADE);
    } else if (m_eInternalState == INTERNAL_STATE_MATCH_TACTICS) {
        const u32 code = activity ? activity->GetMatchState() : 0;
        ChangeInternalState(code == 0 || code == 43 ? INTERNAL_STATE_MATCH_WAITING : INTERNAL_STATE_MATCH_PLAYING,
                            CHANGE_FADE);
    } else {
        ZR_LOG_ERROR("%s", "Invalid match screen state");
    }
}

bool ZrMatchTestScreen::OpenTacticalEditor(i32 mode, bool beforeKickOff)
{
    if (!m_kTacticalEditor)
        return false;
    SetLogicPause(true);
    const bool setUp = m_kMatchManager && m_kMatchManager->IsInstanceSetUp(0);
    const ZrSquadData squad = m_kMatchDescription ? m_kMatchDescription->GetSide(GetUserSide()).m_kSquad
                                                  : ZrSquadData();
    // Chosen on the pre-match panel the match has not begun, even with its instance set up: the pre-match rules hold
    // (no substitution counted for a swap with the bench).
    m_kTacticalEditor->Open(squad, setUp && !beforeKickOff ? 2 : 1, u32(mode));
    m_kTacticalEditor->SetVisible(true);
    if (ZrMatchActivity* activity = GetMatchActivity(); activity && activity->m_bHasBall)
        activity->m_bBallInPlay = false;
    return true;
}

void ZrMatchTestScreen::SetMatchSceneActive(bool active)
{
    SetLogicPause(!active);
    // The logic pause holds only the calendar's timer: the match itself stands still behind the editor.
    if (ZrMatchActivity* activity = GetMatchActivity())
        activity->SetRunning(active);
    if (active) {
        if (ZrGameTimer* timer = GetGameTimer())
            timer->SetGameTimeFactor(ZrGameTimer::GAME_TIME_FACTOR_MATCH);
    }
    // The entities hidden while the editor is open come with the match's players.
    SetInterfacesVisible(active);
    if (m_pkMatchCameraManager)
        m_pkMatchCameraManager->SetFreeCamera(active);
}

bool ZrMatchTestScreen::OfferPreMatchPanel()
{
    ZrGuiManager* gui = ZrGuiManager::Get();
    ZrLevel* level = GetLevel();
    if (!m_kPreMatchInterface || !gui || !g_bPreMatchPanel || ZrCareerRun::IsRequested() ||
        g_bDebugAutomaticMatchSkip || !level)
        return false;
    if (!level->FindEntityByName(ZrString8("PreMatchPanel"))) {
        ZR_LOG_ERROR("%s", "ZrMatchTestScreen: the stadium has no \"PreMatchPanel\": the match is simulated\n");
        return false;
    }
    if (ZrCamera* camera = level->GetActiveCamera())
        m_kPreMatchInterface->SetCameraController(new ZrGuiCameraController(camera->GetActiveController()));
    if (!gui->OpenInterface(m_kPreMatchInterface.Get()))
        return false;
    m_bPreMatchOffered = true;
    return true;
}

void ZrMatchTestScreen::ClosePreMatchPanel()
{
    if (!m_kPreMatchInterface)
        return;
    m_kPreMatchInterface->m_kChoice.Remove(ZrDelegate{this, &OnPreMatchChoiceDelegate});
    if (ZrGuiManager* gui = ZrGuiManager::Get(); gui && gui->IsOpen(m_kPreMatchInterface.Get()))
        gui->CloseInterface(m_kPreMatchInterface.Get());
    m_kPreMatchInterface = nullptr;
}

void ZrMatchTestScreen::OnPreMatchChoice(u32 choice)
{
    switch (choice) {
    case ZrGuiInterfacePreMatch::CHOICE_TACTICS:
        ChangeInternalState(INTERNAL_STATE_PRE_MATCH_TACTICS, CHANGE_FADE);
        break;
    case ZrGuiInterfacePreMatch::CHOICE_PLAY:
        ZR_LOG_WARNING("%s", "Starting interactive match\n");
        if (ZrUserSquadUtilities::CheckUserLineup(nullptr))
            ChangeInternalState(INTERNAL_STATE_PRESENTATION, CHANGE_IMMEDIATE);
        else
            ChangeInternalState(INTERNAL_STATE_PRE_MATCH_TACTICS, CHANGE_FADE);
        break;
    case ZrGuiInterfacePreMatch::CHOICE_SIMULATE:
        Post(&g_kEventGameMatchSkip);
        break;
    default:
        break;
    }
}

void ZrMatchTestScreen::OnOptionsSwitch()
{
    switch (m_eInternalState) {
    case INTERNAL_STATE_MATCH_WAITING:
    case INTERNAL_STATE_MATCH_PLAYING: {
        ZrScreenTransitionLevelComponent* fade = ZrScreenTransitionLevelComponent::FindInLevel(GetLevel());
        const bool fading = fade && fade->GetDirection() != ZrScreenTransitionLevelComponent::FADE_NONE &&
                            fade->GetState() != 0 && fade->GetState() != 3;
        const bool moving = m_pkMatchCameraManager && m_pkMatchCameraManager->IsTransitionRunning();
        if (!fading && !moving) {
            m_eResumeState = m_eInternalState;
            ChangeInternalState(INTERNAL_STATE_IN_GAME_MENU, CHANGE_IMMEDIATE);
        }
        break;
    }
    case INTERNAL_STATE_REPLAY:
    case INTERNAL_STATE_AUTO_REPLAY:
        Post(&g_kEventGameMatchReplayStop);
        break;
    case INTERNAL_STATE_IN_GAME_MENU:
        ChangeInternalState(m_eResumeState, CHANGE_IMMEDIATE);
        break;
    default:
        break;
    }
}

void ZrMatchTestScreen::OnMatchAction(u32 type)
{
    switch (type) {
    case 28:
        ChangeInternalState(INTERNAL_STATE_MATCH_PLAYING, CHANGE_IMMEDIATE);
        break;
    case 42:
        ChangeInternalState(INTERNAL_STATE_MATCH_HALTED, CHANGE_IMMEDIATE);
        break;
    case 43:
        ChangeInternalState(INTERNAL_STATE_MATCH_COMMANDS_OFF, CHANGE_IMMEDIATE);
        break;
    case 44:
        if (m_kMatchGuiManager)
            m_kMatchGuiManager->SetCommandsAllowed(false);
        break;
    default:
        break;
    }
}
