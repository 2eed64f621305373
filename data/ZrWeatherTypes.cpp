// ZrWeatherTypes: the season and weather enumerations, published to scripts as constants of one reflected class.
#include "data/ZrWeatherTypes.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"

namespace
{
ZrRttiEnumeratorType s_kWeatherType("ZrWeatherTypes::Weather", 4, RTTI_MODULE_DATABASE, 140);
ZrRttiEnumeratorType s_kSeasonType("ZrWeatherTypes::Season", 4, RTTI_MODULE_DATABASE, 141);

const ZrWeatherTypes::Season kSeasons[] = {ZrWeatherTypes::SEASON_WINTER, ZrWeatherTypes::SEASON_SPRING,
                                           ZrWeatherTypes::SEASON_SUMMER, ZrWeatherTypes::SEASON_AUTUMN,
                                           ZrWeatherTypes::SEASON_LATE_AUTUMN};
const char* const kSeasonNames[] = {"SEASON_WINTER", "SEASON_SPRING", "SEASON_SUMMER", "SEASON_AUTUMN",
                                    "SEASON_LATE_AUTUMN"};
const ZrWeatherTypes::Weather kWeathers[] = {ZrWeatherTypes::WEATHER_CLEAR_SKY, ZrWeatherTypes::WEATHER_CLOUDY,
                                             ZrWeatherTypes::WEATHER_FOGGY,     ZrWeatherTypes::WEATHER_RAINY,
                                             ZrWeatherTypes::WEATHER_STORMY,    ZrWeatherTypes::WEATHER_SNOWY};
const char* const kWeatherNames[] = {"WEATHER_CLEAR_SKY", "WEATHER_CLOUDY", "WEATHER_FOGGY",
                                     "WEATHER_RAINY",     "WEATHER_STORMY", "WEATHER_SNOWY"};

// Five seasons, then six weathers: the order scripts list them in.
void BuildWeatherTypes(ZrRttiGenericClass* type)
{
    for (u32 i = 0; i < 5; ++i)
        ZrRttiRegisterConstant(type, kSeasonNames[i], &kSeasons[i], &s_kSeasonType);
    for (u32 i = 0; i < 6; ++i)
        ZrRttiRegisterConstant(type, kWeatherNames[i], &kWeathers[i], &s_kWeatherType);
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrWeatherTypes, "ZrWeatherTypes", ZrRttiObject, RTTI_MODULE_DATABASE, 137, 0, BuildWeatherTypes)
