// ZrMatchNames: one definition per name. The views are constant-initialised; each label is worked out from its own
// literal, so no initialiser reads another file's object.
#include "match/ZrMatchNames.h"

namespace ZrBallNames
{
const ZrLabel8 g_kLabelBallInHands("ball_in_hands");
} // namespace ZrBallNames

namespace ZrDivergenceCheckNames
{
const ZrLabel8 g_kLabelOutOfPlayground("OutOfPlayground");
} // namespace ZrDivergenceCheckNames

namespace ZrMatchManagerNames
{
const ZrLabel8 g_kLabelPlayerMatchSetup("PlayerMatchSetup");
const ZrLabel8 g_kLabelGoalkeeperMatchSetup("GoalkeeperMatchSetup");
} // namespace ZrMatchManagerNames

namespace ZrMatchCommandNames
{
const ZrLabel8 g_kLabelPlayer("Player");
const ZrLabel8 g_kLabelPlayerOpposition("PlayerOpposition");
const ZrLabel8 g_kLabelPosition("Position");
const ZrLabel8 g_kLabelPositionOrPlayer("PositionOrPlayer");
const ZrLabel8 g_kLabelRestrictedKick("RestrictedKick");
const ZrLabel8 g_kLabelOpponentNotGK("OpponentNotGK");
} // namespace ZrMatchCommandNames

namespace ZrPitchNames
{
const ZrLabel8 g_kLabelBigPitch("BigPitch");
const ZrLabel8 g_kLabelSmallPitch("SmallPitch");
const ZrLabel8 g_kLabelGoaliePitch("GoaliePitch");
} // namespace ZrPitchNames

namespace ZrWeatherNames
{
const ZrLabel8 g_kLabelNormal("normal");
const ZrLabel8 g_kLabelRainy("rainy");
const ZrLabel8 g_kLabelStormy("stormy");
} // namespace ZrWeatherNames

namespace ZrMatchSupporterNames
{
const ZrLabel8 g_kLabelSupporters("Supporters");
const ZrLabel8 g_kLabelReactToMatchAction("ReactToMatchAction");
const ZrLabel8 g_kLabelAction("Action");
const ZrLabel8 g_kLabelPlayer("Player");
const ZrLabel8 g_kLabelElation("Elation");
} // namespace ZrMatchSupporterNames

namespace ZrSkillsModifiersNames
{
constinit const ZrConstString16 g_kText16Configuration(u"Configuration");
constinit const ZrConstString16 g_kText16Threshold(u"Threshold");
constinit const ZrConstString16 g_kText16ThresholdExtended(u"ThresholdExtended");
constinit const ZrConstString16 g_kText16SweetSpot(u"SweetSpot");
constinit const ZrConstString16 g_kText16CpuHomeAwayModifier(u"CpuHomeAwayModifier");
constinit const ZrConstString16 g_kText16X0(u"X0");
constinit const ZrConstString16 g_kText16X1(u"X1");
constinit const ZrConstString16 g_kText16X2(u"X2");
constinit const ZrConstString16 g_kText16X3(u"X3");
constinit const ZrConstString16 g_kText16X4(u"X4");
constinit const ZrConstString16 g_kText16X5(u"X5");
constinit const ZrConstString16 g_kText16X6(u"X6");
constinit const ZrConstString16 g_kText16X7(u"X7");
constinit const ZrConstString16 g_kText16X8(u"X8");
constinit const ZrConstString16 g_kText16X9(u"X9");
constinit const ZrConstString8 g_kText8X("X");
constinit const ZrConstString16 g_kText16Delta(u"Delta");
constinit const ZrConstString16 g_kText16Home(u"Home");
constinit const ZrConstString16 g_kText16Away(u"Away");
constinit const ZrConstString16 g_kText16Strength(u"Strength");
constinit const ZrConstString16 g_kText16Energy(u"Energy");
constinit const ZrConstString16 g_kText16Function(u"Function");
constinit const ZrConstString16 g_kText16FunctionThreshold(u"Threshold");
constinit const ZrConstString16 g_kText16FunctionThresholdExtended(u"ThresholdExtended");
constinit const ZrConstString16 g_kText16FunctionSweetSpot(u"SweetSpot");
constinit const ZrConstString16 g_kText16FunctionSweetSpot2(u"SweetSpot2");
constinit const ZrConstString16 g_kText16FunctionLinear(u"Linear");
constinit const ZrConstString16 g_kText16FunctionStep0(u"Step0");
constinit const ZrConstString16 g_kText16FunctionStep1(u"Step1");
constinit const ZrConstString16 g_kText16FunctionStep2(u"Step2");
constinit const ZrConstString16 g_kText16FunctionStep3(u"Step3");
constinit const ZrConstString16 g_kText16FunctionStep4(u"Step4");
constinit const ZrConstString16 g_kText16FunctionStep5(u"Step5");
constinit const ZrConstString16 g_kText16FunctionStep6(u"Step6");
constinit const ZrConstString16 g_kText16FunctionStep7(u"Step7");
constinit const ZrConstString16 g_kText16FunctionStep8(u"Step8");
constinit const ZrConstString16 g_kText16FunctionLeftMultiplier(u"LeftMultiplier");
constinit const ZrConstString16 g_kText16FunctionRightMultiplier(u"RightMultiplier");
constinit const ZrConstString16 g_kText16FunctionSweetSpotValue(u"SweetSpotValue");
constinit const ZrConstString16 g_kText16FunctionDelta(u"Delta");
} // namespace ZrSkillsModifiersNames

namespace ZrMatchPlayerNames
{
const ZrLabel8 g_kLabelStance("STANCE");
const ZrLabel8 g_kLabelWalk("WALK");
const ZrLabel8 g_kLabelSlowrun("SLOWRUN");
const ZrLabel8 g_kLabelRun("RUN");
const ZrLabel8 g_kLabelSprint("SPRINT");
const ZrLabel8 g_kLabelWalksideleft("WALKSIDELEFT");
const ZrLabel8 g_kLabelWalksideright("WALKSIDERIGHT");
const ZrLabel8 g_kLabelSlowrunsideleft("SLOWRUNSIDELEFT");
const ZrLabel8 g_kLabelSlowrunsideright("SLOWRUNSIDERIGHT");
const ZrLabel8 g_kLabelRunsideleft("RUNSIDELEFT");
const ZrLabel8 g_kLabelRunsideright("RUNSIDERIGHT");
const ZrLabel8 g_kLabelWalkbackward("WALKBACKWARD");
const ZrLabel8 g_kLabelSlowrunbackward("SLOWRUNBACKWARD");
const ZrLabel8 g_kLabelRunbackward("RUNBACKWARD");
const ZrLabel8 g_kLabelReady("READY");
const ZrLabel8 g_kLabelRunonspot("RUNONSPOT");
const ZrLabel8 g_kLabelClaim("CLAIM");
const ZrLabel8 g_kLabelStaysit("STAYSIT");
const ZrLabel8 g_kLabelJump("JUMP");
const ZrLabel8 g_kLabelWalkinjuredonpitch("WALKINJUREDONPITCH");
const ZrLabel8 g_kLabelSlowruninjuredonpitch("SLOWRUNINJUREDONPITCH");
const ZrLabel8 g_kLabelBounceball("BOUNCEBALL");
const ZrLabel8 g_kLabelProtestwithreferee("PROTESTWITHREFEREE");
const ZrLabel8 g_kLabelDesperate("DESPERATE");
const ZrLabel8 g_kLabelDefensivewall("DEFENSIVEWALL");
const ZrLabel8 g_kLabelCelebraterun("CELEBRATERUN");
const ZrLabel8 g_kLabelCelebrate("CELEBRATE");
const ZrLabel8 g_kLabelDribblingtrick("DRIBBLINGTRICK");
const ZrLabel8 g_kLabelThrowin("THROWIN");
const ZrLabel8 g_kLabelJumpHeading("JUMP_HEADING");
const ZrLabel8 g_kLabelBallKick("BALL_KICK");
const ZrLabel8 g_kLabelBallControl("BALL_CONTROL");
const ZrLabel8 g_kLabelFreeKick("FREE_KICK");
const ZrLabel8 g_kLabelPunchsave("PUNCHSAVE");
const ZrLabel8 g_kLabelCatchsave("CATCHSAVE");
const ZrLabel8 g_kLabelCrossballpunchsave("CROSSBALLPUNCHSAVE");
const ZrLabel8 g_kLabelCrossballcatchsave("CROSSBALLCATCHSAVE");
const ZrLabel8 g_kLabelSmothercatchsave("SMOTHERCATCHSAVE");
const ZrLabel8 g_kLabelSlidingtackle("SLIDINGTACKLE");
const ZrLabel8 g_kLabelTackle("TACKLE");
const ZrLabel8 g_kLabelDefensivetackle("DEFENSIVETACKLE");
const ZrLabel8 g_kLabelDefensivetoruntackle("DEFENSIVETORUNTACKLE");
const ZrLabel8 g_kLabelPaniccontroltackle("PANICCONTROLTACKLE");
const ZrLabel8 g_kLabelDefensivestruggle("DEFENSIVESTRUGGLE");
const ZrLabel8 g_kLabelOffensivestruggle("OFFENSIVESTRUGGLE");
const ZrLabel8 g_kLabelShotForward("SHOT_FORWARD");
const ZrLabel8 g_kLabelPassForward("PASS_FORWARD");
const ZrLabel8 g_kLabelPassLeftSide("PASS_LEFT_SIDE");
const ZrLabel8 g_kLabelPassRightSide("PASS_RIGHT_SIDE");
const ZrLabel8 g_kLabelPassBackward("PASS_BACKWARD");
const ZrLabel8 g_kLabelPassBackwardHeel("PASS_BACKWARD_HEEL");
const ZrLabel8 g_kLabelVolleyKickForward("VOLLEY_KICK_FORWARD");
const ZrLabel8 g_kLabelShortRunUpLeftFoot("short_run_up_left_foot");
const ZrLabel8 g_kLabelMediumRunUpLeftFoot("medium_run_up_left_foot");
const ZrLabel8 g_kLabelLongRunUpLeftFoot("long_run_up_left_foot");
const ZrLabel8 g_kLabelShortRunUpRightFoot("short_run_up_right_foot");
const ZrLabel8 g_kLabelMediumRunUpRightFoot("medium_run_up_right_foot");
const ZrLabel8 g_kLabelLongRunUpRightFoot("long_run_up_right_foot");
const ZrLabel8 g_kLabelSlowRunLeftSide("slow_run_left_side");
const ZrLabel8 g_kLabelSlowRunRightSide("slow_run_right_side");
const ZrLabel8 g_kLabelRunLeftSide("run_left_side");
const ZrLabel8 g_kLabelRunRightSide("run_right_side");
const ZrLabel8 g_kLabelFoot("foot");
const ZrLabel8 g_kLabelVolleyFoot("volley_foot");
const ZrLabel8 g_kLabelChest("chest");
const ZrLabel8 g_kLabelHead("head");
const ZrLabel8 g_kLabelJumpHead("jump_head");
const ZrLabel8 g_kLabelHand("hand");
const ZrLabel8 g_kLabelLeft("left");
const ZrLabel8 g_kLabelRight("right");
const ZrLabel8 g_kLabelLong("long");
const ZrLabel8 g_kLabelUseFavouriteFoot("use_favourite_foot");
const ZrLabel8 g_kLabelForceToFaceBall("FORCE_TO_FACE_BALL");
const ZrLabel8 g_kLabelNone("none");
const ZrLabel8 g_kLabelBall("ball");
const ZrLabel8 g_kLabelStanding("standing");
const ZrLabel8 g_kLabelWalking("walking");
const ZrLabel8 g_kLabelSlowrunning("slowrunning");
const ZrLabel8 g_kLabelRunning("running");
const ZrLabel8 g_kLabelSprinting("sprinting");
const ZrLabel8 g_kLabelWalkingSideLeft("walking_side_left");
const ZrLabel8 g_kLabelWalkingSideRight("walking_side_right");
const ZrLabel8 g_kLabelZrPersonAiComponent("ZrPersonAiComponent");
const ZrLabel8 g_kLabelZrPlayerAiComponent("ZrPlayerAiComponent");
const ZrLabel8 g_kLabelZrCoachAiComponent("ZrCoachAiComponent");
const ZrLabel8 g_kLabelGoalietraining("GOALIETRAINING");
const ZrLabel8 g_kLabelGoalietrainingready("GOALIETRAININGREADY");
const ZrLabel8 g_kLabelAlternate("alternate");
const ZrLabel8 g_kLabelGoalietrainingkick("GOALIETRAININGKICK");
const ZrLabel8 g_kLabelGoalkeeperTrainingEventCoachShotDone("GoalkeeperTrainingEventCoachShotDone");
const ZrLabel8 g_kLabelRunningTrackTarget("RunningTrackTarget");
const ZrLabel8 g_kLabelEmpty("");
constinit const ZrConstString8 g_kTextTouchBall("touchball");
constinit const ZrConstString8 g_kTextShotStart("ShotStart");
} // namespace ZrMatchPlayerNames
