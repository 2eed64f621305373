// ZrReplayTimeLineComponent: the component that makes its entity replayable: started, it gives the entity a replay
// interface of its time-line type and registers that time line with its activity's replay manager component, hands
// the optimizer its thresholds and puts the replay transform handler at the front of the entity's root node. The
// match's entities set the type and thresholds in code before the component starts; authored ones read them from
// the descriptor.
#pragma once

#include "animation/ZrReplayTimeLine.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

class ZrEntity;
class ZrReplayTimeLineManagerComponent;

class ZrReplayTimeLineComponent : public ZrEntityComponent
{
public:
    // Bits of the thresholds given.
    enum : u32
    {
        THRESHOLD_DIRECTION = 1,
        THRESHOLD_ORIENTATION = 2,
        THRESHOLD_DISTANCE = 4,
    };
    // 0 animation, 1 transform; any other type makes no interface.
    enum : i32
    {
        TIME_LINE_ANIMATION = 0,
        TIME_LINE_TRANSFORM = 1,
        TIME_LINE_NONE = 3,
    };

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // "timeLineType" (3 when absent), and "optDirection", "optOrient", "optDistance" each setting its bit.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        i32 m_iTimeLineType = TIME_LINE_NONE;
        u32 m_uFlags = 0;
        f32 m_fDirection = 0.0f;
        f32 m_fOrientation = 0.0f;
        f32 m_fDistance = 0.0f;
    };

    ZrReplayTimeLineComponent() = default;
    ~ZrReplayTimeLineComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Retries a failed start and installs the replay transform handler once.
    void Update(ZrUpdateContext& context) override;
    bool OnActivate() override;
    bool OnDeactivate(bool bulk) override;
    bool OnControllerManagerChanged(ZrEngineControllerManager* manager) override;
    // What a kind of replay component does around a playback, and the interface it makes.
    virtual void OnReplayBegin() {}
    virtual void OnReplayEnd() {}
    virtual bool CreateInterface(ZrReplayTimeLineManagerComponent* manager, const ZrString8& name);

    void StartTimeLine();
    void StopTimeLine();
    void DestroyInterface();
    void SetThresholds(u32 flags, f32 direction, f32 orientation, f32 distance);

    // Gives a match official his animation line and his transform line (direction 1 rad, the orientation given in
    // degrees, distance 0.1), unless he has a replay component already. Answers whether he has them now.
    static bool AttachOfficialLines(ZrEntity* official, f32 orientation);

    void SetTimeLineType(i32 type) { m_iTimeLineType = type; }
    i32 GetTimeLineType() const { return m_iTimeLineType; }
    // Direction in radians, orientation in degrees, distance compared squared; only the flagged ones count.
    void SetOptimizerSettings(u32 flags, f32 direction, f32 orientation, f32 distance);
    u32 GetOptimizerFlags() const { return m_kSettings.m_uFlags; }
    f32 GetDirectionThreshold() const { return m_kSettings.m_fDirection; }
    f32 GetOrientationThreshold() const { return m_kSettings.m_fOrientation; }
    f32 GetDistanceThreshold() const { return m_kSettings.m_fDistance; }

    ZrReplayTimeLineInterface* GetInterface() const { return m_kInterface.Get(); }
    bool IsInterfaceCreated() const { return m_bInterfaceCreated; }
    bool IsStartPending() const { return m_bStartPending; }
    bool IsHandlerInstalled() const { return m_bHandlerInstalled; }

protected:
    ZrEntity* GetOwnerEntity() const;
    // A kind's own interface, made by its CreateInterface, counts as the component's.
    void SetInterfaceCreated() { m_bInterfaceCreated = true; }

    ZrRefPtr<ZrReplayTimeLineInterface> m_kInterface;

private:
    ZrReplayTimeLineManagerComponent* FindManager() const;

    bool m_bInterfaceCreated = false;
    i32 m_iTimeLineType = TIME_LINE_NONE;
    Descriptor m_kSettings;
    bool m_bStartPending = false;
    bool m_bHandlerInstalled = false;
};
