// EnTimeSyncController: publishes the animation time to a render object as float extra data, so that a shader reads
// it like any other per-object value; with its abstract base, the shader time controller.
#pragma once

#include "engine/main/EnExtraData.h"
#include "engine/main/EnTimeController.h"

// The base of controllers that feed shaders: its key range is the whole float range.
class EnShaderTimeController : public EnTimeController
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnShaderTimeController;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    EnShaderTimeController();
    ~EnShaderTimeController() override;
};

// Lives in memory only: loading, linking and saving do nothing, and an owner's save skips it.
class EnTimeSyncController : public EnShaderTimeController
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnTimeSyncController;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // The name of the extra data that receives the time.
    static constexpr const char* TIME_DATA_NAME = "EDL_UpdateTime";

    EnTimeSyncController();
    ~EnTimeSyncController() override;

    // The clone finds or creates its own extra data when its target is set.
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void StreamLoad(EnStream&) override {}
    void StreamLink(EnStream&) override {}
    // Registers only the chain's next streamable controller.
    bool RegisterStreamables(EnStream& kStream) override;
    void StreamSave(EnStream&) override {}
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;

    // With a target and its extra data, and through the update gate: the datum's value becomes the time, unscaled.
    void Update(f32 fTime) override;
    // Joins the target's chain, then reuses its float datum of the time name or adds a new one (value 0). A null
    // target keeps the old datum.
    void SetTarget(EnObjectNET* pkTarget) override;
    bool IsStreamable() const override { return false; }
    // Only render objects are targets.
    bool HasRequiredTargetType() const override;

    EnFloatExtraData* GetTimeData() const { return m_spTimeData; }

private:
    EnPointer<EnFloatExtraData> m_spTimeData;
};
