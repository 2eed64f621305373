// ZrGuiMainMenuGameSettingsSubWindow: the game settings page: the interface language among up to seven, applied at
// once and kept on confirm.
#pragma once

#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

class ZrGuiRadioButton;

class ZrGuiMainMenuGameSettingsSubWindow : public ZrGuiMainMenuAnimatedSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 LANGUAGE_COUNT = 7;
    // The buttons' hover event and its arguments.
    static constexpr u32 EVENT_HOVER = 513;
    static constexpr i32 HOVER_OVER = 1;
    static constexpr i32 HOVER_OUT = 4;

    explicit ZrGuiMainMenuGameSettingsSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void BeginOpen(u32 transition) override;
    void OnOpened() override;
    void OnBack(ZrGuiButton* button, i32 argument) override;
    void OnConfirm(ZrGuiButton* button, i32 argument) override;
    void OnHome(ZrGuiButton* button, i32 argument) override;

    u32 GetLanguageCount() const { return m_uCount; }
    const ZrString8& GetCode(u32 index) const { return m_astrCodes[index < LANGUAGE_COUNT ? index : 0]; }
    u32 GetChosen() const { return m_uChosen; }
    u32 GetAtOpening() const { return m_uAtOpening; }

private:
    void OnLanguageClicked(ZrGuiWidget* widget, i32 value);
    void OnLanguageHover(ZrGuiWidget* widget, i32 value);
    void ShowName(u32 index);
    void Apply(u32 index);
    u32 IndexOf(const ZrGuiWidget* widget) const;
    void Leave(i32 request);

    ZrString8 m_astrCodes[LANGUAGE_COUNT];
    u32 m_uCount = 0;
    u32 m_uAtOpening = 0;
    u32 m_uChosen = 0;
    ZrGuiLabel* m_pSelectedLabel = nullptr;
    ZrGuiRadioButton* m_apButtons[LANGUAGE_COUNT] = {};
};
