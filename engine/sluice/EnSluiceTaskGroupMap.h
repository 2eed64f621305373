// EnSluiceTaskGroupMap: tasks collected per pair of sync points into batches that are submitted once enough tasks
// have gathered, or when the later sync point is reached; with the diagnostic names of sync points and primitives.
#pragma once

#include "engine/sluice/EnSluiceBatch.h"

// Sync points of the frame; a group key is the submit point in the upper 16 bits, the completion point below.
enum ESluiceSyncPoint : u32
{
    SYNC_ANY = 0x8000,
    SYNC_UPDATE = 0x8010,
    SYNC_POST_UPDATE = 0x8020,
    SYNC_VISIBLE = 0x8030,
    SYNC_RENDER = 0x8040,
    SYNC_PHYSICS_SIMULATE = 0x8050,
    SYNC_PHYSICS_COMPLETED = 0x8060,
    SYNC_REFLECTIONS = 0x8070,
};
// "SyncPointUnknown" for any other value.
const char* EnSluiceGetSyncPointName(u32 id);
inline u32 EnSluiceMakeGroupKey(u32 submitPoint, u32 completePoint)
{
    return (submitPoint << 16) | (completePoint & 0xFFFF);
}
// The mesh primitive type names, 0 triangles to 5 points; the empty name for any other value.
const char* EnSluiceGetPrimitiveTypeName(u32 type);

class EnSluiceTaskGroupMap
{
public:
    EN_DECLARE_ENGINE_NEW
    // Mask value selecting exactly one key.
    static constexpr u32 EXACT = ~0u;

    struct Group
    {
        EN_DECLARE_ENGINE_NEW
        u32 m_uKey = 0;
        EnSluiceBatch* m_pkImmediate = nullptr;
        EnSluiceBatch* m_pkHeld = nullptr;
        u32 m_uImmediateTasks = 0;
        u32 m_uHeldTasks = 0;
        EnSluiceArray<EnSluiceBatch*> m_kHeldBatches; // each with a reference
        u32 m_uPriority = 0;
        u32 m_uThreshold = 0;
        Group* m_pkNext = nullptr;
    };

    EnSluiceTaskGroupMap(u32 buckets, u32 priority, u32 threshold);
    // Drops the batches still held, unsubmitted.
    ~EnSluiceTaskGroupMap();
    EnSluiceTaskGroupMap(const EnSluiceTaskGroupMap&) = delete;
    EnSluiceTaskGroupMap& operator=(const EnSluiceTaskGroupMap&) = delete;

    // Finds or creates the group of key.
    Group* GetGroup(u32 key);
    // Adds the task to the group's immediate or held batch; that batch is returned with a reference for the caller
    // (null when the task pool does not run).
    EnSluiceBatch* AddTask(EnSluiceTask* task, u32 key, bool held);
    // Submits the batches that reached the threshold (held ones move to the held list).
    void SubmitGroups(u32 key, u32 mask);
    // Submits everything the matching groups hold and waits for it; whether any group matched.
    bool CompleteGroups(u32 key, u32 mask);

private:
    template <class Action>
    bool ForMatching(u32 key, u32 mask, Action action);

    Group** m_ppkBuckets;
    u32 m_uBuckets;
    u32 m_uPriority;
    u32 m_uThreshold;
};
