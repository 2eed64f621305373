// ZrMatchTriggerNames: the match presentation's input triggers, in their declaration order. A club camera that reads
// one of the camera axes names it in its own file too; the input manager gives every record of a name one trigger.
#include "screens/match/declarations/ZrMatchTriggerNames.h"

ZrInputTriggerName g_kTriggerEnterMatchCommandMode("ENTER_MATCH_COMMAND_MODE");
ZrInputTriggerName g_kTriggerLeaveMatchCommandMode("LEAVE_MATCH_COMMAND_MODE");
ZrInputTriggerName g_kTriggerMatchCommandPreselect("MATCH_COMMAND_PRESELECT");
ZrInputTriggerName g_kTriggerMatchCommandPrimary("MATCH_COMMAND_PRIMARY");
ZrInputTriggerName g_kTriggerMatchCommandSecondary("MATCH_COMMAND_SECONDARY");
ZrInputTriggerName g_kTriggerTeamMatchCommandPrimary("TEAM_MATCH_COMMAND_PRIMARY");
ZrInputTriggerName g_kTriggerTeamMatchCommandSecondary("TEAM_MATCH_COMMAND_SECONDARY");
ZrInputTriggerName g_kTriggerCameraRotationAxisY("CAMERA_ROTATION_AXIS_Y");
ZrInputTriggerName g_kTriggerCameraHorizontalMovement("CAMERA_HORIZONTAL_MOVEMENT");
ZrInputTriggerName g_kTriggerCameraVerticalMovement("CAMERA_VERTICAL_MOVEMENT");
ZrInputTriggerName g_kTriggerCameraGamepadHorizontalMovement("CAMERA_GAMEPAD_HORIZONTAL_MOVEMENT");
ZrInputTriggerName g_kTriggerCameraGamepadVerticalMovement("CAMERA_GAMEPAD_VERTICAL_MOVEMENT");
ZrInputTriggerName g_kTriggerCameraRotation("CAMERA_ROTATION");
ZrInputTriggerName g_kTriggerMatchCommandCursorHorizontal("MATCH_COMMAND_CURSOR_HORIZONTAL");
ZrInputTriggerName g_kTriggerMatchCommandCursorVertical("MATCH_COMMAND_CURSOR_VERTICAL");
