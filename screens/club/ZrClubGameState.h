// ZrClubGameState: the game's answers to the data model's game-state questions: day flags kept from the day events,
// and the clock, weather, match and statistics of the sources the game installs.
#pragma once

#include "data/ZrGameStateProvider.h"
#include "rtti/ZrDelegateSet.h"

class ZrEventMessage;

class ZrClubGameState : public ZrGameStateProvider
{
public:
    // Subscribes to the four day events by name when the events manager runs; reports go to the career context.
    ZrClubGameState();
    ~ZrClubGameState() override;
    ZrClubGameState(const ZrClubGameState&) = delete;
    ZrClubGameState& operator=(const ZrClubGameState&) = delete;

    bool IsMatchDay() override { return m_bMatchDay; }
    bool IsPlaygroundDay() override { return m_bPlaygroundDay; }
    void SetTimeSource(ZrGameTimeSource* source) override { m_pTime = source; }
    void SetWeatherSource(ZrWeatherSource* source) override { m_pWeather = source; }
    void SetMatchSource(ZrMatchSource* source) override { m_pMatch = source; }
    void SetReportTarget(ZrReportTarget* target) override { m_pReport = target; }
    // 1970-01-01 00:00 without a time source.
    ZrDate* GetCurrentDate(ZrDate* out) override;
    f32 GetGameTime() override;
    i32 GetSeasonYear() override;
    // CLEAR and 0 degrees without a weather source.
    u32 GetWeatherKind() override;
    f32 GetTemperature() override;
    f32 GetMatchClock() override;
    void SetMatchClock(f32 seconds) override;
    void SetMatchPlayed() override { m_bMatchPlayed = true; }
    bool IsMatchPlayed() override { return m_bMatchPlayed; }
    bool IsMatchInProgress() override;
    void Reset() override;
    bool IsActive() override { return m_bActive; }
    void Report(u32 code, f32 value) override;
    void ReportValue(u32 code) override;

    // The game's current objects say whether the club is active; the flag is theirs to set.
    void SetActive(bool active) { m_bActive = active; }

    // The day events' handlers.
    void OnStartOfMatchDay();
    void OnStartOfPlaygroundDay();
    void OnEndOfDay();

private:
    static void OnEvent(void* object, const ZrEventMessage& message);

    ZrGameTimeSource* m_pTime = nullptr;
    ZrWeatherSource* m_pWeather = nullptr;
    ZrMatchSource* m_pMatch = nullptr;
    ZrReportTarget* m_pReport = nullptr;
    f32 m_fStoredMatchClock = 0.0f;
    bool m_bMatchDay = false;
    bool m_bPlaygroundDay = false;
    bool m_bMatchPlayed = false;
    bool m_bActive = false;
    bool m_bSubscribed = false;
};
