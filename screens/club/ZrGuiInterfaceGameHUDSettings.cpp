// ZrGuiInterfaceGameHUDSettings: the declarations, in table order.
#include "screens/club/ZrGuiInterfaceGameHUDSettings.h"

#include "core/ZrSettings.h"

// The report's team part, also the whole text when there is no match (text kept as authored).
#define ZR_REPORT_TEAM_ANALYSIS                                                                                        \
    "Team analisys\n"                                                                                                  \
    "\n"                                                                                                               \
    "Avg ENERGY: %1\n"                                                                                                 \
    "Avg MOOD: %1\n"                                                                                                   \
    "\n"                                                                                                               \
    "ADDICTION: %1%\n"                                                                                                 \
    "SERENITY: %1%\n"                                                                                                  \
    "LONGING: %1%\n"

ZR_SETTING_UINT(g_uGuiInterfaceMaxcalendarnotifications, "ZR_GUI_INTERFACE_MAXCALENDARNOTIFICATIONS",
                ZrSettings::CATEGORY_TUNABLE, 5);
ZR_SETTING_UCS2(g_kGamePhasecontrollerPlannerdisableon, "ZR_GAME_PHASECONTROLLER_PLANNERDISABLEON",
                ZrSettings::CATEGORY_TUNABLE, u"PlannerDisableOn");
ZR_SETTING_UCS2(g_kGamePhasecontrollerPlannerdisableoff, "ZR_GAME_PHASECONTROLLER_PLANNERDISABLEOFF",
                ZrSettings::CATEGORY_TUNABLE, u"PlannerDisableOff");
ZR_SETTING_UCS2(g_kGuiTooltipTimeControllerNoEvent, "ZR_GUI_TOOLTIP_TIME_CONTROLLER_NO_EVENT",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kGameReportTopic, "ZR_GAME_REPORT_TOPIC", ZrSettings::CATEGORY_TUNABLE, u"%1 Report");
ZR_SETTING_UCS2(g_kGameReportDescription, "ZR_GAME_REPORT_DESCRIPTION",
                ZrSettings::CATEGORY_TUNABLE,
                u"Next Match\n"
                 "%1 v %1\n"
                 "\n"
                 "Avg PHYSICAL attribute: %1 v %1\n"
                 "Avg TECHNICAL attribute: %1 v %1\n"
                 "Avg TACTICAL attribute: %1 v %1\n"
                 "\n"
                 "Avg DEFENSE strength: %1 v %1\n"
                 "Avg MIDFIELD strength: %1 v %1\n"
                 "Avg ATTACK strength: %1 v %1\n"
                 "|" ZR_REPORT_TEAM_ANALYSIS);
ZR_SETTING_UCS2(g_kGameReportDescriptionNoMatch, "ZR_GAME_REPORT_DESCRIPTION_NO_MATCH",
                ZrSettings::CATEGORY_TUNABLE,
                u"" ZR_REPORT_TEAM_ANALYSIS);
