// ZrMatchTriggerNames: the match commands interface's input triggers, in their declaration order. The camera
// triggers the match cameras share are declared beside the club cameras that read them first.
#include "app/ZrInputTrigger.h"

ZrInputTriggerName g_kTriggerEnterMatchCommandMode("ENTER_MATCH_COMMAND_MODE");
ZrInputTriggerName g_kTriggerLeaveMatchCommandMode("LEAVE_MATCH_COMMAND_MODE");
ZrInputTriggerName g_kTriggerMatchCommandPreselect("MATCH_COMMAND_PRESELECT");
ZrInputTriggerName g_kTriggerMatchCommandPrimary("MATCH_COMMAND_PRIMARY");
ZrInputTriggerName g_kTriggerMatchCommandSecondary("MATCH_COMMAND_SECONDARY");
ZrInputTriggerName g_kTriggerTeamMatchCommandPrimary("TEAM_MATCH_COMMAND_PRIMARY");
ZrInputTriggerName g_kTriggerTeamMatchCommandSecondary("TEAM_MATCH_COMMAND_SECONDARY");
