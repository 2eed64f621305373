// ZrGomapSchedule: a named day schedule of timed entries {start, end, label} in seconds since midnight, and the
// library of every schedule read from the gameplay schedule files. So far only the entries: the timed
// modifiers' functions and the goals they weigh come with the agent planner.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDefinitionsLoader.h"

#include <vector>

class ZrGomapSchedule
{
public:
    static constexpr f32 SECONDS_PER_DAY = 86400.0f;

    struct Entry
    {
        ZrLabel8 m_kName;
        ZrLabel8 m_kGoal;
        f32 m_fStart = 0.0f;
        f32 m_fEnd = 0.0f;
        // Active at t when start <= t < end.
        bool IsActiveAt(f32 t) const { return m_fStart <= t && t < m_fEnd; }
    };

    ZrLabel8 m_kName;
    // A window across midnight is two entries, as the file's reader splits it.
    std::vector<Entry> m_kEntries;

    // The first entry active at the date's time of day; null outside every entry. Another active entry of another
    // goal logs "Multiple schedule modifiers at the same time".
    const Entry* FindModifierAt(const ZrDate& date) const;
    // Appends every entry active at the date's time of day.
    void CollectModifiersAt(const ZrDate& date, std::vector<const Entry*>& out) const;
    // The first entry of that name; -1 when none.
    f32 GetScheduleEntryTimeStart(ZrLabel8 name) const;
    f32 GetScheduleEntryTimeEnd(ZrLabel8 name) const;

    static f32 SecondsSinceMidnight(const ZrDate& date) { return f32(date.GetSecondsOfDay()); }
    // The start of the date's day plus the seconds, truncated to whole seconds.
    static ZrDate SetTimeOfDay(const ZrDate& date, f32 seconds);
};

// Every schedule read so far, in the order first read; a schedule read again replaces the one of its name.
class ZrGomapSchedulesLibrary : public ZrXmlDefinitionsLoader
{
public:
    static ZrGomapSchedulesLibrary& Get();

    // Every "*.xml" of the folder and its sub-folders, or one file; failures are logged.
    bool Load(const ZrPath& path);
    const ZrGomapSchedule* Find(ZrLabel8 name) const;
    u32 GetCount() const { return u32(m_kSchedules.size()); }
    // In the order first read; null beyond the count.
    const ZrGomapSchedule* GetAt(u32 index) const { return index < m_kSchedules.size() ? &m_kSchedules[index] : nullptr; }

    bool ParseNode(ZrXmlNode* node) override;

    // "h" or "h:m" in decimal as seconds since midnight ("08:30" is 30600); false when a piece cannot be read or the
    // time lies past the end of the day. More than two pieces log
    // "Invalid Time XML Attribute" and give 0.
    static bool ParseTimeOfDay(const ZrStringBase16& text, f32& seconds);

private:
    std::vector<ZrGomapSchedule> m_kSchedules;
};
