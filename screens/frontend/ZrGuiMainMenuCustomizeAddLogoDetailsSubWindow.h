// ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow: the logo-layers page (kind 20): the logo's base shape (eight shape
// thumbnails), its thirteen layers four rows at a time, the base and outline colours, a random logo and a revert; the
// working logo is committed at once and shown on the 3D logo, Confirm makes it the team logo, Back restores it. The
// random-logo generator lives here.
#pragma once

#include "screens/frontend/kiteditor/ZrGuiMainMenuKitEditorSubWindow.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"

class ZrGuiLabel;
class ZrGuiMainMenuCustomizeLogoDetailsSubWindow;
class ZrGuiRadioLogoButton;

class ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow : public ZrGuiMainMenuKitEditorSubWindow
{
public:
    static constexpr u32 KIND = 20;
    static constexpr u32 ROWS = 4;
    static constexpr u32 SHAPES = 8;
    static constexpr i32 NONE = -2147483647 - 1;
    static constexpr u32 MAX_RANDOM_LINES = 1024;
    using LogoCode = ZrKitEditorLogoEntityComponent::GenerationCode;
    enum EButton : u32
    {
        LAYER_UP,
        LAYER_DOWN,
        CLEAR_ALL,
        EDIT_DETAIL,
        REVERT,
        RANDOM,
        CLEAR_LAYER,
        NEXT_PAGE,
        PREVIOUS_PAGE,
        BASE_COLOR,
        OUTLINE_COLOR,
        BUTTON_COUNT,
    };

    explicit ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void OnMenuCompleted() override;
    void OnParametersAttached(ZrMainMenuNewGameParametersWithEvents* parameters) override;
    void OnParametersDetached(ZrMainMenuNewGameParametersWithEvents* parameters) override;
    void BeginOpen(u32 transition) override;
    void OnOpened() override;
    void TargetLogo() override;
    void OnBack(ZrGuiButton*, i32) override;
    void OnConfirm(ZrGuiButton*, i32) override;

    void Press(u32 button);
    void OnRowChecked(u32 row, bool activated);
    void OnShapeChecked(u32 shape);
    // A random logo from the bases and four-colour palettes of the settings, the draws starting from seed. False, the
    // logo unchanged and the message logged, without a base or a complete palette.
    static bool GenerateLogo(LogoCode& logo, u32 seed);
    // The outline and the colours snapped to the palette, the layers packed.
    static void NormalizeLogo(LogoCode& logo, const std::vector<ZrColorAlpha>& palette);

    i32 GetSelected() const { return m_iSelected; }
    u32 GetFirstVisible() const { return m_uFirstVisible; }
    const LogoCode& GetWork() const { return m_kWork; }
    ZrGuiButton* GetButton(u32 button) const { return button < BUTTON_COUNT ? m_apButtons[button] : nullptr; }
    ZrGuiRadioLogoButton* GetRow(u32 row) const { return row < ROWS ? m_apRows[row] : nullptr; }
    ZrGuiRadioLogoButton* GetShape(u32 shape) const { return shape < SHAPES ? m_apShapes[shape] : nullptr; }

private:
    void OnButtonEvent(ZrGuiWidget* widget, i32 value);
    void OnRowEvent(ZrGuiWidget* widget, i32 value);
    void OnRowActivated(ZrGuiWidget* widget, i32 value);
    void OnShapeEvent(ZrGuiWidget* widget, i32 value);
    static void OnLogoChanged(void* object, void* parameters, void* unused);
    static void OnCustomiseTeamChanged(void* object, void* parameters, void* unused);
    void ResetFromTeamLogo();
    void Reload();
    void PageOfSelected();
    void DrawShapeThumbnails();
    void DrawShapeStates();
    void DrawButtonStates();
    void DrawRows();
    void DrawRowStates();
    void DrawPageButtons();
    void Commit();
    void Preview();
    void AfterChange();
    void RequestColor(i32 layer);

    ZrGuiButton* m_apButtons[BUTTON_COUNT] = {};
    ZrGuiRadioLogoButton* m_apRows[ROWS] = {};
    ZrGuiLabel* m_apNumberLabels[ROWS] = {};
    ZrGuiRadioLogoButton* m_apShapes[SHAPES] = {};
    i32 m_iSelected = NONE;
    u32 m_uFirstVisible = 0;
    LogoCode m_kWork;
    LogoCode m_kLightTemplate, m_kDarkTemplate;
    ZrGuiMainMenuCustomizeLogoDetailsSubWindow* m_pDetails = nullptr;
    bool m_bUpdating = false;
    bool m_bCommitting = false;
};
