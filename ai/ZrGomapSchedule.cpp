// ZrGomapSchedule: the entries of the "Schedule" elements as goal modifiers, the one in force at a time of day and
// the library.
#include "ai/ZrGomapSchedule.h"

#include "ai/ZrTimedModifiers.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "core/ZrText.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
const ZrConstString16 SCHEDULE_NODE_SCHEDULE(u"Schedule");
const ZrConstString16 SCHEDULE_NODE_MODIFIER(u"Modifier");
const ZrConstString16 SCHEDULE_ATTRIBUTE_NAME(u"Name");
const ZrConstString16 SCHEDULE_ATTRIBUTE_GOAL(u"Goal");
const ZrConstString16 SCHEDULE_ATTRIBUTE_START(u"Start");
const ZrConstString16 SCHEDULE_ATTRIBUTE_END(u"End");
const ZrConstString16 SCHEDULE_ATTRIBUTE_FUNCTION(u"Function");

// One piece of a time of day: an unsigned 32-bit decimal number, so "08" is eight hours (a radix guessed from a
// leading zero would read it as octal and stop at the 8).
bool ReadPiece(const char16_t* begin, const char16_t* end, u64& value)
{
    ZrString16 piece;
    for (const char16_t* c = begin; c != end; ++c)
        piece.AppendChar(*c);
    const char16_t* cursor = piece.CStr();
    bool negative = false;
    return ZrParseInteger16(&cursor, &value, &negative, 10) && !negative && value <= 0xFFFFFFFFull;
}
void BuildSchedule(ZrRttiGenericClass* type)
{
    using S = ZrGomapSchedule;
    ZrRttiRegisterMethod<S, &S::GetScheduleEntryTimeStart>(type, "GetScheduleEntryTimeStart");
    ZrRttiRegisterMethod<S, &S::GetScheduleEntryTimeEnd>(type, "GetScheduleEntryTimeEnd");
}
} // namespace

// Schedules live in their library; scripts reach them through their planners.
ZR_RTTI_DEFINE_CLASS(ZrGomapSchedule, "ZrGomapSchedule", ZrGomapGoalModifiers, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrGomapSchedule, ZR_RTTI_FLAGS_NEVER_CREATED, BuildSchedule)

const ZrTimedModifier* ZrGomapSchedule::FindModifierAt(const ZrDate& date) const
{
    const f32 t = SecondsSinceMidnight(date);
    const ZrTimedModifier* found = nullptr;
    for (u32 g = 0; g < GetGoalCount(); ++g) {
        const ZrTimedModifier* active = GetGoalModifiersAt(g)->GetSingleActive(t);
        if (!active)
            continue;
        if (!found)
            found = active;
        else
            ZR_LOG_ERROR("%s", "Multiple schedule modifiers at the same time\n");
    }
    return found;
}

void ZrGomapSchedule::CollectModifiersAt(const ZrDate& date, std::vector<const ZrTimedModifier*>& out) const
{
    const f32 t = SecondsSinceMidnight(date);
    for (u32 g = 0; g < GetGoalCount(); ++g) {
        const ZrTimedModifiersCollection* modifiers = GetGoalModifiersAt(g);
        for (u32 i = 0; i < modifiers->GetCount(); ++i) {
            if (modifiers->GetAt(i)->IsActive(t))
                out.push_back(modifiers->GetAt(i));
        }
    }
}

const ZrTimedModifier* ZrGomapSchedule::FindByName(ZrLabel8 name) const
{
    for (u32 g = 0; g < GetGoalCount(); ++g) {
        if (const ZrTimedModifier* found = GetGoalModifiersAt(g)->FindByName(name))
            return found;
    }
    return nullptr;
}

f32 ZrGomapSchedule::GetScheduleEntryTimeStart(ZrLabel8 name) const
{
    const ZrTimedModifier* found = FindByName(name);
    return found ? found->m_fStartTime : -1.0f;
}

f32 ZrGomapSchedule::GetScheduleEntryTimeEnd(ZrLabel8 name) const
{
    const ZrTimedModifier* found = FindByName(name);
    return found ? found->m_fEndTime : -1.0f;
}

u32 ZrGomapSchedule::GetModifierCount() const
{
    u32 count = 0;
    for (u32 g = 0; g < GetGoalCount(); ++g)
        count += GetGoalModifiersAt(g)->GetCount();
    return count;
}

ZrDate ZrGomapSchedule::SetTimeOfDay(const ZrDate& date, f32 seconds)
{
    const u32 whole = seconds <= 0.0f ? 0u : seconds >= SECONDS_PER_DAY ? 86399u : u32(seconds);
    // The same day's index with the new seconds: what SetDate makes of the day's own fields, without taking the
    // index apart and putting it together again (the HUD's bar asks every game minute).
    return ZrDate::FromPacked((static_cast<u64>(date.Date()) << ZrDate::INDEX_SHIFT) | whole);
}

//-----------------------------------------------------------------------------
// Library
//-----------------------------------------------------------------------------

ZrGomapSchedulesLibrary& ZrGomapSchedulesLibrary::Get()
{
    // Never destroyed: its texts come from the program's allocator, which is gone when static objects die.
    static ZrGomapSchedulesLibrary* s_pLibrary = new ZrGomapSchedulesLibrary();
    return *s_pLibrary;
}

bool ZrGomapSchedulesLibrary::Load(const ZrPath& path)
{
    return LoadXmlFile(path, true);
}

const ZrGomapSchedule* ZrGomapSchedulesLibrary::Find(ZrLabel8 name) const
{
    for (const ZrGomapSchedule& schedule : m_kSchedules) {
        if (schedule.m_kName == name)
            return &schedule;
    }
    return nullptr;
}

bool ZrGomapSchedulesLibrary::ParseTimeOfDay(const ZrStringBase16& text, f32& seconds)
{
    seconds = 0.0f;
    const char16_t* begin = text.CStr();
    const char16_t* colon = begin;
    while (*colon && *colon != u':')
        ++colon;
    const char16_t* second = *colon ? colon + 1 : nullptr;
    const char16_t* end2 = second;
    if (second) {
        while (*end2 && *end2 != u':')
            ++end2;
        if (*end2) {
            ZR_LOG_ERROR("%s", "Invalid Time XML Attribute\n");
            return true;
        }
    }
    u64 hours = 0, minutes = 0;
    if (!ReadPiece(begin, colon, hours) || (second && !ReadPiece(second, end2, minutes)))
        return false;
    // A time of day never lies past midnight: a larger one would make an entry longer than the day.
    const u64 total = hours * 3600 + minutes * 60;
    if (total > u64(ZrGomapSchedule::SECONDS_PER_DAY))
        return false;
    seconds = f32(total);
    return true;
}

bool ZrGomapSchedulesLibrary::ParseNode(ZrXmlNode* node)
{
    if (!node || !(node->GetName() == SCHEDULE_NODE_SCHEDULE))
        return ZrXmlDefinitionsLoader::ParseNode(node);
    ZrGomapSchedule schedule;
    ZrString16 name;
    if (node->GetAttribute(SCHEDULE_ATTRIBUTE_NAME, name))
        schedule.m_kName = ZrLabel8(ZrToUtf8(name));
    bool ok = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (!(child->GetName() == SCHEDULE_NODE_MODIFIER)) {
            ZR_LOG_WARNING("%s", "Invalid Gomap Schedule Xml Node\n");
            ok = false;
            continue;
        }
        ZrString8 entryName, goal;
        ZrString16 start, end, function;
        ReadStringAttribute(child, SCHEDULE_ATTRIBUTE_NAME, entryName, ATTRIBUTE_OPTIONAL);
        f32 from = 0.0f, to = 0.0f;
        ZrTimedModifierDescription description;
        const bool valid = ReadStringAttribute(child, SCHEDULE_ATTRIBUTE_GOAL, goal, ATTRIBUTE_REQUIRED) &&
                           ReadAttribute(child, SCHEDULE_ATTRIBUTE_START, start, ATTRIBUTE_REQUIRED) &&
                           ReadAttribute(child, SCHEDULE_ATTRIBUTE_END, end, ATTRIBUTE_REQUIRED) &&
                           ReadAttribute(child, SCHEDULE_ATTRIBUTE_FUNCTION, function, ATTRIBUTE_REQUIRED) &&
                           ParseTimeOfDay(start, from) && ParseTimeOfDay(end, to) &&
                           ZrTimedModifierDescription::Parse(*this, child, description);
        if (!valid) {
            ZR_LOG_ERROR("%s", "Error parsing timed modifier\n");
            ok = false;
            continue;
        }
        // The window's parts: across midnight the evening part, then the morning part when it lasts.
        f32 parts[2][2] = {{from, to}, {0.0f, 0.0f}};
        u32 partCount = 1;
        if (to < from) {
            parts[0][1] = ZrGomapSchedule::SECONDS_PER_DAY;
            if (to > 0.0f) {
                parts[1][1] = to;
                partCount = 2;
            }
        }
        const ZrLabel8 goalLabel(goal);
        for (u32 p = 0; p < partCount; ++p) {
            ZrTimedModifierDescription part;
            part.m_kName = ZrLabel8(entryName);
            part.m_eFunction = description.m_eFunction;
            part.m_eExpireMode = description.m_eExpireMode;
            part.m_afParameters[0] = description.m_afParameters[0];
            part.m_afParameters[1] = description.m_afParameters[1];
            // A function that makes no modifier ("Constant") keeps its window as one that leaves the goal's value
            // as it is: the phases of a day are such windows.
            if (part.m_eFunction == ZrTimedModifierDescription::FUNCTION_NONE) {
                part.m_eFunction = ZrTimedModifierDescription::FUNCTION_MULADD;
                part.m_afParameters[0] = 1.0f;
                part.m_afParameters[1] = 0.0f;
            }
            part.m_eStartTimeMode = ZrTimedModifierDescription::START_ABSOLUTE;
            part.m_fStartTime = parts[p][0];
            part.m_fMinDuration = part.m_fMaxDuration = parts[p][1] - parts[p][0];
            ZrRefPtr<ZrTimedModifier> modifier = ZrTimedModifier::CreateFromDescription(part, 0.0f, 0.0f);
            if (modifier)
                schedule.AddModifier(goalLabel, modifier.Get(), false);
        }
    }
    if (!ok)
        return false;
    for (ZrGomapSchedule& known : m_kSchedules) {
        if (known.m_kName == schedule.m_kName) {
            known = schedule;
            return true;
        }
    }
    m_kSchedules.push_back(schedule);
    return true;
}
