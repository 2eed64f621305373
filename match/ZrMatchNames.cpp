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
