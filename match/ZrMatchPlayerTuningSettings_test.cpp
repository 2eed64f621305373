// ZrMatchPlayerTuningSettings tests: the 31 keys registered once with their defaults; the thresholds of deflection,
// dive, short, long and back-heel passes at and around their edges; a settings file that sets the two keys no
// decision reads is accepted and leaves every other value as it was.
#include "match/ZrMatchPlayerTuningSettings.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestSettingsTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
constexpr u32 F = ZrSettings::TYPE_FLOAT;
const ZrTestSettingRow TUNING[] = {
    {"ZR_GOALKEEPER_DEFLECTION_DISTANCE_TO_CONSIDER_CLOSE_TO_POST", F, 1, 1.5, nullptr},
    {"ZR_GOALKEEPER_DEFLECTION_MIN_BALL_Z_TO_DEFLECT_OVER_CROSSBAR", F, 1, 2.0, nullptr},
    {"ZR_GOALKEEPER_DEFLECTION_LIMIT_TO_CONSIDER_ANIMATION_DIVE_EXTREME", F, 1, 1.5, nullptr},
    {"ZR_GOALKEEPER_DEFLECTION_MAX_HIGH_OFFSET_IN_HIGH_SAVES", F, 1, 1.0, nullptr},
    {"ZR_GOALKEEPER_DEFLECTION_BALL_SPEED_DAMP", F, 1, 0.3, nullptr},
    {"ZR_SHOT_DISTANCE_TO_CONSIDER_MAN_ON", F, 1, 3.0, nullptr},
    {"ZR_SHOT_DISTANCE_TO_SWITCH_CLEAR_ON_GOAL_RANGE", F, 1, 25.0, nullptr},
    {"ZR_SHOT_DISTANCE_TO_SMOTHERING_GOALKEEPER", F, 1, 3.0, nullptr},
    {"ZR_PENALTY_SHOT_TARGET_Z_LIMIT_TO_MISS_THE_BALL", F, 1, 1.5, nullptr},
    {"ZR_PENALTY_GOALKEEPER_WRONG_DIVE_DISTANCE_FROM_GOAL_LINE", F, 1, 0.5, nullptr},
    {"ZR_MATCH_ATTACKDRIBBLE_CLEARONPENALTYSPOT_DISTANCEFACTOR", F, 1, 0.6, nullptr},
    {"ZR_MATCH_PUTBALLOUTOFPLAY_TIMEAFTERTOUCH_THRESHOLD", F, 1, 0.1, nullptr},
    {"ZR_MATCHINJURYTIME_ADDONTIME_INJURYBUGGERED", F, 1, 60.0, nullptr},
    {"ZR_MATCHINJURYTIME_ADDONTIME_INJURYHURT", F, 1, 30.0, nullptr},
    {"ZR_MATCH_CLEARANCEHEADER_FORCE", F, 1, 1.2, nullptr},
    {"ZR_MATCH_LOWPASSHEADER_FORCE", F, 1, 0.6, nullptr},
    {"ZR_MATCH_HIGHPASSHEADER_FORCE", F, 1, 0.8, nullptr},
    {"ZR_MATCH_ADJUSTFORCEFORSHORTPASSES_DISTANCETHRESHOLD", F, 1, 7.9, nullptr},
    {"ZR_MATCH_ADJUSTFORCEFORSHORTPASSES_FORCEFACTOR", F, 1, 0.6, nullptr},
    {"ZR_MATCH_LOWPASS_FORCEFACTOR", F, 1, 0.9, nullptr},
    {"ZR_MATCH_HIGHPASS_FORCEFACTOR", F, 1, 1.0, nullptr},
    {"ZR_MATCH_LONGPASS_FORCEFACTOR", F, 1, 1.2, nullptr},
    {"ZR_MATCH_GOALIEPASS_FORCEFACTOR", F, 1, 1.0, nullptr},
    {"ZR_MATCH_BACKHEELPASS_MAXDISTANCE", F, 1, 5.0, nullptr},
    {"ZR_MATCH_THROWINSHORTPASS_FORCEFACTOR", F, 1, 0.33, nullptr},
    {"ZR_MATCH_THROWINLONGPASS_FORCEFACTOR", F, 1, 0.67, nullptr},
    {"ZR_MATCH_FAKERUN_NOORDER_OFFSIDEPERCEPTIONBIAS", F, 1, 0.5, nullptr},
    {"ZR_MATCH_FAKERUN_ORDER_OFFSIDEPERCEPTIONBIAS", F, 1, -3.0, nullptr},
    {"ZR_MATCH_ORDERRUN_DISTANCEFORSPEEDCHANGE", F, 1, 5.0, nullptr},
    {"ZR_MATCH_ORDERPASS_CONTINUECURRENTACTION_TIMETOINTERCEPTBALLTHRESHOLD", F, 1, 0.3, nullptr},
    {"ZR_MATCH_TACKLING_BLOCKSHOT_DEFENDERREACTIONTIME", F, 1, 0.1, nullptr},
};
} // namespace

TEST(MatchPlayerTuningTest, EveryKeyIsRegisteredOnceAsAFloatOfCategoryOneWithItsDefault)
{
    static_assert(sizeof(TUNING) / sizeof(TUNING[0]) == 31);
    ZrTestCheckSettingsTable(TUNING);
}

TEST(MatchPlayerTuningTest, TheThresholdsHoldAtTheirEdges)
{
    using namespace ZrMatchPlayerTuning;
    const struct
    {
        f32 m_fValue;
        bool m_bHigh, m_bExtreme, m_bLong;
    } edges[] = {
        {1.99f, false, true, false}, {2.0f, false, true, false},  {2.01f, true, true, false},
        {1.5f, false, false, false}, {-1.5f, false, false, false}, {-1.51f, false, true, false},
        {32.0f, true, true, false},  {32.01f, true, true, true},
    };
    for (const auto& e : edges) {
        EXPECT_EQ(IsHighDeflection(e.m_fValue), e.m_bHigh) << e.m_fValue;
        EXPECT_EQ(IsExtremeDive(e.m_fValue), e.m_bExtreme) << e.m_fValue;
        EXPECT_EQ(IsLongPass(e.m_fValue), e.m_bLong) << e.m_fValue;
    }
    // At exactly 7.9 m the pass keeps its factor; only below it does the short factor replace it.
    EXPECT_EQ(AdjustForceForShortPass(7.9f, 0.9f), 0.9f);
    EXPECT_EQ(AdjustForceForShortPass(7.89f, 0.9f), 0.6f);
    EXPECT_EQ(AdjustForceForShortPass(20.0f, 1.2f), 1.2f);
}

TEST(MatchPlayerTuningTest, ABackHeelReachesAtMostFiveMetresAlongItsDirection)
{
    const ZrVec3 ball(10.0f, 4.0f, 0.0f);
    const ZrVec3 near = ZrMatchPlayerTuning::ClampBackHeelTarget(ball, ZrVec3(10.0f, 1.0f, 0.0f));
    EXPECT_EQ(near.m_fY, 1.0f);
    // 8 m along the diagonal (6.4, 4.8) becomes 5 m: (4.0, 3.0).
    const ZrVec3 far = ZrMatchPlayerTuning::ClampBackHeelTarget(ball, ZrVec3(16.4f, 8.8f, 0.0f));
    EXPECT_NEAR(far.m_fX, 14.0f, 1e-4f);
    EXPECT_NEAR(far.m_fY, 7.0f, 1e-4f);
    EXPECT_NEAR(std::hypot(far.m_fX - ball.m_fX, far.m_fY - ball.m_fY), 5.0f, 1e-4f);
}

TEST(MatchPlayerTuningTest, TheTwoUnreadKeysAreAcceptedFromASettingsFileAndChangeNothingElse)
{
    ZrLogger::Create();
    ZrSettings::CreateMutex();
    {
        ZrTestXmlDocumentsScope documents;
        ASSERT_TRUE(documents.IsReady());
        ZrMemoryXmlFiles files;
        files.Set(u"Tuning.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n"
                                 "<symbol name=\"ZR_MATCHINJURYTIME_ADDONTIME_INJURYHURT\" type=\"float\">45</symbol>\n"
                                 "<symbol name=\"ZR_MATCH_PUTBALLOUTOFPLAY_TIMEAFTERTOUCH_THRESHOLD\" "
                                 "type=\"float\">0.4</symbol>\n</config>\n");
        ZrXmlDocManager::GetInstance()->FlushCache();
        ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(u"Tuning.xml"), ZrSettings::RIGHTS_CONFIG));
    }
    EXPECT_EQ(g_fMatchInjuryTimeAddOnTimeInjuryHurt, 45.0f);
    EXPECT_EQ(g_fMatchPutBallOutOfPlayTimeAfterTouchThreshold, 0.4f);
    // The rest keep their defaults, the rules with them.
    for (const ZrTestSettingRow& row : TUNING) {
        const std::string key = row.m_pKey;
        if (key == "ZR_MATCHINJURYTIME_ADDONTIME_INJURYHURT" || key == "ZR_MATCH_PUTBALLOUTOFPLAY_TIMEAFTERTOUCH_THRESHOLD")
            continue;
        f32 value = 0.0f;
        ASSERT_TRUE(ZrSettings::GetFloat(row.m_pKey, ZrSettings::RIGHTS_CONFIG, &value));
        EXPECT_EQ(value, f32(row.m_dNumber)) << key;
    }
    EXPECT_FALSE(ZrMatchPlayerTuning::IsHighDeflection(2.0f));
    ZrSettings::SetFloat("ZR_MATCHINJURYTIME_ADDONTIME_INJURYHURT", ZrSettings::RIGHTS_CONFIG, 30.0f);
    ZrSettings::SetFloat("ZR_MATCH_PUTBALLOUTOFPLAY_TIMEAFTERTOUCH_THRESHOLD", ZrSettings::RIGHTS_CONFIG, 0.1f);
}
