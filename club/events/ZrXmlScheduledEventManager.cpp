// ZrXmlScheduledEventManager: reading the events XML, the trigger-date search and the scheduling of lists.
//
// Index: 1. value readers  2. event entry readers  3. lists  4. trigger dates and scheduling
#include "club/events/ZrXmlScheduledEventManager.h"

#include "ai/ZrScheduledEvents.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/events/ZrEventProbabilities.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "club/events/ZrEventGenerator.h"
#include "club/settings/ZrClubIds.h"
#include "club/squad/ZrUserSquadManager.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "core/ZrXmlNode.h"
#include "game/flow/ZrGameDirector.h"
#include "world/ZrScheduledEventInfoScriptedComponent.h"

#include <algorithm>
#include <cstdint>

//-----------------------------------------------------------------------------
// 1. Value readers
//-----------------------------------------------------------------------------

namespace
{
using Manager = ZrXmlScheduledEventManager;
constexpr u32 REQUIRED = ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED;
constexpr u32 OPTIONAL = ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL;
constexpr i64 EVENTS_DAY_SECONDS = 86400;

const char16_t* const ACTIVITY_NAMES[] = {u"Match", u"Training", u"Freetime", u"Any"};
const char16_t* const BEHAVIOR_TYPE_NAMES[] = {u"None", u"Violence", u"Lateness", u"NoCare", u"NoRespect"};

// The whole text as an integer of automatic radix; false for anything else.
bool ParseInteger(const ZrStringBase16& text, i64* out, u32 radix = 0)
{
    if (text.IsEmpty())
        return false;
    const ZrString16 copy(text);
    const char16_t* cursor = copy.CStr();
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger16(&cursor, &magnitude, &negative, radix) || *cursor != 0 || magnitude > u64(INT64_MAX))
        return false;
    *out = negative ? -static_cast<i64>(magnitude) : static_cast<i64>(magnitude);
    return true;
}

// An integer in [0, 2^32); 0 for anything else.
u32 ParseUnsigned32(const ZrStringBase16& text, u32 radix = 0)
{
    i64 value = 0;
    return ParseInteger(text, &value, radix) && value >= 0 && value <= i64(UINT32_MAX) ? u32(value) : 0;
}

i32 ParseDateValue(const ZrStringBase16& text)
{
    i64 value = 0;
    if (Manager::SameText(text, g_kText16Asterisk) || !ParseInteger(text, &value) || value < INT32_MIN || value > INT32_MAX)
        return Manager::ANY;
    return i32(value);
}

u32 FindName(const char16_t* const* names, u32 count, const ZrStringBase16& text)
{
    for (u32 i = 0; i < count; ++i) {
        if (Manager::SameText(text, ZrConstString16(names[i])))
            return i;
    }
    return count;
}

//-----------------------------------------------------------------------------
// 2. Event entry readers
//-----------------------------------------------------------------------------

bool ReadSingleEvent(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node, Manager::LuaScheduledEventSpecification& s)
{
    ZrString16 type, name, group, script, function;
    const bool all = node->GetAttribute(g_kText16TargetType, type) && node->GetAttribute(g_kText16TargetName, name) &&
                     node->GetAttribute(g_kText16TargetGroup, group) &&
                     node->GetAttribute(g_kText16ScriptName, script) &&
                     node->GetAttribute(g_kText16ScriptFunction, function);
    if (!all) {
        ZR_LOG_ERROR("Error parsing SingleEvent - check for missing tag\n");
        return false;
    }
    (void)loader;
    s.m_strTargetType = type;
    s.m_strTargetName = name;
    s.m_strTargetGroup = group;
    s.m_strScriptName = script;
    s.m_strScriptFunction = function;
    return true;
}

bool ReadTriggerDate(const ZrXmlNode* node, Manager::LuaScheduledEventSpecification& s)
{
    const ZrConstString16* names[] = {&g_kText16Year, &g_kText16Month, &g_kText16CalenderDate,
                                      &g_kText16Hour, &g_kText16Minute, &g_kText16Second};
    i32* fields[] = {&s.m_iYear, &s.m_iMonth, &s.m_iDay, &s.m_iHour, &s.m_iMinute, &s.m_iSecond};
    ZrString16 values[6];
    for (u32 i = 0; i < 6; ++i) {
        if (!node->GetAttribute(*names[i], values[i])) {
            ZR_LOG_ERROR("Missing TriggerDate tag date for the Date attributes\n");
            return false;
        }
    }
    for (u32 i = 0; i < 6; ++i)
        *fields[i] = ParseDateValue(values[i]);
    return true;
}

void ReadTriggerDateDifference(const ZrXmlNode* node, Manager::LuaScheduledEventSpecification& s)
{
    const ZrConstString16* names[] = {&g_kText16CalenderDate, &g_kText16Hour, &g_kText16Minute, &g_kText16Second};
    i64 parts[4] = {0, 0, 0, 0};
    for (u32 i = 0; i < 4; ++i) {
        ZrString16 text;
        i64 value = 0;
        // Bounded so that the sum below stays far inside 64 bits.
        if (node->GetAttribute(*names[i], text) && ParseInteger(text, &value) && value >= INT32_MIN &&
            value <= INT32_MAX)
            parts[i] = value;
    }
    s.m_iTriggerOffset = ((parts[0] * 1440 + parts[1] * 60 + parts[2]) * 60) + parts[3];
}

bool ReadTriggerLifeTime(const ZrXmlNode* node, Manager::LuaScheduledEventSpecification& s)
{
    ZrString16 allowed, retry;
    if (!node->GetAttribute(g_kText16AdditionalAllowedTime, allowed) ||
        !node->GetAttribute(g_kText16RetryTimeDelay, retry)) {
        ZR_LOG_ERROR("Missing TriggerLifeTime tag date for AdditionalAllowedLifeTime\n");
        return false;
    }
    s.m_iAllowedTime = ParseUnsigned32(allowed);
    s.m_uRetryDelay = ParseUnsigned32(retry);
    return true;
}

bool ReadTriggerCategory(const ZrXmlNode* node, Manager::LuaScheduledEventSpecification& s)
{
    ZrString16 category, seconds;
    if (!node->GetAttribute(g_kText16Category, category) ||
        !node->GetAttribute(g_kText16MinSecondsToActivityEnd, seconds))
        return false;
    s.m_strTriggerCategory = category;
    s.m_uMinSecondsToActivityEnd = ParseUnsigned32(seconds, 10);
    return true;
}

// The shared category attributes; false when a required one is missing (nothing stored then).
bool ReadCategoryAttributes(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node,
                            Manager::GeneratedEventCategory& category)
{
    ZrString16 activity, priority, goodness, threshold;
    bool all = loader.ReadAttribute(node, g_kText16Activity, activity, REQUIRED);
    all = loader.ReadAttribute(node, g_kText16Priority, priority, REQUIRED) && all;
    all = loader.ReadAttribute(node, g_kText16EventGoodness, goodness, REQUIRED) && all;
    all = loader.ReadAttribute(node, g_kText16TriggerProbabilityThreshold, threshold, REQUIRED) && all;
    if (!all)
        return false;

    const u32 activityIndex = FindName(ACTIVITY_NAMES, 4, activity);
    if (activityIndex == 4) {
        ZR_LOG_ERROR("Unexpected Activity not found in list\n");
    } else {
        category.m_uActivity = activityIndex;
        ZrString16 type;
        if (loader.ReadAttribute(node, g_kText16Type, type, REQUIRED)) {
            const u32 typeIndex = FindName(BEHAVIOR_TYPE_NAMES, 5, type);
            if (typeIndex == 5)
                ZR_LOG_ERROR("Unexpected Activity not found in list\n");
            else
                category.m_uType = typeIndex;
        }
    }
    i64 value = 0;
    if (ParseInteger(priority, &value) && value > 0 && value <= i64(UINT32_MAX))
        category.m_uPriority = u32(value);
    else
        ZR_LOG_ERROR("GeneratedEventCategory priority cannot have a value of 0 or less\n");

    if (goodness == g_kText16Good)
        category.m_uGoodness = Manager::GOODNESS_GOOD;
    else if (goodness == g_kText16Bad)
        category.m_uGoodness = Manager::GOODNESS_BAD;
    else if (goodness == ZrConstString16(u"GoodOrBad"))
        category.m_uGoodness = Manager::GOODNESS_GOOD_OR_BAD;
    else
        ZR_LOG_ERROR("Invalid entry for EventGoodness. Should be either Good, Bad, GoodOrBad\n");

    f32 probability = 0.0f;
    const char16_t* cursor = threshold.CStr();
    if (!ZrParseFloat16(&cursor, &probability))
        probability = 0.0f;
    // Written so that NaN also lands in the refusal.
    if (!(probability >= 0.0f && probability <= 1.0f))
        ZR_LOG_ERROR("Invalid value for TriggerProbability, must be between 0.0f and 1.0f\n");
    else
        category.m_fTriggerProbabilityThreshold = probability;
    return true;
}

void LogUninitialisedCategory()
{
    ZR_LOG_ERROR("Uninitalised GeneratedEventCategory during Generated Event XML parsing\n");
}

bool ReadMoodCategory(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node,
                      Manager::LuaGeneratedEventSpecification& s)
{
    auto category = std::make_shared<Manager::MoodEventCategory>();
    bool ok = ReadCategoryAttributes(loader, node, *category);
    const bool hasMin = loader.ReadFloatAttribute(node, g_kText16EventTendencyMin, category->m_fEventTendencyMin,
                                                  REQUIRED);
    const bool hasMax = loader.ReadFloatAttribute(node, g_kText16EventTendencyMax, category->m_fEventTendencyMax,
                                                  REQUIRED);
    ok = ok && hasMin && hasMax;
    if (hasMin && !(category->m_fEventTendencyMin >= 0.0f && category->m_fEventTendencyMin <= 1.0f)) {
        ZR_LOG_ERROR("GeneratedEventCategory EventGoodnessMinimum must have a value between 0.0 and 1.0\n");
        ok = false;
    }
    if (hasMax && !(category->m_fEventTendencyMax >= 0.0f && category->m_fEventTendencyMax <= 1.0f)) {
        ZR_LOG_ERROR("GeneratedEventCategory EventGoodnessMaximum must have a value between 0.0 and 1.0\n");
        ok = false;
    }
    if (!ok) {
        LogUninitialisedCategory();
        return false;
    }
    s.m_kCategory = category;
    return true;
}

bool ReadViceCategory(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node,
                      Manager::LuaGeneratedEventSpecification& s)
{
    auto category = std::make_shared<Manager::ViceEventCategory>();
    bool ok = ReadCategoryAttributes(loader, node, *category);
    ZrString16 minimum, maximum, vice;
    const bool hasMin = loader.ReadAttribute(node, g_kText16ViceMin, minimum, REQUIRED);
    const bool hasMax = loader.ReadAttribute(node, g_kText16ViceMax, maximum, REQUIRED);
    const bool hasVice = loader.ReadAttribute(node, g_kText16Vice, vice, REQUIRED);
    i64 low = 0, high = 0;
    ok = ok && hasMin && hasMax && hasVice && ParseInteger(minimum, &low) && ParseInteger(maximum, &high) &&
         low >= INT32_MIN && low <= INT32_MAX && high >= INT32_MIN && high <= INT32_MAX;
    category->m_eVice = hasVice ? ZrParseViceName(vice) : Vice_Empty;
    if (!ok || category->m_eVice == Vice_Empty) {
        LogUninitialisedCategory();
        return false;
    }
    category->m_iViceMin = i32(low);
    category->m_iViceMax = i32(high);
    s.m_kCategory = category;
    return true;
}

// The element's result is that of its last modifier (true without any).
bool ReadModifiers(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node,
                   std::vector<ZrTimedModifierDescription>& out)
{
    bool result = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (child->GetName() != g_kText16ModifierOnActivate)
            continue;
        ZrTimedModifierDescription description;
        result = ZrTimedModifierDescription::Parse(loader, child, description);
        out.push_back(description);
    }
    return result;
}

// The common part, then the children; a generated-event entry also reads its own children.
bool ReadSpecification(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node,
                       Manager::LuaScheduledEventSpecification& s, Manager::LuaGeneratedEventSpecification* generated)
{
    if (!loader.ReadAttribute(node, g_kText16ScheduledEventName, s.m_strEventName, REQUIRED))
        return false;
    loader.ReadLabelAttribute(node, g_kText16EventGroup, s.m_kEventGroup, OPTIONAL);
    loader.ReadBoolAttribute(node, g_kText16CalendarVisible, s.m_bCalendarVisible, OPTIONAL);
    loader.ReadAttribute(node, g_kText16ScheduledEventType, s.m_strEventType, OPTIONAL);
    ZrString8 key;
    if (loader.ReadStringAttribute(node, g_kText16ScheduledEventUserFriendlyName, key, OPTIONAL))
        s.m_strUserFriendlyName = ZrSettings::GetString16Unsafe(key.CStr());

    bool ok = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        const ZrString16& name = child->GetName();
        if (name == g_kText16SingleEvent)
            ok = ReadSingleEvent(loader, child, s) && ok;
        else if (name == g_kText16TriggerDate)
            ok = ReadTriggerDate(child, s) && ok;
        else if (name == g_kText16TriggerDateDifference)
            ReadTriggerDateDifference(child, s);
        else if (name == g_kText16TriggerLifeTime)
            ok = ReadTriggerLifeTime(child, s) && ok;
        else if (name == g_kText16TriggerCategory)
            ok = ReadTriggerCategory(child, s) && ok;
        else if (generated && name == g_kText16MoodCategory)
            ok = ReadMoodCategory(loader, child, *generated) && ok;
        else if (generated && name == g_kText16ViceCategory)
            ok = ReadViceCategory(loader, child, *generated) && ok;
        else if (generated && name == g_kText16EventModifiers)
            ok = ReadModifiers(loader, child, generated->m_kEventModifiers) && ok;
        else if (generated && name == g_kText16CategoryModifiers)
            ok = ReadModifiers(loader, child, generated->m_kCategoryModifiers) && ok;
    }
    return ok;
}
} // namespace

//-----------------------------------------------------------------------------
// 3. Lists
//-----------------------------------------------------------------------------

ZrXmlScheduledEventManager& ZrXmlScheduledEventManager::Instance()
{
    // Never destroyed: its lists hold strings of the program's allocator, which is gone once static destructors run.
    static ZrXmlScheduledEventManager* s_pInstance = new ZrXmlScheduledEventManager();
    return *s_pInstance;
}

bool ZrXmlScheduledEventManager::Loader::ParseNode(ZrXmlNode* node)
{
    if (node->GetName() == g_kText16ScheduledEventList)
        return m_pManager->ReadList(*this, node);
    return ZrXmlDefinitionsLoader::ParseNode(node);
}

bool ZrXmlScheduledEventManager::LoadFolder(const ZrPath& folder)
{
    m_bLoadTried = true;
    return m_pLoader->LoadFolder(folder, false);
}

void ZrXmlScheduledEventManager::EnsureLoaded()
{
    if (m_bLoadTried || !m_kLists.empty())
        return;
    LoadFolder(ZrPath(EVENTS_FOLDER));
}

void ZrXmlScheduledEventManager::Clear()
{
    m_kLists.clear();
    m_pLoader = std::make_unique<Loader>(this);
    m_bLoadTried = false;
}

bool ZrXmlScheduledEventManager::ReadList(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node)
{
    ZrString16 name;
    bool ok = loader.ReadAttribute(node, g_kText16ScheduledEventListName, name, REQUIRED);
    List* list = ok ? &m_kLists[ZrLabel8(ZrToUtf8(name)).m_uValue] : nullptr;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        std::unique_ptr<LuaScheduledEventSpecification> specification;
        bool read = false;
        if (child->GetName() == g_kText16ScheduledEvent) {
            specification = std::make_unique<LuaScheduledEventSpecification>();
            read = ReadSpecification(loader, child, *specification, nullptr);
        } else if (child->GetName() == g_kText16GeneratedEvent) {
            auto generated = std::make_unique<LuaGeneratedEventSpecification>();
            read = ReadSpecification(loader, child, *generated, generated.get());
            specification = std::move(generated);
        } else {
            continue;
        }
        // From the first failure on, nothing more of this element is kept.
        if (!read)
            ok = false;
        if (!ok || !list)
            continue;
        specification->m_strListName = name;
        Insert(*list, std::move(specification));
    }
    return ok;
}

bool ZrXmlScheduledEventManager::Insert(List& list, std::unique_ptr<LuaScheduledEventSpecification> specification)
{
    const u32 key = ZrLabel8(ZrToUtf8(specification->m_strEventName)).m_uValue;
    if (list.m_kIndex.count(key))
        return false;
    if (list.m_kSpecifications.size() >= MAX_LIST_SPECIFICATIONS) {
        ZR_LOG_ERROR("ZrXmlScheduledEventManager: the list %s is full\n",
                     ZrToUtf8(specification->m_strListName).CStr());
        return false;
    }
    list.m_kIndex.emplace(key, specification.get());
    list.m_kSpecifications.push_back(std::move(specification));
    return true;
}

bool ZrXmlScheduledEventManager::AddSpecification(const LuaScheduledEventSpecification& specification)
{
    return Insert(m_kLists[ZrLabel8(ZrToUtf8(specification.m_strListName)).m_uValue],
                  std::make_unique<LuaScheduledEventSpecification>(specification));
}

bool ZrXmlScheduledEventManager::AddSpecification(const LuaGeneratedEventSpecification& specification)
{
    return Insert(m_kLists[ZrLabel8(ZrToUtf8(specification.m_strListName)).m_uValue],
                  std::make_unique<LuaGeneratedEventSpecification>(specification));
}

const std::vector<std::unique_ptr<ZrXmlScheduledEventManager::LuaScheduledEventSpecification>>*
ZrXmlScheduledEventManager::FindList(ZrLabel8 list) const
{
    const auto found = m_kLists.find(list.m_uValue);
    return found == m_kLists.end() ? nullptr : &found->second.m_kSpecifications;
}

const ZrXmlScheduledEventManager::LuaScheduledEventSpecification*
ZrXmlScheduledEventManager::FindSpecification(ZrLabel8 list, ZrLabel8 eventName) const
{
    const auto found = m_kLists.find(list.m_uValue);
    if (found == m_kLists.end())
        return nullptr;
    const auto spec = found->second.m_kIndex.find(eventName.m_uValue);
    return spec == found->second.m_kIndex.end() ? nullptr : spec->second;
}

const ZrXmlScheduledEventManager::LuaGeneratedEventSpecification*
ZrXmlScheduledEventManager::FindGeneratedSpecification(const ZrStringBase16& eventName) const
{
    const LuaScheduledEventSpecification* found =
        FindSpecification(ZrLabel8(ZrToUtf8(g_kText16GeneratedEvents)), ZrLabel8(ZrToUtf8(eventName)));
    return found && found->IsGenerated() ? static_cast<const LuaGeneratedEventSpecification*>(found) : nullptr;
}

//-----------------------------------------------------------------------------
// 4. Trigger dates and scheduling
//-----------------------------------------------------------------------------

bool ZrXmlScheduledEventManager::FindTriggerDate(const LuaScheduledEventSpecification& s, const ZrDate& searchStart,
                                                 const ZrDate& now, const ZrDate& windowStart,
                                                 const ZrDate& windowEnd, ZrDate* out)
{
    ZrDate cursor = searchStart;
    ZrDate previous;
    bool first = true;
    for (;;) {
        ZrDate candidate = cursor;
        candidate.AddDifference(ZrDateDifference(s.m_iTriggerOffset));
        // Out-of-range pattern values are masked into their fields by the setters.
        if (s.m_iYear != ANY)
            candidate.SetYear(u32(s.m_iYear));
        if (s.m_iMonth != ANY)
            candidate.SetMonth(u32(s.m_iMonth));
        if (s.m_iDay != ANY)
            candidate.SetMonthDay(u32(s.m_iDay));
        if (s.m_iHour != ANY)
            candidate.SetHour(u32(s.m_iHour));
        if (s.m_iMinute != ANY)
            candidate.SetMinute(u32(s.m_iMinute));
        if (s.m_iSecond != ANY)
            candidate.SetSecond(u32(s.m_iSecond));
        cursor.AddDifference(ZrDateDifference(EVENTS_DAY_SECONDS));
        if (candidate < windowStart || candidate > windowEnd)
            return false;
        if (!(candidate < now)) {
            *out = candidate;
            return true;
        }
        // A pattern that fixes the whole date never moves: searching on would not end.
        if ((!first && candidate == previous) || cursor > windowEnd)
            return false;
        previous = candidate;
        first = false;
    }
}

u32 ZrXmlScheduledEventManager::ScheduleList(ZrScheduledEventManager* manager, ZrLabel8 list,
                                             const ZrDate& searchStart, const ZrDate& windowStart,
                                             const ZrDate& windowEnd,
                                             std::vector<ZrScheduledEventInformation*>* collector)
{
    EnsureLoaded();
    const auto found = m_kLists.find(list.m_uValue);
    if (!manager || found == m_kLists.end())
        return 0;
    const ZrDate now = ZrCurrentGameDate();
    // What this manager has already processed never comes due again.
    ZrDate unprocessed = manager->GetLastProcessEventDate();
    unprocessed.AddDifference(ZrDateDifference(1));
    u32 created = 0;
    for (const std::unique_ptr<LuaScheduledEventSpecification>& spec : found->second.m_kSpecifications) {
        // A trigger passed before the day came into play is still due while its allowed time runs: a club day that
        // starts at 9:00 runs the 8:00 check at once instead of putting it off to a morning no day may live.
        ZrDate due = now;
        due.AddDifference(ZrDateDifference(-spec->m_iAllowedTime));
        if (due < unprocessed)
            due = unprocessed;
        if (now < due)
            due = now;
        ZrDate trigger;
        if (!FindTriggerDate(*spec, searchStart, due, windowStart, windowEnd, &trigger))
            continue;
        ZrDate expiry = trigger;
        expiry.AddDifference(ZrDateDifference(spec->m_iAllowedTime));
        const ZrLabel8 target(ZrToUtf8(spec->m_strTargetName));
        ZrRefPtr<ZrScheduledEventInfoScripted> event;
        if (spec->m_strTargetType == g_kText16Entity) {
            auto* entity = new ZrScheduledEventInfoScriptedEntity();
            entity->m_kEntityLabel = target;
            entity->m_kGroupLabel = ZrLabel8(ZrToUtf8(spec->m_strTargetGroup));
            event = entity;
        } else if (spec->m_strTargetType == g_kText16Director || spec->m_strTargetType == g_kText16Component) {
            auto* component = new ZrScheduledEventInfoScriptedComponent();
            component->m_kComponentLabel = target;
            event = component;
        } else if (spec->m_strTargetType == g_kText16Manager) {
            event = new ZrScheduledEventInfoScriptedManager();
        } else {
            continue;
        }
        event->m_Date = trigger;
        event->m_kFinalAllowedRetryDate = expiry;
        event->m_strScheduledEventName = spec->m_strEventName;
        event->m_strScriptName = spec->m_strScriptName;
        event->m_strScriptFunction = spec->m_strScriptFunction;
        event->m_RetryTimeDelay = spec->m_uRetryDelay;
        event->m_strScheduledEventType = spec->m_strEventType;
        event->m_strScheduledEventUserFriendlyName = spec->m_strUserFriendlyName;
        event->m_bCalendarVisible = spec->m_bCalendarVisible;
        event->m_kEventGroup = spec->m_kEventGroup;
        if (manager->HasEquivalentScheduledEvent(event.Get()))
            continue;
        if (collector)
            collector->push_back(event.Get());
        manager->AddScheduledEvent(event.Get());
        ++created;
    }
    return created;
}

namespace
{
// The "Players" members that are player entities, in the squad's order (the director's label order without a squad
// manager), so that the generator's draws come in one order on every run.
std::vector<ZrPlayerBaseEntity*> OrderedPlayers(const ZrGameDirector* director, const ZrComponentsTarget* level)
{
    std::vector<ZrEntity*> members;
    director->GetEntitiesInGroup(ZrLabel8("Players"), members, true);
    std::vector<ZrPlayerBaseEntity*> players;
    for (ZrEntity* member : members) {
        if (ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(member))
            players.push_back(player);
    }
    const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    if (!squad)
        return players;
    // Each player's roster place is found once, not at every comparison of the sort.
    const u32 roster = squad->GetNumPlayers();
    std::vector<std::pair<u32, ZrPlayerBaseEntity*>> ranked;
    ranked.reserve(players.size());
    for (ZrPlayerBaseEntity* player : players) {
        u32 rank = 0;
        while (rank < roster && squad->GetPlayerAt(rank) != player)
            ++rank;
        ranked.emplace_back(rank, player);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < ranked.size(); ++i)
        players[i] = ranked[i].second;
    return players;
}
} // namespace

ZrLabel8 ZrXmlScheduledEventManager::LabelOfText(const ZrStringBase16& text)
{
    // Both hashes stop at the first zero unit, and an ASCII unit is its own UTF-8 byte.
    const char16_t* units = text.CStr();
    const u32 length = text.Length();
    for (u32 i = 0; units && i < length && units[i] != 0; ++i) {
        if (units[i] >= 0x80)
            return ZrLabel8(ZrToUtf8(text));
    }
    return ZrLabel8::FromValue(ZrLabel16(text).m_uValue);
}

void ZrXmlScheduledEventManager::FillGeneratedEvents(ZrEventGenerator* generator, ZrLabel8 list)
{
    EnsureLoaded();
    const auto found = m_kLists.find(list.m_uValue);
    if (!generator || found == m_kLists.end())
        return;
    const ZrGameDirector* director = ZrGameDirector::FindInLevel(generator->GetLevel());
    if (!director)
        return;
    // Adding probabilities changes neither the director's players nor the roster: ordered once for every entry.
    const std::vector<ZrPlayerBaseEntity*> players = OrderedPlayers(director, generator->GetLevel());
    const ZrLabel8 generatedEvents = LabelOfText(g_kText16GeneratedEvents);
    const ZrConstString16 none(u"None");
    std::vector<const LuaGeneratedEventSpecification*> generated;
    for (const std::unique_ptr<LuaScheduledEventSpecification>& spec : found->second.m_kSpecifications) {
        // A list name of the very text has its label: only another text is labelled.
        if (!spec->IsGenerated() || spec->m_strTargetType != g_kText16Entity ||
            (!SameText(spec->m_strListName, g_kText16GeneratedEvents) &&
             LabelOfText(spec->m_strListName) != generatedEvents))
            continue;
        if (!(spec->m_strTargetName == none))
            spec->m_strTargetName = ZrString16(u"None");
        generated.push_back(static_cast<const LuaGeneratedEventSpecification*>(spec.get()));
    }
    // Player by player: the records come in player order and each holds its entries in list order, as a walk
    // entry by entry would make them.
    generator->AddProbabilities(players, generated);
}
