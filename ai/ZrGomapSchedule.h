// ZrGomapSchedule: a named day schedule, a set of goal modifiers whose times are seconds since midnight: each entry
// of a "Schedule" element is a timed modifier on its goal for its window of the day. The library holds every
// schedule read from the gameplay definition files.
#pragma once

#include "ai/ZrGomap.h"
#include "core/ZrDate.h"
#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrGomapSchedule : public ZrGomapGoalModifiers
{
public:
    ZR_RTTI_DECLARE_CLASS();

    static constexpr f32 SECONDS_PER_DAY = 86400.0f;

    ZrLabel8 m_kName;

    // The active modifier of the first goal that has one at the date's time of day; null outside every window.
    // Another goal active too logs "Multiple schedule modifiers at the same time".
    const ZrTimedModifier* FindModifierAt(const ZrDate& date) const;
    // Appends every modifier, of every goal, active at the date's time of day.
    void CollectModifiersAt(const ZrDate& date, std::vector<const ZrTimedModifier*>& out) const;
    // Of the first modifier of that name, the goals searched in order; -1 when none.
    f32 GetScheduleEntryTimeStart(ZrLabel8 name) const;
    f32 GetScheduleEntryTimeEnd(ZrLabel8 name) const;
    // The goal's value through its modifiers at the date's time of day.
    f32 ApplyAt(const ZrDate& date, ZrLabel8 goal, f32 value) const
    {
        return ApplyToGoal(goal, value, SecondsSinceMidnight(date));
    }
    // Every goal's modifiers together.
    u32 GetModifierCount() const;

    static f32 SecondsSinceMidnight(const ZrDate& date) { return f32(date.GetSecondsOfDay()); }
    // The start of the date's day plus the seconds, truncated to whole seconds.
    static ZrDate SetTimeOfDay(const ZrDate& date, f32 seconds);

private:
    const ZrTimedModifier* FindByName(ZrLabel8 name) const;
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
