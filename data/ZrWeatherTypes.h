// ZrWeatherTypes: the season and weather enumerations, published to scripts as constants of one reflected class.
#pragma once

#include "rtti/ZrRttiObject.h"

class ZrWeatherTypes : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    enum Season : u32
    {
        SEASON_WINTER = 0,
        SEASON_SPRING = 1,
        SEASON_SUMMER = 2,
        SEASON_AUTUMN = 3,
        SEASON_LATE_AUTUMN = 4,
    };
    enum Weather : u32
    {
        WEATHER_CLEAR_SKY = 0,
        WEATHER_CLOUDY = 1,
        WEATHER_FOGGY = 2,
        WEATHER_RAINY = 3,
        WEATHER_STORMY = 4,
        WEATHER_SNOWY = 5,
    };
};
