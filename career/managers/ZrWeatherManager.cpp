// ZrWeatherManager: climate tables, their CSV files, and the season, weather and temperatures of the day.
#include "career/managers/ZrWeatherManager.h"

#include "app/ZrGameClassIndex.h"
#include "career/settings/ZrCareerManagerSettings.h"
#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrText.h"
#include "app/ZrLevel.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "io/ZrFileStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "world/ZrWeatherLine.h"

#include <cstring>
#include <string>

namespace
{
constexpr u16 WEATHER_MANAGER_FLAGS = 6;

ZrWeatherManager::ClimateTables s_kTables = {};

// Splits at CR and LF, skipping empty lines, as the token reader of the streams does.
class LineReader
{
public:
    LineReader(const char* text, u32 size) : m_pText(text), m_uSize(size) {}
    bool Next(std::string& line)
    {
        while (m_uAt < m_uSize && (m_pText[m_uAt] == '\r' || m_pText[m_uAt] == '\n'))
            ++m_uAt;
        if (m_uAt >= m_uSize)
            return false;
        const u32 start = m_uAt;
        while (m_uAt < m_uSize && m_pText[m_uAt] != '\r' && m_pText[m_uAt] != '\n')
            ++m_uAt;
        line.assign(m_pText + start, m_uAt - start);
        return true;
    }

private:
    const char* m_pText;
    u32 m_uSize;
    u32 m_uAt = 0;
};

// The cells of a line after the month's label, quotes removed.
u32 SplitCells(std::string line, std::string* cells, u32 capacity)
{
    std::string unquoted;
    for (char c : line) {
        if (c != '"')
            unquoted += c;
    }
    u32 count = 0;
    size_t start = unquoted.find(',');
    while (start != std::string::npos && count < capacity) {
        const size_t end = unquoted.find(',', start + 1);
        cells[count++] = unquoted.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        start = end;
    }
    return count;
}

f32 ParseFloatCell(const std::string& cell)
{
    const char* cursor = cell.c_str();
    f32 value = 0.0f;
    return ZrParseFloat8(&cursor, &value) ? value : 0.0f;
}

// The whole cell must be one integer that fits 8 signed bits.
bool ParseTemperature(const std::string& text, i8* out)
{
    const char* cursor = text.c_str();
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger8(&cursor, &magnitude, &negative, 10) || *cursor != 0 || magnitude > 128 ||
        (!negative && magnitude > 127))
        return false;
    *out = static_cast<i8>(negative ? -static_cast<i32>(magnitude) : static_cast<i32>(magnitude));
    return true;
}

u32 ParseSeasonName(const std::string& text)
{
    const char* names[] = {"Winter", "Spring", "Summer", "Autumn", "LateAutumn"};
    for (u32 i = 0; i < 5; ++i) {
        if (text == names[i])
            return i;
    }
    return 5;
}

const ZrConstString16& WeightsFile(u32 zone)
{
    const ZrConstString16* files[] = {&g_kWeatherManagerSubarticProbabilitiesFile,
                                      &g_kWeatherManagerContinentalProbabilitiesFile,
                                      &g_kWeatherManagerOceanicProbabilitiesFile,
                                      &g_kWeatherManagerMediterraneanProbabilitiesFile,
                                      &g_kWeatherManagerUkProbabilitiesFile};
    return *files[zone];
}

// The three seeds come from the game's named generator, so a fixed seed setting replays a career.
u32 NextGameSeed()
{
    return g_kRandomizerGame.Draw();
}

// The script methods in their registration order.
void BuildWeatherManager(ZrRttiGenericClass* type)
{
    using W = ZrWeatherManager;
    ZrRttiRegisterMethod<W, &W::GetTemperatureCelsius>(type, "GetTemperatureCelsius");
    ZrRttiRegisterMethod<W, &W::GetWeather>(type, "GetWeather");
    ZrRttiRegisterStaticFunction<&W::ForceSeasonAndWeather>(type, "ForceSeasonAndWeather");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrWeatherManager, "ZrWeatherManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrWeatherManager, WEATHER_MANAGER_FLAGS, BuildWeatherManager)

ZrWeatherManager::ZrWeatherManager()
{
    SetName(ZrString8("WeatherManager"));
    if (!g_bWeatherManagerNoSeasonChange)
        ClearTables();
}

ZrWeatherManager::ClimateTables& ZrWeatherManager::GetTables()
{
    return s_kTables;
}

void ZrWeatherManager::ClearTables()
{
    std::memset(&s_kTables, 0, sizeof(s_kTables));
}

bool ZrWeatherManager::ParseClimateText(const char* text, u32 size, u32 kind, u32 zone)
{
    if (kind == FILE_WEIGHTS && zone >= ZONE_COUNT)
        return false;
    LineReader reader(text, size);
    std::string line;
    if (!reader.Next(line))
        return false;
    std::string cells[WEATHER_COUNT];
    for (u32 month = 0; month < MONTH_COUNT; ++month) {
        if (!reader.Next(line))
            return false;
        if (kind == FILE_WEIGHTS) {
            const u32 count = SplitCells(line, cells, WEATHER_COUNT);
            for (u32 w = 0; w < count; ++w)
                s_kTables.m_aWeights[zone][month][w] = ParseFloatCell(cells[w]);
            continue;
        }
        const u32 count = SplitCells(line, cells, ZONE_COUNT);
        for (u32 z = 0; z < count; ++z) {
            if (kind == FILE_SEASONS) {
                s_kTables.m_aSeasons[z][month] = ParseSeasonName(cells[z]);
                continue;
            }
            // A cell of another shape than "a;b" is left as it was.
            const size_t split = cells[z].find(';');
            i8 bounds[2];
            if (split == std::string::npos || cells[z].find(';', split + 1) != std::string::npos ||
                !ParseTemperature(cells[z].substr(0, split), &bounds[0]) ||
                !ParseTemperature(cells[z].substr(split + 1), &bounds[1]))
                continue;
            s_kTables.m_aTemperatures[z][month][0] = bounds[0];
            s_kTables.m_aTemperatures[z][month][1] = bounds[1];
        }
    }
    return true;
}

bool ZrWeatherManager::LoadClimateFile(const ZrPath& path, u32 kind, u32 zone)
{
    ZrFileStream stream(path, ZrFileStream::READ_ONLY);
    const u64 size = stream.IsOpened() ? stream.GetSize() : 0;
    if (!stream.IsOpened() || size > MAX_FILE_BYTES) {
        ZR_LOG_ERROR("Failed to load %s\n", ZrNarrow(path.ToString16()).CStr());
        return false;
    }
    std::string text(size, '\0');
    if (stream.Read(text.data(), size) != size) {
        ZR_LOG_ERROR("Failed to load %s\n", ZrNarrow(path.ToString16()).CStr());
        return false;
    }
    if (!ParseClimateText(text.data(), static_cast<u32>(size), kind, zone)) {
        ZR_LOG_ERROR("Failed to load %s: fewer than 12 months\n", ZrNarrow(path.ToString16()).CStr());
        return false;
    }
    return true;
}

void ZrWeatherManager::LoadTables()
{
    for (u32 zone = 0; zone < ZONE_COUNT; ++zone)
        LoadClimateFile(ZrPath(WeightsFile(zone)), FILE_WEIGHTS, zone);
    LoadClimateFile(ZrPath(g_kWeatherManagerTemperaturesFile), FILE_TEMPERATURES, 0);
    LoadClimateFile(ZrPath(g_kWeatherManagerSeasonsFile), FILE_SEASONS, 0);
    CheckTables();
}

void ZrWeatherManager::CheckTables()
{
    for (u32 zone = 0; zone < ZONE_COUNT; ++zone) {
        for (u32 month = 0; month < MONTH_COUNT; ++month) {
            const u32 season = s_kTables.m_aSeasons[zone][month];
            if ((season == ZrWeatherTypes::SEASON_SPRING || season == ZrWeatherTypes::SEASON_SUMMER) &&
                s_kTables.m_aWeights[zone][month][ZrWeatherTypes::WEATHER_SNOWY] > 0.0f)
                ZR_LOG_ERROR("Invalid weather probability data.\nZone = %d\nMonth = %d\n", zone, month + 1);
        }
    }
}

void ZrWeatherManager::ForceSeasonAndWeather(u32 season, u32 weather)
{
    for (u32 zone = 0; zone < ZONE_COUNT; ++zone) {
        for (u32 month = 0; month < MONTH_COUNT; ++month) {
            s_kTables.m_aSeasons[zone][month] = season;
            for (u32 w = 0; w < WEATHER_COUNT; ++w)
                s_kTables.m_aWeights[zone][month][w] = w == weather ? 100.0f : 0.0f;
        }
    }
}

bool ZrWeatherManager::GetOverride(const ZrStringBase8& list, u32 iteration, i32* out)
{
    const char* cursor = list.CStr();
    const char* end = cursor + list.Length();
    for (u32 position = 0; cursor < end; ++position) {
        const char* comma = cursor;
        while (comma < end && *comma != ',')
            ++comma;
        if (position == iteration) {
            const std::string cell(cursor, comma);
            const char* parse = cell.c_str();
            u64 magnitude = 0;
            bool negative = false;
            if (!ZrParseInteger8(&parse, &magnitude, &negative, 10) || magnitude > 0x7FFFFFFF)
                return false;
            *out = negative ? -static_cast<i32>(magnitude) : static_cast<i32>(magnitude);
            return true;
        }
        cursor = comma + 1;
    }
    return false;
}

void ZrWeatherManager::WriteWeatherLines(u32 weather)
{
    const bool wet = weather == ZrWeatherTypes::WEATHER_RAINY || weather == ZrWeatherTypes::WEATHER_STORMY;
    g_fWeatherLineRain = wet ? 1.0f : 0.0f;
    g_fWeatherLineFog = weather == ZrWeatherTypes::WEATHER_FOGGY ? 1.0f : 0.0f;
    g_fWeatherLineSnow = weather == ZrWeatherTypes::WEATHER_SNOWY ? 1.0f : 0.0f;
    g_fWeatherLineClouds =
        wet || weather == ZrWeatherTypes::WEATHER_CLOUDY || weather == ZrWeatherTypes::WEATHER_SNOWY ? 1.0f : 0.0f;
}

f32 ZrWeatherManager::DrawTemperatureFloat()
{
    if (!m_bTemperatureSeeded) {
        m_kTemperatureGenerator.SetSeed(NextGameSeed());
        m_bTemperatureSeeded = true;
    }
    return m_kTemperatureGenerator.GetRandomFloat();
}

void ZrWeatherManager::DecideDay(u32 month)
{
    const u32 zone = m_uClimateZone < ZONE_COUNT ? m_uClimateZone : DEFAULT_ZONE;
    month %= MONTH_COUNT;

    i32 value = 0;
    if (GetOverride(g_kWeatherManagerDefaultSeasons, m_uIteration, &value) && value >= 0 && value <= 4)
        m_eSeason = static_cast<ZrWeatherTypes::Season>(value);
    else
        m_eSeason = static_cast<ZrWeatherTypes::Season>(s_kTables.m_aSeasons[zone][month]);

    if (GetOverride(g_kWeatherManagerDefaultWeathers, m_uIteration, &value) && value >= 0 && value <= 5) {
        m_eWeather = static_cast<ZrWeatherTypes::Weather>(value);
    } else {
        if (!m_bPickerSeeded) {
            m_kPicker.m_kGenerator.SetSeed(NextGameSeed());
            m_bPickerSeeded = true;
        }
        m_kPicker.Clear();
        for (u32 w = 0; w < WEATHER_COUNT; ++w)
            m_kPicker.Add(s_kTables.m_aWeights[zone][month][w]);
        // All weights zero: the first weather.
        const i32 picked = m_kPicker.GetTotal() > 0.0f ? m_kPicker.Pick() : 0;
        m_eWeather = static_cast<ZrWeatherTypes::Weather>(picked < 0 ? 0 : picked);
        m_iRandomZoneInitialSeed = static_cast<i32>(m_kPicker.m_kGenerator.GetSeed());
    }
    WriteWeatherLines(m_eWeather);

    const f32 minMin = static_cast<f32>(g_uWeaterManagerMinMinTempHour);
    const f32 maxMin = static_cast<f32>(g_uWeaterManagerMaxMinTempHour);
    const f32 minDelta = static_cast<f32>(g_uWeaterManagerMinDeltaTempHour);
    const f32 maxDelta = static_cast<f32>(g_uWeaterManagerMaxDeltaTempHour);
    const f32 first = DrawTemperatureFloat() * (maxMin - minMin) + minMin;
    f32 second = DrawTemperatureFloat() * (maxDelta - minDelta) + first + minDelta;
    if (second > 24.0f)
        second -= 24.0f;
    i32 low = 0, high = 0;
    f32 t0 = 0.0f, t1 = 0.0f;
    if (GetOverride(g_kWeatherManagerDefaultMinTemperatures, m_uIteration, &low) &&
        GetOverride(g_kWeatherManagerDefaultMaxTemperatures, m_uIteration, &high)) {
        t0 = static_cast<f32>(low);
        t1 = static_cast<f32>(high);
    } else {
        const f32 e = static_cast<f32>(g_uWeaterManagerTempExcursion);
        t1 = static_cast<f32>(s_kTables.m_aTemperatures[zone][month][1]) + (DrawTemperatureFloat() * e * 2.0f - e);
        t0 = DrawTemperatureFloat() * e * 2.0f - e + static_cast<f32>(s_kTables.m_aTemperatures[zone][month][0]);
    }
    SetDayTemperatures(first, second, t0 < t1 ? t0 : t1, t0 < t1 ? t1 : t0);
    m_iRandomTemperatureInitialSeed = static_cast<i32>(m_kTemperatureGenerator.GetSeed());
}

void ZrWeatherManager::SetDayTemperatures(f32 firstHour, f32 secondHour, f32 low, f32 high)
{
    const bool firstEarlier = firstHour <= secondHour;
    const f32 d = firstEarlier ? firstHour : secondHour;
    const f32 c = firstEarlier ? secondHour : firstHour;
    const f32 td = firstEarlier ? low : high;
    const f32 tc = firstEarlier ? high : low;
    const f32 night = d + 24.0f - c;
    for (u32 hour = 0; hour < HOUR_COUNT; ++hour) {
        const f32 h = static_cast<f32>(hour);
        f32 t;
        if (h < d)
            t = tc + (h + 24.0f - c) * (td - tc) / night;
        else if (h < c)
            t = td + (h - d) * (tc - td) / (c - d);
        else
            t = tc + (h - c) * (td - tc) / night;
        m_fTemperatureCelsius[hour] = t;
    }
}

bool ZrWeatherManager::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    if (!g_bWeatherManagerNoSeasonChange)
        LoadTables();
    u32 zone = 0;
    if (FindClimateZone(GetLevel(), &zone))
        SetClimateZone(zone);
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    ZrDate date;
    if (game)
        game->GetCurrentDate(&date);
    DecideDay(static_cast<u32>(date.GetMonth()) - 1);
    if (game)
        game->SetWeatherSource(this);
    return true;
}

bool ZrWeatherManager::OnTargetDetach(bool bulk)
{
    ++m_uIteration;
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    if (game)
        game->SetWeatherSource(nullptr);
    return ZrLevelComponent::OnTargetDetach(bulk);
}

bool ZrWeatherManager::FindClimateZone(const ZrLevel* level, u32* zone)
{
    ZrSquadData squad = ZrUserSquadData::GetCurrent().GetSquad();
    if (squad.IsNull())
        return false;
    // The match level plays in the climate of the user's next opponent.
    if (level && level->GetLabel().m_uValue == ZrLabel8("Match").m_uValue) {
        ZrDivisionData division;
        if (squad.GetDivisionOfNextMatch(&division)) {
            ZrSquadData opponent;
            u8 day = 0;
            bool home = false;
            squad.GetOpponentOfNextMatch(division, &opponent, &day, &home);
            if (day != 0 && !opponent.IsNull())
                squad = opponent;
        }
    }
    const ZrDbRowRef nation = squad.GetNation();
    if (nation.IsEmpty() || !ZrNationsDataTable::GetBound())
        return false;
    const i32 climate = ZrNationsDataTable::GetClimate(nation.m_uRecord);
    if (climate < 0 || climate >= static_cast<i32>(ZONE_COUNT))
        return false;
    *zone = static_cast<u32>(climate);
    return true;
}

void ZrWeatherManager::RestoreGenerators()
{
    m_kTemperatureGenerator.SetSeed(NextGameSeed());
    m_kPicker.m_kGenerator.SetSeed(NextGameSeed());
    m_kTemperatureGenerator.SetSeed(static_cast<u32>(m_iRandomTemperatureInitialSeed));
    m_kPicker.m_kGenerator.SetSeed(static_cast<u32>(m_iRandomZoneInitialSeed));
    m_bTemperatureSeeded = true;
    m_bPickerSeeded = true;
}

f32 ZrWeatherManager::GetTemperature()
{
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    ZrDate date;
    if (game)
        game->GetCurrentDate(&date);
    return GetTemperatureCelsius(date);
}

f32 ZrWeatherManager::GetTemperatureCelsius(const ZrDate& date) const
{
    return m_fTemperatureCelsius[date.GetHour() % HOUR_COUNT];
}
