// ZrGuiInterfacePlayerIconsSettings: the player icons' timings that only the settings files and scripts read yet;
// declared once, overridable from the settings files.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"

extern f32 g_fGameCharacterLabelHeightOffset;
extern f32 g_fGameInstantFeedbackIconTimeoutSeconds;
extern f32 g_fGameInstantFeedbackIconTimeoutSecondsSecondary;
extern f32 g_fGameFeedbackFadeIn;
extern f32 g_fGameFeedbackFadeOut;
extern f32 g_fGameConsoleButtonFadeIn;
extern f32 g_fGameConsoleButtonFadeOut;
extern f32 g_fMatchConsoleButtonHeightOffset;
extern f32 g_fMatchConsoleButtonLength;
extern f32 g_fFeedbackEffectLength;
extern u32 g_uFeedbackTimeout;
extern ZrConstString16 g_kGuiSkillIncrease;
