// ZrReplayTimeLineManager: the process-wide replay clock: its mode (0 paused playback, 1 playing, 2 live), the time
// recorded in live play, and the playback position from 0 to 1 across the replay window. The match drives it and
// the match screen steps it once per update. It switches every registered activity's manager component between
// live play and playback and hands them the position.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"

#include <vector>

// ZR_ENGINE_REPLAYTIMEMANAGER_TIME_MIN: the shortest recording that makes a replay, in milliseconds.
extern i32 g_iReplayTimeManagerTimeMin;

class ZrCamera;
class ZrReplayTimeLineManagerComponent;
class ZrUpdateContext;

class ZrReplayTimeLineManager
{
public:
    enum EMode : i32
    {
        MODE_PAUSED = 0,
        MODE_PLAYING = 1,
        MODE_LIVE = 2,
    };

    // The match screen makes the instance on first use; a second Create does nothing.
    static void Create();
    static void Destroy();
    static ZrReplayTimeLineManager* Instance() { return s_pInstance; }

    i32 GetMode() const { return m_iMode; }
    // 1 to 2, 2 to 1 and 0 to 2 are carried out in the next update; going from 2 to 1 restarts the position.
    void SetMode(i32 mode);
    bool IsModeChangePending() const { return m_bModeChangePending; }
    f32 GetPosition() const { return m_fPosition; }
    // A paused replay is moved to the fraction (held within 0 to 1); the next update shows it there.
    void SetPosition(f32 position);
    // While set, a playing replay shows its clip without the bar.
    void SetBarHidden(bool hidden) { m_bBarHidden = hidden; }
    bool IsBarHidden() const { return m_bBarHidden; }
    f32 GetRecordedTime() const { return m_fRecordedTime; }
    // When false, a playback loops instead of returning to live.
    void SetReturnToLiveAtEnd(bool back) { m_bReturnToLiveAtEnd = back; }

    void AddComponent(ZrReplayTimeLineManagerComponent* component);
    void RemoveComponent(ZrReplayTimeLineManagerComponent* component);
    u32 GetComponentCount() const { return u32(m_kComponents.size()); }
    // ZR_ENGINE_REPLAYTIMEMANAGER_TIME_MAX in seconds.
    static f32 GetLongestWindow();

    // Over every component too; stopping keeps the time lines and their events.
    void StartRecording();
    void StopRecording();
    bool IsRecording() const { return m_bRecording; }
    bool HasEnoughRecording() const;
    // Releases the events of every registered component's time lines.
    void ClearTimeLines();

    // Once per update step, with the level's active camera; the recording grows only while the logic runs.
    void Update(ZrUpdateContext& context, ZrCamera* camera, bool logicRunning);

    ZrDelegateList m_kPlaybackStarted;
    ZrDelegateList m_kLiveResumed;

private:
    ZrReplayTimeLineManager() = default;
    ~ZrReplayTimeLineManager();

    static ZrReplayTimeLineManager* s_pInstance;

    i32 m_iMode = MODE_LIVE;
    f32 m_fPosition = 0.0f;
    f32 m_fRecordedTime = 0.0f;
    bool m_bReturnToLiveAtEnd = true;
    bool m_bBarHidden = false;
    bool m_bModeChangePending = false;
    bool m_bRecording = false;
    i32 m_iLoopRestartCountdown = -1;
    std::vector<ZrRefPtr<ZrReplayTimeLineManagerComponent>> m_kComponents;
};
