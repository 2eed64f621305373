// ZrGuiMainMenuCustomizeAddKitDetailsSubWindow: the kit-layers page (kind 25): the edited portion's layers four rows
// at a time, selected, moved, cleared and edited, the logo's place on the shirt, and the base and text colours; every
// change goes into the working kit at once and shows on the player. Confirm stores the kit, Back restores it.
#pragma once

#include "screens/frontend/kiteditor/ZrGuiMainMenuKitEditorSubWindow.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"

class ZrGuiLabel;
class ZrGuiRadioKitIconButton;

class ZrGuiMainMenuCustomizeAddKitDetailsSubWindow : public ZrGuiMainMenuKitEditorSubWindow
{
public:
    static constexpr u32 KIND = 25;
    static constexpr u32 ROWS = 4;
    static constexpr i32 NONE = -2147483647 - 1;
    using KitCode = ZrKitEditorPlayerEntityComponent::GenerationCode;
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
        PLACE_LEFT,
        PLACE_CENTRE,
        PLACE_RIGHT,
        BASE_SHIRT,
        BASE_SHORTS,
        BASE_SOCKS,
        TEXT_OUTLINE,
        TEXT_FILL,
        BUTTON_COUNT,
    };

    explicit ZrGuiMainMenuCustomizeAddKitDetailsSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void OnMenuCompleted() override;
    void OnParametersAttached(ZrMainMenuNewGameParametersWithEvents* parameters) override;
    void OnParametersDetached(ZrMainMenuNewGameParametersWithEvents* parameters) override;
    void BeginOpen(u32 transition) override;
    void OnOpened() override;
    void TargetPlayer() override;
    void GetViewSettings(ZrVec3& position, ZrMat3& orientation, Viewport& viewport) override;
    void OnBack(ZrGuiButton*, i32) override;
    void OnConfirm(ZrGuiButton*, i32) override;

    void Press(u32 button);
    void OnRowChecked(u32 row, bool activated);
    // Packs a portion's layers: each empty layer takes the next later one with a pattern.
    static void PackLayers(KitCode& code, u32 portion);

    i32 GetSelected() const { return m_iSelected; }
    u32 GetFirstVisible() const { return m_uFirstVisible; }
    const KitCode& GetWork() const { return m_kWork; }
    ZrGuiButton* GetButton(u32 button) const { return button < BUTTON_COUNT ? m_apButtons[button] : nullptr; }
    ZrGuiRadioKitIconButton* GetRow(u32 row) const { return row < ROWS ? m_apRows[row] : nullptr; }
    ZrGuiLabel* GetNumberLabel(u32 row) const { return row < ROWS ? m_apNumberLabels[row] : nullptr; }
    // The template the row of a colour is drawn over: dark above a component sum of 1.5, else light.
    bool UsesDarkTemplate(const ZrColorAlpha& color) const { return color.m_fR + color.m_fG + color.m_fB > 1.5f; }

private:
    void OnButtonEvent(ZrGuiWidget* widget, i32 value);
    void OnRowEvent(ZrGuiWidget* widget, i32 value);
    void OnRowActivated(ZrGuiWidget* widget, i32 value);
    static void OnKitChanged(void* object, void* parameters, void* index);
    static void OnCompanionKitsMadeChanged(void* object, void* parameters, void* unused);
    void ApplyStoredKit(u32 kit);
    void SetUpPortion();
    void Reload();
    void PageOfSelected();
    void DrawButtonStates();
    void DrawRows();
    void DrawRowStates();
    void DrawPageButtons();
    void Commit();
    void Preview();
    void AfterChange();
    void RequestColor(i32 layer);
    bool InRange(i32 layer) const { return layer >= 0 && layer < static_cast<i32>(m_uCount); }

    ZrGuiButton* m_apButtons[BUTTON_COUNT] = {};
    ZrGuiRadioKitIconButton* m_apRows[ROWS] = {};
    ZrGuiLabel* m_apNumberLabels[ROWS] = {};
    i32 m_iSelected = NONE;
    u32 m_uFirstVisible = 0;
    KitCode m_kWork;
    KitCode m_kLightTemplate, m_kDarkTemplate;
    u32 m_uCount = 0;
    const char* m_pNameFormat = nullptr;
    u32 m_uPortion = 0;
    bool m_bUpdating = false;
    bool m_bCommitting = false;
};
