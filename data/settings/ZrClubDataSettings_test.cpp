// ZrClubDataSettings tests: the club data declarations read their defaults with no settings file (role weights 0,
// hint colours white, texts empty), the squad rows' rating clamp, and the row registry's removal of a stranger.
#include "data/settings/ZrClubDataSettings.h"

#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "data/ZrDataCache.h"
#include "data/ZrUserSquadData.h"

#include <gtest/gtest.h>

namespace
{
class StrangerCache : public ZrDataCache
{
public:
    void Drop(u32) override {}
};
} // namespace

TEST(ZrClubDataSettingsTest, DefaultsWithoutASettingsFile)
{
    for (const char* key : {"ZR_SIMULATION_GOALKEEPER_HANDLING", "ZR_SIMULATION_LR_FORWARD_SPEED",
                            "ZR_SIMULATION_MIDFIELDER_LR_DRIBBLING", "ZR_SIMULATION_STRIKER_FINISHING"}) {
        u32 value = 99;
        ASSERT_TRUE(ZrSettings::GetValue32(key, ZrSettings::RIGHTS_CONFIG, &value)) << key;
        EXPECT_EQ(value, 0u) << key;
    }
    for (const char* key : {"ZR_GUI_HINT_COLOR_GK", "ZR_GUI_HINT_COLOR_ATK"}) {
        ZrColor colour(0.0f, 0.0f, 0.0f);
        ASSERT_TRUE(ZrSettings::GetRgb(key, ZrSettings::RIGHTS_CONFIG, &colour)) << key;
        EXPECT_EQ(colour.GetR() + colour.GetG() + colour.GetB(), 3.0f) << key;
    }
    for (const char* key : {"ZR_PLAYER_ROLE_GOALKEEPER_SHORT", "ZR_PLAYER_SKILL_TEAM_WORK",
                            "ZR_PLAYER_STATS_AMBIDEXTER_BRIEF", "ZR_PLAYER_STATS_LEFT_FOOT_LONG"}) {
        ZrStringBase16 text;
        ASSERT_TRUE(ZrSettings::GetValue64(key, ZrSettings::RIGHTS_LANGUAGE, &text)) << key;
        EXPECT_EQ(text.Length(), 0u) << key;
    }
    EXPECT_FLOAT_EQ(g_fSimulationSquaddata442Mult, 1.02f);
    EXPECT_FLOAT_EQ(g_fMatchObjectiveSquadsPositionDifferenceWeight, 0.1f);
    EXPECT_FALSE(g_bSimulationUsingShowPsychologicalResultWeightInfoDebug);
}

TEST(ZrClubDataSettingsTest, TheRatingClampAndTheRegistry)
{
    const struct
    {
        f32 m_fX, m_fExpected;
    } clamps[] = {{-0.2f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 0.5f}, {0.1f, 0.75f}, {0.2f, 1.0f}, {3.0f, 1.0f}};
    for (const auto& c : clamps)
        EXPECT_FLOAT_EQ(ZrUserSquadGroupData::ScoreDifference(c.m_fX), c.m_fExpected) << c.m_fX;

    StrangerCache member;
    const u32 count = ZrDataCacheRegistry::GetCacheCount();
    alignas(StrangerCache) unsigned char bytes[sizeof(StrangerCache)] = {};
    // An address that never entered the registry leaves it unchanged.
    ZrDataCacheRegistry::Unregister(reinterpret_cast<StrangerCache*>(bytes));
    EXPECT_EQ(ZrDataCacheRegistry::GetCacheCount(), count);
    ZrDataCacheRegistry::Unregister(&member);
    EXPECT_EQ(ZrDataCacheRegistry::GetCacheCount(), count - 1);
    ZrDataCacheRegistry::Register(&member);
}
