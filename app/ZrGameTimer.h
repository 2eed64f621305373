// ZrGameTimer: the game's calendar clock: level steps become game seconds at the speed of the current mode (club
// grounds, match, slow motion, real time), and game seconds become dates from a start date; it also holds the
// season's first and last dates.
#pragma once

#include "core/ZrDate.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiGenericType.h"

class ZrGameTimer : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EGameTimeFactor : u32
    {
        GAME_TIME_FACTOR_NORMAL = 0,
        GAME_TIME_FACTOR_MATCH = 1,
        GAME_TIME_FACTOR_MATCH_SLOW_MOTION = 2,
        GAME_TIME_FACTOR_REALISTIC = 3,
    };

    // The key under which the game's application keeps the timer.
    static const char16_t* const NAME; // "GameTimer"

    // Unless paused: game time += factor x dt, real time += dt.
    void Advance(f32 dt);
    // The factor of the current mode, read from the settings now; an unknown mode logs and runs at NORMAL's.
    f32 GetTimeFactor() const;
    f32 GetSeconds() const { return m_fGameTimeInSeconds; }
    f32 GetRealSeconds() const { return m_fRealTimeInSeconds; }
    // Also while paused.
    void AddSeconds(f32 seconds) { m_fGameTimeInSeconds += seconds; }
    // The start date moved by the game time; computed once per game time.
    ZrDate GetDate();
    // A jump of the clock (a skipped phase, a placed day), not a step of play: it counts one more jump.
    void SetDate(const ZrDate& date);
    // How often the clock has jumped; what follows the players' motion takes no motion from a step holding a jump.
    u32 GetJumpCount() const { return m_uJumpCount; }
    void SetStartDate(const ZrDate& date) { m_kStartDate = date; }
    const ZrDate& GetStartDate() const { return m_kStartDate; }
    const ZrDate& GetFirstSeasonDate() const { return m_kFirstSeasonDate; }
    const ZrDate& GetLastSeasonDate() const { return m_kLastSeasonDate; }
    void SetFirstSeasonDate(const ZrDate& date) { m_kFirstSeasonDate = date; }
    void SetLastSeasonDate(const ZrDate& date) { m_kLastSeasonDate = date; }
    void SetGameTimeFactor(EGameTimeFactor mode) { m_eGameTimeFactor = mode; }
    EGameTimeFactor GetGameTimeFactor() const { return m_eGameTimeFactor; }
    void SetPaused(bool paused) { m_bPaused = paused; }
    bool IsPaused() const { return m_bPaused; }
    // Seconds from the start date to 00:00:00 of the cached date's day.
    f32 GetCurrentDayStart() const;
    // The season tests read the date of the last GetDate.
    bool IsNextSeasonStarting() const;
    bool IsEndOfSeason() const;
    bool IsFirstDayOfSeason() const;
    // The year in which the season began: the last season date's year minus 1.
    i32 GetSeasonYear() const;

    f32 m_fGameTimeInSeconds = 0.0f;
    f32 m_fRealTimeInSeconds = 0.0f;
    ZrDate m_kStartDate = ZrDate::FromPacked(0);
    ZrDate m_kFirstSeasonDate;
    ZrDate m_kLastSeasonDate;
    ZrDate m_kCachedDate;
    f32 m_fCachedGameTime = -1.0f;
    EGameTimeFactor m_eGameTimeFactor = GAME_TIME_FACTOR_NORMAL;
    bool m_bPaused = false;
    u32 m_uJumpCount = 0;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrGameTimer::EGameTimeFactor);
