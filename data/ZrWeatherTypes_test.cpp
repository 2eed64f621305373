// ZrWeatherTypes tests: the reflected season and weather constants and the type ids of the game-database module.
#include "data/ZrWeatherTypes.h"

#include "data/ZrDataDatabase.h"
#include "data/ZrPlayerDataVolatile.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrTestDataImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(WeatherTypes, ConstantsInRegistrationOrder)
{
    ZrTestStartDataModel();
    ZrRttiGenericClass* type = ZrWeatherTypes::GetStaticRtti();
    const struct
    {
        const char* m_pName;
        u32 m_uValue;
        const char* m_pType;
    } expected[] = {
        {"SEASON_WINTER", 0, "ZrWeatherTypes::Season"},     {"SEASON_SPRING", 1, "ZrWeatherTypes::Season"},
        {"SEASON_SUMMER", 2, "ZrWeatherTypes::Season"},     {"SEASON_AUTUMN", 3, "ZrWeatherTypes::Season"},
        {"SEASON_LATE_AUTUMN", 4, "ZrWeatherTypes::Season"}, {"WEATHER_CLEAR_SKY", 0, "ZrWeatherTypes::Weather"},
        {"WEATHER_CLOUDY", 1, "ZrWeatherTypes::Weather"},   {"WEATHER_FOGGY", 2, "ZrWeatherTypes::Weather"},
        {"WEATHER_RAINY", 3, "ZrWeatherTypes::Weather"},    {"WEATHER_STORMY", 4, "ZrWeatherTypes::Weather"},
        {"WEATHER_SNOWY", 5, "ZrWeatherTypes::Weather"},
    };
    ASSERT_EQ(type->m_uConstantCount, sizeof(expected) / sizeof(expected[0]));
    for (u32 i = 0; i < type->m_uConstantCount; ++i) {
        const ZrRttiConstant& c = type->m_pConstants[i];
        EXPECT_STREQ(c.m_pName, expected[i].m_pName);
        u32 value = 0;
        std::memcpy(&value, c.m_pValue, 4);
        EXPECT_EQ(value, expected[i].m_uValue) << expected[i].m_pName;
        EXPECT_EQ(c.m_pType, ZrRttiManager::GetRttiByName(expected[i].m_pType)) << expected[i].m_pName;
    }
}

// Classes of the game-database module are found by name under the type id of their class index.
TEST(WeatherTypes, TypeIdsOfTheGameDatabaseModule)
{
    ZrTestStartDataModel();
    const struct
    {
        const char* m_pName;
        u32 m_uTypeId;
    } expected[] = {
        {"ZrTransferPlayerDataTable", 0x01000100}, {"ZrSquadsDataTable", 0x01000B00},
        {"ZrPlayersDataTable", 0x01000E00},        {"ZrDataDatabase", 0x01001400},
        {"ZrNationsDataTable", 0x01001B00},        {"ZrPlayerDataVolatile", 0x01003000},
        {"ZrWeatherTypes", 0x01008900},            {"ZrWeatherTypes::Weather", 0x01008C00},
        {"ZrWeatherTypes::Season", 0x01008D00},    {"ZrPlayersPresentationDataTable", 0x01009700},
        {"ZrFormationPlayerRolesDataTable", 0x01006900},
    };
    for (const auto& e : expected) {
        ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(e.m_pName);
        ASSERT_NE(type, nullptr) << e.m_pName;
        EXPECT_EQ(type->GetTypeId(), e.m_uTypeId) << e.m_pName;
        EXPECT_EQ(ZrRttiManager::GetRttiById(e.m_uTypeId), type) << e.m_pName;
    }
    // Every generated table class is registered.
    for (u32 s = 0; s < ZrDataSchema::TABLE_COUNT; ++s) {
        std::string name = std::string("Zr") + ZrDataSchema::GetTable(s)->m_pName + "DataTable";
        EXPECT_NE(ZrRttiManager::GetRttiByName(name.c_str()), nullptr) << name;
    }
}
