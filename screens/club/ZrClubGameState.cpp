// ZrClubGameState: the game's answers to the data model's game-state questions: day flags kept from the day events,
// and the clock, weather, match and statistics of the sources the game installs.
#include "screens/club/ZrClubGameState.h"

#include "club/progress/ZrCareerContext.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"

#include <cstring>

namespace
{
// Subscribed by name, so that the day cycle's owner declares them once.
const char* const s_apDayEvents[4] = {"ZR_GAME_START_OF_MATCH_DAY", "ZR_GAME_START_OF_PLAYGROUND_DAY",
                                      "ZR_GAME_END_OF_MATCH_DAY", "ZR_GAME_END_OF_PLAYGROUND_DAY"};
} // namespace

ZrClubGameState::ZrClubGameState()
{
    // The match simulator's reports become edits of the career statistics.
    m_pReport = &ZrCareerContext::Get();
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events)
        return;
    for (const char* label : s_apDayEvents) {
        if (ZrEventId* id = events->GetEventIdByLabel(label))
            events->Subscribe(id, ZrEventDelegate{this, &ZrClubGameState::OnEvent});
    }
    m_bSubscribed = true;
}

ZrClubGameState::~ZrClubGameState()
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!m_bSubscribed || !events)
        return;
    for (const char* label : s_apDayEvents) {
        if (ZrEventId* id = events->GetEventIdByLabel(label))
            events->Unsubscribe(id, ZrEventDelegate{this, &ZrClubGameState::OnEvent});
    }
}

void ZrClubGameState::OnEvent(void* object, const ZrEventMessage& message)
{
    auto* self = static_cast<ZrClubGameState*>(object);
    const ZrEventId* id = message.GetEventId();
    const char* label = id ? id->GetLabel() : "";
    if (std::strcmp(label, s_apDayEvents[0]) == 0)
        self->OnStartOfMatchDay();
    else if (std::strcmp(label, s_apDayEvents[1]) == 0)
        self->OnStartOfPlaygroundDay();
    else
        self->OnEndOfDay();
}

void ZrClubGameState::OnStartOfMatchDay()
{
    m_bMatchDay = true;
    m_bPlaygroundDay = false;
    m_pMatch = nullptr;
}

void ZrClubGameState::OnStartOfPlaygroundDay()
{
    m_bPlaygroundDay = true;
    m_bMatchDay = false;
    m_pMatch = nullptr;
}

void ZrClubGameState::OnEndOfDay()
{
    Reset();
    m_pMatch = nullptr;
}

ZrDate* ZrClubGameState::GetCurrentDate(ZrDate* out)
{
    *out = m_pTime ? m_pTime->GetDate() : ZrDate(1970, 1, 1);
    return out;
}

f32 ZrClubGameState::GetGameTime()
{
    return m_pTime ? m_pTime->GetGameTime() : 0.0f;
}

i32 ZrClubGameState::GetSeasonYear()
{
    return m_pTime ? m_pTime->GetSeasonYear() : 1970;
}

u32 ZrClubGameState::GetWeatherKind()
{
    return m_pWeather ? m_pWeather->GetWeatherKind() : 0;
}

f32 ZrClubGameState::GetTemperature()
{
    return m_pWeather ? m_pWeather->GetTemperature() : 0.0f;
}

f32 ZrClubGameState::GetMatchClock()
{
    return m_pMatch ? m_pMatch->GetMatchClock() : m_fStoredMatchClock;
}

void ZrClubGameState::SetMatchClock(f32 seconds)
{
    if (m_pMatch)
        m_pMatch->SetMatchClock(seconds);
    else
        m_fStoredMatchClock = seconds;
}

bool ZrClubGameState::IsMatchInProgress()
{
    if (m_bMatchPlayed)
        return true;
    return m_pMatch && ZrMatchSource::IsRunningState(m_pMatch->GetMatchState());
}

void ZrClubGameState::Reset()
{
    m_bMatchDay = false;
    m_bPlaygroundDay = false;
    m_fStoredMatchClock = 0.0f;
    m_bMatchPlayed = false;
}

void ZrClubGameState::Report(u32 code, f32 value)
{
    if (m_pReport)
        m_pReport->Report(code, value);
}

void ZrClubGameState::ReportValue(u32 code)
{
    if (m_pReport)
        m_pReport->ReportValue(code);
}
