// ZrMatchPlayerSettings: the settings and action labels of the match player components (decisions, goalkeeping,
// tackling, ball interaction, player positions). Action labels name action states of the animation database or the
// parameters passed with them.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"

//-----------------------------------------------------------------------------
// settings
//-----------------------------------------------------------------------------
extern u32 g_uGoalkeeperMaxPointIterationToNotCatchBallInGoal;
extern f32 g_fGoalkeeperForwardDistanceFromFeetPosition;
extern f32 g_fMatchTacklingDribblingTimeout;
extern f32 g_fGameMatchInteractionrequestTimeafterstatestart;
extern f32 g_fGameMatchSurrendplayerMaxsqdistanceIntpoint;
extern f32 g_fGameMatchSurrendplayerMaxtimediffIntpoint;
extern f32 g_fGameMatchSurrendplayerTargetDistance;
extern u32 g_uGameMatchSurrendplayerRandombonusonskills;
extern f32 g_fGameMatchPlayerevidentlyarrivingfirstTimethreshold;
extern ZrVec3 g_kGameMatchMaxPositioningError;
extern ZrVec3 g_kGameMatchMaxPositioningErrorKickoff;
extern f32 g_fGameMatchMinBalancedPositioningError;
extern f32 g_fGameMatchMaxBalancedPositioningError;
extern ZrVec3 g_kGameMatchKickoffTackerPosition;
extern ZrVec3 g_kGameMatchKickoffReceiverPosition;
extern f32 g_fGameMatchKickoffMinCentreDistance;
extern f32 g_fGameMatchFreekickBallDistanceFactor;
extern f32 g_fGameMatchFreekickBallDistanceFactorWide;
extern f32 g_fGameMatchQuickfreekickBallPositionFactor;
extern ZrConstString16 g_kPlayerPositionDataFile;
extern ZrConstString16 g_kPlayerThrowinPositionDataFile;

//-----------------------------------------------------------------------------
// action ids and their parameters
//-----------------------------------------------------------------------------
extern const ZrLabel8 g_kLabelTackle; // "tackle"
extern const ZrLabel8 g_kLabelInjuryLeg; // "injury_leg"
extern const ZrLabel8 g_kLabelInjuryBody; // "injury_body"
extern const ZrLabel8 g_kLabelInjuryHead; // "injury_head"
extern const ZrLabel8 g_kLabelProtest; // "protest"
extern const ZrLabel8 g_kLabelStumble; // "STUMBLE"
extern const ZrLabel8 g_kLabelStumblebackward; // "STUMBLEBACKWARD"
extern const ZrLabel8 g_kLabelDefensivemovement; // "DEFENSIVEMOVEMENT"
extern const ZrLabel8 g_kLabelStatic; // "static"
extern const ZrLabel8 g_kLabelForward; // "forward"
extern const ZrLabel8 g_kLabelForwardLeft; // "forward_left"
extern const ZrLabel8 g_kLabelForwardRight; // "forward_right"
extern const ZrLabel8 g_kLabelBackward; // "backward"
extern const ZrLabel8 g_kLabelLeft; // "left"
extern const ZrLabel8 g_kLabelRight; // "right"
extern const ZrLabel8 g_kLabelReadytosave; // "READYTOSAVE"
extern const ZrLabel8 g_kLabelPunchsave; // "PUNCHSAVE"
extern const ZrLabel8 g_kLabelCatchsave; // "CATCHSAVE"
extern const ZrLabel8 g_kLabelSmothercatchsave; // "SMOTHERCATCHSAVE"
extern const ZrLabel8 g_kLabelCrossballpunchsave; // "CROSSBALLPUNCHSAVE"
extern const ZrLabel8 g_kLabelCrossballcatchsave; // "CROSSBALLCATCHSAVE"
extern const ZrLabel8 g_kLabelHandlongpass; // "HANDLONGPASS"
extern const ZrLabel8 g_kLabelFreekick; // "FREEKICK"
extern const ZrLabel8 g_kLabelShortRunUpLeftFoot; // "short_run_up_left_foot"
extern const ZrLabel8 g_kLabelShortRunUpRightFoot; // "short_run_up_right_foot"
extern const ZrLabel8 g_kLabelMediumRunUpLeftFoot; // "medium_run_up_left_foot"
extern const ZrLabel8 g_kLabelMediumRunUpRightFoot; // "medium_run_up_right_foot"
extern const ZrLabel8 g_kLabelLongRunUpLeftFoot; // "long_run_up_left_foot"
extern const ZrLabel8 g_kLabelLongRunUpRightFoot; // "long_run_up_right_foot"
extern const ZrLabel8 g_kLabelGoalkick; // "GOALKICK"
