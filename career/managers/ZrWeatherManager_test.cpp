// ZrWeatherManager_test: climate files, overrides, the weather pick and the hourly temperatures.
#include "career/managers/ZrWeatherManager.h"

#include "career/settings/ZrCareerManagerSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCareerClub.h"
#include "world/ZrWeatherLine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class WeatherManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrRandomizer::SeedAll();
        ZrWeatherManager::ClearTables();
    }
    void TearDown() override
    {
        SetList("WEATHER_MANAGER_DEFAULT_SEASONS", "");
        SetList("WEATHER_MANAGER_DEFAULT_WEATHERS", "");
        SetList("WEATHER_MANAGER_DEFAULT_MIN_TEMPERATURES", "");
        SetList("WEATHER_MANAGER_DEFAULT_MAX_TEMPERATURES", "");
        ZrWeatherManager::ClearTables();
    }
    static void SetList(const char* key, const char* value)
    {
        ASSERT_TRUE(ZrSettings::SetStringValue(key, ZrSettings::RIGHTS_CONFIG, ZrConstString8(value)));
    }
    static bool Parse(const std::string& text, u32 kind, u32 zone = 0)
    {
        return ZrWeatherManager::ParseClimateText(text.data(), static_cast<u32>(text.size()), kind, zone);
    }
    // A header and twelve lines of the same cells.
    static std::string File(const std::string& cells)
    {
        std::string text = "Month,A,B,C,D,E\r\n";
        for (u32 m = 0; m < 12; ++m)
            text += "M" + std::to_string(m) + "," + cells + "\r\n";
        return text;
    }
};
} // namespace

TEST_F(WeatherManagerTest, TemperaturesFollowTheTwoExtremes)
{
    ZrWeatherManager manager;
    manager.SetDayTemperatures(4.0f, 16.0f, 5.0f, 15.0f);
    struct Row
    {
        u32 m_uHour;
        f32 m_fCelsius;
    };
    const Row rows[] = {{10, 10.0f}, {22, 10.0f}, {1, 7.5f}, {4, 5.0f}, {16, 15.0f}, {0, 8.333333f}};
    for (const Row& row : rows)
        EXPECT_NEAR(manager.GetTemperatureAtHour(row.m_uHour), row.m_fCelsius, 1e-5f) << row.m_uHour;
    // A second extreme before the first: the lower stays at the first extreme's hour.
    manager.SetDayTemperatures(20.0f, 8.0f, 0.0f, 12.0f);
    EXPECT_FLOAT_EQ(manager.GetTemperatureAtHour(20), 0.0f);
    EXPECT_FLOAT_EQ(manager.GetTemperatureAtHour(8), 12.0f);
    EXPECT_FLOAT_EQ(manager.GetTemperatureAtHour(14), 6.0f);
}

TEST_F(WeatherManagerTest, OverridesApplyByIteration)
{
    SetList("WEATHER_MANAGER_DEFAULT_SEASONS", "2,4");
    // Constructing clears the shared tables: files are read at attach.
    ZrWeatherManager manager;
    ASSERT_TRUE(Parse(File("Autumn,Autumn,Autumn,Autumn,Autumn"), ZrWeatherManager::FILE_SEASONS));
    const u32 expected[] = {2, 4, 3, 3};
    for (u32 iteration = 0; iteration < 4; ++iteration) {
        manager.m_uIteration = iteration;
        manager.DecideDay(5);
        EXPECT_EQ(manager.GetSeason(), expected[iteration]) << iteration;
    }
    struct Row
    {
        const char* m_pList;
        u32 m_uIteration;
        bool m_bFound;
        i32 m_iValue;
    };
    const Row rows[] = {{"", 0, false, 0},   {"7", 0, true, 7},    {"7", 1, false, 0}, {"1,-3", 1, true, -3},
                        {"1,,3", 1, false, 0}, {"1,x", 1, false, 0}, {"1,2,", 2, false, 0}};
    for (const Row& row : rows) {
        i32 value = 0;
        EXPECT_EQ(ZrWeatherManager::GetOverride(ZrConstString8(row.m_pList), row.m_uIteration, &value), row.m_bFound)
            << row.m_pList;
        if (row.m_bFound) {
            EXPECT_EQ(value, row.m_iValue) << row.m_pList;
        }
    }
    // Day temperatures need both lists; whole extreme hours put them on the hourly samples.
    ASSERT_TRUE(ZrSettings::SetUint("WEATER_MANAGER_MAX_MIN_TEMP_HOUR", ZrSettings::RIGHTS_CONFIG, 3));
    ASSERT_TRUE(ZrSettings::SetUint("WEATER_MANAGER_MAX_DELTA_TEMP_HOUR", ZrSettings::RIGHTS_CONFIG, 11));
    SetList("WEATHER_MANAGER_DEFAULT_MIN_TEMPERATURES", "12");
    SetList("WEATHER_MANAGER_DEFAULT_MAX_TEMPERATURES", "2");
    manager.m_uIteration = 0;
    manager.DecideDay(0);
    f32 low = 100.0f, high = -100.0f;
    for (u32 h = 0; h < 24; ++h) {
        low = std::min(low, manager.GetTemperatureAtHour(h));
        high = std::max(high, manager.GetTemperatureAtHour(h));
    }
    EXPECT_FLOAT_EQ(low, 2.0f);
    EXPECT_FLOAT_EQ(high, 12.0f);
    EXPECT_FLOAT_EQ(manager.GetTemperatureAtHour(3), 2.0f);
    EXPECT_FLOAT_EQ(manager.GetTemperatureAtHour(14), 12.0f);
    ASSERT_TRUE(ZrSettings::SetUint("WEATER_MANAGER_MAX_MIN_TEMP_HOUR", ZrSettings::RIGHTS_CONFIG, 5));
    ASSERT_TRUE(ZrSettings::SetUint("WEATER_MANAGER_MAX_DELTA_TEMP_HOUR", ZrSettings::RIGHTS_CONFIG, 13));
}

TEST_F(WeatherManagerTest, WeightsPickTheWeather)
{
    ZrWeatherManager manager;
    ASSERT_TRUE(Parse(File("0,0,0,100,0,0"), ZrWeatherManager::FILE_WEIGHTS, 3));
    for (u32 i = 0; i < 20; ++i) {
        manager.DecideDay(i % 12);
        EXPECT_EQ(manager.GetWeather(), ZrWeatherTypes::WEATHER_RAINY);
    }
    // No weights (missing files): clear sky.
    manager.SetClimateZone(1);
    manager.DecideDay(0);
    EXPECT_EQ(manager.GetWeather(), ZrWeatherTypes::WEATHER_CLEAR_SKY);
    EXPECT_EQ(manager.GetSeason(), ZrWeatherTypes::SEASON_WINTER);

    ZrWeatherManager::ForceSeasonAndWeather(ZrWeatherTypes::SEASON_AUTUMN, ZrWeatherTypes::WEATHER_FOGGY);
    manager.DecideDay(7);
    EXPECT_EQ(manager.GetWeather(), ZrWeatherTypes::WEATHER_FOGGY);
    EXPECT_EQ(manager.GetSeason(), ZrWeatherTypes::SEASON_AUTUMN);
}

TEST_F(WeatherManagerTest, TheDaysWeatherIsWrittenToTheWeatherLinesSettings)
{
    // {weather, rain, fog, snow, clouds}
    const struct
    {
        u32 m_uWeather;
        f32 m_afValues[4];
    } rows[] = {
        {ZrWeatherTypes::WEATHER_CLEAR_SKY, {0, 0, 0, 0}}, {ZrWeatherTypes::WEATHER_CLOUDY, {0, 0, 0, 1}},
        {ZrWeatherTypes::WEATHER_FOGGY, {0, 1, 0, 0}},     {ZrWeatherTypes::WEATHER_RAINY, {1, 0, 0, 1}},
        {ZrWeatherTypes::WEATHER_STORMY, {1, 0, 0, 1}},    {ZrWeatherTypes::WEATHER_SNOWY, {0, 0, 1, 1}},
    };
    ZrWeatherManager manager;
    for (const auto& row : rows) {
        ZrWeatherManager::ForceSeasonAndWeather(ZrWeatherTypes::SEASON_WINTER, row.m_uWeather);
        manager.DecideDay(0);
        ASSERT_EQ(manager.GetWeather(), row.m_uWeather);
        const f32 read[4] = {g_fWeatherLineRain, g_fWeatherLineFog, g_fWeatherLineSnow, g_fWeatherLineClouds};
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(read[i], row.m_afValues[i]) << row.m_uWeather << " " << i;
    }
    ZrWeatherManager::WriteWeatherLines(ZrWeatherTypes::WEATHER_CLEAR_SKY);
}

TEST_F(WeatherManagerTest, SameSeedsGiveTheSameDay)
{
    ZrWeatherManager first;
    ZrWeatherManager second;
    ASSERT_TRUE(Parse(File("30,20,10,20,10,10"), ZrWeatherManager::FILE_WEIGHTS, 3));
    ASSERT_TRUE(Parse(File("5;15,5;15,5;15,5;15,5;15"), ZrWeatherManager::FILE_TEMPERATURES));
    first.DecideDay(3);
    second.m_iRandomTemperatureInitialSeed = first.m_iRandomTemperatureInitialSeed;
    second.m_iRandomZoneInitialSeed = first.m_iRandomZoneInitialSeed;
    second.RestoreGenerators();
    first.DecideDay(3);
    second.DecideDay(3);
    EXPECT_EQ(first.GetWeather(), second.GetWeather());
    for (u32 h = 0; h < 24; ++h)
        EXPECT_EQ(first.GetTemperatureAtHour(h), second.GetTemperatureAtHour(h)) << h;
}

TEST_F(WeatherManagerTest, ClimateFileCells)
{
    ZrWeatherManager manager;
    ASSERT_TRUE(Parse(File("\"-3;8\",x;1,1;2;3,200;1,4;5"), ZrWeatherManager::FILE_TEMPERATURES));
    const ZrWeatherManager::ClimateTables& tables = ZrWeatherManager::GetTables();
    EXPECT_EQ(tables.m_aTemperatures[0][11][0], -3);
    EXPECT_EQ(tables.m_aTemperatures[0][11][1], 8);
    // Cells of another shape stay as they were.
    for (u32 z = 1; z <= 3; ++z) {
        EXPECT_EQ(tables.m_aTemperatures[z][0][0], 0) << z;
        EXPECT_EQ(tables.m_aTemperatures[z][0][1], 0) << z;
    }
    EXPECT_EQ(tables.m_aTemperatures[4][0][1], 5);

    ASSERT_TRUE(Parse(File("Winter,LateAutumn,summer,Spring"), ZrWeatherManager::FILE_SEASONS));
    EXPECT_EQ(tables.m_aSeasons[1][0], 4u);
    EXPECT_EQ(tables.m_aSeasons[2][0], 5u);
    EXPECT_EQ(tables.m_aSeasons[4][0], 0u);

    EXPECT_FALSE(Parse("header\r\nJan,1,2\r\n", ZrWeatherManager::FILE_WEIGHTS, 0));
    EXPECT_FALSE(Parse(File("1"), ZrWeatherManager::FILE_WEIGHTS, 5));
    EXPECT_FALSE(Parse("", ZrWeatherManager::FILE_SEASONS));

    // Snow in summer is logged and kept.
    ASSERT_TRUE(Parse(File("Summer,Summer,Summer,Summer,Summer"), ZrWeatherManager::FILE_SEASONS));
    ASSERT_TRUE(Parse(File("0,0,0,0,0,100"), ZrWeatherManager::FILE_WEIGHTS, 2));
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrWeatherManager::CheckTables();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Invalid weather probability data."), 12u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Zone = 2\nMonth = 12"), 1u);
    manager.SetClimateZone(2);
    manager.DecideDay(6);
    EXPECT_EQ(manager.GetWeather(), ZrWeatherTypes::WEATHER_SNOWY);
}

TEST_F(WeatherManagerTest, MissingFilesLogAndBundledFilesLoad)
{
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrWeatherManager::LoadClimateFile(ZrPath(ZrConstString16(u"/nonexistent/weather.csv")),
                                                   ZrWeatherManager::FILE_SEASONS, 0));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Failed to load"), 1u);

    const std::string folder = std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/Weather/";
    const char* weights[] = {"subartic", "continental", "oceanic", "mediterranean", "uk"};
    for (u32 zone = 0; zone < 5; ++zone) {
        const std::string path = folder + weights[zone] + "_weather_probabilities.csv";
        ZrString16 wide;
        wide.FromString8(ZrConstString8(path.c_str()));
        ASSERT_TRUE(ZrWeatherManager::LoadClimateFile(ZrPath(wide), ZrWeatherManager::FILE_WEIGHTS, zone)) << path;
    }
    for (const char* name : {"temperatures.csv", "seasons.csv"}) {
        ZrString16 wide;
        wide.FromString8(ZrConstString8((folder + name).c_str()));
        const u32 kind = name[0] == 't' ? ZrWeatherManager::FILE_TEMPERATURES : ZrWeatherManager::FILE_SEASONS;
        ASSERT_TRUE(ZrWeatherManager::LoadClimateFile(ZrPath(wide), kind, 0)) << name;
    }
    const u32 checked = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrWeatherManager::CheckTables();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, checked, "Invalid weather probability data."), 0u);
    const ZrWeatherManager::ClimateTables& tables = ZrWeatherManager::GetTables();
    for (u32 zone = 0; zone < 5; ++zone) {
        for (u32 month = 0; month < 12; ++month) {
            EXPECT_LT(tables.m_aSeasons[zone][month], 5u);
            EXPECT_LT(tables.m_aTemperatures[zone][month][0], tables.m_aTemperatures[zone][month][1]);
            f32 total = 0.0f;
            for (u32 w = 0; w < 6; ++w)
                total += tables.m_aWeights[zone][month][w];
            EXPECT_FLOAT_EQ(total, 100.0f) << zone << " " << month;
        }
    }
}

//-----------------------------------------------------------------------------
// The climate zone of the user's club
//-----------------------------------------------------------------------------

namespace
{
class ClimateZoneTest : public ZrTestCareerClub
{
protected:
    u32 Nation(i8 climate)
    {
        const ZrDbRowRef row = m_pData->GetNationsTable()->CreateRow();
        ZrNationsDataTable::SetClimate(row.m_uRecord, climate);
        return row.m_uRecord;
    }
};
} // namespace

TEST_F(ClimateZoneTest, TheZoneIsTheNationsAndInTheMatchLevelTheOpponents)
{
    u32 zone = 9;
    EXPECT_FALSE(ZrWeatherManager::FindClimateZone(m_kLevel.Get(), &zone));
    MakeSquad(1);
    ZrSquadsDataTable::SetNation(m_uSquad, ZrDbRowRef::FromRecord(Nation(1)));
    EXPECT_TRUE(ZrWeatherManager::FindClimateZone(m_kLevel.Get(), &zone));
    EXPECT_EQ(zone, 1u);

    const u32 rival = AddSquad(u"Ostmark");
    ZrSquadsDataTable::SetNation(rival, ZrDbRowRef::FromRecord(Nation(4)));
    const u32 division = AddDivision();
    Enter(division, m_uSquad);
    Enter(division, rival);
    AddMatch(AddCalendar(division, 2031), ZrDate(2031, 8, 10, 15, 0), 1, rival, m_uSquad);
    // The club level keeps the club's zone; the match level takes the opponent's.
    EXPECT_TRUE(ZrWeatherManager::FindClimateZone(m_kLevel.Get(), &zone));
    EXPECT_EQ(zone, 1u);
    m_kLevel->SetName(ZrString8("Match"));
    EXPECT_TRUE(ZrWeatherManager::FindClimateZone(m_kLevel.Get(), &zone));
    EXPECT_EQ(zone, 4u);
    // A climate outside the five zones leaves the zone as it was.
    ZrSquadsDataTable::SetNation(rival, ZrDbRowRef::FromRecord(Nation(7)));
    zone = 2;
    EXPECT_FALSE(ZrWeatherManager::FindClimateZone(m_kLevel.Get(), &zone));
    EXPECT_EQ(zone, 2u);
}
