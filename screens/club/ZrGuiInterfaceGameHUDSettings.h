// ZrGuiInterfaceGameHUDSettings: the game HUD's calendar, phase-control and report texts that only settings files
// and scripts read yet;
// declared once, overridable from the settings files.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"

extern u32 g_uGuiInterfaceMaxcalendarnotifications;
extern ZrConstString16 g_kGamePhasecontrollerPlannerdisableon;
extern ZrConstString16 g_kGamePhasecontrollerPlannerdisableoff;
extern ZrConstString16 g_kGuiTooltipTimeControllerNoEvent;
extern ZrConstString16 g_kGameReportTopic;
extern ZrConstString16 g_kGameReportDescription;
extern ZrConstString16 g_kGameReportDescriptionNoMatch;
