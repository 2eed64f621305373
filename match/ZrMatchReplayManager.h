// ZrMatchReplayManager: schedules the automatic replay after a goal and switches the match in and out of replay
// when the match screen asks: the live match records into the replay time lines, a replay plays the recorded
// window back and the match returns to live where it stopped.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "match/ZrMatchActionManager.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrMatchActivity;
class ZrPhysicsSceneComponent;

class ZrMatchReplayManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EAutoReplayState : u32
    {
        AUTO_REPLAY_DUE = 1,
        AUTO_REPLAY_NONE = 2,
    };

    ZrMatchReplayManager();
    ~ZrMatchReplayManager() override;

    static ZrMatchReplayManager* FindInLevel(const ZrComponentsTarget* level);

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // Before the level steps its activities and physics: the level's physics scenes stand still while a playback
    // this manager asked for holds the match activity.
    void PreUpdate(ZrUpdateContext& context) override;
    // Posts ZR_GAME_MATCH_REPLAY_START once the match clock reaches a due replay's time.
    void Update(ZrUpdateContext& context) override;

    // Interactive (loops until stopped) or automatic (plays once); nothing while a replay runs.
    void StartReplay(bool playOnce);
    void StopReplay();
    bool IsReplaying() const { return m_bReplaying; }
    bool IsPlayOnce() const { return m_bPlayOnce; }

    void OnMatchAction(const ZrMatchAction& action);
    u32 GetAutoReplayState() const { return m_uAutoReplayState; }
    f32 GetAutoReplayTime() const { return m_fAutoReplayTime; }
    f32 GetStopRecordingTime() const { return m_fStopRecordingTime; }

private:
    static void OnMatchActionDelegate(void* object, void* manager, void* action);
    void HoldPhysics(bool hold);
    static void OnLiveResumedDelegate(void* object);

    // The physics scenes this manager stopped for a playback, running again when the match is.
    std::vector<ZrRefPtr<ZrPhysicsSceneComponent>> m_kHeldPhysics;
    // The ball's motion at the last live step: a playback sets its body's pose, which stops it.
    ZrVec3 m_kLiveBallVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kLiveBallSpin = ZrVec3(0.0f, 0.0f, 0.0f);

    ZrMatchActionSubscription m_kActions{this, &OnMatchActionDelegate};
    ZrRefPtr<ZrMatchActivity> m_kActivity;
    bool m_bReplaying = false;
    // The time-line manager was switched to playback by this manager.
    bool m_bPlaybackRequested = false;
    // The recording stopped for a goal or a playback and starts again back in live play.
    bool m_bResumeRecording = false;
    bool m_bPlayOnce = false;
    u32 m_uAutoReplayState = AUTO_REPLAY_NONE;
    f32 m_fAutoReplayTime = -1000.0f;
    f32 m_fStopRecordingTime = 0.0f;
    f32 m_fAutoReplayPostedTime = 0.0f;
};
