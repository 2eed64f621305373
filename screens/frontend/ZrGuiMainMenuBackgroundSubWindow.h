// ZrGuiMainMenuBackgroundSubWindow: the main button column (new game or resume, load, save, settings, match options,
// quit), the first page of the menu and the one most back buttons return to.
#pragma once

#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

class ZrGuiMainMenuAnimationManager;

class ZrGuiMainMenuBackgroundSubWindow : public ZrGuiMainMenuSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EColumnButton : u32
    {
        COLUMN_NEW_GAME = 0,
        COLUMN_LOAD,
        COLUMN_SAVE,
        COLUMN_SETTINGS,
        COLUMN_MATCH_OPTIONS,
        COLUMN_QUIT,
        COLUMN_QUIT_IN_MATCH,
        COLUMN_COUNT,
    };
    // The animation manager's methods: the column's first and later entrances.
    static constexpr u32 METHOD_INTRO = 257;
    static constexpr u32 METHOD_RETURN = 258;

    explicit ZrGuiMainMenuBackgroundSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void BeginOpen(u32 transition) override;
    void OnOpened() override;
    void OnClosed() override;

    ZrGuiButton* GetColumnButton(u32 index) const { return index < COLUMN_COUNT ? m_apButtons[index] : nullptr; }
    ZrGuiButton* GetWebsiteButton() const { return m_pWebsiteButton; }
    bool IsBusy() const { return m_bBusy; }

    static const char* const BUTTON_NAMES[COLUMN_COUNT];
    static const i32 BUTTON_KINDS[COLUMN_COUNT];

private:
    void OnColumnEvent(ZrGuiWidget* widget, i32 value);
    void OnWebsiteEvent(ZrGuiWidget* widget, i32 value);
    // The variant's buttons shown, the others hidden, and the first one's caption (new game or resume).
    void ApplyColumn();
    void ResetButtons();
    bool InGame() const;

    ZrGuiButton* m_pClickedButton = nullptr;
    ZrGuiMainMenuAnimationManager* m_pAnimationManager = nullptr;
    ZrGuiButton* m_apButtons[COLUMN_COUNT] = {};
    bool m_bFirstOpen = true;
    bool m_bBusy = true;
    ZrGuiButton* m_pWebsiteButton = nullptr;
};
