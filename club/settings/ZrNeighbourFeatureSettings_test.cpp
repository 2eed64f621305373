// ZrNeighbourFeatureSettings tests: every key registered once with its type, category and default; the name ids
// hash their texts; the replay triggers carry their names; the constant text holds its name.
#include "club/settings/ZrNeighbourFeatureSettings.h"

#include "tests/ZrTestIdsTable.h"
#include "tests/ZrTestSettingsTable.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace
{
constexpr u32 FLOAT = ZrSettings::TYPE_FLOAT;

const ZrTestSettingRow SETTINGS[] = {
    {"ZR_PLAYER_ICON_MIN_DIST", FLOAT, 1, 8.0, nullptr},
    {"ZR_PLAYER_ICON_MAX_DIST", FLOAT, 1, 60.0, nullptr},
    {"ZR_PLAYER_ICON_MIN_SIZE", FLOAT, 1, 0.3, nullptr},
    {"ZR_PLAYER_ICON_MAX_SIZE", FLOAT, 1, 2.0, nullptr},
    {"ZR_GUI_COLOUR_TRAINING_GROUND_RULES_RED", ZrSettings::TYPE_RGB, 1, 1.0, nullptr},
    {"ZR_TRAINING_CORNER_KICK_SECONDS_TO_WAIT_AFTER_SHOT", FLOAT, 1, 80.0, nullptr},
    {"ZR_TRAINING_CORNER_KICK_QUEUE_PLAYER_DIST", FLOAT, 1, 4.0, nullptr},
    {"ZR_TRAINING_CORNER_KICK_QUEUE_GOALIE_DIST", FLOAT, 1, 10.0, nullptr},
    {"ZR_TRAINING_CORNER_KICK_GOALIE_SKIP_EXIT_DELAY", FLOAT, 1, 0.15, nullptr},
    {"ZR_SPRINT_LINE_LIMIT", ZrSettings::TYPE_UINT, 1, 4.0, nullptr},
    {"ZR_SPRINT_EASY_METERS", FLOAT, 1, 20.0, nullptr},
    {"ZR_SPRINT_MID_METERS", FLOAT, 1, 40.0, nullptr},
    {"ZR_SPRINT_HARD_METERS", FLOAT, 1, 60.0, nullptr},
    {"ZR_SPRINT_GOING_BACK_QUEUE_SIDE_DIST", FLOAT, 1, 2.0, nullptr},
    {"ZR_SPRINT_SLOW_DONW_1_LENGTH", FLOAT, 1, 7.0, nullptr},
    {"ZR_SPRINT_SLOW_DONW_2_LENGTH", FLOAT, 1, 3.5, nullptr},
    {"ZR_TRAINING_RUN_LINES_DIST", FLOAT, 1, 1.3, nullptr},
    {"ZR_TRAINING_RUN_QUEUE_DIST", FLOAT, 1, 1.5, nullptr},
};
} // namespace

TEST(NeighbourFeatureSettings, KeysIdsAndTriggersAreRegisteredWithTheirDefaultsAndTexts)
{
    ZrTestCheckSettingsRows(SETTINGS, std::size(SETTINGS));
    const ZrTestLabelRow labels[] = {
        {&g_kLabelEventShotDone, "EventShotDone"},
        {&g_kLabelGenericSequence, "generic_sequence"},
        {&g_kLabelSucceedSequence, "succeed_sequence"},
        {&g_kLabelFailSequence, "fail_sequence"},
        {&g_kLabelStartSequence, "start_sequence"},
        {&g_kLabelEndSequence, "end_sequence"},
        {&g_kLabelCoachIdle, "COACHIDLE"},
        {&g_kLabelTrainingStretch, "TRAININGSTRETCH"},
        {&g_kLabelEventPlayerPlayerCollision, "EventPlayerPlayerCollision"},
        {&g_kLabelEventPlayerBallCollision, "EventPlayerBallCollision"},
        {&g_kLabelEventBallGoalCollision, "EventBallGoalCollision"},
        {&g_kLabelEventPlayerGoalCollision, "EventPlayerGoalCollision"},
        {&g_kLabelAttackCornerKick, "AttackCornerKick"},
        {&g_kLabelCornerKickEventKickDone, "CornerKickEventKickDone"},
        {&g_kLabelCornerKickEventGoalieCrossSave, "CornerKickEventGoalieCrossSave"},
        {&g_kLabelCornerKickEventInterceptionPointSet, "CornerKickEventInterceptionPointSet"},
        {&g_kLabelCornerKickEventShotDone, "CornerKickEventShotDone"},
        {&g_kLabelNaturalFitness, "NaturalFitness"},
        {&g_kLabelAerialAbility, "AerialAbility"},
        {&g_kLabelDribbling, "Dribbling"},
        {&g_kLabelHandling, "Handling"},
        {&g_kLabelCalmDown, "CALMDOWN"},
        {&g_kLabelMakingMexicanWave, "making mexican wave"},
    };
    const ZrTestTriggerRow triggers[] = {
        {&g_kTriggerReplayMode, "REPLAY_MODE"},
        {&g_kTriggerReplayFrameLeft, "REPLAY_FRAME_LEFT"},
        {&g_kTriggerReplayFrameRight, "REPLAY_FRAME_RIGHT"},
        {&g_kTriggerReplayFrameContLeft, "REPLAY_FRAME_CONT_LEFT"},
        {&g_kTriggerReplayFrameContRight, "REPLAY_FRAME_CONT_RIGHT"},
    };
    for (const ZrTestLabelRow& row : labels)
        EXPECT_EQ(row.m_pLabel->m_uValue, ZrTestNameHash(row.m_pText)) << row.m_pText;
    for (const ZrTestTriggerRow& row : triggers)
        EXPECT_STREQ(row.m_pName->m_pName, row.m_pExpected);
    std::u16string name;
    for (u32 i = 0; i < g_kNameBaseDirectory.Length(); ++i)
        name += g_kNameBaseDirectory[i];
    EXPECT_EQ(name, u"BaseDirectory");
}

TEST(NeighbourFeatureSettings, APlayerIconIsSizedByItsDepthClampedToTheRange)
{
    struct Case
    {
        f32 depth, factor;
    };
    const Case cases[] = {{4.0f, 0.3f}, {8.0f, 0.3f}, {34.0f, 1.15f}, {60.0f, 2.0f}, {100.0f, 2.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ZrPlayerIconSizeFactor(c.depth), c.factor, 1e-5f) << c.depth;
    EXPECT_EQ(ZrPlayerIconSizeFactor(4.0f), ZrPlayerIconSizeFactor(8.0f));
    EXPECT_EQ(ZrPlayerIconSizeFactor(100.0f), ZrPlayerIconSizeFactor(60.0f));
}
