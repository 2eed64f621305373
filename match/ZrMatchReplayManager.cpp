// ZrMatchReplayManager: the automatic replay after a goal and the screen's replays.
#include "match/ZrMatchReplayManager.h"

#include "animation/ZrReplayTimeLineManager.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "match/ZrBallEntity.h"
#include "match/ZrBallPhysicsActor.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "physics/ZrPhysicsSceneComponent.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchReplayManager, "ZrMatchReplayManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchReplayManager, 6, nullptr)

ZR_SETTING_FLOAT(g_fAutoReplayDelayAfterAction, "ZR_GUI_FOR_MATCH_AUTO_REPLAY_TIME_DELAY_AFTER_ACTION",
                 ZrSettings::CATEGORY_TUNABLE, 33.3f);
ZR_SETTING_FLOAT(g_fStopReplayRecordingDelayAfterGoal, "ZR_STOP_REPLAY_RECORDING_DELAY_AFTER_GOAL",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);

ZrMatchReplayManager::ZrMatchReplayManager()
{
    SetName(ZrString8("MatchReplayManager"));
    SetPreUpdateEnabled(true);
}

ZrMatchReplayManager::~ZrMatchReplayManager() = default;

ZrMatchReplayManager* ZrMatchReplayManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrMatchReplayManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrMatchReplayManager::OnTargetAttach()
{
    m_kActions.Take(GetLevel());
    m_kActivity = ZrMatchActivity::FindInLevel(GetLevel());
    // The live match records from the start.
    if (ZrReplayTimeLineManager* lines = ZrReplayTimeLineManager::Instance()) {
        lines->StartRecording();
        lines->m_kLiveResumed.Add(ZrDelegate{this, &OnLiveResumedDelegate});
    }
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrMatchReplayManager::OnTargetDetach(bool bulk)
{
    m_kActions.Drop();
    HoldPhysics(false);
    m_kActivity = nullptr;
    if (ZrReplayTimeLineManager* lines = ZrReplayTimeLineManager::Instance()) {
        lines->m_kLiveResumed.Remove(ZrDelegate{this, &OnLiveResumedDelegate});
        if (m_bPlaybackRequested)
            lines->SetMode(ZrReplayTimeLineManager::MODE_LIVE);
        lines->StopRecording();
    }
    m_bPlaybackRequested = false;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrMatchReplayManager::OnMatchActionDelegate(void* object, void*, void* action)
{
    static_cast<ZrMatchReplayManager*>(object)->OnMatchAction(*static_cast<const ZrMatchAction*>(action));
}

void ZrMatchReplayManager::OnMatchAction(const ZrMatchAction& action)
{
    // A second goal before the first replay is posted moves both times on.
    if (action.m_uKind == ZrMatchAction::KIND_GOAL) {
        m_uAutoReplayState = AUTO_REPLAY_DUE;
        m_fAutoReplayTime = action.m_fTime + g_fAutoReplayDelayAfterAction;
        m_fStopRecordingTime = action.m_fTime + g_fStopReplayRecordingDelayAfterGoal;
    }
}

void ZrMatchReplayManager::HoldPhysics(bool hold)
{
    if (!hold) {
        if (m_kHeldPhysics.empty())
            return;
        for (const ZrRefPtr<ZrPhysicsSceneComponent>& scene : m_kHeldPhysics)
            scene->SetRunning(true);
        m_kHeldPhysics.clear();
        // The return to live put the ball back where it was, at rest: it moves on as it moved.
        ZrBallEntity* ball = m_kActivity ? m_kActivity->GetBall() : nullptr;
        ZrBallPhysicsActor* actor = ball ? ball->GetPhysicsActor() : nullptr;
        if (actor && actor->GetNxActor()) {
            actor->SetLinearVelocity(m_kLiveBallVelocity);
            actor->SetAngularVelocity(m_kLiveBallSpin);
        }
        return;
    }
    ZrLevel* level = GetLevel();
    if (!level || !m_kHeldPhysics.empty())
        return;
    // Nothing has stepped since the activity stopped: this is the ball's motion when live play stopped.
    ZrBallEntity* ball = m_kActivity ? m_kActivity->GetBall() : nullptr;
    ZrBallPhysicsActor* actor = ball ? ball->GetPhysicsActor() : nullptr;
    const bool moving = actor && actor->GetNxActor();
    m_kLiveBallVelocity = moving ? actor->GetLinearVelocity() : ZrVec3(0.0f, 0.0f, 0.0f);
    m_kLiveBallSpin = moving ? actor->GetAngularVelocity() : ZrVec3(0.0f, 0.0f, 0.0f);
    level->GetComponents().ForEachLive([this](ZrObject* object) {
        ZrPhysicsSceneComponent* scene = ZrRttiKindCast<ZrPhysicsSceneComponent>(object);
        if (scene && scene->IsRunning()) {
            scene->SetRunning(false);
            m_kHeldPhysics.emplace_back(scene);
        }
    });
}

void ZrMatchReplayManager::OnLiveResumedDelegate(void* object)
{
    // Right after the entities are back where live play stopped, before anything steps again.
    static_cast<ZrMatchReplayManager*>(object)->HoldPhysics(false);
}

void ZrMatchReplayManager::PreUpdate(ZrUpdateContext&)
{
    // A replay shows the past: a physics step meanwhile would move the ball on by as many frames as the replay
    // lasted, and the match would resume from there. Held from the first frame the activity stands still for a
    // playback until it runs again (the return to live releases it at once), however the playback was stopped.
    if (!m_kHeldPhysics.empty())
        HoldPhysics(!m_kActivity || !m_kActivity->IsRunning());
    else
        HoldPhysics(m_bPlaybackRequested && m_kActivity && !m_kActivity->IsRunning());
}

void ZrMatchReplayManager::Update(ZrUpdateContext&)
{
    ZrReplayTimeLineManager* lines = ZrReplayTimeLineManager::Instance();
    // A one-shot playback went back to live by itself: the screen leaves its replay state.
    if (m_bPlaybackRequested && lines && lines->GetMode() == ZrReplayTimeLineManager::MODE_LIVE &&
        !lines->IsModeChangePending()) {
        m_bPlaybackRequested = false;
        m_bReplaying = false;
        if (m_bResumeRecording)
            lines->StartRecording();
        m_bResumeRecording = false;
        if (ZrEventsManager* events = ZrEventsManager::Instance()) {
            ZrEventMessage message(&g_kEventGameMatchReplayStop, nullptr);
            if (!events->PostMessage(message))
                ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
        }
    }
    if (!m_kActivity)
        return;
    const f32 clock = f32(m_kActivity->GetMatchTime());
    if (m_uAutoReplayState != AUTO_REPLAY_NONE && clock >= m_fAutoReplayTime) {
        if (ZrEventsManager* events = ZrEventsManager::Instance()) {
            ZrEventMessage message(&g_kEventGameMatchReplayStart, nullptr);
            message.SetParameter(m_uAutoReplayState != 0 ? 1 : 0);
            if (!events->PostMessage(message))
                ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
        }
        m_uAutoReplayState = AUTO_REPLAY_NONE;
        m_fAutoReplayPostedTime = clock;
    }
    // A posted replay the screen did not take within a second must not leave the match unrecorded.
    if (m_bResumeRecording && lines && !m_bReplaying && !m_bPlaybackRequested &&
        m_uAutoReplayState == AUTO_REPLAY_NONE && clock >= m_fAutoReplayPostedTime + 1.0f) {
        lines->StartRecording();
        m_bResumeRecording = false;
    }
    // Shortly after a goal the recording stops, so the due replay ends on the goal.
    if (m_fStopRecordingTime != 0.0f && m_fStopRecordingTime <= clock) {
        m_fStopRecordingTime = 0.0f;
        if (lines && lines->IsRecording()) {
            lines->StopRecording();
            m_bResumeRecording = true;
        }
    }
}

void ZrMatchReplayManager::StartReplay(bool playOnce)
{
    if (m_bReplaying)
        return;
    m_bPlayOnce = playOnce;
    m_uAutoReplayState = AUTO_REPLAY_NONE;
    m_bReplaying = true;
    ZrReplayTimeLineManager* lines = ZrReplayTimeLineManager::Instance();
    if (!lines || lines->GetMode() != ZrReplayTimeLineManager::MODE_LIVE)
        return;
    // Too short a recording shows nothing; a recording stopped for a goal goes on.
    if (!lines->HasEnoughRecording()) {
        if (m_bResumeRecording)
            lines->StartRecording();
        m_bResumeRecording = false;
        return;
    }
    // Nothing records in playback (the activity stands still), so the recording needs no stop.
    lines->SetReturnToLiveAtEnd(playOnce);
    lines->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    m_bPlaybackRequested = true;
}

void ZrMatchReplayManager::StopReplay()
{
    m_bReplaying = false;
    m_uAutoReplayState = AUTO_REPLAY_NONE;
    ZrReplayTimeLineManager* lines = ZrReplayTimeLineManager::Instance();
    if (!m_bPlaybackRequested || !lines)
        return;
    m_bPlaybackRequested = false;
    if (lines->GetMode() != ZrReplayTimeLineManager::MODE_LIVE)
        lines->SetMode(ZrReplayTimeLineManager::MODE_LIVE);
    if (m_bResumeRecording)
        lines->StartRecording();
    m_bResumeRecording = false;
}
