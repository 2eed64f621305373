// ZrVehicleAiComponent: the driving AI of a club-world vehicle, on the mobile AI (its paths drop the node under the
// start, and nodes other vehicles' pedestrians hold block it). Least form: its three path records (the current, the
// previous and the queued path) with their data references, and the two setters that its path request uses; the
// driving over the path graph and the car's animation come with the vehicles.
#pragma once

#include "ai/ZrMobileAiComponent.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrVehicleAiComponent : public ZrMobileAiComponent
{
public:
    ZrVehicleAiComponent();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    //--- the mobile AI's operations, least form: a vehicle waits until its driving lands
    bool GoWait(bool immediate) override;
    bool UpdateFollowPath() override { return true; }
    bool IsAtEndOfCurrentPath(f32 distance) const override { return IsNearPoint(m_kCurrent.m_kTarget, distance); }
    u32 GetBlockingNodeFlags() const override { return ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK; }

    // The level a record takes when a path is set.
    static constexpr i32 PATH_SET_LEVEL = 100;

    struct PathPoint
    {
        ZrVec3 m_kPosition;
    };
    using Path = std::vector<PathPoint>;

    struct PathRecord
    {
        Path m_vPoints;
        ZrVec3 m_kTarget = ZrVec3(1.0f, 0.0f, 0.0f);
        ZrVec3 m_kSecondPoint = ZrVec3(1.0f, 0.0f, 0.0f);
        i32 m_iLevel = 0;
        i32 m_iCounter = 0;
        // The requested speed name; any value but 0 (stop) makes the vehicle drive.
        u8 m_uFlag = 0;
    };

    // The current path moves to the previous record; the path (or none: the points are emptied, the target kept)
    // becomes current with the data and the flag, the car's animation is refreshed. The current record.
    PathRecord& SetCurrentPath(const void* data, const Path* path, u8 flag);
    // The path (or none) becomes the queued one with the data and the flag; no animation refresh. The queued record.
    PathRecord& SetQueuedPath(const Path* path, const void* data, u8 flag);

    const PathRecord& GetCurrentPathRecord() const { return m_kCurrent; }
    const PathRecord& GetPreviousPathRecord() const { return m_kPrevious; }
    const PathRecord& GetQueuedPathRecord() const { return m_kQueued; }
    // The caller's path data, not owned.
    const void* GetCurrentData() const { return m_pCurrentData; }
    const void* GetPreviousData() const { return m_pPreviousData; }
    const void* GetQueuedData() const { return m_pQueuedData; }
    u32 GetAnimationRefreshCount() const { return m_uAnimationRefreshes; }
    void SetSegmentTime(f32 seconds) { m_fSegmentTime = seconds; }
    f32 GetElapsedTime() const { return m_fElapsedTime; }
    f32 GetLastTurnTime() const { return m_fLastTurnTime; }

private:
    static void TakePath(PathRecord& record, const Path* path);
    // Plays the animation of the car's state on its animated object; counted until the car's animation lands.
    void RefreshAnimation() { ++m_uAnimationRefreshes; }

    PathRecord m_kCurrent;
    PathRecord m_kPrevious;
    PathRecord m_kQueued;
    const void* m_pCurrentData = nullptr;
    const void* m_pPreviousData = nullptr;
    const void* m_pQueuedData = nullptr;
    // A new current path restarts the two times from the segment's.
    f32 m_fElapsedTime = 0.0f;
    f32 m_fLastTurnTime = 0.0f;
    f32 m_fSegmentTime = 0.0f;
    u32 m_uAnimationRefreshes = 0;
};
