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
