// ZrStatisticsTracker: the career statistics of the user's club, a level component: named counters that edits
// propagate through links, that script callbacks watch, that listeners hear of in batches, and that a new season
// partly clears. Its statistics, links and callbacks are reflected state saved with the level.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrScriptObject.h"
#include "scene/ZrComponent.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class ZrEventMessage;
class ZrUpdateContext;

class ZrStatisticsTracker : public ZrLevelComponent
{
public:
    // Key -> value, ordered by key so that the saved stream has one order.
    class StatisticsMap : public std::map<std::string, f32>
    {
    public:
        ZR_RTTI_DECLARE_GENERIC_CLASS();
    };
    // Ordered, duplicates allowed.
    class KeyList : public std::vector<ZrString8>
    {
    public:
        ZR_RTTI_DECLARE_GENERIC_CLASS();
    };
    // Key -> the keys (links) or function names (callbacks) that hear of each of its changes.
    class StatisticsLinksMap : public std::map<std::string, KeyList>
    {
    public:
        ZR_RTTI_DECLARE_GENERIC_CLASS();
    };

    // Seconds of update time between periodic flushes.
    static constexpr f32 FLUSH_PERIOD = 30.0f;
    // The per-season keys that a new season clears, in clearing order.
    static const char* const SEASON_KEYS[14];

    ZrStatisticsTracker() = default;
    ~ZrStatisticsTracker() override;
    ZrStatisticsTracker(const ZrStatisticsTracker&) = delete;
    ZrStatisticsTracker& operator=(const ZrStatisticsTracker&) = delete;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Links first (depth first, in list order), then the key's callbacks with its value before the change, then the
    // value itself; the key is marked changed. A key already being edited higher up the same chain is skipped, so
    // a cycle of links ends.
    void EditStat(const ZrString8& key, f32 delta);
    // Appends target to source's links (twice linked, it hears each change twice).
    void LinkStat(const ZrString8& target, const ZrString8& source);
    // Removes the first occurrence of target from source's links.
    void UnlinkStat(const ZrString8& target, const ZrString8& source);
    void TrackStat(const ZrString8& key, const ZrString8& function);
    void UntrackStat(const ZrString8& key, const ZrString8& function);
    // Sets an existing value to 0 (an unknown key is not created); marks the key changed either way.
    void ResetStat(const ZrString8& key);
    // The value truncated toward zero (clamped to the 32-bit range); 0 for an unknown key.
    i32 GetStat(const ZrString8& key) const;
    // Tells every listener of each changed key, in order of first change, with its value; then forgets them.
    void FlushChangedStatistics();
    void ResetSeasonStatistics();

    void Update(ZrUpdateContext& context) override;
    bool OnTargetAttach() override;
    // Stops the event handlers and lets the callback script go (attaching loads it again).
    bool OnTargetDetach(bool bulk) override;
    // Restored callbacks that are not plain identifiers are dropped.
    void OnPostLoad() override;

    const StatisticsMap& GetStatistics() const { return m_kStatistics; }
    const StatisticsLinksMap& GetLinks() const { return m_kLinks; }
    const StatisticsLinksMap& GetCallbacks() const { return m_kCallbacks; }
    ZrScriptObject* GetCallbackScript() const { return m_kCallbackScript.Get(); }
    // The script whose functions the callbacks name; callbacks it does not define itself are dropped.
    void SetCallbackScript(ZrRefPtr<ZrScriptObject> script);

    StatisticsMap m_kStatistics;
    std::vector<std::string> m_kChangedKeys;
    StatisticsLinksMap m_kLinks;
    ZrRefPtr<ZrScriptObject> m_kCallbackScript;
    StatisticsLinksMap m_kCallbacks;
    f32 m_fNextFlushTime = 0.0f;
    // Listeners (ZrDelegate::FunctionPointers2), called with the key (const ZrString8*) and its value (const i32*),
    // both valid during the call only.
    ZrDelegateList m_kFlushedDelegates;

private:
    void Edit(const std::string& key, f32 delta, std::vector<const std::string*>& chain);
    void MarkChanged(const std::string& key);
    void DropUnsafeCallbacks(bool checkScript);
    static void OnEndOfDay(void* object, const ZrEventMessage& message);
    static void OnNewSeason(void* object, const ZrEventMessage& message);

    std::set<std::string> m_kChangedSet;
    bool m_bSubscribed = false;
};
