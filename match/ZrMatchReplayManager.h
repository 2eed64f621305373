// ZrMatchReplayManager: schedules the automatic replay after a goal and switches the match in and out of replay
// when the match screen asks: the live match records into the replay time lines, a replay plays the recorded
// window back and the match returns to live where it stopped.
#pragma once

#include "core/ZrRefPtr.h"
#include "match/ZrMatchActionManager.h"
#include "scene/ZrComponent.h"

class ZrMatchActivity;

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
