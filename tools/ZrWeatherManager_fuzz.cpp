// ZrWeatherManager_fuzz: libFuzzer target for the climate CSV files. The first byte picks the file kind and the zone,
// the rest is the file's text. Whatever it holds, seasons stay in 0..5, and every zone and month then gives a
// weather of the enumeration and finite temperatures.
#include "career/managers/ZrWeatherManager.h"

#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrStartObjectModelForTests();
        ZrRandomizer::SeedAll();
        return true;
    }();
    (void)s_bStarted;
    if (size < 1 || size > 65536)
        return 0;
    ZrWeatherManager manager;
    const u32 kind = data[0] % 3;
    const u32 zone = (data[0] >> 2) % 6;
    ZrWeatherManager::ParseClimateText(reinterpret_cast<const char*>(data + 1), u32(size - 1), kind, zone);
    const ZrWeatherManager::ClimateTables& tables = ZrWeatherManager::GetTables();
    ZrWeatherManager::CheckTables();
    for (u32 z = 0; z < ZrWeatherManager::ZONE_COUNT; ++z) {
        manager.SetClimateZone(z);
        for (u32 month = 0; month < ZrWeatherManager::MONTH_COUNT; ++month) {
            ZR_FUZZ_CHECK(tables.m_aSeasons[z][month] <= 5);
            manager.DecideDay(month);
            ZR_FUZZ_CHECK(manager.GetWeather() <= ZrWeatherTypes::WEATHER_SNOWY);
            for (u32 h = 0; h < ZrWeatherManager::HOUR_COUNT; ++h)
                ZR_FUZZ_CHECK(std::isfinite(manager.GetTemperatureAtHour(h)));
        }
    }
    return 0;
}
