// ZrXmlScheduledEventManager: the club's calendar and generated club-life events as authored in the events XML
// ("Scripts/Gameplay/Events"): named lists of event entries, kept for the whole run. Calendar lists become
// dated events of a level's ZrScheduledEventManager within a window; the "GeneratedEvents" list becomes one
// ZrEventProbabilities per player and event entry of an event generator.
#pragma once

#include "ai/ZrTimedModifiers.h"
#include "club/ZrVice.h"
#include "core/ZrDate.h"
#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "core/ZrXmlDefinitionsLoader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ZrEventGenerator;
class ZrScheduledEventInformation;
class ZrScheduledEventManager;

class ZrXmlScheduledEventManager
{
public:
    //-----------------------------------------------------------------------------
    // Categories of generated events
    //-----------------------------------------------------------------------------

    enum EGoodness : u32
    {
        GOODNESS_GOOD = 0,
        GOODNESS_BAD = 1,
        GOODNESS_GOOD_OR_BAD = 2,
    };
    // What an attribute that is out of range or not in its table leaves.
    static constexpr u32 ACTIVITY_UNSET = 0xFFFFFFFFu;
    static constexpr u32 GOODNESS_UNSET = 0xFFFFFFFFu;

    class GeneratedEventCategory
    {
    public:
        enum EKind : u8
        {
            KIND_OTHER = 0,
            KIND_MOOD = 1,
            KIND_VICE = 2,
        };
        GeneratedEventCategory() = default;
        virtual ~GeneratedEventCategory() = default;
        // Asked for every probability of every player in a pass: a field, not a virtual call.
        bool IsMood() const { return m_eKind == KIND_MOOD; }
        bool IsVice() const { return m_eKind == KIND_VICE; }
        EKind GetKind() const { return m_eKind; }

        u32 m_uActivity = ACTIVITY_UNSET;
        // A behaviour type (ZrBehaviorData::BadBehaviorType); "None" until read.
        u32 m_uType = 0;
        // Greater than 0 once read; higher wins conflicts.
        u32 m_uPriority = 0;
        u32 m_uGoodness = GOODNESS_UNSET;
        f32 m_fTriggerProbabilityThreshold = 0.0f;

    protected:
        explicit GeneratedEventCategory(EKind kind) : m_eKind(kind) {}

    private:
        EKind m_eKind = KIND_OTHER;
    };

    class MoodEventCategory : public GeneratedEventCategory
    {
    public:
        MoodEventCategory() : GeneratedEventCategory(KIND_MOOD) {}
        f32 m_fEventTendencyMin = 0.0f;
        f32 m_fEventTendencyMax = 0.0f;
    };

    class ViceEventCategory : public GeneratedEventCategory
    {
    public:
        ViceEventCategory() : GeneratedEventCategory(KIND_VICE) {}
        ZrVice m_eVice = Vice_Empty;
        i32 m_iViceMin = 0;
        i32 m_iViceMax = 0;
    };

    //-----------------------------------------------------------------------------
    // Event entries
    //-----------------------------------------------------------------------------

    // Trigger date values of "*".
    static constexpr i32 ANY = -1;

    struct LuaScheduledEventSpecification
    {
        virtual ~LuaScheduledEventSpecification() = default;
        virtual bool IsGenerated() const { return false; }

        ZrString16 m_strListName;
        ZrString16 m_strEventName;
        ZrLabel8 m_kEventGroup;
        ZrString16 m_strTargetGroup;
        // "Entity", "Director", "Component" or "Manager".
        ZrString16 m_strTargetType;
        // "Asap", "Timed", empty, or a schedule entry.
        ZrString16 m_strTriggerCategory;
        ZrString16 m_strTargetName;
        ZrString16 m_strScriptName;
        ZrString16 m_strScriptFunction;
        i32 m_iYear = ANY;
        i32 m_iMonth = ANY;
        i32 m_iDay = ANY;
        i32 m_iHour = ANY;
        i32 m_iMinute = ANY;
        i32 m_iSecond = ANY;
        u32 m_uRetryDelay = 0;
        u32 m_uMinSecondsToActivityEnd = 0;
        // Seconds.
        i64 m_iAllowedTime = 0;
        i64 m_iTriggerOffset = 0;
        bool m_bCalendarVisible = false;
        ZrString16 m_strUserFriendlyName;
        ZrString16 m_strEventType = ZrString16(u"Other");
    };

    struct LuaGeneratedEventSpecification : LuaScheduledEventSpecification
    {
        bool IsGenerated() const override { return true; }

        std::shared_ptr<const GeneratedEventCategory> m_kCategory;
        std::vector<ZrTimedModifierDescription> m_kEventModifiers;
        std::vector<ZrTimedModifierDescription> m_kCategoryModifiers;
    };

    // Reads the "ScheduledEventList" elements into its manager's lists.
    class Loader : public ZrXmlDefinitionsLoader
    {
    public:
        explicit Loader(ZrXmlScheduledEventManager* manager) : m_pManager(manager) {}
        bool ParseNode(ZrXmlNode* node) override;

        ZrXmlScheduledEventManager* m_pManager;
    };

    // A list holding more event entries than this takes no more.
    static constexpr u32 MAX_LIST_SPECIFICATIONS = 1024;
    static constexpr const char16_t* EVENTS_FOLDER = u"Scripts/Gameplay/Events";

    // The label of the text's UTF-8 form (as ZrLabel8(ZrToUtf8(text))), without making that form when the text is
    // ASCII: the players-loaded pass labels list names and target groups for every event entry and event.
    static ZrLabel8 LabelOfText(const ZrStringBase16& text);

    // Exact comparison of two 16-bit texts.
    static bool SameText(const ZrStringBase16& a, const ZrStringBase16& b)
    {
        return a.Length() == b.Length() && std::char_traits<char16_t>::compare(a.CStr(), b.CStr(), a.Length()) == 0;
    }

    // Lives until the process exits, after every level: event entries outlive what points at them.
    static ZrXmlScheduledEventManager& Instance();
    ZrXmlScheduledEventManager() : m_pLoader(std::make_unique<Loader>(this)) {}

    // Every "*.xml" of the folder; true when each file read whole.
    bool LoadFolder(const ZrPath& folder);
    // The events folder, once, unless event entries are already there.
    void EnsureLoaded();
    // Reads one "ScheduledEventList" element; false when any part of it failed (what read well is kept).
    bool ReadList(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node);
    // Adds a copy to the list it names unless the list holds its event name or is full; false (logged when full).
    bool AddSpecification(const LuaScheduledEventSpecification& specification);
    bool AddSpecification(const LuaGeneratedEventSpecification& specification);
    // Forgets the lists and the files read, so that loading again reads them anew.
    void Clear();
    Loader& GetLoader() { return *m_pLoader; }

    // The list's event entries in file order; null for an unknown list.
    const std::vector<std::unique_ptr<LuaScheduledEventSpecification>>* FindList(ZrLabel8 list) const;
    const LuaScheduledEventSpecification* FindSpecification(ZrLabel8 list, ZrLabel8 eventName) const;
    // The generated-event entry of that event name in "GeneratedEvents"; null when none.
    const LuaGeneratedEventSpecification* FindGeneratedSpecification(const ZrStringBase16& eventName) const;

    // The first date from searchStart on, day by day, that the event entry's pattern gives inside [start, end]
    // and not before now; false when none.
    static bool FindTriggerDate(const LuaScheduledEventSpecification& specification, const ZrDate& searchStart,
                                const ZrDate& now, const ZrDate& windowStart, const ZrDate& windowEnd, ZrDate* out);
    // Each event entry of the list with a trigger date in the window becomes an event of the manager unless an
    // equal one waits; created events go to the collector too. The number created.
    u32 ScheduleList(ZrScheduledEventManager* manager, ZrLabel8 list, const ZrDate& searchStart,
                     const ZrDate& windowStart, const ZrDate& windowEnd,
                     std::vector<ZrScheduledEventInformation*>* collector);
    // One probability object per "Players" member and entity-targeted generated-event entry of the list.
    void FillGeneratedEvents(ZrEventGenerator* generator, ZrLabel8 list);

private:
    struct List
    {
        std::vector<std::unique_ptr<LuaScheduledEventSpecification>> m_kSpecifications;
        std::map<u32, LuaScheduledEventSpecification*> m_kIndex;
    };
    bool Insert(List& list, std::unique_ptr<LuaScheduledEventSpecification> specification);

    std::map<u32, List> m_kLists;
    std::unique_ptr<Loader> m_pLoader;
    bool m_bLoadTried = false;
};
