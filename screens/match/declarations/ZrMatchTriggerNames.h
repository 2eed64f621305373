// ZrMatchTriggerNames: the input trigger names of the match presentation, in their declaration order: the match
// commands interface's seven buttons, then the camera axes that the match cameras read.
#pragma once

#include "app/ZrInputTrigger.h"

extern ZrInputTriggerName g_kTriggerEnterMatchCommandMode;
extern ZrInputTriggerName g_kTriggerLeaveMatchCommandMode;
extern ZrInputTriggerName g_kTriggerMatchCommandPreselect;
extern ZrInputTriggerName g_kTriggerMatchCommandPrimary;
extern ZrInputTriggerName g_kTriggerMatchCommandSecondary;
extern ZrInputTriggerName g_kTriggerTeamMatchCommandPrimary;
extern ZrInputTriggerName g_kTriggerTeamMatchCommandSecondary;
extern ZrInputTriggerName g_kTriggerCameraRotationAxisY;
extern ZrInputTriggerName g_kTriggerCameraHorizontalMovement;
extern ZrInputTriggerName g_kTriggerCameraVerticalMovement;
extern ZrInputTriggerName g_kTriggerCameraGamepadHorizontalMovement;
extern ZrInputTriggerName g_kTriggerCameraGamepadVerticalMovement;
extern ZrInputTriggerName g_kTriggerCameraRotation;
