// ZrReplayTimeLineManagerComponent: the activity's keeper of its entities' replay time lines: it turns the replay
// manager's position into a replay time, stops its activity for a playback and resumes it where it stopped, and
// steps its time lines (animation ones first, then transform ones, then the rest).
#pragma once

#include "animation/ZrReplayTimeLine.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <vector>

class ZrActivity;
class ZrEntity;

class ZrReplayTimeLineManagerComponent : public ZrActivityComponent
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // "componentName" is required.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrString8 m_strComponentName;
    };

    enum : i32
    {
        MODE_PAUSED = 0,
        MODE_PLAYING = 1,
        MODE_LIVE = 2,
    };

    ZrReplayTimeLineManagerComponent() = default;
    ~ZrReplayTimeLineManagerComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    void Update(ZrUpdateContext& context) override;
    // Registers with the replay manager; the activity owner lends its name.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    ZrReplayTimeLine* CreateTimeLine(i32 type, ZrEntity* owner, const ZrString8& name);
    // The owner's last transform line updates the owner in playback, else its last animation line.
    void RecomputeUpdateOwner(ZrEntity* owner);
    void RemoveTimeLine(ZrReplayTimeLine* line);
    // Every time line's events released.
    void ClearTimeLines();
    u32 GetTimeLineCount() const { return u32(m_kTimeLines.size()); }
    ZrReplayTimeLine* GetTimeLineAt(u32 index) const;

    i32 GetMode() const { return m_iMode; }
    f32 GetCurrentTime() const { return m_fCurrentTime; }
    f32 GetSwitchTime() const { return m_fSwitchTime; }
    f32 GetReplayStart() const { return m_fReplayStart; }
    f32 GetReplayDuration() const { return m_fReplayDuration; }
    void SetReplayDelay(f32 delay) { m_fReplayDelay = delay; }
    // min(recorded, the longest window), in seconds.
    f32 GetReplayWindow() const;
    f32 GetOldestKeptTime() const;
    // The window the playback was switched into, kept while it plays: the recording may start again from nothing
    // before the return to live is applied.
    f32 GetPlaybackWindow() const { return m_fWindowCopy; }
    f32 GetReplayTime() const { return m_fReplayDuration * m_fPosition + m_fReplayStart; }
    void RequestMode(i32 mode);
    bool IsSwitchStep() const { return m_bSwitchStep; }
    void SetSwitchStep(bool step) { m_bSwitchStep = step; }
    bool IsRestoring() const { return m_bRestoring; }
    void SetRestoring(bool restoring) { m_bRestoring = restoring; }
    bool IsRecording() const { return m_bRecording; }
    void SetRecording(bool recording) { m_bRecording = recording; }
    f32 GetPosition() const { return m_fPosition; }
    void SetPosition(f32 position) { m_fPosition = position; }
    const ZrString8& GetComponentName() const { return m_strName; }
    ZrActivity* GetActivity() const { return m_pActivity; }

private:
    ZrString8 m_strName;
    std::vector<ZrRefPtr<ZrReplayTimeLine>> m_kTimeLines;
    i32 m_iMode = MODE_LIVE;
    i32 m_iRequestedMode = MODE_LIVE;
    bool m_bRequestPending = false;
    f32 m_fPosition = 1.0f;
    f32 m_fCurrentTime = 0.0f;
    f32 m_fSwitchTime = 0.0f;
    f32 m_fReplayStart = 0.0f;
    f32 m_fWindowCopy = 0.0f;
    f32 m_fReplayDuration = 0.0f;
    f32 m_fReplayDelay = 0.0f;
    ZrActivity* m_pActivity = nullptr;
    bool m_bSwitchStep = false;
    bool m_bRestoring = false;
    bool m_bRecording = true;
};
