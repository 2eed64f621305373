// ZrHudTestFiles: the bundled HUD's and game-event pop-up boxes' layouts, movies and theme, which their tests and
// benchmark copy into their work folders to open them as the club grounds open them.
#pragma once

inline constexpr const char* ZR_TEST_HUD_FILES[] = {
    "Flash/Gui/HUD/GuiHUDPhaseControl.xml",
    "Flash/GuiHUDPhaseControl.gfx",
    "Flash/Gui/HUD/GuiHUDPlayerPics.xml",
    "Flash/GuiHUDPlayerPics.gfx",
    "Flash/Gui/GuiPlayerStats2d.xml",
    "Flash/GuiPlayerStats2d.gfx",
    "Flash/Gui/Common/ZrGuiPop-upNotificationPanel/ZrGuiPop-upNotification.xml",
    "Flash/ZrGuiPop-upNotification.gfx",
    "Flash/Gui/Common/ZrGuiPop-upNotificationPanel/ZrGuiRowTotPop-upNotification.xml",
    "Flash/ZrGuiRowTotPop-upNotification.gfx",
    "Flash/ZrTheme.gfx",
};

inline constexpr const char* ZR_TEST_POP_UP_BOX_FILES[] = {
    "Flash/Gui/Common/Pop-upBox/WideTutorialMessage.xml",
    "Flash/WideTutorialMessage.gfx",
    "Flash/Gui/Common/Pop-upBox/SquaredIntro.xml",
    "Flash/SquaredIntro.gfx",
    "Flash/ZrTheme.gfx",
};
