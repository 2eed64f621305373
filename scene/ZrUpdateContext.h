// ZrUpdateContext: what every Update of one update step receives: game and real time with their deltas, the
// camera of the level being updated, the frame id and the engine update process that animated meshes use.
#pragma once

#include "engine/mesh/EnMeshUpdateProcess.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

class ZrCamera;
class ZrClock;

class ZrUpdateContext : public ZrRttiObject
{
public:
    // The game's update process: the engine's, plus the frame id. The update time lives in the engine part so that
    // engine updates through the process see the same time.
    class UpdateProcess : public EnMeshUpdateProcess
    {
    public:
        u32 m_uFrameId = 0;
    };

    ZrUpdateContext();
    ~ZrUpdateContext();
    ZrUpdateContext(const ZrUpdateContext&) = delete;
    ZrUpdateContext& operator=(const ZrUpdateContext&) = delete;
    ZR_RTTI_DECLARE_CLASS();

    // One update sub-step of length step: advances the game clock, then the real clock, and takes their times.
    void AdvanceSubStep(ZrClock& gameClock, ZrClock& realClock, float step);

    float GetUpdateTime() const { return m_pUpdateProcess->GetTime(); }
    // Also sets the update cycles to the time's (rounded, as SetRealTime does).
    void SetUpdateTime(float time);
    // The update time in whole clock cycles, exact when a clock advanced it: spans between two stay the same however
    // long the clock had run.
    u64 GetUpdateCycles() const { return m_uUpdateCycles; }
    // Puts back a time and its cycles taken before a nested clock set its own: the float alone would round them.
    void RestoreUpdateTime(float time, u64 cycles);
    float GetUpdateTimeDelta() const { return m_fUpdateTimeDelta; }
    void SetUpdateTimeDelta(float delta) { m_fUpdateTimeDelta = delta; }
    float GetRealTime() const { return m_fRealTime; }
    // Also sets the real cycles to the time's (rounded; 0 for a negative time or NaN).
    void SetRealTime(float time);
    // The real time in whole clock cycles: a span between two of them is the same however long the clock had run
    // before, where the float time loses bits as it grows.
    u64 GetRealCycles() const { return m_uRealCycles; }
    float GetRealTimeDelta() const { return m_fRealTimeDelta; }
    void SetRealTimeDelta(float delta) { m_fRealTimeDelta = delta; }
    // Grows once per rendered frame, whatever the number of sub-steps.
    u32 GetFrameId() const { return m_pUpdateProcess->m_uFrameId; }
    void IncFrameId() { ++m_pUpdateProcess->m_uFrameId; }
    // The level's active camera, and the camera it renders with (an override camera while one is set).
    ZrCamera* GetCamera() const { return m_pCamera; }
    void SetCamera(ZrCamera* camera) { m_pCamera = camera; }
    ZrCamera* GetRenderCamera() const { return m_pRenderCamera; }
    void SetRenderCamera(ZrCamera* camera) { m_pRenderCamera = camera; }
    UpdateProcess* GetUpdateProcess() const { return m_pUpdateProcess; }

private:
    UpdateProcess* m_pUpdateProcess;
    ZrCamera* m_pCamera = nullptr;
    ZrCamera* m_pRenderCamera = nullptr;
    float m_fUpdateTimeDelta = 0.0f;
    float m_fRealTime = 0.0f;
    float m_fRealTimeDelta = 0.0f;
    u64 m_uRealCycles = 0;
    u64 m_uUpdateCycles = 0;
};
