// ZrEventId: a named event, one static object per event next to the code that posts or handles it; every id joins
// the global event-id table during static initialisation so the events manager can find it by its label.
#pragma once

#include "rtti/ZrRttiObject.h"

class ZrEventId : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // Keeps the label (a literal: static objects own no strings) and appends this id to the table.
    explicit ZrEventId(const char* label);
    ZrEventId(const ZrEventId&) = delete;
    ZrEventId& operator=(const ZrEventId&) = delete;

    const char* GetLabel() const { return m_pLabel; }

    // The table, in static initialisation order.
    static constexpr u32 TABLE_CAPACITY = 1024;
    static u32 GetCount();
    static ZrEventId* GetAt(u32 index);
    // Ids that found the table full; the events manager reports them when it starts.
    static u32 GetDroppedCount();

    const char* m_pLabel;
};

// The core library's own events.
extern ZrEventId g_kEventCoreInitialSettingsLoaded; // "ZR_CORE_INITIAL_SETTINGS_LOADED"
extern ZrEventId g_kEventCoreSettingsReloaded;      // "ZR_CORE_SETTINGS_RELOADED"
