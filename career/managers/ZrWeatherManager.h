// ZrWeatherManager: the level component that decides, at each attach, the season, the weather and the 24 hourly
// temperatures of the game day from the climate tables of five zones read from CSV files; the game's weather source.
#pragma once

#include "core/ZrRandomizer.h"
#include "core/ZrString.h"
#include "data/ZrGameStateProvider.h"
#include "data/ZrWeatherTypes.h"
#include "scene/ZrComponent.h"

class ZrLevel;
class ZrPath;

class ZrWeatherManager : public ZrLevelComponent, public ZrWeatherSource
{
public:
    static constexpr u32 ZONE_COUNT = 5;
    static constexpr u32 MONTH_COUNT = 12;
    static constexpr u32 WEATHER_COUNT = 6;
    static constexpr u32 HOUR_COUNT = 24;
    static constexpr u32 DEFAULT_ZONE = 3;
    // A climate file is a header and twelve short lines; anything larger is refused.
    static constexpr u32 MAX_FILE_BYTES = 64 * 1024;

    enum EClimateFile : u32
    {
        FILE_WEIGHTS = 0,
        FILE_TEMPERATURES = 1,
        FILE_SEASONS = 2,
    };

    // Process-wide tables shared by every instance.
    struct ClimateTables
    {
        u32 m_aSeasons[ZONE_COUNT][MONTH_COUNT];
        i8 m_aTemperatures[ZONE_COUNT][MONTH_COUNT][2];
        f32 m_aWeights[ZONE_COUNT][MONTH_COUNT][WEATHER_COUNT];
    };

    ZrWeatherManager();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ClimateTables& GetTables();
    static void ClearTables();
    // The five weight files, then the temperatures, then the seasons; missing files log and leave their table.
    static void LoadTables();
    // One file's text; zone is used by the weight files only. False when fewer than twelve month lines follow.
    static bool ParseClimateText(const char* text, u32 size, u32 kind, u32 zone);
    static bool LoadClimateFile(const ZrPath& path, u32 kind, u32 zone);
    // Logs every spring or summer month of a zone that may snow.
    static void CheckTables();
    // Every zone and month of the tables takes the season and only the weather; from the next attach.
    static void ForceSeasonAndWeather(u32 season, u32 weather);

    // Steps 1 to 3 of the attach for a month from 0; the day's weather is written to the weather lines' settings.
    void DecideDay(u32 month);
    // Rain (rainy, stormy), fog, snow and clouds (every weather with a cover) at 1, the others at 0.
    static void WriteWeatherLines(u32 weather);
    // The temperatures of the day from the two extreme hours and their temperatures (lower at firstHour).
    void SetDayTemperatures(f32 firstHour, f32 secondHour, f32 low, f32 high);

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // The climate of the user's club's nation, or in the level labelled "Match" of his next opponent's; false when
    // there is no such squad or its nation's climate is not a zone.
    static bool FindClimateZone(const ZrLevel* level, u32* zone);
    // The object's post-load step: both generators continue the saved sequences.
    void RestoreGenerators();

    // The entry at position iteration of a comma-separated list of integers; false when there is none.
    static bool GetOverride(const ZrStringBase8& list, u32 iteration, i32* out);

    u32 GetWeatherKind() override { return m_eWeather; }
    f32 GetTemperature() override;
    // The temperature of the date's hour.
    f32 GetTemperatureCelsius(const ZrDate& date) const;
    f32 GetTemperatureAtHour(u32 hour) const { return hour < HOUR_COUNT ? m_fTemperatureCelsius[hour] : 0.0f; }
    u32 GetWeather() const { return m_eWeather; }
    u32 GetSeason() const { return m_eSeason; }
    void SetClimateZone(u32 zone) { m_uClimateZone = zone < ZONE_COUNT ? zone : m_uClimateZone; }
    u32 GetClimateZone() const { return m_uClimateZone; }

    ZrWeatherTypes::Season m_eSeason = ZrWeatherTypes::SEASON_SUMMER;
    ZrWeatherTypes::Weather m_eWeather = ZrWeatherTypes::WEATHER_CLEAR_SKY;
    f32 m_fTemperatureCelsius[HOUR_COUNT] = {};
    u32 m_uIteration = 0;
    i32 m_iRandomTemperatureInitialSeed = 0;
    i32 m_iRandomZoneInitialSeed = 0;

private:
    f32 DrawTemperatureFloat();

    u32 m_uClimateZone = DEFAULT_ZONE;
    bool m_bPickerSeeded = false;
    bool m_bTemperatureSeeded = false;
    ZrRandUint m_kTemperatureGenerator;
    ZrWeightedRandom m_kPicker;
};
