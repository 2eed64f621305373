// ZrPsychologySettings tests: a sample of every section is registered under its key with its default, and the
// interface labels are localised texts, empty until a language file gives them.
#include "data/ZrPsychologySettings.h"

#include "core/ZrSettings.h"
#include "tests/ZrTestDataImages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(PsychologySettingsTest, EverySectionRegistersItsKeysWithTheirDefaults)
{
    ZrTestStartDataModel();
    const struct
    {
        const char* m_pKey;
        f32 m_fDefault;
    } rows[] = {
        {"ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SELFCONFIDENCE_LIMIT", 0.9f},
        {"ZR_MARKMANAGER_THRESHOLD_RED", -0.6f},
        {"ZR_FACT_1HREACTION_EXPECTATION_LESS_THAN_RESULT_LOSING_BADLY", -0.5f},
        {"ZR_FACT_MATCH_PLAYER_REACTION_MODIFIER_OWNGOAL_SCORED_IRRELEVANT", -0.5f},
        {"ZR_PUNISHMENT_TEAM_REACTION_ONEHOUR_PUNISHMENT_INNOCENT", -0.025f},
        {"ZR_TRAINING_CONDITION_REACTION_ONEHOUR_LOCATION_OUTSIDE_TEMP_LESS_10_WEATHER_SNOWY", -0.1f},
        {"ZR_TRAINING_CONDITION_REACTION_ONEHOUR_LOCATION_INSIDE_TEMP_BETWEEN_10_30_WEATHER_STORMY", 0.1f},
        {"ZR_USERPLAYERDATA_MOOD_Y_NORESPECT", 1.0f},
        {"ZR_MATCH_MOOD_REACTION_RESULT_MULTIPLIER_DIVISION_EUROPEAN_CUP", 0.25f},
        {"ZR_MOOD_STATE_IMPORTANCE_MATCH_RESULT", 0.25f},
    };
    for (const auto& row : rows) {
        f32 value = 99.0f;
        EXPECT_TRUE(ZrSettings::GetFloat(row.m_pKey, ZrSettings::RIGHTS_CONFIG, &value)) << row.m_pKey;
        EXPECT_FLOAT_EQ(value, row.m_fDefault) << row.m_pKey;
    }
    EXPECT_EQ(ZrSettings::GetType("ZR_VICES_ADDICTION_THRESHOLD"), u32(ZrSettings::TYPE_INT));
    EXPECT_EQ(ZrSettings::GetType("ZR_ENVIRONMENTSTATUSMANAGER_NIGHTTIME"), u32(ZrSettings::TYPE_UINT));
    EXPECT_EQ(ZrSettings::GetType("ZR_GUI_STATE_RESULT"), u32(ZrSettings::TYPE_UCS2));
    EXPECT_EQ(g_kGuiMacrostateFreetime.m_uLength, 0u);
}

// This binary links the objects of every folder up to data/: a key registered twice there would leave two variables,
// of which a settings or language file reaches only one.
TEST(PsychologySettingsTest, EveryKeyIsRegisteredOnceAndALabelReachesItsVariable)
{
    ZrTestStartDataModel();
    std::map<std::string, u32> counts;
    for (u32 i = 0; i < ZrSettings::BUCKET_COUNT; ++i)
        for (ZrSettingsRecord* r = ZrSettings::GetBucket(i); r; r = r->m_pNext)
            if (!(r->m_uFlags & ZrSettings::OWNED_RECORD))
                ++counts[r->m_pKey];
    ASSERT_EQ(counts.count("ZR_NONPLAYER_PRESS"), 1u);
    for (const auto& [key, count] : counts)
        EXPECT_EQ(count, 1u) << key;

    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_NONPLAYER_PRESS", ZrSettings::RIGHTS_LANGUAGE, ZrString16(u"Press")));
    EXPECT_TRUE(ZrString16(g_kNonplayerPress) == u"Press");
    ZrSettings::SetString16Value("ZR_NONPLAYER_PRESS", ZrSettings::RIGHTS_LANGUAGE, ZrString16());
}
