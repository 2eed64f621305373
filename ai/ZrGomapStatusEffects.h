// ZrGomapStatusEffects: the planner's state, a sorted set of named boolean facts tagged with the scope they belong
// to, with two cached hashes the plan graph uses to recognise states. One process-wide recursive lock serialises
// every operation on every set while the planner's module runs. The gomap factory makes the planners and owns the
// one world status they share.
//
// Index: EStatusEffectScope, ZrGomapStatusEffect, ZrGomapStatusEffects, ZrGomapWorldStatus, ZrGomapFactory.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrLabel.h"
#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"

#include <cstddef>
#include <vector>

class ZrGomap;

enum EStatusEffectScope : u32
{
    STATUS_EFFECT_SCOPE_ACTION = 0,
    STATUS_EFFECT_SCOPE_BEHAVIOUR = 1,
    STATUS_EFFECT_SCOPE_GOMAP = 2,
    STATUS_EFFECT_SCOPE_PLACE = 3,
    STATUS_EFFECT_SCOPE_WORLD = 4,
    // The count; marks no scope.
    STATUS_EFFECT_SCOPE_COUNT = 5,
};

struct ZrGomapStatusEffect
{
    ZrLabel8 m_kLabel;
    bool m_bValue = false;
    // The fact restricts which actions are valid (the filter test).
    bool m_bFilter = false;
    u32 m_eScope = STATUS_EFFECT_SCOPE_COUNT;
};

class ZrGomapStatusEffects
{
public:
    using Callback = bool (*)(const ZrGomapStatusEffect& effect, ZrGomapStatusEffects& set, void* userData);

    ZrGomapStatusEffects() = default;
    ZrGomapStatusEffects(const ZrGomapStatusEffects& other);
    ZrGomapStatusEffects& operator=(const ZrGomapStatusEffects& other);

    // The process-wide status lock: made when the planner's module starts, gone when it shuts down; outside that
    // window the operations run without it.
    static void CreateStatusLock();
    static void DestroyStatusLock();
    static ZrRecursiveLock* GetStatusLock();

    // False when absent.
    bool GetEffectValue(ZrLabel8 label) const;
    // False (out untouched) when absent.
    bool GetEffect(ZrLabel8 label, ZrGomapStatusEffect& out) const;
    bool IsEmpty() const;
    u32 GetCount() const;
    // Inserts at the sorted place or overwrites value, filter flag and scope of the same label.
    void SetEffect(const ZrGomapStatusEffect& effect);
    void RemoveEffect(ZrLabel8 label);
    // Value and filter flag both false remove the label; anything else is set.
    void MergeEffect(const ZrGomapStatusEffect& effect);
    void MergeEffects(const ZrGomapStatusEffects& other);
    void ClearEffects();
    void RemoveActionScopeEffects();
    // Over the true effects in label order: 0 equal, 1 when a orders first, 2 when b does.
    static u32 CompareEffects(const ZrGomapStatusEffects& a, const ZrGomapStatusEffects& b);
    // FNV-1 over the labels of the true effects; cached until the next change; 0 for an empty set.
    u32 GetStatusHash() const;
    u32 GetStatusHashWithoutActionScope() const;
    // What the plan graph's memory budget counts.
    size_t GetFootprint() const;
    // Calls back on a snapshot outside the lock, so the callback may change the set; stops at the first false.
    bool ForEachEffect(Callback callback, void* userData);
    // A snapshot in label order.
    std::vector<ZrGomapStatusEffect> GetEffects() const;

private:
    // Index of the first effect whose label is not below label.
    size_t LowerBound(ZrLabel8 label) const;
    u32 ComputeHash(bool withoutActionScope) const;
    void ResetHashes()
    {
        m_uHash = 0;
        m_uHashWithoutAction = 0;
    }

    std::vector<ZrGomapStatusEffect> m_kEffects;
    mutable u32 m_uHash = 0;
    mutable u32 m_uHashWithoutAction = 0;
};

// The WORLD-scope status that every planner shares.
class ZrGomapWorldStatus : public ZrRefObject
{
public:
    ZrGomapStatusEffects& GetStatus() { return m_kStatus; }
    const ZrGomapStatusEffects& GetStatus() const { return m_kStatus; }

private:
    ZrGomapStatusEffects m_kStatus;
};

// Makes every planner and hands it the world status; made and destroyed by the planner's module.
class ZrGomapFactory
{
public:
    static void Create();
    static void Destroy();
    // Null outside the planner module's lifetime.
    static ZrGomapFactory* Get();
    // Through the factory when it exists, else a planner without world status.
    static ZrRefPtr<ZrGomap> MakeGomap(const char* name);

    ZrRefPtr<ZrGomapWorldStatus> GetWorldStatus();
    ZrRefPtr<ZrGomap>& CreateGomap(const char* name, ZrRefPtr<ZrGomap>& out);
    void ResetWorldStatus();

private:
    struct Entry
    {
        ZrLabel8 m_kKey;
        ZrRefPtr<ZrGomapWorldStatus> m_kStatus;
    };

    ZrRecursiveLock m_kLock;
    std::vector<Entry> m_kWorldStatuses;
};
