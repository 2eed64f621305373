// ZrGuiInterfacePlayerIconsSettings: the declarations, in table order.
#include "screens/club/ZrGuiInterfacePlayerIconsSettings.h"

#include "core/ZrSettings.h"

ZR_SETTING_FLOAT(g_fGameCharacterLabelHeightOffset, "ZR_GAME_CHARACTER_LABEL_HEIGHT_OFFSET",
                 ZrSettings::CATEGORY_TUNABLE, 0.04f);
ZR_SETTING_FLOAT(g_fGameInstantFeedbackIconTimeoutSeconds, "ZR_GAME_INSTANT_FEEDBACK_ICON_TIMEOUT_SECONDS",
                 ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fGameInstantFeedbackIconTimeoutSecondsSecondary,
                 "ZR_GAME_INSTANT_FEEDBACK_ICON_TIMEOUT_SECONDS_SECONDARY",
                 ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fGameFeedbackFadeIn, "ZR_GAME_FEEDBACK_FADE_IN", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fGameFeedbackFadeOut, "ZR_GAME_FEEDBACK_FADE_OUT", ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fGameConsoleButtonFadeIn, "ZR_GAME_CONSOLE_BUTTON_FADE_IN", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fGameConsoleButtonFadeOut, "ZR_GAME_CONSOLE_BUTTON_FADE_OUT", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fMatchConsoleButtonHeightOffset, "ZR_MATCH_CONSOLE_BUTTON_HEIGHT_OFFSET",
                 ZrSettings::CATEGORY_TUNABLE, -2.0f);
ZR_SETTING_FLOAT(g_fMatchConsoleButtonLength, "ZR_MATCH_CONSOLE_BUTTON_LENGTH", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fFeedbackEffectLength, "ZR_FEEDBACK_EFFECT_LENGTH", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_UINT(g_uFeedbackTimeout, "ZR_FEEDBACK_TIMEOUT", ZrSettings::CATEGORY_TUNABLE, 4000);
ZR_SETTING_UCS2(g_kGuiSkillIncrease, "ZR_GUI_SKILL_INCREASE", ZrSettings::CATEGORY_LOCALISED, u"");
