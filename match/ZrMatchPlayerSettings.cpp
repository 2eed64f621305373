// ZrMatchPlayerSettings: the match player components' settings and labels, declared once.
#include "match/ZrMatchPlayerSettings.h"

#include "core/ZrSettings.h"

ZR_SETTING_UINT(g_uGoalkeeperMaxPointIterationToNotCatchBallInGoal,
                "ZR_GOALKEEPER_MAX_POINT_ITERATION_TO_NOT_CATCH_BALL_IN_GOAL",
                ZrSettings::CATEGORY_TUNABLE, 6);
ZR_SETTING_FLOAT(g_fGoalkeeperForwardDistanceFromFeetPosition, "ZR_GOALKEEPER_FORWARD_DISTANCE_FROM_FEET_POSITION",
                 ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fMatchTacklingDribblingTimeout, "ZR_MATCH_TACKLING_DRIBBLING_TIMEOUT",
                 ZrSettings::CATEGORY_TUNABLE, 2.2f);
ZR_SETTING_FLOAT(g_fGameMatchInteractionrequestTimeafterstatestart,
                 "ZR_GAME_MATCH_INTERACTIONREQUEST_TIMEAFTERSTATESTART",
                 ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_FLOAT(g_fGameMatchSurrendplayerMaxsqdistanceIntpoint, "ZR_GAME_MATCH_SURRENDPLAYER_MAXSQDISTANCE_INTPOINT",
                 ZrSettings::CATEGORY_TUNABLE, 0.25f);
ZR_SETTING_FLOAT(g_fGameMatchSurrendplayerMaxtimediffIntpoint, "ZR_GAME_MATCH_SURRENDPLAYER_MAXTIMEDIFF_INTPOINT",
                 ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fGameMatchSurrendplayerTargetDistance, "ZR_GAME_MATCH_SURRENDPLAYER_TARGET_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 1.2f);
ZR_SETTING_UINT(g_uGameMatchSurrendplayerRandombonusonskills, "ZR_GAME_MATCH_SURRENDPLAYER_RANDOMBONUSONSKILLS",
                ZrSettings::CATEGORY_TUNABLE, 30);
ZR_SETTING_FLOAT(g_fGameMatchPlayerevidentlyarrivingfirstTimethreshold,
                 "ZR_GAME_MATCH_PLAYEREVIDENTLYARRIVINGFIRST_TIMETHRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_VEC3(g_kGameMatchMaxPositioningError, "ZR_GAME_MATCH_MAX_POSITIONING_ERROR",
                ZrSettings::CATEGORY_TUNABLE, 0.0f, 0.0f, 0.0f);
ZR_SETTING_VEC3(g_kGameMatchMaxPositioningErrorKickoff, "ZR_GAME_MATCH_MAX_POSITIONING_ERROR_KICKOFF",
                ZrSettings::CATEGORY_TUNABLE, 0.0f, 0.0f, 0.0f);
ZR_SETTING_FLOAT(g_fGameMatchMinBalancedPositioningError, "ZR_GAME_MATCH_MIN_BALANCED_POSITIONING_ERROR",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fGameMatchMaxBalancedPositioningError, "ZR_GAME_MATCH_MAX_BALANCED_POSITIONING_ERROR",
                 ZrSettings::CATEGORY_TUNABLE, 100.0f);
ZR_SETTING_VEC3(g_kGameMatchKickoffTackerPosition, "ZR_GAME_MATCH_KICKOFF_TACKER_POSITION",
                ZrSettings::CATEGORY_TUNABLE, 0.0f, 0.0f, 0.0f);
ZR_SETTING_VEC3(g_kGameMatchKickoffReceiverPosition, "ZR_GAME_MATCH_KICKOFF_RECEIVER_POSITION",
                ZrSettings::CATEGORY_TUNABLE, 0.0f, 0.0f, 0.0f);
ZR_SETTING_FLOAT(g_fGameMatchKickoffMinCentreDistance, "ZR_GAME_MATCH_KICKOFF_MIN_CENTRE_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fGameMatchFreekickBallDistanceFactor, "ZR_GAME_MATCH_FREEKICK_BALL_DISTANCE_FACTOR",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fGameMatchFreekickBallDistanceFactorWide, "ZR_GAME_MATCH_FREEKICK_BALL_DISTANCE_FACTOR_WIDE",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fGameMatchQuickfreekickBallPositionFactor, "ZR_GAME_MATCH_QUICKFREEKICK_BALL_POSITION_FACTOR",
                 ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_UCS2(g_kPlayerPositionDataFile, "PLAYER_POSITION_DATA_FILE",
                ZrSettings::CATEGORY_TUNABLE, u"Scripts/Match/PlayerPositions/PlayerPositions.csv");
ZR_SETTING_UCS2(g_kPlayerThrowinPositionDataFile, "PLAYER_THROWIN_POSITION_DATA_FILE",
                ZrSettings::CATEGORY_TUNABLE, u"Scripts/Match/PlayerPositions/ThrowinPositions.csv");

const ZrLabel8 g_kLabelTackle("tackle");
const ZrLabel8 g_kLabelInjuryLeg("injury_leg");
const ZrLabel8 g_kLabelInjuryBody("injury_body");
const ZrLabel8 g_kLabelInjuryHead("injury_head");
const ZrLabel8 g_kLabelProtest("protest");
const ZrLabel8 g_kLabelStumble("STUMBLE");
const ZrLabel8 g_kLabelStumblebackward("STUMBLEBACKWARD");
const ZrLabel8 g_kLabelDefensivemovement("DEFENSIVEMOVEMENT");
const ZrLabel8 g_kLabelStatic("static");
const ZrLabel8 g_kLabelForward("forward");
const ZrLabel8 g_kLabelForwardLeft("forward_left");
const ZrLabel8 g_kLabelForwardRight("forward_right");
const ZrLabel8 g_kLabelBackward("backward");
const ZrLabel8 g_kLabelLeft("left");
const ZrLabel8 g_kLabelRight("right");
const ZrLabel8 g_kLabelReadytosave("READYTOSAVE");
const ZrLabel8 g_kLabelPunchsave("PUNCHSAVE");
const ZrLabel8 g_kLabelCatchsave("CATCHSAVE");
const ZrLabel8 g_kLabelSmothercatchsave("SMOTHERCATCHSAVE");
const ZrLabel8 g_kLabelCrossballpunchsave("CROSSBALLPUNCHSAVE");
const ZrLabel8 g_kLabelCrossballcatchsave("CROSSBALLCATCHSAVE");
const ZrLabel8 g_kLabelHandlongpass("HANDLONGPASS");
const ZrLabel8 g_kLabelFreekick("FREEKICK");
const ZrLabel8 g_kLabelShortRunUpLeftFoot("short_run_up_left_foot");
const ZrLabel8 g_kLabelShortRunUpRightFoot("short_run_up_right_foot");
const ZrLabel8 g_kLabelMediumRunUpLeftFoot("medium_run_up_left_foot");
const ZrLabel8 g_kLabelMediumRunUpRightFoot("medium_run_up_right_foot");
const ZrLabel8 g_kLabelLongRunUpLeftFoot("long_run_up_left_foot");
const ZrLabel8 g_kLabelLongRunUpRightFoot("long_run_up_right_foot");
const ZrLabel8 g_kLabelGoalkick("GOALKICK");
