// ZrHudTestFiles: the bundled HUD's layouts, movies and theme, which the HUD's tests and benchmark copy into their work
// folders to open the HUD as the club grounds open it.
#pragma once

inline constexpr const char* ZR_TEST_HUD_FILES[] = {
    "Flash/Gui/HUD/GuiHUDPhaseControl.xml",
    "Flash/GuiHUDPhaseControl.gfx",
    "Flash/Gui/HUD/GuiHUDPlayerPics.xml",
    "Flash/GuiHUDPlayerPics.gfx",
    "Flash/Gui/Common/ZrGuiPop-upNotificationPanel/ZrGuiPop-upNotification.xml",
    "Flash/ZrGuiPop-upNotification.gfx",
    "Flash/Gui/Common/ZrGuiPop-upNotificationPanel/ZrGuiRowTotPop-upNotification.xml",
    "Flash/ZrGuiRowTotPop-upNotification.gfx",
    "Flash/ZrTheme.gfx",
};
