// ZrMatchHudFiles: the match HUD's layouts and movies (with the theme), which its tests copy from the source data
// into their fixture's folder.
#pragma once

inline constexpr const char* ZR_MATCH_HUD_FILES[] = {
    "Flash/Gui/MatchOverlay/GuiMatchScoreOverlay.xml",       "Flash/GuiMatchScoreOverlay.gfx",
    "Flash/Gui/MatchOverlay/GuiMatchInfoOverlay.xml",        "Flash/GuiMatchInfoOverlay.gfx",
    "Flash/Gui/MatchOverlay/ZrGuiMatchInfo.xml",             "Flash/ZrGuiMatchInfo.gfx",
    "Flash/Gui/MatchOverlay/ZrGuiMatchPlayerLabelEvents.xml", "Flash/ZrGuiMatchPlayerLabelEvents.gfx",
    "Flash/Gui/MatchOverlay/ZrGuiMatchPlayerSubstitution.xml", "Flash/ZrGuiMatchPlayerSubstitution.gfx",
    "Flash/Gui/MatchOverlay/ZrGuiMatchMoodChange.xml",       "Flash/ZrGuiMatchMoodChange.gfx",
    "Flash/ZrTheme.gfx",
};
