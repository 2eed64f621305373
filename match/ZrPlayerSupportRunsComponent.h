// ZrPlayerSupportRunsComponent: the runs a footballer makes to support the ball carrier. Least form: made, reset
// and attached with the player; the support runs grow it.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrPlayerSupportRunsComponent : public ZrEntityComponent
{
public:
    ZrPlayerSupportRunsComponent();
    ~ZrPlayerSupportRunsComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerSupportRunsComponent* FindIn(const ZrComponentsTarget* entity);

    // Back to the state a new component has.
    virtual void Reset();
    u32 GetResetCount() const { return m_uResets; }

    // A run under way (least form: set by whoever starts one, the runs' own start grows here).
    bool IsRunning() const { return m_bRunning; }
    void SetRunning(bool running) { m_bRunning = running; }
    // The run ends.
    void StopRun()
    {
        m_bRunning = false;
        ++m_uStops;
    }
    // One update of the run (least form: counted).
    void UpdateRun() { ++m_uUpdates; }
    u32 GetStopCount() const { return m_uStops; }
    u32 GetUpdateCount() const { return m_uUpdates; }

private:
    u32 m_uResets = 0;
    u32 m_uStops = 0;
    u32 m_uUpdates = 0;
    bool m_bRunning = false;
};
