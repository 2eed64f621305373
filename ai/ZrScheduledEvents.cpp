// ZrScheduledEvents: the event records and the date-ordered set.
#include "ai/ZrScheduledEvents.h"

#include "ai/ZrGameplayScriptCall.h"
#include "core/ZrLogger.h"

ZrScheduledEventInformation::ZrScheduledEventInformation(const ZrDate& date, const ZrStringBase16& name,
                                                         ZrLabel8 group, bool calendarVisible,
                                                         const ZrStringBase16& userFriendlyName,
                                                         const ZrStringBase16& type,
                                                         const ZrDate& finalAllowedRetryDate, u32 retryTimeDelay)
    : m_Date(date), m_bCalendarVisible(calendarVisible), m_strScheduledEventUserFriendlyName(userFriendlyName),
      m_strScheduledEventType(type), m_strScheduledEventName(name), m_kEventGroup(group),
      m_kFinalAllowedRetryDate(finalAllowedRetryDate), m_RetryTimeDelay(retryTimeDelay)
{
}

ZrScheduledEventInfoScripted::ZrScheduledEventInfoScripted(
    const ZrDate& date, const ZrStringBase16& name, ZrLabel8 group, bool calendarVisible,
    const ZrStringBase16& userFriendlyName, const ZrStringBase16& type, const ZrDate& finalAllowedRetryDate,
    u32 retryTimeDelay, const ZrStringBase16& scriptName, const ZrStringBase16& scriptFunction)
    : ZrScheduledEventInformation(date, name, group, calendarVisible, userFriendlyName, type, finalAllowedRetryDate,
                                  retryTimeDelay),
      m_strScriptName(scriptName), m_strScriptFunction(scriptFunction)
{
}

namespace
{
bool IsLuaIdentifier(const ZrStringBase16& text)
{
    if (text.IsEmpty())
        return false;
    for (u32 i = 0; i < text.Length(); ++i) {
        const char16_t c = text[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        if (!letter && !(i > 0 && c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}
} // namespace

bool ZrScheduledEventInfoScripted::IsSafe() const
{
    if (!IsLuaIdentifier(m_strScriptFunction)) {
        ZR_LOG_ERROR("Scheduled event %s: '%s' is not a script function name\n",
                     ZrNarrow(m_strScheduledEventName).CStr(), ZrNarrow(m_strScriptFunction).CStr());
        return false;
    }
    // The resolver logs the refused path itself.
    return ZrGameplayScript::ResolvePath(ZrPath(m_strScriptName)).IsValid();
}

ZrRefPtr<ZrScriptObject> ZrScheduledEventInfoScripted::GetScript() const
{
    return ZrGameplayScript::GetScript(ZrPath(m_strScriptName));
}

void ZrScheduledEvents::Add(ZrScheduledEventInformation* event)
{
    if (!event)
        return;
    // After every event of the same date.
    auto at = m_GroupOfEvents.begin();
    while (at != m_GroupOfEvents.end() && (*at)->m_Date <= event->m_Date)
        ++at;
    m_GroupOfEvents.insert(at, ZrRefPtr<ZrScheduledEventInformation>(event));
}

bool ZrScheduledEvents::Remove(ZrScheduledEventInformation* event)
{
    for (auto at = m_GroupOfEvents.begin(); at != m_GroupOfEvents.end(); ++at) {
        if (at->Get() == event) {
            m_GroupOfEvents.erase(at);
            return true;
        }
    }
    return false;
}
