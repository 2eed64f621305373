// EnSluiceTaskGroupMap: groups of tasks by sync-point pair, submitted by threshold or at completion.
#include "engine/sluice/EnSluiceTaskGroupMap.h"

#include "engine/sluice/EnSluiceScheduler.h"

namespace
{
struct SyncPointName
{
    u32 m_uId;
    const char* m_pcName;
};
const SyncPointName SYNC_POINT_NAMES[] = {
    {SYNC_ANY, "SyncAny"},
    {SYNC_UPDATE, "SyncUpdate"},
    {SYNC_POST_UPDATE, "SyncPostUpdate"},
    {SYNC_VISIBLE, "SyncVisible"},
    {SYNC_RENDER, "SyncRender"},
    {SYNC_PHYSICS_SIMULATE, "SyncPhysicsSimulate"},
    {SYNC_PHYSICS_COMPLETED, "SyncPhysicsCompleted"},
    {SYNC_REFLECTIONS, "SyncReflections"},
};
const char* const PRIMITIVE_NAMES[] = {"PRIMITIVE_TRIANGLES", "PRIMITIVE_TRISTRIPS", "PRIMITIVE_LINES",
                                       "PRIMITIVE_LINESTRIPS", "PRIMITIVE_QUADS",    "PRIMITIVE_POINTS"};

void SubmitBatch(EnSluiceBatch* batch, u32 priority)
{
    batch->SetHolder(nullptr, 0);
    if (EnSluiceScheduler* scheduler = EnSluiceScheduler::Get())
        scheduler->Submit(batch, priority);
    batch->Release();
}

void DropBatch(EnSluiceBatch* batch)
{
    batch->SetHolder(nullptr, 0);
    batch->Release();
}
} // namespace

const char* EnSluiceGetSyncPointName(u32 id)
{
    for (const SyncPointName& k : SYNC_POINT_NAMES)
        if (k.m_uId == id)
            return k.m_pcName;
    return "SyncPointUnknown";
}

const char* EnSluiceGetPrimitiveTypeName(u32 type)
{
    return type < sizeof(PRIMITIVE_NAMES) / sizeof(PRIMITIVE_NAMES[0]) ? PRIMITIVE_NAMES[type] : "";
}

EnSluiceTaskGroupMap::EnSluiceTaskGroupMap(u32 buckets, u32 priority, u32 threshold)
    : m_uBuckets(buckets ? buckets : 1), m_uPriority(priority), m_uThreshold(threshold)
{
    m_ppkBuckets = static_cast<Group**>(EnMemAlignedMalloc(sizeof(Group*) * m_uBuckets, alignof(Group*)));
    for (u32 i = 0; i < m_uBuckets; ++i)
        m_ppkBuckets[i] = nullptr;
}

EnSluiceTaskGroupMap::~EnSluiceTaskGroupMap()
{
    for (u32 i = 0; i < m_uBuckets; ++i)
        while (Group* group = m_ppkBuckets[i]) {
            m_ppkBuckets[i] = group->m_pkNext;
            if (group->m_pkImmediate)
                DropBatch(group->m_pkImmediate);
            if (group->m_pkHeld)
                DropBatch(group->m_pkHeld);
            for (u32 b = 0; b < group->m_kHeldBatches.GetCount(); ++b)
                DropBatch(group->m_kHeldBatches[b]);
            delete group;
        }
    EnMemAlignedFree(m_ppkBuckets);
}

EnSluiceTaskGroupMap::Group* EnSluiceTaskGroupMap::GetGroup(u32 key)
{
    Group*& head = m_ppkBuckets[key % m_uBuckets];
    for (Group* group = head; group; group = group->m_pkNext)
        if (group->m_uKey == key)
            return group;
    Group* group = new Group;
    group->m_uKey = key;
    group->m_uPriority = m_uPriority;
    group->m_uThreshold = m_uThreshold;
    group->m_pkNext = head;
    head = group;
    return group;
}

EnSluiceBatch* EnSluiceTaskGroupMap::AddTask(EnSluiceTask* task, u32 key, bool held)
{
    Group* group = GetGroup(key);
    EnSluiceBatch*& slot = held ? group->m_pkHeld : group->m_pkImmediate;
    if (!slot && !(slot = EnSluiceBatch::Create()))
        return nullptr;
    slot->AddExistingTask(task);
    slot->SetHolder(this, key);
    ++(held ? group->m_uHeldTasks : group->m_uImmediateTasks);
    slot->AddRef();
    return slot;
}

template <class Action>
bool EnSluiceTaskGroupMap::ForMatching(u32 key, u32 mask, Action action)
{
    if (mask == EXACT) {
        for (Group* group = m_ppkBuckets[key % m_uBuckets]; group; group = group->m_pkNext)
            if (group->m_uKey == key) {
                action(group);
                return true;
            }
        return false;
    }
    bool any = false;
    for (u32 i = 0; i < m_uBuckets; ++i)
        for (Group* group = m_ppkBuckets[i]; group; group = group->m_pkNext)
            if ((group->m_uKey & mask) == (key & mask)) {
                action(group);
                any = true;
            }
    return any;
}

void EnSluiceTaskGroupMap::SubmitGroups(u32 key, u32 mask)
{
    ForMatching(key, mask, [](Group* group) {
        if (group->m_pkImmediate && group->m_uImmediateTasks >= group->m_uThreshold) {
            SubmitBatch(group->m_pkImmediate, group->m_uPriority);
            group->m_pkImmediate = nullptr;
            group->m_uImmediateTasks = 0;
        }
        if (group->m_pkHeld && group->m_uHeldTasks >= group->m_uThreshold) {
            group->m_kHeldBatches.Add(group->m_pkHeld);
            group->m_pkHeld = nullptr;
            group->m_uHeldTasks = 0;
        }
    });
}

bool EnSluiceTaskGroupMap::CompleteGroups(u32 key, u32 mask)
{
    // Completing waits for what it submits: each batch is kept (one more reference) until its wait is over. The
    // batches are submitted in the groups' order once all are taken; a single one is run by this thread at once.
    EnSluiceArray<EnSluiceBatch*> kSubmitted;
    EnSluiceArray<u32> kPriorities;
    auto Submit = [&kSubmitted, &kPriorities](EnSluiceBatch* batch, u32 priority) {
        batch->AddRef();
        kSubmitted.Add(batch);
        kPriorities.Add(priority);
    };
    const bool bAny = ForMatching(key, mask, [&Submit](Group* group) {
        if (group->m_pkImmediate) {
            EnSluiceBatch* batch = group->m_pkImmediate;
            group->m_pkImmediate = nullptr;
            group->m_uImmediateTasks = 0;
            Submit(batch, group->m_uPriority);
        }
        if (group->m_pkHeld) {
            EnSluiceBatch* batch = group->m_pkHeld;
            group->m_pkHeld = nullptr;
            group->m_uHeldTasks = 0;
            Submit(batch, group->m_uPriority);
        }
        for (u32 b = group->m_kHeldBatches.GetCount(); b-- > 0;)
            Submit(group->m_kHeldBatches[b], group->m_uPriority);
        group->m_kHeldBatches.Clear();
    });
    EnSluiceScheduler* scheduler = EnSluiceScheduler::Get();
    if (kSubmitted.GetCount() == 1 && scheduler) {
        EnSluiceBatch* batch = kSubmitted[0];
        batch->SetHolder(nullptr, 0);
        scheduler->SubmitAndWait(batch, kPriorities[0]);
        batch->Release();
        batch->Release();
        return bAny;
    }
    for (u32 i = 0; i < kSubmitted.GetCount(); ++i)
        SubmitBatch(kSubmitted[i], kPriorities[i]);
    for (u32 i = 0; i < kSubmitted.GetCount(); ++i) {
        if (scheduler)
            scheduler->Wait(kSubmitted[i], EnSluiceScheduler::WAIT_FOREVER);
        kSubmitted[i]->Release();
    }
    return bAny;
}
