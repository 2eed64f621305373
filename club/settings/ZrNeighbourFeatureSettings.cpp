#include "club/settings/ZrNeighbourFeatureSettings.h"

ZR_SETTING_FLOAT(g_fPlayerIconMinDist, "ZR_PLAYER_ICON_MIN_DIST", ZrSettings::CATEGORY_TUNABLE, 8.0f);
ZR_SETTING_FLOAT(g_fPlayerIconMaxDist, "ZR_PLAYER_ICON_MAX_DIST", ZrSettings::CATEGORY_TUNABLE, 60.0f);
ZR_SETTING_FLOAT(g_fPlayerIconMinSize, "ZR_PLAYER_ICON_MIN_SIZE", ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fPlayerIconMaxSize, "ZR_PLAYER_ICON_MAX_SIZE", ZrSettings::CATEGORY_TUNABLE, 2.0f);
f32 ZrPlayerIconSizeFactor(f32 depth)
{
    const f32 range = g_fPlayerIconMaxDist - g_fPlayerIconMinDist;
    if (!(range > 0.0f))
        return g_fPlayerIconMinSize;
    f32 t = (depth - g_fPlayerIconMinDist) / range;
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    if (t != t)
        t = 0.0f;
    return g_fPlayerIconMinSize + (g_fPlayerIconMaxSize - g_fPlayerIconMinSize) * t;
}

ZR_SETTING_RGB(g_kGuiColourTrainingGroundRulesRed, "ZR_GUI_COLOUR_TRAINING_GROUND_RULES_RED",
               ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_FLOAT(g_fTrainingCornerKickSecondsToWaitAfterShot, "ZR_TRAINING_CORNER_KICK_SECONDS_TO_WAIT_AFTER_SHOT",
                 ZrSettings::CATEGORY_TUNABLE, 80.0f);
ZR_SETTING_FLOAT(g_fTrainingCornerKickQueuePlayerDist, "ZR_TRAINING_CORNER_KICK_QUEUE_PLAYER_DIST",
                 ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fTrainingCornerKickQueueGoalieDist, "ZR_TRAINING_CORNER_KICK_QUEUE_GOALIE_DIST",
                 ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fTrainingCornerKickGoalieSkipExitDelay, "ZR_TRAINING_CORNER_KICK_GOALIE_SKIP_EXIT_DELAY",
                 ZrSettings::CATEGORY_TUNABLE, 0.15f);
ZR_SETTING_UINT(g_uSprintLineLimit, "ZR_SPRINT_LINE_LIMIT", ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_FLOAT(g_fSprintEasyMeters, "ZR_SPRINT_EASY_METERS", ZrSettings::CATEGORY_TUNABLE, 20.0f);
ZR_SETTING_FLOAT(g_fSprintMidMeters, "ZR_SPRINT_MID_METERS", ZrSettings::CATEGORY_TUNABLE, 40.0f);
ZR_SETTING_FLOAT(g_fSprintHardMeters, "ZR_SPRINT_HARD_METERS", ZrSettings::CATEGORY_TUNABLE, 60.0f);
ZR_SETTING_FLOAT(g_fSprintGoingBackQueueSideDist, "ZR_SPRINT_GOING_BACK_QUEUE_SIDE_DIST",
                 ZrSettings::CATEGORY_TUNABLE, 2.0f);
// The keys keep their spelling: settings files name them so.
ZR_SETTING_FLOAT(g_fSprintSlowDown1Length, "ZR_SPRINT_SLOW_DONW_1_LENGTH", ZrSettings::CATEGORY_TUNABLE, 7.0f);
ZR_SETTING_FLOAT(g_fSprintSlowDown2Length, "ZR_SPRINT_SLOW_DONW_2_LENGTH", ZrSettings::CATEGORY_TUNABLE, 3.5f);
ZR_SETTING_FLOAT(g_fTrainingRunLinesDist, "ZR_TRAINING_RUN_LINES_DIST", ZrSettings::CATEGORY_TUNABLE, 1.3f);
ZR_SETTING_FLOAT(g_fTrainingRunQueueDist, "ZR_TRAINING_RUN_QUEUE_DIST", ZrSettings::CATEGORY_TUNABLE, 1.5f);

ZrLabel8 g_kLabelEventShotDone("EventShotDone");
ZrLabel8 g_kLabelGenericSequence("generic_sequence");
ZrLabel8 g_kLabelSucceedSequence("succeed_sequence");
ZrLabel8 g_kLabelFailSequence("fail_sequence");
ZrLabel8 g_kLabelStartSequence("start_sequence");
ZrLabel8 g_kLabelEndSequence("end_sequence");
ZrLabel8 g_kLabelCoachIdle("COACHIDLE");
ZrLabel8 g_kLabelTrainingStretch("TRAININGSTRETCH");
ZrLabel8 g_kLabelEventPlayerPlayerCollision("EventPlayerPlayerCollision");
ZrLabel8 g_kLabelEventPlayerBallCollision("EventPlayerBallCollision");
ZrLabel8 g_kLabelEventBallGoalCollision("EventBallGoalCollision");
ZrLabel8 g_kLabelEventPlayerGoalCollision("EventPlayerGoalCollision");
ZrLabel8 g_kLabelAttackCornerKick("AttackCornerKick");
ZrLabel8 g_kLabelCornerKickEventKickDone("CornerKickEventKickDone");
ZrLabel8 g_kLabelCornerKickEventGoalieCrossSave("CornerKickEventGoalieCrossSave");
ZrLabel8 g_kLabelCornerKickEventInterceptionPointSet("CornerKickEventInterceptionPointSet");
ZrLabel8 g_kLabelCornerKickEventShotDone("CornerKickEventShotDone");
ZrLabel8 g_kLabelNaturalFitness("NaturalFitness");
ZrLabel8 g_kLabelAerialAbility("AerialAbility");
ZrLabel8 g_kLabelDribbling("Dribbling");
ZrLabel8 g_kLabelHandling("Handling");
ZrLabel8 g_kLabelCalmDown("CALMDOWN");
ZrLabel8 g_kLabelMakingMexicanWave("making mexican wave");
constinit const ZrConstString16 g_kNameBaseDirectory(u"BaseDirectory");

ZrInputTriggerName g_kTriggerReplayMode("REPLAY_MODE");
ZrInputTriggerName g_kTriggerReplayFrameLeft("REPLAY_FRAME_LEFT");
ZrInputTriggerName g_kTriggerReplayFrameRight("REPLAY_FRAME_RIGHT");
ZrInputTriggerName g_kTriggerReplayFrameContLeft("REPLAY_FRAME_CONT_LEFT");
ZrInputTriggerName g_kTriggerReplayFrameContRight("REPLAY_FRAME_CONT_RIGHT");
