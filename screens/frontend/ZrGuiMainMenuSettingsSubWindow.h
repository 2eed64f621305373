// ZrGuiMainMenuSettingsSubWindow: the settings hub, leading to the game, command, audio, video and credits pages,
// with the timed-tutorials switch.
#pragma once

#include "screens/frontend/ZrGuiMainMenuButtonsSubWindow.h"

class ZrGuiCheckBox;

class ZrGuiMainMenuSettingsSubWindow : public ZrGuiMainMenuButtonsSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The clip's layout property, read before and written back after a button is hidden.
    static constexpr u32 PROPERTY_LAYOUT = 6;

    explicit ZrGuiMainMenuSettingsSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void CollectSavedSettings(std::vector<ZrString8>& keys) override;
    void OnOpened() override;
    void OnBack(ZrGuiButton* button, i32 argument) override;

private:
    void OnTutorialsChanged(ZrGuiWidget* widget, i32 value);

    ZrGuiPanel* m_pClip = nullptr;
    ZrGuiCheckBox* m_pTutorialsCheckBox = nullptr;
    ZrGuiButton* m_pGameOptionsButton = nullptr;
    ZrGuiButton* m_pAudioButton = nullptr;
};
