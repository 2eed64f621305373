// ZrGameStateProvider: what the data model asks of the running game (day kind, clock, weather, match, statistics),
// as an interface the game implements, so that the data model never includes the game.
#pragma once

#include "core/ZrDate.h"
#include "platform/ZrTypes.h"

// Base of the objects a ZrDataServiceHolder keeps; destroying the holder destroys the service through it.
class ZrDataService
{
public:
    virtual ~ZrDataService() = default;
};

// The sources the game installs; narrow so that the data model and its tests need none of the game's classes.
class ZrGameTimeSource
{
public:
    virtual ~ZrGameTimeSource() = default;
    virtual ZrDate GetDate() = 0;
    virtual f32 GetGameTime() = 0;
    virtual i32 GetSeasonYear() = 0;
};

class ZrWeatherSource
{
public:
    virtual ~ZrWeatherSource() = default;
    // 0 CLEAR ... 5 SNOWY
    virtual u32 GetWeatherKind() = 0;
    // Temperature of the current hour of the current weather.
    virtual f32 GetTemperature() = 0;
};

class ZrMatchSource
{
public:
    // States FIRST_RUNNING_STATE .. LAST_RUNNING_STATE are the ones in which the match is being played.
    static constexpr u32 FIRST_RUNNING_STATE = 4;
    static constexpr u32 LAST_RUNNING_STATE = 33;
    static bool IsRunningState(u32 state) { return state >= FIRST_RUNNING_STATE && state <= LAST_RUNNING_STATE; }

    virtual ~ZrMatchSource() = default;
    virtual f32 GetMatchClock() = 0;
    virtual void SetMatchClock(f32 seconds) = 0;
    virtual u32 GetMatchState() = 0;
};

class ZrReportTarget
{
public:
    virtual ~ZrReportTarget() = default;
    virtual void Report(u32 code, f32 value) = 0;
    virtual void ReportValue(u32 code) = 0;
};

// Slot order is kept as the data model's callers know it.
class ZrGameStateProvider : public ZrDataService
{
public:
    virtual bool IsMatchDay() = 0;
    virtual bool IsPlaygroundDay() = 0;
    virtual void SetTimeSource(ZrGameTimeSource* source) = 0;
    virtual void SetWeatherSource(ZrWeatherSource* source) = 0;
    // Forgotten at every start and end of a day.
    virtual void SetMatchSource(ZrMatchSource* source) = 0;
    virtual void SetReportTarget(ZrReportTarget* target) = 0;
    // Fills out with the current game date and answers out.
    virtual ZrDate* GetCurrentDate(ZrDate* out) = 0;
    virtual f32 GetGameTime() = 0;
    virtual i32 GetSeasonYear() = 0;
    virtual u32 GetWeatherKind() = 0;
    virtual f32 GetTemperature() = 0;
    // The match source's clock in seconds, or a stored clock without a match source.
    virtual f32 GetMatchClock() = 0;
    virtual void SetMatchClock(f32 seconds) = 0;
    virtual void SetMatchPlayed() = 0;
    virtual bool IsMatchPlayed() = 0;
    // True when the match is marked played, else whether the match source is running; false without one.
    virtual bool IsMatchInProgress() = 0;
    // Clears both day flags, the stored clock and the played mark.
    virtual void Reset() = 0;
    virtual bool IsActive() = 0;
    virtual void Report(u32 code, f32 value) = 0;
    virtual void ReportValue(u32 code) = 0;

    // The hour of the current game date is at least ZR_ENVIRONMENTSTATUSMANAGER_NIGHTTIME.
    bool IsNight();
};

// ZR_ENVIRONMENTSTATUSMANAGER_NIGHTTIME: the first hour of the night (default 18); the season reads it too.
extern u32 g_uEnvironmentStatusManagerNightTime;
