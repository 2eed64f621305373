// ZrActivityMoodDirector: follows the players busy with a mood-changing activity and, at a slow fixed pace of game
// time, accumulates the mood change the activity brings and asks the player's data component to refresh. One
// entry, the one updated longest ago, is looked at per update.
#pragma once

#include "ai/ZrDirector.h"
#include "core/ZrDate.h"
#include "core/ZrRefPtr.h"

#include <cstdint>
#include <vector>

class ZrEntity;

class ZrActivityMoodDirector : public ZrDirector
{
public:
    struct Entry
    {
        ZrRefPtr<ZrEntity> m_kEntity;
        ZrDate m_kLastUpdate;
        f32 m_fRate = 0.0f;
        f32 m_fAccumulated = 0.0f;
        bool m_bActive = false;
    };

    ZrActivityMoodDirector();
    ~ZrActivityMoodDirector() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrActivityMoodDirector* FindInLevel(const ZrComponentsTarget* level);

    // A known entity keeps its sum and takes the new rate; its last update becomes now.
    void AddEntity(ZrEntity* entity, bool increasing);
    void RemoveEntity(ZrEntity* entity);
    // The update at a game date: the active entry updated longest ago, when more than the period has passed.
    void UpdateAt(const ZrDate& now);
    void Update(ZrUpdateContext& context) override;
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    const Entry* FindEntry(const ZrEntity* entity) const;
    u32 GetEntryCount() const { return u32(m_kEntries.size()); }

private:
    // After every change: the second after which the oldest active entry is due.
    void RefreshNextDue();

    // In insertion order, so that equal dates take the first entry.
    std::vector<Entry> m_kEntries;
    i64 m_iNextDueSeconds = INT64_MAX;
};
