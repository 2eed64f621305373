// ZrPresentationScreen: the presentation's load jobs and ready flags, its music and events, and leaving it.
#include "game/screens/ZrPresentationScreen.h"

#include "app/ZrInputTrigger.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "game/app/ZrAppScreensClassIndex.h"
#include "game/app/ZrBtvApp.h"
#include "game/flow/ZrBakingManagers.h"
#include "game/presentation/ZrPlayersPresentationComponent.h"
#include "game/screens/ZrGameScreensVocabulary.h"
#include "gui/ZrGuiCursor.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrGameEvents.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrTaskContext.h"
#include "screens/club/ZrPlayersPresentationOverlay.h"
#include "screens/match/ZrObjectTransitionComponent.h"

#include <utility>

ZR_SETTING_ASCII(g_strGamePresentationMusic, "ZR_GAME_PRESENTATION_MUSIC", ZrSettings::CATEGORY_TUNABLE,
                 "MUSIC_PRESENTATION");

// In the manner of the automatic skips: the presentation is left as soon as it has started, through the user's exit.
ZR_SETTING_BOOL(g_bAutomaticPresentationSkip, "ZR_DEBUG_AUTOMATIC_PRESENTATION_SKIP", ZrSettings::CATEGORY_TUNABLE,
                false);

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPresentationScreen, "ZrPresentationScreen", ZrBtvScreen, RTTI_MODULE_SCREENS,
                             CLASS_INDEX_ZrPresentationScreen, 6, nullptr)

namespace
{
ZrInputTriggerName& s_kTriggerPrevious = *ZrGameScreensVocabulary::FindTrigger("PLAYERS_PRESENTATION_PREV");
ZrInputTriggerName& s_kTriggerNext = *ZrGameScreensVocabulary::FindTrigger("PLAYERS_PRESENTATION_NEXT");
ZrInputTriggerName s_kTriggerToggle("PLAYERS_PRESENTATION_TOGGLE");
ZrInputTriggerName s_kTriggerCancel("CANCEL");
ZrInputTriggerName& s_kTriggerSlideShow =
    *ZrGameScreensVocabulary::FindTrigger("PLAYERS_PRESENTATION_TOGGLE_SLIDE_SHOW");

ZrTask* AddJobTask(ZrTaskWorkflow* workflow, ZrTaskJob* job, u32 affinity, ZrTask* after)
{
    ZrTask* task = ZrTask::Create();
    if (!task)
        return nullptr;
    task->SetJob(job);
    if (affinity)
        task->SetAffinityMask(affinity);
    if (after)
        task->AddDependency(after);
    workflow->AddTask(task);
    return task;
}

void PlayMusic(bool play)
{
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    ZrDesignerEventComplexPlayerConfigurator* root = audio ? audio->GetPlayerConfigurator() : nullptr;
    ZrDesignerEventSimplePlayer* music = root ? root->GetPlayer(ZrString8(g_strGamePresentationMusic)) : nullptr;
    if (music && play)
        music->Play();
    else if (music)
        music->Stop();
}
} // namespace

ZrPresentationScreen::ZrPresentationScreen() = default;

ZrPresentationScreen::~ZrPresentationScreen()
{
    m_kOverlay = nullptr;
    m_kCursor = nullptr;
    m_kPrepared = nullptr;
    m_kSetUpJob.m_pObject = nullptr;
    m_kFirstReadyJob.m_pObject = nullptr;
    m_kBakingDoneJob.m_pObject = nullptr;
}

bool ZrPresentationScreen::Load(ZrTaskContext* context)
{
    m_uReadyFlags.store(0);
    PrepareSquadBaking();
    ZrTaskWorkflow* workflow = context && ZrTaskScheduler::Get() ? context->BeginWorkflow() : nullptr;
    if (!workflow) {
        // No task system: the jobs run here, in their order.
        if (!ZrBtvScreen::Load(context))
            return false;
        SetUpJob();
        FirstReadyJob();
        return true;
    }
    ZrTask* setUp = AddJobTask(workflow, &m_kSetUpJob, ZrTask::AFFINITY_WORKERS, nullptr);
    ZrTask* ready = AddJobTask(workflow, &m_kFirstReadyJob, 0, setUp);
    context->SetPrerequisiteTask(setUp);
    context->SetCurrentTask(ready);
    const bool loaded = ZrBtvScreen::Load(context);
    context->EndWorkflow();
    if (setUp)
        setUp->Release();
    if (ready)
        ready->Release();
    return loaded;
}

void ZrPresentationScreen::PrepareSquadBaking()
{
    // The squad's pictures are asked for here, on the thread that loads the screen and makes every other bake
    // request, never on a worker: the scene baker's requests and the presentation records are the main thread's,
    // and a squad asked for from a worker while the main thread drew the first picture ran beside it unguarded.
    // They are written into the slot as their bakes finish; none is waited on.
    m_kPrepared = new ZrPlayersPresentationComponent();
    m_kPrepared->CollectPlayers();
    m_kPrepared->PrepareBaking(nullptr);
}

void ZrPresentationScreen::SetUpJob()
{
    ZrRefPtr<ZrPlayersPresentationComponent> presentation(std::move(m_kPrepared));
    ZrLevel* level = GetLevel();
    if (!level || !presentation) {
        SetState(FAILED);
        return;
    }
    // Runs the backgrounds' crossfade the presentation hands it.
    if (!level->AttachComponent(ZrRefPtr<ZrObjectTransitionComponent>(new ZrObjectTransitionComponent()).Get(), 0)) {
        SetState(FAILED);
        return;
    }
    if (!level->AttachComponent(presentation.Get(), 0)) {
        SetState(FAILED);
        return;
    }
    m_pPresentation = presentation.Get();
    ZrGuiManager* gui = ZrGuiManager::Get();
    if (!gui) {
        ZR_LOG_ERROR("%s", "The players presentation needs the interface manager\n");
        SetState(FAILED);
        return;
    }
    m_kOverlay = new ZrPlayersPresentationOverlay(level);
    gui->OpenInterface(m_kOverlay.Get());
    m_kCursor = ZrGuiCursor::CreateForInputDevice();
    gui->OpenInterface(m_kCursor.Get());
    m_bSlideShow = m_pPresentation->Present(m_iPresentationKind);
    BakingDoneJob();
}

template <class T> void ZrPresentationScreen::CloseInterface(ZrRefPtr<T>& gui)
{
    if (gui && ZrGuiManager::Get())
        ZrGuiManager::Get()->CloseInterface(gui.Get());
    gui = nullptr;
}

void ZrPresentationScreen::SetReady(u32 flag)
{
    const u32 before = m_uReadyFlags.fetch_or(flag);
    const u32 other = flag == READY_LOADED ? READY_BAKED : READY_LOADED;
    if ((before & other) && !(before & flag) && m_eState == LOADING)
        SetState(LOADED);
}

void ZrPresentationScreen::FirstReadyJob()
{
    SetReady(READY_LOADED);
}

void ZrPresentationScreen::BakingDoneJob()
{
    if (ZrPlayersPresentationBakingManager* baking = ZrPlayersPresentationBakingManager::Instance())
        baking->ClearPendingBakes();
    SetReady(READY_BAKED);
}

bool ZrPresentationScreen::Initialize()
{
    if (!ZrBtvScreen::Initialize())
        return false;
    PlayMusic(true);
    Post(&g_kEventGamePresentationStart, 0);
    if (m_bNewGame)
        Post(&g_kEventGamePresentationVoiceover, 0);
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Subscribe(&g_kEventGamePresentationExit, ZrEventDelegate{this, &OnExit});
        m_bSubscribed = true;
    }
    ZrBtvApp* app = ZrBtvApp::Instance();
    if (!app)
        return false;
    app->SetTimeScale(1.0f);
    m_bSkipPending = g_bAutomaticPresentationSkip;
    return true;
}

void ZrPresentationScreen::Update(ZrUpdateContext& context)
{
    ZrBtvScreen::Update(context);
    // The automatic skip leaves once the switch that brought the screen has ended: a request made while it runs
    // would be refused.
    const ZrBtvApp* app = ZrBtvApp::Instance();
    const bool idle = app && app->GetSwitchState() == ZrBtvApp::SWITCH_STATE_IDLE;
    if (m_bSkipPending && idle) {
        m_bSkipPending = false;
        OnTrigger(TRIGGER_EXIT);
    }
    if (m_bExitPending && idle) {
        m_bExitPending = false;
        Leave();
    }
}

bool ZrPresentationScreen::Unload(bool all)
{
    if (m_bSubscribed) {
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->Unsubscribe(&g_kEventGamePresentationExit, ZrEventDelegate{this, &OnExit});
        m_bSubscribed = false;
    }
    CloseInterface(m_kOverlay);
    CloseInterface(m_kCursor);
    m_pPresentation = nullptr;
    m_kPrepared = nullptr;
    m_bExitPending = false;
    return ZrBtvScreen::Unload(all);
}

void ZrPresentationScreen::HandleInput(ZrInputManager* input)
{
    ZrBtvScreen::HandleInput(input);
    if (s_kTriggerPrevious.GetBoolValue())
        OnTrigger(TRIGGER_PREVIOUS);
    if (s_kTriggerNext.GetBoolValue())
        OnTrigger(TRIGGER_NEXT);
    if (s_kTriggerToggle.GetBoolValue() || s_kTriggerCancel.GetBoolValue())
        OnTrigger(TRIGGER_EXIT);
    if (s_kTriggerSlideShow.GetBoolValue())
        OnTrigger(TRIGGER_SLIDE_SHOW);
}

void ZrPresentationScreen::OnTrigger(ETrigger trigger)
{
    // A step by key takes over from the slide show, as the overlay's buttons do: left running, it moved on after the
    // step, so that Previous seemed to go forward.
    const bool slides = m_bSlideShow || (m_pPresentation && m_pPresentation->IsSlideShowOn());
    if ((trigger == TRIGGER_PREVIOUS || trigger == TRIGGER_NEXT) && slides) {
        m_bSlideShow = false;
        Post(&g_kEventGamePresentationSlideShow, 0);
    }
    switch (trigger) {
    case TRIGGER_PREVIOUS: Post(&g_kEventGamePresentationPrevPlayer, 0); break;
    case TRIGGER_NEXT: Post(&g_kEventGamePresentationNextPlayer, 0); break;
    case TRIGGER_EXIT: Post(&g_kEventGamePresentationExit, 0); break;
    case TRIGGER_SLIDE_SHOW:
        m_bSlideShow = !m_bSlideShow;
        Post(&g_kEventGamePresentationSlideShow, m_bSlideShow ? 1 : 0);
        break;
    }
}

void ZrPresentationScreen::Post(const ZrEventId* event, u32 parameter)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventMessage message(event, nullptr);
    message.SetParameter(parameter);
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

void ZrPresentationScreen::OnExit(void* object, const ZrEventMessage&)
{
    ZrPresentationScreen* screen = static_cast<ZrPresentationScreen*>(object);
    PlayMusic(false);
    CloseInterface(screen->m_kOverlay);
    // While the switch that brought the screen still runs (its last steps, long on a slow machine while the first
    // player's scene loads) the application refuses a new request: the exit waits for its end instead of being lost.
    const ZrBtvApp* app = ZrBtvApp::Instance();
    if (app && app->GetSwitchState() != ZrBtvApp::SWITCH_STATE_IDLE) {
        screen->m_bExitPending = true;
        return;
    }
    screen->Leave();
}

void ZrPresentationScreen::Leave()
{
    Post(m_bNewGame ? &g_kEventGameLaunchNewgame : &g_kEventGameContinueGame, 0);
}
