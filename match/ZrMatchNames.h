// ZrMatchNames: the label constants and constant texts that the match model and the match managers compare with,
// one namespace per reader; a label is the hash of its text, made before the entry function from its literal alone.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"

// Read by the ball, the match activity, the team, the players' tasks and AI, the pass calculation, the training
// tasks, the director and person animation.
namespace ZrBallNames
{
extern const ZrLabel8 g_kLabelBallInHands;
} // namespace ZrBallNames

// Read by the divergence check.
namespace ZrDivergenceCheckNames
{
extern const ZrLabel8 g_kLabelOutOfPlayground;
} // namespace ZrDivergenceCheckNames

// Read by the match manager.
namespace ZrMatchManagerNames
{
extern const ZrLabel8 g_kLabelPlayerMatchSetup;
extern const ZrLabel8 g_kLabelGoalkeeperMatchSetup;
} // namespace ZrMatchManagerNames

// Read by the match command manager.
namespace ZrMatchCommandNames
{
extern const ZrLabel8 g_kLabelPlayer;
extern const ZrLabel8 g_kLabelPlayerOpposition;
extern const ZrLabel8 g_kLabelPosition;
extern const ZrLabel8 g_kLabelPositionOrPlayer;
extern const ZrLabel8 g_kLabelRestrictedKick;
extern const ZrLabel8 g_kLabelOpponentNotGK;
} // namespace ZrMatchCommandNames

// Read by the pitch utility, the match cameras, the HUD and the radar.
namespace ZrPitchNames
{
extern const ZrLabel8 g_kLabelBigPitch;
extern const ZrLabel8 g_kLabelSmallPitch;
extern const ZrLabel8 g_kLabelGoaliePitch;
} // namespace ZrPitchNames

// Read by the pass calculation ("normal" also read by the training exercise data).
namespace ZrWeatherNames
{
extern const ZrLabel8 g_kLabelNormal;
extern const ZrLabel8 g_kLabelRainy;
extern const ZrLabel8 g_kLabelStormy;
} // namespace ZrWeatherNames

// Read by the match supporter manager.
namespace ZrMatchSupporterNames
{
extern const ZrLabel8 g_kLabelSupporters;
extern const ZrLabel8 g_kLabelReactToMatchAction;
extern const ZrLabel8 g_kLabelAction;
extern const ZrLabel8 g_kLabelPlayer;
extern const ZrLabel8 g_kLabelElation;
} // namespace ZrMatchSupporterNames

// Read by the match investigator's skills modifiers file.
namespace ZrSkillsModifiersNames
{
extern const ZrConstString16 g_kText16Configuration;
extern const ZrConstString16 g_kText16Threshold;
extern const ZrConstString16 g_kText16ThresholdExtended;
extern const ZrConstString16 g_kText16SweetSpot;
extern const ZrConstString16 g_kText16CpuHomeAwayModifier;
extern const ZrConstString16 g_kText16X0;
extern const ZrConstString16 g_kText16X1;
extern const ZrConstString16 g_kText16X2;
extern const ZrConstString16 g_kText16X3;
extern const ZrConstString16 g_kText16X4;
extern const ZrConstString16 g_kText16X5;
extern const ZrConstString16 g_kText16X6;
extern const ZrConstString16 g_kText16X7;
extern const ZrConstString16 g_kText16X8;
extern const ZrConstString16 g_kText16X9;
extern const ZrConstString8 g_kText8X;
extern const ZrConstString16 g_kText16Delta;
extern const ZrConstString16 g_kText16Home;
extern const ZrConstString16 g_kText16Away;
extern const ZrConstString16 g_kText16Strength;
extern const ZrConstString16 g_kText16Energy;
extern const ZrConstString16 g_kText16Function;
extern const ZrConstString16 g_kText16FunctionThreshold;
extern const ZrConstString16 g_kText16FunctionThresholdExtended;
extern const ZrConstString16 g_kText16FunctionSweetSpot;
extern const ZrConstString16 g_kText16FunctionSweetSpot2;
extern const ZrConstString16 g_kText16FunctionLinear;
extern const ZrConstString16 g_kText16FunctionStep0;
extern const ZrConstString16 g_kText16FunctionStep1;
extern const ZrConstString16 g_kText16FunctionStep2;
extern const ZrConstString16 g_kText16FunctionStep3;
extern const ZrConstString16 g_kText16FunctionStep4;
extern const ZrConstString16 g_kText16FunctionStep5;
extern const ZrConstString16 g_kText16FunctionStep6;
extern const ZrConstString16 g_kText16FunctionStep7;
extern const ZrConstString16 g_kText16FunctionStep8;
extern const ZrConstString16 g_kText16FunctionLeftMultiplier;
extern const ZrConstString16 g_kText16FunctionRightMultiplier;
extern const ZrConstString16 g_kText16FunctionSweetSpotValue;
extern const ZrConstString16 g_kText16FunctionDelta;
} // namespace ZrSkillsModifiersNames

// Read by the players' tasks and AI, the tackle and dribbling component, the pass calculation, ball contacts, person
// animation and the goalkeeper and long-run training: animations, ball actions, duels, kick directions, run-ups,
// body parts, modifiers, animation objects and states, AI class names. The empty text is a name too.
namespace ZrMatchPlayerNames
{
extern const ZrLabel8 g_kLabelStance;
extern const ZrLabel8 g_kLabelWalk;
extern const ZrLabel8 g_kLabelSlowrun;
extern const ZrLabel8 g_kLabelRun;
extern const ZrLabel8 g_kLabelSprint;
extern const ZrLabel8 g_kLabelWalksideleft;
extern const ZrLabel8 g_kLabelWalksideright;
extern const ZrLabel8 g_kLabelSlowrunsideleft;
extern const ZrLabel8 g_kLabelSlowrunsideright;
extern const ZrLabel8 g_kLabelRunsideleft;
extern const ZrLabel8 g_kLabelRunsideright;
extern const ZrLabel8 g_kLabelWalkbackward;
extern const ZrLabel8 g_kLabelSlowrunbackward;
extern const ZrLabel8 g_kLabelRunbackward;
extern const ZrLabel8 g_kLabelReady;
extern const ZrLabel8 g_kLabelRunonspot;
extern const ZrLabel8 g_kLabelClaim;
extern const ZrLabel8 g_kLabelStaysit;
extern const ZrLabel8 g_kLabelJump;
extern const ZrLabel8 g_kLabelWalkinjuredonpitch;
extern const ZrLabel8 g_kLabelSlowruninjuredonpitch;
extern const ZrLabel8 g_kLabelBounceball;
extern const ZrLabel8 g_kLabelProtestwithreferee;
extern const ZrLabel8 g_kLabelDesperate;
extern const ZrLabel8 g_kLabelDefensivewall;
extern const ZrLabel8 g_kLabelCelebraterun;
extern const ZrLabel8 g_kLabelCelebrate;
extern const ZrLabel8 g_kLabelDribblingtrick;
extern const ZrLabel8 g_kLabelThrowin;
extern const ZrLabel8 g_kLabelJumpHeading;
extern const ZrLabel8 g_kLabelBallKick;
extern const ZrLabel8 g_kLabelBallControl;
extern const ZrLabel8 g_kLabelFreeKick;
extern const ZrLabel8 g_kLabelPunchsave;
extern const ZrLabel8 g_kLabelCatchsave;
extern const ZrLabel8 g_kLabelCrossballpunchsave;
extern const ZrLabel8 g_kLabelCrossballcatchsave;
extern const ZrLabel8 g_kLabelSmothercatchsave;
extern const ZrLabel8 g_kLabelSlidingtackle;
extern const ZrLabel8 g_kLabelTackle;
extern const ZrLabel8 g_kLabelDefensivetackle;
extern const ZrLabel8 g_kLabelDefensivetoruntackle;
extern const ZrLabel8 g_kLabelPaniccontroltackle;
extern const ZrLabel8 g_kLabelDefensivestruggle;
extern const ZrLabel8 g_kLabelOffensivestruggle;
extern const ZrLabel8 g_kLabelShotForward;
extern const ZrLabel8 g_kLabelPassForward;
extern const ZrLabel8 g_kLabelPassLeftSide;
extern const ZrLabel8 g_kLabelPassRightSide;
extern const ZrLabel8 g_kLabelPassBackward;
extern const ZrLabel8 g_kLabelPassBackwardHeel;
extern const ZrLabel8 g_kLabelVolleyKickForward;
extern const ZrLabel8 g_kLabelShortRunUpLeftFoot;
extern const ZrLabel8 g_kLabelMediumRunUpLeftFoot;
extern const ZrLabel8 g_kLabelLongRunUpLeftFoot;
extern const ZrLabel8 g_kLabelShortRunUpRightFoot;
extern const ZrLabel8 g_kLabelMediumRunUpRightFoot;
extern const ZrLabel8 g_kLabelLongRunUpRightFoot;
extern const ZrLabel8 g_kLabelSlowRunLeftSide;
extern const ZrLabel8 g_kLabelSlowRunRightSide;
extern const ZrLabel8 g_kLabelRunLeftSide;
extern const ZrLabel8 g_kLabelRunRightSide;
extern const ZrLabel8 g_kLabelFoot;
extern const ZrLabel8 g_kLabelVolleyFoot;
extern const ZrLabel8 g_kLabelChest;
extern const ZrLabel8 g_kLabelHead;
extern const ZrLabel8 g_kLabelJumpHead;
extern const ZrLabel8 g_kLabelHand;
extern const ZrLabel8 g_kLabelLeft;
extern const ZrLabel8 g_kLabelRight;
extern const ZrLabel8 g_kLabelLong;
extern const ZrLabel8 g_kLabelUseFavouriteFoot;
extern const ZrLabel8 g_kLabelForceToFaceBall;
extern const ZrLabel8 g_kLabelNone;
extern const ZrLabel8 g_kLabelBall;
extern const ZrLabel8 g_kLabelStanding;
extern const ZrLabel8 g_kLabelWalking;
extern const ZrLabel8 g_kLabelSlowrunning;
extern const ZrLabel8 g_kLabelRunning;
extern const ZrLabel8 g_kLabelSprinting;
extern const ZrLabel8 g_kLabelWalkingSideLeft;
extern const ZrLabel8 g_kLabelWalkingSideRight;
extern const ZrLabel8 g_kLabelZrPersonAiComponent;
extern const ZrLabel8 g_kLabelZrPlayerAiComponent;
extern const ZrLabel8 g_kLabelZrCoachAiComponent;
extern const ZrLabel8 g_kLabelGoalietraining;
extern const ZrLabel8 g_kLabelGoalietrainingready;
extern const ZrLabel8 g_kLabelAlternate;
extern const ZrLabel8 g_kLabelGoalietrainingkick;
extern const ZrLabel8 g_kLabelGoalkeeperTrainingEventCoachShotDone;
extern const ZrLabel8 g_kLabelRunningTrackTarget;
extern const ZrLabel8 g_kLabelEmpty;
// The tag of the moment an animation touches the ball, and the goalkeeper training's shot start.
extern const ZrConstString8 g_kTextTouchBall;
extern const ZrConstString8 g_kTextShotStart;
} // namespace ZrMatchPlayerNames
